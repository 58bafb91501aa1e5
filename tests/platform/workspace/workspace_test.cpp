#include "platform/workspace/desktop_entry.h"
#include "platform/workspace/workspace.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

namespace kestrup {

// The file manager's ShowItems, answered by a stand-in on the test's bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList m_shown;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        m_shown.append(uris);
    }
};

namespace {

TEST(DesktopEntry, ReadsTheDesktopEntryGroupOnly) {
    const std::optional<DesktopEntry> entry = parseDesktopEntry(QStringLiteral("# a comment\r\n"
                                                                               "[Desktop Action new-window]\n"
                                                                               "Exec=wrong --new-window\n"
                                                                               "[Desktop Entry]\r\n"
                                                                               "Type = Application\r\n"
                                                                               "Name[de]=Texteditor\n"
                                                                               "Name=Text Editor\n"
                                                                               "Exec=editor\\s--line\\t%F\n"
                                                                               "Path=/srv/work\n"
                                                                               "[Other Group]\n"
                                                                               "Name=Something else\n"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->m_type, "Application");
    EXPECT_EQ(entry->m_name, "Text Editor");
    EXPECT_EQ(entry->m_exec, "editor --line\t%F");
    EXPECT_EQ(entry->m_workingDirectory, "/srv/work");
    EXPECT_EQ(parseDesktopEntry(QStringLiteral("Exec=true\n")), std::nullopt);
}

TEST(DesktopEntry, ExecLinesSplitByTheDesktopEntryQuotingRules) {
    const struct {
        const char* exec;
        std::optional<QStringList> arguments;
    } cases[] = {
        {"editor %F", QStringList{"editor", "%F"}},
        {"  editor   --a\t--b  ", QStringList{"editor", "--a", "--b"}},
        {R"("/opt/My App/bin/app" %u)", QStringList{"/opt/My App/bin/app", "%u"}},
        {R"(sh -c "echo \"\$HOME\" \\ \`x\`")", QStringList{"sh", "-c", R"(echo "$HOME" \ `x`)"}},
        {R"(app "a\nb")", QStringList{"app", R"(a\nb)"}},
        {"app 'single quoted $x'", QStringList{"app", "single quoted $x"}},
        {R"(app a\ b)", QStringList{"app", "a b"}},
        {R"(app "" x)", QStringList{"app", "", "x"}},
        {R"(app "unclosed)", std::nullopt},
        {"app 'unclosed", std::nullopt},
        {"app trailing\\", std::nullopt},
        {"", QStringList{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitExecLine(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
}

TEST(DesktopEntry, FieldCodesBecomeWholeArguments) {
    const QUrl a = QUrl::fromLocalFile("/home/u/My Notes/a b.txt");
    const QUrl b = QUrl::fromLocalFile("/home/u/$(touch pwned);.md");
    const QUrl percent = QUrl::fromLocalFile("/home/u/%f.txt");
    const QUrl web("https://example.com/x?y=1");
    using Lines = QList<QStringList>;
    const struct {
        const char* exec;
        QList<QUrl> urls;
        std::optional<Lines> expected;
    } cases[] = {
        {"editor %F", {a, b}, Lines{{"editor", a.toLocalFile(), b.toLocalFile()}}},
        {"editor %U",
         {a, web},
         Lines{{"editor", "file:///home/u/My%20Notes/a%20b.txt", "https://example.com/x?y=1"}}},
        {"editor %f", {a, b}, Lines{{"editor", a.toLocalFile()}, {"editor", b.toLocalFile()}}},
        {"editor %f", {web, a}, Lines{{"editor", a.toLocalFile()}}},
        {"editor %u",
         {a, web},
         Lines{{"editor", QString::fromUtf8(a.toEncoded())}, {"editor", web.toString()}}},
        {"editor --file=%f --x", {a}, Lines{{"editor", "--file=" + a.toLocalFile(), "--x"}}},
        {"editor %F", {percent}, Lines{{"editor", "/home/u/%f.txt"}}},
        {"editor --name=%c %i %k %F", {a}, Lines{{"editor", "--name=", a.toLocalFile()}}},
        {"editor 100%% %F", {a}, Lines{{"editor", "100%", a.toLocalFile()}}},
        {"editor", {a}, Lines{{"editor"}}},
        {"editor %f", {}, Lines{{"editor"}}},
        {"editor %F", {web}, Lines{{"editor"}}},
        {"editor --files=%F", {a}, Lines{{"editor", "--files="}}},
        {"", {a}, std::nullopt},
        {"%f", {}, std::nullopt},
        {"editor \"%F", {a}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopEntryCommandLines(QString::fromUtf8(c.exec), c.urls), c.expected) << c.exec;
}

TEST(DesktopEntry, ManyFieldCodesWithManyItemsExpandEachCodeFromTheSameItems) {
    // A web URL first: %f takes the first local file, %u the first item.
    QList<QUrl> urls{QUrl(QStringLiteral("https://example.com/a b"))};
    QStringList uris{QStringLiteral("https://example.com/a%20b")};
    for (int i = 0; i < 1999; ++i) {
        urls.append(QUrl::fromLocalFile(QStringLiteral("/home/u/f %1.txt").arg(i)));
        uris.append(QStringLiteral("file:///home/u/f%20%1.txt").arg(i));
    }
    QString exec = QStringLiteral("editor %U");
    QStringList expected{QStringLiteral("editor")};
    expected.append(uris);
    for (int i = 0; i < 1000; ++i) {
        exec += QStringLiteral(" -f%f -u%u");
        expected.append(QStringLiteral("-f/home/u/f 0.txt"));
        expected.append(QStringLiteral("-uhttps://example.com/a%20b"));
    }
    EXPECT_EQ(desktopEntryCommandLines(exec, urls), QList<QStringList>{expected});
}

class SystemWorkspaceTest : public test::KestrupTest {
protected:
    // A program that writes each of its arguments on a line of `out`.
    QString recorder(const QString& out) {
        const QString path =
            writeFile("bin/record", ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                                     ".tmp' && mv '" + out + ".tmp' '" + out + "'\n")
                                        .toUtf8());
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }
    static Workspace::OpenResult open(const QList<QUrl>& urls, const QString& application) {
        SystemWorkspace workspace;
        Workspace::OpenResult result;
        bool called = false;
        workspace.openURLs(urls, QUrl::fromLocalFile(application), [&](const Workspace::OpenResult& r) {
            result = r;
            called = true;
        });
        EXPECT_TRUE(called) << "the completion runs once the program was started or could not be";
        return result;
    }
};

TEST_F(SystemWorkspaceTest, AChosenApplicationGetsTheFilesAsArgumentsNeverThroughAShell) {
    const QString out = home() + "/args.txt";
    const QString program = recorder(out);
    const QString entry = writeFile(
        "apps/recorder.desktop",
        ("[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + program + "\" --open %F\n").toUtf8());
    const QString note = writeFile("Notes/My Note $(touch pwned); `id`.txt", "hello");

    const Workspace::OpenResult result = open({QUrl::fromLocalFile(note)}, entry);
    EXPECT_TRUE(result.succeeded()) << result.m_error.value_or("").toStdString();
    EXPECT_EQ(result.m_application, QStringLiteral("Recorder"));
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(out); }, 10));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "--open\n" + note + "\n");
    EXPECT_FALSE(QFileInfo::exists(home() + "/pwned"));
}

TEST_F(SystemWorkspaceTest, ApplicationsThatCannotBeStartedSaySo) {
    const QString folder = makePath("apps/Folder.app/x");
    const QString link =
        writeFile("apps/link.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
    const QString missing = writeFile("apps/missing.desktop",
                                      "[Desktop Entry]\nType=Application\nExec=kestrup-no-such-program %f\n");
    const QString broken =
        writeFile("apps/broken.desktop", "[Desktop Entry]\nType=Application\nExec=\"app %f\n");
    const QUrl note = QUrl::fromLocalFile(writeFile("note.txt"));
    for (const QString& application :
         {QFileInfo(folder).path(), link, missing, broken, home() + "/apps/none.desktop"}) {
        const Workspace::OpenResult result = open({note}, application);
        EXPECT_FALSE(result.succeeded()) << application.toStdString();
        EXPECT_FALSE(result.m_application.has_value());
        EXPECT_FALSE(result.m_error.value_or("").isEmpty());
    }
    EXPECT_TRUE(open({note}, missing).m_error->contains("kestrup-no-such-program"));
}

TEST_F(SystemWorkspaceTest, MovingToTheTrash) {
    const QString file = writeFile("Downloads/old.txt", "x");
    SystemWorkspace workspace;
    const Workspace::TrashResult result = workspace.recycleURL(QUrl::fromLocalFile(file));
    ASSERT_TRUE(result.m_ok) << result.m_error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(result.m_trashedPath));
    EXPECT_TRUE(result.m_trashedPath.startsWith(home())) << "the trash of the user's own home";

    // A path below a regular file fails for every user, root included.
    const QString blocker = writeFile("blocker");
    const Workspace::TrashResult failed = workspace.recycleURL(QUrl::fromLocalFile(blocker + "/inside.txt"));
    EXPECT_FALSE(failed.m_ok);
    EXPECT_FALSE(failed.m_error.isEmpty());
    EXPECT_FALSE(workspace.recycleURL(QUrl("https://example.com/a.txt")).m_ok);
}

TEST_F(SystemWorkspaceTest, RevealingAsksTheFileManager) {
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-fm"));
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    if (!bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-fm"));
        GTEST_SKIP() << "a file manager already owns the name: not the test's private bus";
    }
    const QUrl item = QUrl::fromLocalFile(writeFile("Downloads/a b.txt"));
    SystemWorkspace().activateFileViewerSelectingURLs({item});
    EXPECT_TRUE(test::waitUntil([&] { return !manager.m_shown.isEmpty(); }, 10));
    EXPECT_EQ(manager.m_shown, QStringList{QString::fromUtf8(item.toEncoded())});
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-fm"));
}

TEST(RecordingWorkspace, RecordsInsteadOfOpening) {
    {
        test::RecordingWorkspace fake;
        fake.install();
        EXPECT_EQ(&Workspace::shared(), &fake);
        const QUrl note = QUrl::fromLocalFile("/n.txt");
        const QUrl app = QUrl::fromLocalFile("/a.desktop");
        EXPECT_TRUE(Workspace::shared().openURL(note));
        fake.failApplication(app, "nope");
        std::optional<QString> error;
        Workspace::shared().openURLs({note}, app, [&](const Workspace::OpenResult& r) { error = r.m_error; });
        EXPECT_EQ(error, QStringLiteral("nope"));
        Workspace::shared().activateFileViewerSelectingURLs({note});
        fake.failRecycle(note);
        EXPECT_FALSE(Workspace::shared().recycleURL(note).m_ok);
        EXPECT_EQ(fake.openedURLs(), QList<QUrl>{note});
        EXPECT_EQ(fake.openWithRequests().size(), 1);
        EXPECT_EQ(fake.revealedURLs(), QList<QList<QUrl>>{{note}});
        EXPECT_EQ(fake.recycledURLs(), QList<QUrl>{note});
    }
    EXPECT_NE(dynamic_cast<SystemWorkspace*>(&Workspace::shared()), nullptr) << "the desktop's is back";
}

} // namespace
} // namespace kestrup

#include "workspace_test.moc"
