#include "app/dock/files_permission_alerts.h"

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/permission_check_flags.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/permissions/permission_probe.h"

#include <QPalette>
#include <QPushButton>

namespace kestrup {

namespace {

const QString kAccessibility = QString::fromLatin1(kAccessibilityAlertType);
const QString kAppleEvents = QString::fromLatin1(kAppleEventsAlertType);
const QString kAccessibilitySource = QStringLiteral("files.showPermissionAlert");
const QString kAppleEventsSource = QStringLiteral("files.showAppleEventsPermissionAlert");
constexpr int kOpenPreferencesResponse = kAlertFirstButtonReturn;
constexpr int kQuitResponse = kAlertFirstButtonReturn + 2;
constexpr int kResetPermissionsResponse = kAlertFirstButtonReturn + 3;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

qint64 storedCount(const char* key) {
    return Defaults::standard().integerForKey(QString::fromLatin1(key));
}

void logNotAvailable(const QString& address) {
    logMessage(QStringLiteral("Opening ") + address + QStringLiteral(" is not available on Linux."));
}

} // namespace

QPushButton* makePermissionAlertLinkButton(const QString& title, std::function<void()> action) {
    auto* button = new QPushButton(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Normal);
    font.setUnderline(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    button->setStyleSheet(QStringLiteral("text-align: left; border: none; padding: 0;"));
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)]() {
        if (action)
            action();
    });
    return button;
}

FilesPermissionAlerts::FilesPermissionAlerts(FilesPermissionAlertHost& host,
                                             AccessibilityPermissionRecovery* appDelegate)
    : m_host(host), m_appDelegate(appDelegate) {}

FilesPermissionAlerts::~FilesPermissionAlerts() {
    *m_alive = false;
}

void FilesPermissionAlerts::showPermissionAlert() {
    dispatch::runSoon([this, alive = m_alive]() {
        if (!*alive || !m_appDelegate)
            return;
        // The gate may hold the alert for a while; it must not outlive us.
        m_appDelegate->requestAccessibilityPermissionAlert(
            kAccessibilitySource, [this, alive = std::weak_ptr<bool>(m_alive)]() {
                const std::shared_ptr<bool> held = alive.lock();
                if (held && *held)
                    presentAccessibilityPermissionAlert();
            });
    });
}

std::function<QWidget*(AlertSession&)> FilesPermissionAlerts::debugAccessory(const QString& countKey) {
    if (Defaults::standard().integerForKey(countKey) < permissionDiagnosticsThreshold)
        return {};
    return [this](AlertSession& session) -> QWidget* {
        PermissionAlertDebugActions actions;
        actions.m_restartInAdvancedDebugMode = [this, &session]() {
            restartInAdvancedDebugModeFromPermissionAlert(session);
        };
        actions.m_downloadDebugLog = [this, &session]() { downloadDebugLogFromPermissionAlert(session); };
        return m_host.makePermissionAlertDebugAccessoryView(debugModeEnabled.load(), actions);
    };
}

void FilesPermissionAlerts::confirmed(const QString& kind, const QString& event, const QString& source) {
    incrementPermissionConfirmationCount(kind);
    recordPermissionDiagnostics(event, kind);
    if (m_appDelegate)
        m_host.resetAllShelfSizes(source);
    else
        m_host.resetKestrupSizeWithOverrideEverthing();
}

bool FilesPermissionAlerts::beginPermissionAlert(const QString& kind, const QString& source,
                                                 const QString& event) {
    if (m_isPermissionDiagnosticsExportInProgress) {
        recordPermissionDiagnostics(event + QStringLiteral(".suppressedDuringDebugExport"), kind);
        return false;
    }
    if (m_appDelegate && !m_appDelegate->beginSystemPermissionAlert(kind, source)) {
        recordPermissionDiagnostics(event + QStringLiteral(".duplicateSuppressed"), kind);
        return false;
    }
    m_activePermissionAlertKindForDiagnostics = kind;
    recordPermissionDiagnostics(event, kind);
    return true;
}

void FilesPermissionAlerts::endPermissionAlert(const QString& kind, const QString& source) {
    m_activePermissionAlertKindForDiagnostics.reset();
    if (m_appDelegate)
        m_appDelegate->endSystemPermissionAlert(kind, source);
}

