#include "platform/secrets/secrets.h"

#include "platform/dispatch/dispatch.h"
#include "platform/sessionbus/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QStringList>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <memory>
#include <optional>

namespace kestrup {

namespace {

// The names under which a password store qtkeychain can use answers: the
// Secret Service, or KWallet where Plasma runs it without the Secret Service.
constexpr const char* kPasswordStoreNames[] = {"org.freedesktop.secrets", "org.kde.kwalletd6",
                                               "org.kde.kwalletd5"};
// A negative availability answer is kept this long before the bus is asked again.
constexpr double kNegativeProbeLifetime = 5.0;
// After a job that did not answer in time, the Secret Service is taken to be
// hung for this long: calls fail at once instead of each waiting out its own
// time-out on the caller's thread.
constexpr double kUnresponsiveLifetime = 30.0;

// What this process knows about items: a secret, or "no such item". Shared
// with the worker, which fills it in when a job ends, even after its caller
// stopped waiting.
struct Cache {
    QMutex mutex;
    QHash<QString, std::optional<QString>> items;

    static QString keyOf(const QString& service, const QString& account) {
        return service + QChar(0x1f) + account;
    }
};

struct Request {
    enum class Kind { read, write, remove };
    Kind kind = Kind::read;
    QString service;
    QString account;
    QString secret;
    std::shared_ptr<Cache> cache;

    // Written by the worker before `done` is signalled.
    Secrets::Status status = Secrets::Status::failed;
    QString result;
    dispatch::Semaphore done;
    // Keeps a virtual clock from timing the caller's wait out while the
    // worker is still busy with the job.
    std::unique_ptr<dispatch::ExternalWork> external;
};

// The one thread that talks to the Secret Service. The keychain library
// starts its jobs one at a time from a queue that lives in the thread of its
// first job, so every job of the process must come from this same thread; it
// runs for the life of the application.
class Worker {
public:
    static Worker* instance() {
        static Worker* worker = new Worker; // stopped by the post routine, never deleted
        return worker;
    }

    // False when the worker has stopped; the request is then answered at once.
    bool submit(const std::shared_ptr<Request>& request) {
        QMutexLocker lock(&m_mutex);
        if (m_stopped)
            return false;
        QMetaObject::invokeMethod(
            m_context,
            [this, request]() {
                m_queue.enqueue(request);
                startNext();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    Worker() {
        m_thread.setObjectName(QStringLiteral("kestrup-secrets"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        m_thread.start();
        qAddPostRoutine(&Worker::stopInstance);
    }

    static void stopInstance() { instance()->stop(); }

    void stop() {
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopped)
                return;
            m_stopped = true;
        }
        m_thread.quit();
        // A job stuck in the Secret Service must not hold up the exit forever.
        m_thread.wait(QDeadlineTimer(3000));
    }

    // Worker thread only.
    void startNext() {
        if (m_busy || m_queue.isEmpty())
            return;
        std::shared_ptr<Request> request = m_queue.dequeue();
        QKeychain::Job* job = nullptr;
        switch (request->kind) {
        case Request::Kind::read:
            job = new QKeychain::ReadPasswordJob(request->service, m_context);
            break;
        case Request::Kind::write: {
            auto* write = new QKeychain::WritePasswordJob(request->service, m_context);
            write->setTextData(request->secret);
            job = write;
            break;
        }
        case Request::Kind::remove:
            job = new QKeychain::DeletePasswordJob(request->service, m_context);
            break;
        }
        job->setKey(request->account);
        job->setAutoDelete(false);
        // Never let the library keep a secret in a settings file.
        job->setInsecureFallback(false);
        m_busy = true;
        QObject::connect(job, &QKeychain::Job::finished, m_context,
                         [this, request](QKeychain::Job* finished) {
                             complete(*request, finished);
                             finished->deleteLater();
                             request->done.signal();
                             request->external.reset();
                             m_busy = false;
                             startNext();
                         });
        job->start();
    }

    static void complete(Request& request, QKeychain::Job* job) {
        const QString key = Cache::keyOf(request.service, request.account);
        const QKeychain::Error error = job->error();
        QMutexLocker lock(&request.cache->mutex);
        auto& items = request.cache->items;
        switch (request.kind) {
        case Request::Kind::read:
            if (error == QKeychain::NoError) {
                request.status = Secrets::Status::found;
                request.result = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
                items.insert(key, request.result);
            } else if (error == QKeychain::EntryNotFound) {
                request.status = Secrets::Status::notFound;
                items.insert(key, std::nullopt);
            } else {
                request.status = Secrets::Status::failed;
            }
            break;
        case Request::Kind::write:
            if (error == QKeychain::NoError) {
                request.status = Secrets::Status::found;
                items.insert(key, request.secret);
            } else {
                request.status = Secrets::Status::failed;
                items.remove(key); // the item's state is unknown now
            }
            break;
        case Request::Kind::remove:
            if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) {
                request.status = Secrets::Status::notFound;
                items.insert(key, std::nullopt);
            } else {
                request.status = Secrets::Status::failed;
                items.remove(key);
            }
            break;
        }
    }

    QThread m_thread;
    QObject* m_context = nullptr;
    QMutex m_mutex;
    bool m_stopped = false;
    // Worker thread only.
    QQueue<std::shared_ptr<Request>> m_queue;
    bool m_busy = false;
};

} // namespace

struct Secrets::Impl {
    Options options;
    std::shared_ptr<Cache> cache = std::make_shared<Cache>();

