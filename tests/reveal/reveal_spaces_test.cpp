#include "tests/reveal/fullscreen_fixture.h"

#include <gtest/gtest.h>

namespace kestrup::test {
namespace {

class SpaceChanges : public FullScreenFixture {
public:
    // Moves the virtual clock to `t` seconds after the test's start.
    void advanceTo(double t) {
        const double target = m_start + t;
        virtualClock().advance(target - virtualClock().uptime());
    }
    // The detection passes so far: each ends with one explanation update.
    qsizetype passes() const { return m_status->m_explanations.size(); }
    qsizetype movesFor(const QString& reason) const {
        return filesMoves().filter(QLatin1Char(':') + reason, Qt::CaseSensitive).size();
    }

    double m_start = 0;
};

TEST_F(SpaceChanges, ABurstGivesOneDebouncedPassFollowedByItsRechecks) {
    engine();
    m_start = virtualClock().uptime();
    engine().handleSpaceDidChange();
    advanceTo(0.02);
    engine().handleSpaceDidChange();
    advanceTo(0.04);
    engine().handleSpaceDidChange();
    EXPECT_EQ(m_actions.count(QStringLiteral("closeSettings")), 3);
    EXPECT_TRUE(revealModuleValues().m_forceShelfReposition);

    advanceTo(0.089);
    EXPECT_EQ(passes(), 0);
    advanceTo(0.091);
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(movesFor(QStringLiteral("handleSpaceDidChange")), 1);
    EXPECT_EQ(movesFor(QStringLiteral("fullScreenCleared_handleSpaceDidChange")), 1);

    struct Step {
        double m_at;
        qsizetype m_passes;
        qsizetype m_followUps;
    };
    // Rechecks: the chain at 0.3, 0.9 and 1.8 s after the pass, the settle
    // rechecks at 1.2 and 2.5 s, the follow-up move at 0.18 s.
    const QList<Step> timeline{
        {0.269, 1, 0}, {0.271, 1, 1}, {0.389, 1, 1}, {0.391, 2, 1}, {0.989, 2, 1},
        {0.991, 3, 1}, {1.289, 3, 1}, {1.291, 4, 1}, {1.889, 4, 1}, {1.891, 5, 1},
        {2.589, 5, 1}, {2.591, 6, 1}, {5.0, 6, 1},
    };
    for (const Step& step : timeline) {
        SCOPED_TRACE(step.m_at);
        advanceTo(step.m_at);
        EXPECT_EQ(passes(), step.m_passes);
        EXPECT_EQ(movesFor(QStringLiteral("handleSpaceDidChange_followUp")), step.m_followUps);
    }
    EXPECT_EQ(movesFor(QStringLiteral("fullScreenCleared_handleSpaceDidChange_settleRecheck")), 1);
    EXPECT_EQ(movesFor(QStringLiteral("fullScreenCleared_handleSpaceDidChange_lateSettleRecheck")), 1);
    // Each move changes the desktop behaviour and brings the visible window
    // to the front.
    EXPECT_EQ(m_shelf.m_calls.count(QStringLiteral("followDesktop")), filesMoves().size());
    EXPECT_EQ(m_shelf.m_calls.count(QStringLiteral("front")), filesMoves().size());
}

TEST_F(SpaceChanges, AFullScreenWindowAfterTheSwitchHidesTheShelvesWithoutMovingThem) {
    m_list->m_windows = {fullScreen(QStringLiteral("Player"))};
    engine();
    m_start = virtualClock().uptime();
    engine().handleSpaceDidChange();
    advanceTo(3.0);
    EXPECT_TRUE(found());
    EXPECT_TRUE(filesMoves().isEmpty());
    EXPECT_TRUE(m_actions.contains(QStringLiteral("hide")));
}

TEST_F(SpaceChanges, AMoveWhileTheShelvesAreKeptHiddenOnlyLogs) {
    DebugLogCapture log;
    settingValues().enableKestrupHideModePref.set(true);
    engine().moveShelvesToActiveSpace(QStringLiteral("test"));
    EXPECT_TRUE(m_shelf.m_calls.isEmpty());
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Space change (test): hide mode active, skipping visible shelf "
                                           "move."))
            .size(),
        1);
}

TEST_F(SpaceChanges, AChangeBeforeTheRechecksReplacesThemButNotTheChain) {
    engine();
    m_start = virtualClock().uptime();
    engine().handleSpaceDidChange();
    advanceTo(1.0);
    // The first pass at 0.05 and its chain at 0.35 and 0.95.
    EXPECT_EQ(passes(), 3);
    engine().handleSpaceDidChange();
    advanceTo(10.0);
    // The second pass with its whole chain and settle rechecks, the first
    // chain's last detection, and no settle recheck of the first change.
    EXPECT_EQ(passes(), 3 + 1 + 3 + 2 + 1);
}

TEST_F(SpaceChanges, AGoneEngineLeavesItsPendingWorkUndone) {
    engine().handleSpaceDidChange();
    m_engine.reset();
    virtualClock().advance(5.0);
    EXPECT_EQ(passes(), 0);
}

} // namespace
} // namespace kestrup::test
