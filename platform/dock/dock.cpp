#include "platform/dock/dock.h"

#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/notifications/notification_center.h"
#include "platform/screens/screens.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

namespace kestrup {

namespace {

Defaults& dockDomain() {
    return Defaults::suite(QString::fromLatin1(kDockDomain));
}

bool simulatedDomainExists() {
    return QFileInfo(dockDomain().filePath()).isFile();
}

// The edge of `screen` that `frame` lies against. A window touches an edge
// when it reaches it within a pixel; one that touches several belongs to the
// edge along its long side (a full-height side panel touches the top and
// bottom too).
std::optional<ScreenEdge> touchedEdge(const QRect& frame, const QRect& screen) {
    const auto touches = [&](ScreenEdge edge) {
        switch (edge) {
        case ScreenEdge::left:
            return frame.left() <= screen.left() + 1;
        case ScreenEdge::right:
            return frame.right() >= screen.right() - 1;
        case ScreenEdge::top:
            return frame.top() <= screen.top() + 1;
        case ScreenEdge::bottom:
            return frame.bottom() >= screen.bottom() - 1;
        }
        return false;
    };
    const bool horizontal = frame.width() >= frame.height();
    const ScreenEdge horizontalOrder[] = {ScreenEdge::bottom, ScreenEdge::top, ScreenEdge::left,
                                          ScreenEdge::right};
    const ScreenEdge verticalOrder[] = {ScreenEdge::left, ScreenEdge::right, ScreenEdge::bottom,
                                        ScreenEdge::top};
    for (const ScreenEdge edge : horizontal ? horizontalOrder : verticalOrder) {
        if (touches(edge))
            return edge;
    }
    return std::nullopt;
}

} // namespace

QString dockEdgeName(ScreenEdge edge) {
    switch (edge) {
    case ScreenEdge::left:
        return QStringLiteral("left");
    case ScreenEdge::right:
        return QStringLiteral("right");
    case ScreenEdge::top:
        return QStringLiteral("top");
    case ScreenEdge::bottom:
        break;
    }
    return QStringLiteral("bottom");
}

std::optional<DockWindow> chooseDockWindow(const QList<X11Client>& clients, const QRect& mainScreen,
                                           const QSize& rootSize, qint64 ownProcessId) {
    std::optional<DockWindow> best;
    qint64 bestArea = -1;
    for (const X11Client& client : clients) {
        if (!client.m_isDock || client.m_hidden || client.m_processId == ownProcessId ||
            !client.m_frame.intersects(mainScreen))
            continue;
        DockWindow candidate;
        candidate.m_window = client.m_window;
        candidate.m_processId = client.m_processId;
        candidate.m_deviceFrame = client.m_frame;
        if (client.m_strut && client.m_strut->reservesAnything()) {
            const ScreenEdge edge = *client.m_strut->widestEdge();
            // A strut that reserves a strip of another screen stands beside
            // that screen, not this one.
            if (client.m_strut->reservedArea(edge, rootSize).intersected(mainScreen).isEmpty())
                continue;
            candidate.m_edge = edge;
            candidate.m_strut = client.m_strut->width(edge);
        } else {
            const std::optional<ScreenEdge> edge = touchedEdge(client.m_frame, mainScreen);
            if (!edge)
                continue;
            candidate.m_edge = *edge;
        }
        if (candidate.m_edge == ScreenEdge::top)
            continue;
        const qint64 area = qint64(client.m_frame.width()) * client.m_frame.height();
        if (!best || candidate.m_strut > best->m_strut ||
            (candidate.m_strut == best->m_strut && area > bestArea)) {
            best = candidate;
            bestArea = area;
        }
    }
    return best;
}

QVariantMap impliedDockSuite(const DockWindow& window) {
    return QVariantMap{{QStringLiteral("orientation"), dockEdgeName(window.m_edge)},
                       {QStringLiteral("autohide"), window.m_strut == 0}};
}

// --- the Dock ----------------------------------------------------------------------

namespace {

Dock* installedDock = nullptr;

} // namespace

Dock& Dock::shared() {
    if (installedDock)
        return *installedDock;
    static Dock* dock = new Dock(X11ClientList::shared()); // used until the process ends
    return *dock;
}

void Dock::setSharedForTesting(Dock* dock) {
    installedDock = dock;
}

Dock::Dock(X11ClientList& clients, QObject* parent) : QObject(parent), m_clients(clients) {
    // Made off the main thread after all, it still lives there: the changes
    // it follows are sent on the main thread.
    if (!dispatch::isMainThread() && !parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    connect(&m_clients, &X11ClientList::clientsChanged, this, &Dock::refresh);
    connect(&Screens::shared(), &Screens::screensChanged, this, &Dock::refresh);
    // Reading the domain once makes platform/defaults watch its file.
    dockDomain();
    m_defaultsObserver = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(kDefaultsDidChangeExternally),
        [this](const Notification& notification) {
            if (notification.userInfo.value(QString::fromLatin1(kDefaultsDomainKey)).toString() ==
                QLatin1String(kDockDomain))
                refresh();
        },
        nullptr, true);
    if (dispatch::isMainThread()) {
        QMutexLocker lock(&m_mutex);
        m_state = readState();
    } else {
        dispatch::runSoon([dock = QPointer<Dock>(this)] {
            if (dock)
                dock->refresh();
        });
    }
}

Dock::~Dock() {
    NotificationCenter::defaultCenter().removeObserver(m_defaultsObserver);
}

bool Dock::isSuitePresent() const {
    return suiteValues().has_value();
}

bool Dock::isSuiteSimulated() const {
    return simulatedDomainExists();
}

QVariant Dock::suiteValue(const QString& key) const {
    if (simulatedDomainExists())
        return dockDomain().object(key);
    QMutexLocker lock(&m_mutex);
    return m_state.m_suite ? m_state.m_suite->value(key) : QVariant();
}

std::optional<QVariantMap> Dock::suiteValues() const {
    if (simulatedDomainExists())
        return dockDomain().dictionaryRepresentation();
    QMutexLocker lock(&m_mutex);
    return m_state.m_suite;
}

void Dock::synchronizeSuite() {
    // Synchronising writes pending changes first; a domain without a file
    // has none of ours, and must not get a file from here.
    if (simulatedDomainExists())
        dockDomain().synchronize();
}

bool Dock::writeSuiteValue(const QString& key, const QVariant& value) {
    if (!simulatedDomainExists())
        return false;
    dockDomain().set(key, value);
    // Taken in as the current state, so nothing announces it later.
    QMutexLocker lock(&m_mutex);
    m_state.m_suite = dockDomain().dictionaryRepresentation();
    return true;
}

bool Dock::setAutoHide(bool hide) {
    if (!simulatedDomainExists())
        return false;
    dockDomain().set(QStringLiteral("autohide"), hide);
    refresh();
    return true;
}

std::optional<DockWindow> Dock::dockWindow() const {
    QMutexLocker lock(&m_mutex);
    return m_state.m_window;
}

std::optional<DockWindow> Dock::readWindow() const {
    const Screens& screens = Screens::shared();
    const std::optional<Screen> main = screens.mainScreen();
    if (!main)
        return std::nullopt;
    std::optional<DockWindow> window =
        chooseDockWindow(m_clients.clients(), screens.deviceFrame(*main), m_clients.rootSize(),
                         QCoreApplication::applicationPid());
    if (window)
        window->m_frame = screens.qtRectFromDevicePixels(window->m_deviceFrame);
    return window;
}

Dock::State Dock::readState() const {
    State state;
    state.m_known = true;
    state.m_window = readWindow();
    if (simulatedDomainExists())
        state.m_suite = dockDomain().dictionaryRepresentation();
    else if (state.m_window)
        state.m_suite = impliedDockSuite(*state.m_window);
    return state;
}

void Dock::refresh() {
    const State after = readState();
    State before;
    {
        QMutexLocker lock(&m_mutex);
        before = m_state;
        m_state = after;
    }
    if (before.m_known)
        announce(before, after);
}

void Dock::announce(const State& before, const State& after) {
    const std::optional<DockWindow>& was = before.m_window;
    const std::optional<DockWindow>& is = after.m_window;
    if (was && (!is || is->m_window != was->m_window))
        Q_EMIT dockWindowWent(*was);
    if (is && (!was || was->m_window != is->m_window))
        Q_EMIT dockWindowAppeared(*is);
    else if (is && was && *is != *was)
        Q_EMIT dockWindowChanged(*is);

    if (before.m_suite == after.m_suite)
        return;
    const QString autoHide = QStringLiteral("autohide");
    const QVariant autoHideBefore = before.m_suite ? before.m_suite->value(autoHide) : QVariant();
    const QVariant autoHideAfter = after.m_suite ? after.m_suite->value(autoHide) : QVariant();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (autoHideBefore != autoHideAfter) {
        center.post(QString::fromLatin1(kDockAutoHideChangedNotification), this);
        Q_EMIT autoHideChanged();
    }
    center.post(QString::fromLatin1(kDockPreferencesChangedNotification), this);
    Q_EMIT preferencesChanged();
}

} // namespace kestrup
