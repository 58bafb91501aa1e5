// On which screen the shelves stand and which screen hide mode watches, the
// Dock's screen of one interaction, the pointer logic's shelf edge and the
// edge-crossing tests.

#include "app/foundation/helpers/screen_names.h"
#include "app/reveal/reveal_edge_geometry.h"
#include "tests/reveal/reveal_fixture.h"

namespace kestrup::test {
namespace {

class RevealScreensTest : public RevealFixture {
protected:
    void SetUp() override {
        RevealFixture::SetUp();
        m_screens.setScreens({m_screenA, m_screenB});
    }
    QString nameOf(const std::optional<Screen>& screen) const {
        return screen ? screenDisplayName(screen) : QStringLiteral("none");
    }
    const QPointF m_pointerOnA = QPointF(100, 100);
};

TEST_F(RevealScreensTest, TheShelvesScreenFollowsTheirWindowsThenTheirRecords) {
    struct Case {
        const char* name;
        std::function<void(RevealScreensTest&)> arrange;
        const char* expected;
    };
    const Case cases[] = {
        {"the Files window's screen", [](RevealScreensTest& t) { t.m_files.m_screen = t.m_screenB; }, "B"},
        {"the Files window's last screen",
         [](RevealScreensTest& t) {
             t.m_files.m_screen.reset();
             t.m_files.m_lastKnownScreen = t.m_screenB;
         },
         "B"},
        {"the resting frame's centre",
         [](RevealScreensTest& t) {
             t.m_files.m_screen.reset();
             shelfRestingFrames().insert(&t.m_files.m_window, QRectF(2000, 0, 400, 80));
         },
         "B"},
        {"the full-screen detection screen",
         [](RevealScreensTest& t) {
             t.m_files.m_screen.reset();
             t.engine().m_fullScreenDetectionScreenID = 2;
         },
         "B"},
        {"the chosen screen in manual mode",
         [](RevealScreensTest& t) {
             t.m_files.m_screen.reset();
             settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
             settingValues().defaultScreenName.set(QStringLiteral("B"));
         },
         "B"},
        {"a chosen screen that is gone",
         [](RevealScreensTest& t) {
             t.m_files.m_screen.reset();
             settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
             settingValues().defaultScreenName.set(QStringLiteral("Gone"));
         },
         "A"},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        shelfRestingFrames().clear();
        resetSettingValuesForTesting();
        m_files.m_screen = m_screenA;
        m_files.m_lastKnownScreen.reset();
        m_screens.setMainScreenIndex(0);
        c.arrange(*this);
        EXPECT_EQ(nameOf(engine().shelvesScreen()), QLatin1String(c.expected)) << c.name;
    }
}

TEST_F(RevealScreensTest, WithoutScreensNoScreenIsChosenOrRemembered) {
    m_screens.setScreens({});
    m_files.m_screen.reset();
    EXPECT_EQ(engine().shelvesScreen(), std::nullopt);
    EXPECT_EQ(engine().shelfTargetScreen(), std::nullopt);
    EXPECT_EQ(engine().triggerScreenForPoint(m_pointerOnA), std::nullopt);
    EXPECT_EQ(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA), std::nullopt);
    EXPECT_EQ(engine().m_preferredHideModeTriggerScreenDisplayName, std::nullopt);
}

TEST_F(RevealScreensTest, AScreenWithoutANameIsStoredAndFoundByItsOrdinal) {
    Screen unnamed = m_screenB;
    unnamed.m_localizedName = QStringLiteral("  \n");
    m_screens.setScreens({m_screenA, unnamed});
    settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
    settingValues().defaultScreenName.set(QStringLiteral("Screen 2 - No name"));

    EXPECT_EQ(engine().shelfTargetScreen(), unnamed);
    EXPECT_EQ(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA), unnamed);
    EXPECT_EQ(engine().m_preferredHideModeTriggerScreenDisplayName, QStringLiteral("Screen 2 - No name"));
}

