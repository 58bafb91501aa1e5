#include "platform/shelfwindow/kestrup_shelf_window.h"

#include "platform/capabilities/capabilities.h"
#include "platform/dispatch/dispatch.h"
#include "platform/screens/screens.h"
#include "platform/syslog/system_log.h"
#include "platform/x11/xcb_support.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include <xcb/xcb.h>

// After xcb: the Qt header only declares the connection type.
#include <QtGui/qguiapplication_platform.h>

namespace kestrup {

namespace {

// The window type flag that Qt's xcb platform reads from this dynamic
// property when it makes the native window: _NET_WM_WINDOW_TYPE_DOCK.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbDockWindowType = 0x4;

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

xcb_connection_t* qtConnection() {
    if (!qGuiApp || !onX11())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                quint32 first, quint32 second = 0, quint32 third = 0) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    message.data.data32[2] = third;
    message.data.data32[3] = 1; // the request comes from a normal application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void noteWaylandPlacementOnce() {
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    syslog::write(syslog::programSubsystem, QStringLiteral("shelfwindow"),
                  QStringLiteral("Shelf window placement is not available on Wayland: the compositor places "
                                 "the shelves."));
}

} // namespace

KestrupShelfWindow::KestrupShelfWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The visual is chosen when the native window is made, so the window is
    // translucent only when a compositor runs then.
    m_translucent = capabilities::glassViewAvailable();
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAutoFillBackground(true);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("shelfContentView"));

    // A native top-level gets its QWindow at once, though the native window
    // is only made when it is first shown: the type must be set before that.
    setAttribute(Qt::WA_NativeWindow);
    if (QWindow* window = windowHandle()) {
        if (onX11())
            window->setProperty(kXcbWindowTypeProperty, kXcbDockWindowType);
        window->installEventFilter(this);
    }
    connect(&Screens::shared(), &Screens::screensChanged, this, [this] {
        updateRestingScreen();
        applyGeometry();
    });
}

KestrupShelfWindow::~KestrupShelfWindow() = default;

// --- frame -------------------------------------------------------------------------

namespace {

// The first screen frame that holds `point` (minimum sides inclusive, maximum
// exclusive).
std::optional<QRectF> screenFrameHolding(const QList<QRectF>& frames, const QPointF& point) {
    for (const QRectF& frame : frames) {
        if (point.x() >= frame.left() && point.x() < frame.left() + frame.width() &&
            point.y() >= frame.top() && point.y() < frame.top() + frame.height())
            return frame;
    }
    return std::nullopt;
}

QList<QRectF> connectedScreenFrames() {
    QList<QRectF> frames;
    for (const Screen& screen : Screens::shared().screens())
        frames.append(screen.m_frame);
    return frames;
}

} // namespace

bool KestrupShelfWindow::setFrame(const QRectF& frame) {
    if (!isUsableShelfFrame(frame))
        return false;
    m_frame = frame;
    // The shelf placed itself where it is seen: that is where it rests now.
    if (!m_allowsOffscreenAutoHideFrame && m_orderedIn && m_restingFrame &&
        screenFrameHolding(connectedScreenFrames(), frame.center()))
        m_restingFrame = frame;
    // A slide's frames leave the screen; the screen the shelf rests on is
    // the one of the frames it is given outside a slide.
    if (!m_allowsOffscreenAutoHideFrame || !m_restingScreen)
        updateRestingScreen();
    applyGeometry();
    return true;
}

void KestrupShelfWindow::setRestingFrame(const std::optional<QRectF>& frame) {
    if (frame && !isUsableShelfFrame(*frame))
        return;
    m_restingFrame = frame;
    updateRestingScreen();
    applyGeometry();
}

void KestrupShelfWindow::updateRestingScreen() {
    const QList<QRectF> frames = connectedScreenFrames();
    if (m_restingFrame) {
        if (const std::optional<QRectF> screen = screenFrameHolding(frames, m_restingFrame->center())) {
            m_restingScreen = screen;
            return;
        }
        if (m_restingScreen && frames.contains(*m_restingScreen))
            return;
    }
    if (const std::optional<int> index = restingScreenIndex(m_frame, frames)) {
        m_restingScreen = frames[*index];
        return;
    }
    if (m_restingScreen && frames.contains(*m_restingScreen))
        return;
    m_restingScreen = frames.isEmpty() ? std::nullopt : std::optional<QRectF>(frames.first());
}

