// The hide toggle of the hide-settings menus: switching the shelves' hiding
// off, after a confirmation when the Dock or full-screen applications hide
// them, and on again.

#include "app/foundation/localized.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "platform/prompter/prompter.h"

namespace kestrup {

void AppDelegate::handleKestrupHideMenuAction() {
    RevealEngineOperations& engine = *m_services.m_revealEngine;
    engine.refreshDockAutoHideCache();
    const AutoHideState summary = engine.hideStateSummary();
    PreferencesStore& store = PreferencesStore::shared();
    if (!summary.m_hiding) {
        // Also switches reverse-hide mode off.
        store.setEnableKestrupHideMode(true);
        engine.handleDockHiddenStateLite();
        return;
    }

    const bool dockAutoHide = summary.m_dockAutoHiding;
    const QStringList& fullScreenApps = summary.m_fullScreenAppNames;
    // Hiding the user switched on alone goes off without a question.
    if (dockAutoHide || !fullScreenApps.isEmpty()) {
        Alert alert;
        alert.m_style = AlertStyle::warning;
        alert.m_messageText = localized(QStringLiteral("Turn Kestrup hiding off?"));
        alert.m_informativeText = hideExplanationText(dockAutoHide, fullScreenApps);
        alert.m_buttonTitles = {localized(QStringLiteral("Turn Hiding Off")),
                                localized(QStringLiteral("Cancel"))};
        if (!Prompter::shared().runModal(alert).isFirstButton())
            return;
    }

    // The reasons that hid the shelves are dropped too, so they do not hide
    // them again at once.
    if (dockAutoHide)
        store.setFollowDockAutoHideForKestrup(false);
    if (!fullScreenApps.isEmpty())
        store.addDetectedFullScreenAppsToIgnoreList(fullScreenApps);
    RuntimeValues::shared().setEnableKestrupHideModeUserSetting(false);
    store.setEnableKestrupHideMode(false);
    if (settingValues().enableReverseHideModePref.get())
        store.setEnableReverseHideMode(false);
    store.refreshSystemAppNames(false);
    engine.checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("handleKestrupHideMenuAction"));
    engine.handleDockHiddenStateLite();
}

} // namespace kestrup
