#pragma once

// Whether the session bus answers at all, asked in a way that can give up.
// QDBusConnection::sessionBus() blocks without a limit on a bus that accepts
// the connection and then never answers, so start-up asks here first: it
// connects to the bus's socket itself, authenticates and says Hello, all
// within one deadline.

#include <QString>

namespace kestrup::instance {

struct SessionBusProbe {
    enum class Status {
        answered,    // the bus answered: connecting through Qt will not hang
        unreachable, // no bus could be connected to
        noAnswer,    // connected, but no answer within the time-out
        notProbed,   // no address this probe understands; Qt decides
    };
    Status status = Status::notProbed;
    QString error; // why, when not answered
};

// Probes the first Unix-socket address ("unix:path=" or "unix:abstract=") of
// a D-Bus address list, waiting at most `timeoutMs` in all. The other
// transports are not probed.
SessionBusProbe probeBusAddress(const QString& address, int timeoutMs);

// Probes the session bus: DBUS_SESSION_BUS_ADDRESS, or the socket "bus" in
// XDG_RUNTIME_DIR where the address is unset, as the D-Bus library finds it.
SessionBusProbe probeSessionBus(int timeoutMs);

} // namespace kestrup::instance
