// The placement decision: when a request places the shelf and when it
// returns early, the screen it picks, the quiet requests of a live Dock, the
// frame application and the Dock-change entry's guards.

#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/files_shelf_placement_fixture.h"

#include <limits>
#include <thread>

namespace kestrup {
namespace {

using test::PlacementFixture;

const QString kCalled = QStringLiteral("Position windows next to Dock called");
const QStringList kQuietQualifiedLines{kCalled,
                                       "Screen with Dock (positionWindowNextToDock)",
                                       "Proceeding with Kestrup positioning",
                                       "Dock size changed...",
                                       "The Dock width after the call",
                                       "Repositioning the Files shelf now",
                                       "Calculated window frame",
                                       "Window is now on screen",
                                       "The screen frame captured",
                                       "--------------Files",
                                       "*** Window positioning processed ***"};

Screen leftDockScreen() {
    return PlacementFixture::screen(QStringLiteral("Studio"), QRectF(0, 0, 1440, 1025), 0, 80);
}

struct DecisionCase {
    const char* name;
    DockPosition dock;
    QString edgeMode;
    QString edge;
    bool overrideSecond;
    QSizeF secondDockSize;
    QString line;
    bool didTheDockSizeChange;
    int secondDockQueries;
    int secondMoves;
};

class PlacementDecision : public PlacementFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(PlacementDecision, SecondRequestTakesItsCase) {
    const DecisionCase& c = GetParam();
    if (c.dock == DockPosition::left) {
        setScreens({leftDockScreen()});
        m_environment.m_dockSize = QSizeF(80, 600);
    }
    m_environment.m_dockPosition = c.dock;
    values().kestrupShelfEdgeModePref.set(c.edgeMode);
    values().kestrupShelfEdgePref.set(c.edge);
    place();
    ASSERT_EQ(m_environment.m_moves.size(), 1) << "the first request is forced by the new edge";
    EXPECT_TRUE(m_placement.state().m_didTheDockSizeChange);

    m_environment.m_lines.clear();
    m_environment.m_moves.clear();
    m_environment.m_dockSizeQueries = 0;
    if (c.secondDockSize.isValid())
        m_environment.m_dockSize = c.secondDockSize;
    FilesShelfPlacementRequest request;
    request.m_source = QStringLiteral("second");
    request.m_overrideOtherFlags = c.overrideSecond;
    m_placement.positionWindowNextToDock(request);

