#include "app/foundation/helpers/open_with_applications.h"

#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "platform/workspace/workspace.h"

#include "tests/support/environment_override.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>
#include <thread>

namespace kestrup {
namespace {

class OpenWithTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        // No terminal list, no applications folder and no PATH of the machine.
        m_environment.set("XDG_CONFIG_DIRS", home() + "/etc-xdg");
        m_environment.set("XDG_DATA_DIRS", home() + "/share");
        m_environment.set("PATH", makePath("bin/x").chopped(2));
        m_workspace.install();
    }
    void TearDown() override {
        m_workspace.uninstall();
        test::KestrupTest::TearDown();
    }

    test::EnvironmentOverride m_environment;
    test::RecordingWorkspace m_workspace;
};

// --- the terminal ---------------------------------------------------------------

TEST_F(OpenWithTest, TheTerminalOpensInTheItemsFolder) {
    const QUrl terminal = QUrl::fromLocalFile("/usr/bin/x-terminal-emulator");
    m_workspace.installApplication("x-terminal-emulator", terminal);
    const QString folder = makePath("Downloads/My Folder/x").chopped(2);
    QDir().mkpath(folder);
    const QString file = writeFile("Downloads/My Folder/note.txt");
    const struct {
        const char* label;
        QString item;
        QString folder;
    } cases[] = {
        {"a file opens its folder", file, folder},
        {"a folder opens itself", folder, folder},
        {"a folder with a trailing slash", folder + "/", folder},
        {"a missing path opens its parent", folder + "/gone/deeper.txt", folder + "/gone"},
        {"a missing folder path opens its parent", folder + "/gone/", folder},
        {"the path is cleaned", folder + "/./../My Folder/note.txt", folder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFileWithBundleIdentifier(QUrl::fromLocalFile(c.item)), std::nullopt) << c.label;
        ASSERT_FALSE(m_workspace.launches().isEmpty());
        EXPECT_EQ(m_workspace.launches().constLast(), (test::RecordingWorkspace::Launch{terminal, c.folder}))
            << c.label;
    }
}

TEST_F(OpenWithTest, TheTerminalsFailureReachesTheCaller) {
    const QUrl item = QUrl::fromLocalFile(writeFile("Downloads/a.txt"));
    const std::optional<QString> notInstalled = openFileWithBundleIdentifier(item);
    ASSERT_TRUE(notInstalled.has_value());
    EXPECT_TRUE(notInstalled->contains("x-terminal-emulator"));
    EXPECT_TRUE(m_workspace.launches().isEmpty());

    const QUrl terminal = QUrl::fromLocalFile("/apps/kitty.desktop");
    m_workspace.installApplication("kitty", terminal);
    Defaults::standard().set(settingkeys::kestrupOpenInTerminalBundleIdentifier, "kitty");
    m_workspace.failLaunch(terminal, "no display");
    EXPECT_EQ(openFileWithBundleIdentifier(item), QStringLiteral("no display"));
    EXPECT_EQ(m_workspace.launches().size(), 1) << "not retried";
}

TEST_F(OpenWithTest, TheChosenTerminalStartsWithItsOwnArgumentsInTheFolder) {
    m_workspace.uninstall(); // the desktop's workspace, with a terminal of the test's own
    const QString out = home() + "/terminal.txt";
    const QString script =
        writeFile("bin/fake-terminal", ("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + out +
                                        ".tmp' && /bin/mv '" + out + ".tmp' '" + out + "'\n")
                                           .toUtf8());
    ::chmod(QFile::encodeName(script).constData(), 0755);
    writeFile("share/applications/org.example.FakeTerm.desktop",
              "[Desktop Entry]\nType=Application\nName=Fake Term\nExec=fake-terminal --login %F\n");
    Defaults::standard().set(settingkeys::kestrupOpenInTerminalBundleIdentifier, "org.example.FakeTerm");
    const QString file = writeFile("Documents/Some Folder/$(id); x.txt");

    EXPECT_EQ(openFileWithBundleIdentifier(QUrl::fromLocalFile(file)), std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(out); }, 10));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), home() + "/Documents/Some Folder\n--login\n");
}

// --- WhatsApp -------------------------------------------------------------------

