#include "tests/reveal/fullscreen_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrup::test {
namespace {

using FullScreenDetection = FullScreenFixture;

struct GeometryCase {
    const char* m_name;
    QRectF m_frame;
    bool m_found;
    bool m_fromYCheck;
    std::function<void(WindowInfo&)> m_tweak = {};
};

TEST_F(FullScreenDetection, AcceptsOnlyWindowsThatFillTheScreenWithinTheTolerances) {
    const QList<GeometryCase> cases{
        {"the screen's frame", QRectF(0, 0, 1920, 1080), true, false},
        {"origin one point off", QRectF(1, 1, 1920, 1080), true, false},
        {"one point narrower", QRectF(0, 0, 1919, 1080), false, false},
        {"shifted up by the panel's height", QRectF(0, 24, 1920, 1056), true, true},
        {"shifted further than the panel allows", QRectF(0, 26, 1920, 1054), false, false},
        {"only shorter", QRectF(0, 0, 1920, 1056), false, false},
        {"transparent", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) { w.insert(windowinfokeys::alpha, 0); }},
        {"below the normal layer", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) { w.insert(windowinfokeys::layer, -1); }},
        {"without an owner", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) { w.remove(windowinfokeys::ownerName); }},
        {"an owner that is not text", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) { w.insert(windowinfokeys::ownerName, 12); }},
        {"bounds that are not a dictionary", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) { w.insert(windowinfokeys::bounds, QStringLiteral("0,0,1920,1080")); }},
        {"bounds missing a key", QRectF(0, 0, 1920, 1080), false, false,
         [](WindowInfo& w) {
             QVariantMap bounds = w.value(windowinfokeys::bounds).toMap();
             bounds.remove(QStringLiteral("Height"));
             w.insert(windowinfokeys::bounds, bounds);
         }},
        {"no alpha and no layer", QRectF(0, 0, 1920, 1080), true, false,
         [](WindowInfo& w) {
             w.remove(windowinfokeys::alpha);
             w.remove(windowinfokeys::layer);
         }},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        WindowInfo info = window(QStringLiteral("Player"), c.m_frame);
        if (c.m_tweak)
            c.m_tweak(info);
        m_list->m_windows = {info};
        pass();
        EXPECT_EQ(found(), c.m_found);
        EXPECT_EQ(revealModuleValues().m_fullScreenWindowFoundFromYCheck, c.m_fromYCheck);
        EXPECT_EQ(engine().fullScreenAppNames().size(), c.m_found ? 1 : 0);
    }
}

TEST_F(FullScreenDetection, AFullScreenWindowHidesTheShelvesAndItsEndShowsAndMovesThem) {
    m_list->m_windows = {fullScreen(QStringLiteral("Player"), 41)};
    m_list->m_confirmed.insert(41, 1);
    pass(QStringLiteral("openMainWindows"));
    EXPECT_TRUE(found());
    EXPECT_EQ(engine().m_fullScreenDetectionScreenID, 1u);
    EXPECT_EQ(m_actions, (QStringList{QStringLiteral("hide"), QStringLiteral("monitor:A:now")}));
    EXPECT_TRUE(m_shelf.m_calls.contains(QStringLiteral("theme:Default")));
    ASSERT_FALSE(m_status->m_explanations.isEmpty());
    EXPECT_EQ(m_status->m_explanations.last(), (QMap<QString, bool>{{QStringLiteral("Player"), true}}));

    // The window is gone: even at start-up the earlier finding brings the
    // shelves to the current desktop.
    m_actions.clear();
    m_list->m_windows.clear();
    pass(QStringLiteral("openMainWindows"));
    EXPECT_FALSE(found());
    EXPECT_EQ(m_actions, (QStringList{QStringLiteral("show:checkIfAnyWindowOccupiesEntireScreen"),
                                      QStringLiteral("disable")}));
    EXPECT_EQ(filesMoves(), QStringList{QStringLiteral("place:A:fullScreenCleared_openMainWindows")});
    EXPECT_TRUE(m_status->m_explanations.last().isEmpty());

    // Nothing found twice in a row at start-up moves nothing.
    pass(QStringLiteral("openMainWindows"));
    EXPECT_EQ(filesMoves().size(), 1);
    // Other callers that always move.
    pass(QStringLiteral("handleSpaceDidChange_settleRecheck"));
    pass(QStringLiteral("handleKestrupHideMenuAction"));
    pass(QStringLiteral("none"));
    EXPECT_EQ(filesMoves().size(), 3);
}

