#pragma once

// The system's client list over an xcb connection of its own. Internal to
// platform/x11: code uses X11ClientList::shared().

#include "platform/x11/x11_clients.h"

#include <memory>

namespace kestrup {

class XcbClientList final : public X11ClientList {
public:
    XcbClientList();
    ~XcbClientList() override;

    // Connects, reads the list and starts following its changes, the first
    // time it is called with Qt's xcb platform running; later calls do
    // nothing.
    void start();

    bool isAvailable() const override;
    QList<X11Client> clients() const override;
    std::optional<QRect> workArea() const override;
    QSize rootSize() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup
