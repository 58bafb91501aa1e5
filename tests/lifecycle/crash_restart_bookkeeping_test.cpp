// What the launch makes of the recorded restart reason and of the previous
// run's uncaught exception, the diagnostic record and the crash client's
// scope, with the prompter, the workspace and the process control replaced.

#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_window_controller.h"
#include "platform/application/command_line.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <optional>

namespace kestrup {
namespace {

class Bookkeeping : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        settingValues().sendCrashReportToDeveloperPref.resetForTesting();
        PreferencesWindowController::setProcessControlForTesting(PreferencesWindowController::ProcessControl{
            [this](int status) { m_exits.append(status); },
            [this](const QString& executable) { m_relaunches.append(executable); }});
    }
    void TearDown() override {
        PreferencesWindowController::setProcessControlForTesting(std::nullopt);
        crashclient::resetForTesting();
        settingValues().sendCrashReportToDeveloperPref.resetForTesting();
        KestrupTest::TearDown();
    }
    static void setConsent(bool on) { settingValues().sendCrashReportToDeveloperPref.set(on); }
    static QVariant storedReason() {
        return Defaults::standard().object(QString::fromLatin1(kLastRestartReasonKey));
    }

    CrashRestartBookkeeping m_bookkeeping;
    QList<int> m_exits;
    QStringList m_relaunches;
};

struct ReasonCase {
    const char* name;
    std::optional<QString> stored;
    bool consent;
    const char* logged;    // a line the launch logs
    const char* alertText; // part of the alert's text, or nullptr for no alert
    QVariant reasonAfter;  // invalid: the stored reason is left as it was
};

class LastRestartReason : public Bookkeeping, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(LastRestartReason, IsReadClearedOrKeptAndAlertsFromTheThirdAttempt) {
    const ReasonCase& c = GetParam();
    test::DebugLogCapture log;
    test::FakePrompter prompter;
    if (c.stored)
        Defaults::standard().set(QString::fromLatin1(kLastRestartReasonKey), *c.stored);
    setConsent(c.consent);

    m_bookkeeping.evaluateLastRestartReason();

