#pragma once

// The paging arrow of both shelves: an ordinary button whose owner can
// declare points where a press belongs to whatever lies below it (the press,
// and the moves and release that follow, are handed to that widget). It
// reports hover changes, takes the first click of an inactive window, and in
// debug mode traces every hit test and click.

#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRectF>

#include <functional>
#include <optional>

namespace kestrup {

class ShelfPagingAffordanceButton : public QPushButton {
    Q_OBJECT

public:
    explicit ShelfPagingAffordanceButton(QWidget* parent = nullptr);

    QString m_debugName = QStringLiteral("unknown");
    std::function<void(const QString& event, const QString& details)> m_onClickDebug;
    // Takes a point in the window's coordinates.
    std::function<bool(const QPointF& windowPoint)> m_shouldPassThroughAtWindowPoint;
    std::function<void(bool hovering)> m_onHoverChanged;
    std::optional<QRectF> m_hoverTrackingArea;
    bool m_isHovering = false;

    // The widget that takes a press at `pointInSuperview`: this button, or
    // none (outside it, or where its owner lets the press through).
    QWidget* hitTest(const QPointF& pointInSuperview);
    void updateTrackingAreas();
    void traceHitDebug(const QString& event, const std::optional<QPointF>& point, bool force,
                       const QString& extra);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Hands `event` to the widget below the button at its position; false
    // when there is none.
    bool forwardBelow(QMouseEvent* event);
    void deliver(QWidget* receiver, QMouseEvent* event);

    QPointer<QWidget> m_forwardTarget; // takes the rest of a passed-through press
    const QMouseEvent* m_currentEvent = nullptr;
};

} // namespace kestrup
