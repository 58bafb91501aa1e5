// The relaunch operation with its loop guard, the restart times it keeps and
// the controller's log, with the process's exit and the new process replaced.

#include "app/settings/preferences_window_controller.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"

#include <QFile>

namespace kestrup {
namespace {

class RestartApp : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        PreferencesWindowController::setProcessControlForTesting(PreferencesWindowController::ProcessControl{
            [this](int status) { m_exits.append(status); },
            [this](const QString& executable) { m_relaunches.append(executable); }});
    }
    void TearDown() override {
        PreferencesWindowController::setProcessControlForTesting(std::nullopt);
        PreferencesWindowController::shared().setThumbnailCacheClearer({});
        KestrupTest::TearDown();
    }
    static void restart(const QString& reason) { PreferencesWindowController::shared().restartApp(reason); }
    static QVariant stored(const char* key) { return Defaults::standard().object(QString::fromLatin1(key)); }

    QList<int> m_exits;
    QStringList m_relaunches;
};

TEST_F(RestartApp, SixthRelaunchForAReasonWithinThirtySecondsEndsWithoutRelaunching) {
    test::SyslogCapture log;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        restart(QStringLiteral("preferences"));
        EXPECT_EQ(stored(kLastRestartReasonKey),
                  QStringLiteral("preferences recovery attempt %1").arg(attempt));
        virtualClock().advance(5);
    }
    ASSERT_EQ(m_relaunches.size(), 5);
    EXPECT_TRUE(m_exits.isEmpty());
    EXPECT_EQ(PreferencesWindowController::shared().loadRestartTimestamps().size(), 5);

    restart(QStringLiteral("preferences"));
    EXPECT_EQ(m_exits, QList<int>{1});
    EXPECT_EQ(m_relaunches.size(), 5);
    EXPECT_EQ(stored(kLastRestartReasonKey), QString());
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Error: Kestrup app restart limit reached (5). Exiting without "
                                           "restarting."))
            .size(),
        1);

    // "none" is never stopped and never counted.
    restart(QStringLiteral("none"));
    EXPECT_EQ(m_relaunches.size(), 6);
    EXPECT_EQ(m_exits.size(), 1);
    EXPECT_EQ(PreferencesWindowController::shared().loadRestartTimestamps().size(), 5);
}

TEST_F(RestartApp, RelaunchAfterAQuietSpellCountsFromOneAgain) {
    test::DebugLogCapture log;
    restart(QStringLiteral("crash - SIGSEGV"));
    virtualClock().advance(10);
    restart(QStringLiteral("crash - SIGSEGV"));
    EXPECT_EQ(stored(kLastRestartReasonKey), QStringLiteral("crash - SIGSEGV recovery attempt 2"));

    virtualClock().advance(31);
    restart(QStringLiteral("crash - SIGSEGV"));
    EXPECT_EQ(stored(kLastRestartReasonKey), QStringLiteral("crash - SIGSEGV recovery attempt 1"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("Info: Time interval exceeded. Resetting restart counter."))
                  .size(),
              1);
    EXPECT_EQ(PreferencesWindowController::shared().loadRestartTimestamps().size(), 1);
}

TEST_F(RestartApp, OldTimesAreTrimmedEvenWhenTheOldestIsRecent) {
    // Entries out of order: the first is recent, a later one is old.
    const double now = dispatch::now() + dispatch::kReferenceDateOffset;
    Defaults::standard().set(QString::fromLatin1(kRestartTimestampsKey),
                             QVariantList{now - 5, now - 100, now - 1});
    restart(QStringLiteral("x"));
    EXPECT_EQ(stored(kLastRestartReasonKey), QStringLiteral("x recovery attempt 3"));
    EXPECT_EQ(PreferencesWindowController::shared().loadRestartTimestamps().size(), 3);
}

TEST_F(RestartApp, RelaunchesThisExecutableAfterClearingThumbnailsAndMarksSettingsReasons) {
    int cleared = 0;
    PreferencesWindowController::shared().setThumbnailCacheClearer([&]() { ++cleared; });
    restart(QStringLiteral("none"));
    EXPECT_FALSE(stored(kOpenSettingsAfterRestartKey).isValid());
    restart(QStringLiteral("preferences"));
    EXPECT_EQ(stored(kOpenSettingsAfterRestartKey), true);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(m_relaunches, QStringList(2, QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))));
}

struct StoredTimesCase {
    const char* name;
    QVariant stored;
    int expectedCount;
};

class RestartTimestamps : public test::KestrupTest, public ::testing::WithParamInterface<StoredTimesCase> {};

TEST_P(RestartTimestamps, ReadOnlyAListOfNumbers) {
    if (GetParam().stored.isValid())
        Defaults::standard().set(QString::fromLatin1(kRestartTimestampsKey), GetParam().stored);
    EXPECT_EQ(PreferencesWindowController::shared().loadRestartTimestamps().size(), GetParam().expectedCount);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, RestartTimestamps,
    ::testing::Values(StoredTimesCase{"absent", QVariant(), 0}, StoredTimesCase{"a number", QVariant(1.5), 0},
                      StoredTimesCase{"numbers", QVariantList{1.5, qint64(2)}, 2},
                      StoredTimesCase{"one text among numbers", QVariantList{1.5, QStringLiteral("2")}, 0}),
    test::namedByLabel);

TEST(RestartTimestampsRoundTrip, KeepsSecondsSince1970) {
    test::TemporaryHome home;
    PreferencesWindowController& controller = PreferencesWindowController::shared();
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC);
    controller.saveRestartTimestamps({date});
    EXPECT_EQ(Defaults::standard().object(QString::fromLatin1(kRestartTimestampsKey)),
              QVariantList{1700000000.25});
    EXPECT_EQ(controller.loadRestartTimestamps(), QList<QDateTime>{date});
}

struct LogCase {
    const char* name;
    const char* message;
    bool debugMode;
    bool written;
};

class ControllerLog : public test::KestrupTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ControllerLog, LevelComesFromTheMessageAndDebugModeGatesAllButErrors) {
    const LogCase& c = GetParam();
    test::DebugLogCapture log;
    debugModeEnabled.store(c.debugMode);
    PreferencesWindowController::shared().log(QString::fromLatin1(c.message));
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(c.message)).size(), c.written ? 1 : 0);
    if (c.written) {
        EXPECT_TRUE(log.lines().first().contains(QLatin1String("[preferences]")))
            << log.lines().first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ControllerLog,
                         ::testing::Values(LogCase{"error without debug mode", "Error: boom", false, true},
                                           LogCase{"warning without debug mode", "Warning: careful", false,
                                                   false},
                                           LogCase{"plain without debug mode", "plain line", false, false},
                                           LogCase{"warning in debug mode", "Warning: careful", true, true},
                                           LogCase{"plain in debug mode", "plain line", true, true}),
                         test::namedByLabel);

TEST(ShowPreferencesWindow, GoesToThePresenterOrSaysTheWindowIsNotThereYet) {
    test::SyslogCapture log;
    PreferencesWindowController& controller = PreferencesWindowController::shared();
    controller.showPreferencesWindow(7);
    EXPECT_EQ(log.linesContaining(QStringLiteral("not available yet (page 7)")).size(), 1);
    QList<int> shown;
    controller.setWindowPresenter([&](int index) { shown.append(index); });
    controller.showPreferencesWindow(3);
    controller.setWindowPresenter({});
    EXPECT_EQ(shown, QList<int>{3});
    EXPECT_EQ(log.lines().size(), 1);
}

} // namespace
} // namespace kestrup
