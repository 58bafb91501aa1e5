// The two filters between the pointer intake and the state machine: the
// far-pointer pre-filter, asked for every pointer event, and the activity
// gate, run once per queued evaluation, which times itself for the
// performance report.

#include "app/dock/dock_utilities.h"
#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <chrono>
#include <cmath>

namespace kestrup {

namespace {

// Distance from a screen's sides beyond which a hidden pointer is dropped.
constexpr double kFarPointerSideMargin = 128;

// The pre-filter's bottom margin for the detection threshold setting.
double farPointerBottomMargin(double threshold) {
    if (threshold >= 1 && threshold < 64)
        return std::max(threshold + 72, 120.0);
    if (threshold >= 64)
        return 136;
    return 120;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool RevealEngine::shouldSkipHideModePointerEvent(bool forceCheck, const QPointF& location) {
    if (forceCheck || m_pendingHideModePointerForceCheck || m_pendingHideModePointerActivity)
        return false;
    const RevealModuleValues& values = revealModuleValues();
    const SettingValues& settings = settingValues();
    if (!values.m_isKestrupHidden || values.m_unhidingInProgress ||
        settings.enableReverseHideModePref.get() || values.m_fullScreenWindowFound || values.m_isDragging ||
        isHoverTimerPending() || m_isHoveringInBottomArea || isShelfMenuOrPopoverOpen() ||
        isShelfMouseResizeActive())
        return false;
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (host && host->window() && host->isWindowVisible())
            return false;
    }
    if (m_cachedHideModeDecisionForInteraction != true)
        return false;
    const double age = uptime() - m_cachedHideModeDecisionForInteractionTimestamp;
    if (!(age >= 0 && age < hideModeFarPointerDecisionRefreshInterval))
        return false;
    const double margin = farPointerBottomMargin(settings.kestrupHiddenModeDetectThresholdPref.get());
    bool noted = false;
    for (const Screen& screen : Screens::shared().screens()) {
        const QRectF f = screen.m_frame;
        if (!rectContains(f, location))
            continue;
        if (location.x() > f.left() + kFarPointerSideMargin &&
            location.x() < f.right() - kFarPointerSideMargin && location.y() > f.top() + margin)
            noted = true;
        else
            return false;
    }
    return noted;
}

bool RevealEngine::isPointerAwayFromHiddenEdge(const QPointF& location) {
    const RevealModuleValues& values = revealModuleValues();
    if (!values.m_isKestrupHidden || values.m_isDragging || isHoverTimerPending() ||
        m_isHoveringInBottomArea || isShelfMouseResizeActive() || isShelfMenuOrPopoverOpen() ||
        isPointerInsideVisibleShelf(QStringLiteral("Bottom"), location, 0))
        return false;
    const std::optional<Screen> screen = triggerScreenForPoint(location);
    if (!screen)
        return false;
    if (!rectContains(screen->m_frame, location))
        return true;
    const QString edge = resolvedShelfEdge();
    if (settingValues().enableReverseHideModePref.get() && values.m_isKestrupHidden &&
        !isFullScreenStateRelevant())
        return rectContains(hideModeHotArea(*screen, edge), location);
    return !rectContains(hiddenEdgeApproachZone(*screen, edge), location);
}

void RevealEngine::handleHideModePointerActivity(bool forceCheck, bool edgeContactCrossed,
                                                 const std::optional<QString>& edgeContactDebugRect,
                                                 const QPointF& location) {
    const double start = steadySeconds();
    const double U = uptime();
    const RevealModuleValues& values = revealModuleValues();
    const SettingValues& settings = settingValues();
    const auto recordPerf = [&](bool before, bool after, bool heavy, std::optional<double> check) {
        recordHideModePointerPerf(before, after, heavy, check, steadySeconds() - start);
    };
    const auto recordSample = [&] {
        m_lastMouseLocation = location;
        m_lastMouseTimestamp = pointerEpochNow();
    };

    bool governs = true;
    if (!forceCheck) {
        const double age = U - m_cachedHideModeDecisionForInteractionTimestamp;
        if (m_cachedHideModeDecisionForInteraction == true &&
            age < hideModeFarPointerDecisionRefreshInterval && isPointerAwayFromHiddenEdge(location)) {
            recordSample();
            recordPerf(true, false, false, std::nullopt);
            return;
        }
        governs = hideModeDecisionForInteraction(false);
        if (governs && isPointerAwayFromHiddenEdge(location)) {
            recordSample();
            recordPerf(false, true, false, std::nullopt);
            return;
        }
    } else {
        governs = hideModeDecisionForInteraction(false);
    }
    if (!governs) {
        logRevealDebugEvent(revealtrace::pointerActivityDisabled, [&] {
            return revealtrace::pointerActivityDisabledDetails(forceCheck, values.m_isKestrupHidden);
        });
        disableHideModeMotionMonitoring();
        recordPerf(false, false, false, std::nullopt);
        return;
    }

    const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, location);
    if (!screen)
        return;
    const DockPosition dockPosition = dock().dockPosition();
    const QString edge = shelfEdgeName(settings.kestrupShelfEdgeModePref.get(),
                                       settings.kestrupShelfEdgePref.get(), dockPosition);
    const QRectF hot = hideModeHotArea(*screen, edge);
    const QRectF wake = hideModeWakeZone(*screen, edge);
    const QRectF contact = reverseHideEdgeContactUnion(*screen, dockPosition, edge);