TEST_F(RevealScreensTest, TheChosenScreenRulesInManualModeUntilItIsGone) {
    settingValues().kestrupPositionModePref.set(QStringLiteral("Manual"));
    settingValues().defaultScreenName.set(QStringLiteral("B"));
    m_files.m_targetScreen = m_screenA;

    EXPECT_EQ(nameOf(engine().shelfTargetScreen()), QStringLiteral("B"));
    EXPECT_EQ(nameOf(engine().triggerScreenForPoint(m_pointerOnA)), QStringLiteral("B"));
    EXPECT_EQ(nameOf(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA)), QStringLiteral("B"));

    // B is disconnected: the remembered name no longer matches, so the
    // automatic rules answer.
    m_screens.setScreens({m_screenA});
    EXPECT_EQ(nameOf(engine().shelfTargetScreen()), QStringLiteral("A"));
    EXPECT_EQ(nameOf(engine().triggerScreenForPoint(m_pointerOnA)), QStringLiteral("A"));
    EXPECT_EQ(nameOf(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA)), QStringLiteral("A"));
}

TEST_F(RevealScreensTest, OnASideEdgeHideModeWatchesTheShelfWindowsScreen) {
    m_dock.m_position = DockPosition::right;
    m_files.m_screen = m_screenB;
    EXPECT_EQ(nameOf(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA)), QStringLiteral("B"));
    EXPECT_EQ(currentShelfEdgeName(), QStringLiteral("Right"));
    // Once chosen, the screen stays the trigger screen by name.
    m_dock.m_position = DockPosition::bottom;
    EXPECT_EQ(nameOf(engine().hideModeTriggerScreen(std::nullopt, m_pointerOnA)), QStringLiteral("B"));
    // A preferred screen replaces it.
    EXPECT_EQ(nameOf(engine().hideModeTriggerScreen(m_screenA, QPointF(2000, 10))), QStringLiteral("A"));
    EXPECT_EQ(engine().m_preferredHideModeTriggerScreenDisplayName, QStringLiteral("A"));
}

TEST_F(RevealScreensTest, TheDockScreenIsReusedBrieflyWhileThePointerStaysOnItsScreen) {
    struct Case {
        const char* name;
        double elapsed;
        QPointF secondPointer;
        bool force;
        int requests;
    };
    const Case cases[] = {
        {"0.05 s later, same screen", 0.05, QPointF(200, 200), false, 1},
        {"0.15 s later", 0.15, QPointF(200, 200), false, 2},
        {"pointer moved to B", 0.05, QPointF(2000, 200), false, 2},
        {"forced", 0.05, QPointF(200, 200), true, 2},
    };
    for (const Case& c : cases) {
        m_engine.reset();
        m_files.m_targetScreenRequests = 0;
        m_files.m_targetScreen = m_screenB;
        m_pointer->m_location = QPointF(100, 100);
        EXPECT_EQ(engine().dockScreenForInteraction(m_screenA, false), m_screenB) << c.name;
        virtualClock().advance(c.elapsed);
        m_pointer->m_location = c.secondPointer;
        EXPECT_EQ(engine().dockScreenForInteraction(m_screenA, c.force), m_screenB) << c.name;
        EXPECT_EQ(m_files.m_targetScreenRequests, c.requests) << c.name;
    }
}

TEST_F(RevealScreensTest, TheDockScreenFallsBackWithoutAFilesShelfChoice) {
    m_withFiles = false;
    EXPECT_EQ(engine().dockScreenForInteraction(m_screenB, false), m_screenB);
    // Without a pointer the cache is keyed by no screen, which matches no
    // screen again.
    EXPECT_EQ(engine().m_cachedDockScreenInteractionMouseScreenID, std::nullopt);
    EXPECT_EQ(engine().dockScreenForInteraction(m_screenA, false), m_screenB);
}