class WhatsAppTest : public OpenWithTest {
protected:
    struct Outcome {
        int calls = 0;
        std::optional<DomainError> error;
        bool onMainThread = false;
    };
    // Runs the request as callers do and waits for its completion.
    Outcome open(const QList<QUrl>& urls) {
        auto outcome = std::make_shared<Outcome>();
        runOnMainQueue(
            urls, "WHATSAPP_DROP_ZONE_DEBUG | grid.utility",
            [this](const QString& line) { m_log.append(line); },
            [outcome](const std::optional<DomainError>& error) {
                ++outcome->calls;
                outcome->error = error;
                outcome->onMainThread = dispatch::isMainThread();
            });
        EXPECT_EQ(outcome->calls, 0) << "runOnMainQueue returns before the job runs";
        EXPECT_TRUE(test::waitUntil([&] { return outcome->calls > 0; }));
        test::processEvents();
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->onMainThread);
        return *outcome;
    }
    bool systemLauncherPresent() const {
        return QFileInfo::exists(whatsAppApplicationLocations().constFirst());
    }

    QStringList m_log;
};

TEST_F(WhatsAppTest, TheClientsAreTriedInOrderThenTheLaunchers) {
    if (systemLauncherPresent())
        GTEST_SKIP() << "this machine has a WhatsApp launcher of its own";
    EXPECT_EQ(whatsAppApplicationURL(), std::nullopt);
    EXPECT_FALSE(isWhatsAppAvailable());

    const QString launcher = writeFile(".local/share/applications/WhatsApp.desktop",
                                       "[Desktop Entry]\nType=Application\nName=WhatsApp\nExec=true\n");
    EXPECT_EQ(whatsAppApplicationURL(), QUrl::fromLocalFile(launcher))
        << "the user's web-application launcher";

    const QUrl zapzap = QUrl::fromLocalFile("/apps/com.rtosta.zapzap.desktop");
    m_workspace.installApplication("com.rtosta.zapzap", zapzap);
    EXPECT_EQ(whatsAppApplicationURL(), zapzap) << "the second client only";
    EXPECT_TRUE(isWhatsAppAvailable());

    const QUrl first = QUrl::fromLocalFile("/apps/com.github.eneshecan.WhatsAppForLinux.desktop");
    m_workspace.installApplication("com.github.eneshecan.WhatsAppForLinux", first);
    EXPECT_EQ(whatsAppApplicationURL(), first);
}

TEST_F(WhatsAppTest, OnlyFileURLsAreOpenedInTheirOrder) {
    const QUrl app = QUrl::fromLocalFile("/apps/com.rtosta.zapzap.desktop");
    m_workspace.installApplication("com.rtosta.zapzap", app);
    const QUrl a = QUrl::fromLocalFile(home() + "/Downloads/b.png");
    const QUrl b = QUrl::fromLocalFile(home() + "/Downloads/a b.pdf");
    const Outcome outcome =
        open({QUrl("https://example.com/x.png"), a,
              QUrl::fromLocalFile(home() + "/Downloads/./sub/../a b.pdf"), QUrl("mailto:x@y")});
    EXPECT_EQ(outcome.error, std::nullopt);
    ASSERT_EQ(m_workspace.openWithRequests().size(), 1);
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_urls, (QList<QUrl>{a, b}));
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_applicationURL, app);
    EXPECT_EQ(
        m_log,
        (QStringList{"WHATSAPP_DROP_ZONE_DEBUG | grid.utility open-with app:/apps/com.rtosta.zapzap.desktop "
                     "urls:" +
                         home() + "/Downloads/b.png | " + home() + "/Downloads/a b.pdf",
                     "WHATSAPP_DROP_ZONE_DEBUG | grid.utility open-with succeeded"}));
}

TEST_F(WhatsAppTest, WithoutFileURLsNothingIsOpened) {
    m_workspace.installApplication("com.rtosta.zapzap",
                                   QUrl::fromLocalFile("/apps/com.rtosta.zapzap.desktop"));
    for (const QList<QUrl>& urls :
         {QList<QUrl>{}, QList<QUrl>{QUrl("https://example.com/a"), QUrl("ftp://x/y")}}) {
        m_log.clear();
        const Outcome outcome = open(urls);
        EXPECT_EQ(outcome.error, (DomainError{"KestrupWhatsAppOpenWith", 2, "No valid file URLs"}));
        EXPECT_EQ(m_log, QStringList{"WHATSAPP_DROP_ZONE_DEBUG | grid.utility open-with unavailable "
                                     "reason:no-valid-file-urls"});
    }
    EXPECT_TRUE(m_workspace.openWithRequests().isEmpty());
}

