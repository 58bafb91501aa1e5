#pragma once

// The shelf edge and the limits of the shelves' sizes, edge offsets and
// along-edge shifts. Every placement, settings and menu component calls these,
// so they take everything as arguments and give the same answer everywhere.
// Edge names are exactly "Left", "Right" and "Bottom"; sizes and offsets are
// whole points; a screen is given by its full frame's size (not the usable
// area) and may be absent, as may the edge name.

#include "app/preferences/dock_position_provider.h"

#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kestrup {

inline constexpr qint64 minimumShelfThickness = 48;
inline constexpr qint64 maximumSideShelfWidthLimit = 1400;
inline constexpr qint64 maximumBottomShelfHeightLimit = 900;
inline constexpr double shelfThicknessScreenShare = 0.15;
inline constexpr double shelfOffsetScreenShare = 0.25;
inline constexpr qint64 maximumShelfOffsetLimit = 1400;
// Four points into the screen edge, not 0.
inline constexpr qint64 minimumShelfEdgeOffsetValue = -4;
inline constexpr qint64 minimumShelfAlongEdgeShift = 0;

// --- the edge ---------------------------------------------------------------

// The edge the shelves stand on. With the edge mode "Automatic" (exact) it
// follows `position`, or the Dock's current position when none is given:
// left gives "Left", right "Right", bottom and unknown "Bottom". With any other
// mode it is `savedEdge`, whatever that holds. Stores nothing itself; the Dock
// is asked only when no position is given, and its answer records the edge.
QString shelfEdgeNameForPosition(const QString& edgeMode, const QString& savedEdge,
                                 std::optional<DockPosition> position = std::nullopt);
// The same, and records the result as `currentShelfEdgeName`; callers invoke it
// for that effect alone too. Main thread.
QString shelfEdgeName(const QString& edgeMode, const QString& savedEdge,
                      std::optional<DockPosition> position = std::nullopt);

// The edge last resolved ("Bottom" until then). Main thread.
QString currentShelfEdgeName();
void setCurrentShelfEdgeName(const QString& edge);

// The Dock's position, never unknown: when the Dock cannot say, the edge the
// shelves were last placed against ("left", "right"; any letter case), else
// bottom.
DockPosition dockEdgeFromPreference(const QString& lastPlacedDockEdge);

// True exactly for "Left" and "Right" (case-sensitive).
bool isSideShelfEdge(const QString& edge);
bool isSideShelfEdge(const std::optional<QString>& edge);

// "manual" when `mode` lower-cased is "manual", else "automatic".
QString shelfPositionModeName(const QString& mode);

// --- thickness ----------------------------------------------------------------

// 15 % of the screen's width (floored, at least 48, at most 1400) on a side
// edge with a screen; 1400 otherwise.
qint64 maximumSideShelfWidth(const std::optional<QSizeF>& screen, const std::optional<QString>& edge);
// 15 % of the screen's height (floored, at least 48, at most 900) on the bottom
// edge with a screen; 900 otherwise.
qint64 maximumBottomShelfHeight(const std::optional<QSizeF>& screen, const std::optional<QString>& edge);
qint64 clampedSideShelfWidth(qint64 width, const std::optional<QSizeF>& screen,
                             const std::optional<QString>& edge);
qint64 clampedBottomShelfHeight(qint64 height, const std::optional<QSizeF>& screen,
                                const std::optional<QString>& edge);

// --- offsets and shifts -------------------------------------------------------

// With a screen and an edge, 25 % of the screen's extent across the edge
// (its width on a side edge, its height on the bottom edge); otherwise 25 % of
// a finite fallback size; otherwise 1400. Floored and limited to 0...1400.
qint64 maximumShelfEdgeOffset(const std::optional<double>& fallbackSize, const std::optional<QSizeF>& screen,
                              const std::optional<QString>& edge);
qint64 minimumShelfEdgeOffset(const std::optional<QString>& edge = std::nullopt);
qint64 clampedShelfEdgeOffset(qint64 offset, const std::optional<double>& fallbackSize,
                              const std::optional<QSizeF>& screen, const std::optional<QString>& edge);
// With a screen and an edge, 25 % of the screen's extent along the edge (its
// height on a side edge, its width on the bottom edge), floored and limited to
// 0...1400; otherwise 1400.
qint64 maximumShelfAlongEdgeShift(const std::optional<QSizeF>& screen, const std::optional<QString>& edge);
qint64 clampedShelfAlongEdgeShift(qint64 shift, const std::optional<QSizeF>& screen,
                                  const std::optional<QString>& edge);

} // namespace kestrup
