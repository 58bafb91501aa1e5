#pragma once

// Local event monitors: handlers that see the program's own mouse, scroll
// and key events before its windows do. One application event filter serves
// every monitor; each registration answers a token that removes it.
//
// A handler gets the event and answers the event to pass on, or nullptr to
// swallow it. Monitors run in the order they were added; one that swallows an
// event stops the rest. Main thread only.

#include <QEvent>
#include <QFlags>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace kestrup::input {

enum class LocalEventKind {
    leftMouseDown = 0x1,
    leftMouseUp = 0x2,
    rightMouseDown = 0x4,
    rightMouseUp = 0x8,
    otherMouseDown = 0x10,
    otherMouseUp = 0x20,
    mouseMoved = 0x40,
    scrollWheel = 0x80,
    keyDown = 0x100,
    keyUp = 0x200,
};
Q_DECLARE_FLAGS(LocalEventMask, LocalEventKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocalEventMask)

// The kind of a Qt event as the monitors see it; none for events they do not
// cover.
std::optional<LocalEventKind> localEventKind(const QEvent& event);

class LocalEventMonitors {
public:
    using Handler = std::function<QEvent*(QEvent* event)>;
    // 0 is never a valid token.
    using Token = quint64;

    // The program's one registry.
    static LocalEventMonitors& shared();

    LocalEventMonitors();
    ~LocalEventMonitors();
    LocalEventMonitors(const LocalEventMonitors&) = delete;
    LocalEventMonitors& operator=(const LocalEventMonitors&) = delete;

    Token add(LocalEventMask mask, Handler handler);
    // Removing an unknown or already removed token does nothing.
    void remove(Token token);
    bool contains(Token token) const;
    int count() const;

    // Runs the monitors of the event's kind; false when one swallowed it.
    // The application filter calls this once per event, for the event's
    // window; tests call it directly.
    bool deliver(QEvent* event);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup::input
