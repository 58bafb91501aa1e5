#include "app/items/pointer_hover_guards.h"

#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr double kMinimumSuppression = 0.35;
constexpr double kDisarmDistance = 6.0;
constexpr double kMenuWindowSlack = 10.0;
constexpr double kVisibleAlpha = 0.01;

void disarm(IconPreviewSuppression& record) {
    record.m_suppressedUntil = -1e300;
    record.m_armedWindowNumber.reset();
}

bool isVisibleView(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (w->isHidden())
            return false;
        if (w->isWindow())
            break;
    }
    const QVariant alpha = view->property("alpha");
    return !alpha.isValid() || alpha.toDouble() > kVisibleAlpha;
}

// Takes the first left-button drag or release the program receives.
class NextMouseEventCatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_caught || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool drag = event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton);
        const bool release = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
        if (!drag && !release)
            return false;
        m_caught = true;
        m_type = event->type();
        m_global = mouse->globalPosition();
        m_hasGlobal = true;
        if (auto* window = qobject_cast<QWindow*>(watched))
            m_global = window->mapToGlobal(mouse->position());
        else if (auto* widget = qobject_cast<QWidget*>(watched))
            m_global = widget->mapToGlobal(mouse->position());
        else
            m_hasGlobal = false;
        m_local = mouse->position();
        m_modifiers = mouse->modifiers();
        m_buttons = mouse->buttons();
        m_timestamp = mouse->timestamp();
        m_device = mouse->pointingDevice();
        if (m_loop)
            m_loop->quit();
        return true;
    }

    QEventLoop* m_loop = nullptr;
    bool m_caught = false;
    bool m_hasGlobal = false;
    QEvent::Type m_type = QEvent::None;
    QPointF m_global;
    QPointF m_local;
    Qt::KeyboardModifiers m_modifiers;
    Qt::MouseButtons m_buttons;
    quint64 m_timestamp = 0;
    const QPointingDevice* m_device = nullptr;
};

} // namespace

IconPreviewSuppression& iconPreviewSuppression() {
    static IconPreviewSuppression record;
    return record;
}

namespace hoverguards {
std::function<QPointF()>& pointerLocationSource() {
    static std::function<QPointF()> source = [] { return QPointF(QCursor::pos()); };
    return source;
}

quintptr windowNumber(const QWidget* window) {
    return reinterpret_cast<quintptr>(window ? window->window() : nullptr);
}
} // namespace hoverguards

void suppressIconPreviewsAfterClick(const QWidget* window) {
    if (!window)
        return;
    const double delay = std::max(kMinimumSuppression, settingValues().iconPreviewDelayInSecondsPref.get());
    IconPreviewSuppression& record = iconPreviewSuppression();
    record.m_armedClickLocation = hoverguards::pointerLocationSource()();
    record.m_suppressedUntil = dispatch::uptime() + delay;
    record.m_armedWindowNumber = hoverguards::windowNumber(window);
}

double remainingIconPreviewSuppression(const QWidget* window) {
    IconPreviewSuppression& record = iconPreviewSuppression();
    const double now = dispatch::uptime();
    if (now >= record.m_suppressedUntil) {
        disarm(record);
        return 0;
    }
    if (record.m_armedWindowNumber && window &&
        *record.m_armedWindowNumber != hoverguards::windowNumber(window))
        return 0;
    const QPointF offset = hoverguards::pointerLocationSource()() - record.m_armedClickLocation;
    if (std::hypot(offset.x(), offset.y()) > kDisarmDistance) {
        disarm(record);
        return 0;
    }
    return std::max(0.0, record.m_suppressedUntil - now);
}

bool isMenuOrPopupWindowUnderMouse() {
    const QPointF pointer = hoverguards::pointerLocationSource()();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QRectF grown =
            QRectF(window->frameGeometry())
                .adjusted(-kMenuWindowSlack, -kMenuWindowSlack, kMenuWindowSlack, kMenuWindowSlack);
        if (!grown.contains(pointer))
            continue;
        const QString name = QString::fromLatin1(window->metaObject()->className()).toLower();
        if (name.contains(QLatin1String("menu")) || name.contains(QLatin1String("popup")))
            return true;
    }
    return false;
}

bool isPointOverVisibleViews(const QWidget* excludedView, const QList<QWidget*>& views,
                             const QPointF& windowPoint) {
    if (excludedView && isVisibleView(excludedView)) {
        const QPointF local = excludedView->mapFrom(excludedView->window(), windowPoint);
        if (QRectF(excludedView->rect()).contains(local))
            return false;
    }
    for (const QWidget* view : views) {
        if (!view || !isVisibleView(view) || !view->parentWidget())
            continue;
        const QWidget* superview = view->parentWidget();
        const QPointF inSuperview = superview->mapFrom(superview->window(), windowPoint);
        if (QRectF(view->geometry()).contains(inSuperview))
            return true;
    }
    return false;
}

bool forwardNextMouseEvent(QWidget* fallbackWindow, QWidget* targetView, QWidget* targetWindow,
                           double timeoutSeconds) {
    if (!targetView)
        return false;
    QPointer<QWidget> target(targetView);
    QEventLoop loop;
    NextMouseEventCatcher catcher;
    catcher.m_loop = &loop;
    qApp->installEventFilter(&catcher);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(targetView, &QObject::destroyed, &loop, &QEventLoop::quit);
    timeout.start(static_cast<int>(std::lround(timeoutSeconds * 1000)));
    // An event already queued is taken without waiting.
    QCoreApplication::sendPostedEvents();
    if (!catcher.m_caught)
        loop.exec();
    qApp->removeEventFilter(&catcher);
    if (!catcher.m_caught || !target)
        return false;
    QPointF global = catcher.m_global;
    if (!catcher.m_hasGlobal && fallbackWindow)
        global = fallbackWindow->mapToGlobal(catcher.m_local);
    QWidget* window = targetWindow ? targetWindow : target->window();
    const QPointF inWindow = window->mapFromGlobal(global);
    const QPointF inView = target->mapFromGlobal(global);
    const Qt::MouseButton button =
        catcher.m_type == QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent forwarded(catcher.m_type, inView, inWindow, global, button, catcher.m_buttons,
                          catcher.m_modifiers,
                          catcher.m_device ? catcher.m_device : QPointingDevice::primaryPointingDevice());
    forwarded.setTimestamp(catcher.m_timestamp);
    QCoreApplication::sendEvent(target.data(), &forwarded);
    return true;
}

} // namespace kestrup
