// The built kestrup's start-up and quit as the user's settings shape them:
// advanced logging from the first line on, the launch count of a first
// launch, and an unreadable settings file kept aside.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h" // completes the fixture's clock type
#include "platform/surface/outside_surface.h"
#include "tests/e2e/instance_log.h"
#include "tests/support/kestrup_test.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace kestrup {
namespace {

qint64 busNameOwnerPid() {
    const QDBusReply<uint> pid =
        QDBusConnection::sessionBus().interface()->servicePid(QString::fromLatin1(surface::kBusName));
    return pid.isValid() ? pid.value() : 0;
}

class LaunchE2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return busNameOwnerPid() == 0; }))
            << "another process owns the program's bus name";
    }
    void TearDown() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        KestrupTest::TearDown();
    }

    QString settingsPath() const {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kestrup/") +
               QString::fromLatin1(kStandardDefaultsDomain) + QStringLiteral(".plist");
    }
    void writeSettings(const QVariantMap& values) {
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(values).value_or(QByteArray()));
    }
    QVariantMap readSettings() const {
        const plist::FileRead file = plist::readFile(settingsPath());
        return plist::fromData(file.bytes).value_or(QVariant()).toMap();
    }

    // Starts kestrup and waits until it owns its bus name and its launch
    // sequence has run to the end.
    void startAndWaitForLaunch() {
        m_process.setWorkingDirectory(home());
        m_process.start(test::kestrupBinary(), {});
        ASSERT_TRUE(m_process.waitForStarted(5000));
        ASSERT_TRUE(test::waitUntil([this] { return busNameOwnerPid() == m_process.processId(); }, 10));
        ASSERT_TRUE(
            test::waitUntil([this] { return QFile::exists(settingsPath()) && launchCount().isValid(); }, 10))
            << errors().toStdString();
    }
    QVariant launchCount() const { return readSettings().value(QStringLiteral("appLaunchTotalCountPref8")); }
    QString errors() {
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }
    void quitWithSigint() {
        ASSERT_EQ(::kill(pid_t(m_process.processId()), SIGINT), 0);
        ASSERT_TRUE(test::waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 10));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << errors().toStdString();
    }

    QProcess m_process;
    QString m_errors;
};

TEST_F(LaunchE2E, DebugModeLaunchLogsItsStepsInOrderAndQuitsCleanlyOnSigint) {
    writeSettings({{QStringLiteral("debugModeKey"), true}});
    startAndWaitForLaunch();
    // The debug log file has every line; the system log only a budget a second.
    ASSERT_TRUE(test::waitUntil(
        [this] {
            return test::debugLogText(home()).contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized"));
        },
        10))
        << errors().toStdString();

    const QStringList expected{
        QStringLiteral("The app was launched with hideMenuBarIcon: false and disableMenuBarPopups: false..."),
        QStringLiteral("App launched, launch count: 1"),
        QStringLiteral("Launching the app..."),
        QStringLiteral("Observer status check - dockObserver: "),
        QStringLiteral("STARTUP_WINDOW_OPEN | realized"),
    };
    const QString output = test::debugLogText(home());
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = output.indexOf(line, from);
        ASSERT_GE(at, 0) << "missing or out of order: " << line.toStdString() << "\n" << output.toStdString();
        from = at + line.size();
    }
    const QString logFile =
        home() + QStringLiteral("/Downloads/.Kestrup/Logs/kestrup_debugging_for_developer.log");
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(logFile); }, 5));

    quitWithSigint();
    // The last step of the termination ran.
    const QString lastStep = QStringLiteral("Not stopping Finder Sync Extension");
    EXPECT_TRUE(errors().contains(lastStep) || test::debugLogText(home()).contains(lastStep))
        << errors().toStdString();
}

TEST_F(LaunchE2E, FirstLaunchWritesTheLaunchCountAndPlacementDefaults) {
    startAndWaitForLaunch();
    EXPECT_EQ(launchCount().toString(), QStringLiteral("1"));
    EXPECT_TRUE(readSettings().contains(QStringLiteral("kestrupShelfEdgeModePref")))
        << readSettings().keys().join(QLatin1Char(',')).toStdString();
    quitWithSigint();
}

TEST_F(LaunchE2E, UnreadableSettingsFileIsMovedAsideAndTheProgramRunsOnDefaults) {
    QDir().mkpath(QFileInfo(settingsPath()).path());
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a property list");
    }
    startAndWaitForLaunch();
    EXPECT_EQ(launchCount().toString(), QStringLiteral("1"));
    const QStringList aside =
        QDir(QFileInfo(settingsPath()).path())
            .entryList({QFileInfo(settingsPath()).fileName() + QStringLiteral(".unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(settingsPath()).path() + QLatin1Char('/') + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("this is not a property list"));
    quitWithSigint();
}

} // namespace
} // namespace kestrup
