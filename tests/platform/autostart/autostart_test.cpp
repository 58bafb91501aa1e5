#include "platform/autostart/autostart.h"

#include "platform/paths/paths.h"
#include "tests/support/kestrup_test.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace kestrup {
namespace {

class AutostartTest : public test::KestrupTest {
protected:
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static ino_t inodeOf(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST_F(AutostartTest, TheEntryLivesInTheConfigFoldersAutostartFolder) {
    EXPECT_EQ(XdgAutostartEntry::entryPath(), paths::config() + "/autostart/com.wrenfold.Kestrup.desktop");
    EXPECT_TRUE(XdgAutostartEntry::entryPath().startsWith(home()));
}

TEST_F(AutostartTest, EnablingWritesTheEntryAndTheFolderOnce) {
    XdgAutostartEntry entry(QStringLiteral("/opt/kestrup/bin/kestrup"));
    EXPECT_FALSE(entry.isEnabled());
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(read(XdgAutostartEntry::entryPath()), entry.contents());
    EXPECT_EQ(entry.changeCount(), 1);

    // The desktop reads it as a desktop entry that runs the program.
    QSettings parsed(XdgAutostartEntry::entryPath(), QSettings::IniFormat);
    parsed.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(parsed.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_TRUE(entry.contents().contains("Exec=\"/opt/kestrup/bin/kestrup\"\n"));

    // A second pass finds the same file and leaves it alone (same inode: no
    // rename over it).
    const ino_t before = inodeOf(XdgAutostartEntry::entryPath());
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_EQ(entry.changeCount(), 1);
    EXPECT_EQ(inodeOf(XdgAutostartEntry::entryPath()), before);
}

TEST_F(AutostartTest, AnEntryThatDiffersIsRewritten) {
    const QString path = writeFile(QStringLiteral(".config/autostart/com.wrenfold.Kestrup.desktop"),
                                   "[Desktop Entry]\nExec=/old/place/kestrup\n");
    ASSERT_EQ(path, XdgAutostartEntry::entryPath());
    XdgAutostartEntry entry(QStringLiteral("/usr/bin/kestrup"));
    EXPECT_TRUE(entry.isEnabled());
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_EQ(entry.changeCount(), 1);
    EXPECT_EQ(read(path), entry.contents());
}

TEST_F(AutostartTest, DisablingRemovesTheEntryOnlyWhenThereIsOne) {
    XdgAutostartEntry entry(QStringLiteral("/usr/bin/kestrup"));
    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_EQ(entry.changeCount(), 0);
    ASSERT_TRUE(entry.setEnabled(true));
    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(XdgAutostartEntry::entryPath()));
    EXPECT_EQ(entry.changeCount(), 2);
}

TEST_F(AutostartTest, AnUnwritableFolderReportsFailure) {
    // A regular file where the autostart folder should be fails for root too.
    writeFile(QStringLiteral(".config/autostart"), "not a folder");
    XdgAutostartEntry entry(QStringLiteral("/usr/bin/kestrup"));
    EXPECT_FALSE(entry.setEnabled(true));
    EXPECT_FALSE(entry.isEnabled());
}

struct ExecCase {
    const char* program;
    const char* exec;
};

TEST(DesktopEntryExecValue, QuotesAndEscapesEveryReservedCharacter) {
    const ExecCase cases[] = {
        {"/usr/bin/kestrup", R"("/usr/bin/kestrup")"},
        {"/home/a b/kestrup", R"("/home/a b/kestrup")"},
        {"/x/100%/kestrup", R"("/x/100%%/kestrup")"},
        {"/x/$HOME/k", R"("/x/\\$HOME/k")"},
        {"/x/a\"b", R"("/x/a\\"b")"},
        {"/x/a`b", R"("/x/a\\`b")"},
        {"/x/a\\b", R"("/x/a\\\\b")"},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(desktopEntryExecValue(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec));
    }
}

} // namespace
} // namespace kestrup
