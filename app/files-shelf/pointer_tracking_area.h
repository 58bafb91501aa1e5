#pragma once

// A tracking area: a view's visible bounds that report the pointer entering,
// moving inside and leaving them, whatever lies on top of the view. Qt gives
// enter and leave events only to the topmost widget under the pointer; a list
// card lies under its icon and buttons and must still know when the pointer
// crosses its own edges. One application event filter watches the pointer for
// every area, at the window, before Qt picks the widget that gets the event.

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace kestrup {

class PointerTrackingArea {
public:
    struct Handlers {
        std::function<void()> m_entered;
        std::function<void()> m_moved; // only with `tracksMoves`
        std::function<void()> m_exited;
        // Runs while the pointer is inside, before a mouse or wheel event at the
        // global position reaches any widget of the window (for hit testing
        // that must be ready before Qt picks the receiver).
        std::function<void(const QPointF& globalPosition)> m_beforeMouseDelivery;
    };

    // The area starts inside when the pointer is inside now; no event is sent
    // for that, as a new area sends none.
    PointerTrackingArea(QWidget* owner, bool tracksMoves, Handlers handlers);
    ~PointerTrackingArea();
    PointerTrackingArea(const PointerTrackingArea&) = delete;
    PointerTrackingArea& operator=(const PointerTrackingArea&) = delete;

    QWidget* owner() const { return m_owner; }
    bool isPointerInside() const { return m_inside; }

    // The owner's bounds clipped by its ancestors (a scrolled list clips its
    // rows), in the owner's coordinates; empty while the owner is not shown.
    QRectF visibleRect() const;
    // A rectangle of its own (owner coordinates) in place of the visible
    // bounds; it may reach beyond the owner, though the pointer is only seen
    // while it is over one of the program's windows. None: the visible bounds.
    void setRect(const std::optional<QRectF>& rect) { m_rect = rect; }
    std::optional<QRectF> rect() const { return m_rect; }

private:
    friend class PointerTracker;
    bool contains(const QPointF& globalPosition) const;

    QPointer<QWidget> m_owner;
    bool m_tracksMoves;
    Handlers m_handlers;
    bool m_inside = false;
    std::optional<QRectF> m_rect;
};

} // namespace kestrup
