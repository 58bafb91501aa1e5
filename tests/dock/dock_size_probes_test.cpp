// The Dock size probes: where each answer of the runner leads, what they
// return, log and ask the user.

#include "app/dock/dock_size_probes.h"
#include "tests/dock/permission_fixture.h"

#include <QSet>

namespace kestrup {
namespace {

using test::errorAnswer;
using test::sizeAnswer;

constexpr int kQuit = 2; // the alerts' third button

struct Line {
    const char* text;
    int count;
};

struct ProbeCase {
    const char* name;
    bool appleEventsPassedBefore;
    bool trusted;
    bool cached;    // (64, 70) is in the runner's cache
    bool afterWake; // inside the post-wake window
    bool hang;
    DockSizeScriptOutcome answer;
    QSizeF expected;
    int runs;
    bool appleEventsAlert;
    bool accessibilityRequested;
    double waited; // seconds of the clock the probe took
    QList<Line> lines;
};

class FilesDockSizeProbeRouting : public test::PermissionFixture,
                                  public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(FilesDockSizeProbeRouting, ReturnsLogsAndAsksAsTheErrorSays) {
    const ProbeCase& c = GetParam();
    m_permissions.setTrusted(c.trusted);
    store(kPermsAppleEventsCheckPassedPref, c.appleEventsPassedBefore);
    if (c.cached)
        m_runner.prime(QSizeF(64, 70));
    if (c.afterWake)
        m_gate->suppressPermissionAlertsAfterWake();
    m_runner.answerAlways(c.answer);
    m_runner.m_query->m_hang = c.hang;
    m_prompter.answerAlertWithButton(kQuit);

    const double start = m_clock->uptime();
    EXPECT_EQ(m_probe->getDockSize(), c.expected);
    EXPECT_NEAR(m_clock->uptime() - start, c.waited, 1e-9);
    EXPECT_EQ(m_runner.executions(), c.runs);
    EXPECT_EQ(alertMessages().contains("Apple Events Permission Required"), c.appleEventsAlert);
    test::processEvents();
    EXPECT_EQ(m_gate->hasPendingAccessibilityAlert(), c.accessibilityRequested);
    for (const Line& line : c.lines)
        EXPECT_EQ(logLines(line.text).size(), line.count) << line.text;
    EXPECT_EQ(permissionCheckState().m_appRequestDockSizeCount, 1 + c.runs)
        << "one per probe and one per attempt";
}

const DockSizeScriptOutcome kSize = sizeAnswer({1000, 70});

INSTANTIATE_TEST_SUITE_P(
    DockSizeProbe, FilesDockSizeProbeRouting,
    ::testing::Values(
        ProbeCase{"a size",
                  false,
                  true,
                  false,
                  false,
                  false,
                  kSize,
                  QSizeF(1000, 70),
                  1,
                  false,
                  false,
                  0,
                  {{"The AppleScript to get Dock size ran fine", 1},
                   {"Getting dock size details...width: 1000.0 and height: 70.0", 1},
                   {"Screen height: 900.0, visible height: 900.0, Dock height: 0.0", 1},
                   {"Detected menu bar height: 0.0", 1}}},
        ProbeCase{
            "apple events passed before, cached size",
            true,
            true,
            true,
            false,
            false,
            errorAnswer(-1743),
            QSizeF(64, 70),
            1,
            false,
            false,
            0,
            {{"Error: Not authorized to send Apple events to System Events. Retry attempt 1.", 1},
             {"Apple Events previously passed; using cached Dock size after transient Dock probe failure: "
              "(64.0, 70.0).",
              1},
             {"transientFallback:appleEventsPreviouslyPassedCachedSize", 1}}},
        ProbeCase{"apple events never passed",
                  false,
                  true,
                  true,
                  false,
                  false,
                  errorAnswer(-1743),
                  QSizeF(0, 0),
                  1,
                  true,
                  false,
                  0,
                  {{"Not authorized", 1}, {"consecutiveFailures:1/25", 1}}},
        ProbeCase{"apple events passed before, nothing cached",
                  true,
                  true,
                  false,
                  false,
                  false,
                  errorAnswer(-1743),
                  QSizeF(0, 0),
                  3,
                  true,
                  false,
                  2,
                  {{"Retry attempt 3.", 1},
                   {"System permissions are missing", 2},
                   {"System permissions acquired", 0}}},
        ProbeCase{"apple events after wake",
                  true,
                  true,
                  false,
                  true,
                  false,
                  errorAnswer(-1743),
                  QSizeF(0, 0),
                  3,
                  false,
                  false,
                  2,
                  {{"Permission alert suppressed briefly after wake.", 3}}},
        ProbeCase{"never passed after wake",
                  false,
                  true,
                  false,
                  true,
                  false,
                  errorAnswer(-1743),
                  QSizeF(0, 0),
                  3,
                  false,
                  false,
                  2,
                  {{"Permission alert suppressed briefly after wake.", 3}}},
        ProbeCase{
            "accessibility refused while trusted, cached size",
            false,
            true,
            true,
            false,
            false,
            errorAnswer(-1719),
            QSizeF(64, 70),
            1,
            false,
            false,
            0,
            {{"context:files.getDockSize.error.-1719 transientFallback:accessibilityTrustedCachedSize", 1}}},
        ProbeCase{"accessibility refused",
                  false,
                  false,
                  true,
                  false,
                  false,
                  errorAnswer(-1719),
                  QSizeF(64, 70),
                  1,
                  false,
                  true,
                  0,
                  {{"consecutiveFailures:1/25", 1}}},
        ProbeCase{"accessibility disabled",
                  false,
                  false,
                  false,
                  false,
                  false,
                  errorAnswer(-25211),
                  QSizeF(0, 0),
                  1,
                  false,
                  true,
                  0,
                  {{"consecutiveFailures", 0}}},
        ProbeCase{"another error, cached size",
                  false,
                  true,
                  true,
                  false,
                  false,
                  errorAnswer(-1728),
                  QSizeF(64, 70),
                  1,
                  false,
                  false,
                  0,
                  {{"Error: AppleScript Error: {NSAppleScriptErrorMessage = \"scripted failure\"; "
                    "NSAppleScriptErrorNumber = -1728;}",
                    1},
                   {"Using cached Dock size after AppleScript error: (64.0, 70.0).", 1}}},
        ProbeCase{"another error, nothing cached",
                  false,
                  true,
                  false,
                  false,
                  false,
                  errorAnswer(-1728),
                  QSizeF(0, 0),
                  3,
                  false,
                  false,
                  2,
                  {{"System permissions are missing, appLaunchTotalCount: 7 appRequestDockSizeCount: 2, "
                    "waiting for "
                    "1.0 seconds before retrying...",
                    1},
                   {"Error: AppleScript Error:", 3}}},
        ProbeCase{"another error, both permissions known",
                  true,
                  true,
                  false,
                  false,
                  false,
                  errorAnswer(-1728),
                  QSizeF(0, 0),
                  1,
                  false,
                  false,
                  0,
                  {{"System permissions acquired, no errors in current check, skipping retries...", 1}}},
        ProbeCase{"an error without a number",
                  false,
                  true,
                  false,
                  false,
                  false,
                  errorAnswer(std::nullopt),
                  QSizeF(0, 0),
                  3,
                  false,
                  false,
                  2,
                  {{"Error: AppleScript Error:", 0}}},
        ProbeCase{"a hang, nothing cached",
                  false,
                  true,
                  false,
                  false,
                  true,
                  kSize,
                  QSizeF(0, 0),
                  1,
                  false,
                  false,
                  0.8,
                  {{"Dock size AppleScript timed out; skipping this positioning pass.", 1}}},
        ProbeCase{"a hang, cached size",
                  false,
                  true,
                  true,
                  false,
                  true,
                  kSize,
                  QSizeF(64, 70),
                  1,
                  false,
                  false,
                  0.8,
                  {{"Dock size AppleScript timed out; using cached Dock size: (64.0, 70.0).", 1}}}),
    test::namedByLabel);

class FilesShelfDockSize : public test::PermissionFixture {};

TEST_F(FilesShelfDockSize, ASizeMarksBothPermissionsAndEndsTheConfirmationCounts) {
    store(kAccessibilityPermissionConfirmationCountKey, 4);
    m_runner.runner().recordPermissionProbeFailure(DockSizeScriptError{-1743, {}}, "earlier");
    m_runner.answerAlways(sizeAnswer({1000, 70}));
    EXPECT_EQ(m_probe->getDockSize(), QSizeF(1000, 70));
    EXPECT_TRUE(storedAccessibilityCheckPassed());
    EXPECT_TRUE(storedAppleEventsCheckPassed());
    EXPECT_EQ(storedInteger(kAccessibilityPermissionConfirmationCountKey), 0);
    EXPECT_EQ(m_host.diagnosticsEvents(), QStringList{"permissionDiagnostics.confirmationCountsReset"});
    EXPECT_EQ(m_runner.runner().consecutivePermissionProbeFailures(), 0);
    EXPECT_EQ(logLines("context:files.getDockSize recoveredAfter:1").size(), 1);
}

TEST_F(FilesShelfDockSize, TheRequestCounterStartsAgainAtTenAfterAHundred) {
    permissionCheckState().m_appRequestDockSizeCount = 100;
    m_runner.answerAlways(sizeAnswer({1000, 70}));
    m_probe->getDockSize();
    EXPECT_EQ(permissionCheckState().m_appRequestDockSizeCount, 11);
}

TEST_F(FilesShelfDockSize, TheProbeReloadsTheFlagsFromTheStoredCopies) {
    permissionCheckState().m_permsAppleEventsCheckPassed = true; // an alert's confirmation, this run only
    m_runner.answerAlways(errorAnswer(-1743));
    m_prompter.answerAlertWithButton(kQuit);
    m_probe->getDockSize();
    EXPECT_EQ(m_runner.executions(), 1) << "the stored flag is false: the first attempt asks";
    EXPECT_EQ(alertMessages(), QStringList{"Apple Events Permission Required"});
}

TEST_F(FilesShelfDockSize, ARefusedAccessibilityReachesTheUserThroughTheGate) {
    m_runner.answerAlways(errorAnswer(-1719));
    m_prompter.answerAlertWithButton(kQuit);
    m_probe->getDockSize();
    test::processEvents();
    EXPECT_TRUE(alertMessages().isEmpty());
    m_clock->advance(2);
    EXPECT_EQ(alertMessages(), QStringList{"Accessibility Permission Required"});
}

// --- the application delegate's probe ---------------------------------------------------

struct DelegateCase {
    const char* name;
    bool appleEventsPassedBefore;
    bool trusted;
    bool cached;
    DockSizeScriptOutcome answer;
    QSizeF expected;
    QList<Line> lines;
};

class AppDelegateDockSize : public test::PermissionFixture,
                            public ::testing::WithParamInterface<DelegateCase> {};

TEST_P(AppDelegateDockSize, AsksOnceAndFallsBackOnlyForPassingErrors) {
    const DelegateCase& c = GetParam();
    m_permissions.setTrusted(c.trusted);
    store(kPermsAppleEventsCheckPassedPref, c.appleEventsPassedBefore);
    if (c.cached)
        m_runner.prime(QSizeF(64, 70));
    m_runner.answerAlways(c.answer);
    EXPECT_EQ(appDelegateGetDockSize(&m_runner.runner()), c.expected);
    EXPECT_EQ(m_runner.executions(), 1);
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    for (const Line& line : c.lines)
        EXPECT_EQ(logLines(line.text).size(), line.count) << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    DockSizeProbe, AppDelegateDockSize,
    ::testing::Values(
        DelegateCase{"a size", false, true, false, sizeAnswer({1000, 70}), QSizeF(1000, 70), {{"Error", 0}}},
        DelegateCase{
            "apple events passed before",
            true,
            true,
            true,
            errorAnswer(-1743),
            QSizeF(64, 70),
            {{"context:appDelegate.getDockSize transientFallback:appleEventsPreviouslyPassedCachedSize", 1},
             {"Using cached Dock size after AppDelegate Dock probe failure: (64.0, 70.0).", 1},
             {"Error: AppleScript Error:", 0}}},
        DelegateCase{"apple events never passed, cached size",
                     false,
                     true,
                     true,
                     errorAnswer(-1743),
                     QSizeF(64, 70),
                     {{"Error: AppleScript Error:", 1},
                      {"context:appDelegate.getDockSize errorCode:-1743", 1},
                      {"Using cached Dock size after AppDelegate Dock probe failure: (64.0, 70.0).", 1}}},
        DelegateCase{"accessibility refused while trusted",
                     false,
                     true,
                     true,
                     errorAnswer(-1719),
                     QSizeF(64, 70),
                     {{"transientFallback:accessibilityTrustedCachedSize", 1}}},
        DelegateCase{"accessibility refused, nothing cached",
                     false,
                     false,
                     false,
                     errorAnswer(-1719),
                     QSizeF(0, 0),
                     {{"Error: AppleScript Error:", 1}, {"Using cached Dock size", 0}}}),
    test::namedByLabel);

} // namespace
} // namespace kestrup