TEST_F(RevealScreensTest, ThePointerLogicsShelfEdge) {
    struct Case {
        const char* name;
        const char* mode;
        const char* stored;
        const char* current;
        DockPosition dock;
        const char* orientation;
        const char* expected;
    };
    const Case cases[] = {
        {"manual edge as stored", "Manual", "Left", "Bottom", DockPosition::bottom, "bottom", "Left"},
        {"the edge resolved last", "Automatic", "Bottom", "Right", DockPosition::left, "left", "Right"},
        {"from the Dock", "Automatic", "Bottom", "", DockPosition::left, "bottom", "Left"},
        {"unknown Dock, orientation in capitals", "Automatic", "Bottom", "", DockPosition::unknown, "RIGHT",
         "Right"},
        {"unknown Dock and orientation", "Automatic", "Bottom", "", DockPosition::unknown, "unknown",
         "Bottom"},
    };
    for (const Case& c : cases) {
        settingValues().kestrupShelfEdgeModePref.set(QLatin1String(c.mode));
        settingValues().kestrupShelfEdgePref.set(QLatin1String(c.stored));
        setCurrentShelfEdgeName(QLatin1String(c.current));
        revealModuleValues().m_currentDockPosition = c.dock;
        revealModuleValues().m_lastDockOrientation = QLatin1String(c.orientation);
        EXPECT_EQ(engine().resolvedShelfEdge(), QLatin1String(c.expected)) << c.name;
    }
}

TEST_F(RevealScreensTest, TheShelvesSpacesAreTheKnownOnesOfTheirWindows) {
    m_withScreenshots = true;
    m_files.m_number = 11;
    m_screenshots.m_number = 12;
    m_workspaces.insert(11, 3);
    m_workspaces.insert(12, std::nullopt);
    EXPECT_EQ(engine().kestrupWorkspaces(), QSet<qint64>{3});
}

TEST(RevealEdgeCrossingTest, InnerEdgeCrossings) {
    struct Case {
        const char* name;
        std::optional<QPointF> previous;
        QPointF current;
        const char* edge;
        QRectF area;
        bool crossed;
    };
    const QRectF bottom(0, 0, 400, 4);
    const QRectF left(0, 0, 80, 800);
    const Case cases[] = {
        {"jump across the top inside the width", QPointF(100, 50), QPointF(120, -20), "Bottom", bottom, true},
        {"jump across the top beside the area", QPointF(500, 50), QPointF(520, -20), "Bottom", bottom, false},
        {"no previous point, outside", std::nullopt, QPointF(520, -20), "Bottom", bottom, false},
        {"inside, no previous point", std::nullopt, QPointF(10, 2), "Bottom", bottom, true},
        {"on the maximum side counts as outside", std::nullopt, QPointF(400, 2), "Bottom", bottom, false},
        {"left, from the screen side", QPointF(300, 400), QPointF(5, 400), "Left", left, true},
        {"left, moving away", QPointF(5, 400), QPointF(300, 400), "Left", left, false},
        {"left, crossing above the area", QPointF(300, 900), QPointF(-10, 900), "Left", left, false},
        {"right, from the screen side", QPointF(-200, 400), QPointF(100, 400), "Right",
         QRectF(90, 0, 10, 800), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInnerEdgeCrossing(c.previous, c.current, QLatin1String(c.edge), c.area), c.crossed)
            << c.name;
}

TEST(RevealEdgeCrossingTest, ContactDepthCountsFromTheScreenSide) {
    struct Case {
        const char* edge;
        QRectF area;
        QPointF point;
        bool within;
    };
    const Case cases[] = {
        {"Left", QRectF(0, 0, 10, 800), QPointF(1.5, 300), true},
        {"Left", QRectF(0, 0, 10, 800), QPointF(3, 300), false},
        {"Left", QRectF(0, 0, 10, 800), QPointF(20, 300), false},
        {"Right", QRectF(1910, 0, 10, 800), QPointF(1918.5, 300), true},
        {"Right", QRectF(1910, 0, 10, 800), QPointF(1915, 300), false},
        {"Bottom", QRectF(0, 0, 400, 10), QPointF(200, 2), true},
        {"Bottom", QRectF(0, 0, 400, 10), QPointF(200, 2.5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWithinEdgeContactDepth(QLatin1String(c.edge), c.point, c.area, 2), c.within)
            << c.edge << " " << c.point.x() << "," << c.point.y();
    }
}

} // namespace
} // namespace kestrup::test
