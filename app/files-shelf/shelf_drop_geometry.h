#pragma once

// Pure decisions of the Files shelf's drag handling and paging: where
// dragged shelf items land among the other icons, whether a folder may take
// a set of items, whether a path lies in a folder, whether a drop moves or
// copies, how a scroll turns into a paging step for the shelf's edge, and
// whether a scroll view is at its top or bottom.
//
// The landing rules work in the reference view's own space as the rules
// state it: origin at its lower left, y up. `iconFramesInReferenceView`
// converts Qt's widget geometry (y down) into that space, in one place.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class QScrollArea;
class QWidget;

namespace kestrup {

class IconImageView;

// One icon of the shelf: the file it shows (empty: none) and its bounds in
// the reference view (origin lower left, y up).
struct DropIconFrame {
    QUrl m_url;
    QRectF m_frame;
};

// The icons' files and bounds converted into `reference` (y up), in the
// views' order; views that are gone are left out.
QList<DropIconFrame> iconFramesInReferenceView(const QList<IconImageView*>& icons, const QWidget* reference);

// The index in `order` before which the dragged files go for a drop at
// `point`. `vertical` is a Left or Right shelf edge.
qsizetype internalDropInsertionIndex(const QList<DropIconFrame>& icons, const QSet<QUrl>& dragged,
                                     const QList<QUrl>& order, const QPointF& point, bool vertical);

// The new order with the dragged files moved to where they land; none when
// none of them is in `order`. With `newestOnRight` the order is reversed for
// the landing rule and back afterwards.
std::optional<QList<QUrl>> reorderedURLsForInternalDrop(const QList<QUrl>& order, const QSet<QUrl>& dragged,
                                                        const QList<DropIconFrame>& icons,
                                                        const QPointF& point, bool vertical,
                                                        bool newestOnRight);

// Whether `url` is `folder` or lies below it, after cleaning both and
// resolving symbolic links. Paths compare exactly (letter case counts).
bool isWithinFolder(const QUrl& url, const QUrl& folder);

// Whether `folder` may take `items`: it exists and is a folder, is none of
// the items and lies inside none of the dragged folders.
bool isValidFolderMoveDestination(const QUrl& folder, const QList<QUrl>& items);

// Whether a drop onto the shelf moves the files (true) or copies them.
// Applications (desktop entries) alone are always copied; otherwise the
// move key held in the drag, then "MoveFilesOnDragInPref", then
// "moveOriginalItemToShelfPref" decide.
bool shouldMoveDroppedItems(const QList<QUrl>& urls);

// The paging step of a scroll on a shelf at `edge` ("Left", "Right",
// "Bottom"); none when the scroll runs across the shelf's paging direction.
std::optional<double> pagingScrollDelta(const QString& edge, double dx, double dy);

// Whether the scroll view is at its top (direction ≤ 0) or bottom edge,
// within 1.5 points; true without a document view.
bool isScrollViewAtEdge(const QScrollArea* scrollView, int direction);

} // namespace kestrup
