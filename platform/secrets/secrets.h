#pragma once

// Secrets (passwords, API keys) kept in the desktop's Secret Service, the
// program's only password store: one item per service and account. Nothing
// here ever writes a secret anywhere else: without a Secret Service every
// write fails and every read finds nothing.
//
// The calls are synchronous but never spin an event loop on the caller's
// thread: the Secret Service jobs run on a worker thread of their own, and the
// caller waits for the answer at most a short time-out. Jobs run one at a time
// in the order they were asked for, so writes to one account land in order.
// Once a job has not answered in time, the Secret Service counts as hung for
// 30 seconds (on the platform clock): jobs asked for meanwhile fail at once
// without being started.
// What was read is kept for the rest of the process, so repeated questions
// (menus ask whether a password exists each time they are built) cost nothing.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class Secrets {
public:
    enum class Status {
        found,       // the item exists; `secret` holds it
        notFound,    // the Secret Service answered that there is no such item
        unavailable, // no Secret Service is reachable
        failed,      // the Secret Service did not answer in time or reported an error
    };

    struct Lookup {
        Status status = Status::failed;
        QString secret;
        bool isFound() const { return status == Status::found; }
    };

    struct Options {
        // How long a caller waits for one answer of the Secret Service.
        double timeoutSeconds = 2.0;
        // Whether a Secret Service is reachable; the default asks the session
        // bus (see probeSessionBus).
        std::function<bool()> availabilityProbe;
    };

    // The instance the program uses; stopped when the application object goes.
    static Secrets& shared();

    Secrets();
    explicit Secrets(Options options);
    ~Secrets();
    Secrets(const Secrets&) = delete;
    Secrets& operator=(const Secrets&) = delete;

    // Whether a Secret Service is reachable. A positive answer is kept; a
    // negative one is asked again after a few seconds.
    bool isAvailable();

    Lookup lookup(const QString& service, const QString& account);
    std::optional<QString> read(const QString& service, const QString& account);
    // True once the Secret Service confirmed the write.
    bool write(const QString& service, const QString& account, const QString& secret);
    // True once the item is gone (an item that did not exist counts as gone).
    bool remove(const QString& service, const QString& account);
    // Whether the item exists, from what this process already knows when it can.
    bool hasPassword(const QString& service, const QString& account);

    // The default availability test: the session bus named by
    // DBUS_SESSION_BUS_ADDRESS at the time of the call (the default session
    // bus when unset) has an owner of "org.freedesktop.secrets", or of the
    // KWallet daemon ("org.kde.kwalletd6", "org.kde.kwalletd5") that
    // qtkeychain uses on Plasma without a Secret Service.
    static bool probeSessionBus(double timeoutSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrup
