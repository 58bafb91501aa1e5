#include "app/foundation/debug_log_file.h"
#include "app/foundation/log.h"
#include "app/foundation/settings_performance.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QFile>

#include <cstdlib>

namespace kestrup {

// Callers with names of their own, so the trace can be seen to name them.
// The barrier after each call keeps it from becoming a jump that would drop
// the caller's frame.
__attribute__((noinline)) int perfTraceCallerForTest() {
    const int count = settingsPerfCountWithCallsite(QStringLiteral("callsite"), std::nullopt, 1);
    asm volatile("" ::: "memory");
    return count;
}

__attribute__((noinline)) int perfTraceAsyncCallerForTest(bool async) {
    const int count = settingsPerfCountWithAsyncFlag(QStringLiteral("notify"), QStringLiteral("k"), 1, async);
    asm volatile("" ::: "memory");
    return count;
}

namespace {

class SettingsPerformanceTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        qunsetenv("KESTRUP_SETTINGS_PERF_LOGGING");
        debugModeEnabled = false;
        virtualClock();
        consoleLogLimiter().reset();
        resetSettingsPerformanceStateForTesting();
    }
    void TearDown() override {
        flushDebugLogWriter();
        qunsetenv("KESTRUP_SETTINGS_PERF_LOGGING");
        debugModeEnabled = false;
        resetSettingsPerformanceStateForTesting();
        Defaults::resetForTesting();
        test::KestrupTest::TearDown();
    }

    void enable() {
        qputenv("KESTRUP_SETTINGS_PERF_LOGGING", "1");
        debugModeEnabled = true;
        resetSettingsPerformanceStateForTesting();
    }

    // The trace lines written so far, without the system log's prefix.
    QStringList traceLines() const {
        QStringList out;
        const QString prefix = QStringLiteral("com.wrenfold.Kestrup [utils] SETTINGS_PERF | ");
        for (const QString& line : capture.lines()) {
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size()));
        }
        return out;
    }

    test::SyslogCapture capture;
};

