// The gate in front of the Accessibility permission alert: the decision
// rules, and the re-checks, suspensions and alert bookkeeping on the virtual
// clock.

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/permission_check_flags.h"
#include "platform/defaults/defaults.h"
#include "tests/dock/dock_fixture.h"
#include "tests/dock/permission_doubles.h"
#include "tests/support/fake_permission_probe.h"
#include "tests/support/fake_prompter.h"

#include <thread>

namespace kestrup {
namespace {

using Policy = AccessibilityPermissionRecoveryPolicy;

AlertResult answer(int response) {
    AlertResult result;
    result.m_response = response;
    return result;
}
using Decision = Policy::Decision;

// --- the decision rules -----------------------------------------------------------

struct Step {
    double now;
    bool trusted;
    Decision expected;
};

struct PolicyCase {
    const char* name;
    bool checkPassedBefore;
    double settlingUntil;
    std::optional<double> lastPromptAt;
    QSet<QString> suspensions;
    QList<Step> steps;
};

class PolicyRules : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PolicyRules, DecidesEachLookInTurn) {
    const PolicyCase& c = GetParam();
    Policy policy;
    policy.m_settlingUntil = c.settlingUntil;
    policy.m_lastPromptAt = c.lastPromptAt;
    policy.m_suspensionReasons = c.suspensions;
    for (const Step& step : c.steps) {
        EXPECT_EQ(policy.evaluate(step.trusted, c.checkPassedBefore, step.now), step.expected)
            << "at " << step.now << " expected " << step.expected.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    AccessibilityRecovery, PolicyRules,
    ::testing::Values(PolicyCase{"never trusted asks two seconds after the first denial",
                                 false,
                                 0,
                                 std::nullopt,
                                 {},
                                 {{100, false, Decision::retry(2)},
                                  {101.5, false, Decision::retry(0.5)},
                                  {102, false, Decision::prompt()}}},
                      PolicyCase{"trust seen in this process gives fifteen seconds",
                                 false,
                                 0,
                                 std::nullopt,
                                 {},
                                 {{100, true, Decision::trusted(false)},
                                  {101, false, Decision::retry(2)},
                                  {103, false, Decision::retry(2)},
                                  {114.5, false, Decision::retry(1.5)},
                                  {116, false, Decision::prompt()}}},
                      PolicyCase{"trust seen in an earlier run gives fifteen seconds",
                                 true,
                                 0,
                                 std::nullopt,
                                 {},
                                 {{100, false, Decision::retry(2)},
                                  {113, false, Decision::retry(2)},
                                  {115, false, Decision::prompt()}}},
                      PolicyCase{"settling holds back the grace period",
                                 false,
                                 131,
                                 std::nullopt,
                                 {},
                                 {{101, false, Decision::retry(2)},
                                  {130, false, Decision::retry(1)},
                                  {131, false, Decision::retry(2)},
                                  {133, false, Decision::prompt()}}},
                      PolicyCase{"a prompt less than 300 s ago cools down",
                                 false,
                                 0,
                                 100,
                                 {},
                                 {{399, false, Decision::cooldown()},
                                  {400, false, Decision::retry(2)},
                                  {402, false, Decision::prompt()}}},
                      PolicyCase{"trust after a denial is a recovery once and ends the cool-down",
                                 false,
                                 0,
                                 50,
                                 {},
                                 {{100, false, Decision::cooldown()},
                                  {101, true, Decision::trusted(true)},
                                  {102, true, Decision::trusted(false)},
                                  {103, false, Decision::retry(2)}}},
                      PolicyCase{"a suspension answers suspended and changes nothing",
                                 false,
                                 0,
                                 std::nullopt,
                                 {"system"},
                                 {{100, false, Decision::suspended()}, {200, true, Decision::suspended()}}}),
    test::namedByLabel);

TEST(AccessibilityRecoveryDecision, DescriptionsNameTheCaseWithItsValue) {
    EXPECT_EQ(Decision::trusted(true).description(), "trusted(recovered: true)");
    EXPECT_EQ(Decision::retry(0.5).description(), "retry(after: 0.5)");
    EXPECT_EQ(Decision::cooldown().description(), "cooldown");
    EXPECT_NE(Decision::retry(1), Decision::retry(2));
    EXPECT_EQ(Decision::trusted(false), Decision::trusted(false));
}

// --- the gate -------------------------------------------------------------------------

class AccessibilityRecovery : public test::DockFixture {
protected:
    void SetUp() override {
        DockFixture::SetUp();
        permissionCheckState() = {};
        m_clock = &virtualClock();
        m_gate = std::make_unique<AccessibilityPermissionRecovery>(m_host);
    }
    void TearDown() override {
        m_gate.reset();
        DockFixture::TearDown();
    }

