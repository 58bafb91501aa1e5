#include "platform/systemevents/system_events.h"

#include "platform/dock/dock.h"
#include "platform/sessionbus/session_bus.h"
#include "platform/syslog/system_log.h"
#include "platform/workspace/applications.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <unistd.h>
#include <xcb/xcb.h>

namespace kestrup {

namespace {

const QString kLogin1Service = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kLogin1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogin1Session = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

SystemEvents*& installedEvents() {
    static SystemEvents* events = nullptr;
    return events;
}

void logLine(const QString& message) {
    syslog::write(syslog::programSubsystem, QStringLiteral("systemevents"), message);
}

// The bus at the address the environment names, else the bus of that type:
// read afresh for each connection, so the address can be pointed elsewhere.
QDBusConnection connectBus(QDBusConnection::BusType type, const char* addressVariable, const QString& name) {
    const QByteArray address = qgetenv(addressVariable);
    if (!address.isEmpty())
        return QDBusConnection::connectToBus(QString::fromUtf8(address), name);
    return QDBusConnection::connectToBus(type, name);
}

// logind's object path of a session id: letters kept, a leading digit and
// every other character as "_" and two hex digits.
QString sessionPathOf(const QByteArray& sessionId) {
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    for (qsizetype i = 0; i < sessionId.size(); ++i) {
        const char c = sessionId[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || (digit && i > 0))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(uint(quint8(c)), 2, 16, QLatin1Char('0'));
    }
    return path;
}

} // namespace

struct SystemEventSources::Private {
    X11ClientList& m_clients;
    Dock& m_dock;
    // The processes with client windows, and what they launched as.
    QHash<qint64, ApplicationIdentity> m_running;
    QSet<quint32> m_fullScreen;

    std::optional<xcb::OwnConnection> m_x;
    xcb_atom_t m_currentDesktopAtom = XCB_ATOM_NONE;
    std::optional<quint32> m_currentDesktop;
    std::unique_ptr<QSocketNotifier> m_notifier;

    QString m_systemBusName;
    // This process's logind session; empty until logind has named it.
    QString m_sessionPath;
    QString m_sessionBusName;

