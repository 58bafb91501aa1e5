#pragma once

// The side the docked shelves stand on, the per-orientation keys of their
// size settings, the screen and frame of a shelf's window, the labels of the
// size controls and the refresh of the shelf windows. Six size settings of
// each shelf are kept once for the bottom edge and once for the side edges,
// under the key base followed by "Bottom" or "Vertical" and "Pref"; the plain
// key (base and "Pref") holds a copy of the value last written and serves as
// the fallback of the current orientation. Main thread, except
// performOnMainThread and the refreshes that go through it.

#include "app/settings/settings_services.h"

#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <functional>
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

// Writes the value under the key of the current side's orientation, then
// under `plainKey`; there is no writing for the other orientation.
void setOrientationDependentStringPref(Defaults& defaults, const QString& value, const QString& base,
                                       const QString& plainKey);
void setOrientationDependentIntegerPref(Defaults& defaults, qint64 value, const QString& base,
                                        const QString& plainKey);

// The screen of the shelf's first visible window (none when that window is
// on no screen); else the first window's screen; else the screen stored under
// "defaultScreenName"; else the main screen, else the first screen.
std::optional<SettingsScreen> screenOfVisibleShelfWindow(const SettingsServices& services,
                                                         ShelfWindowKind kind);
// The frame of the shelf's first visible window, else of its first window;
// none without a window (no screen fallback).
std::optional<QRectF> frameOfVisibleShelfWindow(const SettingsServices& services, ShelfWindowKind kind);

// The screen that shows the shelves: the one their controllers choose, else
// that of a visible shelf window, else that of any shelf window, else the
// screen stored under "defaultScreenName", else the main display by number,
// else the first screen; none without screens.
std::optional<SettingsScreen> currentShelfScreen(const SettingsServices& services);

// The labels of the size controls, naming the side or end they refer to,
// such as "Dock Gap (Top):" or "Screen Edge Offset (Left):". A shelf that is
// not on the Dock's edge has a "Shelf Gap:" instead of a Dock gap.
QString dockGapSettingLabel(bool forFilesShelf);
QString screenEdgeOffsetSettingLabel();
QString outerEdgeOffsetSettingLabel(bool forFilesShelf);

// Runs `block` before returning on the main thread; from any other thread it
// runs later on the main queue.
void performOnMainThread(std::function<void()> block);
// Every window of the shelf re-applies its size and placement, through
// performOnMainThread.
void refreshFilesShelfSizingOnMainThread(const SettingsServices& services);
void refreshScreenshotsDownloadsShelfSizingOnMainThread(const SettingsServices& services);

} // namespace kestrup