    QMutex availabilityMutex;
    bool available = false;
    bool probed = false;
    double lastProbe = 0;

    QMutex responsivenessMutex;
    std::optional<double> unresponsiveUntil; // uptime

    bool isUnresponsive() {
        QMutexLocker lock(&responsivenessMutex);
        if (unresponsiveUntil && dispatch::uptime() >= *unresponsiveUntil)
            unresponsiveUntil.reset();
        return unresponsiveUntil.has_value();
    }

    void markUnresponsive() {
        QMutexLocker lock(&responsivenessMutex);
        unresponsiveUntil = dispatch::uptime() + kUnresponsiveLifetime;
    }

    // Runs one job and waits for it; the cache is updated by the worker.
    Lookup run(Request::Kind kind, const QString& service, const QString& account,
               const QString& secret = {}) {
        if (isUnresponsive())
            return {Status::failed, {}};
        auto request = std::make_shared<Request>();
        request->kind = kind;
        request->service = service;
        request->account = account;
        request->secret = secret;
        request->cache = cache;
        request->external = std::make_unique<dispatch::ExternalWork>();
        if (!Worker::instance()->submit(request))
            return {Status::failed, {}};
        if (!request->done.wait(options.timeoutSeconds)) {
            markUnresponsive();
            return {Status::failed, {}};
        }
        return {request->status, request->result};
    }

    std::optional<std::optional<QString>> cached(const QString& service, const QString& account) {
        QMutexLocker lock(&cache->mutex);
        const auto it = cache->items.constFind(Cache::keyOf(service, account));
        if (it == cache->items.cend())
            return std::nullopt;
        return *it;
    }
};

Secrets& Secrets::shared() {
    static Secrets* secrets = new Secrets; // lives as long as the process
    return *secrets;
}

Secrets::Secrets() : Secrets(Options{}) {}

Secrets::Secrets(Options options) : d(std::make_unique<Impl>()) {
    d->options = std::move(options);
    if (!d->options.availabilityProbe) {
        const double timeout = d->options.timeoutSeconds;
        d->options.availabilityProbe = [timeout]() { return probeSessionBus(timeout); };
    }
}

Secrets::~Secrets() = default;

bool Secrets::isAvailable() {
    QMutexLocker lock(&d->availabilityMutex);
    if (d->available)
        return true;
    const double now = dispatch::uptime();
    if (d->probed && now - d->lastProbe < kNegativeProbeLifetime)
        return false;
    d->available = d->options.availabilityProbe();
    d->probed = true;
    d->lastProbe = now;
    return d->available;
}

Secrets::Lookup Secrets::lookup(const QString& service, const QString& account) {
    if (const auto known = d->cached(service, account)) {
        if (*known)
            return {Status::found, **known};
        return {Status::notFound, {}};
    }
    if (!isAvailable())
        return {Status::unavailable, {}};
    return d->run(Request::Kind::read, service, account);
}

std::optional<QString> Secrets::read(const QString& service, const QString& account) {
    Lookup result = lookup(service, account);
    if (result.status != Status::found)
        return std::nullopt;
    return result.secret;
}

bool Secrets::write(const QString& service, const QString& account, const QString& secret) {
    if (!isAvailable())
        return false;
    return d->run(Request::Kind::write, service, account, secret).status == Status::found;
}

bool Secrets::remove(const QString& service, const QString& account) {
    if (!isAvailable())
        return false;
    return d->run(Request::Kind::remove, service, account).status == Status::notFound;
}

bool Secrets::hasPassword(const QString& service, const QString& account) {
    return lookup(service, account).status == Status::found;
}

bool Secrets::probeSessionBus(double timeoutSeconds) {
    // A bus that start-up found silent would hold this thread without a limit.
    if (!sessionbus::usable())
        return false;
    static std::atomic<int> probeNumber{0};
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // A private connection to the address of the moment, so a bus that went
    // away (or a changed address) is noticed; without an address the default
    // session bus decides.
    const QString connectionName = QStringLiteral("kestrup-secrets-probe-%1").arg(probeNumber.fetch_add(1));
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::sessionBus()
                                            : QDBusConnection::connectToBus(address, connectionName);
    bool owned = false;
    if (bus.isConnected()) {
        // One question for all the names, so a slow bus costs one time-out.
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(timeoutSeconds * 1000));
        if (reply.type() == QDBusMessage::ReplyMessage) {
            const QStringList names = reply.arguments().value(0).toStringList();
            for (const char* name : kPasswordStoreNames)
                owned = owned || names.contains(QLatin1String(name));
        }
    }
    if (!address.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
    return owned;
}

} // namespace kestrup
