// Stack files of the Files shelf on a real folder under the test's HOME: the
// stack and stackable tests, the file format both ways, names, expansion,
// failed writes and the split by area.

#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class StackFilesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_base = makePath(QStringLiteral("Storage"));
        settingValues().filesFolderURL.set(QUrl::fromLocalFile(m_base));
        m_stacks = m_base + QStringLiteral("/.Kestrup/Stacks");
        m_controller =
            std::make_unique<FilesWindowController>(std::make_shared<test::RecordingFilesWindowServices>());
    }
    void TearDown() override {
        m_controller.reset();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    QUrl file(const QString& relative, const QByteArray& contents = "x") const {
        return QUrl::fromLocalFile(writeFile(relative, contents));
    }
    // A stack file written by hand into the stacks folder.
    QUrl stackWith(const QString& name, const QByteArray& json) const {
        return QUrl::fromLocalFile(writeFile(QStringLiteral("Storage/.Kestrup/Stacks/") + name, json));
    }
    static QByteArray read(const QUrl& url) {
        QFile f(url.toLocalFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList stacksFolderEntries() const {
        return QDir(m_stacks).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString m_base;
    QString m_stacks;
    std::unique_ptr<FilesWindowController> m_controller;
};

TEST_F(StackFilesTest, TellsStackFilesAndStackableItemsApart) {
    struct Case {
        const char* label;
        QUrl url;
        bool stackFile;
        bool stackable;
    };
    QDir().mkpath(home() + "/Folder");
    const QList<Case> cases = {
        {"extension in any case inside the stacks folder", stackWith("a.KESTRUPSTACK", "{}"), true, true},
        {"the folder named with dot segments", QUrl::fromLocalFile(m_stacks + "/../Stacks/b.kestrupstack"),
         true, true},
        {"the extension elsewhere is an ordinary file", file("Elsewhere/a.kestrupstack"), false, true},
        {"below the stacks folder is elsewhere", QUrl::fromLocalFile(m_stacks + "/Sub/c.kestrupstack"), false,
         true},
        {"a folder", QUrl::fromLocalFile(home() + "/Folder"), false, false},
        {"an application entry", file("Tool.desktop"), false, false},
        {"an application entry in capitals", QUrl::fromLocalFile(home() + "/Tool.DESKTOP"), false, false},
        {"a note", file("Storage/.Kestrup/Notes/idea.txt"), false, false},
        {"a text file outside the notes folder", file("idea.txt"), false, true},
        {"a path that does not exist", QUrl::fromLocalFile(home() + "/missing.pdf"), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_controller->isStackFile(c.url), c.stackFile) << c.label;
        EXPECT_EQ(m_controller->isStackableItem(c.url), c.stackable) << c.label;
    }
}

TEST_F(StackFilesTest, CreatesACompactFileUnderAnUpperCaseUuidAndReadsItBack) {
    const QUrl a = file("Downloads/report final.pdf");
    const QUrl b = file("Downloads/b.txt");
    const std::optional<QUrl> stack = m_controller->createStackFile({a, b});
    ASSERT_TRUE(stack);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"
                                          "\\.kestrupstack$"))
            .match(stack->fileName())
            .hasMatch())
        << stack->fileName().toStdString();
    EXPECT_TRUE(m_controller->isStackFile(*stack));

    const QByteArray expected = "{\"members\":[\"" + a.toEncoded().replace("/", "\\/") + "\",\"" +
                                b.toEncoded().replace("/", "\\/") + "\"]}";
    EXPECT_EQ(read(*stack), expected);
    EXPECT_TRUE(read(*stack).contains("report%20final.pdf"));
    EXPECT_EQ(m_controller->stackMemberURLs(*stack), (QList<QUrl>{a, b}));
    EXPECT_EQ(m_controller->stackDisplayName(*stack), QStringLiteral("2 files"));

    // A name is trimmed and kept in its letter case; blanks are no name.
    ASSERT_TRUE(m_controller->writeStackFile({a, b}, QStringLiteral("  Trip Photos \n"), *stack));
    EXPECT_EQ(decodeStackPayload(read(*stack))->m_displayName, QStringLiteral("Trip Photos"));
    EXPECT_EQ(m_controller->stackDisplayName(*stack), QStringLiteral("Trip Photos"));
    ASSERT_TRUE(m_controller->writeStackFile({a, b}, QStringLiteral(" \n\t"), *stack));
    EXPECT_FALSE(read(*stack).contains("displayName"));
}

