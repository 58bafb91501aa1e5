#include "app/items/overlay_views.h"

#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "platform/animation/animator.h"

#include <QApplication>
#include <QChildEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

namespace kestrup {

namespace {

constexpr double kPressDuration = 0.06;
const SpringCurve kReleaseSpring{11.0, 185.0, 1.0, 0.0};

bool isPress(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

// --- OverlayActionButton ------------------------------------------------------------------------

OverlayActionButton::OverlayActionButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void OverlayActionButton::setAlpha(double alpha) {
    m_alpha = alpha;
    update();
}

void OverlayActionButton::setPressScale(double scale) {
    m_pressScale = scale;
    update();
}

void OverlayActionButton::setVisible(bool visible) {
    QAbstractButton::setVisible(visible);
    resetPressAppearance();
}

void OverlayActionButton::animatePress() {
    Animator& animator = Animator::shared();
    animator.removeAnimation(this, QString::fromLatin1(kOverlayPressKey));
    Animation press;
    press.m_key = QString::fromLatin1(kOverlayPressKey);
    press.m_property = "pressScale";
    press.m_from = m_pressScale;
    press.m_to = kOverlayPressedScale;
    press.m_duration = kPressDuration;
    press.m_timing = TimingFunction::easeInEaseOut;
    // The animator leaves the end value in place, so the button stays pressed.
    animator.animate(this, press);
}

void OverlayActionButton::animateRelease() {
    Animator& animator = Animator::shared();
    // The press and the release drive the same value: the release starts
    // where the press stands.
    animator.removeAnimation(this, QString::fromLatin1(kOverlayPressKey));
    Animation release;
    release.m_key = QString::fromLatin1(kOverlayReleaseKey);
    release.m_property = "pressScale";
    release.m_from = m_pressScale;
    release.m_to = 1.0;
    release.m_spring = kReleaseSpring;
    release.m_duration = kReleaseSpring.settlingDuration();
    animator.animate(this, release);
}

void OverlayActionButton::resetPressAppearance() {
    if (!isHidden())
        return;
    Animator& animator = Animator::shared();
    animator.removeAnimation(this, QString::fromLatin1(kOverlayPressKey));
    animator.removeAnimation(this, QString::fromLatin1(kOverlayReleaseKey));
    m_pressScale = 1.0;
    m_alpha = 1.0;
    m_pressStart.reset();
}

void OverlayActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_pressScale, m_pressScale);
    painter.translate(-centre);
    const QVariant background = property("backgroundColor");
    if (background.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background.value<QColor>());
        const double radius = qMin(width(), height()) / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (!icon().isNull()) {
        const QSize size = iconSize().boundedTo(this->size());
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        icon().paint(&painter, target);
    }
    if (!text().isEmpty()) {
        const QVariant textColor = property("textColor");
        painter.setPen(textColor.isValid() ? textColor.value<QColor>() : palette().buttonText().color());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

void OverlayActionButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    animatePress();
    m_pressStart = event->scenePosition();
    m_pressGlobal = event->globalPosition();
    m_pressModifiers = event->modifiers();
    m_pressTimestamp = event->timestamp();
}

void OverlayActionButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void OverlayActionButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressStart || !(event->buttons() & Qt::LeftButton)) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (QLineF(*m_pressStart, event->scenePosition()).length() < kOverlayDragThreshold)
        return;
    const QPointF pressGlobal = *m_pressGlobal;
    m_pressStart.reset();
    // A drag that starts on the button is the icon's own drag-out: the icon
    // gets the press it missed and this move.
    if (auto* icon = qobject_cast<IconImageView*>(parentWidget())) {
        QMouseEvent down(QEvent::MouseButtonPress, icon->mapFromGlobal(pressGlobal), pressGlobal, pressGlobal,
                         Qt::LeftButton, Qt::LeftButton, m_pressModifiers);
        down.setTimestamp(m_pressTimestamp);
        QCoreApplication::sendEvent(icon, &down);
        QMouseEvent drag(QEvent::MouseMove, icon->mapFromGlobal(event->globalPosition()),
                         event->globalPosition(), event->globalPosition(), Qt::NoButton, event->buttons(),
                         event->modifiers());
        drag.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(icon, &drag);
    }
    animateRelease();
}

void OverlayActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressStart) {
        if (event->button() != Qt::LeftButton)
            QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_pressStart.reset();
    animateRelease();
    sendAction();
}

void OverlayActionButton::sendAction() {
    // The press was tracked here, not by QAbstractButton: the checked state is
    // the owner's to change, as with a programmatic action.
    Q_EMIT clicked(isChecked());
}

// --- PassthroughOverlayView ---------------------------------------------------------------------

PassthroughOverlayView::PassthroughOverlayView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// --- PreviewPassthroughContainerView ------------------------------------------------------------

PreviewPassthroughContainerView::PreviewPassthroughContainerView(QWidget* parent) : QWidget(parent) {}

bool PreviewPassthroughContainerView::pressGoesToIcon(const QPointF& globalPoint) const {
    if (m_passthroughExclusionView && m_passthroughExclusionView->isVisible()) {
        const QPoint local = m_passthroughExclusionView->mapFromGlobal(globalPoint.toPoint());
        if (m_passthroughExclusionView->rect().contains(local))
            return false;
    }
    if (!m_iconView || !window())
        return false;
    return m_iconView->passthroughTarget(globalPoint) != nullptr;
}

bool PreviewPassthroughContainerView::offerToIcon(QMouseEvent* event) {
    if (!pressGoesToIcon(event->globalPosition()))
        return false;
    QPointer<IconImageView> icon = m_iconView;
    return icon && icon->forwardPassthroughMouseEvent(event, this);
}

void PreviewPassthroughContainerView::mousePressEvent(QMouseEvent* event) {
    if (offerToIcon(event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool PreviewPassthroughContainerView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded)
        watchTree(static_cast<QChildEvent*>(event)->child());
    else if (isPress(event) && offerToIcon(static_cast<QMouseEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PreviewPassthroughContainerView::childEvent(QChildEvent* event) {
    if (event->added())
        watchTree(event->child());
    QWidget::childEvent(event);
}

void PreviewPassthroughContainerView::watchTree(QObject* object) {
    if (!object->isWidgetType())
        return;
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watchTree(child);
}

// --- PopoverCloseButton -------------------------------------------------------------------------

PopoverCloseButton::PopoverCloseButton(QWidget* parent) : OverlayActionButton(parent) {
    connect(this, &QAbstractButton::clicked, this, &PopoverCloseButton::closeAttachedPopover);
}

void PopoverCloseButton::closeAttachedPopover() {
    const QPointer<QWidget> popover = m_attachedPopover;
    if (!popover)
        return;
    if (auto* shelf = dynamic_cast<IconShelfContext*>(m_windowController.data()))
        shelf->unregisterActivePopover(popover);
    // The clean-up may close this button's popover and with it the button.
    const std::function<void()> onForceClose = m_onForceClose;
    if (onForceClose)
        onForceClose();
    if (popover)
        popover->close();
}

} // namespace kestrup
