#include "platform/workspace/applications.h"
#include "platform/workspace/desktop_entry.h"
#include "platform/workspace/workspace.h"

#include "tests/support/environment_override.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrup {
namespace {

// Applications only in folders below the test's HOME: the user's own
// ($XDG_DATA_HOME), then two system folders, with a PATH of the test's own.
class ApplicationsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_environment.set("XDG_DATA_DIRS", home() + "/sys1:" + home() + "/sys2");
        m_environment.set("PATH", makePath("bin/x").chopped(2));
        m_environment.unset("LC_ALL");
        m_environment.unset("LC_MESSAGES");
        m_environment.unset("LANG");
    }

    QString userEntry(const QString& relative, const QByteArray& text) {
        return writeFile(".local/share/applications/" + relative, text);
    }
    QString systemEntry(int folder, const QString& relative, const QByteArray& text) {
        return writeFile(QStringLiteral("sys%1/applications/").arg(folder) + relative, text);
    }
    static QByteArray application(const QByteArray& name, const QByteArray& more = {}) {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + more;
    }
    QString executable(const QString& relative, const QByteArray& script = "#!/bin/sh\n") {
        const QString path = writeFile(relative, script);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }

    test::EnvironmentOverride m_environment;
};

TEST_F(ApplicationsTest, FoldersComeFromTheDataHomeThenTheDataDirs) {
    m_environment.set("XDG_DATA_DIRS",
                      home() + "/sys1/:relative/share::" + home() + "/sys2:" + home() + "/sys1");
    EXPECT_EQ(applicationFolders(),
              (QStringList{home() + "/.local/share/applications", home() + "/sys1/applications",
                           home() + "/sys2/applications"}));
    m_environment.unset("XDG_DATA_DIRS");
    m_environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(applicationFolders(),
              (QStringList{home() + "/.local/share/applications", "/usr/local/share/applications",
                           "/usr/share/applications"}));
}

TEST_F(ApplicationsTest, AnApplicationIsFoundByItsDesktopFileId) {
    const QString userEditor = userEntry("org.example.Editor.desktop", application("User Editor"));
    systemEntry(1, "org.example.Editor.desktop", application("System Editor"));
    const QString konsole = systemEntry(1, "kde/konsole.desktop", application("Konsole"));
    const QString deep = systemEntry(1, "vendor/sub/tool.desktop", application("Tool"));
    const QString dashed = systemEntry(2, "vendor-direct.desktop", application("Direct"));
    const QString second = systemEntry(2, "only-second.desktop", application("Second"));
    userEntry("removed.desktop", application("Removed", "Hidden=true\n"));
    systemEntry(1, "removed.desktop", application("Removed"));
    systemEntry(1, "shown.desktop", application("Shown", "Hidden=false\nNoDisplay=true\n"));
    systemEntry(1, "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\n");
    systemEntry(1, "broken.desktop", "no group here\n");
    systemEntry(1, "needs-missing.desktop", application("Needs", "TryExec=kestrup-no-such-program\n"));
    executable("bin/kestrup-present");
    const QString needsPresent =
        systemEntry(1, "needs-present.desktop", application("Needs", "TryExec=kestrup-present\n"));
    // A file beside the applications folder, reachable only by leaving it.
    writeFile("sys1/outside.desktop", application("Outside"));

    const struct {
        const char* id;
        QString path; // empty: not installed
    } cases[] = {
        {"org.example.Editor", userEditor},
        {"org.example.Editor.desktop", userEditor},
        {"kde-konsole", konsole},
        {"kde-konsole.desktop", konsole},
        {"vendor-sub-tool", deep},
        {"vendor-direct", dashed},
        {"only-second", second},
        {"shown", home() + "/sys1/applications/shown.desktop"},
        {"removed", {}}, // the user's Hidden entry hides the system's
        {"link", {}},
        {"broken", {}},
        {"needs-missing", {}},
        {"needs-present", needsPresent},
        {"konsole", {}},
        {"kde/konsole", {}},
        {"..-outside", {}},
        {"", {}},
        {".desktop", {}},
    };
    for (const auto& c : cases) {
        const std::optional<InstalledApplication> found = installedApplication(QString::fromUtf8(c.id));
        EXPECT_EQ(found ? found->m_path : QString(), c.path) << c.id;
        const std::optional<QUrl> url = applicationURLForBundleIdentifier(QString::fromUtf8(c.id));
        EXPECT_EQ(url, c.path.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl::fromLocalFile(c.path)))
            << c.id;
    }
    EXPECT_EQ(installedApplication("kde-konsole")->m_bundleIdentifier, "kde-konsole");
    EXPECT_EQ(installedApplication("org.example.Editor.desktop")->m_bundleIdentifier, "org.example.Editor");

    // The full list agrees with the lookups, one entry per identity.
    QStringList listed;
    for (const InstalledApplication& installed : installedApplications()) {
        listed.append(installed.m_bundleIdentifier);
        EXPECT_EQ(installedApplication(installed.m_bundleIdentifier)->m_path, installed.m_path)
            << installed.m_bundleIdentifier.toStdString();
    }
    EXPECT_EQ(listed, (QStringList{"org.example.Editor", "kde-konsole", "needs-present", "shown",
                                   "vendor-sub-tool", "only-second", "vendor-direct"}));
}