TEST_F(StackFilesTest, ReadsWhatEitherShelfWrites) {
    struct Case {
        const char* label;
        QByteArray json;
        QStringList members; // file names
        QString title;
        bool logged;
    };
    const QString a = home() + "/a.txt";
    const QByteArray plainA = QUrl::fromLocalFile(a).toEncoded();
    const QByteArray escapedA = QByteArray(plainA).replace("/", "\\/");
    const QList<Case> cases = {
        {"slashes not escaped",
         "{\"members\":[\"" + plainA + "\",\"" + plainA + "\"]}",
         {"a.txt", "a.txt"},
         "2 files",
         false},
        {"a null name",
         "{\"displayName\":null,\"members\":[\"" + escapedA + "\"]}",
         {"a.txt"},
         "1 file",
         false},
        {"a name and unknown keys", "{\"x\":1,\"displayName\":\" Work \",\"members\":[]}", {}, "Work", false},
        {"a member that is not a URL is skipped",
         "{\"members\":[\"%zz\",\"\",\"" + escapedA + "\"]}",
         {"a.txt"},
         "1 file",
         false},
        {"no members key", "{\"displayName\":\"Work\"}", {}, "0 files", true},
        {"not JSON", "members", {}, "0 files", true},
        {"a member that is not a string", "{\"members\":[3]}", {}, "0 files", true},
    };
    for (const Case& c : cases) {
        test::DebugLogCapture log;
        const QUrl stack = stackWith(QStringLiteral("S.kestrupstack"), c.json);
        QStringList names;
        for (const QUrl& member : m_controller->stackMemberURLs(stack))
            names.append(member.fileName());
        EXPECT_EQ(names, c.members) << c.label;
        EXPECT_EQ(m_controller->stackDisplayName(stack), c.title) << c.label;
        EXPECT_EQ(!log.linesContaining("Error: failed to parse stack S.kestrupstack: ").isEmpty(), c.logged)
            << c.label;
    }
    // A missing stack file has no payload and logs nothing.
    test::DebugLogCapture log;
    const QUrl missing = QUrl::fromLocalFile(m_stacks + "/Gone.kestrupstack");
    EXPECT_FALSE(m_controller->readStackPayload(missing));
    EXPECT_EQ(m_controller->stackDisplayName(missing), QStringLiteral("0 files"));
    EXPECT_TRUE(log.linesContaining("Gone").isEmpty());
}

TEST_F(StackFilesTest, CutsNamesToEightyUserPerceivedCharacters) {
    struct Case {
        const char* label;
        QString cluster;
    };
    for (const Case& c : {Case{"letters", QStringLiteral("a")},
                          Case{"a letter with a combining accent", QStringLiteral("e\u0301")},
                          Case{"an emoji with a skin tone", QStringLiteral("\U0001F44D\U0001F3FD")}}) {
        const QString name = c.cluster.repeated(100);
        const std::optional<QString> cut = normalizedStackDisplayName(name);
        ASSERT_TRUE(cut) << c.label;
        EXPECT_EQ(*cut, c.cluster.repeated(80)) << c.label;
        EXPECT_EQ(normalizedStackDisplayName(c.cluster.repeated(80)), c.cluster.repeated(80)) << c.label;
    }
    EXPECT_FALSE(normalizedStackDisplayName(QStringLiteral(" \n ")));

    // The title cuts a long stored name as well.
    const QUrl stack = stackWith(QStringLiteral("Long.kestrupstack"),
                                 "{\"displayName\":\"" + QByteArray(100, 'n') + "\",\"members\":[]}");
    EXPECT_EQ(m_controller->stackDisplayName(stack), QString(80, QLatin1Char('n')));
}