TEST_F(FullScreenDetection, WindowsOfOtherSpacesAreSkippedUnlessNoWindowHasASpace) {
    WindowInfo other = fullScreen(QStringLiteral("Player"));
    other.insert(windowinfokeys::workspace, 2);
    WindowInfo here = window(QStringLiteral("Editor"), QRectF(100, 100, 400, 300));
    here.insert(windowinfokeys::workspace, 1);
    m_list->m_windows = {here, other};
    m_list->m_onScreen = QList<WindowInfo>{here};
    pass();
    EXPECT_FALSE(found());

    // The shelves' own desktop counts as current.
    m_workspaces.insert(900, 2);
    pass();
    EXPECT_TRUE(found());

    m_workspaces.clear();
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    m_list->m_onScreen.reset();
    pass();
    EXPECT_TRUE(found());
}

TEST_F(FullScreenDetection, AZeroOriginWindowIsNotTakenForTheShelvesScreenWhenAnotherHasItsSize) {
    DebugLogCapture log;
    const Screen left = FakeSystemScreens::screen(QStringLiteral("Left"), QRectF(0, 0, 1920, 1080), 1);
    const Screen right = FakeSystemScreens::screen(QStringLiteral("Right"), QRectF(1920, 0, 1920, 1080), 2);
    m_screens.setScreens({left, right});
    m_shelf.m_screen = right;
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    pass();
    EXPECT_FALSE(found());
    EXPECT_EQ(engine().m_fullScreenDetectionScreenID, 2u);
    EXPECT_EQ(log.linesContaining(QStringLiteral("ambiguous same-size screens")).size(), 1);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Ignoring fullscreen candidate on other screen -> app:Player "
                                           "windowScreen:Left kestrupScreen:Right"))
            .size(),
        1);
}

TEST_F(FullScreenDetection, TheBrowserAtFourFifthsOfTheWidthCountsOnlyWhenConfirmed) {
    // Half of it hangs off the screen.
    const QRectF frame(960, 0, 1536, 1080);
    m_list->m_windows = {window(QStringLiteral("Google Chrome"), frame, 7),
                         window(QStringLiteral("Google Chrome"), frame, 7),
                         window(QStringLiteral("Chromium"), frame, 8)};
    pass();
    EXPECT_FALSE(found());
    // Asked once for the browser's process, never for the look-alike.
    EXPECT_EQ(m_list->m_questions, QList<qint32>{7});

    m_list->m_confirmed.insert(7, 1);
    m_list->m_questions.clear();
    pass();
    EXPECT_TRUE(found());
    // Once for the pass, once for the silent scan that checks the state.
    EXPECT_EQ(m_list->m_questions, (QList<qint32>{7, 7}));
    EXPECT_EQ(m_status->m_explanations.last(),
              (QMap<QString, bool>{{QStringLiteral("Google Chrome"), true}}));
}

TEST_F(FullScreenDetection, OnlyWindowsCoveringMostOfTheScreenAreConfirmed) {
    m_list->m_confirmed.insert(5, 1);
    m_list->m_windows = {window(QStringLiteral("Small"), QRectF(0, 0, 1700, 1080), 5),
                         window(QStringLiteral("Large"), QRectF(0, 0, 1730, 920), 6)};
    pass();
    // 1700 is below 0.9 of the width; 1730 × 920 is above 0.9 × 0.85.
    EXPECT_EQ(m_list->m_questions, QList<qint32>{6});
    EXPECT_FALSE(found());
}

TEST_F(FullScreenDetection, TheSilentScanMergesConfirmationsPerApplication) {
    m_list->m_confirmed.insert(5, 1);
    m_list->m_windows = {fullScreen(QStringLiteral("Player"), 6), fullScreen(QStringLiteral("Player"), 5),
                         fullScreen(QStringLiteral("Atlas"), 9), fullScreen(QStringLiteral("Finder"), 10)};
    const QList<FullScreenAppEvidence> evidence = engine().fullScreenAppEvidence();
    EXPECT_EQ(evidence, (QList<FullScreenAppEvidence>{{QStringLiteral("Atlas"), false},
                                                      {QStringLiteral("Player"), true}}));
    // The silent scan changes no state.
    EXPECT_FALSE(found());
    EXPECT_TRUE(m_status->m_explanations.isEmpty());
}

struct IgnoreCase {
    const char* m_owner;
    bool m_ignored;
};

