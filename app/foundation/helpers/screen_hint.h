#pragma once

// The remembered screen hint: just before the shelves move to another screen
// (following the Dock, or after the Dock's auto-hide setting changed), the
// mover names that screen for a moment, and the shelves' placement prefers it
// while the hint holds. Main thread only.

#include "platform/screens/screens.h"

#include <QString>

#include <optional>

namespace kestrup {

struct RememberedScreenHint {
    // The screen's display name (screenDisplayName), none at start.
    std::optional<QString> m_rememberedScreenName;
    // Until when the hint holds, on the monotonic clock (dispatch::uptime),
    // none at start.
    std::optional<double> m_rememberedScreenExpiry;

    // The one hint of the process.
    static RememberedScreenHint& shared();

    // Names the screen for the next `seconds`.
    void remember(const QString& screenName, double seconds);
    void clear();
};

// The screen the hint names while it holds: none without an expiry; none
// without a name (the hint is left as it is); the screen found for the name
// (resolveStoredScreen) before the expiry. A hint that has expired, or whose
// screen is no longer attached, is cleared and gives none.
std::optional<Screen> savedSelectedScreen();

} // namespace kestrup
