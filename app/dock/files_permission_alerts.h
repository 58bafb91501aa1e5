#pragma once

// The Files shelf's two permission alerts and the actions behind their
// buttons. The Accessibility alert is asked for through the application
// delegate's permission gate, which decides whether and when it shows; the
// Apple Events alert shows at once. Both register with the gate's list of
// alerts on screen, so one kind never shows twice at once. After repeated
// confirmations without effect the alerts offer a restart in advanced debug
// mode or the download of the debug log. Every step writes a
// PERMISSION_DIAGNOSTICS line, and per-kind counters remember how often the
// user confirmed an alert without effect.
//
// The Files shelf's window controller owns one. Alerts go through the
// prompter; on Linux there is no System Settings pane to open and no
// permission database to reset, so those buttons log that and go on. Main
// thread, except `showPermissionAlert`.

#include "platform/prompter/prompter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QWidget;

namespace kestrup {

class AccessibilityPermissionRecovery;

inline constexpr const char* kAccessibilityPermissionConfirmationCountKey =
    "permissionDiagnosticsAccessibilityConfirmationCountPref";
inline constexpr const char* kAppleEventsPermissionConfirmationCountKey =
    "permissionDiagnosticsAppleEventsConfirmationCountPref";

// The links of the debug accessory view.
struct PermissionAlertDebugActions {
    std::function<void()> m_restartInAdvancedDebugMode;
    std::function<void()> m_downloadDebugLog;
};

// What the alerts ask of the Files shelf's controller and the rest of the program.
class FilesPermissionAlertHost {
public:
    virtual ~FilesPermissionAlertHost() = default;

    // The application delegate's re-fit of every shelf window to the Dock.
    virtual void resetAllShelfSizes(const QString& source) = 0;
    // The Files shelf's own re-fit, used when there is no application delegate.
    virtual void resetKestrupSizeWithOverrideEverthing() = 0;
    // Starts a new instance and ends this one.
    virtual void restartApp(const QString& reason) = 0;
    virtual void setDebugMode(bool enabled) = 0;
    // True only when the debug log was saved (the program then quits).
    virtual bool exportDebugLog(bool quitAfterSave) = 0;
    virtual void quitKestrupApp() = 0;
    virtual qint64 appLaunchTotalCount() const = 0;
    // The Files shelf controller's log, at warning level.
    virtual void log(const QString& message) = 0;
    // The view below an alert's text: in debug mode a label and a link that
    // downloads the debug log, otherwise one that restarts in debug mode.
    virtual QWidget* makePermissionAlertDebugAccessoryView(bool debugModeOn,
                                                           const PermissionAlertDebugActions& actions) = 0;

    // For the diagnostics line; none where there is none.
    virtual bool isAppActive() const = 0;
    virtual std::optional<QString> keyWindowTitle() const = 0;
    virtual std::optional<QString> modalWindowTitle() const = 0;
    virtual std::optional<QString> mainScreenName() const = 0;
    virtual std::optional<QString> mouseScreenName() const = 0;
};

// A link-styled button: borderless, 11-point system font in the link colour,
// underlined, left-aligned, calling `action` when clicked.
QPushButton* makePermissionAlertLinkButton(const QString& title, std::function<void()> action);

class FilesPermissionAlerts {
public:
    static constexpr int permissionAlertRestartInDebugModeResponse = 1401;
    static constexpr int permissionAlertDownloadDebugLogResponse = 1402;
    static constexpr int permissionDiagnosticsThreshold = 3;
    // The answer of the "OK (I've enabled access)" button.
    static constexpr int kConfirmResponse = kAlertFirstButtonReturn + 1;

    // `appDelegate` is the application delegate's permission gate; null when
    // there is none (the Accessibility alert then never shows).
    FilesPermissionAlerts(FilesPermissionAlertHost& host, AccessibilityPermissionRecovery* appDelegate);
    ~FilesPermissionAlerts();
    FilesPermissionAlerts(const FilesPermissionAlerts&) = delete;
    FilesPermissionAlerts& operator=(const FilesPermissionAlerts&) = delete;

    // Asks the gate for the Accessibility alert. Any thread.
    void showPermissionAlert();
    void presentAccessibilityPermissionAlert();
    void showAppleEventsPermissionAlert();

    // The buttons' and links' actions.
    void resetPermissions();
    void openAutomationPreferences();
    void openAccessibilityPreferencesAndMoveAlert();
    void restartInAdvancedDebugModeFromPermissionAlert(AlertSession& session);
    void downloadDebugLogFromPermissionAlert(AlertSession& session);

    bool handlePermissionAlertDebugResponse(int response, const QString& kind);
    void recordPermissionDiagnostics(const QString& event, const QString& kind);
    void incrementPermissionConfirmationCount(const QString& kind);
    void resetPermissionConfirmationCounts();

    std::optional<QString> activePermissionAlertKindForDiagnostics() const {
        return m_activePermissionAlertKindForDiagnostics;
    }
    bool isPermissionDiagnosticsExportInProgress() const { return m_isPermissionDiagnosticsExportInProgress; }
    FilesPermissionAlertHost& host() const { return m_host; }
    AccessibilityPermissionRecovery* appDelegate() const { return m_appDelegate; }

private:
    // The alert's accessory: the debug view once the kind's count reached the threshold.
    std::function<QWidget*(AlertSession&)> debugAccessory(const QString& countKey);
    void confirmed(const QString& kind, const QString& event, const QString& source);
    // The steps every permission alert takes before and after it is shown:
    // false, with the reason recorded as `event`'s diagnostics, when it must
    // not be shown now (a diagnostics export runs, or the same kind is up).
    bool beginPermissionAlert(const QString& kind, const QString& source, const QString& event);
    void endPermissionAlert(const QString& kind, const QString& source);

    FilesPermissionAlertHost& m_host;
    AccessibilityPermissionRecovery* m_appDelegate;
    std::optional<QString> m_activePermissionAlertKindForDiagnostics;
    bool m_isPermissionDiagnosticsExportInProgress = false;
    // Queued presentations check it, so none runs after the controller is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrup
