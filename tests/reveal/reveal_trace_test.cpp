// The reveal trace: its switch, its per-event limits, its one sequence, and
// the exact text of every event layout.

#include "tests/reveal/reveal_fixture.h"

namespace kestrup::test {
namespace {

class RevealTraceTest : public RevealFixture {
public:
    // The trace lines logged so far, from "seq:" on.
    QStringList traceLines() const {
        QStringList lines;
        for (const QString& line : m_log->linesContaining(QStringLiteral("KESTRUP_REVEAL_DEBUG | ")))
            lines.append(line.mid(line.indexOf(QStringLiteral("seq:"))));
        return lines;
    }
    void log(const QString& event, bool force, double interval, const QString& details) {
        engine().logRevealDebugEvent(event, true, force, interval, [details] { return details; });
    }
    void SetUp() override {
        RevealFixture::SetUp();
        m_log = std::make_unique<DebugLogCapture>();
    }
    void TearDown() override {
        m_log.reset();
        RevealFixture::TearDown();
    }
    std::unique_ptr<DebugLogCapture> m_log;
};

TEST_F(RevealTraceTest, LinesAreNumberedFromOneAcrossEventsAndSkipDebugModeOff) {
    log(QStringLiteral("show.request"), true, 0.15, QStringLiteral("caller:a"));
    debugModeEnabled.store(false);
    int built = 0;
    engine().logRevealDebugEvent(QStringLiteral("hide.begin"), true, true, 0.15, [&] {
        ++built;
        return QStringLiteral("caller:b");
    });
    EXPECT_EQ(built, 0);
    EXPECT_EQ(engine().traceWriter().sequence(), 1);
    EXPECT_FALSE(engine().traceWriter().lastLogAtByEvent().contains(QStringLiteral("hide.begin")));
    debugModeEnabled.store(true);
    log(QStringLiteral("hide.begin"), true, 0.15, QStringLiteral("caller:b"));
    EXPECT_EQ(traceLines(), (QStringList{QStringLiteral("seq:1 event:show.request caller:a"),
                                         QStringLiteral("seq:2 event:hide.begin caller:b")}));
}

TEST_F(RevealTraceTest, IntervalsAndRepeats) {
    struct Step {
        double at; // seconds after the first call
        bool force;
        const char* details;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        QStringList written;
    };
    // Times are multiples of 1/8 s, which the clock's wall time holds
    // exactly, so "exactly at the interval" is exact.
    const Case cases[] = {
        {"rate-limited, new text within the interval", {{0, false, "a:1"}, {0.125, false, "a:2"}}, {"a:1"}},
        {"rate-limited, exactly at the interval", {{0, false, "a:1"}, {0.25, false, "a:2"}}, {"a:1", "a:2"}},
        {"change-driven, new text within the interval",
         {{0, true, "a:1"}, {0.125, true, "a:2"}},
         {"a:1", "a:2"}},
        {"change-driven, same text within the interval", {{0, true, "a:1"}, {0.125, true, "a:1"}}, {"a:1"}},
        {"change-driven, same text after the interval",
         {{0, true, "a:1"}, {0.375, true, "a:1"}},
         {"a:1", "a:1"}},
        // A dropped line does not move the event's time: one line per
        // interval for a steady stream.
        {"change-driven, steady stream",
         {{0, true, "a:1"},
          {0.125, true, "a:1"},
          {0.25, true, "a:1"},
          {0.375, true, "a:1"},
          {0.5, true, "a:1"}},
         {"a:1", "a:1", "a:1"}},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        m_log->clear();
        const double start = virtualClock().now();
        for (const Step& step : c.steps) {
            virtualClock().advance(start + step.at - virtualClock().now());
            log(QStringLiteral("e"), step.force, 0.25, QLatin1String(step.details));
        }
        QStringList written;
        for (const QString& line : traceLines())
            written.append(line.section(QLatin1Char(' '), 2));
        EXPECT_EQ(written, c.written) << c.name;
        virtualClock().advance(1);
    }
}

TEST_F(RevealTraceTest, DetailsAreBuiltOnlyForLinesPastTheInterval) {
    int built = 0;
    const auto details = [&] {
        ++built;
        return QStringLiteral("a:1");
    };
    engine().logRevealDebugEvent(QStringLiteral("e"), true, false, 0.25, details);
    engine().logRevealDebugEvent(QStringLiteral("e"), true, false, 0.25, details);
    EXPECT_EQ(built, 1);
    // Different events never limit each other.
    engine().logRevealDebugEvent(QStringLiteral("f"), true, false, 0.25, details);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(traceLines().size(), 2);
}

TEST_F(RevealTraceTest, AWallClockSetBackHoldsRateLimitedLinesUntilItCatchesUp) {
    log(QStringLiteral("limited"), false, 0.25, QStringLiteral("a:1"));
    log(QStringLiteral("changes"), true, 0.25, QStringLiteral("a:1"));
    m_clock->stepWallClock(-10);
    virtualClock().advance(5);
    log(QStringLiteral("limited"), false, 0.25, QStringLiteral("a:2"));
    log(QStringLiteral("changes"), true, 0.25, QStringLiteral("a:1"));
    log(QStringLiteral("changes"), true, 0.25, QStringLiteral("a:2"));
    virtualClock().advance(5.25);
    log(QStringLiteral("limited"), false, 0.25, QStringLiteral("a:3"));
    EXPECT_EQ(
        traceLines(),
        (QStringList{QStringLiteral("seq:1 event:limited a:1"), QStringLiteral("seq:2 event:changes a:1"),
                     QStringLiteral("seq:3 event:changes a:2"), QStringLiteral("seq:4 event:limited a:3")}));
}

TEST_F(RevealTraceTest, LayoutsOfOneEventShareItsLimits) {
    // The decision: a refreshed line within 0.25 s and a user-enabled line
    // within 0.5 s of any "decision.result" line are dropped.
    engine().hideModeDecisionForInteraction(true);
    settingValues().enableKestrupHideModePref.set(true);
    virtualClock().advance(0.3);
    engine().hideModeDecisionForInteraction(false);
    virtualClock().advance(0.3);
    engine().hideModeDecisionForInteraction(true);
    settingValues().enableKestrupHideModePref.set(false);
    virtualClock().advance(0.2);
    engine().hideModeDecisionForInteraction(true);
    virtualClock().advance(0.1);
    engine().hideModeDecisionForInteraction(true);
    // Cached: written in debug mode, limited to one per 0.5 s.
    virtualClock().advance(0.1);
    engine().hideModeDecisionForInteraction(false);
    EXPECT_EQ(
        traceLines(),
        (QStringList{
            QStringLiteral("seq:1 event:decision.result mode:refreshed forceRefresh:true result:false"),
            QStringLiteral("seq:2 event:decision.result mode:userEnabled forceRefresh:true result:true"),
            QStringLiteral("seq:3 event:decision.result mode:refreshed forceRefresh:true result:false"),
            QStringLiteral("seq:4 event:decision.cached age:0.100 result:false")}));

    // "check.skip": the change-driven layout holds back a rate-limited one
    // for 0.25 s; the other way round both are written.
    m_log->clear();
    virtualClock().advance(1);
    engine().logRevealDebugEvent(revealtrace::checkSkipHideModeOff,
                                 [] { return revealtrace::checkSkipHideModeOffDetails(false); });
    engine().logRevealDebugEvent(revealtrace::checkSkipUnhidingInProgress,
                                 [] { return revealtrace::checkSkipUnhidingInProgressDetails(false); });
    virtualClock().advance(1);
    engine().logRevealDebugEvent(revealtrace::checkSkipShelfMouseResize,
                                 [] { return revealtrace::checkSkipShelfMouseResizeDetails(true); });
    engine().logRevealDebugEvent(revealtrace::checkSkipHideModeOff,
                                 [] { return revealtrace::checkSkipHideModeOffDetails(true); });
    EXPECT_EQ(traceLines(),
              (QStringList{QStringLiteral("seq:5 event:check.skip reason:hideModeOff hidden:false"),
                           QStringLiteral("seq:6 event:check.skip reason:shelfMouseResize hidden:true"),
                           QStringLiteral("seq:7 event:check.skip reason:hideModeOff hidden:true")}));
}

TEST(RevealTraceTextTest, WindowsAndNumbers) {
    EXPECT_EQ(windowTraceDescription(false, QRectF(), false), QStringLiteral("nil"));
    EXPECT_EQ(windowTraceDescription(true, QRectF(10.7, 20.2, 300.9, 80), false),
              QStringLiteral("(10,20,300,80) vis:false"));
    EXPECT_EQ(windowTraceDescription(true, QRectF(-0.5, -20.9, 1, 1), true),
              QStringLiteral("(0,-20,1,1) vis:true"));
    EXPECT_EQ(traceNumber(4), QStringLiteral("4.0"));
    EXPECT_EQ(traceNumber(0.35), QStringLiteral("0.35"));
    EXPECT_EQ(traceNumber(-1), QStringLiteral("-1.0"));
    EXPECT_EQ(tracePoint(QPointF(-3.7, 4.2)), QStringLiteral("(-3,4)"));
    EXPECT_EQ(traceRealPoint(QPointF(-3.7, 4.205)), QStringLiteral("(-3.70,4.21)"));
    EXPECT_EQ(traceRect(QRectF(0, 0, 400, 4)), QStringLiteral("{{0, 0}, {400, 4}}"));
    EXPECT_EQ(traceRect(QRectF(0, 70, 1440, 805.5)), QStringLiteral("{{0, 70}, {1440, 805.5}}"));
}

TEST(RevealTraceTextTest, EveryEventLayout) {
    using namespace revealtrace;
    const QRectF r(0, 0, 400, 4);
    const QList<QRectF> frames{QRectF(0, 0, 2, 900), QRectF(10, 0, 2, 900)};
    struct Case {
        RevealTraceEvent event;
        QString details;
        const char* expected;
    };
    ShowRequestFields request{QStringLiteral("monitorMouseMovement_nonHideMode"),
                              false,
                              true,
                              true,
                              true,
                              false,
                              250,
                              312.456,
                              true,
                              false};
    HideSkipFields hide{true, false, true, false, true, false, false};
    CheckMousePositionContextFields context{false,
                                            true,
                                            false,
                                            QStringLiteral("Left"),
                                            QPointF(2.9, 300.1),
                                            QPointF(1922.9, 300.1),
                                            4,
                                            1,
                                            0.15,
                                            true,
                                            false,
                                            true,
                                            true,
                                            false};
    ReverseHideEdgeStateFields edgeState;
    edgeState.m_vertical = false;
    edgeState.m_edge = QStringLiteral("Bottom");
    edgeState.m_dock = DockPosition::unknown;
    edgeState.m_edgeContact = true;
    edgeState.m_screenContains = true;
    edgeState.m_local = QPointF(100.5, 1.5);
    edgeState.m_global = QPointF(100.5, 1.5);
    edgeState.m_threshold = 4;
    edgeState.m_verticalZone = 0;
    edgeState.m_contactRect = r;
    edgeState.m_revealHotArea = QRectF(0, 0, 1920, 100);
    PointerActivityGateFields gate;
    gate.m_hidden = true;
    gate.m_hotArea = true;
    gate.m_wakeTrigger = true;
    gate.m_canWake = true;
    gate.m_location = QPointF(5, 2);
    gate.m_screen = QStringLiteral("Built-in Display");
    gate.m_edge = QStringLiteral("Bottom");
    PointerActivityGateFields reverseGate = gate;
    reverseGate.m_reverseHideMode = true;
    reverseGate.m_reverseContact = true;

    const Case cases[] = {
        {decisionResultUserEnabled, decisionResultUserEnabledDetails(false),
         "decision.result mode:userEnabled forceRefresh:false result:true"},
        {decisionResultRefreshed, decisionResultRefreshedDetails(true, false),
         "decision.result mode:refreshed forceRefresh:true result:false"},
        {decisionCached, decisionCachedDetails(0.1234, true), "decision.cached age:0.123 result:true"},
        {showRequest, showRequestDetails(request),
         "show.request caller:monitorMouseMovement_nonHideMode instant:false superInstant:true hover:true "
         "hidden:true ignoreHidden:false mouseSpeed:250.00 effectiveSpeed:312.46 leftStored:true "
         "rightStored:false"},
        {showSkipNoEnabledShelves, showSkipNoEnabledShelvesDetails(QStringLiteral("c"), false, false),
         "show.skip reason:noEnabledShelves caller:c showFiles:false showScreenshots:false"},
        {showSkipAlreadyVisible, showSkipAlreadyVisibleDetails(QStringLiteral("c")),
         "show.skip reason:alreadyVisible caller:c filesOnlyExpand:false"},
        {showRecovery, showRecoveryDetails(QStringLiteral("c"), true, false, true),
         "show.recovery caller:c hidden:true filesVisible:false screenshotsVisible:true"},
        {showSelection,
         showSelectionDetails(QStringLiteral("c"), true, false, false, true, QStringLiteral("Automatic"),
                              QStringLiteral("Bottom")),
         "show.selection caller:c leftLocal:true rightLocal:false expandFilesOnly:false resetBoth:true "
         "positionMode:Automatic edge:Bottom"},
        {showSelectionAdjusted, showSelectionAdjustedDetails(QStringLiteral("c"), true, true, true, false),
         "show.selection.adjusted caller:c requestedFiles:true requestedScreenshots:true filesAvailable:true "
         "screenshotsAvailable:false finalFiles:true finalScreenshots:false"},
        {showDelay, showDelayDetails(QStringLiteral("c"), 0.7, 999, 999, true, false, 0.5),
         "show.delay caller:c resolvedDelay:0.700 currentAutoHideDelay:999.000 "
         "currentAutoTimeModifier:999.000 "
         "hover:true hovering:false kestrupOffset:0.500"},
        {showExecute, showExecuteDetails(QStringLiteral("c"), 0.2, false, true, true),
         "show.execute caller:c delayElapsed:0.200 dragging:false leftLocal:true rightLocal:true"},
        {showWindowFiles, showWindowFilesDetails(false, true, false, false),
         "show.window shelf:files needsSlideUp:true visible:false slideDownInFlight:true "
         "visibleButOffscreen:false "
         "dragging:false"},
        {showWindowScreenshots, showWindowScreenshotsDetails(true, false, true),
         "show.window shelf:screenshots needsSlideUp:true visible:true slideDownInFlight:false "
         "visibleButOffscreen:true"},
        {showComplete,
         showCompleteDetails(QStringLiteral("c"), false, true, true, false, QStringLiteral("screen:A")),
         "show.complete caller:c hidden:false filesVisible:true screenshotsVisible:true hoverActive:false "
         "screen:A"},
        {hideSkip, hideSkipDetails(hide),
         "hide.skip reason:shelfWindowsNotReady showFiles:true filesLaunchComplete:false "
         "filesController:true "
         "filesWindow:false showScreenshots:true screenshotsController:false screenshotsWindow:false"},
        {hideBegin, hideBeginDetails(QStringLiteral("c"), false, true, std::nullopt),
         "hide.begin caller:c hidden:false hovering:true speed:-1.00"},
        {motionMonitoringDisablePreserveReverseHide,
         motionMonitoringDisablePreserveReverseHideDetails(false, true),
         "motionMonitoring.disable.preserveReverseHide hidden:false reverseHide:true"},
        {wakeRecoverMonitoring, wakeRecoverMonitoringDetails(QStringLiteral("didWake"), true, false, false),
         "wake.recoverMonitoring source:didWake hidden:true reverseHide:false rebuildSensor:false"},
        {edgeSensorUpdate,
         edgeSensorUpdateDetails(QStringLiteral("s"), QStringLiteral("Left"), frames, false, true, true),
         "reverseHide.edgeSensor.update source:s edge:Left frames:{{0, 0}, {2, 900}},{{10, 0}, {2, 900}} "
         "pointerInside:false awaitingExit:true revealWithDock:true"},
        {edgeSensorRemove, edgeSensorRemoveDetails(QStringLiteral("s"), {QRectF()}),
         "reverseHide.edgeSensor.remove source:s frames:{{0, 0}, {0, 0}}"},
        {edgeSensorDiscard, edgeSensorDiscardDetails(QStringLiteral("s"), {}, false),
         "reverseHide.edgeSensor.discard source:s frames: visible:false"},
        {edgeSensorEnter,
         edgeSensorEnterDetails(QStringLiteral("s"), QStringLiteral("Bottom"), QPointF(100.456, 1.5), r),
         "reverseHide.edgeSensor.enter source:s edge:Bottom local:(100.46,1.50) contactRect:{{0, 0}, {400, "
         "4}} "
         "speedIgnored:true"},
        {edgeSensorEnterBlocked, edgeSensorEnterBlockedDetails(QStringLiteral("s"), QPointF(10.9, 2.1), r),
         "reverseHide.edgeSensor.enter.blocked reason:awaitingEdgeExit source:s location:(10,2) "
         "contactRect:{{0, 0}, {400, 4}}"},
        {edgeSensorEnterSkip, edgeSensorEnterSkipDetails(QStringLiteral("s"), QPointF(10, 20), {r, r}, false),
         "reverseHide.edgeSensor.enter.skip reason:pointerOutsideContact source:s location:(10,20) "
         "contactRects:{{0, 0}, {400, 4}},{{0, 0}, {400, 4}} revealWithDock:false"},
        {edgeSensorRearmed, edgeSensorRearmedDetails(QStringLiteral("s"), QPointF(10, 20), {r}),
         "reverseHide.edgeSensor.rearmed source:s location:(10,20) frames:{{0, 0}, {400, 4}}"},
        {edgeTriggerEvaluate, edgeTriggerEvaluateDetails(0, 0.15, true),
         "reverseHide.edgeTrigger.evaluate source:edge sensor distance:0.000 speed:0.00 dockDelay:0.150 "
         "useDockDelay:true action:hideOnEdgeContact"},
        {hideEdgeContact, hideEdgeContactDetails(12.345),
         "reverseHide.hide.edgeContact source:edge sensor speed:12.35"},
        {hoverTimerArm,
         hoverTimerArmDetails(QStringLiteral("s"), 0.3, 100, QStringLiteral("Bottom"), 4, std::nullopt,
                              std::nullopt),
         "hoverTimer.arm source:s delay:0.300 speed:100.00 edge:Bottom threshold:4.0 pressure:false "
         "motionGap:-1.0 angleLimit:-1.0"},
        {hoverTimerArm,
         hoverTimerArmDetails(QStringLiteral("s"), 0.3, 100, QStringLiteral("Left"), 1, 0.35, 65),
         "hoverTimer.arm source:s delay:0.300 speed:100.00 edge:Left threshold:1.0 pressure:true "
         "motionGap:0.35 "
         "angleLimit:65.0"},
        {hoverTimerKeepExisting, hoverTimerKeepExistingDetails(QStringLiteral("s"), -0.2),
         "hoverTimer.keepExisting source:s requestedDelay:0.000"},
        {hoverTimerFire, hoverTimerFireDetails(QStringLiteral("s"), 5),
         "hoverTimer.fire source:s speed:5.00"},
        {hoverTimerRejectStoppedFullscreenMotion, hoverTimerRejectStoppedFullscreenMotionDetails(0.6, 0.35),
         "hoverTimer.reject.stoppedFullscreenMotion age:0.6 limit:0.35"},
        {hoverTimerReset, hoverTimerResetDetails(QStringLiteral("c"), true),
         "hoverTimer.reset caller:c hovering:true"},
        {revealBegin,
         revealBeginDetails(QStringLiteral("s"), 1, true, false, QStringLiteral("screen:nil pointer:(1,2)")),
         "reveal.begin source:s speed:1.00 hidden:true hovering:false screen:nil pointer:(1,2)"},
        {revealBlocked, revealBlockedDetails(QStringLiteral("s")),
         "reveal.blocked reason:optionKey source:s"},
        {checkSkipUnhidingInProgress, checkSkipUnhidingInProgressDetails(true),
         "check.skip reason:unhidingInProgress hidden:true"},
        {checkSkipHideModeOff, checkSkipHideModeOffDetails(false),
         "check.skip reason:hideModeOff hidden:false"},
        {checkSkipShelfMouseResize, checkSkipShelfMouseResizeDetails(false),
         "check.skip reason:shelfMouseResize hidden:false"},
        {checkMousePositionContext, checkMousePositionContextDetails(context),
         "checkMousePosition.context hidden:false vertical:true dragging:false edge:Left mouseLocal:(2,300) "
         "mouseGlobal:(1922,300) revealThreshold:4.00 minimalMove:1.00 dockDelay:0.150 "
         "dockDelayEligible:true "
         "insideShelf:false insideHotArea:true insideWake:true trackDockSize:false"},
        {reverseHideEdgeState, reverseHideEdgeStateDetails(edgeState),
         "reverseHide.edgeState vertical:false edge:Bottom dock:unknown edgeContact:true edgeCross:false "
         "hotArea:false contextBlocked:false interactiveBlocked:false previewVisible:false dragging:false "
         "resize:false insideShelf:false screenContains:true local:(100,1) global:(100,1) threshold:4.00 "
         "verticalZone:0.00 contactRect:{{0, 0}, {400, 4}} crossedRect:nil revealHotArea:{{0, 0}, {1920, "
         "100}} "
         "fullscreen:false"},
        {reverseHideReveal, reverseHideRevealDetails(), "reverseHide.reveal insideHotArea:false"},
        {reverseHideRevealBlocked,
         reverseHideRevealBlockedDetails(QRectF(0, 0, 1920, 100), r, QPointF(3, 50)),
         "reverseHide.reveal.blocked reason:awaitingHotAreaExit hotArea:{{0, 0}, {1920, 100}} "
         "contactRect:{{0, 0}, {400, 4}} local:(3,50)"},
        {verticalRevealDragging, verticalRevealDraggingDetails(800, 3.5, 25),
         "vertical.reveal.dragging speed:800.00 mouseX:3.50 zone:25.00"},
        {bottomRevealDragging, bottomRevealDraggingDetails(800, 3.5, 25),
         "bottom.reveal.dragging speed:800.00 mouseY:3.50 threshold:25.00"},
        {pointerActivityGate, pointerActivityGateDetails(gate),
         "pointerActivity.gate hidden:true forceCheck:false active:false hotArea:true wakeTrigger:true "
         "canWake:true location:(5,2) screen:Built-in Display edge:Bottom"},
        {pointerActivityGate, pointerActivityGateDetails(reverseGate),
         "pointerActivity.gate hidden:true forceCheck:false active:false hotArea:true wakeTrigger:true "
         "reverseActive:false reverseWake:false reverseContact:true reverseCross:false fullscreen:false "
         "canWake:true location:(5,2) screen:Built-in Display edge:Bottom"},
        {pointerActivityDisabled, pointerActivityDisabledDetails(true, false),
         "pointerActivity.disabled reason:hideModeOff forceCheck:true hidden:false"},
        {pointerActivitySkip, pointerActivitySkipDetails(true, QPointF(700, 300)),
         "pointerActivity.skip reason:outsideWakeAndInactive hidden:true location:(700,300)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QLatin1String(c.event.m_name) + QLatin1Char(' ') + c.details, QLatin1String(c.expected));
}

TEST(RevealTraceTextTest, EventLimitsAsTheCatalogueGivesThem) {
    using namespace revealtrace;
    struct Case {
        RevealTraceEvent event;
        bool force;
        double interval;
    };
    const Case cases[] = {
        {decisionResultUserEnabled, false, 0.5},
        {decisionResultRefreshed, false, 0.25},
        {decisionCached, false, 0.5},
        {showWindowFiles, true, 0.05},
        {edgeSensorUpdate, false, 0.5},
        {edgeSensorRemove, false, 0.25},
        {checkSkipHideModeOff, true, 0.15},
        {checkSkipUnhidingInProgress, false, 0.25},
        {checkMousePositionContext, false, 0.12},
        {reverseHideEdgeState, false, 0.15},
        {pointerActivityGate, false, 0.12},
        {hoverTimerKeepExisting, false, 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.m_force, c.force) << c.event.m_name;
        EXPECT_EQ(c.event.m_minimumInterval, c.interval) << c.event.m_name;
    }
}

} // namespace
} // namespace kestrup::test
