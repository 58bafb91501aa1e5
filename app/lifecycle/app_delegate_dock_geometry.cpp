// The delegate's side of the Dock geometry monitor: when it runs, and how each
// change it reports reaches the two shelves. Live changes (magnification, the
// user dragging the Dock's divider) take a short, timed road; every other
// change relayouts the shelves and re-applies their themes.

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/dock/system_dock_monitor_sources.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "platform/dock/dock.h"
#include "platform/permissions/permission_probe.h"

#include <QLocale>
#include <QSizeF>

namespace kestrup {

namespace {

// A shelf mouse resize postpones Dock changes in steps of this length.
constexpr double kDeferredRelayoutDelay = 0.3;
// The live route, skip and timing traces appear at most about three times a
// second.
constexpr double kLiveTraceThrottle = 0.35;
// A pure preference change this soon after an interactive Dock resize only
// repeats what the live road has applied already.
constexpr double kPostInteractiveResizeWindow = 1.25;
// A live relayout this slow is traced whatever the throttle says.
constexpr double kSlowLiveRelayoutMilliseconds = 24;
constexpr double kIgnoredMagnificationSettleDelays[] = {0.7, 1.4, 2.8};

void trace(const QString& line) {
    logMessage(line, LogMessageType::debug);
}

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// "{700, 70}": a size in the platform's standard text, numbers in their
// shortest form.
QString standardSizeDescription(const std::optional<QSizeF>& size) {
    if (!size)
        return QStringLiteral("nil");
    const auto number = [](double value) {
        QString text = decimalDescription(value);
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
        return text;
    };
    return QLatin1Char('{') + number(size->width()) + QStringLiteral(", ") + number(size->height()) +
           QLatin1Char('}');
}

} // namespace

DockGeometryChangeMonitor& AppDelegate::dockGeometryChangeMonitor() {
    if (!m_dockGeometryChangeMonitor) {
        m_dockMonitorSources = m_services.m_dockMonitorSources;
        if (!m_dockMonitorSources)
            m_dockMonitorSources =
                std::make_shared<SystemDockMonitorSources>(Dock::shared(), PermissionProbe::shared());
        input::RawInputSource& rawInput =
            m_services.m_rawInput ? *m_services.m_rawInput : input::RawInputSource::shared();
        const QPointer<AppDelegate> weak(this);
        m_dockGeometryChangeMonitor = std::make_unique<DockGeometryChangeMonitor>(
            [weak](const DockGeometryChange& change) {
                if (weak)
                    weak->handleDockGeometryChange(change);
            },
            *m_dockMonitorSources, rawInput);
    }
    return *m_dockGeometryChangeMonitor;
}

void AppDelegate::updateDockGeometryMonitoring() {
    const SettingValues& values = settingValues();
    const bool dynamicResizing = values.dynamicResizingPref.get();
    trace(QStringLiteral("DOCK_MAGNIFICATION_DEBUG | monitor.update dynamicResizing:") +
          flag(dynamicResizing));
    if (dynamicResizing || values.ignoreDockMagnificationForEnhancedResizingPref.get())
        dockGeometryChangeMonitor().start();
    else if (m_dockGeometryChangeMonitor)
        m_dockGeometryChangeMonitor->stop();
}

bool AppDelegate::hadRecentInteractiveDockResize(double seconds) {
    if (!m_dockGeometryChangeMonitor || !m_dockGeometryChangeMonitor->isRunning())
        return false;
    const std::optional<double> last = m_dockGeometryChangeMonitor->lastInteractiveDockResizeActivityAt();
    return last && dispatch::now() - *last <= seconds;
}

void AppDelegate::scheduleIgnoredMagnificationSettleChecks() {
    if (!settingValues().ignoreDockMagnificationForEnhancedResizingPref.get())
        return;
    cancelIgnoredMagnificationSettleChecks();
    const QPointer<AppDelegate> weak(this);
    int index = 0;
    for (const double delay : kIgnoredMagnificationSettleDelays) {
        m_ignoredDockMagnificationSettleWorkItems.append(dispatch::runAfter(delay, [weak, index] {
            if (weak)
                weak->runIgnoredMagnificationSettleCheck(index);
        }));
        ++index;
    }
}

void AppDelegate::cancelIgnoredMagnificationSettleChecks() {
    for (dispatch::WorkItem& item : m_ignoredDockMagnificationSettleWorkItems)
        item.cancel();
    m_ignoredDockMagnificationSettleWorkItems.clear();
}

void AppDelegate::runIgnoredMagnificationSettleCheck(int index) {
    const bool isLastCheck = m_ignoredDockMagnificationSettleWorkItems.size() == index + 1;
    if (!settingValues().ignoreDockMagnificationForEnhancedResizingPref.get()) {
        if (isLastCheck)
            cancelIgnoredMagnificationSettleChecks();
        return;
    }
    if (!isAnyShelfMouseResizing() && !(m_services.m_isShelfDragActive && m_services.m_isShelfDragActive())) {
        const std::optional<QSizeF> size = dockGeometryChangeMonitor().currentDockSize(QSizeF(0, 0));
        if (size && size->width() > 0 && size->height() > 0) {
            if (m_filesWindowController)
                m_filesWindowController->adjustWindowForDockSize(false, false, true, size->width(),
                                                                 size->height(), false, true);
            if (m_screenshotsAndDownloadsWindowController)
                m_screenshotsAndDownloadsWindowController->adjustWindowForDockSize(
                    false, true, size->width(), size->height(), false, true);
        }
    }
    if (isLastCheck)
        cancelIgnoredMagnificationSettleChecks();
}

bool AppDelegate::isAnyShelfMouseResizing() const {
    return (m_filesWindowController && m_filesWindowController->isShelfMouseResizing()) ||
           (m_screenshotsAndDownloadsWindowController &&
            m_screenshotsAndDownloadsWindowController->isShelfMouseResizing());
}

void AppDelegate::handleDockGeometryChange(const DockGeometryChange& change) {
    const QPointer<AppDelegate> weak(this);
    if (!dispatch::isMainThread()) {
        dispatch::runSoon([weak, change] {
            if (weak)
                weak->handleDockGeometryChange(change);
        });
        return;
    }
    m_services.m_revealEngine->clearOrdinaryDockRevealMeasurement();

    // The user is dragging a shelf's edge: the Dock change waits until the
    // drag is over, with the data it was reported with.
    if (isAnyShelfMouseResizing()) {
        m_deferredDockGeometryRelayoutWorkItem.cancel();
        m_deferredDockGeometryRelayoutWorkItem = dispatch::runAfter(kDeferredRelayoutDelay, [weak, change] {
            if (weak)
                weak->handleDockGeometryChange(change);
        });
        return;
    }
    m_deferredDockGeometryRelayoutWorkItem = {};

    const SettingValues& values = settingValues();
    const DockGeometrySignals& signalSet = change.m_signals;
    const bool isInteractive =
        signalSet == DockGeometrySignals{DockGeometrySignal::dockInteractiveResizeChanged};
    const bool isMagnification =
        signalSet == DockGeometrySignals{DockGeometrySignal::dockMagnificationChanged};
    const bool isPreference = signalSet == DockGeometrySignals{DockGeometrySignal::preferencesChanged};
    const bool isLive = isInteractive || isMagnification;
    std::optional<QSizeF> liveDockSize;
    if (isLive && change.m_current.m_listFrame)
        liveDockSize = change.m_current.m_listFrame->size();

    if (values.ignoreDockMagnificationForEnhancedResizingPref.get() && isMagnification) {
        scheduleIgnoredMagnificationSettleChecks();
        const double now = dispatch::now();
        if (now - m_lastDockGeometryLiveRouteLogAt > kLiveTraceThrottle) {
            m_lastDockGeometryLiveRouteLogAt = now;
            trace(QStringLiteral("DOCK_MAGNIFICATION_DEBUG | appDelegate.skip source:magnification "
                                 "reason:ignoreDockMagnificationForEnhancedResizing liveDockSize:") +
                  standardSizeDescription(liveDockSize));
        }
        return;
    }
    if (!values.dynamicResizingPref.get())
        return;
    cancelIgnoredMagnificationSettleChecks();

    const bool frameUnchanged = sameDockFrame(change.m_previous.m_listFrame, change.m_current.m_listFrame);
    if (!frameUnchanged)
        scheduleDockScreenHandoffChecks(QStringLiteral("dockGeometry.frameChanged"));

    const bool orientationChanged = change.m_previous.m_orientation != change.m_current.m_orientation;
    const bool autoHideChanged = change.m_previous.m_autoHide != change.m_current.m_autoHide;
    bool traceRelayout = true;
    if (isLive) {
        const double now = dispatch::now();
        if (now - m_lastDockGeometryLiveRouteLogAt > kLiveTraceThrottle) {
            m_lastDockGeometryLiveRouteLogAt = now;
            trace(QStringLiteral("DOCK_MAGNIFICATION_DEBUG | appDelegate.route source:") +
                  (isInteractive ? QStringLiteral("interactiveResize") : QStringLiteral("magnification")) +
                  QStringLiteral(" liveDockSize:") + standardSizeDescription(liveDockSize) +
                  QStringLiteral(" filesController:") + flag(m_filesWindowController != nullptr) +
                  QStringLiteral(" screenshotsController:") +
                  flag(m_screenshotsAndDownloadsWindowController != nullptr));
        }
        if (now - m_lastDockGeometryLiveTimingLogAt <= kLiveTraceThrottle)
            traceRelayout = false;
    }
    if (traceRelayout)
        trace(QStringLiteral("DOCK_GEOMETRY_MONITOR | relayout signals:") +
              dockGeometrySignalsDescription(signalSet) + QStringLiteral(" orientationChanged:") +
              flag(orientationChanged) + QStringLiteral(" autoHideChanged:") + flag(autoHideChanged));

    if (isPreference && !orientationChanged && !autoHideChanged && frameUnchanged &&
        hadRecentInteractiveDockResize(kPostInteractiveResizeWindow)) {
        trace(QStringLiteral(
            "DOCK_MAGNIFICATION_DEBUG | appDelegate.skip source:postInteractiveResizePreferenceSettle "
            "reason:liveFrameAlreadyApplied"));
        return;
    }

    if (autoHideChanged)
        m_services.m_revealEngine->handleDockHiddenStateLite();

    if (!orientationChanged) {
        const std::optional<double> width =
            liveDockSize ? std::optional(liveDockSize->width()) : std::nullopt;
        const std::optional<double> height =
            liveDockSize ? std::optional(liveDockSize->height()) : std::nullopt;
        const bool sizeUnknown = !liveDockSize;
        const double start = dispatch::uptime();
        if (m_filesWindowController)
            m_filesWindowController->adjustWindowForDockSize(false, false, true, width, height, sizeUnknown,
                                                             !isInteractive);
        const double afterFiles = dispatch::uptime();
        if (m_screenshotsAndDownloadsWindowController)
            m_screenshotsAndDownloadsWindowController->adjustWindowForDockSize(false, true, width, height,
                                                                               sizeUnknown, !isInteractive);
        if (isLive) {
            const double end = dispatch::uptime();
            const double filesMilliseconds = (afterFiles - start) * 1000;
            const double screenshotsMilliseconds = (end - afterFiles) * 1000;
            const double totalMilliseconds = (end - start) * 1000;
            const double now = dispatch::now();
            if (totalMilliseconds >= kSlowLiveRelayoutMilliseconds ||
                now - m_lastDockGeometryLiveTimingLogAt > kLiveTraceThrottle) {
                m_lastDockGeometryLiveTimingLogAt = now;
                trace(formatPrintf(QStringLiteral("DOCK_MAGNIFICATION_DEBUG | appDelegate.liveTiming "
                                                  "filesMS:%.1f screenshotsMS:%.1f totalMS:%.1f"),
                                   {filesMilliseconds, screenshotsMilliseconds, totalMilliseconds},
                                   QLocale::c()));
            }
            return;
        }
    } else {
        if (m_filesWindowController)
            m_filesWindowController->handleDockPositionChange();
        if (m_screenshotsAndDownloadsWindowController)
            m_screenshotsAndDownloadsWindowController->handleDockPositionChange();
        if (isLive)
            return;
    }

    const QString themeName =
        values.alwaysPreferDarkModePref.get() ? QStringLiteral("Dark") : QStringLiteral("Default");
    if (m_filesWindowController) {
        if (m_filesWindowController->currentThemePreference())
            m_filesWindowController->reapplySavedThemeQuietly(themeName);
        else
            m_filesWindowController->applyThemeWithoutChecks();
    }
    if (m_screenshotsAndDownloadsWindowController) {
        if (m_screenshotsAndDownloadsWindowController->currentThemePreference())
            m_screenshotsAndDownloadsWindowController->reapplySavedThemeQuietly(themeName);
        else
            m_screenshotsAndDownloadsWindowController->applyThemeWithoutChecks();
    }
}

} // namespace kestrup