TEST_F(ApplicationsTest, TheSystemTerminalIsInstalledWhenPathHasTheCommand) {
    EXPECT_EQ(applicationURLForBundleIdentifier(systemTerminalCommand), std::nullopt);
    const QString command = executable("bin/x-terminal-emulator");
    EXPECT_EQ(applicationURLForBundleIdentifier(systemTerminalCommand), QUrl::fromLocalFile(command));
    EXPECT_EQ(SystemWorkspace().urlForApplicationWithBundleIdentifier(systemTerminalCommand),
              QUrl::fromLocalFile(command));
}

TEST_F(ApplicationsTest, LocalisedNamesFollowTheDesktopLocale) {
    const std::optional<DesktopEntry> entry = parseDesktopEntry(
        "[Desktop Entry]\nName=Plain\nName[sr_RS@latin]=a\nName[sr]=b\nName[de_DE]=c\nName[de]=d\n"
        "Name[pt@x]=e\nName[fr]=\nStartupWMClass=Plain-app\nHidden=true\nTryExec=plain\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->m_startupWMClass, "Plain-app");
    EXPECT_TRUE(entry->m_hidden);
    EXPECT_EQ(entry->m_tryExec, "plain");
    const struct {
        const char* locale;
        std::optional<QString> name;
    } cases[] = {
        {"sr_RS.UTF-8@latin", "a"},
        {"sr_ME", "b"},
        {"sr@latin", "b"},
        {"de_DE.UTF-8", "c"},
        {"de_AT", "d"},
        {"pt_BR@x", "e"},
        {"pt", {}},
        {"fr_FR", ""},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localizedName(*entry, QString::fromUtf8(c.locale)), c.name) << c.locale;

    m_environment.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(desktopEntryLocale(), "de_DE.UTF-8");
    EXPECT_EQ(applicationName(*entry), "c");
    m_environment.set("LC_MESSAGES", "sr_RS");
    EXPECT_EQ(applicationName(*entry), "b");
    m_environment.set("LC_ALL", "C.UTF-8");
    EXPECT_EQ(desktopEntryLocale(), "");
    EXPECT_EQ(applicationName(*entry), "Plain");
    m_environment.set("LC_ALL", "fr_FR");
    EXPECT_EQ(applicationName(*entry), "Plain") << "an empty translation falls back to Name";
}

TEST_F(ApplicationsTest, TheApplicationOfAWindowOrProcess) {
    // This test's own executable, reached through a link in PATH.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    ASSERT_EQ(::symlink(QFile::encodeName(self).constData(),
                        QFile::encodeName(home() + "/bin/selftool").constData()),
              0);
    userEntry("org.example.Term.desktop",
              application("Term", "Name[de]=Terminal\nStartupWMClass=Example-term\nExec=example-term\n"));
    systemEntry(1, "Example-term.desktop", application("Named like the class"));
    systemEntry(1, "gimp.desktop", application("GIMP"));
    systemEntry(1, "Navigator.desktop", application("Navigator by instance"));
    systemEntry(1, "firefox.desktop", application("Firefox", "StartupWMClass=firefox\n"));
    systemEntry(1, "nameless.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    systemEntry(2, "selftool.desktop", application("Self Tool", "Exec=selftool --flag %F\n"));
    const qint64 selfPid = ::getpid();

    const struct {
        const char* label;
        WindowClass windowClass;
        qint64 pid;
        QString id; // empty: none
        QString name;
    } cases[] = {
        {"StartupWMClass before an id equal to the class",
         {"example-term", "Example-term"},
         0,
         "org.example.Term",
         "Term"},
        {"id equal to the instance name", {"gimp", "Gimp"}, 0, "gimp", "GIMP"},
        {"StartupWMClass on the instance name wins over an id",
         {"firefox", "Navigator"},
         0,
         "firefox",
         "Firefox"},
        {"the process's executable", {"unknown", "Unknown"}, selfPid, "selftool", "Self Tool"},
        {"an entry without a name", {"nameless", "Nameless"}, 0, "nameless", "Nameless"},
        {"nothing matches", {"unknown", "Unknown"}, 0, {}, "Unknown"},
        {"nothing matches, no class", {"unknown", ""}, 0, {}, "unknown"},
        {"no such process", {"", ""}, 999999999, {}, ""},
    };
    for (const auto& c : cases) {
        const std::optional<InstalledApplication> found = applicationOfWindow(c.windowClass, c.pid);
        EXPECT_EQ(found ? found->m_bundleIdentifier : QString(), c.id) << c.label;
        EXPECT_EQ(applicationNameOfWindow(c.windowClass, c.pid), c.name) << c.label;
    }
    m_environment.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(applicationNameOfWindow({"example-term", "Example-term"}, 0), "Terminal");
}