void KestrupShelfWindow::applyGeometry() {
    if (onWayland()) {
        const QSize size(int(std::lround(m_frame.width())), int(std::lround(m_frame.height())));
        resize(size);
        m_contentView->setGeometry(QRect(QPoint(0, 0), size));
        noteWaylandPlacementOnce();
        if (m_orderedIn != QWidget::isVisible())
            QWidget::setVisible(m_orderedIn);
        return;
    }
    m_geometry = shelfWindowGeometry(m_frame, m_restingScreen.value_or(QRectF()),
                                     Screens::shared().primaryQtGeometry());
    m_contentView->setGeometry(QRect(m_geometry.m_contentOffset, m_geometry.m_contentFrame.size()));
    if (m_geometry.isMapped())
        setGeometry(m_geometry.m_nativeGeometry);
    updateShapeMask();
    const bool mapped = m_orderedIn && m_geometry.isMapped();
    if (mapped == QWidget::isVisible())
        return;
    if (!mapped)
        m_statesAnnounced = false;
    QWidget::setVisible(mapped);
}

void KestrupShelfWindow::updateShapeMask() {
    if (m_translucent || m_cornerRadius <= 0 || !m_geometry.isMapped()) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(
        QRectF(QPointF(m_geometry.m_contentOffset), QSizeF(m_geometry.m_contentFrame.size())), m_cornerRadius,
        m_cornerRadius);
    const QRegion region = QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill)
                               .intersected(QRect(QPoint(0, 0), m_geometry.m_nativeGeometry.size()));
    setMask(region);
}

// --- visibility and order ------------------------------------------------------------

void KestrupShelfWindow::setVisible(bool visible) {
    m_orderedIn = visible;
    applyGeometry();
}

void KestrupShelfWindow::orderFront() {
    setVisible(true);
    raise();
}

void KestrupShelfWindow::makeKeyWindow(KeyRequest request) {
    if (request == KeyRequest::ordinary) {
        raise();
        return;
    }
    if (QWindow* window = windowHandle())
        window->requestActivate();
}

void KestrupShelfWindow::makeKeyAndOrderFront(KeyRequest request) {
    orderFront();
    makeKeyWindow(request);
}

void KestrupShelfWindow::setLevel(int level) {
    m_level = level;
    if (level >= kStatusWindowLevel)
        raise();
}

void KestrupShelfWindow::setAlphaValue(qreal alpha) {
    if (!std::isfinite(alpha))
        return;
    m_alphaValue = std::clamp(alpha, 0.0, 1.0);
    setWindowOpacity(m_alphaValue);
}

void KestrupShelfWindow::setCornerRadius(qreal radius) {
    if (!std::isfinite(radius))
        return;
    m_cornerRadius = std::max(0.0, radius);
    updateShapeMask();
}