void FilesPermissionAlerts::presentAccessibilityPermissionAlert() {
    if (!beginPermissionAlert(kAccessibility, kAccessibilitySource, QStringLiteral("showPermissionAlert")))
        return;
    logMessage(QStringLiteral("<<< Asking user for the system events permissions from Files window >>>>"));

    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(QStringLiteral("Accessibility Permission Required"));
    alert.m_informativeText =
        localized(QStringLiteral(
            "The application needs access to Accessibility features to correctly determine the Dock size.")) +
        QLatin1Char('\n') +
        localized(
            QStringLiteral("Please go to System Preferences > Security & Privacy > Accessibility and allow "
                           "access for the Kestrup app."));
    alert.m_accessoryView = debugAccessory(QString::fromLatin1(kAccessibilityPermissionConfirmationCountKey));
    alert.m_buttonTitles = {localized(QStringLiteral("Open Preferences")),
                            localized(QStringLiteral("OK (I've enabled access)")),
                            localized(QStringLiteral("Quit"))};

    int response = kModalResponseAbort;
    if (m_appDelegate) {
        // "Open Preferences" leaves the alert up: it comes back after its action.
        for (;;) {
            response = m_appDelegate->runAccessibilityAlertModal(alert).m_response;
            if (response != kOpenPreferencesResponse)
                break;
            openAccessibilityPreferencesAndMoveAlert();
        }
    }
    if (response == kQuitResponse)
        m_host.quitKestrupApp();
    if (!handlePermissionAlertDebugResponse(response, kAccessibility) && response == kConfirmResponse)
        confirmed(kAccessibility, QStringLiteral("showPermissionAlert.confirmedByUser"),
                  QStringLiteral("files.accessibilityPermissionConfirmed"));
    endPermissionAlert(kAccessibility, kAccessibilitySource);
}

void FilesPermissionAlerts::showAppleEventsPermissionAlert() {
    if (!beginPermissionAlert(kAppleEvents, kAppleEventsSource,
                              QStringLiteral("showAppleEventsPermissionAlert")))
        return;
    logMessage(QStringLiteral("<<< Asking user for permission to send Apple events to System Events >>>"));

    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(QStringLiteral("Apple Events Permission Required"));
    alert.m_informativeText =
        localized(QStringLiteral("The app needs permission to send Apple events to System Events in order to "
                                 "determine the Dock size.")) +
        QLatin1Char('\n') +
        localized(
            QStringLiteral("Please go to System Preferences > Security & Privacy > Automation and allow the "
                           "Kestrup app to control ")) +
        QStringLiteral("\"System Events\". ") + QLatin1Char('\n') +
        localized(
            QStringLiteral("If the problem persists, try resetting the permission using the last option."));
    alert.m_accessoryView = debugAccessory(QString::fromLatin1(kAppleEventsPermissionConfirmationCountKey));
    alert.m_buttonTitles = {
        localized(QStringLiteral("Open Preferences")), localized(QStringLiteral("OK (I've enabled access)")),
        localized(QStringLiteral("Quit")), localized(QStringLiteral("Reset Permissions and Restart?"))};

    int response = kModalResponseAbort;
    // "Open Preferences" and the reset leave the alert up: it comes back after their actions.
    for (;;) {
        response = Prompter::shared().runModal(alert).m_response;
        if (response == kOpenPreferencesResponse)
            openAutomationPreferences();
        else if (response == kResetPermissionsResponse)
            resetPermissions();
        else
            break;
    }
    if (response == kQuitResponse)
        m_host.quitKestrupApp();
    if (!handlePermissionAlertDebugResponse(response, kAppleEvents) && response == kConfirmResponse) {
        confirmed(kAppleEvents, QStringLiteral("showAppleEventsPermissionAlert.confirmedByUser"),
                  QStringLiteral("files.appleEventsPermissionConfirmed"));
        // For this run only: the next probe reloads the flag from the stored copy.
        permissionCheckState().m_permsAppleEventsCheckPassed = true;
    }
    endPermissionAlert(kAppleEvents, kAppleEventsSource);
}

void FilesPermissionAlerts::resetPermissions() {
    // Linux keeps no per-program permission database, so neither helper program exists.
    logMessage(
        QStringLiteral("Error: Failed to reset permissions: /usr/bin/tccutil is not available on Linux"));
    logMessage(
        QStringLiteral("Re-requesting Apple System Events permissions via alert modal (user requested)..."));
    logMessage(QStringLiteral("Error: Failed to execute osascript for AppleEvents permission: "
                              "/usr/bin/osascript is not available on Linux"));
    m_host.restartApp(QStringLiteral("none"));
}

