// The Dock size runner: its time-out and busy answers, how it reads a
// query's result, its cache and its count of permission failures; and the
// system's query on a desktop without a dock window.

#include "app/dock/dock_size_script_runner.h"
#include "app/dock/dock_utilities.h"
#include "tests/dock/dock_fixture.h"
#include "tests/dock/permission_doubles.h"
#include "tests/support/fake_permission_probe.h"

#include <limits>

namespace kestrup {
namespace {

using test::errorAnswer;
using test::sizeAnswer;

class DockSizeRunner : public test::DockFixture {
protected:
    DockSizeRunResult run(double heightOffset = 0) {
        return m_fake.runner().run(QString::fromUtf8(kDockSizeScript), heightOffset,
                                   KestrupDockSizeScriptRunner::kTimeout);
    }
    int errorNumberOf(const DockSizeRunResult& result) {
        return result.m_error && result.m_error->m_number ? *result.m_error->m_number : 0;
    }

    test::FakePermissionProbe m_probe{true};
    test::FakeDockSizeRunner m_fake;
};

TEST_F(DockSizeRunner, AHangTimesOutAfterTheTimeOutThenEveryRunIsBusyUntilItEnds) {
    dispatch::VirtualClock& clock = virtualClock();
    m_fake.m_query->m_hang = true;
    const double start = clock.uptime();
    const DockSizeRunResult first = run();
    EXPECT_TRUE(first.m_timedOut);
    EXPECT_FALSE(first.m_error.has_value());
    EXPECT_FALSE(first.m_hasCachedSize);
    EXPECT_EQ(first.m_size, QSizeF(0, 0));
    EXPECT_NEAR(clock.uptime() - start, 0.8, 1e-9);

    const DockSizeRunResult second = run();
    EXPECT_TRUE(second.m_timedOut);
    EXPECT_NEAR(clock.uptime() - start, 0.8, 1e-9) << "a busy answer takes no time";
    EXPECT_EQ(m_fake.executions(), 1) << "no second query starts";

    // The hung query still fills the cache when it ends.
    m_fake.m_query->m_release.signal();
    ASSERT_TRUE(test::waitUntil([&]() { return m_fake.runner().cachedDockSize() == QSizeF(64, 70); }));
    m_fake.m_query->m_hang = true;
    ASSERT_TRUE(test::waitUntil([&]() {
        const DockSizeRunResult busy = run();
        return busy.m_timedOut && busy.m_hasCachedSize && busy.m_size == QSizeF(64, 70);
    }));
    m_fake.m_query->m_release.signal();
}

TEST_F(DockSizeRunner, ReadsOnlyAPositiveWidthAndAHeightAboveTheOffset) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        DockSizeScriptOutcome outcome;
        double heightOffset;
        int errorNumber; // 0: none
        QSizeF size;
    } cases[] = {
        {"a size", sizeAnswer({1000, 70}), 0, 0, QSizeF(1000, 70)},
        {"the offset comes off the height", sizeAnswer({1000, 70}), 24, 0, QSizeF(1000, 46)},
        {"a height not above the offset", sizeAnswer({1000, 24}), 24, -1728, QSizeF(0, 0)},
        {"no width", sizeAnswer({0, 70}), 0, -1728, QSizeF(0, 0)},
        {"no second item", sizeAnswer({1000}), 0, -1728, QSizeF(0, 0)},
        {"not a number", sizeAnswer({nan, 70}), 0, -1728, QSizeF(0, 0)},
        {"not a list", DockSizeScriptOutcome{}, 0, -1728, QSizeF(0, 0)},
        {"the query's own error", errorAnswer(-1719), 0, -1719, QSizeF(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.answer({c.outcome});
        const DockSizeRunResult result = run(c.heightOffset);
        EXPECT_FALSE(result.m_timedOut);
        EXPECT_FALSE(result.m_hasCachedSize);
        EXPECT_EQ(errorNumberOf(result), c.errorNumber);
        EXPECT_EQ(result.m_size, c.size);
        if (c.errorNumber == -1728) {
            EXPECT_EQ(result.m_error->m_message, "Dock size is not available yet");
        }
    }
    EXPECT_EQ(m_fake.runner().cachedDockSize(), QSizeF(1000, 46)) << "failures leave the cache alone";
}

TEST_F(DockSizeRunner, WarnsOnceAtTheTwentyFifthPermissionFailureOfAStreak) {
    dispatch::VirtualClock& clock = virtualClock();
    m_fake.prime(QSizeF(64, 70));
    KestrupDockSizeScriptRunner& runner = m_fake.runner();
    const std::optional<DockSizeScriptError> accessibility = DockSizeScriptError{-1719, {}};
    const std::optional<DockSizeScriptError> appleEvents = DockSizeScriptError{-1743, {}};
    const std::optional<DockSizeScriptError> other = DockSizeScriptError{-1728, {}};
    const QString warning = "restartSuppressedAfterFailures:";

    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(runner.recordPermissionProbeFailure(i % 2 ? accessibility : appleEvents, "test"),
                  QSizeF(64, 70));
    EXPECT_EQ(runner.recordPermissionProbeFailure(other, "test"), QSizeF(64, 70))
        << "other errors are not counted";
    EXPECT_EQ(runner.consecutivePermissionProbeFailures(), 24);
    EXPECT_TRUE(logLines(warning).isEmpty());
    // A fresh second for the log's rationing of info lines.
    clock.advance(1);
    runner.recordPermissionProbeFailure(accessibility, "test");
    runner.recordPermissionProbeFailure(accessibility, "test");
    ASSERT_EQ(logLines(warning).size(), 1);
    EXPECT_EQ(logLines(warning).first().section("] ", -1),
              "PERMISSION_RECOVERY_DEBUG | context:test restartSuppressedAfterFailures:25 "
              "accessibilityTrusted:true "
              "cachedDockSize:(64.0, 70.0)")
        << logLines(warning).first().toStdString();
    EXPECT_EQ(logLines("context:test errorCode:-1719 accessibilityTrusted:true consecutiveFailures:26/25 "
                       "cachedDockSize:(64.0, 70.0)")
                  .size(),
              1);

    // A passing error ends the streak; the next one may warn again.
    EXPECT_EQ(runner.transientFallback(appleEvents, "test", "appleEventsPreviouslyPassedCachedSize"),
              QSizeF(64, 70));
    EXPECT_EQ(logLines("context:test transientFallback:appleEventsPreviouslyPassedCachedSize errorCode:-1743 "
                       "clearedFailures:26 cachedDockSize:(64.0, 70.0)")
                  .size(),
              1);
    for (int i = 0; i < 25; ++i)
        runner.recordPermissionProbeFailure(accessibility, "again");
    EXPECT_EQ(logLines(warning).size(), 2);
}

TEST_F(DockSizeRunner, AQueryThatWorksAlwaysTellsTheTrustObserverAndEndsTheStreak) {
    int noted = 0;
    m_fake.runner().setAccessibilityTrustObserver([&]() { ++noted; });
    m_fake.runner().clearPermissionProbeFailures("ctx");
    test::processEvents();
    EXPECT_EQ(noted, 1) << "even without failures";
    EXPECT_TRUE(logLines("recoveredAfter:").isEmpty());

    m_fake.runner().recordPermissionProbeFailure(DockSizeScriptError{-1743, {}}, "ctx");
    EXPECT_EQ(m_fake.runner().recordPermissionProbeFailure(DockSizeScriptError{-1743, {}}, "ctx"),
              std::nullopt)
        << "nothing cached";
    m_fake.runner().clearPermissionProbeFailures("ctx");
    test::processEvents();
    EXPECT_EQ(noted, 2);
    EXPECT_EQ(logLines("PERMISSION_RECOVERY_DEBUG | context:ctx recoveredAfter:2").size(), 1);
    EXPECT_EQ(m_fake.runner().consecutivePermissionProbeFailures(), 0);
}

TEST(DockSizeScriptErrorText, DescribesTheEntriesItHas) {
    EXPECT_EQ((DockSizeScriptError{-1728, "Dock size is not available yet"}).description(),
              "{NSAppleScriptErrorMessage = \"Dock size is not available yet\"; NSAppleScriptErrorNumber = "
              "-1728;}");
    EXPECT_EQ((DockSizeScriptError{std::nullopt, {}}).description(), "{}");
}

// --- the system's query ----------------------------------------------------------------

class SystemDockSizeQueryTest : public test::DockFixture {
protected:
    DockSizeRunResult run() {
        return m_runner.run(QString::fromUtf8(kDockSizeScript), 0, KestrupDockSizeScriptRunner::kTimeout);
    }
    KestrupDockSizeScriptRunner m_runner{std::make_unique<SystemDockSizeQuery>()};
};

TEST_F(SystemDockSizeQueryTest, WithoutADockWindowAnswersTheEstimatedFrameAtOnce) {
    setScreen(QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 830));
    writeDockSettings({{"orientation", "bottom"}, {"tilesize", 64}});
    const std::optional<QRectF> estimate =
        DockUtilities::shared().estimatedDockFrame(*m_screens.mainScreen());
    ASSERT_TRUE(estimate);
    dispatch::VirtualClock& clock = virtualClock();
    const double start = clock.uptime();
    const DockSizeRunResult result = run();
    EXPECT_FALSE(result.m_timedOut);
    EXPECT_FALSE(result.m_error.has_value());
    EXPECT_EQ(result.m_size, estimate->size());
    EXPECT_EQ(clock.uptime(), start) << "no waiting";
    EXPECT_TRUE(logLines("Error").isEmpty());
}

TEST_F(SystemDockSizeQueryTest, AnswersTheDockWindowsSizeInPoints) {
    m_clients.setRootSize(QSize(1440, 900));
    m_clients.setClients({test::FakeX11ClientList::dockWindow(0x400001, 4242, QRect(300, 840, 840, 60),
                                                              ScreenEdge::bottom, 60, QSize(1440, 900))});
    m_dock->refresh();
    const std::optional<DockWindow> window = m_dock->dockWindow();
    ASSERT_TRUE(window);
    const DockSizeRunResult result = run();
    EXPECT_FALSE(result.m_error.has_value());
    EXPECT_EQ(result.m_size, window->m_frame.size());
}

TEST_F(SystemDockSizeQueryTest, WithoutAnyFrameAnswersNotAvailable) {
    m_screens.setScreens({});
    const DockSizeRunResult result = run();
    ASSERT_TRUE(result.m_error.has_value());
    EXPECT_EQ(result.m_error->m_number, kDockSizeNotAvailableError);
    EXPECT_EQ(m_runner.cachedDockSize(), QSizeF(0, 0));
}

} // namespace
} // namespace kestrup
