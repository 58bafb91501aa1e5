#pragma once

// Small questions the placement, reveal and hide code asks while it places
// the two docked shelves: which kind of edge they stand on, where a shelf goes
// when it slides off screen, whether a frame is on any screen, how long the
// Dock's own auto-hide slide takes, whether the Files shelf's items keep the
// shelves up, and where a shelf window was last placed. Rectangles are in the
// program's screen space. Main thread.

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

namespace kestrup {

// Whether the shelves stand on a side edge. Asks the Dock's position first,
// whatever the edge mode, and records the resolved edge name.
bool isShelfOnSideEdge();

// The rectangles in the platform's standard text, joined with ",".
QString rectListDescription(const QList<QRectF>& rects);

// True only while the Files shelf is on, the setting to keep the shelves
// shown for its items is on, and the stored item list ("KestrupFiles") is a
// non-empty list of strings.
bool shouldKeepFilesShelfVisibleForItems();

// Whether the rectangle overlaps the frame of some screen.
bool rectIntersectsAnyScreen(const QRectF& rect);

// An estimate of the Dock's own auto-hide slide, in seconds, from its tile
// size (64 unless finite and above 0; at most 256) and its auto-hide time
// modifier (1 for the "not set" 999, one that is not finite or negative; at
// most 10).
double dockAutoHideAnimationDuration(double tileSize, double autoHideTimeModifier);

// What the controller of a docked shelf's window knows of its placement. The
// controllers of both docked shelves implement it and link it to their window.
class ShelfPositionRectSource {
public:
    virtual ~ShelfPositionRectSource() = default;
    // The frame at which the shelf was last positioned.
    virtual QRectF kestrupPositionRect() const = 0;
};

// Links `window` to its shelf controller (not owned), or unlinks it with
// null. The link also ends when the window is destroyed.
void setShelfPositionRectSource(QObject* window, const ShelfPositionRectSource* source);

// The stored rectangle of the shelf whose window this is, when both its width
// and its height are above 0; none for any other window.
std::optional<QRectF> shelfPositionRectForWindow(const QObject* window);

// `frame` moved 10 points beyond `reference` (the frame of the shelf's
// screen) on the side of `edgeName`: left of it for "Left", right of it for
// "Right", below it for any other name.
QRectF offscreenShelfFrame(const QString& edgeName, const QRectF& frame, const QRectF& reference);

} // namespace kestrup