TEST_F(WhatsAppTest, MissingWhatsAppIsReportedWhateverTheURLs) {
    if (systemLauncherPresent())
        GTEST_SKIP() << "this machine has a WhatsApp launcher of its own";
    for (const QList<QUrl>& urls : {QList<QUrl>{}, QList<QUrl>{QUrl::fromLocalFile(home() + "/a.txt")}}) {
        m_log.clear();
        const Outcome outcome = open(urls);
        EXPECT_EQ(outcome.error, (DomainError{"KestrupWhatsAppOpenWith", 1, "WhatsApp is not installed"}));
        ASSERT_EQ(m_log.size(), 1);
        EXPECT_TRUE(m_log[0].endsWith("reason:not-installed")) << m_log[0].toStdString();
    }
    EXPECT_TRUE(m_workspace.openWithRequests().isEmpty());
}

TEST_F(WhatsAppTest, TheWorkspacesFailureIsPassedOnFromAnyThread) {
    const QUrl app = QUrl::fromLocalFile("/apps/com.rtosta.zapzap.desktop");
    m_workspace.installApplication("com.rtosta.zapzap", app);
    m_workspace.failApplication(app, "The application could not be started.");
    auto outcome = std::make_shared<Outcome>();
    std::thread caller([&] {
        runOnMainQueue({QUrl::fromLocalFile(home() + "/a.txt")}, "P", {},
                       [outcome](const std::optional<DomainError>& error) {
                           ++outcome->calls;
                           outcome->error = error;
                           outcome->onMainThread = dispatch::isMainThread();
                       });
    });
    caller.join();
    ASSERT_TRUE(test::waitUntil([&] { return outcome->calls > 0; }));
    test::processEvents();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->onMainThread);
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->m_localizedDescription, "The application could not be started.");
    EXPECT_NE(outcome->error->m_domain, "KestrupWhatsAppOpenWith");

    m_log.clear();
    open({QUrl::fromLocalFile(home() + "/a.txt")});
    EXPECT_EQ(m_log.constLast(), "WHATSAPP_DROP_ZONE_DEBUG | grid.utility open-with failed error:The "
                                 "application could not be started.");
}

// --- a chosen or the default application ----------------------------------------

TEST_F(OpenWithTest, AFailedApplicationFallsBackToTheDefaultOne) {
    QMutex mutex;
    QStringList lines;
    syslog::setCaptureSink([&](const QString& line) {
        QMutexLocker lock(&mutex);
        lines.append(line);
    });
    const QUrl note = QUrl::fromLocalFile(home() + "/Notes/Note 1.md");
    const QUrl editor = QUrl::fromLocalFile("/apps/editor.desktop");
    openFileWithApplication(note, editor);
    ASSERT_EQ(m_workspace.openWithRequests().size(), 1);
    EXPECT_EQ(m_workspace.openWithRequests()[0].m_urls, QList<QUrl>{note});
    test::processEvents();
    EXPECT_TRUE(m_workspace.openedURLs().isEmpty()) << "no fallback after success";

    const QUrl broken = QUrl::fromLocalFile("/apps/broken.desktop");
    m_workspace.failApplication(broken, "It could not be started.");
    openFileWithApplication(note, broken);
    ASSERT_TRUE(test::waitUntil([&] { return !m_workspace.openedURLs().isEmpty(); }));
    EXPECT_EQ(m_workspace.openedURLs(), QList<QUrl>{note});
    syslog::setCaptureSink(nullptr);
    QMutexLocker lock(&mutex);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].endsWith("Error: opening Kestrup note with custom app Note 1.md: It could not be started."))
        << lines[0].toStdString();

    openWithDefaultApplication(QUrl("https://example.com"));
    EXPECT_EQ(m_workspace.openedURLs().constLast(), QUrl("https://example.com"));
}

} // namespace
} // namespace kestrup
