#pragma once

// What the program records when it dies abnormally and what the next launch
// makes of it: the crash handlers, the record of an uncaught exception, the
// restart reason read at launch (with the alert after repeated crash
// restarts), the user's consent to crash reporting and the crash client's
// scope. The relaunch itself is PreferencesWindowController::restartApp.

#include "platform/crash/crash_handler.h"
#include "platform/crashclient/crash_client.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

namespace kestrup {

struct CommandLine;

inline constexpr const char* kSendCrashReportToDeveloperPrefKey = "sendCrashReportToDeveloperPref";
inline constexpr const char* kLastUncaughtNSExceptionDiagnosticPrefKey =
    "lastUncaughtNSExceptionDiagnosticPref";

class CrashRestartBookkeeping {
public:
    // Run-time state of other parts that the settings snapshot reports;
    // false until their owners install it.
    struct SnapshotState {
        std::function<bool()> m_isKestrupHidden;
        std::function<bool()> m_fullScreenWindowFound;
    };

    // A process started with `--after-crash=<marker>` is the relaunch after
    // that crash: it counts the restart for "crash - <signal>" or "crash -
    // NSException <name>" (ending with status 1 when the crash streak hit its
    // limit). Then the crash handlers are installed, so a crash during the
    // rest of start-up is caught too. Runs before the single instance starts.
    static std::optional<int> beforeSingleInstance(const CommandLine& commandLine);
    // The restart bookkeeping part of it alone.
    static std::optional<int> recordRelaunchAfterCrash(const CommandLine& commandLine);

    // The handlers for fatal signals and uncaught exceptions.
    void installCrashHandlers();
    // Reports and removes the record of the previous run's uncaught exception.
    void reportPreviousUncaughtException();
    // Reads and clears the restart reason; alerts after repeated crashes.
    void evaluateLastRestartReason();
    // Starts the crash client with consent, else closes it.
    void startOrStopCrashReporting();
    // The status menu's consent switch: stores the new state and relaunches.
    void toggleCrashReports(bool newState);
    // The settings snapshot, one extra per key of settingsSnapshotKeys().
    void attachSettingsSnapshot(crashclient::Scope& scope) const;
    static void attachPreviousUncaughtExceptionExtras(crashclient::Scope& scope, const QVariantMap& record,
                                                      const QString& summary);

    // The uncaught-exception handler's record keeping: builds the diagnostic
    // record, stores and flushes it, logs its summary and puts it into the
    // crash client's scope. The report and the relaunch follow in
    // platform/crash.
    static void recordUncaughtException(const crash::UncaughtException& exception);
    // The diagnostic record (12 entries) of an exception.
    static QVariantMap uncaughtExceptionDiagnostic(const crash::UncaughtException& exception,
                                                   const QVariantMap& uiState);
    // The application's windows now (10 entries); main thread.
    static QVariantMap currentUIState();
    // One line describing a window; "nil" for none.
    static QString windowDescription(const QWidget* window);
    // The one-line summary of a diagnostic record.
    static QString uncaughtExceptionSummary(const QVariantMap& record);
    static QStringList settingsSnapshotKeys();

    void setSnapshotState(SnapshotState state) { m_snapshotState = std::move(state); }
    // The address of "Contact Developer via Email": the build's support
    // address unless set; empty opens no mail.
    void setSupportEmailAddress(std::optional<QString> address) {
        m_supportEmailAddress = std::move(address);
    }

private:
    bool consent() const;
    void setConsent(bool on);
    void composeCrashReportMail() const;

    SnapshotState m_snapshotState;
    std::optional<QString> m_supportEmailAddress;
};

} // namespace kestrup
