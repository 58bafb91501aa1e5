#pragma once

// What the reveal engine asks of the program around it: the two shelf hosts
// (a shelf window controller as the engine sees it), the full-screen window
// scan, the pointer, and the status item's full-screen explanation. Each
// default answers "absent" or does nothing, so the engine runs before those
// parts are there; tests install fakes. Main thread.

#include "app/dock/window_scans.h"
#include "platform/screens/screens.h"
#include "platform/windowscan/window_records.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

class DockUtilities;

namespace dispatch {
class Clock;
}

// A shelf window controller as the engine sees it.
class RevealShelfHost {
public:
    virtual ~RevealShelfHost() = default;
    // The shelf window; null before it exists.
    virtual const QObject* window() const = 0;
    virtual bool isWindowVisible() const = 0;
    // The window's frame in the program's screen space.
    virtual QRectF windowFrame() const = 0;
    // The screen the window is on; none without a window or off every screen.
    virtual std::optional<Screen> windowScreen() const = 0;
    // The screen the window was last seen on.
    virtual std::optional<Screen> lastKnownWindowScreen() const { return std::nullopt; }
    // The screen the controller would place its shelf on (the Files shelf's).
    virtual std::optional<Screen> targetScreenForShelf() const { return std::nullopt; }
    // The window's number for the window list; none without one.
    virtual std::optional<qint64> windowNumber() const { return std::nullopt; }
    // A resize of the shelf with the mouse is under way.
    virtual bool isMouseResizeActive() const { return false; }
    // Uptime until which a finished mouse resize still holds off hiding.
    virtual double mouseResizeHideSuppressionUntil() const { return 0; }

    // --- full screen and desktop changes ---
    // Gives the shelf the theme a full-screen application calls for ("Dark"
    // or "Default", which means no override), and puts its own back.
    virtual void applyFullScreenTheme(const QString& name) { Q_UNUSED(name); }
    virtual void restoreOriginalTheme() {}
    // The window leaves every desktop and follows the current one instead,
    // staying above full-screen windows.
    virtual void moveToActiveSpaceBehaviour() {}
    // Places the shelf beside the Dock on `screen`, forced; without a screen
    // the shelf lays itself out without a target.
    virtual void placeNextToDock(const std::optional<Screen>& screen, const QString& reason) {
        Q_UNUSED(screen);
        Q_UNUSED(reason);
    }
    // Shows and raises the window without taking the keyboard.
    virtual void orderFrontRegardless() {}
};

// The silent full-screen scan: the applications with a full-screen window on
// `screen`, or on the shelves' screen when none is given.
class RevealFullScreenScan {
public:
    virtual ~RevealFullScreenScan() = default;
    virtual QStringList fullScreenAppNames(const std::optional<Screen>& screen) {
        Q_UNUSED(screen);
        return {};
    }
};

// The window list the full-screen detection reads and its question to the
// window manager: the window scans unless a test gives its own list.
class RevealWindowList {
public:
    virtual ~RevealWindowList() = default;
    // The on-screen windows, front to back; empty when the list cannot be read.
    virtual QList<WindowInfo> onScreenWindows();
    // The on-screen windows, then the others when any reports a Space.
    virtual QList<WindowInfo> fullscreenScanWindows();
    // Whether the process has a full-screen window on `screen`, asked once
    // per process for the life of `cache`.
    virtual bool isFullScreenConfirmed(qint32 processId, const Screen& screen,
                                       FullscreenConfirmationCache& cache);
};

// Where the pointer is, in the program's screen space; none when unknown.
class RevealPointerSource {
public:
    virtual ~RevealPointerSource() = default;
    virtual std::optional<QPointF> pointerLocation() const;
};

// The status item's full-screen explanation.
class RevealStatusUi {
public:
    virtual ~RevealStatusUi() = default;
    virtual void clearFullScreenExplanation() {}
    // The explanation of a detection pass: the applications found, by name,
    // each with whether the window manager confirmed it; empty ends it.
    virtual void updateFullScreenExplanation(const QMap<QString, bool>& evidence,
                                             const std::optional<Screen>& screen) {
        Q_UNUSED(evidence);
        Q_UNUSED(screen);
    }
    // A notice under the status item after `showDelay` seconds, closed after
    // `displayTime`.
    virtual void showStatusPopover(const QString& text, double showDelay, double displayTime) {
        Q_UNUSED(text);
        Q_UNUSED(showDelay);
        Q_UNUSED(displayTime);
    }
};

struct RevealEnginePorts {
    // Null: the platform clock. Ages and deadlines use its uptime, the trace
    // limiter its wall time.
    const dispatch::Clock* m_clock = nullptr;
    // Null: the shared Dock.
    DockUtilities* m_dock = nullptr;
    // The Dock's measured size (the application delegate's probe); null: (0, 0).
    std::function<QSizeF()> m_measuredDockSize;
    // The Space of a window number; null: the window list's.
    std::function<std::optional<qint64>(qint64)> m_windowWorkspace;
    // Null: the defaults above; the full-screen scan's is the engine's own
    // silent scan over the window list.
    std::shared_ptr<RevealFullScreenScan> m_fullScreenScan;
    std::shared_ptr<RevealPointerSource> m_pointer;
    std::shared_ptr<RevealStatusUi> m_statusUi;
    // Null: the window scans.
    std::shared_ptr<RevealWindowList> m_windowList;
    // Not owned; null while the shelf has no controller.
    RevealShelfHost* m_filesHost = nullptr;
    RevealShelfHost* m_screenshotsHost = nullptr;
};

} // namespace kestrup
