#include "app/items/cloud_download_views.h"

#include "platform/symbols/symbols.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrup {

// --- ActivityOverlayView ------------------------------------------------------------------------

ActivityOverlayView::ActivityOverlayView(QWidget* parent) : PassthroughOverlayView(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ActivityOverlayView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void ActivityOverlayView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The shadow (opacity 0.28, radius 3, one point down) is painted in rings
    // inside the view, which does not reach past its own bounds.
    for (int ring = 3; ring >= 1; --ring) {
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.28f / 3.0f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        const QRectF ringRect = body.adjusted(-ring * 0.3, -ring * 0.3 + 1, ring * 0.3, ring * 0.3 + 1)
                                    .intersected(QRectF(rect()));
        painter.drawRoundedRect(ringRect, m_cornerRadius, m_cornerRadius);
    }
    QColor fill(0, 0, 0);
    fill.setAlphaF(0.5f);
    QColor border(255, 255, 255);
    border.setAlphaF(0.24f);
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1.0));
    painter.drawRoundedRect(body, m_cornerRadius, m_cornerRadius);
}

// --- ActivitySpinnerView ------------------------------------------------------------------------

ActivitySpinnerView::ActivitySpinnerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

ActivitySpinnerView::~ActivitySpinnerView() {
    // A spinner that goes while spinning leaves no ticking timer behind.
    m_ticker.cancel();
}

void ActivitySpinnerView::setControlSize(ControlSize size) {
    m_controlSize = size;
    update();
}

void ActivitySpinnerView::startAnimation() {
    show();
    if (isAnimating())
        return;
    QPointer<ActivitySpinnerView> self(this);
    m_ticker = dispatch::runRepeating(1.0 / kSpokeCount, [self] {
        if (!self)
            return;
        self->m_phase = (self->m_phase + 1) % kSpokeCount;
        self->update();
    });
}

void ActivitySpinnerView::stopAnimation() {
    m_ticker.cancel();
    m_ticker = {};
    hide();
}

void ActivitySpinnerView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double lineWidth = m_controlSize == ControlSize::mini    ? 1.0
                             : m_controlSize == ControlSize::small ? 1.5
                                                                   : 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < kSpokeCount; ++spoke) {
        const int age = (m_phase - spoke + kSpokeCount) % kSpokeCount;
        QColor colour(255, 255, 255);
        colour.setAlphaF(float(1.0 - 0.7 * age / double(kSpokeCount - 1)));
        painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.5 + lineWidth));
        painter.rotate(360.0 / kSpokeCount);
    }
}

// --- PlaceholderIndicatorView -------------------------------------------------------------------

PlaceholderIndicatorView::PlaceholderIndicatorView(QWidget* parent, double side, double inset)
    : QWidget(parent), m_side(side), m_inset(inset) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    if (parent)
        parent->installEventFilter(this);
    placeInParent();
}

void PlaceholderIndicatorView::placeInParent() {
    QWidget* container = parentWidget();
    if (!container)
        return;
    const int side = int(std::lround(m_side));
    const bool rightToLeft = container->layoutDirection() == Qt::RightToLeft;
    const double x = rightToLeft ? container->width() - m_inset - side : m_inset;
    const double y = (container->height() - side) / 2.0;
    setGeometry(int(std::lround(x)), int(std::lround(y)), side, side);
}

bool PlaceholderIndicatorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeInParent();
    return QWidget::eventFilter(watched, event);
}

void PlaceholderIndicatorView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize size = this->size();
    const qreal ratio = devicePixelRatioF();
    const QString name = QStringLiteral("exclamationmark.icloud.fill");
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(0.2f);
    // The shadow sits a tenth of a point right and down, blurred by a point.
    const QImage shade = symbols::symbolImage(name, size, shadow, ratio);
    for (const QPointF offset :
         {QPointF(0.1, 0.6), QPointF(0.6, 0.1), QPointF(-0.4, 0.1), QPointF(0.1, -0.4)})
        painter.drawImage(QRectF(offset, QSizeF(size)), shade);
    // Red cloud, with the exclamation mark cut out of it and filled white.
    const double scale = std::min(size.width(), size.height()) / 16.0;
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(7.1, 5.6, 1.8, 4.4), 0.9, 0.9);
    painter.drawEllipse(QPointF(8.0, 11.4), 1.0, 1.0);
    painter.restore();
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)),
                      symbols::symbolImage(name, size, QColor(255, 59, 48), ratio));
}

void PlaceholderIndicatorView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PlaceholderIndicatorView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

} // namespace kestrup
