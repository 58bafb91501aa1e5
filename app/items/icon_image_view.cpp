#include "app/items/icon_image_view.h"

#include "app/foundation/geometry.h"
#include "platform/symbols/symbols.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace kestrup {

bool isVisibleOverlayControl(const QWidget* control) {
    if (!control || control->isHidden())
        return false;
    const QVariant alpha = control->property("alpha");
    return !alpha.isValid() || alpha.toDouble() > kShelfViewHitAlpha;
}

QRectF frameInView(const QWidget* widget, const QWidget* view) {
    const QPointF origin = view->mapFromGlobal(widget->mapToGlobal(QPointF(0, 0)));
    return QRectF(origin, QSizeF(widget->size()));
}

IconImageView::IconImageView(QWidget* parent) : ShelfView(parent) {}

IconImageView::~IconImageView() = default;

void IconImageView::setOverlayControl(OverlayControl which, QAbstractButton* control) {
    m_overlayControls[static_cast<size_t>(which)] = control;
}

QAbstractButton* IconImageView::overlayControl(OverlayControl which) const {
    return m_overlayControls[static_cast<size_t>(which)];
}

QList<std::pair<QAbstractButton*, QRectF>> IconImageView::visibleControlHitFrames() const {
    QList<std::pair<QAbstractButton*, QRectF>> frames;
    for (const QPointer<QAbstractButton>& control : m_overlayControls) {
        if (!isVisibleOverlayControl(control))
            continue;
        const QRectF frame = frameInView(control, this);
        frames.append({control.data(), frame.adjusted(-kOverlayControlSlack, -kOverlayControlSlack,
                                                      kOverlayControlSlack, kOverlayControlSlack)});
    }
    return frames;
}

QAbstractButton* IconImageView::overlayControlAtPoint(const QPointF& pointInSuperview) const {
    if (!parentWidget())
        return nullptr;
    const QPointF point = mapFromParent(pointInSuperview);
    for (const auto& [control, frame] : visibleControlHitFrames()) {
        if (rectContains(frame, point))
            return control;
    }
    return nullptr;
}

bool IconImageView::isPointNearIconOrControls(const QPointF& pointInSuperview) const {
    if (!parentWidget())
        return false;
    const QPointF point = mapFromParent(pointInSuperview);
    const QRectF near =
        QRectF(rect()).adjusted(-kIconNearSlack, -kIconNearSlack, kIconNearSlack, kIconNearSlack);
    if (rectContains(near, point))
        return true;
    for (const auto& entry : visibleControlHitFrames()) {
        if (rectContains(entry.second, point))
            return true;
    }
    return false;
}

void IconImageView::setIconImage(const QImage& image) {
    m_iconImage = image;
    update();
}

void IconImageView::paintContent(QPainter& painter) {
    const QRectF bounds = rect();
    if (!m_iconImage.isNull()) {
        QSizeF size = m_iconImage.deviceIndependentSize();
        size.scale(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_iconImage);
        return;
    }
    // No picture yet: the generic symbol of a file or folder.
    const bool folder =
        m_associatedFileURL.isLocalFile() && QFileInfo(m_associatedFileURL.toLocalFile()).isDir();
    const int side = qMax(1, qMin(width(), height()));
    const QImage symbol =
        symbols::symbolImage(folder ? QStringLiteral("folder") : QStringLiteral("doc"), QSize(side, side),
                             QColor(150, 150, 156), painter.device()->devicePixelRatioF());
    painter.drawImage(QRectF(bounds.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol);
}

void IconImageView::report(MouseEventKind kind, QMouseEvent* event, int clickCount) {
    event->accept();
    Q_EMIT mouseEventReceived(kind, event->position(), clickCount);
}

void IconImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        report(MouseEventKind::mouseDown, event, 1);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseDown, event, 1);
    else
        ShelfView::mousePressEvent(event);
}

// Qt reports the second press of a double click as its own event; the item
// view sees a press with a click count of 2.
void IconImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        report(MouseEventKind::mouseDown, event, 2);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseDown, event, 2);
    else
        ShelfView::mouseDoubleClickEvent(event);
}

void IconImageView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        report(MouseEventKind::mouseDragged, event, 1);
    else
        ShelfView::mouseMoveEvent(event);
}

void IconImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        report(MouseEventKind::mouseUp, event, 1);
    else if (event->button() == Qt::RightButton)
        report(MouseEventKind::rightMouseUp, event, 1);
    else
        ShelfView::mouseReleaseEvent(event);
}

} // namespace kestrup
