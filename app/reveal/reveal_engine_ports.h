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
#include <QString>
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

    // --- showing and hiding: the window ----------------------------------------
    // What the slides animate: an object with a QRectF property "frame" (the
    // window's frame in the program's space); null moves frames at once.
    virtual QObject* frameAnimationTarget() { return nullptr; }
    // Sets the window's frame; `display` redraws it at once.
    virtual void setWindowFrame(const QRectF& frame, bool display) {
        Q_UNUSED(frame);
        Q_UNUSED(display);
    }
    virtual void setWindowVisible(bool visible) { Q_UNUSED(visible); }
    // Shows the window and raises it, without taking the keyboard.
    virtual void orderFrontRegardless() {}
    // "Make key and order front": shown and raised; the keyboard stays with
    // the user's window.
    virtual void makeKeyAndOrderFront() {}
    // The frame the window rests at beside the Dock: the screen it is shown
    // on follows it while the window slides off screen.
    virtual void setRestingFrame(const QRectF& frame) { Q_UNUSED(frame); }
    // The shelf window's slide switch and its deferred frame layout; a window
    // of another kind has neither.
    virtual bool isShelfWindow() const { return false; }
    virtual bool allowsOffscreenAutoHideFrame() const { return false; }
    virtual void setAllowsOffscreenAutoHideFrame(bool allows) { Q_UNUSED(allows); }
    // Drops the deferred frame layout without running it.
    virtual void dropPendingAutoHideFrameLayout() {}
    // The frame the controller last placed the shelf at, when both sides are
    // positive.
    virtual std::optional<QRectF> positionRect() const { return std::nullopt; }

    // --- showing and hiding: the controller --------------------------------------
    virtual void resetInactivityTimer() {}
    // Resets the shelf's size and place to the Dock (of `dockSize` when given).
    virtual void resetShelfSize(const std::optional<QSizeF>& dockSize) { Q_UNUSED(dockSize); }
    virtual void addTrackingAreaToTheWindow() {}
    // The central icon relayout, with its reason.
    virtual void updateIcons(const QString& reason) { Q_UNUSED(reason); }
    // Relayouts asked for while the batch is open wait for its close. Open
    // and close nest; `closeIconUpdateBatch` answers true when the close ended
    // the outermost batch and a relayout was asked for meanwhile.
    virtual void openIconUpdateBatch() {}
    virtual bool closeIconUpdateBatch() { return false; }
    // The readability look of the shelf's Dock theme view; none without one.
    virtual std::optional<bool> usesAutoHideRevealReadability() const { return std::nullopt; }
    virtual void setUsesAutoHideRevealReadability(bool uses) { Q_UNUSED(uses); }
    // Shows the shelf's chrome and icons again after the peek (and its
    // relayout); hides them for the peek.
    virtual void restoreElementsFromPeekMode() {}
    virtual void hideShelfElements() {}
    // Closes the shelf's search (clearing it, no refresh) and its previews.
    virtual void closeSearchAndPreviews() {}
    // Returns the shelf to its plain state before it hides: no drag zoom, no
    // selection, not expanded, its header controls as at rest.
    virtual void prepareForHide() {}
    // The Files shelf's drag zoom, when it is shown during a drag.
    virtual void applyZoomWindowEffect() {}
    virtual void repairSeparatorReveal(const QString& tag) { Q_UNUSED(tag); }
    // Places the window next to the pointer (a drag at the cursor).
    virtual void positionWindowNextToCursor() {}
    // Places the window next to the Dock on `screen`; fits it to the Dock
    // again where it stands (manual position mode).
    virtual void positionWindowNextToDock(const Screen& screen, const std::optional<QSizeF>& dockSize) {
        Q_UNUSED(screen);
        Q_UNUSED(dockSize);
    }
    virtual void adjustWindowForDockSize(const std::optional<QSizeF>& dockSize) { Q_UNUSED(dockSize); }
    // The screen the controller keeps its shelf on (the second shelf's).
    virtual std::optional<Screen> screenWithDock() const { return std::nullopt; }
    // Queues hints for the shelf's hint line.
    virtual void showHints(const QStringList& hints, bool queueOnlyFirst, bool ignoreInterval, double delay) {
        Q_UNUSED(hints);
        Q_UNUSED(queueOnlyFirst);
        Q_UNUSED(ignoreInterval);
        Q_UNUSED(delay);
    }
    // Every icon loses its hover; the one under `pointer` (program space), if
    // any, begins hovering.
    virtual void resyncIconHover(const QPointF& pointer) { Q_UNUSED(pointer); }
    // The controller as the hide line prints it.
    virtual QString controllerDescription() const { return QStringLiteral("ShelfController"); }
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
    // --- re-applying the hiding state ---
    // The shelf's stored theme, applied again.
    virtual void applyTheme() {}
    // The theme `name` ("Dark" or "Default") as the shelf's saved one.
    virtual void reapplySavedTheme(const QString& name) { Q_UNUSED(name); }
    // The theme `name` for as long as the shelf stays hidden.
    virtual void applyTemporaryTheme(const QString& name, bool temporary) {
        Q_UNUSED(name);
        Q_UNUSED(temporary);
    }
    // Fades the header controls in or out.
    virtual void showShelfChromeButtons() {}
    virtual void hideShelfChromeButtons() {}
    // Forgets the Dock size the controller measured per screen.
    virtual void clearLastDockSizeForScreen() {}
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
