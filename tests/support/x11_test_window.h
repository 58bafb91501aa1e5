#pragma once

// A top-level window on the test display, made on a connection of its own as
// another program would make it, with the properties a dock or panel sets.
// The window is destroyed with the object.

#include "platform/x11/x11_clients.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace kestrup::test {

class X11TestWindow {
public:
    // A mapped window at `frame` (device pixels, root coordinates), of the
    // dock type when `dock` is set, claiming `processId` as its _NET_WM_PID.
    X11TestWindow(const QRect& frame, bool dock, std::optional<qint64> processId,
                  const QString& className = QStringLiteral("KestrupTestDock"));
    ~X11TestWindow();
    X11TestWindow(const X11TestWindow&) = delete;
    X11TestWindow& operator=(const X11TestWindow&) = delete;

    quint32 id() const;
    // Sets _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT to reserve `width` along
    // the whole of `edge`.
    void setStrut(ScreenEdge edge, int width, const QSize& rootSize);
    void moveTo(const QRect& frame);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup::test
