// What the full-screen detection and the desktop changes ask of the
// delegate: the explanation of each pass, the notices under the status item,
// closing the settings window and switching the Dock geometry monitor.

#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/popover_view_controller.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/popover/popover.h"

namespace kestrup {

namespace {

bool popupsOff() {
    const SettingValues& values = settingValues();
    if (!values.hideMenuBarIconPref.get() && !values.disableMenuBarPopupsPref.get())
        return false;
    logMessage(QStringLiteral("Skipping popups...disableMenuBarPopups: ") +
               (values.disableMenuBarPopupsPref.get() ? QStringLiteral("true") : QStringLiteral("false")));
    return true;
}

} // namespace

void AppDelegate::showStatusPopover(const QString& text, std::function<bool()> condition,
                                    std::function<void()> onShown, double showDelay, double displayTime) {
    if (popupsOff())
        return;
    auto popover = std::make_shared<Popover>();
    popover->setDarkAppearance(true);
    popover->setBehaviour(PopoverBehaviour::semitransient);
    PopoverViewController controller;
    controller.m_labelText = text;
    popover->setContentWidget(controller.view());
    m_popover = popover;
    dispatch::runAfter(showDelay,
                       [delegate = QPointer<AppDelegate>(this), weakPopover = std::weak_ptr<Popover>(popover),
                        condition = std::move(condition), onShown = std::move(onShown), displayTime] {
                           showStatusPopover(delegate, weakPopover, condition, onShown, displayTime);
                       });
}

void AppDelegate::installFullScreenHooks() {
    const QPointer<AppDelegate> weakSelf(this);
    FullScreenDelegateHooks hooks;
    hooks.m_updateExplanation = [weakSelf](const QMap<QString, bool>& evidence,
                                           const std::optional<Screen>& screen) {
        if (!weakSelf)
            return;
        // The explanation shows only while the shelves stay on this screen.
        weakSelf->m_fullScreenDetectionScreenID =
            evidence.isEmpty() || !screen ? std::nullopt : screenNumber(*screen);
        weakSelf->showFullscreenExplanation(evidence, screen);
    };
    hooks.m_showStatusPopover = [weakSelf](const QString& text, double showDelay, double displayTime) {
        if (weakSelf)
            weakSelf->showStatusPopover(text, {}, {}, showDelay, displayTime);
    };
    hooks.m_closeSettingsWindow = [weakSelf] {
        if (weakSelf && weakSelf->m_services.m_settingsWindow)
            weakSelf->m_services.m_settingsWindow->closePreferencesWindow();
    };
    hooks.m_updateDockGeometryMonitoring = [weakSelf] {
        if (weakSelf)
            weakSelf->updateDockGeometryMonitoring();
    };
    hooks.m_refreshDetectedFullScreenApps = [] { PreferencesStore::shared().refreshSystemAppNames(false); };
    m_services.m_revealEngine->setFullScreenDelegateHooks(std::move(hooks));
}

} // namespace kestrup
