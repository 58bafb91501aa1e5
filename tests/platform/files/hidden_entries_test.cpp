#include "platform/files/hidden_entries.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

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

} // namespace
} // namespace kestrup::files