    Private(X11ClientList& clients, Dock& dock) : m_clients(clients), m_dock(dock) {}
};

namespace {

struct ClientScan {
    // Each process's first window, in the list's order.
    QList<X11Client> m_applicationWindows;
    QSet<quint32> m_fullScreen;
};

ClientScan scanClients(const QList<X11Client>& clients) {
    ClientScan scan;
    QSet<qint64> seen;
    const qint64 ownProcess = QCoreApplication::applicationPid();
    for (const X11Client& client : clients) {
        if (client.m_fullScreen)
            scan.m_fullScreen.insert(client.m_window);
        // Docks and panels are the desktop's own; the Dock's window launches
        // as the Dock below.
        if (client.m_isDock || !client.m_processId || *client.m_processId == ownProcess)
            continue;
        if (seen.contains(*client.m_processId))
            continue;
        seen.insert(*client.m_processId);
        scan.m_applicationWindows.append(client);
    }
    return scan;
}

ApplicationIdentity identityOf(const X11Client& client) {
    const WindowClass windowClass{client.m_instanceName, client.m_className};
    const qint64 processId = client.m_processId.value_or(0);
    ApplicationIdentity identity;
    if (const std::optional<InstalledApplication> application = applicationOfWindow(windowClass, processId))
        identity.m_bundleIdentifier = application->m_bundleIdentifier;
    identity.m_processId = processId;
    identity.m_name = applicationNameOfWindow(windowClass, processId);
    return identity;
}

ApplicationIdentity dockIdentity(const DockWindow& window) {
    return ApplicationIdentity{QString::fromLatin1(kDockBundleIdentifier), window.m_processId.value_or(0),
                               QStringLiteral("Dock")};
}

} // namespace

SystemEvents& SystemEvents::shared() {
    if (SystemEvents* events = installedEvents())
        return *events;
    // Used until the process ends.
    static SystemEvents* system = new SystemEventSources(X11ClientList::shared(), Dock::shared());
    return *system;
}

void SystemEvents::setSharedForTesting(SystemEvents* events) {
    installedEvents() = events;
}

SystemEventSources::SystemEventSources(X11ClientList& clients, Dock& dock, QObject* parent)
    : SystemEvents(parent), d(std::make_unique<Private>(clients, dock)) {
    // --- applications and full screen: the client list ---
    {
        const ClientScan scan = scanClients(clients.clients());
        // What runs already did not launch now.
        for (const X11Client& client : scan.m_applicationWindows)
            d->m_running.insert(*client.m_processId, identityOf(client));
        d->m_fullScreen = scan.m_fullScreen;
    }
    connect(&clients, &X11ClientList::clientsChanged, this, [this] {
        const ClientScan scan = scanClients(d->m_clients.clients());
        QSet<qint64> present;
        for (const X11Client& client : scan.m_applicationWindows) {
            present.insert(*client.m_processId);
            if (d->m_running.contains(*client.m_processId))
                continue;
            const ApplicationIdentity identity = identityOf(client);
            d->m_running.insert(*client.m_processId, identity);
            Q_EMIT applicationLaunched(identity);
        }
        QList<qint64> gone;
        for (auto it = d->m_running.cbegin(); it != d->m_running.cend(); ++it) {
            if (!present.contains(it.key()))
                gone.append(it.key());
        }
        std::sort(gone.begin(), gone.end());
        for (const qint64 processId : gone)
            Q_EMIT applicationTerminated(d->m_running.take(processId));
        if (scan.m_fullScreen != d->m_fullScreen) {
            d->m_fullScreen = scan.m_fullScreen;
            Q_EMIT activeSpaceChanged();
        }
    });

    // --- the Dock ---
    connect(&dock, &Dock::dockWindowAppeared, this,
            [this](const DockWindow& window) { Q_EMIT applicationLaunched(dockIdentity(window)); });
    connect(&dock, &Dock::dockWindowWent, this,
            [this](const DockWindow& window) { Q_EMIT applicationTerminated(dockIdentity(window)); });

    // --- the current desktop: the root window's property, on a connection of our own ---
    d->m_x = xcb::openOwnConnection();
    if (d->m_x) {
        xcb_connection_t* connection = d->m_x->connection;
        const char* const names[] = {"_NET_CURRENT_DESKTOP"};
        xcb::internAtoms(connection, names, 1, &d->m_currentDesktopAtom);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, d->m_x->root, XCB_CW_EVENT_MASK, &mask);
        const auto readDesktop = [this]() -> std::optional<quint32> {
            xcb_connection_t* x = d->m_x->connection;
            const auto property = xcb::reply<xcb_get_property_reply_t>(
                x, xcb_get_property_reply,
                xcb_get_property(x, 0, d->m_x->root, d->m_currentDesktopAtom, XCB_ATOM_CARDINAL, 0, 1));
            const std::vector<quint32> values = xcb::cardinals(property.get());
            return values.empty() ? std::nullopt : std::optional(values.front());
        };
        d->m_currentDesktop = readDesktop();
        d->m_notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        connect(d->m_notifier.get(), &QSocketNotifier::activated, this, [this, readDesktop] {
            xcb_connection_t* x = d->m_x->connection;
            if (xcb_connection_has_error(x)) {
                d->m_notifier.reset();
                return;
            }
            bool changed = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                    reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom ==
                        d->m_currentDesktopAtom)
                    changed = true;
                std::free(event);
            }
            if (!changed)
                return;
            const std::optional<quint32> desktop = readDesktop();
            if (desktop == d->m_currentDesktop)
                return;
            d->m_currentDesktop = desktop;
            Q_EMIT activeSpaceChanged();
        });
        xcb_flush(connection);
    }

    // --- the screens ---
    if (qGuiApp) {
        const auto followScreen = [this](QScreen* screen) {
            connect(screen, &QScreen::geometryChanged, this, &SystemEvents::screenParametersChanged);
            connect(screen, &QScreen::availableGeometryChanged, this, &SystemEvents::screenParametersChanged);
        };
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (QScreen* screen : screens)
            followScreen(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, followScreen](QScreen* screen) {
            followScreen(screen);
            Q_EMIT screenParametersChanged();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemEvents::screenParametersChanged);
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
                &SystemEvents::screenParametersChanged);
    }

    // --- logind on the system bus: sleep, wake and this process's session ---
    d->m_systemBusName = QStringLiteral("kestrup-system-events-system-%1").arg(quintptr(this));
    QDBusConnection system =
        connectBus(QDBusConnection::SystemBus, "DBUS_SYSTEM_BUS_ADDRESS", d->m_systemBusName);
    if (!system.isConnected()) {
        logLine(QStringLiteral("logind is not available (no system bus): sleep, wake and session changes are "
                               "not followed"));
    } else if (!system.interface()->isServiceRegistered(kLogin1Service).value()) {
        logLine(QStringLiteral("logind is not available: sleep, wake and session changes are not followed"));
    } else {
        system.connect(kLogin1Service, kLogin1Path, kLogin1Manager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
        QDBusMessage call = QDBusMessage::createMethodCall(kLogin1Service, kLogin1Path, kLogin1Manager,
                                                           QStringLiteral("GetSessionByPID"));
        call << quint32(getpid());
        // Every session's changes are heard from the start, so none is missed
        // while the session's path is still being asked for; the slot keeps
        // this session's.
        system.connect(kLogin1Service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
        auto* watcher = new QDBusPendingCallWatcher(system.asyncCall(call, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *finished;
            if (!reply.isError())
                d->m_sessionPath = reply.value().path();
            else if (const QByteArray id = qgetenv("XDG_SESSION_ID"); !id.isEmpty())
                d->m_sessionPath = sessionPathOf(id);
            else
                logLine(
                    QStringLiteral("This process has no logind session: session changes are not followed"));
        });
    }

    // --- the screen saver on the session bus ---
    d->m_sessionBusName = QStringLiteral("kestrup-system-events-session-%1").arg(quintptr(this));
    QDBusConnection session =
        sessionbus::usable()
            ? connectBus(QDBusConnection::SessionBus, "DBUS_SESSION_BUS_ADDRESS", d->m_sessionBusName)
            : QDBusConnection(d->m_sessionBusName);
    if (!session.isConnected()) {
        logLine(QStringLiteral("The screen saver is not available (no session bus): screens sleeping and "
                               "waking are not followed"));
    } else {
        // Followed even when it starts later; said once when it is not there now.
        session.connect(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
        if (!session.interface()->isServiceRegistered(kScreenSaverService).value())
            logLine(QStringLiteral("The screen saver is not available: screens sleeping and waking are not "
                                   "followed"));
    }
}

SystemEventSources::~SystemEventSources() {
    d->m_notifier.reset();
    if (d->m_x)
        xcb_disconnect(d->m_x->connection);
    QDBusConnection::disconnectFromBus(d->m_systemBusName);
    QDBusConnection::disconnectFromBus(d->m_sessionBusName);
}

void SystemEventSources::prepareForSleep(bool start) {
    if (start)
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

void SystemEventSources::screenSaverActiveChanged(bool active) {
    if (active)
        Q_EMIT screensDidSleep();
    else
        Q_EMIT screensDidWake();
}

void SystemEventSources::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList&, const QDBusMessage& message) {
    if (d->m_sessionPath.isEmpty() || message.path() != d->m_sessionPath || interface != kLogin1Session ||
        !changed.contains(QStringLiteral("Active")))
        return;
    if (changed.value(QStringLiteral("Active")).toBool())
        Q_EMIT sessionDidBecomeActive();
    else
        Q_EMIT sessionDidResignActive();
}

} // namespace kestrup