    EXPECT_EQ(m_environment.linesContaining(c.line).size(), 1)
        << m_environment.m_lines.join('\n').toStdString();
    EXPECT_EQ(m_placement.state().m_didTheDockSizeChange, c.didTheDockSizeChange);
    EXPECT_EQ(m_environment.m_dockSizeQueries, c.secondDockQueries);
    EXPECT_EQ(m_environment.m_moves.size(), c.secondMoves);
    EXPECT_EQ(m_environment.linesContaining("Calculated window frame").size(),
              c.line.startsWith("Dock metrics are irrelevant") ? 0 : 1)
        << "only irrelevant metrics return before a frame is computed";
}

INSTANTIATE_TEST_SUITE_P(
    FilesShelfPlacement, PlacementDecision,
    ::testing::Values(
        DecisionCase{
            "forced", DockPosition::bottom, "Automatic", "Bottom", true, QSizeF(),
            "Proceeding with Kestrup positioning: didScreenParametersChange: false OR manualScreenChanged: "
            "false OR overrideOtherFlags: true OR shelfEdgeChanged: false OR screenWithDockChanged: false...",
            true, 1, 0},
        DecisionCase{"irrelevant metrics", DockPosition::bottom, "Manual", "Left", false, QSizeF(),
                     "Dock metrics are irrelevant for this Files shelf placement, skipping Dock-size-driven "
                     "positioning.",
                     false, 0, 0},
        DecisionCase{"opposite side of a side Dock", DockPosition::left, "Manual", "Right", false, QSizeF(),
                     "Dock metrics are irrelevant for this Files shelf placement", false, 0, 0},
        DecisionCase{"size changed", DockPosition::bottom, "Automatic", "Bottom", false, QSizeF(900, 70),
                     "Dock size changed...lastDockSize: (1000.0, 70.0) and dockSize: (900.0, 70.0)", true, 1,
                     1},
        DecisionCase{"same side", DockPosition::left, "Automatic", "Bottom", false, QSizeF(),
                     "Reapplying same-side vertical frame despite unchanged Dock size (Files shelf).", true,
                     1, 0},
        DecisionCase{"unchanged", DockPosition::bottom, "Automatic", "Bottom", false, QSizeF(),
                     "Dock size has not changed for screen Studio; verifying Files shelf frame anyway.",
                     false, 1, 0}),
    test::namedByLabel);

TEST_F(PlacementFixture, FirstPlacementFillsTheCachesAndStandsLeftOfTheDock) {
    place(QStringLiteral("windowsDidLoad"));
    const FilesShelfPlacementState& state = m_state;
    EXPECT_EQ(state.m_macDockScreen->m_localizedName, "Studio");
    EXPECT_EQ(state.m_lastDockSizeForScreen.value("Studio"), QSizeF(1000, 70));
    EXPECT_EQ(state.m_lastKestrupShelfEdgeForScreen.value("Studio"), "Bottom");
    EXPECT_EQ(state.m_lastScreenWithDockLocalizedName, "Studio");
    EXPECT_EQ(state.m_kestrupPositionRect, QRectF(3, 5, 214, 70));
    EXPECT_EQ(state.m_lastAutomaticShelfSize, QSizeF(214, 70));
    EXPECT_EQ(m_environment.m_recordedFrames, QList<QRectF>{QRectF(3, 5, 214, 70)});
    EXPECT_EQ(m_environment.m_frame, QRectF(3, 5, 214, 70));
    EXPECT_EQ(m_environment
                  .linesContaining("`------>>>>>>> Position windows next to Dock called (Files) source: "
                                   "windowsDidLoad....toScreen: nil overrideOtherFlags: false >>>>>>>")
                  .size(),
              1);
    EXPECT_EQ(m_environment.callsStartingWith("disableHideModeMotion").size(), 1)
        << "the Dock's screen is the window's own";
}

TEST_F(PlacementFixture, QuietRequestsPrintNoQualifiedLineMeasureNothingAndApplyAtOnce) {
    place();
    m_environment.m_lines.clear();
    m_environment.m_moves.clear();
    const int queries = m_environment.m_dockSizeQueries;
    // Paging decorations built for another edge make a chrome reset due, but
    // a live Dock size alone keeps the chrome.
    m_environment.m_decorationsEdge = QStringLiteral("Left");

    placeQuietly(QSizeF(900, 70));
    for (const QString& line : kQuietQualifiedLines)
        EXPECT_TRUE(m_environment.linesContaining(line).isEmpty()) << line.toStdString();
    EXPECT_EQ(m_environment.m_dockSizeQueries, queries);
    ASSERT_EQ(m_environment.m_moves.size(), 1);
    EXPECT_EQ(m_environment.m_moves[0].m_duration, 0) << "set without animation";
    EXPECT_EQ(m_environment.m_moves[0].m_frame, QRectF(3, 5, 264, 70));
    EXPECT_TRUE(m_environment.linesContaining("files.position.begin").isEmpty());
    EXPECT_EQ(m_environment
                  .linesContaining("DOCK_MAGNIFICATION_DEBUG | files.position.metrics override:{900, 70} "
                                   "dockMetricsRelevant:true validated:{900, 70} dockPosition:bottom")
                  .size(),
              1);
    EXPECT_EQ(m_environment
                  .linesContaining(
                      "DOCK_MAGNIFICATION_DEBUG | files.position.apply override:{900, 70} from:{{3, 5}, "
                      "{214, 70}} to:{{3, 5}, {264, 70}} frameChanged:true")
                  .size(),
              1);
    EXPECT_EQ(m_environment.linesContaining("files.position.skipChromeReset reason:liveDockSizeOnly").size(),
              1);
    EXPECT_TRUE(m_environment.callsStartingWith("resetChrome").isEmpty());

    m_environment.m_lines.clear();
    FilesShelfPlacementRequest settled;
    settled.m_dockSizeOverride = QSizeF(900, 70);
    settled.m_isDockSettled = true;
    m_placement.positionWindowNextToDock(settled);
    EXPECT_EQ(m_environment
                  .linesContaining("DOCK_MAGNIFICATION_DEBUG | files.position.begin override:{900, 70} "
                                   "windowFrame:{{3, 5}, {264, 70}}")
                  .size(),
              1);
    EXPECT_EQ(m_environment.linesContaining(kCalled).size(), 1) << "a settled override is not quiet";
    EXPECT_EQ(m_environment.linesContaining("files.position.frameVerify unchangedDockSize:{900, 70}").size(),
              1);
    EXPECT_EQ(m_environment.m_dockSizeQueries, queries);
}

TEST_F(PlacementFixture, ManyQuietRequestsNeverReachTheDockProbe) {
    virtualClock();
    for (int i = 0; i < 60; ++i) {
        placeQuietly(QSizeF(1000 + i % 7, 70));
        m_placement.adjustWindowForDockSize(false, false, true, QSizeF(1000 - i % 5, 70), false);
    }
    EXPECT_EQ(m_environment.m_dockSizeQueries, 0);
    EXPECT_TRUE(m_environment.linesContaining(kCalled).isEmpty());
}

TEST_F(PlacementFixture, MagnificationStillSettlingPlacesNothingAndSchedulesChecksOnce) {
    m_environment.m_magnificationSettling = true;
    place();
    place();
    EXPECT_TRUE(m_environment.m_moves.isEmpty());
    EXPECT_EQ(m_environment.m_settleChecksScheduled, 1);
    EXPECT_TRUE(m_placement.state().m_lastDockSizeForScreen.isEmpty());
}

TEST_F(PlacementFixture, ExplicitTargetsCompareByName) {
    const Screen twin = screen(QStringLiteral("Studio"), QRectF(1440, 0, 1440, 900));
    const Screen side = screen(QStringLiteral("Side"), QRectF(2880, 0, 1920, 1080));
    setScreens({mainScreen(), twin, side});
    place();
    ASSERT_EQ(m_placement.state().m_macDockScreen->m_frame, mainScreen().m_frame);

    FilesShelfPlacementRequest request;
    request.m_source = QStringLiteral("None");
    request.m_toScreen = twin;
    m_placement.positionWindowNextToDock(request);
    EXPECT_EQ(m_environment
                  .linesContaining(
                      "Target screen matches the current screen. Keeping the lastDockSizeForScreen values.")
                  .size(),
              1);
    EXPECT_FALSE(m_placement.state().m_manualScreenChanged);
    EXPECT_EQ(m_placement.state().m_macDockScreen->m_frame, mainScreen().m_frame)
        << "a screen of the same name";
    EXPECT_EQ(m_placement.state().m_lastDockSizeForScreen.value("Studio"), QSizeF(1000, 70));

    m_environment.m_lines.clear();
    request.m_toScreen = side;
    m_placement.positionWindowNextToDock(request);
    EXPECT_EQ(
        m_environment.linesContaining("Target screen is different. Clearing lastDockSizeForScreen.").size(),
        1);
    EXPECT_TRUE(m_placement.state().m_manualScreenChanged);
    EXPECT_EQ(m_placement.state().m_macDockScreen->m_localizedName, "Side");
    EXPECT_FALSE(m_placement.state().m_lastDockSizeForScreen.contains("Studio"));
    EXPECT_EQ(
        m_environment
            .linesContaining("Resetting the window size for force move action...filesAvailableWidth:954.0 "
                             "filesDockHeight: 69.0")
            .size(),
        1);
    EXPECT_EQ(m_environment.m_frame, QRectF(2883, 5, 954, 69)) << "half the screen, the Dock is elsewhere";

    m_environment.m_lines.clear();
    place();
    EXPECT_EQ(m_environment.linesContaining("OR manualScreenChanged: true").size(), 1)
        << "forced until a matching explicit target arrives";
}

TEST_F(PlacementFixture, ManualModeReentersOnceWithTheSavedScreen) {
    const Screen side = screen(QStringLiteral("Side"), QRectF(1440, 0, 1920, 1080));
    setScreens({mainScreen(), side});
    values().kestrupPositionModePref.set(QStringLiteral("Manual"));
    Defaults::standard().set(QStringLiteral("defaultScreenName"), QStringLiteral("Side"));

    place(QStringLiteral("outer"));
    EXPECT_EQ(m_environment.linesContaining("Using saved default screen for manual mode: Side").size(), 1);
    EXPECT_EQ(m_environment.linesContaining(kCalled).size(), 2);
    EXPECT_EQ(m_environment.linesContaining("source: self-in-manual-mode....toScreen: Side").size(), 1);
    EXPECT_EQ(m_environment.m_moves.size(), 1) << "the outer call places nothing itself";
    EXPECT_EQ(m_placement.state().m_macDockScreen->m_localizedName, "Side");
    EXPECT_EQ(Defaults::standard().object("defaultScreenName").toString(), "Side");
}

TEST_F(PlacementFixture, ManualModeWithoutASavedScreenPlacesAutomatically) {
    values().kestrupPositionModePref.set(QStringLiteral("Manual"));
    place();
    EXPECT_TRUE(m_environment.linesContaining("Using saved default screen").isEmpty());
    EXPECT_EQ(m_environment.linesContaining("Current screen before move: ").size(), 1);
    EXPECT_EQ(m_environment.m_frame, QRectF(3, 5, 214, 70));
}

struct TargetCase {
    const char* name;
    QString mode;
    bool dockOnB;
    bool hintB;
    bool lastNameB;
    bool windowOnB;
    std::optional<QPointF> pointer;
    std::optional<QString> saved;
    std::optional<QString> expected;
};

class TargetScreen : public PlacementFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetScreen, FollowsTheDockThenTheFallbacks) {
    const TargetCase& c = GetParam();
    const Screen a = screen(QStringLiteral("A"), QRectF(0, 0, 1000, 800));
    const Screen b = screen(QStringLiteral("B"), QRectF(1000, 0, 1000, 800), c.dockOnB ? 70 : 0);
    setScreens({a, b});
    m_environment.m_windowScreen = c.windowOnB ? std::optional<Screen>(b) : std::nullopt;
    m_environment.m_pointer = c.pointer;
    values().kestrupPositionModePref.set(c.mode);
    if (c.hintB)
        RememberedScreenHint::shared().remember(QStringLiteral("B"), 10);
    if (c.lastNameB)
        m_placement.state().m_lastScreenWithDockLocalizedName = QStringLiteral("B");
    if (c.saved)
        Defaults::standard().set(QStringLiteral("defaultScreenName"), *c.saved);
    const std::optional<Screen> target = m_placement.targetScreenForShelf();
    EXPECT_EQ(target ? std::optional<QString>(target->m_localizedName) : std::nullopt, c.expected);
    EXPECT_EQ(m_environment.linesContaining("Warning: getScreenWithMouse() returned nil").size(),
              c.pointer && c.pointer->x() < 2000 ? 0 : 1);
}

const QPointF kOnA(10, 10);
const QPointF kOnB(1500, 10);
const QPointF kNowhere(5000, 10);

INSTANTIATE_TEST_SUITE_P(
    FilesShelfPlacement, TargetScreen,
    ::testing::Values(
        TargetCase{"Dock inset wins", "Automatic", true, false, false, false, kOnA, {}, "B"},
        TargetCase{"hand-off before last name", "Automatic", false, true, false, false, kOnA, {}, "B"},
        TargetCase{"last Dock screen name", "Automatic", false, false, true, false, kOnA, {}, "B"},
        TargetCase{"window screen", "Automatic", false, false, false, true, kOnA, {}, "B"},
        TargetCase{"pointer screen", "Automatic", false, false, false, false, kOnB, {}, "B"},
        TargetCase{
            "no pointer screen takes the first", "Automatic", false, false, false, false, kNowhere, {}, "A"},
        TargetCase{"unreadable pointer", "Automatic", false, false, false, false, std::nullopt, {}, "A"},
        TargetCase{"manual saved screen", "Manual", false, true, false, false, kOnA, "B", "B"},
        TargetCase{"manual without saved screen", "Manual", false, true, true, true, kOnA, {}, "A"},
        TargetCase{"other mode uses the pointer", "Sideways", false, true, true, true, kOnA, "B", "A"}),
    test::namedByLabel);

TEST_F(PlacementFixture, NoScreensLeaveTheWindowWhereItIs) {
    setScreens({});
    EXPECT_FALSE(m_placement.targetScreenForShelf());
    place();
    EXPECT_EQ(m_environment.linesContaining("Error: could not identify the screen with the Dock.").size(), 1);
    EXPECT_TRUE(m_environment.m_moves.isEmpty());
}

TEST_F(PlacementFixture, ZeroAndNonFiniteDockSizesAndFramesNeverReachTheWindow) {
    m_environment.m_dockSize = QSizeF(0, 0);
    place();
    EXPECT_EQ(m_environment.linesContaining("Warning: Dock width is 0...").size(), 1);
    EXPECT_EQ(m_environment.m_frame, QRectF(3, 5, 714, 30)) << "the menu bar inset, raised to the minimum";

    placeQuietly(QSizeF(std::numeric_limits<double>::quiet_NaN(), 70));
    EXPECT_TRUE(isFiniteRect(m_environment.m_frame));
    EXPECT_EQ(m_placement.state().m_lastDockSizeForScreen.value("Studio"), QSizeF(0, 0));

    m_environment.m_moves.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Screen broken = mainScreen();
    broken.m_frame = QRectF(0, 0, nan, 900);
    setScreens({broken});
    FilesShelfPlacementRequest forced;
    forced.m_overrideOtherFlags = true;
    m_placement.positionWindowNextToDock(forced);
    EXPECT_TRUE(m_environment.m_moves.isEmpty());
    EXPECT_EQ(m_environment.linesContaining("Warning: Refusing").size(), 1);
}

TEST_F(PlacementFixture, TipIsOfferedFromTheEleventhLaunchWhileShown) {
    struct Case {
        int launches;
        bool hideMode;
        bool dockHidden;
        bool offered;
    };
    for (const Case& c :
         {Case{10, false, false, false}, Case{11, false, false, true}, Case{11, true, false, false},
          Case{11, false, true, false}, Case{100, false, false, true}}) {
        m_environment.m_hints.clear();
        m_environment.m_launchComplete = true;
        m_environment.m_launchCount = c.launches;
        m_environment.m_dockHidden = c.dockHidden;
        values().enableKestrupHideModePref.set(c.hideMode);
        FilesShelfPlacementRequest request;
        request.m_overrideOtherFlags = true;
        m_placement.positionWindowNextToDock(request);
        EXPECT_EQ(m_environment.m_hints,
                  c.offered ? QStringList{FilesShelfPlacement::kAutoAdjustTip} : QStringList())
            << c.launches << c.hideMode << c.dockHidden;
    }
    EXPECT_DOUBLE_EQ(m_environment.m_hintDelay, 0.2);
}

TEST_F(PlacementFixture, ExpandedPagingViewIsNeverMovedByARequestThatChangesNothing) {
    place();
    m_environment.m_pagingExpanded = true;
    m_environment.m_lines.clear();
    m_environment.m_dockSize = QSizeF(900, 70);
    place();
    EXPECT_EQ(m_environment.m_lines.size(), 1) << "returns after the first line";
    EXPECT_TRUE(m_environment.m_moves.size() == 1);

    m_environment.m_decorationsEdge = QStringLiteral("Left");
    m_environment.m_suppressUntil = dispatch::now() + 10;
    place();
    EXPECT_TRUE(m_environment.callsStartingWith("collapsePaging").isEmpty()) << "just expanded by the user";

    m_environment.m_suppressUntil = 0;
    place();
    EXPECT_EQ(m_environment.callsStartingWith("collapsePaging:positionWindowNextToDock_relayout").size(), 1);
}

struct ApplyCase {
    const char* name;
    std::optional<QString> previousEdge;
    QString speed;
    bool reduceMotion;
    bool visible;
    bool hidden;
    bool immediate;
    double duration; // 0: set directly
};

class ApplyShelfFrame : public PlacementFixture, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyShelfFrame, AnimatesOnlyAVisibleWindowThatMayMove) {
    const ApplyCase& c = GetParam();
    values().shelfAnimationSpeedPref.set(c.speed);
    values().reduceMotionForShelvesPref.set(c.reduceMotion);
    m_environment.m_visible = c.visible;
    m_environment.m_kestrupHidden = c.hidden;
    m_environment.m_frame = QRectF(3, 5, 214, 70);
    m_placement.applyShelfFrame(c.previousEdge, QStringLiteral("Bottom"), QRectF(3, 5, 300, 70), c.immediate);
    ASSERT_EQ(m_environment.m_moves.size(), 1);
    EXPECT_NEAR(m_environment.m_moves[0].m_duration, c.duration, 1e-12);
    EXPECT_EQ(m_environment.m_frame, QRectF(3, 5, 300, 70));
}

