#include "app/items/shelf_paging_affordance_button.h"

#include "app/foundation/geometry.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace kestrup {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString shortNumber(double value) {
    return QString::number(value, 'g', 15);
}

QString pointText(const std::optional<QPointF>& point) {
    if (!point)
        return QStringLiteral("nil");
    return QStringLiteral("{%1, %2}").arg(shortNumber(point->x()), shortNumber(point->y()));
}

// A point in a window's coordinates, "{x, y}".
QString windowPointText(const QPointF& point) {
    return pointText(point);
}

bool isPressOrRelease(const QMouseEvent* event) {
    if (!event)
        return false;
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
           event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

ShelfPagingAffordanceButton::ShelfPagingAffordanceButton(QWidget* parent) : QPushButton(parent) {
    updateTrackingAreas();
}

void ShelfPagingAffordanceButton::traceHitDebug(const QString& event, const std::optional<QPointF>& point,
                                                bool force, const QString& extra) {
    if (!debugModeEnabled.load())
        return;
    if (!force && !isPressOrRelease(m_currentEvent))
        return;
    const QString pointString = pointText(point);
    const QString frame = standardRectDescription(QRectF(geometry()));
    if (m_onClickDebug) {
        m_onClickDebug(event, QStringLiteral("hidden:%1 enabled:%2 alpha:%3 frame:%4 point:%5 %6")
                                  .arg(boolText(isHidden()), boolText(isEnabled()),
                                       decimalDescription(windowOpacity()), frame, pointString, extra));
    }
    logMessage(QStringLiteral("SHELF_AFFORDANCE_HIT_DEBUG | shelf:%1 event:%2 hidden:%3 enabled:%4 bounds:%5 "
                              "frame:%6 point:%7 extra:%8")
                   .arg(m_debugName, event, boolText(isHidden()), boolText(isEnabled()),
                        standardRectDescription(QRectF(rect())), frame, pointString, extra),
               LogMessageType::debug);
}

QWidget* ShelfPagingAffordanceButton::hitTest(const QPointF& pointInSuperview) {
    const bool inside = isVisible() && rectContains(QRectF(geometry()), pointInSuperview);
    if (!inside) {
        traceHitDebug(QStringLiteral("hitTest.superMiss"), pointInSuperview, false, QString());
        return nullptr;
    }
    const QPointF windowPoint = parentWidget() ? parentWidget()->mapTo(window(), pointInSuperview)
                                               : mapTo(window(), pointInSuperview);
    if (m_shouldPassThroughAtWindowPoint && m_shouldPassThroughAtWindowPoint(windowPoint)) {
        traceHitDebug(QStringLiteral("hitTest.passThrough"), pointInSuperview, false,
                      QStringLiteral("windowPoint:") + windowPointText(windowPoint));
        return nullptr;
    }
    traceHitDebug(QStringLiteral("hitTest.accept"), pointInSuperview, false,
                  QStringLiteral("windowPoint:%1 hit:%2")
                      .arg(windowPointText(windowPoint),
                           QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1)));
    return this;
}

void ShelfPagingAffordanceButton::updateTrackingAreas() {
    // Mouse tracking and enter/leave events over the visible rectangle stand
    // in for the one tracking area.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_hoverTrackingArea = QRectF(rect());
}

void ShelfPagingAffordanceButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    updateTrackingAreas();
}

void ShelfPagingAffordanceButton::deliver(QWidget* receiver, QMouseEvent* event) {
    const QPointF global = event->globalPosition();
    QMouseEvent copy(event->type(), receiver->mapFromGlobal(global),
                     receiver->window()->mapFromGlobal(global), global, event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(receiver, &copy);
}

bool ShelfPagingAffordanceButton::forwardBelow(QMouseEvent* event) {
    QWidget* top = window();
    if (!top || top == this)
        return false;
    // Qt finds the widget under a point itself; the button steps out of the
    // way for the one look-up.
    const bool wasTransparent = testAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* below = top->childAt(top->mapFromGlobal(event->globalPosition().toPoint()));
    setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
    if (!below || below == this)
        return false;
    m_forwardTarget = below;
    deliver(below, event);
    return true;
}

void ShelfPagingAffordanceButton::mousePressEvent(QMouseEvent* event) {
    m_currentEvent = event;
    if (window() && !window()->isActiveWindow())
        traceHitDebug(QStringLiteral("acceptsFirstMouse"), std::nullopt, true,
                      QStringLiteral("accepted:true"));
    const QWidget* hit = hitTest(mapToParent(event->position()));
    if (!hit) {
        event->accept();
        forwardBelow(event);
        m_currentEvent = nullptr;
        return;
    }
    const QPointF point = event->position();
    const qlonglong windowNumber =
        window() && window()->effectiveWinId() ? static_cast<qlonglong>(window()->effectiveWinId()) : -1;
    traceHitDebug(QStringLiteral("mouseDown"), point, true,
                  QStringLiteral("eventWindow:%1 click:%2")
                      .arg(windowNumber)
                      .arg(event->type() == QEvent::MouseButtonDblClick ? 2 : 1));
    QPushButton::mousePressEvent(event);
    m_currentEvent = nullptr;
}

void ShelfPagingAffordanceButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ShelfPagingAffordanceButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_forwardTarget) {
        deliver(m_forwardTarget, event);
        return;
    }
    QPushButton::mouseMoveEvent(event);
}

void ShelfPagingAffordanceButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_forwardTarget) {
        const QPointer<QWidget> target = m_forwardTarget;
        m_forwardTarget = nullptr;
        if (target)
            deliver(target, event);
        return;
    }
    m_currentEvent = event;
    const QPointer<ShelfPagingAffordanceButton> self(this);
    const bool sends = isDown() && hitButton(event->position().toPoint());
    if (sends) {
        const int receivers = this->receivers(SIGNAL(clicked(bool)));
        traceHitDebug(QStringLiteral("sendAction.begin"), std::nullopt, true,
                      QStringLiteral("action:clicked target:%1")
                          .arg(receivers > 0 ? QString::fromLatin1(
                                                   parent() ? parent()->metaObject()->className() : "QObject")
                                             : QStringLiteral("nil")));
        QPushButton::mouseReleaseEvent(event);
        if (!self)
            return;
        traceHitDebug(QStringLiteral("sendAction.finished"), std::nullopt, true,
                      QStringLiteral("sent:") + boolText(receivers > 0));
    } else {
        QPushButton::mouseReleaseEvent(event);
        if (!self)
            return;
    }
    traceHitDebug(QStringLiteral("mouseDown.finished"), std::nullopt, true,
                  QStringLiteral("attached:") + boolText(parentWidget() != nullptr));
    m_currentEvent = nullptr;
}

void ShelfPagingAffordanceButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (m_isHovering)
        return;
    m_isHovering = true;
    if (m_onHoverChanged)
        m_onHoverChanged(true);
}

void ShelfPagingAffordanceButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!m_isHovering)
        return;
    m_isHovering = false;
    if (m_onHoverChanged)
        m_onHoverChanged(false);
}

} // namespace kestrup
