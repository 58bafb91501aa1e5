#pragma once

// The paging hint of the Files shelf: a short rounded line at the shelf's
// inner side (side edges) or top (bottom edge) with a larger invisible button
// over it, and the slide of the icons of a newly shown page. The rules are
// pure functions in the shelves' y-up space; the line view draws itself.

#include "app/files-shelf/files_shelf_types.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace kestrup {

// Half points: twice the value rounded (halves away from zero), halved.
double roundedToHalfPoints(double value);
// The line's frame (not yet made integral) in `layoutBounds`, centred on a
// visible separator's frame when there is one.
QRectF pagingAffordanceLineFrame(bool sideEdge, const QString& edge, const QRectF& layoutBounds,
                                 const std::optional<QRectF>& visibleSeparatorFrame);
// What the line shows: the side-edge frame made integral; the bottom frame as is.
QRectF pagingAffordanceShownLineFrame(bool sideEdge, const QRectF& lineFrame);
// The button: the line grown by 10 points on every side.
QRectF pagingAffordanceButtonFrame(const QRectF& lineFrame);
// The tool tip before localisation.
QString pagingAffordanceToolTip(bool sideEdge, const QString& edge);
// The hover scale: 1.12 across the line, 1.06 along it.
QSizeF pagingAffordanceHoverScale(bool sideEdge);
// 1 while hovered or while the pointer is in the shelf, else 0 or 0.1.
double pagingAffordanceLineOpacity(bool hovered, bool pointerInsideShelf, bool hideWhenIdle);

// The slide of a page turn's icons: the layer key path and its start offset.
struct PagingIconSlideStart {
    QString m_keyPath;
    double m_startOffset = 0;
    friend bool operator==(const PagingIconSlideStart&, const PagingIconSlideStart&) = default;
};
PagingIconSlideStart defaultPagingIconSlide(int direction, bool sideEdge, const QString& edge);
// The hint the next layout applies for a recorded page change: the override
// when it is for the same section, else the default slide; none without a
// page change.
std::optional<files_shelf::PagingIconSlide>
pagingIconSlideHint(const std::optional<files_shelf::PagingSectionDirection>& transition,
                    const std::optional<files_shelf::PagingIconSlide>& override, bool sideEdge,
                    const QString& edge);
// Icon columns of an expanded side shelf (1 to 3); 1 otherwise.
int expandedSideShelfColumnCount(bool sideEdge, bool pagingExpanded, double extent, double padding,
                                 double spacing, double iconSize);

// The line itself: a rounded fill in the tint colour, drawn under its
// transform about its centre, at its opacity. The view is a little larger than
// the line so a hover scale is not cut off.
class PagingAffordanceLineView final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    // Room left around the line for its hover growth.
    static constexpr int margin = 3;

    explicit PagingAffordanceLineView(QWidget* parent = nullptr);
    // The line's frame in the parent's Qt space.
    void setLineFrame(const QRectF& frame);
    QRectF lineFrame() const { return m_lineFrame; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setCornerRadius(double radius);
    void setLineTransform(const QTransform& transform);
    QTransform lineTransform() const { return m_transform; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_lineFrame;
    QColor m_color;
    double m_cornerRadius = 1;
    QTransform m_transform;
    double m_opacity = 1;
};

} // namespace kestrup