    void request(const QString& source = QStringLiteral("files.showPermissionAlert")) {
        m_gate->requestAccessibilityPermissionAlert(source, [this, source]() { m_presented.append(source); });
    }
    double uptime() const { return m_clock->uptime(); }

    test::FakePermissionProbe m_probe{false};
    test::RecordingRecoveryHost m_host;
    dispatch::VirtualClock* m_clock = nullptr;
    std::unique_ptr<AccessibilityPermissionRecovery> m_gate;
    QStringList m_presented;
};

TEST_F(AccessibilityRecovery, NeverTrustedPromptsAfterTwoSecondsAndOnlyTheFirstRequestIsKept) {
    request("first");
    request("second");
    m_clock->advance(1.9);
    EXPECT_TRUE(m_presented.isEmpty());
    m_clock->advance(0.1);
    EXPECT_EQ(m_presented, QStringList{"first"});
    EXPECT_FALSE(m_gate->hasPendingAccessibilityAlert());
    EXPECT_EQ(m_gate->accessibilityRecoveryPolicy().m_lastPromptAt, uptime());
    EXPECT_EQ(
        logLines(
            "PERMISSION_RECOVERY_DEBUG | source:first decision:retry(after: 2.0) axTrusted:false appPath:")
            .size(),
        1);
    EXPECT_EQ(logLines("source:first decision:prompt").size(), 1);
}

TEST_F(AccessibilityRecovery, StoredTrustWaitsFifteenSecondsOfDenialAndCoolsDownAfterwards) {
    Defaults::standard().set(kPermsAccessibilityCheckPassedPref, true);
    const double start = uptime();
    request();
    m_clock->advance(14.9);
    EXPECT_TRUE(m_presented.isEmpty());
    m_clock->advance(0.1);
    ASSERT_EQ(m_presented.size(), 1);
    EXPECT_DOUBLE_EQ(uptime() - start, 15);

    // Within 300 s of the prompt a request is dropped, not queued.
    m_clock->advance(100);
    request();
    EXPECT_FALSE(m_gate->hasPendingAccessibilityAlert());
    m_clock->advance(250);
    EXPECT_EQ(m_presented.size(), 1);
    request();
    m_clock->advance(15);
    EXPECT_EQ(m_presented.size(), 2) << "the cool-down ended";
}

TEST_F(AccessibilityRecovery, OverlappingSuspensionsNeedEveryResumeAndThenTheSettlingPeriod) {
    m_gate->handleWorkspaceWillSuspendPermissions(kWorkspaceWillSleepNotification);
    m_gate->handleWorkspaceWillSuspendPermissions(kWorkspaceScreensDidSleepNotification);
    request();
    EXPECT_FALSE(m_gate->isRecoveryCheckScheduled()) << "a suspended look schedules nothing";
    EXPECT_TRUE(m_gate->hasPendingAccessibilityAlert());
    EXPECT_EQ(logLines("PERMISSION_RECOVERY_DEBUG | suspend:display pendingAlert:false").size(), 1);

    m_gate->resumeAccessibilityRecovery(kWorkspaceDidWakeNotification);
    EXPECT_EQ(
        logLines("PERMISSION_RECOVERY_DEBUG | resume:system stillSuspended:[\"display\"] grace:30.0").size(),
        1);
    m_clock->advance(120);
    EXPECT_TRUE(m_presented.isEmpty()) << "the screens still sleep";

    m_gate->resumeAccessibilityRecovery(kWorkspaceScreensDidWakeNotification);
    EXPECT_EQ(logLines("resume:display stillSuspended:[] grace:30.0").size(), 1);
    m_clock->advance(29.9);
    EXPECT_TRUE(m_presented.isEmpty());
    EXPECT_FALSE(m_gate->accessibilityRecoveryPolicy().m_firstDenialAt.has_value())
        << "settling clears the first denial at every look";
    m_clock->advance(2);
    EXPECT_TRUE(m_presented.isEmpty()) << "the two-second grace starts once settled";
    m_clock->advance(0.2);
    EXPECT_EQ(m_presented.size(), 1);
    EXPECT_FALSE(logLines("source:NSWorkspaceScreensDidWakeNotification decision:retry").isEmpty());
}

TEST_F(AccessibilityRecovery, ASuspensionCancelsTheScheduledLookAndKeepsTheAlert) {
    request();
    EXPECT_TRUE(m_gate->isRecoveryCheckScheduled());
    m_gate->handleWorkspaceWillSuspendPermissions(kWorkspaceSessionDidResignActiveNotification);
    EXPECT_EQ(logLines("suspend:session pendingAlert:true").size(), 1);
    m_clock->advance(600);
    EXPECT_TRUE(m_presented.isEmpty());
    EXPECT_TRUE(m_gate->hasPendingAccessibilityAlert());
}

TEST_F(AccessibilityRecovery, TrustAfterADenialDropsTheAlertAndRefitsTheShelves) {
    request();
    m_probe.setTrusted(true);
    m_clock->advance(2);
    EXPECT_TRUE(m_presented.isEmpty());
    EXPECT_FALSE(m_gate->hasPendingAccessibilityAlert());
    EXPECT_TRUE(permissionCheckState().m_permsAccessibilityCheckPassed);
    EXPECT_TRUE(storedAccessibilityCheckPassed());
    test::processEvents();
    EXPECT_EQ(m_host.m_resets, QStringList{"accessibility-recovered"});
}

TEST_F(AccessibilityRecovery, APromptWaitsWhileAModalWindowOrAnotherPermissionAlertIsUp) {
    m_host.m_modalWindow = true;
    request();
    m_clock->advance(10);
    EXPECT_TRUE(m_presented.isEmpty());
    m_host.m_modalWindow = false;
    ASSERT_TRUE(m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "test"));
    m_clock->advance(10);
    EXPECT_TRUE(m_presented.isEmpty());
    m_gate->endSystemPermissionAlert(kAppleEventsAlertType, "test");
    m_clock->advance(2);
    EXPECT_EQ(m_presented.size(), 1);
}

TEST_F(AccessibilityRecovery, SystemProcessChangeSettlesAndHoldsAlertsBack) {
    const double wall = m_clock->now();
    request();
    m_gate->handleSystemProcessChanged();
    EXPECT_EQ(m_gate->permissionAlertsSuppressedUntil(), wall + 30);
    m_clock->advance(31);
    EXPECT_TRUE(m_presented.isEmpty());
    EXPECT_FALSE(logLines("source:system-process-changed").isEmpty());
    m_clock->advance(2);
    EXPECT_EQ(m_presented.size(), 1);
}

TEST_F(AccessibilityRecovery, SystemProcessChangeWithoutAPendingAlertOnlySettles) {
    m_gate->handleSystemProcessChanged();
    m_gate->handleSystemProcessChanged();
    EXPECT_FALSE(m_gate->isRecoveryCheckScheduled());
    EXPECT_FALSE(m_gate->accessibilityRecoveryPolicy().m_firstDenialAt.has_value());
    EXPECT_GE(m_gate->accessibilityRecoveryPolicy().m_settlingUntil, dispatch::uptime() + 29);
}

TEST_F(AccessibilityRecovery, TrustNotedFromAnotherThreadDropsThePendingAlertUnlessSuspended) {
    request();
    m_gate->handleWorkspaceWillSuspendPermissions(kWorkspaceWillSleepNotification);
    m_gate->noteAccessibilityTrusted();
    EXPECT_TRUE(m_gate->hasPendingAccessibilityAlert()) << "ignored while suspended";

    m_gate->resumeAccessibilityRecovery(kWorkspaceDidWakeNotification);
    std::thread([this]() { m_gate->noteAccessibilityTrusted(); }).join();
    EXPECT_TRUE(m_gate->hasPendingAccessibilityAlert()) << "the note hops to the main queue";
    EXPECT_TRUE(test::waitUntil([this]() { return !m_gate->hasPendingAccessibilityAlert(); }));
    EXPECT_TRUE(m_gate->accessibilityRecoveryPolicy().m_hasObservedTrust);
    EXPECT_FALSE(m_gate->isRecoveryCheckScheduled());
}

TEST_F(AccessibilityRecovery, AlertBookkeepingRefusesWhatShouldNotShow) {
    m_probe.setTrusted(true);
    EXPECT_FALSE(m_gate->beginSystemPermissionAlert(kAccessibilityAlertType, "files.showPermissionAlert"));
    EXPECT_EQ(logLines("PERMISSION_RECOVERY_DEBUG | suppressed stale accessibility alert "
                       "source:files.showPermissionAlert")
                  .size(),
              1);

    EXPECT_TRUE(m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "a"));
    EXPECT_FALSE(m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "b"));
    EXPECT_EQ(logLines("PERMISSION_ALERT_DEBUG | begin type:Apple Events source:a").size(), 1);
    EXPECT_EQ(logLines("PERMISSION_ALERT_DEBUG | duplicateSuppressed type:Apple Events source:b").size(), 1);
    m_gate->endSystemPermissionAlert(kAppleEventsAlertType, "a");
    EXPECT_EQ(logLines("PERMISSION_ALERT_DEBUG | end type:Apple Events source:a").size(), 1);

    m_gate->handleWorkspaceWillSuspendPermissions(kWorkspaceWillSleepNotification);
    EXPECT_FALSE(m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "asleep"));
    m_gate->resumeAccessibilityRecovery(kWorkspaceDidWakeNotification);
    EXPECT_FALSE(m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "settling"));
    m_clock->advance(30);
    bool fromThread = false;
    std::thread worker(
        [&]() { fromThread = m_gate->beginSystemPermissionAlert(kAppleEventsAlertType, "thread"); });
    EXPECT_TRUE(test::waitUntil(
        [&]() { return m_gate->activeSystemPermissionAlertTypes().contains("Apple Events"); }));
    worker.join();
    EXPECT_TRUE(fromThread);
    EXPECT_EQ(logLines("type:Apple Events source:asleep").size() + logLines("source:settling").size(), 0u)
        << "refusals while suspended or settling leave no trace";
}

