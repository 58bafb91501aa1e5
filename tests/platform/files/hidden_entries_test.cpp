#include "platform/files/hidden_entries.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace kestrup::files {
namespace {

class HiddenEntriesTest : public test::KestrupTest {};

TEST_F(HiddenEntriesTest, LeavesOutDotNamesAndTheNamesTheHiddenFileLists) {
    for (const char* name : {"a.txt", "with space", "listed", ".dot"})
        writeFile(QStringLiteral("folder/") + QString::fromUtf8(name));
    QDir().mkpath(makePath(QStringLiteral("folder/sub")));
    // Lines may end in CR LF; blank lines and names of absent entries change nothing.
    writeFile(QStringLiteral("folder/.hidden"), "listed\r\n\nwith space\nabsent\n");

    EXPECT_EQ(visibleEntryNames(home() + QStringLiteral("/folder")),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub")}));
    EXPECT_TRUE(isHiddenEntry(QStringLiteral(".anything"), {}));
    EXPECT_FALSE(
        isHiddenEntry(QStringLiteral("with space "), hiddenFileNames(home() + QStringLiteral("/folder"))));
}

TEST_F(HiddenEntriesTest, AHiddenFileThatIsNoRegularFileIsNotRead) {
    writeFile(QStringLiteral("fifo/listed"));
    writeFile(QStringLiteral("folder/listed"));
    QDir().mkpath(makePath(QStringLiteral("folder/.hidden")));
    // Opening a FIFO without a writer would block the listing for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home() + QStringLiteral("/fifo/.hidden")).constData(), 0600), 0);

    EXPECT_EQ(visibleEntryNames(home() + QStringLiteral("/fifo")), QStringList{QStringLiteral("listed")});
    EXPECT_EQ(visibleEntryNames(home() + QStringLiteral("/folder")), QStringList{QStringLiteral("listed")});
}

TEST_F(HiddenEntriesTest, AFolderThatCannotBeListedGivesNone) {
    const QString file = writeFile(QStringLiteral("file"));
    EXPECT_FALSE(visibleEntryNames(file));
    EXPECT_FALSE(visibleEntryNames(file + QStringLiteral("/below")));
    EXPECT_FALSE(visibleEntryNames(home() + QStringLiteral("/missing")));
    const QString empty = makePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    EXPECT_EQ(visibleEntryNames(empty), QStringList{});
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST_F(HiddenEntriesTest, AHiddenNameIsAddedOnceAndTheOtherLinesStay) {
    const struct {
        const char* label;
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {
        {"no list yet", std::nullopt, "Site.png\n"},
        {"an empty list", QByteArray(), "Site.png\n"},
        {"a last line without its line end", "b.txt\r\n\nc d", "b.txt\r\n\nc d\nSite.png\n"},
        {"the name listed already", "a\nSite.png\r\nz\n", "a\nSite.png\r\nz\n"},
        {"a name that only begins the same", "Site.png.old\n", "Site.png.old\nSite.png\n"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const QString folder = makePath(QStringLiteral("case%1").arg(index++));
        QDir().mkpath(folder);
        if (c.before)
            writeFile(folder.mid(home().size() + 1) + QStringLiteral("/.hidden"), *c.before);
        EXPECT_TRUE(addHiddenFileName(folder, QStringLiteral("Site.png"))) << c.label;
        EXPECT_EQ(contentsOf(folder + QStringLiteral("/.hidden")), c.after) << c.label;
        EXPECT_TRUE(addHiddenFileName(folder, QStringLiteral("Site.png"))) << c.label;
        EXPECT_EQ(contentsOf(folder + QStringLiteral("/.hidden")), c.after) << c.label << ", added twice";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".hidden")})
            << c.label << ": the temporary file of the atomic write is gone";
    }
}

TEST_F(HiddenEntriesTest, NothingIsWrittenWhereTheListCannotSafelyTakeTheName) {
    const QString folder = makePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    for (const char* name : {"", ".", "..", "a/b", "two\nlines", "cr\r"})
        EXPECT_FALSE(addHiddenFileName(folder, QString::fromUtf8(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.hidden")));

    // A list that is a link would have the write land wherever it points.
    const QString outside = writeFile(QStringLiteral("outside.txt"), "mine\n");
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/.hidden")));
    EXPECT_FALSE(addHiddenFileName(folder, QStringLiteral("Site.png")));
    EXPECT_EQ(contentsOf(outside), "mine\n");

    const QString listIsFolder = makePath(QStringLiteral("dir"));
    QDir().mkpath(listIsFolder + QStringLiteral("/.hidden"));
    EXPECT_FALSE(addHiddenFileName(listIsFolder, QStringLiteral("Site.png")));

    // Root writes anywhere; below a regular file nobody can.
    EXPECT_FALSE(addHiddenFileName(outside + QStringLiteral("/below"), QStringLiteral("Site.png")));
}

} // namespace
} // namespace kestrup::files