INSTANTIATE_TEST_SUITE_P(
    FilesShelfPlacement, ApplyShelfFrame,
    ::testing::Values(ApplyCase{"edge change", "Left", "normal", false, true, false, false, 0.12},
                      ApplyCase{"same edge", "Bottom", "normal", false, true, false, false, 0.16},
                      ApplyCase{"no previous edge", std::nullopt, "normal", false, true, false, false, 0.16},
                      ApplyCase{"fast", "Bottom", "fast", false, true, false, false, 0.16 * 0.52},
                      ApplyCase{"relaxed edge change", "Right", "relaxed", false, true, false, false,
                                0.12 * 1.35},
                      ApplyCase{"reduce motion", "Left", "normal", true, true, false, false, 0},
                      ApplyCase{"invisible", "Left", "normal", false, false, false, false, 0},
                      ApplyCase{"shelves hidden", "Left", "normal", false, true, true, false, 0},
                      ApplyCase{"immediate", "Left", "normal", false, true, false, true, 0}),
    test::namedByLabel);

TEST_F(PlacementFixture, ApplyingLeavesAnIntegrallyEqualFrameAndParksWhileOffScreen) {
    m_environment.m_frame = QRectF(3.2, 5.1, 213.6, 69.5);
    m_placement.applyShelfFrame(std::nullopt, "Bottom", QRectF(3, 5, 214, 70), false);
    EXPECT_TRUE(m_environment.m_moves.isEmpty());

    m_environment.m_parked = true;
    m_placement.applyShelfFrame("Bottom", "Bottom", QRectF(3, 5, 300, 70), false);
    m_placement.applyShelfFrame("Bottom", "Left", QRectF(5, 100, 76, 500), false);
    EXPECT_TRUE(m_environment.m_moves.isEmpty());
    ASSERT_TRUE(m_environment.m_pendingLayout);

    m_environment.m_parked = false;
    const auto pending = m_environment.m_pendingLayout;
    pending();
    ASSERT_EQ(m_environment.m_moves.size(), 1);
    EXPECT_EQ(m_environment.m_frame, QRectF(5, 100, 76, 500)) << "the later placement replaced the earlier";
    EXPECT_FALSE(m_environment.m_pendingLayout) << "a placement on screen clears it";
}