TEST_F(StackFilesTest, ExpandsStacksKeepingTheFirstOfEachMember) {
    const QUrl a = file("a.txt");
    const QUrl upperA = file("A.txt");
    const QUrl b = file("b.txt");
    const QUrl folder = QUrl::fromLocalFile(home() + "/Folder");
    QDir().mkpath(folder.toLocalFile());
    const QUrl note = file("Storage/.Kestrup/Notes/n.txt");
    const QUrl app = file("Tool.desktop");
    const QUrl inner = stackWith(QStringLiteral("Inner.kestrupstack"), "{\"members\":[]}");
    const auto json = [](const QList<QUrl>& urls) {
        QStringList texts;
        for (const QUrl& url : urls)
            texts.append(url.toString());
        return encodeStackPayload({texts, std::nullopt});
    };
    const QUrl stack = stackWith(QStringLiteral("S.kestrupstack"), json({a, b, folder, note, app, inner, a}));
    const QUrl unreadable = stackWith(QStringLiteral("Bad.kestrupstack"), "[");

    struct Case {
        const char* label;
        QList<QUrl> given;
        QList<QUrl> expanded;
    };
    const QList<Case> cases = {
        {"a stack and a member again", {stack, a}, {a, b, inner}},
        {"letter case makes two members", {a, upperA}, {a, upperA}},
        {"the same file named with dot segments", {a, QUrl::fromLocalFile(home() + "/x/../a.txt")}, {a}},
        {"items that cannot be stacked are dropped", {folder, note, app, b}, {b}},
        {"an unreadable stack gives nothing", {unreadable, b}, {b}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_controller->urlsExpandingStacks(c.given), c.expanded) << c.label;

    // One member left after de-duplication: nothing is written or logged.
    test::DebugLogCapture log;
    const QUrl target = QUrl::fromLocalFile(m_stacks + "/New.kestrupstack");
    EXPECT_FALSE(m_controller->writeStackFile({a, a}, std::nullopt, target));
    EXPECT_FALSE(m_controller->writeStackFile({a, folder}, std::nullopt, target));
    EXPECT_FALSE(QFile::exists(target.toLocalFile()));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(StackFilesTest, AFailedWriteReturnsFalseAndLeavesNothing) {
    const QUrl a = file("a.txt");
    const QUrl b = file("b.txt");
    ASSERT_TRUE(m_controller->ensureStacksDirectory());
    // A folder where the stack file should go cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(m_stacks + "/Taken.kestrupstack"));
    test::DebugLogCapture log;
    EXPECT_FALSE(m_controller->writeStackFile({a, b}, std::nullopt,
                                              QUrl::fromLocalFile(m_stacks + "/Taken.kestrupstack")));
    EXPECT_EQ(stacksFolderEntries(), QStringList{QStringLiteral("Taken.kestrupstack")})
        << "no temporary file";
    EXPECT_EQ(log.linesContaining("Error: failed to write stack Taken.kestrupstack: ").size(), 1);

    // A stacks folder that cannot be made: its base is a regular file.
    settingValues().filesFolderURL.set(QUrl::fromLocalFile(writeFile(QStringLiteral("NotAFolder"))));
    log.clear();
    EXPECT_FALSE(m_controller->createStackFile({a, b}));
    EXPECT_EQ(log.linesContaining("Error: failed to create stacks directory: ").size(), 1);
    EXPECT_EQ(log.linesContaining("Error: failed to write stack ").size(), 1);
}

TEST_F(StackFilesTest, RemovesOnlyStackFiles) {
    const QUrl stack = stackWith(QStringLiteral("S.kestrupstack"), "{\"members\":[]}");
    const QUrl elsewhere = file("Elsewhere/S.kestrupstack");
    m_controller->removeStackFile(elsewhere);
    m_controller->removeStackFile(stack);
    m_controller->removeStackFile(stack); // already gone: nothing to do
    EXPECT_FALSE(QFile::exists(stack.toLocalFile()));
    EXPECT_TRUE(QFile::exists(elsewhere.toLocalFile())) << "a user's file with that extension stays";
}

TEST(StackFilesByArea, PutsEachItemIntoEveryAreaItHasHeldToTheActiveOnes) {
    const QUrl a(QStringLiteral("file:///a")), b(QStringLiteral("file:///b")), c(QStringLiteral("file:///c")),
        d(QStringLiteral("file:///d"));
    const QHash<QUrl, QList<int>> areas = {{a, {5}}, {b, {0, 1}}, {c, {}}, {d, {-3}}};
    const auto split = splitFilesByArea({a, b, c, d}, 2, [&](const QUrl& url) { return areas.value(url); });
    EXPECT_EQ(split, (QList<QList<QUrl>>{{b, d}, {a, b}}));
    EXPECT_EQ(splitFilesByArea({a}, 0, [](const QUrl&) { return QList<int>{2}; }), QList<QList<QUrl>>{{a}});
}

} // namespace
} // namespace kestrup
