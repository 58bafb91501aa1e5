#pragma once

// Names of the in-process notifications with which the settings window, the
// settings model and the drop shelves tell each other about changes. All are
// posted on NotificationCenter::defaultCenter() without user info. Constant
// texts, so they are valid even while other files are still starting up.

#include <QLatin1String>

namespace kestrup {

// Editors holding draft changes apply them now (the settings window is
// closing, a backup is about to read the settings, ...).
inline constexpr QLatin1String
    preferencesApplyPendingDraftChangesNotification("PreferencesApplyPendingDraftChanges");
// Show or hide the settings sidebar; the object is the window controller.
inline constexpr QLatin1String preferencesToggleSidebarNotification("PreferencesToggleSidebar");
// The calendar source was chosen for the Screenshots & Downloads shelf: ask
// for calendar access.
inline constexpr QLatin1String
    screenshotsCalendarShelfAccessRequestedNotification("ScreenshotsCalendarShelfAccessRequested");
// A Dock-glass blur percentage changed: every adaptive glass view applies its
// glass again.
inline constexpr QLatin1String appleDockGlassParamsChangedNotification("AppleDockGlassParamsChanged");
// The shelves' glass look changed (switch, variants or glass tint): the
// shelves and glass views redraw their glass.
inline constexpr QLatin1String shelfAppearanceChangedNotification("ShelfAppearanceChanged");
// The list of recent drop shelves changed.
inline constexpr QLatin1String dropShelfRecentShelvesDidChangeNotification("DropShelfRecentShelvesDidChange");
// The saved grid shelves changed.
inline constexpr QLatin1String
    dropShelfSavedGridShelvesDidChangeNotification("DropShelfSavedGridShelvesDidChange");
// The open drop shelves or their states changed.
inline constexpr QLatin1String
    dropShelfManagerShelvesDidChangeNotification("DropShelfManagerShelvesDidChange");

// A menu of the program started or stopped tracking the pointer, or sent
// its chosen item's action; the object is the menu.
inline constexpr QLatin1String menuDidBeginTrackingNotification("MenuDidBeginTracking");
inline constexpr QLatin1String menuDidEndTrackingNotification("MenuDidEndTracking");
inline constexpr QLatin1String menuDidSendActionNotification("MenuDidSendAction");

} // namespace kestrup