TEST_F(PlacementFixture, WorkerThreadRequestArrivesOnceOnTheMainQueue) {
    virtualClock();
    FilesShelfPlacementRequest request;
    request.m_source = QStringLiteral("worker");
    std::thread worker([this, request] { m_placement.positionWindowNextToDock(request); });
    worker.join();
    EXPECT_TRUE(m_environment.m_lines.isEmpty());
    test::processEvents();
    test::processEvents();
    EXPECT_EQ(m_environment.linesContaining(kCalled).size(), 1);
    EXPECT_EQ(m_environment.linesContaining("source: worker-main-thread....").size(), 1);

    m_environment.m_lines.clear();
    std::thread second([this, request] { m_placement.positionWindowNextToDock(request); });
    second.join();
    m_environment.m_window.reset();
    test::processEvents();
    EXPECT_TRUE(m_environment.m_lines.isEmpty()) << "the window went away first";
}

struct GuardCase {
    const char* name;
    std::function<void(test::RecordingPlacementEnvironment&, FilesShelfPlacementFields&)> arrange;
    bool ignoreEverything;
    bool withOverride;
    QString skipReason; // empty: the request places
    QString call;       // a call the environment must have seen
};

class AdjustGuards : public PlacementFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(AdjustGuards, StopInOrderOrPlace) {
    const GuardCase& c = GetParam();
    place();
    for (bool onlyOnce : {false, true}) {
        m_environment.m_lines.clear();
        m_environment.m_calls.clear();
        c.arrange(m_environment, m_placement.state());
        const std::optional<QSizeF> size =
            c.withOverride ? std::optional<QSizeF>(QSizeF(1000, 70)) : std::nullopt;
        m_placement.adjustWindowForDockSize(c.ignoreEverything, onlyOnce, false, size, true);
        const bool placed = !m_environment.linesContaining("source: adjustWindowForDockSize....").isEmpty();
        EXPECT_EQ(placed, c.skipReason.isEmpty()) << onlyOnce;
        if (!c.skipReason.isEmpty() && c.withOverride) {
            EXPECT_EQ(m_environment
                          .linesContaining("DOCK_MAGNIFICATION_DEBUG | files.adjust.skipped " + c.skipReason)
                          .size(),
                      1)
                << m_environment.m_lines.join('\n').toStdString();
        }
        if (!c.withOverride) {
            EXPECT_TRUE(m_environment.linesContaining("DOCK_MAGNIFICATION_DEBUG").isEmpty());
        }
        if (!c.call.isEmpty()) {
            EXPECT_EQ(m_environment.m_calls.filter(c.call).size(), 1)
                << m_environment.m_calls.join('\n').toStdString();
        }
    }
}

