// The status menu's view of the application delegate: its items reach the
// delegate's operations and services while the delegate lives.

#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/status_menu.h"

#include <QPointer>

namespace kestrup {

namespace {

// The explanations of why the shelves hide live on the delegate; the status
// menu reaches them here while the delegate lives.
class DelegateHideExplanations final : public HideExplanationMenus {
public:
    explicit DelegateHideExplanations(AppDelegate& delegate) : m_delegate(&delegate) {}

    menus::MenuEntry makeHideExplanationMenuItem() override {
        return m_delegate ? m_delegate->makeHideExplanationMenuItem()
                          : HideExplanationMenus::makeHideExplanationMenuItem();
    }
    void updateAutomaticHidingWarningItem(menus::MenuModel& statusMenu,
                                          const std::shared_ptr<menus::MenuEntry>& item) override {
        if (!m_delegate)
            return;
        m_delegate->m_automaticHidingWarningItem = item;
        m_delegate->m_automaticHidingWarningMenu = &statusMenu;
        m_delegate->updateAutomaticHidingWarningItem();
    }
    void rebuildFullscreenReasonsMenu(menus::MenuModel& menu) override {
        if (m_delegate)
            m_delegate->rebuildFullscreenReasonsMenu(menu);
    }
    void hideSettingsMenuWillOpen(menus::MenuModel& menu) override {
        if (m_delegate)
            m_delegate->handleHideMenuWillOpen(menu);
    }
    void recoverFromStaleFullScreenState(const QString& source) override {
        if (m_delegate)
            m_delegate->recoverFromStaleFullScreenState(source);
    }
    void clearFullscreenExplanation() override {
        if (m_delegate)
            m_delegate->clearFullscreenExplanation();
    }

private:
    QPointer<AppDelegate> m_delegate;
};

} // namespace

StatusMenuServices statusMenuServicesFor(AppDelegate& delegate) {
    StatusMenuServices services = StatusMenuServices::defaults();
    const AppDelegateServices& own = delegate.services();
    services.m_settingsWindow = own.m_settingsWindow;
    services.m_dropShelfManager = own.m_dropShelfManager;
    services.m_revealEngine = own.m_revealEngine;
    services.m_updater = own.m_updater;
    services.m_hideExplanations = std::make_shared<DelegateHideExplanations>(delegate);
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