// Window managers never focus a dock-type window on a click, so the shelf
// asks for the keyboard itself when it is pressed; sticky and the task bar
// and pager states are asked for once X has mapped the window, since the
// window manager forgets them whenever it is unmapped.
bool KestrupShelfWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        if (event->type() == QEvent::MouseButtonPress && !isActiveWindow())
            makeKeyWindow(KeyRequest::afterClick);
        else if (event->type() == QEvent::Expose && !windowHandle()->isExposed())
            m_statesAnnounced = false;
        else if (event->type() == QEvent::Expose && !m_statesAnnounced) {
            m_statesAnnounced = true;
            announceDesktopStates();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KestrupShelfWindow::announceDesktopStates() {
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return;
    const auto window = xcb_window_t(winId());
    const auto geometry = xcb::reply<xcb_get_geometry_reply_t>(connection, xcb_get_geometry_reply,
                                                               xcb_get_geometry(connection, window));
    if (!geometry)
        return;
    const char* const names[] = {"_NET_WM_DESKTOP",          "_NET_WM_STATE",
                                 "_NET_WM_STATE_STICKY",     "_NET_WM_STATE_SKIP_TASKBAR",
                                 "_NET_WM_STATE_SKIP_PAGER", "_NET_CURRENT_DESKTOP",
                                 "_NET_WM_STATE_ABOVE"};
    xcb_atom_t atoms[7] = {};
    xcb::internAtoms(connection, names, 7, atoms);
    constexpr quint32 allDesktops = 0xFFFFFFFF;
    constexpr quint32 remove = 0;
    constexpr quint32 add = 1;
    if (m_followsActiveDesktop) {
        // The desktop shown now, as the window manager keeps it on the root.
        quint32 current = 0;
        const auto reply = xcb::reply<xcb_get_property_reply_t>(
            connection, xcb_get_property_reply,
            xcb_get_property(connection, 0, geometry->root, atoms[5], XCB_ATOM_CARDINAL, 0, 1));
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
            current = *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        sendToRoot(connection, geometry->root, window, atoms[1], remove, atoms[2]);
        sendToRoot(connection, geometry->root, window, atoms[0], current);
        sendToRoot(connection, geometry->root, window, atoms[1], add, atoms[6], atoms[3]);
    } else {
        sendToRoot(connection, geometry->root, window, atoms[0], allDesktops);
        sendToRoot(connection, geometry->root, window, atoms[1], add, atoms[2], atoms[3]);
    }
    sendToRoot(connection, geometry->root, window, atoms[1], add, atoms[4]);
    xcb_flush(connection);
}

void KestrupShelfWindow::moveToActiveDesktop() {
    m_followsActiveDesktop = true;
    // A window X has not mapped yet, or that this program unmapped, is told
    // when it maps. One the window manager hid with the desktop it lies on
    // stays shown to Qt and is told now: it would never map there again.
    if (windowHandle() && (windowHandle()->isExposed() || QWidget::isVisible()))
        announceDesktopStates();
}

// --- the slide switch ------------------------------------------------------------------

void KestrupShelfWindow::setAllowsOffscreenAutoHideFrame(bool allows) {
    const bool previous = m_allowsOffscreenAutoHideFrame;
    m_allowsOffscreenAutoHideFrame = allows;
    allowsOffscreenAutoHideFrameDidChange(previous);
}

void KestrupShelfWindow::allowsOffscreenAutoHideFrameDidChange(bool previous) {
    if (m_allowsOffscreenAutoHideFrame) {
        if (previous)
            return;
        m_autoHidePreviousAnimationBehavior = m_animationBehavior;
        m_animationBehavior = WindowAnimationBehavior::none;
        return;
    }
    if (!previous)
        return;
    if (m_autoHidePreviousAnimationBehavior) {
        m_animationBehavior = *m_autoHidePreviousAnimationBehavior;
        m_autoHidePreviousAnimationBehavior.reset();
    }
    if (m_pendingAutoHideFrameLayout) {
        dispatch::runSoon([window = QPointer<KestrupShelfWindow>(this)] {
            if (window)
                window->runPendingAutoHideFrameLayout();
        });
    }
}

QRectF KestrupShelfWindow::constrainFrameRect(const QRectF& frame,
                                              const std::optional<QRectF>& screen) const {
    const std::optional<QRectF> area = screen ? screen : m_restingScreen;
    if (m_allowsOffscreenAutoHideFrame || !area || !isUsableShelfFrame(frame) || !isUsableShelfFrame(*area))
        return frame;
    // In the program's space y grows upwards: the top edge is y + height.
    const auto axis = [](double origin, double length, double low, double high) {
        if (length >= high - low)
            return low;
        return std::clamp(origin, low, high - length);
    };
    QRectF constrained = frame;
    constrained.moveLeft(axis(frame.x(), frame.width(), area->left(), area->right()));
    const double top = frame.height() >= area->height()
                           ? area->bottom()
                           : std::clamp(frame.bottom(), area->top() + frame.height(), area->bottom());
    constrained.moveTop(top - frame.height());
    return constrained;
}

void KestrupShelfWindow::setPendingAutoHideFrameLayout(std::function<void()> layout) {
    m_pendingAutoHideFrameLayout = std::move(layout);
}

void KestrupShelfWindow::runPendingAutoHideFrameLayout() {
    if (m_allowsOffscreenAutoHideFrame || !m_pendingAutoHideFrameLayout)
        return;
    const std::function<void()> layout = std::move(m_pendingAutoHideFrameLayout);
    m_pendingAutoHideFrameLayout = nullptr;
    layout();
}

} // namespace kestrup