    EXPECT_EQ(log.linesContaining(QString::fromUtf8(c.logged)).size(), 1)
        << log.lines().join(u'\n').toStdString();
    if (c.alertText) {
        ASSERT_EQ(prompter.m_alerts.size(), 1);
        const Alert& alert = prompter.m_alerts.first();
        EXPECT_EQ(alert.m_style, AlertStyle::critical);
        EXPECT_EQ(alert.m_messageText, QStringLiteral("Recovered from an error"));
        EXPECT_TRUE(alert.m_informativeText.contains(QString::fromUtf8(c.alertText)))
            << alert.m_informativeText.toStdString();
        EXPECT_TRUE(alert.m_informativeText.contains(*c.stored));
        EXPECT_EQ(alert.m_buttonTitles,
                  QStringList({QStringLiteral("OK"), QStringLiteral("Contact Developer via Email")}));
        ASSERT_TRUE(alert.m_checkbox.has_value());
        EXPECT_EQ(alert.m_checkbox->m_title, QStringLiteral("Automatically send crash reports"));
        EXPECT_EQ(alert.m_checkbox->m_checked, c.consent);
    } else {
        EXPECT_TRUE(prompter.m_alerts.isEmpty());
    }
    EXPECT_EQ(storedReason(), c.reasonAfter.isValid() ? c.reasonAfter : QVariant(*c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, LastRestartReason,
    ::testing::Values(
        ReasonCase{"absent", std::nullopt, false,
                   "App was launched (or relaunched) normally, no errors in previous launch...", nullptr,
                   QString()},
        ReasonCase{
            "settings restart", QStringLiteral("preferences recovery attempt 1"), false,
            "Info: Kestrup app launched after a non-crash restart reason: preferences recovery attempt 1. "
            "Clearing stale restart marker.",
            nullptr, QString()},
        ReasonCase{"empty", QString(), false,
                   "Info: Kestrup app launched after a non-crash restart reason: .", nullptr, QString()},
        ReasonCase{"second attempt", QStringLiteral("crash - SIGSEGV recovery attempt 2"), false,
                   "Warning: Ignoring the first restart attempt after crash...", nullptr, QVariant()},
        ReasonCase{"crash without attempt", QStringLiteral("Crash - SIGBUS"), true,
                   "Warning: Ignoring the first restart attempt after crash...", nullptr, QVariant()},
        ReasonCase{"third attempt with consent", QStringLiteral("crash - SIGSEGV recovery attempt 3"), true,
                   "Warning: Ignoring the alert to the user about the crash...", nullptr, QString()},
        ReasonCase{"fourth attempt without consent", QStringLiteral("crash - SIGABRT recovery attempt 4"),
                   false, "recent crash...reason: crash - SIGABRT recovery attempt 4",
                   "Click OK to continue, but if the problem persists, report it.", QString()},
        ReasonCase{"fifth attempt with consent", QStringLiteral("crash - SIGSEGV recovery attempt 5"), true,
                   "User decided to ignore the alert...", "Developer has been notified of this crash",
                   QString()},
        ReasonCase{"fifth uncaught exception without consent",
                   QStringLiteral("crash - NSException std::bad_alloc recovery attempt 5"), false,
                   "User decided to ignore the alert...",
                   "*** App won't restart automatically after this, report it now ***", QString()}),
    test::namedByLabel);

TEST_F(Bookkeeping, OkStoresTheCheckboxAsConsent) {
    test::FakePrompter prompter;
    prompter.answerAlertWithButton(0, {}, true);
    Defaults::standard().set(QString::fromLatin1(kLastRestartReasonKey),
                             QStringLiteral("crash - NSException std::bad_alloc recovery attempt 5"));
    m_bookkeeping.evaluateLastRestartReason();
    EXPECT_TRUE(settingValues().sendCrashReportToDeveloperPref.get());
    EXPECT_EQ(Defaults::standard().object(QString::fromLatin1(kSendCrashReportToDeveloperPrefKey)), true);
}

TEST_F(Bookkeeping, ContactDeveloperOpensTheMailOnlyWithASupportAddress) {
    for (const QString& address : {QString(), QStringLiteral("help@example.org")}) {
        test::FakePrompter prompter;
        test::RecordingWorkspace workspace;
        workspace.install();
        prompter.answerAlertWithButton(1, {}, false);
        setConsent(true);
        m_bookkeeping.setSupportEmailAddress(address);
        Defaults::standard().set(QString::fromLatin1(kLastRestartReasonKey),
                                 QStringLiteral("crash - SIGSEGV recovery attempt 6"));
        m_bookkeeping.evaluateLastRestartReason();
        EXPECT_EQ(storedReason(), QString());
        EXPECT_FALSE(settingValues().sendCrashReportToDeveloperPref.get());
        if (address.isEmpty()) {
            EXPECT_TRUE(workspace.openedURLs().isEmpty());
        } else {
            ASSERT_EQ(workspace.openedURLs().size(), 1);
            const QString url = workspace.openedURLs().first().toString(QUrl::FullyEncoded);
            EXPECT_TRUE(
                url.startsWith(QLatin1String("mailto:help@example.org?subject=Crash%20report%20-%20v")))
                << url.toStdString();
            EXPECT_TRUE(url.endsWith(QLatin1String("%20%28attach%20crash%20report%29"))) << url.toStdString();
        }
    }
}

TEST_F(Bookkeeping, AnswerThatIsNoButtonChangesNothing) {
    test::FakePrompter prompter;
    prompter.answerAlert({kAlertFirstButtonReturn + 7, {}, true});
    const QString reason = QStringLiteral("crash - SIGSEGV recovery attempt 3");
    Defaults::standard().set(QString::fromLatin1(kLastRestartReasonKey), reason);
    m_bookkeeping.evaluateLastRestartReason();
    EXPECT_EQ(storedReason(), reason);
    EXPECT_FALSE(settingValues().sendCrashReportToDeveloperPref.get());
}

crash::UncaughtException exceptionWithFrames(int frames, std::optional<QString> reason) {
    crash::UncaughtException exception;
    exception.m_name = QStringLiteral("std::logic_error");
    exception.m_reason = std::move(reason);
    exception.m_isMainThread = true;
    exception.m_threadDescription = QStringLiteral("<thread: tid=1, name=kestrup>");
    for (int i = 0; i < frames; ++i) {
        exception.m_callStackSymbols.append(QStringLiteral("frame %1").arg(i));
        exception.m_callStackReturnAddresses.append(quint64(0xabc000 + i));
    }
    return exception;
}

TEST_F(Bookkeeping, DiagnosticRecordKeepsFortyFramesAndSaysNilForNoReason) {
    const QVariantMap record =
        CrashRestartBookkeeping::uncaughtExceptionDiagnostic(exceptionWithFrames(100, {}), {});
    EXPECT_EQ(record.size(), 12);
    EXPECT_EQ(record.value(QStringLiteral("appName")), QStringLiteral("Kestrup"));
    EXPECT_EQ(record.value(QStringLiteral("restartCaller")), QStringLiteral("crash"));
    EXPECT_EQ(record.value(QStringLiteral("reason")), QStringLiteral("nil"));
    const QVariantList symbols = record.value(QStringLiteral("callStackSymbols")).toList();
    const QVariantList addresses = record.value(QStringLiteral("callStackReturnAddresses")).toList();
    ASSERT_EQ(symbols.size(), 40);
    ASSERT_EQ(addresses.size(), 40);
    EXPECT_EQ(symbols.last(), QStringLiteral("frame 39"));
    EXPECT_EQ(addresses.first(), QStringLiteral("0xabc000"));
    EXPECT_EQ(addresses.last(), QStringLiteral("0xabc027"));
    EXPECT_TRUE(
        QDateTime::fromString(record.value(QStringLiteral("timestamp")).toString(), Qt::ISODate).isValid());
}

TEST_F(Bookkeeping, SummaryFallsBackForMissingEntries) {
    EXPECT_EQ(
        CrashRestartBookkeeping::uncaughtExceptionSummary({}),
        QStringLiteral("name:unknown reason:unknown isMainThread:false keyWindow:[nil] mainWindow:[nil]"));
    const QVariantMap record{{QStringLiteral("name"), QStringLiteral("E")},
                             {QStringLiteral("reason"), QStringLiteral("why")},
                             {QStringLiteral("isMainThread"), true},
                             {QStringLiteral("uiState"), CrashRestartBookkeeping::currentUIState()}};
    EXPECT_EQ(CrashRestartBookkeeping::uncaughtExceptionSummary(record),
              QStringLiteral("name:E reason:why isMainThread:true keyWindow:[nil] mainWindow:[nil]"));
    EXPECT_EQ(CrashRestartBookkeeping::currentUIState().size(), 10);
}

TEST_F(Bookkeeping, UncaughtExceptionIsStoredLoggedAndPutIntoTheScope) {
    test::DebugLogCapture log;
    CrashRestartBookkeeping::recordUncaughtException(exceptionWithFrames(3, QStringLiteral("bad index")));
    Defaults::resetForTesting(); // read back from the disk: it was flushed
    const std::optional<QVariantMap> record =
        Defaults::standard().dictionaryForKey(QString::fromLatin1(kLastUncaughtNSExceptionDiagnosticPrefKey));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->value(QStringLiteral("reason")), QStringLiteral("bad index"));
    const QString summary = CrashRestartBookkeeping::uncaughtExceptionSummary(*record);
    EXPECT_EQ(log.linesContaining(QStringLiteral("UNCAUGHT_NS_EXCEPTION_DEBUG | ") + summary).size(), 1);
    const QVariantMap extras = crashclient::scopeExtras();
    EXPECT_EQ(extras.value(QStringLiteral("uncaughtNSExceptionName")), QStringLiteral("std::logic_error"));
    EXPECT_EQ(extras.value(QStringLiteral("uncaughtNSExceptionCallStackSymbols")).toList().size(), 3);
    EXPECT_EQ(extras.value(QStringLiteral("uncaughtNSExceptionSummary")), summary);
}

TEST_F(Bookkeeping, PreviousExceptionIsReportedOnceWithDefaultsForMissingEntries) {
    test::DebugLogCapture log;
    const QString key = QString::fromLatin1(kLastUncaughtNSExceptionDiagnosticPrefKey);
    Defaults::standard().set(key, QVariantMap{{QStringLiteral("name"), QStringLiteral("E")}});
    m_bookkeeping.reportPreviousUncaughtException();
    m_bookkeeping.reportPreviousUncaughtException();

    EXPECT_EQ(log.linesContaining(
                     QStringLiteral("Warning: Previous Kestrup session recorded an uncaught NSException "
                                    "before restart. name:E reason:unknown"))
                  .size(),
              1);
    EXPECT_FALSE(Defaults::standard().object(key).isValid());
    const QVariantMap extras = crashclient::scopeExtras();
    EXPECT_EQ(extras.size(), 8);
    EXPECT_EQ(extras.value(QStringLiteral("previousUncaughtNSExceptionName")), QStringLiteral("E"));
    EXPECT_EQ(extras.value(QStringLiteral("previousUncaughtNSExceptionReason")), QString());
    EXPECT_EQ(extras.value(QStringLiteral("previousUncaughtNSExceptionIsMainThread")), false);
    EXPECT_EQ(extras.value(QStringLiteral("previousUncaughtNSExceptionCallStackSymbols")), QVariantList());
    EXPECT_EQ(extras.value(QStringLiteral("previousUncaughtNSExceptionUIState")), QVariantMap());
}

TEST_F(Bookkeeping, SnapshotHasAValueForEveryKey) {
    crashclient::Scope scope;
    m_bookkeeping.setSnapshotState({[]() { return true; }, {}});
    m_bookkeeping.attachSettingsSnapshot(scope);
    const QVariantMap extras = scope.extras();
    const QStringList keys = CrashRestartBookkeeping::settingsSnapshotKeys();
    EXPECT_EQ(keys.size(), 85);
    for (const QString& key : keys)
        EXPECT_TRUE(extras.value(key).isValid()) << key.toStdString();
    EXPECT_EQ(extras.value(QStringLiteral("isKestrupHidden")), true);
    EXPECT_EQ(extras.value(QStringLiteral("fullScreenWindowFound")), false);
    EXPECT_EQ(extras.value(QStringLiteral("kestrupTheme")), QStringLiteral("dockInspired"));
    EXPECT_EQ(extras.value(QStringLiteral("fullScreenAppsPopoverList")),
              QStringList{QStringLiteral("Kestrup")});
}

TEST_F(Bookkeeping, ClientStartsOnlyWithConsent) {
    test::DebugLogCapture log;
    m_bookkeeping.startOrStopCrashReporting();
    EXPECT_FALSE(crashclient::isStarted());
    setConsent(true);
    m_bookkeeping.startOrStopCrashReporting();
    EXPECT_TRUE(crashclient::isStarted());
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(crashclient::kStoppedLine)).size(), 1);
    EXPECT_EQ(log.linesContaining(QString::fromLatin1(crashclient::kStartedLine)).size(), 1);
}

