// The rectangles along the shelves' edge, the reverse-hide contact tracking,
// the Dock's reveal timing, the hidden-edge threshold, the resize test, the
// hot-area trace text and the pointer statistics.

#include "app/reveal/reveal_edge_geometry.h"
#include "tests/reveal/reveal_fixture.h"

#include <limits>

namespace kestrup::test {
namespace {

class RevealZonesTest : public RevealFixture {};

TEST_F(RevealZonesTest, HotWakeAndApproachZones) {
    struct Case {
        const char* name;
        const char* edge;
        double thickness;
        double threshold;
        QRectF screen;
        QRectF hot, wake, approach;
    };
    const QRectF s(0, 0, 1920, 1080);
    const Case cases[] = {
        {"bottom, defaults", "Bottom", 100, 4, s, QRectF(0, 0, 1920, 100), QRectF(0, 0, 1920, 4),
         QRectF(0, 0, 1920, 120)},
        {"left, defaults", "Left", 100, 4, s, QRectF(0, 0, 100, 1080), QRectF(0, 0, 4, 1080),
         QRectF(0, 0, 128, 1080)},
        {"right, defaults", "Right", 100, 4, s, QRectF(1820, 0, 100, 1080), QRectF(1916, 0, 4, 1080),
         QRectF(1792, 0, 128, 1080)},
        {"left, thickness 1 gives 2", "Left", 1, 4, s, QRectF(0, 0, 2, 1080), QRectF(0, 0, 4, 1080),
         QRectF(0, 0, 128, 1080)},
        {"bottom, thin hot area, threshold 30", "Bottom", 2, 30, s, QRectF(0, 0, 1920, 30),
         QRectF(0, 0, 1920, 30), QRectF(0, 0, 1920, 120)},
        {"bottom, threshold 64", "Bottom", 2, 64, s, QRectF(0, 0, 1920, 64), QRectF(0, 0, 1920, 64),
         QRectF(0, 0, 1920, 136)},
        {"bottom, threshold 100 clamps to 64", "Bottom", 2, 100, s, QRectF(0, 0, 1920, 64),
         QRectF(0, 0, 1920, 64), QRectF(0, 0, 1920, 136)},
        {"bottom, threshold 0 clamps to 1", "Edge", 0, 0, s, QRectF(0, 0, 1920, 2), QRectF(0, 0, 1920, 1),
         QRectF(0, 0, 1920, 120)},
        // The approach zone is cut to a low screen; the hot area is not.
        {"bottom, screen lower than 120", "Bottom", 100, 4, QRectF(0, 500, 800, 90), QRectF(0, 500, 800, 100),
         QRectF(0, 500, 800, 4), QRectF(0, 500, 800, 90)},
    };
    for (const Case& c : cases) {
        settingValues().kestrupHideModeHotAreaThicknessPref.set(c.thickness);
        settingValues().kestrupHiddenModeDetectThresholdPref.set(c.threshold);
        const Screen screen = FakeSystemScreens::screen(QStringLiteral("A"), c.screen, 1);
        const QString edge = QLatin1String(c.edge);
        EXPECT_EQ(engine().hideModeHotArea(screen, edge), c.hot) << c.name;
        EXPECT_EQ(engine().hideModeWakeZone(screen, edge), c.wake) << c.name;
        EXPECT_EQ(engine().hiddenEdgeApproachZone(screen, edge), c.approach) << c.name;
    }
}

TEST_F(RevealZonesTest, TheDetectionThreshold) {
    struct Case {
        const char* name;
        double setting;
        bool fullScreen;
        std::optional<quint32> recordedScreen;
        bool stale;
        bool drag;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"default", 4, false, std::nullopt, false, false, 4},
        {"0 gives 1", 0, false, std::nullopt, false, false, 1},
        {"100 gives 64", 100, false, std::nullopt, false, false, 64},
        {"not a number gives 1", nan, false, std::nullopt, false, false, 1},
        {"full screen on the shelves' screen", 4, true, 1u, false, false, 1},
        {"full screen on the shelves' screen, dragging", 4, true, 1u, false, true, 25},
        {"full screen on another screen", 10, true, 2u, false, false, 10},
        {"full screen on an unknown screen", 10, true, std::nullopt, false, false, 1},
        {"stale full screen", 10, true, 1u, true, false, 10},
        {"dragging keeps a larger base", 30, false, std::nullopt, false, true, 30},
        {"dragging raises a small base", 4, false, std::nullopt, false, true, 25},
    };
    for (const Case& c : cases) {
        resetRevealModuleValuesForTesting();
        settingValues().kestrupHiddenModeDetectThresholdPref.set(c.setting);
        engine().m_fullScreenDetectionScreenID.reset();
        m_scan->m_names.clear();
        if (c.fullScreen)
            recordFullScreen(c.recordedScreen);
        if (c.stale)
            m_scan->m_names.clear();
        EXPECT_EQ(engine().effectiveHiddenModeDetectThreshold(c.drag), c.expected) << c.name;
        if (c.stale) {
            EXPECT_FALSE(revealModuleValues().m_fullScreenWindowFound) << c.name;
        }
    }
    // Without a shelves' screen the recorded full-screen window governs.
    m_screens.setScreens({});
    m_files.m_screen.reset();
    recordFullScreen(2);
    EXPECT_EQ(engine().effectiveHiddenModeDetectThreshold(false), 1);
}

TEST_F(RevealZonesTest, ReverseHideContactAreas) {
    struct Case {
        const char* name;
        double contact;
        bool revealWithDock;
        DockPosition dock;
        const char* edge;
        QList<QRectF> shelves; // visible frames, Files shelf first
        QList<QRectF> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF files(300, 70, 600, 100);
    const QRectF screenshots(1000, 70, 400, 100);
    const Case cases[] = {
        {"no visible shelf: the edge strip",
         2,
         true,
         DockPosition::bottom,
         "Bottom",
         {},
         {QRectF(0, 0, 1920, 2)}},
        {"beside the Dock, combined",
         2,
         true,
         DockPosition::bottom,
         "Bottom",
         {files, screenshots},
         {QRectF(0, 0, 1920, 72)}},
        {"without reveal-with-Dock, per shelf",
         2,
         false,
         DockPosition::bottom,
         "Bottom",
         {files, screenshots},
         {QRectF(300, 0, 600, 72), QRectF(1000, 0, 400, 72)}},
        {"Dock on another edge, per shelf",
         2,
         true,
         DockPosition::left,
         "Bottom",
         {files},
         {QRectF(300, 0, 600, 72)}},
        {"unknown Dock never combines",
         2,
         true,
         DockPosition::unknown,
         "Bottom",
         {files},
         {QRectF(300, 0, 600, 72)}},
        {"contact 0 gives 1", 0, true, DockPosition::bottom, "Bottom", {}, {QRectF(0, 0, 1920, 1)}},
        {"contact 0.5 gives 1", 0.5, true, DockPosition::bottom, "Bottom", {}, {QRectF(0, 0, 1920, 1)}},
        {"contact 50 gives 32", 50, true, DockPosition::bottom, "Bottom", {}, {QRectF(0, 0, 1920, 32)}},
        {"contact not a number gives 1",
         nan,
         true,
         DockPosition::bottom,
         "Bottom",
         {},
         {QRectF(0, 0, 1920, 1)}},
        {"left, combined",
         2,
         true,
         DockPosition::left,
         "Left",
         {QRectF(78, 200, 100, 600)},
         {QRectF(0, 0, 80, 1080)}},
        {"left, a shelf right of the centre does not count",
         2,
         true,
         DockPosition::left,
         "Left",
         {QRectF(1200, 200, 100, 600)},
         {QRectF(0, 0, 2, 1080)}},
        {"right, per shelf",
         2,
         false,
         DockPosition::right,
         "Right",
         {QRectF(1750, 200, 100, 600)},
         {QRectF(1848, 200, 72, 600)}},
    };
    m_withScreenshots = true;
    for (const Case& c : cases) {
        m_engine.reset();
        settingValues().reverseHideEdgeContactThicknessPref.set(c.contact);
        settingValues().revealKestrupWithDockPref.set(c.revealWithDock);
        m_files.m_visible = c.shelves.size() > 0;
        m_files.m_frame = c.shelves.value(0);
        m_screenshots.m_visible = c.shelves.size() > 1;
        m_screenshots.m_frame = c.shelves.value(1);
        const QString edge = QLatin1String(c.edge);
        EXPECT_EQ(engine().reverseHideEdgeContactRects(m_screenA, c.dock, edge), c.expected) << c.name;
        QRectF united = c.expected.first();
        for (const QRectF& rect : c.expected)
            united = united.united(rect);
        EXPECT_EQ(engine().reverseHideEdgeContactUnion(m_screenA, c.dock, edge), united) << c.name;
    }
}

TEST_F(RevealZonesTest, APointerJumpingIntoTheContactAreaRecordsOneContact) {
    settingValues().enableReverseHideModePref.set(true);
    settingValues().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
    settingValues().kestrupShelfEdgePref.set(QStringLiteral("Left"));
    revealModuleValues().m_currentDockPosition = DockPosition::left;
    m_files.m_frame = QRectF(78, 200, 100, 600); // the contact area reaches x = 80

    engine().trackReverseHideInnerEdgeCrossing(QPointF(300, 500));
    EXPECT_FALSE(engine().m_pendingReverseHideEdgeContactCrossed);
    engine().trackReverseHideInnerEdgeCrossing(QPointF(5, 500));
    EXPECT_TRUE(engine().m_pendingReverseHideEdgeContactCrossed);
    EXPECT_EQ(engine().m_pendingReverseHideEdgeContactSource, QStringLiteral("vertical inner edge path"));
    EXPECT_EQ(engine().m_pendingReverseHideEdgeContactDebugRect, QStringLiteral("{{0, 0}, {80, 1080}}"));
    EXPECT_EQ(engine().m_pendingReverseHideEdgeContactLocation, QPointF(5, 500));

    // A pending contact is not overwritten; only the previous location moves.
    engine().trackReverseHideInnerEdgeCrossing(QPointF(300, 600));
    engine().trackReverseHideInnerEdgeCrossing(QPointF(2, 600));
    EXPECT_EQ(engine().m_pendingReverseHideEdgeContactLocation, QPointF(5, 500));
    EXPECT_EQ(engine().m_lastHideModePointerEventLocation, QPointF(2, 600));
}

TEST_F(RevealZonesTest, NoContactIsRecordedWhileHiddenDraggingOrOffEveryScreen) {
    settingValues().enableReverseHideModePref.set(true);
    const auto crossed = [this](const QPointF& from, const QPointF& to) {
        m_engine.reset();
        engine().trackReverseHideInnerEdgeCrossing(from);
        engine().trackReverseHideInnerEdgeCrossing(to);
        return engine().m_pendingReverseHideEdgeContactCrossed;
    };
    EXPECT_TRUE(crossed(QPointF(700, 300), QPointF(700, 1)));
    revealModuleValues().m_isDragging = true;
    EXPECT_FALSE(crossed(QPointF(700, 300), QPointF(700, 1)));
    revealModuleValues().m_isDragging = false;
    revealModuleValues().m_isKestrupHidden = true;
    EXPECT_FALSE(crossed(QPointF(700, 300), QPointF(700, 1)));
    revealModuleValues().m_isKestrupHidden = false;
    EXPECT_FALSE(crossed(QPointF(700, 300), QPointF(700, -1)));
}

TEST_F(RevealZonesTest, DockDelayEligibility) {
    struct Case {
        const char* name;
        DockPosition dock;
        const char* edge;
        bool dockAutoHide;
        bool revealWithDock;
        bool eligible;
    };
    const Case cases[] = {
        {"Dock and shelves at the bottom", DockPosition::bottom, "Bottom", true, true, true},
        {"Dock at the bottom, shelves on the left", DockPosition::bottom, "Left", true, true, false},
        {"Dock position unknown", DockPosition::unknown, "Bottom", true, true, false},
        {"Dock does not auto-hide", DockPosition::bottom, "Bottom", false, true, false},
        {"reveal-with-Dock off", DockPosition::bottom, "Bottom", true, false, false},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        m_dock.m_position = c.dock;
        m_dock.m_autoHide = c.dockAutoHide;
        settingValues().revealKestrupWithDockPref.set(c.revealWithDock);
        engine().refreshDockAutoHideCache();
        EXPECT_EQ(engine().isDockDelayEligible(m_screenA, QLatin1String(c.edge)), c.eligible) << c.name;
    }
    // A full-screen application stands in for the Dock's auto-hide, unless
    // it was only matched by its height.
    settingValues().revealKestrupWithDockPref.set(true);
    m_dock.m_autoHide = false;
    m_dock.m_position = DockPosition::bottom;
    engine().refreshDockAutoHideCache();
    m_scan->m_names = {QStringLiteral("Player")};
    EXPECT_TRUE(engine().isDockDelayEligible(m_screenA, QStringLiteral("Bottom")));
    revealModuleValues().m_fullScreenWindowFoundFromYCheck = true;
    EXPECT_FALSE(engine().isDockDelayEligible(m_screenA, QStringLiteral("Bottom")));
    // The Dock's screen of the interaction must be this screen.
    revealModuleValues().m_fullScreenWindowFoundFromYCheck = false;
    m_files.m_targetScreen = m_screenB;
    engine().resetPointerInteractionCaches();
    EXPECT_FALSE(engine().isDockDelayEligible(m_screenA, QStringLiteral("Bottom")));
}

TEST_F(RevealZonesTest, TheDocksSlideEstimate) {
    struct Case {
        double tileSize;
        double modifier;
        std::optional<double> duration;
    };
    const Case cases[] = {
        {64, DockUtilities::kNoDockValue, 0.24},
        {16, DockUtilities::kNoDockValue, 0.18},
        {128, DockUtilities::kNoDockValue, 0.30},
        {0, DockUtilities::kNoDockValue, 0.24},
        {64, 0.5, 0.12},
        {64, 20, 2.4},
    };
    m_dock.m_autoHide = true;
    m_pointer->m_location = QPointF(500, 2);
    for (const Case& c : cases) {
        m_engine.reset();
        m_dock.m_tileSize = c.tileSize;
        m_dock.m_modifier = c.modifier;
        engine().refreshDockAutoHideCache();
        const std::optional<double> duration = engine().dockRevealAnimationDuration();
        ASSERT_TRUE(duration.has_value()) << c.tileSize << " " << c.modifier;
        EXPECT_NEAR(*duration, *c.duration, 1e-9) << c.tileSize << " " << c.modifier;
    }
    EXPECT_EQ(currentShelfEdgeName(), QStringLiteral("Bottom"));
    // Nothing is copied during a drag, or in reverse hide without a
    // full-screen window.
    revealModuleValues().m_isDragging = true;
    EXPECT_EQ(engine().dockRevealAnimationDuration(), std::nullopt);
    revealModuleValues().m_isDragging = false;
    settingValues().enableReverseHideModePref.set(true);
    EXPECT_EQ(engine().dockRevealAnimationDuration(), std::nullopt);
}

TEST_F(RevealZonesTest, TheHiddenEdgeRevealDelay) {
    struct Case {
        const char* name;
        bool useDockDelay;
        bool setting;
        double dockDelay;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"Dock delay unset", true, true, DockUtilities::kNoDockValue, 0.15},
        {"Dock delay not a number", true, true, nan, 0.15},
        {"Dock delay -1", true, true, -1, 0},
        {"Dock delay 0.7", true, true, 0.7, 0.7},
        {"setting off", true, false, 0.7, 0.3},
        {"caller asks for the hover time", false, true, 0.7, 0.3},
    };
    for (const Case& c : cases) {
        settingValues().useDockRevealDelayForHiddenEdgeRevealPref.set(c.setting);
        m_dock.m_delay = c.dockDelay;
        EXPECT_EQ(engine().hiddenEdgeRevealDelay(c.useDockDelay), c.expected) << c.name;
    }
    EXPECT_EQ(engine().m_currentAutoHideDelay, 0.7);
}

TEST_F(RevealZonesTest, AFinishedResizeHoldsOffHidingByUptimeAlone) {
    m_withScreenshots = true;
    EXPECT_FALSE(engine().isShelfMouseResizeActive());
    m_screenshots.m_resizing = true;
    EXPECT_TRUE(engine().isShelfMouseResizeActive());
    m_screenshots.m_resizing = false;
    m_files.m_suppressionUntil = virtualClock().uptime() + 0.9;
    m_clock->stepWallClock(-3600);
    virtualClock().advance(0.5);
    EXPECT_TRUE(engine().isShelfMouseResizeActive());
    virtualClock().advance(0.4);
    EXPECT_FALSE(engine().isShelfMouseResizeActive());
}

TEST_F(RevealZonesTest, TheHotAreaDescription) {
    m_files.m_frame = QRectF(10.7, 20.2, 300.9, 80);
    m_files.m_visible = false;
    EXPECT_EQ(
        engine().hotAreaDebugDescription(QPointF(700.9, 2.5)),
        QStringLiteral("screen:A edge:Bottom dockPosition:bottom mouseLocal:(700,2) mouseGlobal:(700,2) "
                       "edgeDistance:2.50 threshold:4.00 delta:1.50 insideWake:true insideHot:true "
                       "dockDelayEligible:false fullScreenRelevant:false files:(10,20,300,80) vis:false "
                       "screenshots:nil"));
    // The wake zone counts its top side as inside; the hot area does not.
    m_dock.m_position = DockPosition::left;
    settingValues().kestrupHideModeHotAreaThicknessPref.set(4);
    EXPECT_TRUE(
        engine()
            .hotAreaDebugDescription(QPointF(4, 500))
            .contains(QStringLiteral(
                "edge:Left dockPosition:left mouseLocal:(4,500) mouseGlobal:(4,500) edgeDistance:4.00 "
                "threshold:4.00 delta:0.00 insideWake:true insideHot:false")));
    m_screens.setScreens({});
    m_files.m_screen.reset();
    EXPECT_EQ(engine().hotAreaDebugDescription(QPointF(-3.7, 4.2)),
              QStringLiteral("screen:nil pointer:(-3,4)"));
}

TEST_F(RevealZonesTest, PointerStatisticsAreCountedAndReportedOnlyInDebugMode) {
    engine().recordHideModePointerPerf(true, false, false, std::nullopt, 0.002);
    EXPECT_EQ(engine().m_hideModePointerPerfCounters.m_totalEvents, 0);

    DebugLogCapture log;
    engine().recordHideModePointerPerf(true, false, false, std::nullopt, 0.002);
    virtualClock().advance(3.9);
    engine().recordHideModePointerPerf(false, true, true, std::nullopt, 0.004);
    EXPECT_TRUE(log.linesContaining(QStringLiteral("HIDEMODE_PERF")).isEmpty());
    virtualClock().advance(0.1);
    engine().recordHideModePointerPerf(false, false, false, std::nullopt, 0.003);
    const QStringList lines = log.linesContaining(QStringLiteral("HIDEMODE_PERF"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(
        QStringLiteral("HIDEMODE_PERF | interval:4.0s events:3 skipBefore:1 skipAfter:1 heavy:1 checkCalls:0 "
                       "avgProcessMs:3.000 maxProcessMs:4.000 avgCheckMs:0.000 maxCheckMs:0.000")))
        << lines.first().toStdString();
    EXPECT_EQ(engine().m_hideModePointerPerfCounters.m_totalEvents, 0);
}

} // namespace
} // namespace kestrup::test
