#include "tests/lifecycle/routing_fixture.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

const QString didWake = QStringLiteral("NSWorkspaceDidWakeNotification");
const QString sessionActive = QStringLiteral("NSWorkspaceSessionDidBecomeActiveNotification");

class WakeRecoveryTest : public test::RoutingFixture {};

TEST_F(WakeRecoveryTest, AWakePairRepairsOnceWithTheLaterReason) {
    m_doubles.m_revealEngine->m_keepHidden = true;
    m_delegate->updateDockGeometryMonitoring();
    const int observerInstalls = m_dockSources->m_observerInstalls;

    m_delegate->handleWorkspaceDidWake(didWake);
    advance(0.1);
    m_delegate->handleWorkspaceDidWake(sessionActive);
    // Alerts are held back for 30 s from the later notification.
    EXPECT_EQ(m_delegate->accessibilityRecovery().permissionAlertsSuppressedUntil(), dispatch::now() + 30);
    EXPECT_EQ(calls(QStringLiteral("reveal.clearOrdinaryDockRevealMeasurement")).size(), 2);

    advance(0.34);
    EXPECT_TRUE(calls(QStringLiteral("files.")).isEmpty());
    advance(0.02);
    EXPECT_EQ(calls(QStringLiteral("files.")),
              QStringList{QStringLiteral("files.repairWakeInteraction:") + sessionActive});
    EXPECT_EQ(calls(QStringLiteral("screenshots.")),
              QStringList{QStringLiteral("screenshots.repairWakeInteraction:") + sessionActive});
    EXPECT_EQ(calls(QStringLiteral("reveal.restartMouseMonitoring")).size(), 1);
    EXPECT_FALSE(m_delegate->m_shelfWakeInteractionRecoveryWorkItem.isValid());

    advance(5);
    EXPECT_EQ(calls(QStringLiteral("reveal.restartMouseMonitoring")),
              QStringList(2, QStringLiteral("reveal.restartMouseMonitoring:nil,true")));
    EXPECT_EQ(calls(QStringLiteral("reveal.logRevealDebugEvent")),
              QStringList{
                  QStringLiteral("reveal.logRevealDebugEvent:wake.recoverMonitoring,true,true,0.15 source:") +
                  sessionActive + QStringLiteral(" hidden:false reverseHide:false rebuildSensor:false")});
    EXPECT_EQ(calls(QStringLiteral("files.")).size(), 1);
    // The running monitor took one fresh look at the Dock for the pair.
    EXPECT_EQ(m_dockSources->m_observerInstalls, observerInstalls + 1);
}

TEST_F(WakeRecoveryTest, PointerMonitoringRecoversByTheHideMode) {
    const struct {
        const char* name;
        bool keepHidden;
        bool reverse;
        bool keepHiddenAtSettle;
        QStringList now;
        QStringList settled;
    } cases[] = {
        {"every hide mode off only switches the hide-mode monitors off",
         false,
         false,
         false,
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.disableHideModeMotionMonitoring")},
         {}},
        {"hide mode restarts monitoring with an immediate evaluation",
         true,
         false,
         true,
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.isReverseHideVisibleModeActive:false"),
          QStringLiteral(
              "reveal.logRevealDebugEvent:wake.recoverMonitoring,true,true,0.15 source:src hidden:false "
              "reverseHide:false rebuildSensor:false"),
          QStringLiteral("reveal.restartMouseMonitoring:nil,true")},
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.isReverseHideVisibleModeActive:false"),
          QStringLiteral("reveal.restartMouseMonitoring:nil,true")}},
        {"reverse hide rebuilds the edge sensors without an immediate evaluation",
         true,
         true,
         true,
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.isReverseHideVisibleModeActive:false"),
          QStringLiteral("reveal.discardReverseHideEdgeSensors:wake.recoverMonitoring.src"),
          QStringLiteral(
              "reveal.logRevealDebugEvent:wake.recoverMonitoring,true,true,0.15 source:src hidden:false "
              "reverseHide:false rebuildSensor:true"),
          QStringLiteral("reveal.restartMouseMonitoring:nil,false")},
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.isReverseHideVisibleModeActive:false"),
          QStringLiteral("reveal.discardReverseHideEdgeSensors:wake.recoverMonitoring.settled.src"),
          QStringLiteral("reveal.restartMouseMonitoring:nil,false")}},
        {"a settle pass after hiding ended does nothing",
         true,
         false,
         false,
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true"),
          QStringLiteral("reveal.isReverseHideVisibleModeActive:false"),
          QStringLiteral(
              "reveal.logRevealDebugEvent:wake.recoverMonitoring,true,true,0.15 source:src hidden:false "
              "reverseHide:false rebuildSensor:false"),
          QStringLiteral("reveal.restartMouseMonitoring:nil,true")},
         {QStringLiteral("reveal.shouldKeepShelvesHidden:true")}},
    };
    for (const auto& c : cases) {
        m_doubles.m_revealEngine->m_keepHidden = c.keepHidden;
        m_doubles.m_revealEngine->m_reverseHideVisible = c.reverse;
        clearCalls();
        m_delegate->recoverMonitoringAfterWake(QStringLiteral("src"));
        EXPECT_EQ(calls(), c.now) << c.name;
        m_doubles.m_revealEngine->m_keepHidden = c.keepHiddenAtSettle;
        clearCalls();
        advance(0.24);
        EXPECT_EQ(calls(), QStringList{}) << c.name;
        advance(0.02);
        EXPECT_EQ(calls(), c.settled) << c.name;
        clearCalls();
        advance(2);
        EXPECT_EQ(calls(), QStringList{}) << c.name;
    }
}

TEST_F(WakeRecoveryTest, PendingWorkDoesNothingOnceTheDelegateIsGone) {
    m_doubles.m_revealEngine->m_keepHidden = true;
    m_delegate->handleWorkspaceDidWake(didWake);
    advance(0.36); // repaired; the settle pass is pending
    m_delegate->handleWorkspaceDidWake(didWake);
    m_delegate.reset();
    clearCalls();
    advance(2);
    EXPECT_EQ(calls(), QStringList{});
}

} // namespace
} // namespace kestrup