using Env = test::RecordingPlacementEnvironment;
using State = FilesShelfPlacementFields;

INSTANTIATE_TEST_SUITE_P(
    FilesShelfPlacement, AdjustGuards,
    ::testing::Values(
        GuardCase{"no window", [](Env& e, State&) { e.m_window.reset(); }, true, true, "window:nil", ""},
        GuardCase{"drag presentation", [](Env& e, State&) { e.m_dragPresentation = true; }, false, false, "-",
                  "dragTrace:layout.skip:adjustWindowForDockSize.activeDragPresentation"},
        GuardCase{"drag presentation with a live size", [](Env& e, State&) { e.m_dragPresentation = true; },
                  false, true, "", ""},
        GuardCase{"ignore once whatever the arguments",
                  [](Env&, State& s) { s.m_ignoreCallToAdjustWindowForDocksizeOnce = true; }, true, true,
                  "ignoreCallToAdjustWindowForDocksizeOnce", ""},
        GuardCase{"paging expanded and nothing changed", [](Env& e, State&) { e.m_pagingExpanded = true; },
                  false, true, "pagingExpanded", ""},
        GuardCase{"paging just expanded",
                  [](Env& e, State&) {
                      e.m_pagingExpanded = true;
                      e.m_screenParametersChanged = true;
                      e.m_suppressUntil = dispatch::now() + 10;
                  },
                  false, true, "transientPagingCollapseGuard", ""},
        GuardCase{"paging collapsed for everything", [](Env& e, State&) { e.m_pagingExpanded = true; }, true,
                  true, "", "collapsePaging:adjustWindowForDockSize_relayout"},
        GuardCase{"expanded under the pointer",
                  [](Env& e, State&) {
                      e.m_expanded = true;
                      e.m_pointer = QPointF(50, 30);
                  },
                  false, true, "expandedShelfPointerGuard", ""},
        GuardCase{"expanded in the grace zone",
                  [](Env& e, State&) {
                      e.m_expanded = true;
                      e.m_pointer = QPointF(600, 300);
                      e.m_graceZone = QRectF(500, 0, 200, 400);
                  },
                  false, true, "expandedShelfPointerGuard", ""},
        GuardCase{"expanded under the pointer for everything",
                  [](Env& e, State&) {
                      e.m_expanded = true;
                      e.m_pointer = QPointF(50, 30);
                  },
                  true, true, "", "removeExpandedWindow:adjust window..."},
        GuardCase{"stale expanded collapses",
                  [](Env& e, State&) {
                      e.m_expanded = true;
                      e.m_pointer = QPointF(900, 500);
                  },
                  false, true, "", "removeExpandedWindow:adjust window...stale expanded"},
        GuardCase{"still expanded",
                  [](Env& e, State&) {
                      e.m_expanded = true;
                      e.m_stuckExpanded = true;
                      e.m_pointer = QPointF(900, 500);
                  },
                  false, true, "shelfStillExpanded", ""},
        GuardCase{"plain request", [](Env&, State&) {}, false, false, "", ""}),
    test::namedByLabel);

TEST_F(PlacementFixture, IgnoreOnceIsConsumedByTheNextCallOnly) {
    place();
    m_placement.state().m_ignoreCallToAdjustWindowForDocksizeOnce = true;
    m_environment.m_lines.clear();
    m_placement.adjustWindowForDockSize(false, false, false, std::nullopt, true);
    m_placement.adjustWindowForDockSize(false, false, false, std::nullopt, true);
    EXPECT_EQ(m_environment
                  .linesContaining("Call to adjustWindowForDockSize() has been ignored once, "
                                   "ignoreCallToAdjustWindowForDocksizeOnce was set ...")
                  .size(),
              1);
    EXPECT_EQ(m_environment.linesContaining("source: adjustWindowForDockSize....").size(), 1);
}

TEST_F(PlacementFixture, AdjustRecordsTheEffectiveEdge) {
    m_environment.m_dockPosition = DockPosition::right;
    setCurrentShelfEdgeName(QStringLiteral("Bottom"));
    m_placement.adjustWindowForDockSize(false, false, false, std::nullopt, true);
    EXPECT_EQ(currentShelfEdgeName(), "Right");
}

} // namespace
} // namespace kestrup
