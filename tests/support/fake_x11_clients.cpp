#include "tests/support/fake_x11_clients.h"

namespace kestrup::test {

FakeX11ClientList::~FakeX11ClientList() {
    uninstall();
}

void FakeX11ClientList::install() {
    X11ClientList::setSharedForTesting(this);
    m_installed = true;
}

void FakeX11ClientList::uninstall() {
    if (!m_installed)
        return;
    X11ClientList::setSharedForTesting(nullptr);
    m_installed = false;
}

X11Client FakeX11ClientList::dockWindow(quint32 window, qint64 processId, const QRect& frame, ScreenEdge edge,
                                        int strut, const QSize& rootSize) {
    X11Client client;
    client.m_window = window;
    client.m_processId = processId;
    client.m_className = QStringLiteral("Dock");
    client.m_isDock = true;
    client.m_frame = frame;
    if (strut > 0)
        client.m_strut = X11Strut::wholeEdge(edge, strut, rootSize);
    return client;
}

X11Client FakeX11ClientList::window(quint32 window, qint64 processId, const QString& className, bool hidden) {
    X11Client client;
    client.m_window = window;
    client.m_processId = processId;
    client.m_className = className;
    client.m_frame = QRect(100, 100, 800, 600);
    client.m_hidden = hidden;
    return client;
}

void FakeX11ClientList::setClients(const QList<X11Client>& clients) {
    m_clients = clients;
    Q_EMIT clientsChanged();
    Q_EMIT strutsChanged();
}

void FakeX11ClientList::setWorkArea(const std::optional<QRect>& area) {
    m_workArea = area;
    Q_EMIT strutsChanged();
}

} // namespace kestrup::test
