#include "platform/application/single_instance.h"

#include "platform/surface/outside_surface.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace kestrup::instance {

namespace {

const QString kBusName = QString::fromLatin1(surface::kBusName);

} // namespace

NameClaim claimBusName(const QDBusConnection& bus, bool queue, QString* error) {
    QDBusConnectionInterface* interface = bus.interface();
    if (!interface) {
        if (error)
            *error = QStringLiteral("not connected to the bus");
        return NameClaim::failed;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = interface->registerService(
        kBusName, queue ? QDBusConnectionInterface::QueueService : QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        if (error)
            *error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
        return NameClaim::failed;
    }
    switch (reply.value()) {
    case QDBusConnectionInterface::ServiceRegistered:
        return NameClaim::owned;
    case QDBusConnectionInterface::ServiceQueued:
        return NameClaim::queued;
    case QDBusConnectionInterface::ServiceNotRegistered:
        break;
    }
    return NameClaim::ownedElsewhere;
}

HandOverResult handOver(const QDBusConnection& bus, const QStringList& urls, int timeoutMs) {
    const QString interface = QString::fromLatin1(surface::kApplicationInterface);
    const QString path = QString::fromLatin1(surface::kObjectPath);
    QDBusMessage message;
    if (urls.isEmpty()) {
        message = QDBusMessage::createMethodCall(kBusName, path, interface,
                                                 QString::fromLatin1(surface::kActivateMethod));
        message << QVariantMap();
    } else {
        message = QDBusMessage::createMethodCall(kBusName, path, interface,
                                                 QString::fromLatin1(surface::kOpenMethod));
        message << urls << QVariantMap();
    }
    // The caller decides whether to start an instance; the bus must not.
    message.setAutoStartService(false);

    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    HandOverResult result;
    if (reply.type() == QDBusMessage::ReplyMessage)
        return result;

    const QDBusError error(reply);
    result.error = error.name() + QStringLiteral(": ") + error.message();
    if (error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        result.status = HandOverResult::Status::noInstance;
        return result;
    }
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        result.status = HandOverResult::Status::noInstance;
        break;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        result.status = HandOverResult::Status::noAnswer;
        break;
    default:
        result.status = HandOverResult::Status::refused;
        break;
    }
    return result;
}

BusNameWaiter::BusNameWaiter(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    auto* watcher = new QDBusServiceWatcher(kBusName, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) { check(newOwner); });
}

bool BusNameWaiter::ownsName() const {
    QDBusConnectionInterface* interface = m_bus.interface();
    if (!interface)
        return false;
    const QDBusReply<QString> owner = interface->serviceOwner(kBusName);
    return owner.isValid() && owner.value() == m_bus.baseService();
}

void BusNameWaiter::check(const QString& newOwner) {
    if (m_reported || newOwner != m_bus.baseService())
        return;
    m_reported = true;
    Q_EMIT acquired();
}

} // namespace kestrup::instance
