#pragma once

// The Dock. There is no Dock process on Linux; this stand-in answers what the
// program asks of the Dock — its settings (the suite "com.apple.dock"), its
// window and their changes — in this order:
//
// 1. The simulated domain "com.apple.dock" of platform/defaults, when its
//    file exists.
// 2. Otherwise the values a dock-type window (_NET_WM_WINDOW_TYPE_DOCK)
//    implies when it lies against the left, right or bottom edge of the main
//    screen: "orientation" is that edge, "autohide" is true when it reserves
//    no strut; no other keys. Top-edge panels never count; among several
//    windows the widest strut wins, then the largest frame.
// 3. Otherwise there is no suite, and callers decide from the screens'
//    usable areas.
//
// That window also stands for the Dock's own window (its process and frame),
// whichever answers the settings. The stand-in never writes a domain file it
// did not find and never takes a window of its own process (a shelf) for the
// Dock.
//
// The announcements follow the Dock's own: a change of the suite is
// "com.apple.dock.prefchanged" (and of "autohide" also
// "com.apple.dock.autohide"), posted in the notification centre and sent as
// signals; the window coming or going is the Dock's launch or termination;
// a change of its frame or strut is a change of its window.

#include "platform/x11/x11_clients.h"

#include <QMutex>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace kestrup {

inline constexpr const char* kDockDomain = "com.apple.dock";
inline constexpr const char* kDockPreferencesChangedNotification = "com.apple.dock.prefchanged";
inline constexpr const char* kDockAutoHideChangedNotification = "com.apple.dock.autohide";

// The window that stands for the Dock's.
struct DockWindow {
    quint32 m_window = 0;
    // _NET_WM_PID; none when the window does not say.
    std::optional<qint64> m_processId;
    // The frame in device pixels, root-window coordinates.
    QRect m_deviceFrame;
    // The frame in points (logical pixels) in Qt's global space: origin at
    // the top-left corner of the virtual desktop, y growing downwards.
    QRectF m_frame;
    // The edge it stands on: left, right or bottom.
    ScreenEdge m_edge = ScreenEdge::bottom;
    // The width it reserves along that edge, device pixels; 0 when it
    // reserves nothing (it hides itself).
    int m_strut = 0;

    bool operator==(const DockWindow& other) const = default;
};

// "left", "right", "top" or "bottom".
QString dockEdgeName(ScreenEdge edge);

// The client that stands for the Dock against the main screen `mainScreen`
// (device pixels), never one of process `ownProcessId`. The frame in points
// is left empty.
std::optional<DockWindow> chooseDockWindow(const QList<X11Client>& clients, const QRect& mainScreen,
                                           const QSize& rootSize, qint64 ownProcessId);
// The suite a dock window implies: "orientation" and "autohide".
QVariantMap impliedDockSuite(const DockWindow& window);

class Dock : public QObject {
    Q_OBJECT
public:
    // The Dock in use: the system's, over the shared client list, or the one
    // installed for tests. Made on the main thread at first use.
    static Dock& shared();
    // Installs `dock` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(Dock* dock);

    // Follows `clients` (not owned), the shared screens and the simulated
    // domain's file. Make it on the main thread.
    explicit Dock(X11ClientList& clients, QObject* parent = nullptr);
    ~Dock() override;

    // --- the suite (any thread) --------------------------------------------------
    // Whether there is a suite at all (steps 1 and 2 above).
    bool isSuitePresent() const;
    // Whether the suite is the simulated domain's file, the only suite that
    // can be written.
    bool isSuiteSimulated() const;
    // A value of the suite exactly as stored; invalid when absent or without
    // a suite.
    QVariant suiteValue(const QString& key) const;
    // Every value of the suite; none without a suite.
    std::optional<QVariantMap> suiteValues() const;
    // Takes in what another process wrote to the simulated domain.
    void synchronizeSuite();
    // Stores a value in the simulated domain, as another program writing the
    // Dock's settings would: nothing is announced. False, and nothing
    // written, when the domain's file does not exist.
    bool writeSuiteValue(const QString& key, const QVariant& value);
    // The Dock's own auto-hide switch: stores "autohide" in the simulated
    // domain and announces it as the Dock does. False, and nothing written,
    // when the domain's file does not exist. Main thread.
    bool setAutoHide(bool hide);

    // --- the window (main thread) -------------------------------------------------
    std::optional<DockWindow> dockWindow() const;

    // Reads the window and the suite again and announces what changed. The
    // client list, the screens and the domain's file call it when they
    // change. Main thread.
    void refresh();

Q_SIGNALS:
    // The suite changed ("com.apple.dock.prefchanged").
    void preferencesChanged();
    // Its "autohide" changed ("com.apple.dock.autohide").
    void autoHideChanged();
    // The Dock's window appeared (the Dock launched) or went (it terminated).
    void dockWindowAppeared(const kestrup::DockWindow& window);
    void dockWindowWent(const kestrup::DockWindow& window);
    // The Dock's window moved, was resized or changed its strut.
    void dockWindowChanged(const kestrup::DockWindow& window);

private:
    struct State {
        bool m_known = false; // read at least once
        std::optional<DockWindow> m_window;
        std::optional<QVariantMap> m_suite;
    };

    std::optional<DockWindow> readWindow() const;
    State readState() const;
    void announce(const State& before, const State& after);

    X11ClientList& m_clients;
    mutable QMutex m_mutex; // guards m_state
    State m_state;
    quint64 m_defaultsObserver = 0;
};

} // namespace kestrup
