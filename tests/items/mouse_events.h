#pragma once

// Mouse events sent straight to a widget, positioned in its own coordinates.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kestrup::test {

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& local,
                      Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent event(type, local, widget->window()->mapFromGlobal(global), global, button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, const QPointF& local, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, local, button, button);
}
inline void drag(QWidget* widget, const QPointF& local) {
    sendMouse(widget, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
}
inline void release(QWidget* widget, const QPointF& local, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

} // namespace kestrup::test
