#include "app/foundation/views/shelf_view.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace kestrup {

ShelfView::ShelfView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ShelfView::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    updateMouseTransparency();
    update();
}

void ShelfView::setScale(double scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

bool ShelfView::acceptsMouse() const {
    return isVisible() && takesMouseWhenShown();
}

void ShelfView::paintEvent(QPaintEvent*) {
    if (m_alpha <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    if (m_scale != 1.0) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(m_scale, m_scale);
        painter.translate(-centre);
    }
    paintContent(painter);
}

bool ShelfView::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateMouseTransparency();
    return QWidget::event(event);
}

// Qt sends the mouse to the widget below a transparent-for-mouse one, which is
// what a faded-out view should do.
void ShelfView::updateMouseTransparency() {
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesMouseWhenShown());
}

} // namespace kestrup