TEST_F(FullScreenDetection, TheIgnoreListMatchesWholeTrailingWordsOfFourOrMoreLetters) {
    Defaults::standard().set(
        QStringLiteral("systemAppNames"),
        QStringList{QStringLiteral("Teams"), QStringLiteral("Arc"), QStringLiteral("Finder")});
    const QList<IgnoreCase> cases{
        {"Microsoft Teams", true},
        {"Teamspace", false},
        {"teams", true},
        {"Teams [X]", true},
        {"My Arc", false},
        {"Arc", true},
        {"/Applications/Teams.app", true},
        {"Finder", true},
    };
    for (const IgnoreCase& c : cases) {
        SCOPED_TRACE(c.m_owner);
        EXPECT_EQ(RevealEngine::isIgnoredFullScreenApp(QString::fromUtf8(c.m_owner)), c.m_ignored);
        m_list->m_windows = {fullScreen(QString::fromUtf8(c.m_owner))};
        pass();
        EXPECT_EQ(found(), !c.m_ignored);
    }
    EXPECT_FALSE(RevealEngine::isIgnoredFullScreenApp(std::nullopt));
}

TEST_F(FullScreenDetection, AnIgnoredApplicationGivesOneNoticeAndTheBuiltInNamesNone) {
    Defaults::standard().set(QStringLiteral("systemAppNames"),
                             QStringList{QStringLiteral("Finder"), QStringLiteral("Player")});
    // A built-in name: no notice, and nothing asks for the shelves to move.
    m_list->m_windows = {fullScreen(QStringLiteral("Finder"))};
    pass(QStringLiteral("openMainWindows"));
    EXPECT_FALSE(found());
    EXPECT_FALSE(engine().m_excludedFullScreenAppFound);
    EXPECT_TRUE(m_status->m_notices.isEmpty());
    EXPECT_TRUE(filesMoves().isEmpty());

    // A stored list of another type counts as absent.
    Defaults::standard().set(QStringLiteral("fullScreenAppsIgnorePopoverList"), 5);
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    pass(QStringLiteral("openMainWindows"));
    pass(QStringLiteral("openMainWindows"));
    EXPECT_FALSE(found());
    EXPECT_TRUE(engine().m_excludedFullScreenAppFound);
    ASSERT_EQ(m_status->m_notices.size(), 1);
    EXPECT_EQ(
        m_status->m_notices[0].m_text,
        QStringLiteral("Player is in full screen mode, Kestrup auto-hide mode is disabled because the Player "
                       "app is listed as an exception."));
    EXPECT_EQ(m_status->m_notices[0].m_showDelay, 1.5);
    EXPECT_EQ(m_status->m_notices[0].m_displayTime, 4.5);
    EXPECT_EQ(Defaults::standard().stringArrayForKey(QStringLiteral("fullScreenAppsIgnorePopoverList")),
              QStringList{QStringLiteral("Player")});
    // An ignored application in full screen moves the shelves even at start-up.
    EXPECT_EQ(filesMoves().size(), 2);
    // The ignored application shows the shelves rather than hiding them.
    EXPECT_FALSE(m_actions.contains(QStringLiteral("hide")));
}

TEST_F(FullScreenDetection, AStaleStateIsClearedAndTheShelvesRecover) {
    DebugLogCapture log;
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    pass();
    ASSERT_TRUE(found());
    m_actions.clear();

    // Still there: nothing to recover.
    engine().recoverFromStaleFullScreenState(QStringLiteral("menuWillOpen"));
    EXPECT_TRUE(found());
    EXPECT_TRUE(m_actions.isEmpty());

    m_list->m_windows.clear();
    engine().recoverFromStaleFullScreenState(QStringLiteral("menuWillOpen"));
    EXPECT_FALSE(found());
    EXPECT_FALSE(engine().m_fullScreenDetectionScreenID.has_value());
    EXPECT_EQ(m_actions, (QStringList{QStringLiteral("show:staleFullScreenRecovery_menuWillOpen"),
                                      QStringLiteral("disable")}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("FULLSCREEN_STATE_DEBUG | stale.clear source:menuWillOpen "
                                                 "previousDetectionScreenID:Optional(1) hidden:false"))
                  .size(),
              1);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("FULLSCREEN_STATE_DEBUG | stale.recovery source:menuWillOpen "
                                           "dockAutoHide:false manualHide:false reverseHide:false"))
            .size(),
        1);
}

TEST_F(FullScreenDetection, WithoutAScreenThePassStopsAndClearsTheExplanation) {
    m_shelf.m_screen.reset();
    m_screens.setScreens({});
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    pass();
    EXPECT_FALSE(found());
    EXPECT_EQ(m_statusUi->m_clears, 1);
    EXPECT_TRUE(m_actions.isEmpty());
    EXPECT_TRUE(engine().fullScreenAppEvidence().isEmpty());
}

} // namespace
} // namespace kestrup::test