TEST_F(AccessibilityRecovery, TheAlertClosesItselfWhenTrustArrives) {
    test::FakePrompter prompter;
    test::RecordingAlertSession session;
    prompter.setAlertHandler([&](const Alert& alert) {
        alert.m_accessoryView(session);
        m_clock->advance(1.9);
        EXPECT_FALSE(session.m_stoppedWith.has_value());
        m_probe.setTrusted(true);
        m_clock->advance(0.1);
        return answer(session.m_stoppedWith.value_or(kAlertFirstButtonReturn));
    });
    const AlertResult result = m_gate->runAccessibilityAlertModal(Alert{});
    EXPECT_EQ(result.m_response, kModalResponseAbort);
    EXPECT_EQ(session.m_stoppedWith, kModalResponseAbort);
    test::processEvents();
    EXPECT_TRUE(m_gate->accessibilityRecoveryPolicy().m_hasObservedTrust) << "trust was noted";
    EXPECT_EQ(m_host.m_resets, QStringList{"permission-alert-recovered"});

    // Without trust the watch leaves the alert to the user.
    m_probe.setTrusted(false);
    prompter.setAlertHandler([&](const Alert& alert) {
        test::RecordingAlertSession quiet;
        alert.m_accessoryView(quiet);
        m_clock->advance(10);
        EXPECT_FALSE(quiet.m_stoppedWith.has_value());
        return answer(kAlertFirstButtonReturn + 1);
    });
    EXPECT_EQ(m_gate->runAccessibilityAlertModal(Alert{}).m_response, kAlertFirstButtonReturn + 1);
    EXPECT_EQ(m_clock->pendingCount(), 0) << "the watch ends with the alert";
}

TEST_F(AccessibilityRecovery, ShutdownDropsTheAlertAndTheLook) {
    request();
    m_gate->shutdown();
    EXPECT_FALSE(m_gate->hasPendingAccessibilityAlert());
    m_clock->advance(10);
    EXPECT_TRUE(m_presented.isEmpty());
}

} // namespace
} // namespace kestrup
