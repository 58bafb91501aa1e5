#include "app/files-shelf/pointer_tracking_area.h"

#include "app/foundation/geometry.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace kestrup {

// Watches the pointer at every window of the program for the registered areas.
class PointerTracker : public QObject {
public:
    // Made with the first area; it lives as long as the application.
    static PointerTracker* shared() {
        if (!instance() && QCoreApplication::instance()) {
            instance() = new PointerTracker(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(instance());
        }
        return instance();
    }
    static QPointer<PointerTracker>& instance() {
        static QPointer<PointerTracker> tracker;
        return tracker;
    }

    void add(PointerTrackingArea* area) { m_areas.append(area); }
    void remove(PointerTrackingArea* area) { m_areas.removeAll(area); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every pointer event reaches the window first; the widgets' copies
        // that follow are the same motion seen again.
        if (!watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            pointerAt(window, static_cast<QMouseEvent*>(event)->globalPosition(),
                      event->type() == QEvent::MouseMove);
            break;
        case QEvent::Wheel:
            pointerAt(window, static_cast<QWheelEvent*>(event)->globalPosition(), false);
            break;
        case QEvent::Leave:
            pointerLeft(window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit PointerTracker(QObject* parent) : QObject(parent) {}

    static bool isIn(const PointerTrackingArea* area, const QWindow* window) {
        const QWidget* owner = area->m_owner;
        return owner && owner->isVisible() && owner->window()->windowHandle() == window;
    }

    // Handlers may add or remove areas (a card rebuilt on hover): each area
    // is checked to be still registered before it is used.
    void pointerAt(QWindow* window, const QPointF& global, bool moved) {
        const QList<PointerTrackingArea*> areas = m_areas;
        for (PointerTrackingArea* area : areas) {
            if (!m_areas.contains(area) || !isIn(area, window))
                continue;
            const bool inside = area->contains(global);
            const PointerTrackingArea::Handlers handlers = area->m_handlers;
            if (inside != area->m_inside) {
                area->m_inside = inside;
                const auto& handler = inside ? handlers.m_entered : handlers.m_exited;
                if (handler)
                    handler();
            } else if (inside && moved && area->m_tracksMoves && handlers.m_moved) {
                handlers.m_moved();
            }
            if (inside && m_areas.contains(area) && handlers.m_beforeMouseDelivery)
                handlers.m_beforeMouseDelivery(global);
        }
    }

    void pointerLeft(QWindow* window) {
        const QList<PointerTrackingArea*> areas = m_areas;
        for (PointerTrackingArea* area : areas) {
            if (!m_areas.contains(area) || !area->m_inside || !isIn(area, window))
                continue;
            area->m_inside = false;
            if (const auto handler = area->m_handlers.m_exited)
                handler();
        }
    }

    QList<PointerTrackingArea*> m_areas;
};

PointerTrackingArea::PointerTrackingArea(QWidget* owner, bool tracksMoves, Handlers handlers)
    : m_owner(owner), m_tracksMoves(tracksMoves), m_handlers(std::move(handlers)) {
    m_inside = contains(QCursor::pos());
    if (PointerTracker* tracker = PointerTracker::shared())
        tracker->add(this);
}

PointerTrackingArea::~PointerTrackingArea() {
    if (PointerTracker* tracker = PointerTracker::instance())
        tracker->remove(this);
}

QRectF PointerTrackingArea::visibleRect() const {
    if (!m_owner || !m_owner->isVisible())
        return {};
    // Walk up to the window, clipping by every ancestor's bounds.
    QRectF visible = m_owner->rect();
    QPointF offset; // the owner's origin in the current ancestor
    for (const QWidget* widget = m_owner; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        offset += widget->pos();
        const QRectF parentBounds = QRectF(widget->parentWidget()->rect()).translated(-offset);
        visible = visible.intersected(parentBounds);
    }
    return visible;
}

bool PointerTrackingArea::contains(const QPointF& globalPosition) const {
    if (!m_owner)
        return false;
    return rectContains(m_rect.value_or(visibleRect()), m_owner->mapFromGlobal(globalPosition));
}

} // namespace kestrup
