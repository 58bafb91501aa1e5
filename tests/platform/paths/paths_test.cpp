#include "platform/paths/paths.h"

#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace kestrup::paths {
namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

void setEnv(const char* name, const QString& value) {
    qputenv(name, QFile::encodeName(value));
}

class PathsTest : public test::KestrupTest {};

struct Location {
    const char* name;
    std::function<QString()> get;
    const char* variable; // nullptr: follows HOME only
    const char* fallback; // below HOME
};

const Location kLocations[] = {
    {"config", config, "XDG_CONFIG_HOME", ".config"}, {"cache", cache, "XDG_CACHE_HOME", ".cache"},
    {"data", data, "XDG_DATA_HOME", ".local/share"},  {"state", state, "XDG_STATE_HOME", ".local/state"},
    {"desktop", desktop, nullptr, "Desktop"},         {"documents", documents, nullptr, "Documents"},
    {"downloads", downloads, nullptr, "Downloads"},
};

TEST_F(PathsTest, FollowsTheXdgVariablesReadAtEachCall) {
    for (const Location& l : kLocations) {
        if (!l.variable)
            continue;
        SCOPED_TRACE(l.name);
        const QString custom = makePath(QStringLiteral("elsewhere/%1").arg(QLatin1String(l.name)));
        setEnv(l.variable, custom + QLatin1Char('/')); // a trailing slash is tidied away
        EXPECT_EQ(l.get(), custom);
    }
}

TEST_F(PathsTest, DefaultsBelowHomeWhenTheVariablesAreUnsetEmptyOrRelative) {
    // A second HOME, set after the fixture's, shows that HOME is read at each call.
    const QString otherHome = makePath(QStringLiteral("other-home"));
    QDir(otherHome).mkpath(QStringLiteral("."));
    setEnv("HOME", otherHome);
    EXPECT_EQ(paths::home(), otherHome);
    for (const char* how : {"unset", "empty", "relative"}) {
        for (const Location& l : kLocations) {
            SCOPED_TRACE(std::string(l.name) + " " + how);
            if (l.variable) {
                if (QByteArray(how) == "unset")
                    qunsetenv(l.variable);
                else
                    qputenv(l.variable,
                            QByteArray(how) == "empty" ? QByteArray() : QByteArray("relative/dir"));
            }
            EXPECT_EQ(l.get(), otherHome + QLatin1Char('/') + QLatin1String(l.fallback));
        }
    }
}

TEST_F(PathsTest, UserDirsFileMovesDesktopDocumentsAndDownloads) {
    QFile file(makePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    file.close();
    EXPECT_EQ(desktop(), home() + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(documents(), home() + QStringLiteral("/Papers"));
    EXPECT_EQ(downloads(), home() + QStringLiteral("/Fetched"));
    // The stored folder names follow the moved folders too.
    EXPECT_EQ(standardFolder(u"Desktop"), home() + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(standardFolder(u"Documents"), home() + QStringLiteral("/Papers"));
    EXPECT_EQ(standardFolder(u"Downloads"), home() + QStringLiteral("/Fetched"));
}

TEST_F(PathsTest, StandardFolderTakesOnlyTheExactNames) {
    for (const char* name : {"desktop", " Desktop", "Downloads ", "Pictures", "", "/home/Desktop"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(standardFolder(QString::fromLatin1(name)), std::nullopt);
    }
}

TEST_F(PathsTest, RuntimeUsesOnlyAPrivateRuntimeFolder) {
    const QString runtimeDir = home() + QStringLiteral("/runtime");
    EXPECT_EQ(runtime(), runtimeDir);

    // Readable by others: not used, so that what goes there stays private.
    ASSERT_EQ(::chmod(QFile::encodeName(runtimeDir).constData(), 0755), 0);
    const QString fallback = runtime();
    EXPECT_NE(fallback, runtimeDir);
    EXPECT_TRUE(fallback.startsWith(cache() + QLatin1Char('/')));
    EXPECT_EQ(modeOf(fallback), 0700u);

    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtime(), fallback);
    setEnv("XDG_RUNTIME_DIR", home() + QStringLiteral("/missing"));
    EXPECT_EQ(runtime(), fallback);
}

TEST_F(PathsTest, AppFoldersAreCreatedPrivateBelowTheirBase) {
    // A base that does not exist yet: every missing level is made 0700.
    setEnv("XDG_STATE_HOME", home() + QStringLiteral("/new/state"));
    const struct {
        const char* name;
        std::function<QString()> app;
        std::function<QString()> base;
    } cases[] = {
        {"config", appConfig, config},
        {"state", appState, state},
        {"cache", appCache, cache},
        {"runtime", appRuntime, runtime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.app();
        EXPECT_EQ(path, c.base() + QStringLiteral("/kestrup"));
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(modeOf(path), 0700u);
    }
    EXPECT_EQ(modeOf(home() + QStringLiteral("/new")), 0700u);
}

TEST_F(PathsTest, PrivateTemporaryIsPrivateStableAndFollowsTheRuntimeFolder) {
    const QString first = privateTemporary();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith(appRuntime() + QLatin1Char('/')));
    EXPECT_EQ(modeOf(first), 0700u);
    EXPECT_EQ(privateTemporary(), first);

    const QString otherRuntime = makePath(QStringLiteral("runtime2"));
    QDir().mkpath(otherRuntime);
    ASSERT_EQ(::chmod(QFile::encodeName(otherRuntime).constData(), 0700), 0);
    setEnv("XDG_RUNTIME_DIR", otherRuntime);
    const QString second = privateTemporary();
    EXPECT_TRUE(second.startsWith(otherRuntime + QStringLiteral("/kestrup/")));
    EXPECT_EQ(modeOf(second), 0700u);

    // Removed behind its back: made again.
    QDir(second).removeRecursively();
    const QString third = privateTemporary();
    EXPECT_TRUE(QFileInfo(third).isDir());
}

} // namespace
} // namespace kestrup::paths
