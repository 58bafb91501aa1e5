#pragma once

// The names the delegate registers its two system-wide shortcuts under. The
// registry owns their default keys: Ctrl+Alt+Meta+X and Ctrl+Alt+Meta+E
// (Command is Qt's Control, Option is Alt, Control is Meta), stored as
// "shortcut.<name>".

#include "platform/hotkeys/global_shortcut_registry.h"

namespace kestrup::globalshortcuts {

inline constexpr QLatin1StringView appKsShowHideKestrup = kShowHideShortcutName;
inline constexpr QLatin1StringView appKsExpandCollapseKestrup = kExpandCollapseShortcutName;

} // namespace kestrup::globalshortcuts
