// Requests from outside: the URLs and files the single instance receives,
// the quick-action payload signal and the actions, all handed to the shelves
// the delegate holds.

#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/external_actions.h"
#include "platform/sessionbus/session_bus.h"
#include "platform/surface/outside_surface.h"

#include <QDBusConnection>
#include <QDBusError>

namespace kestrup {

namespace {

bool connectPayloadSignal(QObject* receiver, bool observe) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString interface = QString::fromLatin1(surface::kPayloadSignalInterface);
    const QString member = QString::fromLatin1(surface::kPayloadSignalMember);
    // Any sender, any object.
    const char* slot = SLOT(handleQuickActionPayloadNotification(QVariantMap));
    return observe
               ? bus.connect(QString(), QString(), interface, member, QStringLiteral("a{sv}"), receiver, slot)
               : bus.disconnect(QString(), QString(), interface, member, QStringLiteral("a{sv}"), receiver,
                                slot);
}

} // namespace

ExternalActions& AppDelegate::externalActions() {
    if (!m_externalActions) {
        RequestTargets targets;
        targets.filesShelves = [this] {
            QList<std::shared_ptr<FilesShelfController>> shelves;
            if (m_filesWindowController)
                shelves.append(m_filesWindowController);
            return shelves;
        };
        targets.screenshotsShelf = [this] { return m_screenshotsAndDownloadsWindowController; };
        targets.dropShelves = [this] { return m_services.m_dropShelfManager; };
        m_externalActions = std::make_unique<ExternalActions>(std::move(targets));
    }
    return *m_externalActions;
}

void AppDelegate::handleOpenedURLs(const QStringList& urls) {
    externalActions().router().handleOpenedURLs(urls);
}

void AppDelegate::registerExternalRequestHandlers() {
    if (sessionbus::usable() && QDBusConnection::sessionBus().isConnected()) {
        connectPayloadSignal(this, false);
        if (!connectPayloadSignal(this, true))
            logMessage(QStringLiteral("Error: cannot observe the quick-action payload signal: ") +
                       QDBusConnection::sessionBus().lastError().message());
    }
    m_services.m_statusMenu->registerExternalRequestHandlers();
}

void AppDelegate::handleQuickActionPayloadNotification(const QVariantMap& userInfo) {
    externalActions().router().payloadReader().readQuickActionPayloadFromNotification(userInfo);
}

} // namespace kestrup
