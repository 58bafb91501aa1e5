#include "app/settings/preferences_window_controller.h"

#include "platform/syslog/system_log.h"

namespace kestrup {

namespace {

const QString& preferencesCategory() {
    static const QString category = QStringLiteral("preferences");
    return category;
}

} // namespace

PreferencesWindowController& PreferencesWindowController::shared() {
    // Never destroyed: relaunches may run while the process ends.
    static auto* instance = new PreferencesWindowController;
    return *instance;
}

void PreferencesWindowController::showPreferencesWindow(int tabIndex) {
    if (m_windowPresenter) {
        m_windowPresenter(tabIndex);
        return;
    }
    syslog::write(syslog::programSubsystem, preferencesCategory(),
                  QStringLiteral("The settings window is not available yet (page %1)").arg(tabIndex));
}

void PreferencesWindowController::log(const QString& message, LogMessageType type) {
    const LogMessageType level = effectiveLogMessageType(message, type);
    const bool debugMode = debugModeEnabled.load();
    bool write = false;
    switch (level) {
    case LogMessageType::error:
        write = true;
        break;
    case LogMessageType::warning:
        write = debugMode && shouldEmitConsoleLog(QStringLiteral("warning"));
        break;
    case LogMessageType::debug:
        write = debugMode && shouldEmitConsoleLog(QStringLiteral("debug"));
        break;
    }
    // The controller writes every line it lets through at the error type.
    if (write)
        syslog::write(syslog::programSubsystem, preferencesCategory(), message, syslog::Type::error);
    if (debugMode)
        appendToDebugLogFile(message, logMessageTypeName(level));
}

void PreferencesWindowRestarter::restartApp(const QString& reason) {
    PreferencesWindowController::shared().restartApp(reason);
}

} // namespace kestrup