    const bool overShelf = isPointerInsideVisibleShelf(QStringLiteral("Bottom"), location, 0);
    const bool resize = isShelfMouseResizeActive();
    const bool relevant = isFullScreenStateRelevant();
    const bool reverseMode = settings.enableReverseHideModePref.get();
    const bool reverse = reverseMode && !relevant && !values.m_isDragging;
    const bool busy = isShelfMenuOrPopoverOpen();
    bool active = true;
    if (values.m_isKestrupHidden && !overShelf && !resize && !values.m_isDragging && !busy)
        active = isHoverTimerPending() || m_isHoveringInBottomArea;

    const QRectF f = screen->m_frame;
    const bool hotArea = rectContains(hot, location);
    // The wake zone counts all four of its sides as inside.
    const bool wakeTrigger = rectContains(f, location) && wake.left() <= location.x() &&
                             location.x() <= wake.right() && wake.top() <= location.y() &&
                             location.y() <= wake.bottom();
    const bool reverseContact = rectContains(contact, location);
    const bool reverseWake = reverse && values.m_isKestrupHidden && !hotArea && rectContains(f, location);
    const bool reverseCross = reverse && edgeContactCrossed;
    const bool hidden = values.m_isKestrupHidden;
    const bool canWake = hidden ? (reverse ? reverseWake : wakeTrigger)
                                : (reverse ? (reverseContact || reverseCross) : hotArea);

    logRevealDebugEvent(revealtrace::pointerActivityGate, [&] {
        revealtrace::PointerActivityGateFields fields;
        fields.m_hidden = hidden;
        fields.m_forceCheck = forceCheck;
        fields.m_active = active;
        fields.m_hotArea = hotArea;
        fields.m_wakeTrigger = wakeTrigger;
        fields.m_reverseHideMode = reverseMode;
        fields.m_reverseActive = reverse;
        fields.m_reverseWake = reverseWake;
        fields.m_reverseContact = reverseContact;
        fields.m_reverseCross = reverseCross;
        fields.m_fullscreen = relevant;
        fields.m_canWake = canWake;
        fields.m_location = location;
        fields.m_screen = screenDisplayName(screen);
        fields.m_edge = edge;
        return revealtrace::pointerActivityGateDetails(fields);
    });

    if (forceCheck || active || canWake) {
        const double t0 = steadySeconds();
        checkMousePosition(*screen, location, U, reverseCross, edgeContactDebugRect);
        recordPerf(false, false, true, steadySeconds() - t0);
        return;
    }
    logRevealDebugEvent(revealtrace::pointerActivitySkip,
                        [&] { return revealtrace::pointerActivitySkipDetails(hidden, location); });
    recordPerf(false, true, false, std::nullopt);
}

} // namespace kestrup
