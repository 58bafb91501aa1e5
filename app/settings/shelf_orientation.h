#pragma once

// The side the docked shelves stand on, the per-orientation keys of their
// size settings, and the screen of a shelf's window. Six size settings of
// each shelf are kept once for the bottom edge and once for the side edges,
// under the key base followed by "Bottom" or "Vertical" and "Pref"; the plain
// key (base and "Pref") holds a copy of the value last written and serves as
// the fallback of the current orientation. Main thread.

#include "app/settings/settings_services.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kestrup {

class Defaults;

// "Bottom", "Left" or "Right" while the edge follows the Dock; the stored
// manual edge, unchanged, otherwise.
QString currentShelfSide();

// "Vertical" for exactly "Left" and "Right", "Bottom" for every other side.
QString orientationGroup(const QString& side);
// The key of `side`'s orientation: base, group, "Pref".
QString orientationDependentKey(const QString& base, const QString& side);

// The text stored under `side`'s key; else, when `side` has the orientation
// of the current side, the text under `plainKey`; else `defaultValue`.
QString readOrientationDependentStringPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, const QString& defaultValue,
                                           const QString& side);
// The same for integers: a stored value counts only when it is exactly an
// integer (a text or a number with a fraction counts as absent).
qint64 readOrientationDependentIntegerPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, qint64 defaultValue, const QString& side);

// The screen of the shelf's first visible window (none when that window is
// on no screen); else the first window's screen; else the screen stored under
// "defaultScreenName"; else the main screen, else the first screen.
std::optional<SettingsScreen> screenOfVisibleShelfWindow(const SettingsServices& services,
                                                         ShelfWindowKind kind);

} // namespace kestrup