TEST_F(Bookkeeping, ToggleStoresConsentAndRestartsUncounted) {
    m_bookkeeping.toggleCrashReports(true);
    EXPECT_EQ(Defaults::standard().object(QString::fromLatin1(kSendCrashReportToDeveloperPrefKey)), true);
    EXPECT_TRUE(settingValues().sendCrashReportToDeveloperPref.get());
    EXPECT_EQ(m_relaunches.size(), 1);
    EXPECT_FALSE(storedReason().isValid());
}

TEST_F(Bookkeeping, RelaunchAfterCrashCountsTheCrashAndTheSixthEndsTheProgram) {
    CommandLine commandLine;
    EXPECT_EQ(CrashRestartBookkeeping::recordRelaunchAfterCrash(commandLine), std::nullopt);
    EXPECT_FALSE(storedReason().isValid());

    commandLine.afterCrashSignal = QStringLiteral("SIGSEGV");
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(CrashRestartBookkeeping::recordRelaunchAfterCrash(commandLine), std::nullopt);
        EXPECT_EQ(storedReason(), QStringLiteral("crash - SIGSEGV recovery attempt %1").arg(attempt));
        virtualClock().advance(2);
    }
    commandLine.afterCrashSignal = QStringLiteral("NSException:std::bad_alloc");
    EXPECT_EQ(CrashRestartBookkeeping::recordRelaunchAfterCrash(commandLine), 1);
    EXPECT_EQ(storedReason(), QString());
    EXPECT_TRUE(m_relaunches.isEmpty()) << "the relaunched process starts no other";
    EXPECT_TRUE(m_exits.isEmpty());

    virtualClock().advance(31);
    EXPECT_EQ(CrashRestartBookkeeping::recordRelaunchAfterCrash(commandLine), std::nullopt);
    EXPECT_EQ(storedReason(), QStringLiteral("crash - NSException std::bad_alloc recovery attempt 1"));
}

} // namespace
} // namespace kestrup
