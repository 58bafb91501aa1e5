#pragma once

// The single instance per user session: owning the bus name, handing a
// request over to the owner, and waiting in line for the name.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace kestrup::instance {

enum class NameClaim {
    owned,          // this connection owns the name now
    ownedElsewhere, // another process owns it (only without queueing)
    queued,         // in line behind the owner (only with queueing)
    failed,         // the bus refused the request
};

// Requests the program's bus name. With `queue`, waits in line behind the
// current owner; replacement is never allowed either way, so a running
// instance keeps its name until it lets go.
NameClaim claimBusName(const QDBusConnection& bus, bool queue, QString* error = nullptr);

struct HandOverResult {
    enum class Status {
        delivered,  // the instance answered
        noInstance, // nobody owns the name
        noAnswer,   // no answer within the time-out
        refused,    // the owner answered with an error
    };
    Status status = Status::delivered;
    QString error; // the bus error, when not delivered
};

// Hands the URL texts to the instance that owns the bus name (Open), or
// activates it when there are none (Activate). Blocks up to `timeoutMs`.
HandOverResult handOver(const QDBusConnection& bus, const QStringList& urls, int timeoutMs);

// Reports once when the connection comes to own the program's bus name.
// Create it before queueing, so that the hand-over cannot slip past.
class BusNameWaiter : public QObject {
    Q_OBJECT
public:
    explicit BusNameWaiter(const QDBusConnection& bus, QObject* parent = nullptr);
    bool ownsName() const;

Q_SIGNALS:
    void acquired();

private:
    void check(const QString& newOwner);

    QDBusConnection m_bus;
    bool m_reported = false;
};

} // namespace kestrup::instance
