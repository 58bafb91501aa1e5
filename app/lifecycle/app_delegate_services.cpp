#include "app/lifecycle/app_delegate_services.h"

#include "app/lifecycle/extension_control.h"

#include <QCoreApplication>

namespace kestrup {

AppDelegateServices AppDelegateServices::defaults() {
    AppDelegateServices services;
    services.m_controllers = std::make_shared<ControllerFactory>();
    services.m_revealEngine = std::make_shared<RevealEngineOperations>();
    services.m_isShelfDragActive = [] { return false; };
    services.m_dropShelfManager = std::make_shared<DropShelfManagerOperations>();
    services.m_settingsWindow = std::make_shared<SettingsWindowOperations>();
    services.m_settingsProfiles = std::make_shared<SettingsProfileTriggers>();
    services.m_statusBar = std::make_shared<StatusBar>();
    services.m_statusMenu = std::make_shared<StatusMenuOperations>();
    services.m_crashReporting = std::make_shared<CrashReportingSteps>();
    services.m_globalShortcuts = std::make_shared<GlobalShortcuts>();
    services.m_systemEvents = std::make_shared<WorkspaceEvents>();
    services.m_restartFinderSyncExtension = [] { restartFinderSyncExtension(); };
    services.m_stopFinderSyncExtension = [] { stopFinderSyncExtension(); };
    services.m_hasModalWindow = [] { return false; };
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    services.m_applicationName = name.isEmpty() ? QStringLiteral("AppName") : name;
    services.m_applicationVersion = version.isEmpty() ? QStringLiteral("AppVersion") : version;
    return services;
}

} // namespace kestrup
