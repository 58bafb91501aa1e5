#include "app/dock/dock_geometry_change_monitor.h"

#include "app/foundation/geometry.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kestrup {

namespace {

const QString kPreferencesChangedNotification = QStringLiteral("com.apple.dock.prefchanged");
const QString kAutoHideChangedNotification = QStringLiteral("com.apple.dock.autohide");

constexpr double kPrimaryEvaluationDelay = 0.2;
constexpr double kFinalEvaluationDelay = 0.8;
constexpr double kDockProximity = 18;
constexpr double kHoverProximity = 24;
constexpr double kPollInterval = 1.0 / 60.0;
constexpr double kPollTraceInterval = 0.25;
constexpr std::array<double, 6> kMagnificationSampleDelays{0, 0.04, 0.09, 0.16, 0.26, 0.4};

// Trace lines are built only when they can be written: the poll and the drag
// filter run many times a second.
template <typename Text> void trace(const char* tag, Text&& text) {
    if (!debugModeEnabled.load(std::memory_order_relaxed))
        return;
    logMessage(QLatin1String(tag) + QStringLiteral(" | ") + text(), LogMessageType::debug);
}
constexpr const char* kMonitorTag = "DOCK_GEOMETRY_MONITOR";
constexpr const char* kMagnificationTag = "DOCK_MAGNIFICATION_DEBUG";

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString frameText(const std::optional<QRectF>& frame) {
    return frame ? standardRectDescription(*frame) : QStringLiteral("nil");
}

QRectF grown(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

// The smallest rectangle holding both, empty ones included.
QRectF unionOf(const QRectF& a, const QRectF& b) {
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    const double right = std::max(a.right(), b.right());
    const double bottom = std::max(a.bottom(), b.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

bool isFinitePoint(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace

bool dragMayBeDockResize(bool resizeActive, const std::optional<DockGeometrySnapshot>& snapshot,
                         const QList<Screen>& screens, const QPointF& pointer) {
    if (resizeActive || !snapshot || screens.isEmpty() || !isFinitePoint(pointer) || !snapshot->m_listFrame ||
        snapshot->m_listFrame->isEmpty())
        return true;
    const double top = *dockSpaceTop(screens);
    const QPointF point = dockSpacePoint(pointer, top);
    if (rectContains(grown(*snapshot->m_listFrame, kDockProximity), point))
        return true;
    const Screen* containing = nullptr;
    QRectF screenRect;
    for (const Screen& screen : screens) {
        screenRect = dockSpaceRect(screen.m_frame, top);
        if (rectContains(screenRect, point)) {
            containing = &screen;
            break;
        }
    }
    // Outside every screen the pointer may be on a Dock the screen list
    // does not know yet.
    if (!containing)
        return true;
    const double tileSize = snapshot->m_tileSize;
    const double largeSize = snapshot->m_largeSize;
    if (std::isnan(tileSize) || std::isnan(largeSize))
        return true;
    const double larger = std::max(tileSize, largeSize);
    if (!std::isfinite(larger))
        return true;
    // A Dock magnified to 256 points and more reaches further into the screen.
    const double band = larger >= 256 ? larger + 36 : 292;
    return point.x() < screenRect.left() + band || point.x() >= screenRect.right() - band ||
           point.y() >= screenRect.bottom() - band;
}

DockGeometryChangeMonitor::DockGeometryChangeMonitor(ChangeHandler changeHandler, DockMonitorSources& sources,
                                                     input::RawInputSource& rawInput)
    : m_changeHandler(std::move(changeHandler)), m_sources(sources), m_rawInput(rawInput),
      m_lifetime(std::make_shared<bool>(true)) {}

DockGeometryChangeMonitor::~DockGeometryChangeMonitor() {
    stopNow();
}

std::function<void()> DockGeometryChangeMonitor::guarded(std::function<void()> work) {
    return [lifetime = std::weak_ptr<bool>(m_lifetime), work = std::move(work)] {
        if (lifetime.lock())
            work();
    };
}

// --- start and stop ------------------------------------------------------------------

void DockGeometryChangeMonitor::start() {
    if (!dispatch::isMainThread()) {
        dispatch::runSoon(guarded([this] { start(); }));
        return;
    }
    startNow();
}

void DockGeometryChangeMonitor::startNow() {
    if (m_isRunning) {
        recoverAccessibilityIfMissing();
        return;
    }
    m_isRunning = true;
    const std::weak_ptr<bool> lifetime = m_lifetime;
    m_sources.setDockNotificationHandler([this, lifetime](const QString& name) {
        dispatch::runSoon([this, lifetime, name] {
            if (lifetime.lock())
                handleDockNotification(name);
        });
    });
    m_sources.setDockProcessHandler([this, lifetime](DockMonitorSources::DockProcessEvent event) {
        if (dispatch::isMainThread()) {
            handleDockProcessEvent(event);
            return;
        }
        dispatch::runSoon([this, lifetime, event] {
            if (lifetime.lock())
                handleDockProcessEvent(event);
        });
    });
    installAccessibilityObserver(false);
    if (m_interactiveResizeEventMonitor == 0) {
        m_interactiveResizeEventMonitor =
            m_rawInput.addHandler(input::RawEventCategory::motion | input::RawEventCategory::buttons,
                                  [this](const input::RawInputEvent& event) { handleRawInput(event); });
    }
    m_lastSnapshot = makeDockGeometrySnapshot();
    trace(kMonitorTag, [&] { return QStringLiteral("started ") + m_lastSnapshot->traceDescription(); });
    trace(kMagnificationTag, [&] {
        return QStringLiteral("monitor.start accessibilityTrusted:") +
               boolText(m_sources.isAccessibilityTrusted()) + QStringLiteral(" observerInstalled:") +
               boolText(m_accessibilityObserver) + QStringLiteral(" dockListFound:") +
               boolText(m_accessibilityDockListElement.has_value()) +
               QStringLiteral(" magnificationEnabled:") + boolText(m_lastSnapshot->m_magnification);
    });
}

void DockGeometryChangeMonitor::stop() {
    if (!dispatch::isMainThread()) {
        dispatch::runSoon(guarded([this] { stop(); }));
        return;
    }
    stopNow();
}

void DockGeometryChangeMonitor::stopNow() {
    if (!m_isRunning)
        return;
    m_isRunning = false;
    m_primaryEvaluationWorkItem.cancel();
    m_finalEvaluationWorkItem.cancel();
    m_accessibilityRefreshWorkItem.cancel();
    m_primaryEvaluationWorkItem = {};
    m_finalEvaluationWorkItem = {};
    m_accessibilityRefreshWorkItem = {};
    cancelMagnificationSamples();
    m_pendingSignals.clear();
    m_isInteractiveDockResizeActive = false;
    m_lastInteractiveDockResizeActivityAt.reset();
    stopInteractiveResizePolling();
    m_lastInteractiveResizePollSampleLogAt = 0;
    m_lastMagnificationDisabledSamplingSkipLogAt = 0;
    m_sources.setDockNotificationHandler({});
    m_sources.setDockProcessHandler({});
    if (m_interactiveResizeEventMonitor != 0)
        m_rawInput.removeHandler(m_interactiveResizeEventMonitor);
    m_interactiveResizeEventMonitor = 0;
    removeAccessibilityObserver();
    m_lastSnapshot.reset();
    m_lastMissingAccessibilityRecoveryAt.reset();
    m_shelfDockSizeFilter = {};
    trace(kMonitorTag, [] { return QStringLiteral("stopped"); });
}

// --- snapshots -----------------------------------------------------------------------

std::optional<QRectF> DockGeometryChangeMonitor::readListFrame() const {
    if (!m_accessibilityDockListElement)
        return std::nullopt;
    const std::optional<QRectF> frame = m_sources.dockListFrame(*m_accessibilityDockListElement);
    return frame ? roundedDockListFrame(*frame) : std::nullopt;
}

DockGeometrySnapshot DockGeometryChangeMonitor::makeDockGeometrySnapshot() const {
    m_sources.synchronizeDockPreferences();
    DockGeometrySnapshot snapshot;
    snapshot.m_processIdentifier = m_sources.dockProcessIdentifier();
    if (snapshot.m_processIdentifier) {
        if (const auto list = m_sources.findDockList(*snapshot.m_processIdentifier)) {
            if (const std::optional<QRectF> frame = m_sources.dockListFrame(*list))
                snapshot.m_listFrame = roundedDockListFrame(*frame);
            snapshot.m_itemCount = m_sources.dockListItemCount(*list);
        }
    }
    const QVariant orientation = m_sources.dockPreference(QStringLiteral("orientation"));
    if (orientation.typeId() == QMetaType::QString)
        snapshot.m_orientation = orientation.toString();
    snapshot.m_autoHide = takeAsBool(m_sources.dockPreference(QStringLiteral("autohide"))).value_or(false);
    snapshot.m_tileSize = takeAsDouble(m_sources.dockPreference(QStringLiteral("tilesize"))).value_or(0);
    snapshot.m_largeSize = takeAsDouble(m_sources.dockPreference(QStringLiteral("largesize"))).value_or(0);
    snapshot.m_magnification =
        takeAsBool(m_sources.dockPreference(QStringLiteral("magnification"))).value_or(false);
    snapshot.m_showsRecentApplications =
        takeAsBool(m_sources.dockPreference(QStringLiteral("show-recents"))).value_or(false);
    return snapshot;
}

std::optional<QPointF> DockGeometryChangeMonitor::pointerInDockSpace() const {
    const std::optional<QPointF> pointer = m_rawInput.pointerLocation();
    const std::optional<double> top = dockSpaceTop(Screens::shared().screens());
    if (!pointer || !top || !isFinitePoint(*pointer))
        return std::nullopt;
    return dockSpacePoint(*pointer, *top);
}

// --- signals and evaluations -----------------------------------------------------------

void DockGeometryChangeMonitor::noteSignal(DockGeometrySignal signal) {
    if (!m_isRunning)
        return;
    m_pendingSignals.insert(signal);
    m_primaryEvaluationWorkItem.cancel();
    m_finalEvaluationWorkItem.cancel();
    m_primaryEvaluationWorkItem =
        dispatch::runAfter(kPrimaryEvaluationDelay, guarded([this] { evaluate(false); }));
    m_finalEvaluationWorkItem =
        dispatch::runAfter(kFinalEvaluationDelay, guarded([this] { evaluate(true); }));
}

void DockGeometryChangeMonitor::evaluate(bool final) {
    if (!m_isRunning)
        return;
    // Signals stay pending across the quick evaluation, so a change that only
    // the final one sees still carries every signal of the burst.
    const DockGeometrySignals taken = m_pendingSignals;
    if (final) {
        m_pendingSignals.clear();
        m_primaryEvaluationWorkItem = {};
        m_finalEvaluationWorkItem = {};
    }
    const DockGeometrySnapshot snapshot = makeDockGeometrySnapshot();
    if (!m_lastSnapshot) {
        m_lastSnapshot = snapshot;
        return;
    }
    if (snapshot == *m_lastSnapshot)
        return;
    const DockGeometrySnapshot previous = *m_lastSnapshot;
    m_lastSnapshot = snapshot;
    trace(kMonitorTag, [&] {
        return QStringLiteral("changed signals:") + dockGeometrySignalsDescription(taken) +
               QStringLiteral(" previous:[") + previous.traceDescription() + QStringLiteral("] current:[") +
               snapshot.traceDescription() + QStringLiteral("]");
    });
    deliver(taken, previous, snapshot);
}

void DockGeometryChangeMonitor::deliver(const DockGeometrySignals& signalSet,
                                        const DockGeometrySnapshot& previous,
                                        const DockGeometrySnapshot& current) {
    if (m_changeHandler)
        m_changeHandler(DockGeometryChange{signalSet, previous, current});
}

void DockGeometryChangeMonitor::handleDockNotification(const QString& name) {
    if (name == kAutoHideChangedNotification)
        noteSignal(DockGeometrySignal::autoHideChanged);
    else if (name == kPreferencesChangedNotification)
        noteSignal(DockGeometrySignal::preferencesChanged);
}

void DockGeometryChangeMonitor::handleDockProcessEvent(DockMonitorSources::DockProcessEvent event) {
    if (!m_isRunning)
        return;
    if (event == DockMonitorSources::DockProcessEvent::launched) {
        scheduleAccessibilityRefresh(0.15);
        noteSignal(DockGeometrySignal::dockProcessRelaunched);
        return;
    }
    // Nothing is evaluated while the Dock is gone: its relaunch schedules
    // the evaluations, which then compare against the state before it went.
    m_primaryEvaluationWorkItem.cancel();
    m_finalEvaluationWorkItem.cancel();
    m_primaryEvaluationWorkItem = {};
    m_finalEvaluationWorkItem = {};
    m_pendingSignals.insert(DockGeometrySignal::dockProcessRelaunched);
    removeAccessibilityObserver();
}

// --- the tile-list observer -------------------------------------------------------------

void DockGeometryChangeMonitor::scheduleAccessibilityRefresh(double delay) {
    if (!dispatch::isMainThread()) {
        dispatch::runSoon(guarded([this, delay] { scheduleAccessibilityRefresh(delay); }));
        return;
    }
    if (!m_isRunning)
        return;
    m_accessibilityRefreshWorkItem.cancel();
    m_accessibilityRefreshWorkItem = dispatch::runAfter(delay, guarded([this] {
                                                            if (m_isRunning)
                                                                installAccessibilityObserver(true);
                                                        }));
}

void DockGeometryChangeMonitor::installAccessibilityObserver(bool force) {
    if (!m_isRunning)
        return;
    if (!m_sources.isAccessibilityTrusted()) {
        trace(kMagnificationTag,
              [] { return QStringLiteral("observer.install.skipped accessibilityTrusted:false"); });
        removeAccessibilityObserver();
        return;
    }
    const std::optional<qint32> pid = m_sources.dockProcessIdentifier();
    if (!pid) {
        trace(kMagnificationTag, [] { return QStringLiteral("observer.install.skipped dockProcess:nil"); });
        removeAccessibilityObserver();
        return;
    }
    if (!force && m_accessibilityObserver && m_observedDockProcessIdentifier == pid)
        return;
    removeAccessibilityObserver();
    const std::optional<DockMonitorSources::DockListElement> list = m_sources.findDockList(*pid);
    if (!list) {
        trace(kMagnificationTag, [&] {
            return QStringLiteral("observer.install.failed pid:") + QString::number(*pid) +
                   QStringLiteral(" dockAXList:nil");
        });
        return;
    }
    const std::weak_ptr<bool> lifetime = m_lifetime;
    const DockMonitorSources::DockListObservation observation = m_sources.installDockListObserver(
        *pid, *list, [this, lifetime](DockMonitorSources::DockListEvent event) {
            dispatch::runSoon([this, lifetime, event] {
                if (lifetime.lock())
                    handleDockListEvent(event);
            });
        });
    if (!observation.m_installed) {
        trace(kMagnificationTag, [&] {
            return QStringLiteral("observer.install.failed pid:") + QString::number(*pid) +
                   QStringLiteral(" AXObserverCreate:") + QString::number(observation.m_errorCode);
        });
        return;
    }
    m_accessibilityObserver = true;
    m_accessibilityDockListElement = list;
    m_observedDockProcessIdentifier = pid;
    if (observation.m_selectionRegistrationError) {
        trace(kMagnificationTag, [&] {
            return QStringLiteral(
                       "observer.registration.failed notification:AXSelectedChildrenChanged AXError:") +
                   QString::number(*observation.m_selectionRegistrationError);
        });
    }
    trace(kMagnificationTag, [&] {
        const std::optional<int> children = m_sources.dockListItemCount(*list);
        return QStringLiteral("observer.installed pid:") + QString::number(*pid) +
               QStringLiteral(" selectionNotificationRegistered:") +
               boolText(observation.m_selectionNotificationRegistered) + QStringLiteral(" listFrame:") +
               frameText(readListFrame()) + QStringLiteral(" children:") +
               (children ? QString::number(*children) : QStringLiteral("nil"));
    });
}

void DockGeometryChangeMonitor::removeAccessibilityObserver() {
    m_accessibilityRefreshWorkItem.cancel();
    m_accessibilityRefreshWorkItem = {};
    cancelMagnificationSamples();
    if (m_accessibilityObserver)
        m_sources.removeDockListObserver();
    m_accessibilityObserver = false;
    m_accessibilityDockListElement.reset();
    m_observedDockProcessIdentifier.reset();
}

void DockGeometryChangeMonitor::handleDockListEvent(DockMonitorSources::DockListEvent event) {
    if (event == DockMonitorSources::DockListEvent::treeChanged) {
        scheduleAccessibilityRefresh(0.08);
        noteSignal(DockGeometrySignal::accessibilityTreeChanged);
        return;
    }
    trace(kMagnificationTag, [&] {
        return QStringLiteral("callback.selectedChildrenChanged running:") + boolText(m_isRunning) +
               QStringLiteral(" snapshotMagnification:") +
               (m_lastSnapshot ? boolText(m_lastSnapshot->m_magnification) : QStringLiteral("nil"));
    });
    scheduleMagnificationSampling();
}

void DockGeometryChangeMonitor::recoverAccessibilityIfMissing() {
    if (!m_isRunning || (m_accessibilityObserver && m_accessibilityDockListElement))
        return;
    const double now = dispatch::uptime();
    if (m_lastMissingAccessibilityRecoveryAt && now - *m_lastMissingAccessibilityRecoveryAt < 1.0)
        return;
    m_lastMissingAccessibilityRecoveryAt = now;
    if (!m_sources.isAccessibilityTrusted())
        return;
    installAccessibilityObserver(false);
    if (m_accessibilityDockListElement) {
        m_lastSnapshot = makeDockGeometrySnapshot();
        m_shelfDockSizeFilter = {};
    }
}

// --- magnification -----------------------------------------------------------------------

void DockGeometryChangeMonitor::cancelMagnificationSamples() {
    for (dispatch::WorkItem& item : m_magnificationSampleWorkItems)
        item.cancel();
    m_magnificationSampleWorkItems.clear();
}

void DockGeometryChangeMonitor::scheduleMagnificationSampling() {
    if (!m_isRunning) {
        trace(kMagnificationTag, [] { return QStringLiteral("sampling.skipped monitorNotRunning"); });
        return;
    }
    if (!m_lastSnapshot) {
        trace(kMagnificationTag, [] { return QStringLiteral("sampling.skipped snapshot:nil"); });
        return;
    }
    if (!m_lastSnapshot->m_magnification) {
        // Without magnification the frame changes under the pointer only when
        // the user drags the divider.
        if (sampleDockFrame(true, QStringLiteral("accessibilitySelection")))
            return;
        const double now = dispatch::now();
        if (now - m_lastMagnificationDisabledSamplingSkipLogAt >= 1.0) {
            m_lastMagnificationDisabledSamplingSkipLogAt = now;
            trace(kMagnificationTag, [&] {
                return QStringLiteral("sampling.skipped magnificationPreference:false snapshot:[") +
                       m_lastSnapshot->traceDescription() + QStringLiteral("]");
            });
        }
        return;
    }
    if (!m_accessibilityDockListElement) {
        trace(kMagnificationTag, [] { return QStringLiteral("sampling.skipped dockAXList:nil"); });
        return;
    }
    cancelMagnificationSamples();
    trace(kMagnificationTag, [&] {
        QStringList delays;
        for (const double delay : kMagnificationSampleDelays)
            delays.append(decimalDescription(delay));
        return QStringLiteral("sampling.scheduled delays:[") + delays.join(QStringLiteral(", ")) +
               QStringLiteral("] startingFrame:") + frameText(m_lastSnapshot->m_listFrame);
    });
    for (const double delay : kMagnificationSampleDelays) {
        std::function<void()> sample = guarded([this] { takeMagnificationSample(); });
        m_magnificationSampleWorkItems.append(delay == 0 ? dispatch::runSoon(std::move(sample))
                                                         : dispatch::runAfter(delay, std::move(sample)));
    }
}

void DockGeometryChangeMonitor::takeMagnificationSample() {
    const auto skipped = [](const QString& reason) {
        trace(kMagnificationTag, [&] { return QStringLiteral("sample.skipped ") + reason; });
    };
    if (!m_isRunning)
        return skipped(QStringLiteral("monitorNotRunning"));
    if (!m_accessibilityDockListElement)
        return skipped(QStringLiteral("dockAXList:nil"));
    const std::optional<QRectF> frame = readListFrame();
    if (!frame)
        return skipped(QStringLiteral("AXFrameRead:nil"));
    if (!m_lastSnapshot)
        return skipped(QStringLiteral("snapshot:nil frame:") + standardRectDescription(*frame));
    if (!m_lastSnapshot->m_magnification)
        return skipped(QStringLiteral("magnificationPreference:false"));
    if (sameDockFrame(m_lastSnapshot->m_listFrame, frame)) {
        trace(kMagnificationTag,
              [&] { return QStringLiteral("sample.unchanged frame:") + standardRectDescription(*frame); });
        return;
    }
    const DockGeometrySnapshot previous = *m_lastSnapshot;
    m_lastSnapshot->m_listFrame = frame;
    const DockGeometrySnapshot current = *m_lastSnapshot;
    trace(kMagnificationTag, [&] {
        return QStringLiteral("sample.changed previous:") + frameText(previous.m_listFrame) +
               QStringLiteral(" current:") + frameText(current.m_listFrame);
    });
    // A magnifying Dock counts as hovered: its size must not settle yet.
    m_shelfDockSizeFilter.m_lastHoverAt = dispatch::uptime();
    deliver({DockGeometrySignal::dockMagnificationChanged}, previous, current);
}

// --- interactive resize --------------------------------------------------------------------

bool DockGeometryChangeMonitor::dragMayBeDockResize(const QPointF& pointer) const {
    return kestrup::dragMayBeDockResize(m_isInteractiveDockResizeActive, m_lastSnapshot,
                                        Screens::shared().screens(), pointer);
}

void DockGeometryChangeMonitor::handleRawInput(const input::RawInputEvent& event) {
    if (!m_isRunning)
        return;
    if (event.m_type == input::RawEventType::buttonRelease && event.m_detail == 1) {
        dispatch::runSoon(guarded([this] { handleMouseUp(); }));
        return;
    }
    if (event.m_type != input::RawEventType::motion || !(event.m_buttons & Qt::LeftButton))
        return;
    // Drags elsewhere on the desktop stop here, before any hop.
    if (!dragMayBeDockResize(event.m_location))
        return;
    dispatch::runSoon(guarded([this] {
        if (m_isRunning)
            sampleDockFrame(true, QStringLiteral("interactiveResize"));
    }));
}

void DockGeometryChangeMonitor::handleMouseUp() {
    if (!m_isRunning || !m_isInteractiveDockResizeActive)
        return;
    sampleDockFrame(false, QStringLiteral("interactiveResize"));
    m_lastInteractiveDockResizeActivityAt = dispatch::now();
    m_isInteractiveDockResizeActive = false;
    stopInteractiveResizePolling();
    // The Dock writes its new tile size when the drag ends; the preference
    // evaluation picks it up.
    noteSignal(DockGeometrySignal::preferencesChanged);
    trace(kMagnificationTag, [] { return QStringLiteral("interactiveResize.end"); });
}

bool DockGeometryChangeMonitor::sampleDockFrame(bool requirePointerNearDock, const QString& source) {
    if (!m_lastSnapshot || !m_accessibilityDockListElement)
        return false;
    const std::optional<QRectF> frame = readListFrame();
    if (!frame)
        return false;
    if (requirePointerNearDock) {
        const QPointF pointer = pointerInDockSpace().value_or(QPointF(0, 0));
        const QRectF base = m_lastSnapshot->m_listFrame.value_or(*frame);
        if (!rectContains(grown(unionOf(base, *frame), kDockProximity), pointer))
            return false;
    }
    if (m_lastSnapshot->m_listFrame && sameDockFrame(m_lastSnapshot->m_listFrame, frame))
        return false;
    const DockGeometrySnapshot previous = *m_lastSnapshot;
    m_lastSnapshot->m_listFrame = frame;
    const DockGeometrySnapshot current = *m_lastSnapshot;
    m_isInteractiveDockResizeActive = true;
    m_lastInteractiveDockResizeActivityAt = dispatch::now();
    startInteractiveResizePolling();
    bool traced = true;
    if (source == QLatin1String("interactiveResize.poll")) {
        const double now = dispatch::now();
        traced = now - m_lastInteractiveResizePollSampleLogAt > kPollTraceInterval;
        if (traced)
            m_lastInteractiveResizePollSampleLogAt = now;
    }
    if (traced) {
        trace(kMagnificationTag, [&] {
            return QStringLiteral("sample.changed source:") + source + QStringLiteral(" previous:") +
                   frameText(previous.m_listFrame) + QStringLiteral(" current:") +
                   frameText(current.m_listFrame);
        });
    }
    deliver({DockGeometrySignal::dockInteractiveResizeChanged}, previous, current);
    return true;
}

void DockGeometryChangeMonitor::startInteractiveResizePolling() {
    if (m_interactiveResizePollingTimer.isValid())
        return;
    trace(kMagnificationTag, [] { return QStringLiteral("interactiveResize.poll.start"); });
    // The raw events stop while the pointer rests mid-drag; the poll keeps
    // following the Dock until the button comes up.
    m_interactiveResizePollingTimer =
        dispatch::runRepeating(kPollInterval, guarded([this] {
                                   if (!m_isRunning || !m_isInteractiveDockResizeActive) {
                                       stopInteractiveResizePolling();
                                       return;
                                   }
                                   sampleDockFrame(true, QStringLiteral("interactiveResize.poll"));
                               }));
}

void DockGeometryChangeMonitor::stopInteractiveResizePolling() {
    m_interactiveResizePollingTimer.cancel();
    m_interactiveResizePollingTimer = {};
}

// --- the Dock size for placement ---------------------------------------------------------------

std::optional<QSizeF> DockGeometryChangeMonitor::currentDockSize(const QSizeF& fallback) {
    recoverAccessibilityIfMissing();
    if (!settingValues().ignoreDockMagnificationForEnhancedResizingPref.get())
        return fallback;
    const DockGeometrySnapshot snapshot = m_lastSnapshot ? *m_lastSnapshot : makeDockGeometrySnapshot();
    std::optional<QRectF> frame = readListFrame();
    if (!frame)
        frame = snapshot.m_listFrame;
    if (!frame)
        return fallback;
    const std::optional<QPointF> pointer = pointerInDockSpace();
    // A pointer that cannot be read might be at the Dock.
    const bool hovering = !pointer || rectContains(grown(*frame, kHoverProximity), *pointer);
    std::optional<quint32> displayID;
    const QList<Screen> screens = Screens::shared().screens();
    if (const std::optional<double> top = dockSpaceTop(screens)) {
        const QPointF centre = frame->center();
        for (const Screen& screen : screens) {
            if (screen.m_number && rectContains(dockSpaceRect(screen.m_frame, *top), centre)) {
                displayID = screen.m_number;
                break;
            }
        }
    }
    return m_shelfDockSizeFilter.settledDockSize(snapshot, displayID, frame->size(), hovering,
                                                 m_isInteractiveDockResizeActive, dispatch::uptime());
}

} // namespace kestrup
