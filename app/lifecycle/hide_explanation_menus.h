#pragma once

// What the status menu asks of the explanations of why the shelves hide: the
// "Why Kestrup Hides" item and its reasons submenu, the warning line, the
// full-screen reasons and the stale full-screen recovery. The defaults show
// an item that stays hidden and change nothing, so the status menu works
// before the explanations exist.

#include "platform/menus/menu_model.h"

#include <QString>

#include <memory>

namespace kestrup {

class HideExplanationMenus {
public:
    virtual ~HideExplanationMenus() = default;

    // The "Why Kestrup Hides" item with its submenu of full-screen reasons.
    virtual menus::MenuEntry makeHideExplanationMenuItem();
    // Brings the status menu's warning line up to date (title, hidden).
    virtual void updateAutomaticHidingWarningItem(menus::MenuModel& statusMenu,
                                                  const std::shared_ptr<menus::MenuEntry>& item) {
        Q_UNUSED(statusMenu);
        Q_UNUSED(item);
    }
    // Refills a submenu identified "kestrup.fullscreenReasons".
    virtual void rebuildFullscreenReasonsMenu(menus::MenuModel& menu) { Q_UNUSED(menu); }
    // The hide-settings submenu of a shelf ("kestrup.hideSettings") opens.
    virtual void hideSettingsMenuWillOpen(menus::MenuModel& menu) { Q_UNUSED(menu); }
    // Clears a full-screen hiding state that no longer applies.
    virtual void recoverFromStaleFullScreenState(const QString& source) { Q_UNUSED(source); }
    // Clears the full-screen explanation's signature, work item and popover.
    virtual void clearFullscreenExplanation() {}
};

} // namespace kestrup