struct SwitchCase {
    const char* name;
    QVariant setting; // "settingsPerformanceLoggingEnabled"
    const char* environment;
    bool debugFlag;
    QVariant debugModeKey;
    bool enabled;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsPerformanceSwitchTest : public SettingsPerformanceTest,
                                      public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsPerformanceSwitchTest, NeedsARequestAndDebugMode) {
    const SwitchCase& c = GetParam();
    if (c.setting.isValid())
        Defaults::standard().set(QStringLiteral("settingsPerformanceLoggingEnabled"), c.setting);
    if (c.debugModeKey.isValid())
        Defaults::standard().set(QStringLiteral("debugModeKey"), c.debugModeKey);
    if (c.environment)
        qputenv("KESTRUP_SETTINGS_PERF_LOGGING", c.environment);
    debugModeEnabled = c.debugFlag;
    EXPECT_EQ(isSettingsPerformanceLoggingEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsPerformanceSwitchTest,
    ::testing::Values(SwitchCase{"SettingWithoutDebugMode", true, nullptr, false, {}, false},
                      SwitchCase{"SettingWithDebugMode", true, nullptr, true, {}, true},
                      SwitchCase{"EnvironmentTrueIsNotOne", {}, "true", true, {}, false},
                      SwitchCase{"EnvironmentOneWithDebugMode", {}, "1", true, {}, true},
                      SwitchCase{"StoredDebugModeCounts", {}, "1", false, true, true},
                      SwitchCase{"StoredDebugModeMustBeABool", {}, "1", false, QStringLiteral("YES"), false},
                      SwitchCase{"SettingOffEnvironmentOn", false, "1", true, {}, true},
                      SwitchCase{"NothingRequested", {}, nullptr, true, true, false}),
    test::namedByLabel);

TEST_F(SettingsPerformanceTest, SwitchIsCachedForTwoSeconds) {
    enable();
    EXPECT_TRUE(isSettingsPerformanceLoggingEnabled());
    debugModeEnabled = false;
    virtualClock().advance(1.9);
    EXPECT_TRUE(isSettingsPerformanceLoggingEnabled());
    virtualClock().advance(0.2);
    EXPECT_FALSE(isSettingsPerformanceLoggingEnabled());
}

TEST_F(SettingsPerformanceTest, CountReportsTheFirstThreeThenEveryNth) {
    enable();
    QList<int> counts;
    for (int i = 0; i < 10; ++i) {
        counts.append(settingsPerfCount(QStringLiteral("body"), std::nullopt, 5));
        virtualClock().advance(0.1);
    }
    EXPECT_EQ(counts, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(traceLines(), (QStringList{QStringLiteral("COUNT label:body count:1 deltaMs:first"),
                                         QStringLiteral("COUNT label:body count:2 deltaMs:100"),
                                         QStringLiteral("COUNT label:body count:3 deltaMs:100"),
                                         QStringLiteral("COUNT label:body count:5 deltaMs:100"),
                                         QStringLiteral("COUNT label:body count:10 deltaMs:100")}));
}

TEST_F(SettingsPerformanceTest, KeysAreCountedSeparately) {
    enable();
    settingsPerfCount(QStringLiteral("notify"), QStringLiteral("theme"), 0);
    settingsPerfCount(QStringLiteral("notify"), QStringLiteral("theme"), 0);
    settingsPerfCount(QStringLiteral("notify"), QStringLiteral("dock"), 0);
    settingsPerfCount(QStringLiteral("notify"), std::nullopt, 0);
    EXPECT_EQ(traceLines(), (QStringList{QStringLiteral("COUNT label:notify key:theme count:1 deltaMs:first"),
                                         QStringLiteral("COUNT label:notify key:theme count:2 deltaMs:0"),
                                         QStringLiteral("COUNT label:notify key:dock count:1 deltaMs:first"),
                                         QStringLiteral("COUNT label:notify count:1 deltaMs:first")}));
}

TEST_F(SettingsPerformanceTest, ZeroIntervalReportsOnlyTheFirstThree) {
    enable();
    for (int i = 0; i < 8; ++i)
        settingsPerfCount(QStringLiteral("x"), std::nullopt, 0);
    EXPECT_EQ(traceLines().size(), 3);
}

TEST_F(SettingsPerformanceTest, OffCountsNothingAndWritesNothing) {
    EXPECT_EQ(settingsPerfCount(QStringLiteral("body"), std::nullopt, 1), 0);
    EXPECT_EQ(settingsPerfCountWithCallsite(QStringLiteral("body"), std::nullopt, 1), 0);
    bool detailsAsked = false;
    EXPECT_EQ(settingsPerfCountWithDetails(QStringLiteral("body"), std::nullopt, 1,
                                           [&] {
                                               detailsAsked = true;
                                               return std::optional<QString>();
                                           }),
              0);
    settingsPerfSectionSwitchRequested(QStringLiteral("General"), QStringLiteral("sidebar"));
    EXPECT_EQ(settingsPerfCallsite(0), QStringLiteral("disabled"));
    EXPECT_FALSE(detailsAsked);
    EXPECT_TRUE(traceLines().isEmpty());

    enable();
    EXPECT_EQ(settingsPerfCount(QStringLiteral("body"), std::nullopt, 1), 1);
    settingsPerfSectionAppeared(QStringLiteral("General"), QStringLiteral("sidebar"));
    EXPECT_EQ(traceLines().last(),
              QStringLiteral("SECTION_SWITCH APPEARED section:General source:sidebar withoutStartMarker"));
}

TEST_F(SettingsPerformanceTest, DetailsAreAskedForOnlyWhenALineIsDue) {
    enable();
    int asked = 0;
    for (int i = 0; i < 10; ++i) {
        settingsPerfCountWithDetails(QStringLiteral("rows"), std::nullopt, 5,
                                     [&]() -> std::optional<QString> {
                                         ++asked;
                                         if (asked == 2)
                                             return std::nullopt;
                                         return QStringLiteral("visible:%1").arg(asked);
                                     });
    }
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(traceLines().at(0), QStringLiteral("COUNT label:rows count:1 deltaMs:first visible:1"));
    EXPECT_EQ(traceLines().at(1), QStringLiteral("COUNT label:rows count:2 deltaMs:0"));
}

TEST_F(SettingsPerformanceTest, SectionSwitchTimings) {
    enable();
    settingsPerfSectionAppeared(QStringLiteral("Dock"), QStringLiteral("launch"));
    settingsPerfSectionSwitchRequested(QStringLiteral("Files"), QStringLiteral("sidebar"));
    virtualClock().advance(0.25);
    settingsPerfSectionAppeared(QStringLiteral("Files"), QStringLiteral("onAppear"));
    settingsPerfSectionAppeared(QStringLiteral("Files"), QStringLiteral("onAppear"));
    EXPECT_EQ(
        traceLines(),
        (QStringList{
            QStringLiteral("SECTION_SWITCH APPEARED section:Dock source:launch withoutStartMarker"),
            QStringLiteral("SECTION_SWITCH REQUEST section:Files source:sidebar"),
            QStringLiteral("SECTION_SWITCH APPEARED section:Files source:onAppear durationMs:250"),
            QStringLiteral("SECTION_SWITCH APPEARED section:Files source:onAppear withoutStartMarker")}));
}

TEST_F(SettingsPerformanceTest, BeginAndEnd) {
    const double offStart = settingsPerfBegin(QStringLiteral("quiet"));
    EXPECT_EQ(offStart, dispatch::now()); // the time comes back even when off
    enable();
    const double start = settingsPerfBegin(QStringLiteral("openWindow"), QString());
    settingsPerfBegin(QStringLiteral("openPage"), QStringLiteral("page:Files"));
    virtualClock().advance(1.5);
    settingsPerfEnd(QStringLiteral("openWindow"), start);
    settingsPerfEnd(QStringLiteral("openPage"), start, QStringLiteral("rows:12"));
    EXPECT_EQ(traceLines(),
              (QStringList{QStringLiteral("openWindow START"), QStringLiteral("openPage START page:Files"),
                           QStringLiteral("openWindow END durationMs:1500"),
                           QStringLiteral("openPage END durationMs:1500 rows:12")}));
}

TEST_F(SettingsPerformanceTest, TraceLinesAreWarningsInTheFile) {
    enable();
    settingsPerfCount(QStringLiteral("body"), std::nullopt, 1);
    flushDebugLogWriter();
    QFile file(debugLogFileURL());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        file.readAll().endsWith("] [warning] SETTINGS_PERF | COUNT label:body count:1 deltaMs:first\n"));
}

TEST_F(SettingsPerformanceTest, CallsiteNamesTheCaller) {
    enable();
    EXPECT_EQ(perfTraceCallerForTest(), 1);
    EXPECT_EQ(perfTraceAsyncCallerForTest(true), 1);
    const QStringList lines = traceLines();
    ASSERT_EQ(lines.size(), 2);

    const QString callsiteMarker = QStringLiteral(" callsite:");
    ASSERT_TRUE(
        lines.at(0).startsWith(QStringLiteral("COUNT label:callsite count:1 deltaMs:first callsite:")));
    const QString frame = lines.at(0).mid(lines.at(0).indexOf(callsiteMarker) + callsiteMarker.size());
    EXPECT_TRUE(frame.contains(QStringLiteral("perfTraceCallerForTest"))) << frame.toStdString();
    EXPECT_LE(frame.size(), 240);
    EXPECT_FALSE(frame.contains(QStringLiteral("  ")));
    EXPECT_EQ(frame, frame.trimmed());

    EXPECT_TRUE(lines.at(1).startsWith(
        QStringLiteral("COUNT label:notify key:k count:1 deltaMs:first asyncNotify:true callsite:")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("perfTraceAsyncCallerForTest")))
        << lines.at(1).toStdString();
}

TEST_F(SettingsPerformanceTest, CallsiteWithEverythingSkippedIsUnknown) {
    enable();
    EXPECT_EQ(settingsPerfCallsite(1000), QStringLiteral("unknown"));
}

} // namespace
} // namespace kestrup
