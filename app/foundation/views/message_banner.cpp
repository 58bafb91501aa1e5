#include "app/foundation/views/message_banner.h"

#include "app/foundation/views/shelf_text_field.h"
#include "app/foundation/views/system_font.h"
#include "platform/animation/animator.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kMessageLeadingInset = 10;
constexpr double kMessageCentredInset = 42;
constexpr double kMessageToButtonGap = 8;
constexpr double kButtonTrailingInset = 8;
constexpr int kButtonSize = 16;
constexpr double kMessageFontSize = 12;

} // namespace

const QString MessageBannerDismissButton::kSymbolName = QStringLiteral("xmark.circle.fill");

MessageBannerDismissButton::MessageBannerDismissButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void MessageBannerDismissButton::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update();
}

void MessageBannerDismissButton::setContentTintColor(const QColor& color) {
    m_contentTintColor = color;
    update();
}

// The filled circle with the cross cut out of it, at the size a small control
// gives the symbol: a little inside the button's square.
void MessageBannerDismissButton::paintEvent(QPaintEvent*) {
    const double opacity = m_alpha * ancestorsAlpha(this);
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const double side = std::min(width(), height()) * 0.875;
    const QRectF circle(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QPainterPath disc;
    disc.addEllipse(circle);
    const double arm = side * 0.2;
    QPainterPath cross;
    const QPointF c = circle.center();
    cross.moveTo(c + QPointF(-arm, -arm));
    cross.lineTo(c + QPointF(arm, arm));
    cross.moveTo(c + QPointF(arm, -arm));
    cross.lineTo(c + QPointF(-arm, arm));
    QPainterPathStroker stroker;
    stroker.setWidth(side * 0.13);
    stroker.setCapStyle(Qt::RoundCap);
    painter.fillPath(disc.subtracted(stroker.createStroke(cross)), m_contentTintColor);
}

HoverDismissMessageBannerView::HoverDismissMessageBannerView(QWidget* parent) : ShelfView(parent) {
    configureBannerView();
}

void HoverDismissMessageBannerView::configureBannerView() {
    m_messageLabel = new ShelfTextField(this);
    m_messageLabel->setAlignment(Qt::AlignHCenter);
    m_messageLabel->setFont(systemFontOfSize(kMessageFontSize, QFont::DemiBold));
    QColor text(Qt::white);
    text.setAlphaF(0.7f);
    m_messageLabel->setTextColor(text);
    m_messageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_closeButton = new MessageBannerDismissButton(this);
    QColor tint(Qt::white);
    tint.setAlphaF(0.82f);
    m_closeButton->setContentTintColor(tint);
    m_closeButton->setAccessibleName(QStringLiteral("Dismiss"));
    m_closeButton->setAlpha(0);
    connect(m_closeButton, &QAbstractButton::clicked, this,
            &HoverDismissMessageBannerView::handleDismissButton);
    updateMessageLayout();
}

void HoverDismissMessageBannerView::setCentersMessageInFullWidth(bool centers) {
    m_centersMessageInFullWidth = centers;
    updateMessageLayout();
}

void HoverDismissMessageBannerView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void HoverDismissMessageBannerView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void HoverDismissMessageBannerView::updateMessageLayout() {
    const int buttonX = width() - static_cast<int>(kButtonTrailingInset) - kButtonSize;
    m_closeButton->setGeometry(buttonX, (height() - kButtonSize) / 2, kButtonSize, kButtonSize);
    const double leading = m_centersMessageInFullWidth ? kMessageCentredInset : kMessageLeadingInset;
    const double trailing =
        m_centersMessageInFullWidth ? width() - kMessageCentredInset : buttonX - kMessageToButtonGap;
    const int labelHeight = static_cast<int>(std::ceil(m_messageLabel->lineHeight()));
    const int labelY = static_cast<int>(std::lround((height() - labelHeight) / 2.0));
    m_messageLabel->setGeometry(static_cast<int>(leading), labelY,
                                std::max(0, static_cast<int>(trailing - leading)), labelHeight);
}

void HoverDismissMessageBannerView::resizeEvent(QResizeEvent* event) {
    ShelfView::resizeEvent(event);
    updateMessageLayout();
}

void HoverDismissMessageBannerView::paintContent(QPainter& painter) {
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor);
    painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

void HoverDismissMessageBannerView::setCloseButtonVisible(bool visible) {
    Animation fade;
    fade.m_property = QByteArrayLiteral("alpha");
    fade.m_to = visible ? 1.0 : 0.0;
    fade.m_duration = kCloseButtonFadeDuration;
    Animator::shared().animate(m_closeButton, fade);
}

void HoverDismissMessageBannerView::mouseEntered() {
    setCloseButtonVisible(true);
    if (m_onHoverChanged)
        m_onHoverChanged(true);
}

void HoverDismissMessageBannerView::mouseExited() {
    setCloseButtonVisible(false);
    if (m_onHoverChanged)
        m_onHoverChanged(false);
}

void HoverDismissMessageBannerView::enterEvent(QEnterEvent* event) {
    ShelfView::enterEvent(event);
    mouseEntered();
}

void HoverDismissMessageBannerView::leaveEvent(QEvent* event) {
    ShelfView::leaveEvent(event);
    mouseExited();
}

void HoverDismissMessageBannerView::handleDismissButton() {
    if (m_onDismissRequested)
        m_onDismissRequested();
}

} // namespace kestrup
