#include "app/files-shelf/files_shelf_paging_affordance.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kestrup {

double roundedToHalfPoints(double value) {
    return std::round(value * 2) / 2;
}

QRectF pagingAffordanceLineFrame(bool sideEdge, const QString& edge, const QRectF& layoutBounds,
                                 const std::optional<QRectF>& visibleSeparatorFrame) {
    if (sideEdge) {
        const double centreY = visibleSeparatorFrame
                                   ? roundedToHalfPoints(visibleSeparatorFrame->center().y())
                                   : layoutBounds.center().y();
        // On the left edge the line stands at the shelf's right side, towards
        // the middle of the screen.
        const double x = edge == "Left"_L1 ? layoutBounds.width() - 2 - 4 : 4;
        return QRectF(x, centreY - 17, 2, 34);
    }
    const double centreX = visibleSeparatorFrame ? roundedToHalfPoints(visibleSeparatorFrame->center().x())
                                                 : layoutBounds.center().x();
    return QRectF(centreX - 18, layoutBounds.height() - 6, 36, 2);
}

QRectF pagingAffordanceShownLineFrame(bool sideEdge, const QRectF& lineFrame) {
    if (!sideEdge)
        return lineFrame;
    const double left = std::floor(lineFrame.left());
    const double top = std::floor(lineFrame.top());
    return QRectF(left, top, std::ceil(lineFrame.right()) - left, std::ceil(lineFrame.bottom()) - top);
}

QRectF pagingAffordanceButtonFrame(const QRectF& lineFrame) {
    return lineFrame.adjusted(-10, -10, 10, 10);
}

QString pagingAffordanceToolTip(bool sideEdge, const QString& edge) {
    if (sideEdge)
        return edge == "Right"_L1 ? u"Swipe left or click to browse more files"_s
                                  : u"Swipe right or click to browse more files"_s;
    return edge == "Bottom"_L1 ? u"Swipe up or down, or click to browse more files"_s
                               : u"Swipe left or right, or click to browse more files"_s;
}

QSizeF pagingAffordanceHoverScale(bool sideEdge) {
    return sideEdge ? QSizeF(1.12, 1.06) : QSizeF(1.06, 1.12);
}

double pagingAffordanceLineOpacity(bool hovered, bool pointerInsideShelf, bool hideWhenIdle) {
    if (hovered || pointerInsideShelf)
        return 1;
    return hideWhenIdle ? 0 : 0.1;
}

PagingIconSlideStart defaultPagingIconSlide(int direction, bool sideEdge, const QString& edge) {
    if (!sideEdge) {
        if (edge == "Bottom"_L1)
            return {u"transform.translation.y"_s, direction > 0 ? -8.0 : 8.0};
        return {u"transform.translation.x"_s, direction > 0 ? 8.0 : -8.0};
    }
    if (edge == "Right"_L1)
        return {u"transform.translation.x"_s, direction > 0 ? 8.0 : -8.0};
    return {u"transform.translation.x"_s, direction < 0 ? 8.0 : -8.0};
}

std::optional<files_shelf::PagingIconSlide>
pagingIconSlideHint(const std::optional<files_shelf::PagingSectionDirection>& transition,
                    const std::optional<files_shelf::PagingIconSlide>& override, bool sideEdge,
                    const QString& edge) {
    if (!transition)
        return std::nullopt;
    if (override && override->m_section == transition->m_section)
        return override;
    const PagingIconSlideStart slide = defaultPagingIconSlide(transition->m_direction, sideEdge, edge);
    return files_shelf::PagingIconSlide{transition->m_section, slide.m_keyPath, slide.m_startOffset};
}

int expandedSideShelfColumnCount(bool sideEdge, bool pagingExpanded, double extent, double padding,
                                 double spacing, double iconSize) {
    if (!sideEdge || !pagingExpanded)
        return 1;
    const double step = iconSize + spacing;
    // A step of zero never comes from the layout; one column is the safe answer.
    if (!(step > 0))
        return 1;
    const double quotient = std::floor((std::max(extent - 2 * padding, 0.0) + spacing) / step);
    if (!std::isfinite(quotient))
        return 1;
    return int(std::clamp(quotient, 1.0, 3.0));
}

PagingAffordanceLineView::PagingAffordanceLineView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PagingAffordanceLineView::setLineFrame(const QRectF& frame) {
    m_lineFrame = frame;
    const QRectF outer = frame.adjusted(-margin, -margin, margin, margin);
    setGeometry(QRect(int(std::floor(outer.left())), int(std::floor(outer.top())),
                      int(std::ceil(outer.right()) - std::floor(outer.left())),
                      int(std::ceil(outer.bottom()) - std::floor(outer.top()))));
    update();
}

void PagingAffordanceLineView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void PagingAffordanceLineView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void PagingAffordanceLineView::setLineTransform(const QTransform& transform) {
    m_transform = transform;
    update();
}

void PagingAffordanceLineView::setOpacity(double opacity) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

void PagingAffordanceLineView::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0 || !m_color.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF line = m_lineFrame.translated(-QPointF(pos()));
    // The transform grows the line about its centre.
    const QPointF centre = line.center();
    painter.translate(centre);
    painter.setTransform(m_transform, true);
    painter.translate(-centre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(line, m_cornerRadius, m_cornerRadius);
}

} // namespace kestrup
