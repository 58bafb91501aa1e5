#pragma once

// An X11 client list for tests: the clients, the work area and the root size
// are plain values a test sets. Install it with `install()`; the destructor
// puts the system's list back.

#include "platform/x11/x11_clients.h"

namespace kestrup::test {

class FakeX11ClientList : public X11ClientList {
public:
    ~FakeX11ClientList() override;
    void install();
    void uninstall();

    // A dock-type window of process `processId` with `frame` (device pixels)
    // reserving `strut` along `edge` of a root window of `rootSize`; no
    // strut when `strut` is 0.
    static X11Client dockWindow(quint32 window, qint64 processId, const QRect& frame, ScreenEdge edge,
                                int strut, const QSize& rootSize = QSize(1920, 1080));
    // An ordinary window of process `processId`.
    static X11Client window(quint32 window, qint64 processId, const QString& className = QString(),
                            bool hidden = false);

    // Replace the values and announce the change.
    void setClients(const QList<X11Client>& clients);
    void setWorkArea(const std::optional<QRect>& area);
    void setRootSize(const QSize& size) { m_rootSize = size; }
    void setAvailable(bool available) { m_available = available; }

    bool isAvailable() const override { return m_available; }
    QList<X11Client> clients() const override { return m_clients; }
    std::optional<QRect> workArea() const override { return m_workArea; }
    QSize rootSize() const override { return m_rootSize; }

private:
    bool m_installed = false;
    bool m_available = true;
    QList<X11Client> m_clients;
    std::optional<QRect> m_workArea;
    QSize m_rootSize = QSize(1920, 1080);
};

} // namespace kestrup::test
