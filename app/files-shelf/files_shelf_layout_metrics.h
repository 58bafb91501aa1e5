#pragma once

// The plain geometry of the Files shelf's icon layout: how many square cells
// fit across and along a file area, whether an area is large enough to show
// anything, where the notes' paging region starts, and which side of a view
// a rectangle lies nearer to. Rectangles are in the program's screen space
// (origin at the lower left, y up). Nothing here keeps state.

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// The size of the utility buttons: 8 points at a scale of 100 percent, the
// scale held to 50...150 (so 4 to 12 points); 8 for a scale that is no number.
double filesShelfUtilitySize(double scalePercent);

// The columns of an area: none on the bottom edge when not even one cell
// fits; one on a side edge, up to three while paging is expanded; as many
// as fit on the bottom edge.
int filesShelfAreaColumnCount(bool vertical, bool expanded, const QRectF& area, double cellSize,
                              double spacing);

struct FilesShelfAreaRowInputs {
    double m_cellSize = 0;
    int m_columns = 0;
    bool m_expanded = false;
    double m_topReserve = 0;
    // The length along a side edge and its two insets.
    double m_availableLength = 0;
    double m_inset1 = 0;
    double m_inset2 = 0;
    double m_lengthSpacing = 0;
    QRectF m_area;
    double m_rowSpacing = 0;
};
// The rows of an area: as many as fit along a side edge; on the bottom edge
// one (none without columns), or while paging is expanded as many as fit,
// one to three.
int filesShelfAreaRowCount(bool vertical, const FilesShelfAreaRowInputs& inputs);

// Whether an area can show its content: for main size `mainSize` and the
// heights `textA` and `textB` of its two labels.
bool filesShelfAreaFitsContent(bool vertical, const QRectF& area, double mainSize, double textA,
                               double textB);

struct FilesShelfNotesPagingInputs {
    double m_headerHeight = 0;
    double m_contentHeight = 0;
    double m_edgeInset = 0;
    double m_contentWidth = 0;
    double m_reserve = 0;    // r0
    double m_listExtent = 0; // r1
    double m_offsetX = 0;    // x0
    double m_insetY = 0;     // y0
    double m_width = 0;      // w0
    double m_utilityScalePercent = 100;
};
// The base of the notes' paging region, before the layout turns it into the
// stored frame.
QRectF filesShelfNotesPagingBaseRect(bool vertical, const QList<QUrl>& notes,
                                     const FilesShelfNotesPagingInputs& inputs);

// Whether `rect` lies nearer the right side of `referenceFrame`; on a tie,
// or without a reference, whether the shelf stands on the right edge.
bool isRectNearerRightSide(const QString& shelfEdge, const std::optional<QRectF>& referenceFrame,
                           const QRectF& rect);

} // namespace kestrup
