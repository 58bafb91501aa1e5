#pragma once

// Follows the Dock: another edge, another tile size, auto-hide, magnification,
// the Dock restarting, the user dragging its divider, the Dock magnifying
// under the pointer. The monitor keeps the last known state of the Dock,
// coalesces bursts of notifications into two evaluations (0.2 s and 0.8 s
// after the last one) and hands each real change to its one subscriber. It
// also gives the Dock size the shelves are placed against.
//
// Everything runs on the main thread; the sources' callbacks and the global
// mouse events hop there first. Deferred work goes through the platform
// scheduler, so tests drive it with the virtual clock.

#include "app/dock/dock_geometry.h"
#include "app/dock/dock_monitor_sources.h"
#include "app/dock/dock_shelf_size_filter.h"
#include "platform/dispatch/dispatch.h"
#include "platform/input/raw_input_source.h"
#include "platform/screens/screens.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// Whether a drag with the pointer at `pointer` (program space) may be the
// user resizing the Dock: always while a resize is active and whenever the
// question cannot be answered (no snapshot, no screens, no finite pointer,
// no Dock frame); else when the pointer is within 18 points of the Dock's
// frame, outside every screen, or within the edge band of its screen (292
// points, or the larger of tile and large size plus 36 from 256 on). Cheap
// geometry only: every drag anywhere on the desktop passes through it.
bool dragMayBeDockResize(bool resizeActive, const std::optional<DockGeometrySnapshot>& snapshot,
                         const QList<Screen>& screens, const QPointF& pointer);

class DockGeometryChangeMonitor {
public:
    using ChangeHandler = std::function<void(const DockGeometryChange& change)>;

    // `sources` and `rawInput` must outlive the monitor.
    DockGeometryChangeMonitor(ChangeHandler changeHandler, DockMonitorSources& sources,
                              input::RawInputSource& rawInput = input::RawInputSource::shared());
    // Stops first.
    ~DockGeometryChangeMonitor();
    DockGeometryChangeMonitor(const DockGeometryChangeMonitor&) = delete;
    DockGeometryChangeMonitor& operator=(const DockGeometryChangeMonitor&) = delete;

    // Starts watching every source and takes a first snapshot. Started
    // already, it only retries a missing tile-list observer. Called off the
    // main thread, it runs there later.
    void start();
    // Stops watching and forgets all state; nothing happens when stopped.
    // Called off the main thread, it runs there later.
    void stop();

    // Re-installs the tile-list observer after `delay` seconds, replacing a
    // refresh already pending; only while running.
    void scheduleAccessibilityRefresh(double delay);

    // The Dock size to lay out against: `fallback` when the magnification
    // filter is switched off ("ignoreDockMagnificationForEnhancedResizingPref")
    // or no Dock frame is known; none while no size has settled.
    std::optional<QSizeF> currentDockSize(const QSizeF& fallback);

    bool isRunning() const { return m_isRunning; }
    // Wall-clock time (platform clock) of the last resize sample or resize
    // end; none before the first and after `stop`.
    std::optional<double> lastInteractiveDockResizeActivityAt() const {
        return m_lastInteractiveDockResizeActivityAt;
    }
    // The last known state of the Dock; none while stopped.
    const std::optional<DockGeometrySnapshot>& lastSnapshot() const { return m_lastSnapshot; }

    // `dragMayBeDockResize` with the monitor's state and the current screens.
    bool dragMayBeDockResize(const QPointF& pointer) const;

private:
    void startNow();
    void stopNow();
    DockGeometrySnapshot makeDockGeometrySnapshot() const;
    std::optional<QRectF> readListFrame() const;
    // The pointer in the Dock's top-left space; none when it cannot be read.
    std::optional<QPointF> pointerInDockSpace() const;

    void noteSignal(DockGeometrySignal signal);
    void evaluate(bool final);
    void deliver(const DockGeometrySignals& signalSet, const DockGeometrySnapshot& previous,
                 const DockGeometrySnapshot& current);

    void handleDockNotification(const QString& name);
    void handleDockProcessEvent(DockMonitorSources::DockProcessEvent event);
    void handleDockListEvent(DockMonitorSources::DockListEvent event);
    void installAccessibilityObserver(bool force);
    void removeAccessibilityObserver();
    void recoverAccessibilityIfMissing();

    void scheduleMagnificationSampling();
    void takeMagnificationSample();
    void cancelMagnificationSamples();

    void handleRawInput(const input::RawInputEvent& event);
    void handleMouseUp();
    bool sampleDockFrame(bool requirePointerNearDock, const QString& source);
    void startInteractiveResizePolling();
    void stopInteractiveResizePolling();

    // Wraps `work` so that it does nothing once the monitor is gone.
    std::function<void()> guarded(std::function<void()> work);

    const ChangeHandler m_changeHandler;
    DockMonitorSources& m_sources;
    input::RawInputSource& m_rawInput;
    // Held by the monitor alone; work handed elsewhere holds it weakly.
    std::shared_ptr<bool> m_lifetime;

    bool m_isRunning = false;
    std::optional<DockGeometrySnapshot> m_lastSnapshot;
    DockGeometrySignals m_pendingSignals;
    dispatch::WorkItem m_primaryEvaluationWorkItem;
    dispatch::WorkItem m_finalEvaluationWorkItem;
    dispatch::WorkItem m_accessibilityRefreshWorkItem;
    QList<dispatch::WorkItem> m_magnificationSampleWorkItems;
    bool m_accessibilityObserver = false;
    std::optional<DockMonitorSources::DockListElement> m_accessibilityDockListElement;
    std::optional<qint32> m_observedDockProcessIdentifier;
    input::RawInputSource::Token m_interactiveResizeEventMonitor = 0;
    bool m_isInteractiveDockResizeActive = false;
    std::optional<double> m_lastInteractiveDockResizeActivityAt;
    dispatch::WorkItem m_interactiveResizePollingTimer;
    double m_lastInteractiveResizePollSampleLogAt = 0;
    double m_lastMagnificationDisabledSamplingSkipLogAt = 0;
    DockShelfSizeFilter m_shelfDockSizeFilter;
    std::optional<double> m_lastMissingAccessibilityRecoveryAt;
};

} // namespace kestrup
