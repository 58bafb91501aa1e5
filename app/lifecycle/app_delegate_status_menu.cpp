// The status menu's view of the application delegate: its items reach the
// delegate's operations and services while the delegate lives.

#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/status_menu.h"

#include <QPointer>

namespace kestrup {

StatusMenuServices statusMenuServicesFor(AppDelegate& delegate) {
    StatusMenuServices services = StatusMenuServices::defaults();
    const AppDelegateServices& own = delegate.services();
    services.m_settingsWindow = own.m_settingsWindow;
    services.m_dropShelfManager = own.m_dropShelfManager;
    services.m_revealEngine = own.m_revealEngine;
    services.m_updater = own.m_updater;
    const QPointer<AppDelegate> weakDelegate(&delegate);
    services.m_showWhatsNewWindow = [weakDelegate](const QString& sender) {
        if (weakDelegate)
            weakDelegate->showWhatsNewWindow(sender);
    };
    services.m_toggleAdvancedLogging = [weakDelegate](bool itemWasOn) {
        return weakDelegate ? weakDelegate->toggleAdvancedLogging(itemWasOn) : itemWasOn;
    };
    services.m_toggleCrashReports = [weakDelegate](bool itemWasOn) {
        return weakDelegate ? weakDelegate->toggleCrashReports(itemWasOn) : itemWasOn;
    };
    services.m_restartApp = [crashReporting = own.m_crashReporting](const QString& reason) {
        if (crashReporting)
            crashReporting->restartApp(reason);
    };
    // The screen the Files shelf picks, else the one its window is on, else the main screen.
    services.m_shelfScreen = [weakDelegate]() -> std::optional<Screen> {
        if (weakDelegate && weakDelegate->m_filesWindowController) {
            if (auto screen = weakDelegate->m_filesWindowController->targetScreenForShelf())
                return screen;
            if (auto screen = weakDelegate->m_filesWindowController->window().m_screen)
                return screen;
        }
        return Screens::shared().mainScreen();
    };
    return services;
}

} // namespace kestrup