void FilesPermissionAlerts::openAutomationPreferences() {
    recordPermissionDiagnostics(QStringLiteral("openAutomationPreferences"),
                                m_activePermissionAlertKindForDiagnostics.value_or(kAppleEvents));
    logNotAvailable(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"));
}

void FilesPermissionAlerts::openAccessibilityPreferencesAndMoveAlert() {
    recordPermissionDiagnostics(QStringLiteral("openAccessibilityPreferences"),
                                m_activePermissionAlertKindForDiagnostics.value_or(kAccessibility));
    // No settings pane opens beside the alert, so it stays where it is.
    logNotAvailable(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
}

void FilesPermissionAlerts::restartInAdvancedDebugModeFromPermissionAlert(AlertSession& session) {
    recordPermissionDiagnostics(
        QStringLiteral("permissionAlert.restartInAdvancedDebugModeTapped"),
        m_activePermissionAlertKindForDiagnostics.value_or(QStringLiteral("Unknown")));
    session.stop(permissionAlertRestartInDebugModeResponse);
}

void FilesPermissionAlerts::downloadDebugLogFromPermissionAlert(AlertSession& session) {
    recordPermissionDiagnostics(
        QStringLiteral("permissionAlert.downloadDebugLogTapped"),
        m_activePermissionAlertKindForDiagnostics.value_or(QStringLiteral("Unknown")));
    session.stop(permissionAlertDownloadDebugLogResponse);
}

bool FilesPermissionAlerts::handlePermissionAlertDebugResponse(int response, const QString& kind) {
    if (response == permissionAlertDownloadDebugLogResponse) {
        m_isPermissionDiagnosticsExportInProgress = true;
        recordPermissionDiagnostics(QStringLiteral("permissionAlert.downloadingDebugLog.begin"), kind);
        if (!m_host.exportDebugLog(true)) {
            m_isPermissionDiagnosticsExportInProgress = false;
            recordPermissionDiagnostics(QStringLiteral("permissionAlert.downloadingDebugLog.endWithoutSave"),
                                        kind);
        }
        return true;
    }
    if (response == permissionAlertRestartInDebugModeResponse) {
        m_host.setDebugMode(true);
        recordPermissionDiagnostics(QStringLiteral("permissionAlert.restartingInAdvancedDebugMode"), kind);
        m_host.restartApp(kind + QStringLiteral(" permission diagnostics"));
        return true;
    }
    return false;
}

void FilesPermissionAlerts::recordPermissionDiagnostics(const QString& event, const QString& kind) {
    const PermissionCheckState& state = permissionCheckState();
    auto optionalText = [](const std::optional<QString>& text) {
        return text.value_or(QStringLiteral("nil"));
    };
    const QStringList fields{
        QStringLiteral("PERMISSION_DIAGNOSTICS | context:") + event,
        QStringLiteral("type:") + kind,
        QStringLiteral("accessibilityTrusted:") +
            boolText(PermissionProbe::shared().isAccessibilityTrusted()),
        QStringLiteral("permsAccessibilityCheckPassed:") + boolText(state.m_permsAccessibilityCheckPassed),
        QStringLiteral("permsAppleEventsCheckPassed:") + boolText(state.m_permsAppleEventsCheckPassed),
        QStringLiteral("appLaunchTotalCount:") + QString::number(m_host.appLaunchTotalCount()),
        QStringLiteral("appRequestDockSizeCount:") + QString::number(state.m_appRequestDockSizeCount),
        QStringLiteral("advancedLoggingMode:") + boolText(debugModeEnabled.load()),
        QStringLiteral("advancedLoggingModeLevel:3"),
        QStringLiteral("isPermissionDiagnosticsExportInProgress:") +
            boolText(m_isPermissionDiagnosticsExportInProgress),
        QStringLiteral("isAppActive:") + boolText(m_host.isAppActive()),
        QStringLiteral("keyWindow:") + optionalText(m_host.keyWindowTitle()),
        QStringLiteral("modalWindow:") + optionalText(m_host.modalWindowTitle()),
        QStringLiteral("mainScreen:") + optionalText(m_host.mainScreenName()),
        QStringLiteral("mouseScreen:") + optionalText(m_host.mouseScreenName()),
    };
    m_host.log(fields.join(QLatin1Char(' ')));
}

void FilesPermissionAlerts::incrementPermissionConfirmationCount(const QString& kind) {
    const char* key = kind == kAppleEvents ? kAppleEventsPermissionConfirmationCountKey
                                           : kAccessibilityPermissionConfirmationCountKey;
    const qint64 count = storedCount(key) + 1;
    Defaults::standard().set(QString::fromLatin1(key), count);
    recordPermissionDiagnostics(
        QStringLiteral("permissionDiagnostics.confirmationCountIncremented.") + QString::number(count), kind);
}

void FilesPermissionAlerts::resetPermissionConfirmationCounts() {
    const bool anyAboveZero = storedCount(kAccessibilityPermissionConfirmationCountKey) > 0 ||
                              storedCount(kAppleEventsPermissionConfirmationCountKey) > 0;
    Defaults::standard().set(QString::fromLatin1(kAccessibilityPermissionConfirmationCountKey), qint64(0));
    Defaults::standard().set(QString::fromLatin1(kAppleEventsPermissionConfirmationCountKey), qint64(0));
    if (anyAboveZero)
        recordPermissionDiagnostics(QStringLiteral("permissionDiagnostics.confirmationCountsReset"),
                                    QStringLiteral("All"));
}

} // namespace kestrup
