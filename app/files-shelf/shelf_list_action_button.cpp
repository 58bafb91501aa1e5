#include "app/files-shelf/shelf_list_action_button.h"

#include "app/foundation/views/shelf_view.h"
#include "platform/symbols/symbols.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace kestrup {

namespace {

// The symbol at 13 points, semibold, fills about this square.
constexpr int kSymbolSide = 16;
constexpr double kBorderWidth = 0.5;

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha));
}

} // namespace

QColor ShelfListActionButton::accentColor(Accent accent) {
    switch (accent) {
    case Accent::open:
        return QColor(94, 92, 230); // indigo
    case Accent::quickLook:
        return QColor(191, 90, 242); // purple
    case Accent::copy:
        return QColor(255, 159, 10); // orange
    case Accent::share:
        return QColor(10, 132, 255); // blue
    case Accent::finder:
        return QColor(48, 209, 88); // green
    }
    return {};
}

ShelfListActionButton::ShelfListActionButton(const QString& symbolName, const QString& title, Accent accent,
                                             std::function<void()> actionHandler, QWidget* parent)
    : QAbstractButton(parent), m_actionHandler(std::move(actionHandler)), m_accent(accent),
      m_symbolName(symbolName), m_hasImage(symbols::hasSymbol(symbolName)),
      m_layerBackgroundColor(white(0.1)), m_contentTintColor(white(0.9)) {
    setFocusPolicy(Qt::NoFocus);
    setToolTip(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &QAbstractButton::clicked, this, &ShelfListActionButton::performAction);
}

ShelfListActionButton::~ShelfListActionButton() = default;

void ShelfListActionButton::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    updateMouseTransparency();
    update();
}

double ShelfListActionButton::cornerRadius() const {
    return std::min(width(), height()) / 2.0;
}

void ShelfListActionButton::mouseEntered() {
    if (m_hoverChanged)
        m_hoverChanged(true);
    m_layerBackgroundColor = accentColor(m_accent);
    m_layerBackgroundColor.setAlphaF(0.35f);
    m_contentTintColor = white(1.0);
    update();
}

void ShelfListActionButton::mouseExited() {
    if (m_hoverChanged)
        m_hoverChanged(false);
    m_layerBackgroundColor = white(0.1);
    m_contentTintColor = white(0.9);
    update();
}

void ShelfListActionButton::performAction() {
    if (m_actionHandler)
        m_actionHandler();
}

void ShelfListActionButton::paintEvent(QPaintEvent*) {
    if (m_alpha <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    const double radius = cornerRadius();
    const double half = kBorderWidth / 2;
    painter.setPen(QPen(white(0.16), kBorderWidth));
    painter.setBrush(m_layerBackgroundColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
    if (!m_hasImage)
        return;
    const QSize side(kSymbolSide, kSymbolSide);
    const QImage symbol = symbols::symbolImage(m_symbolName, side, m_contentTintColor, devicePixelRatioF());
    const QPointF origin = QRectF(rect()).center() - QPointF(side.width() / 2.0, side.height() / 2.0);
    painter.drawImage(QRectF(origin, QSizeF(side)), symbol);
}

void ShelfListActionButton::enterEvent(QEnterEvent* event) {
    mouseEntered();
    QAbstractButton::enterEvent(event);
}

void ShelfListActionButton::leaveEvent(QEvent* event) {
    mouseExited();
    QAbstractButton::leaveEvent(event);
}

bool ShelfListActionButton::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateMouseTransparency();
    return QAbstractButton::event(event);
}

// As with the shelves' other views, a faded-out button lets the mouse through.
void ShelfListActionButton::updateMouseTransparency() {
    setAttribute(Qt::WA_TransparentForMouseEvents, m_alpha <= kShelfViewHitAlpha);
}

} // namespace kestrup
