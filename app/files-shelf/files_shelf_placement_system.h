#pragma once

// What the Files shelf's placement needs from outside its controller: the
// Dock, the application delegate's magnification filter, the reveal engine
// and its process-wide flags, the pointer, and the shelf window's frame. The
// defaults answer from what the program has today (the Dock stand-in, the
// screens, the window's geometry) or say "absent"; the application frame,
// the reveal engine and the shelf window install a system of their own as
// they take these over. Main thread.

#include "app/preferences/dock_position_provider.h"
#include "app/reveal/reveal_values.h"
#include "platform/screens/screens.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QWidget;

namespace kestrup {

class FilesShelfPlacementSystem {
public:
    virtual ~FilesShelfPlacementSystem() = default;

    // The one in use; `setShared` installs another (not owned), null puts the
    // default back.
    static FilesShelfPlacementSystem& shared();
    static void setShared(FilesShelfPlacementSystem* system);

    // --- the Dock ---
    virtual DockPosition dockPosition();
    // The Files shelf's Dock size probe; by default one attempt that never
    // asks the user.
    virtual QSizeF getDockSize();
    // The application delegate's magnification filter: none while the
    // magnification settles; `raw` without the program's own delegate.
    virtual std::optional<QSizeF> settledDockSize(const QSizeF& raw) { return raw; }
    virtual bool hasPendingMagnificationSettleChecks() { return false; }
    virtual void scheduleIgnoredMagnificationSettleChecks() {}

    // --- the reveal engine ---
    virtual void restartMouseMonitoring(const std::optional<Screen>& screen, bool hideModeRequest);
    virtual void monitorMouseMovement(bool hideModeRequest);
    virtual void disableHideModeMotionMonitoring() {}
    // The engine's process-wide values: the Dock followed while hidden, a
    // relevant full-screen window, the shelves hidden, a reveal under way, and
    // the screen treated as changed until the next relayout clears it.
    virtual bool isDockHidden() { return revealModuleValues().m_isDockHidden; }
    virtual bool fullScreenWindowFound() { return revealModuleValues().m_fullScreenWindowFound; }
    virtual bool isKestrupHidden() { return revealModuleValues().m_isKestrupHidden; }
    virtual bool isKestrupRevealInProgress() { return revealModuleValues().m_unhidingInProgress; }
    virtual bool didScreenParametersChange() { return revealModuleValues().m_forceShelfReposition; }
    virtual bool filesLaunchComplete() { return false; }
    virtual bool isKestrupExpanded() { return false; }
    virtual bool isDragPresentationActive() { return false; }
    // Whether the Screenshots & Downloads shelf is being resized with the
    // mouse.
    virtual bool isOtherShelfMouseResizing() { return false; }
    // The reveal engine's `currentDockPosition`.
    DockPosition lastDockPosition() const { return revealModuleValues().m_currentDockPosition; }
    void setLastDockPosition(DockPosition position) { revealModuleValues().m_currentDockPosition = position; }

    // --- the pointer ---
    // In program space; none without a screen.
    virtual std::optional<QPointF> pointerLocation();

    // --- the shelf window ---
    // The window's frame in program space.
    virtual QRectF windowFrame(QWidget& window);
    virtual void setWindowFrame(QWidget& window, const QRectF& frame);
    virtual std::optional<Screen> windowScreen(QWidget& window);
    virtual bool isShelfWindow(QWidget& window);
    virtual bool allowsOffscreenAutoHideFrame(QWidget& window);
    virtual void setPendingAutoHideFrameLayout(QWidget& window, std::function<void()> layout);
};

} // namespace kestrup