class LaunchTest : public ApplicationsTest {
protected:
    // A program that writes its working folder and arguments, a line each.
    QString recorder(const QString& out) {
        return executable("bin/recorder", ("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + out +
                                           ".tmp' && /bin/mv '" + out + ".tmp' '" + out + "'\n")
                                              .toUtf8());
    }
    static QString waitForLines(const QString& out) {
        if (!test::waitUntil([&] { return QFileInfo::exists(out); }, 10))
            return {};
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(LaunchTest, AnApplicationStartsWithoutItemsInTheFolder) {
    const QString out = home() + "/started.txt";
    recorder(out);
    const QString folder = makePath("Downloads/My Folder/x").chopped(2);
    QDir().mkpath(folder);
    const QString entry =
        userEntry("org.example.Recorder.desktop",
                  application("Recorder", "Exec=recorder --new-window %F --title=%c %u\nPath=/\n"));

    EXPECT_EQ(SystemWorkspace().launchApplication(QUrl::fromLocalFile(entry), folder), std::nullopt);
    EXPECT_EQ(waitForLines(out), folder + "\n--new-window\n--title=\n");

    // A program file itself (the system's terminal command) starts the same way.
    QFile::remove(out);
    EXPECT_EQ(SystemWorkspace().launchApplication(QUrl::fromLocalFile(home() + "/bin/recorder"), folder),
              std::nullopt);
    EXPECT_EQ(waitForLines(out), folder + "\n");
}

TEST_F(LaunchTest, WhatCannotBeStartedSaysWhy) {
    const QString folder = makePath("work/x").chopped(2);
    QDir().mkpath(folder);
    const QString plain = writeFile("bin/plain.txt", "text");
    const QString link = userEntry("link.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
    const QString missing =
        userEntry("missing.desktop", application("Missing", "Exec=kestrup-no-such-program\n"));
    const QString broken = userEntry("broken.desktop", application("Broken", "Exec=\"unclosed\n"));
    const QString good = userEntry("good.desktop", application("Good", "Exec=/bin/true\n"));
    const struct {
        QString application;
        QString folder;
    } cases[] = {
        {folder, folder},
        {plain, folder},
        {link, folder},
        {missing, folder},
        {broken, folder},
        {home() + "/none.desktop", folder},
        {good, home() + "/no such folder"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> error =
            SystemWorkspace().launchApplication(QUrl::fromLocalFile(c.application), c.folder);
        ASSERT_TRUE(error.has_value()) << c.application.toStdString();
        EXPECT_FALSE(error->isEmpty());
    }
    EXPECT_TRUE(SystemWorkspace()
                    .launchApplication(QUrl::fromLocalFile(missing), folder)
                    ->contains("kestrup-no-such-program"));
}

TEST(RecordingWorkspaceApplications, DeclaredApplicationsAndRecordedLaunches) {
    test::RecordingWorkspace fake;
    const QUrl term = QUrl::fromLocalFile("/apps/org.example.Term.desktop");
    fake.installApplication("org.example.Term.desktop", term);
    EXPECT_EQ(fake.urlForApplicationWithBundleIdentifier("org.example.Term"), term);
    EXPECT_EQ(fake.urlForApplicationWithBundleIdentifier("org.example.Term.desktop"), term);
    EXPECT_EQ(fake.urlForApplicationWithBundleIdentifier("org.example.Other"), std::nullopt);

    EXPECT_EQ(fake.launchApplication(term, "/work"), std::nullopt);
    fake.failLaunch(term, "no display");
    EXPECT_EQ(fake.launchApplication(term, "/elsewhere"), QStringLiteral("no display"));
    EXPECT_EQ(fake.launches(),
              (QList<test::RecordingWorkspace::Launch>{{term, "/work"}, {term, "/elsewhere"}}));
}

} // namespace
} // namespace kestrup
