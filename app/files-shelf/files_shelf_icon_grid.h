#pragma once

// The icon grid of the Files shelf: the notes section, the separator between
// notes and files, then each file area with its slot, separator, placeholder
// header, information-pill decision, hidden-items indicator and items. The
// relayout pass works out the metrics and hands them over in one record; the
// grid places every view in the container, whose space is taken with its
// origin at the bottom left and y growing upwards (a side shelf's top is its
// largest y).

#include "app/files-shelf/files_window_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include <optional>

class QWidget;

namespace kestrup {

class IconImageView;

// Gives `child` the frame `frame`, written in its parent's bottom-left, y-up
// space (y' = parent height − y − height). Every frame the grid sets goes
// through here, so no formula is flipped by hand.
void setFrameInBottomLeftSpace(QWidget* child, const QRectF& frame);
// The child's frame in its parent's bottom-left space.
QRectF frameInBottomLeftSpace(const QWidget* child);

// What the relayout pass knows when the grid is drawn.
struct FilesShelfGridInput {
    QRectF m_layoutRect;    // (x, y, W, H) in the container
    double m_thickness = 0; // T, the adjusted thickness
    bool m_vertical = false;
    bool m_aroundDock = false;
    bool m_expanded = false; // the paging view is expanded
    double m_span = 0;
    double m_edgeInset = 8;
    double m_iconSize = 0;
    double m_iconSpacing = 8;
    double m_rowSpacing = 8;
    double m_labelHeight = 0;
    double m_labelGap = 0;
    double m_labelSideSpacing = 0;
    int m_capacity = 0;
    double m_notesLength = 0;
    double m_filesLength = 0;
    int m_notesColumns = 1; // columns of the notes block
    QList<QUrl> m_visibleNotes;
    int m_hiddenNotes = 0;
    QList<QUrl> m_otherItems; // after search filtering, in shelf order
    int m_storedItemCount = 0;
    int m_maxNormalFilesCount = 0;
    bool m_labelsWanted = true;
    int m_areaCount = 1;
    QList<int> m_layoutAreaIndices{0};
    // Pages: areas page by their page index when the paging view is expanded
    // or the swipe mode runs through visible items.
    bool m_swipeThroughVisibleItems = false;
    std::optional<FilesWindowController::PagingIconSlide> m_slideHint;
    // The previous pass's icon frames (bottom-left space) and whether this
    // pass is part of an in-shelf reorder.
    QHash<QUrl, QRectF> m_previousIconFrames;
    bool m_isInternalReorder = false;
    bool m_searchActive = false;
    bool m_dropPresentationActive = false;
    bool m_dragging = false;
    bool m_expandedWindow = false;
    // Paging decorations: the affordance line and the page buttons take room.
    bool m_pagingDecorationsShown = false;
    bool m_pagingLineShown = false;
    bool m_pagingButtonsShown = false;
    double m_buttonScale = 1;
    double m_baseHeight = 69;
    bool m_tooNarrow = false;
    bool m_firstLaunchLabelShowing = false;
};

// What the grid drew, for the bookkeeping after it.
struct FilesShelfGridResult {
    QList<QPointer<IconImageView>> m_icons; // in placement order
    int m_hiddenItemCount = 0;              // in all file areas
    bool m_showedHiddenItemsIndicator = false;
    bool m_showedEmptyShelfPlaceholder = false;
};

// Draws the grid into `container`; writes the notes frame, the area frames,
// the information-pill decisions, the area page maps and the separator
// participation of the controller.
FilesShelfGridResult layoutFilesShelfIconGrid(FilesWindowController& controller, QWidget* container,
                                              const FilesShelfGridInput& input);

// --- the grid's geometry, pure -------------------------------------------------

// The rectangle shared by the file areas: on a bottom shelf right of the
// notes section (30 points kept for the header buttons); on a side shelf
// between `bottomMargin` and the notes (`notesBottom`), or `topMargin` below
// the top without notes.
QRectF filesRectForAreas(bool vertical, const QRectF& layoutRect, double notesLength, double filesLength,
                         double topMargin, double bottomMargin, std::optional<double> notesBottom);
// The slot of the area at `position` among `layoutAreaCount`.
QRectF areaSlotFrame(bool vertical, int position, const QRectF& filesRect, int layoutAreaCount);
QRectF insetAreaFrameForSeparators(bool vertical, int layoutAreaCount, int position, const QRectF& slot,
                                   double iconSpacing);
struct AreaVerticalBounds {
    double m_top = 0;
    double m_bottom = 0;
};
AreaVerticalBounds areaVerticalBounds(bool vertical, int position, int layoutAreaCount, const QRectF& slot);
QRectF areaHeaderFrame(bool vertical, const QRectF& slot, double top, double bottom, double labelRoom);
// The notes section that page gestures act on: on a side shelf the band
// above the file areas between the edge insets; on a bottom shelf the notes
// block right of the 30 points of header buttons, `bottomMargin` kept free
// below and above it.
QRectF notesSectionFrame(bool vertical, const QRectF& layoutRect, const QRectF& filesRect, double edgeInset,
                         double span, double notesLength, double bottomMargin);
bool areaDecorationFits(bool vertical, const QRectF& slot, double iconSize, double labelHeight);
struct AreaColumnsAndRows {
    int m_columns = 0;
    int m_rows = 0;
};
AreaColumnsAndRows areaColumnsAndRows(bool vertical, bool expanded, const QRectF& inner, const QRectF& slot,
                                      double top, double bottom, double labelRoom, double iconSize,
                                      double iconSpacing, double rowSpacing, double labelHeight);
// The tag filter of an area ("filesShelfAreaTagFiltersPref"); empty out of range.
QList<int> areaTagFilterList(int areaIndex);
// The items whose tag in the area's scope is among `filter`; all with none.
QList<QUrl> filterAreaItemsByTags(const QList<QUrl>& items, int areaIndex, const QList<int>& filter);

} // namespace kestrup
