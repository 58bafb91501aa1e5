#include "tests/lifecycle/routing_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrup {
namespace {

using Signal = DockGeometrySignal;

const QRectF dockFrame(370, 830, 700, 70);
const QString clearMeasurement = QStringLiteral("reveal.clearOrdinaryDockRevealMeasurement");

DockGeometryChange makeChange(const DockGeometrySignals& signalSet,
                              const std::function<void(DockGeometryChange&)>& adjust = {}) {
    DockGeometryChange change;
    change.m_signals = signalSet;
    change.m_previous.m_listFrame = dockFrame;
    change.m_current.m_listFrame = dockFrame;
    if (adjust)
        adjust(change);
    return change;
}

// A Files shelf whose relayout takes 30 ms of the clock when asked to be slow.
class TimedFilesShelf : public test::RecordingFilesShelf {
public:
    TimedFilesShelf(test::DelegateCallLog log, dispatch::VirtualClock& clock)
        : RecordingFilesShelf(std::move(log)), m_clock(clock) {}
    bool m_slow = false;
    void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                 std::optional<double> overrideWidth, std::optional<double> overrideHeight,
                                 bool sizeUnknown, bool notInteractive) override {
        RecordingFilesShelf::adjustWindowForDockSize(ignoreEverything, onlyOnce, relayout, overrideWidth,
                                                     overrideHeight, sizeUnknown, notInteractive);
        if (m_slow)
            m_clock.advance(0.03);
    }

private:
    dispatch::VirtualClock& m_clock;
};

class DockGeometryRoutingTest : public test::RoutingFixture {};

TEST_F(DockGeometryRoutingTest, EachKindOfChangeTakesItsRoad) {
    const QStringList fullRelayout{
        QStringLiteral("files.adjustWindowForDockSize:false,false,true,nilxnil,true,true"),
        QStringLiteral("screenshots.adjustWindowForDockSize:false,true,nilxnil,true,true"),
        QStringLiteral("files.applyThemeWithoutChecks"),
        QStringLiteral("screenshots.applyThemeWithoutChecks"),
    };
    const auto resized = [](DockGeometryChange& change) {
        change.m_current.m_listFrame = QRectF(370, 820, 700, 80);
    };
    const struct {
        const char* name;
        DockGeometryChange change;
        std::function<void()> setUp;
        QStringList expected; // after the measurement is cleared
    } cases[] = {
        {"two signals are neither live nor magnification",
         makeChange({Signal::dockMagnificationChanged, Signal::preferencesChanged}),
         {},
         fullRelayout},
        {"an interactive resize relayouts live with the Dock's size",
         makeChange({Signal::dockInteractiveResizeChanged}, resized),
         {},
         {QStringLiteral("files.adjustWindowForDockSize:false,false,true,700x80,false,false"),
          QStringLiteral("screenshots.adjustWindowForDockSize:false,true,700x80,false,false")}},
        {"magnification followed live when it is not ignored",
         makeChange({Signal::dockMagnificationChanged}, resized),
         [] { settingValues().ignoreDockMagnificationForEnhancedResizingPref.set(false); },
         {QStringLiteral("files.adjustWindowForDockSize:false,false,true,700x80,false,true"),
          QStringLiteral("screenshots.adjustWindowForDockSize:false,true,700x80,false,true")}},
        {"a live change without a frame relayouts with the size unknown",
         makeChange({Signal::dockInteractiveResizeChanged},
                    [](DockGeometryChange& change) { change.m_current.m_listFrame.reset(); }),
         {},
         {QStringLiteral("files.adjustWindowForDockSize:false,false,true,nilxnil,true,false"),
          QStringLiteral("screenshots.adjustWindowForDockSize:false,true,nilxnil,true,false")}},
        {"another edge moves the shelves and re-applies the themes",
         makeChange(
             {Signal::preferencesChanged},
             [](DockGeometryChange& change) { change.m_current.m_orientation = QStringLiteral("left"); }),
         {},
         {QStringLiteral("files.handleDockPositionChange"),
          QStringLiteral("screenshots.handleDockPositionChange"),
          QStringLiteral("files.applyThemeWithoutChecks"),
          QStringLiteral("screenshots.applyThemeWithoutChecks")}},
        {"an interactive change to another edge stops after moving",
         makeChange(
             {Signal::dockInteractiveResizeChanged},
             [](DockGeometryChange& change) { change.m_current.m_orientation = QStringLiteral("left"); }),
         {},
         {QStringLiteral("files.handleDockPositionChange"),
          QStringLiteral("screenshots.handleDockPositionChange")}},
        {"auto-hide switched tells the reveal engine first",
         makeChange({Signal::autoHideChanged},
                    [](DockGeometryChange& change) { change.m_current.m_autoHide = true; }),
         {},
         QStringList{QStringLiteral("reveal.handleDockHiddenStateLite")} + fullRelayout},
        {"stored themes are re-applied quietly under the preferred name",
         makeChange({Signal::preferencesChanged}),
         [this] {
             settingValues().alwaysPreferDarkModePref.set(true);
             m_files->m_themePreference = true;
             m_screenshots->m_themePreference = true;
         },
         {fullRelayout[0], fullRelayout[1], QStringLiteral("files.reapplySavedThemeQuietly:Dark"),
          QStringLiteral("screenshots.reapplySavedThemeQuietly:Dark")}},
        {"nothing follows the Dock with dynamic resizing off",
         makeChange({Signal::preferencesChanged}),
         [] { settingValues().dynamicResizingPref.set(false); },
         {}},
        {"a missing shelf is skipped",
         makeChange({Signal::preferencesChanged}),
         [this] { m_delegate->m_screenshotsAndDownloadsWindowController.reset(); },
         {fullRelayout[0], fullRelayout[2]}},
    };
    for (const auto& c : cases) {
        resetSettingValuesForTesting();
        settingValues().debugModeKey.set(true);
        m_files->m_themePreference = false;
        m_screenshots->m_themePreference = false;
        m_delegate->m_screenshotsAndDownloadsWindowController = m_screenshots;
        if (c.setUp)
            c.setUp();
        clearCalls();
        m_delegate->handleDockGeometryChange(c.change);
        EXPECT_EQ(calls(), QStringList{clearMeasurement} + c.expected) << c.name;
        EXPECT_TRUE(m_delegate->m_ignoredDockMagnificationSettleWorkItems.isEmpty()) << c.name;
        advance(5); // nothing follows later
        EXPECT_EQ(calls(), QStringList{clearMeasurement} + c.expected) << c.name;
    }
}

TEST_F(DockGeometryRoutingTest, IgnoredMagnificationIsFollowedOnlyBySettleChecks) {
    const QString filesSettle =
        QStringLiteral("files.adjustWindowForDockSize:false,false,true,700x70,false,true");
    const QString screenshotsSettle =
        QStringLiteral("screenshots.adjustWindowForDockSize:false,true,700x70,false,true");
    const DockGeometryChange magnified =
        makeChange({Signal::dockMagnificationChanged},
                   [](DockGeometryChange& c) { c.m_current.m_listFrame = QRectF(300, 700, 840, 200); });
    // Dynamic resizing off changes nothing for magnification.
    for (const bool dynamicResizing : {true, false}) {
        settingValues().dynamicResizingPref.set(dynamicResizing);
        clearCalls();
        m_delegate->handleDockGeometryChange(magnified);
        advance(0.69);
        EXPECT_EQ(calls(), QStringList{clearMeasurement});
        advance(0.02);
        EXPECT_EQ(calls(QStringLiteral("files.")), QStringList{filesSettle});
        EXPECT_EQ(calls(QStringLiteral("screenshots.")), QStringList{screenshotsSettle});

        // A further magnification restarts the series from its time.
        advance(0.29); // 1.0 s after the first
        m_delegate->handleDockGeometryChange(magnified);
        advance(0.69);
        EXPECT_EQ(calls(QStringLiteral("files.")).size(), 1);
        advance(0.02);
        EXPECT_EQ(calls(QStringLiteral("files.")).size(), 2);
        advance(0.7); // 1.4 s
        EXPECT_EQ(calls(QStringLiteral("files.")).size(), 3);
        advance(1.4); // 2.8 s
        EXPECT_EQ(calls(QStringLiteral("files.")).size(), 4);
        EXPECT_TRUE(m_delegate->m_ignoredDockMagnificationSettleWorkItems.isEmpty());
        advance(5);
        EXPECT_EQ(calls(QStringLiteral("files.")).size(), 4);
        EXPECT_EQ(calls(QStringLiteral("screenshots.")).size(), 4);
    }

    // Any other change, followed or not, ends a pending series.
    settingValues().dynamicResizingPref.set(true);
    m_delegate->handleDockGeometryChange(magnified);
    m_delegate->handleDockGeometryChange(makeChange({Signal::preferencesChanged}));
    clearCalls();
    advance(5);
    EXPECT_EQ(calls(), QStringList{});

    // With dynamic resizing off other changes do nothing at all.
    settingValues().dynamicResizingPref.set(false);
    m_delegate->handleDockGeometryChange(magnified);
    m_delegate->handleDockGeometryChange(makeChange({Signal::preferencesChanged}));
    advance(3);
    EXPECT_EQ(calls(QStringLiteral("files.")), (QStringList{filesSettle, filesSettle, filesSettle}));
}

TEST_F(DockGeometryRoutingTest, TheMonitorRunsWhileEitherSettingIsOn) {
    const struct {
        bool dynamicResizing;
        bool ignoreMagnification;
        bool running;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        settingValues().dynamicResizingPref.set(c.dynamicResizing);
        settingValues().ignoreDockMagnificationForEnhancedResizingPref.set(c.ignoreMagnification);
        m_trace->clear();
        m_delegate->updateDockGeometryMonitoring();
        EXPECT_EQ(m_delegate->dockGeometryChangeMonitor().isRunning(), c.running)
            << c.dynamicResizing << c.ignoreMagnification;
        EXPECT_EQ(traces(QStringLiteral("DOCK_MAGNIFICATION_DEBUG | monitor.update dynamicResizing:")),
                  QStringList{QStringLiteral("DOCK_MAGNIFICATION_DEBUG | monitor.update dynamicResizing:") +
                              (c.dynamicResizing ? QStringLiteral("true") : QStringLiteral("false"))});
    }
    // The monitor's changes reach the delegate.
    settingValues().dynamicResizingPref.set(true);
    m_delegate->updateDockGeometryMonitoring();
    clearCalls();
    m_dockSources->m_preferences[QStringLiteral("orientation")] = QStringLiteral("left");
    m_dockSources->announce(QStringLiteral("com.apple.dock.prefchanged"));
    advance(0.25);
    EXPECT_EQ(calls(QStringLiteral("files.handleDockPositionChange")).size(), 1);
}

TEST_F(DockGeometryRoutingTest, ChangesWaitWhileAShelfIsResizedWithTheMouse) {
    m_screenshots->m_mouseResizing = true;
    // Only the newest change is kept.
    m_delegate->handleDockGeometryChange(makeChange({Signal::preferencesChanged}, [](DockGeometryChange& c) {
        c.m_current.m_orientation = QStringLiteral("left");
    }));
    advance(0.1);
    m_delegate->handleDockGeometryChange(makeChange({Signal::preferencesChanged}));
    for (int step = 0; step < 3; ++step)
        advance(0.3);
    EXPECT_EQ(calls(), QStringList(5, clearMeasurement)); // two changes, three postponed runs

    clearCalls();
    m_screenshots->m_mouseResizing = false;
    advance(0.31);
    EXPECT_EQ(calls(),
              (QStringList{clearMeasurement,
                           QStringLiteral("files.adjustWindowForDockSize:false,false,true,nilxnil,true,true"),
                           QStringLiteral("screenshots.adjustWindowForDockSize:false,true,nilxnil,true,true"),
                           QStringLiteral("files.applyThemeWithoutChecks"),
                           QStringLiteral("screenshots.applyThemeWithoutChecks")}));
    EXPECT_FALSE(m_delegate->m_deferredDockGeometryRelayoutWorkItem.isValid());
    clearCalls();
    advance(3);
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(DockGeometryRoutingTest, APreferenceEchoOfAnInteractiveResizeIsDropped) {
    resizeDockInteractively();
    ASSERT_TRUE(m_delegate->hadRecentInteractiveDockResize(0));
    // The live road followed the resize.
    EXPECT_FALSE(
        calls(QStringLiteral("files.adjustWindowForDockSize:false,false,true,700x80,false,false")).isEmpty());

    const DockGeometryChange echo = makeChange({Signal::preferencesChanged});
    const QString dropped = QStringLiteral(
        "DOCK_MAGNIFICATION_DEBUG | appDelegate.skip source:postInteractiveResizePreferenceSettle "
        "reason:liveFrameAlreadyApplied");
    const struct {
        const char* name;
        double after; // seconds after the resize, in order
        DockGeometryChange change;
        bool droppedExpected;
    } cases[] = {
        {"another frame", 0,
         makeChange({Signal::preferencesChanged},
                    [](DockGeometryChange& c) { c.m_current.m_listFrame = QRectF(0, 0, 1, 1); }),
         false},
        {"auto-hide switched", 0,
         makeChange({Signal::preferencesChanged},
                    [](DockGeometryChange& c) { c.m_current.m_autoHide = true; }),
         false},
        {"two signals", 0, makeChange({Signal::preferencesChanged, Signal::autoHideChanged}), false},
        {"the same frame within 1.25 s", 1.2, echo, true},
        {"the same frame after 1.25 s", 1.3, echo, false},
    };
    const double resizeAt = dispatch::now();
    for (const auto& c : cases) {
        m_clock->advance(resizeAt + c.after - dispatch::now());
        clearCalls();
        m_trace->clear();
        m_delegate->handleDockGeometryChange(c.change);
        EXPECT_EQ(traces(dropped).size(), c.droppedExpected ? 1 : 0) << c.name;
        EXPECT_EQ(calls(QStringLiteral("files.adjustWindowForDockSize")).size(), c.droppedExpected ? 0 : 1)
            << c.name;
    }
}

TEST_F(DockGeometryRoutingTest, LiveTracesAreThrottledAndSlowFramesAlwaysTraced) {
    auto files = std::make_shared<TimedFilesShelf>(m_doubles.m_log, *m_clock);
    m_delegate->m_filesWindowController = files;
    const DockGeometryChange magnified = makeChange({Signal::dockMagnificationChanged});
    const DockGeometryChange resized = makeChange({Signal::dockInteractiveResizeChanged});
    const struct {
        double at; // seconds from the start
        DockGeometryChange change;
        bool slow;
        int skip, route, relayout, timing;
    } steps[] = {
        {0.0, magnified, false, 1, 0, 0, 0}, // the skip takes the shared throttle
        {0.1, resized, false, 0, 0, 1, 1},   // so no route; timing has its own
        {0.2, resized, false, 0, 0, 0, 0},   // both throttled
        {0.3, resized, true, 0, 0, 0, 1},    // a slow frame is traced anyway
        {0.5, resized, false, 0, 1, 0, 0},   // 0.5 s after the skip: route again
        {0.7, resized, false, 0, 0, 1, 1},   // 0.37 s after the slow frame ended
        {0.8, magnified, false, 0, 0, 0, 0}, // the skip waits for the route throttle
        {0.86, magnified, false, 1, 0, 0, 0},
    };
    const double start = dispatch::now();
    for (const auto& step : steps) {
        m_clock->advance(start + step.at - dispatch::now());
        files->m_slow = step.slow;
        m_trace->clear();
        if (step.change.m_signals.contains(Signal::dockMagnificationChanged))
            settingValues().ignoreDockMagnificationForEnhancedResizingPref.set(true);
        m_delegate->handleDockGeometryChange(step.change);
        EXPECT_EQ(traces(QStringLiteral("appDelegate.skip source:magnification")).size(), step.skip)
            << step.at;
        EXPECT_EQ(traces(QStringLiteral("appDelegate.route source:interactiveResize")).size(), step.route)
            << step.at;
        EXPECT_EQ(traces(QStringLiteral("DOCK_GEOMETRY_MONITOR | relayout")).size(), step.relayout)
            << step.at;
        EXPECT_EQ(traces(QStringLiteral("appDelegate.liveTiming")).size(), step.timing) << step.at;
    }

    // The trace texts.
    m_clock->advance(1);
    m_trace->clear();
    files->m_slow = true;
    m_delegate->handleDockGeometryChange(resized);
    EXPECT_EQ(traces(),
              (QStringList{
                  QStringLiteral("DOCK_MAGNIFICATION_DEBUG | appDelegate.route source:interactiveResize "
                                 "liveDockSize:{700, 70} filesController:true screenshotsController:true"),
                  QStringLiteral("DOCK_GEOMETRY_MONITOR | relayout signals:dockInteractiveResizeChanged "
                                 "orientationChanged:false autoHideChanged:false"),
                  QStringLiteral("DOCK_MAGNIFICATION_DEBUG | appDelegate.liveTiming filesMS:30.0 "
                                 "screenshotsMS:0.0 totalMS:30.0"),
              }));
    m_clock->advance(1);
    m_trace->clear();
    m_delegate->handleDockGeometryChange(makeChange(
        {Signal::dockMagnificationChanged}, [](DockGeometryChange& c) { c.m_current.m_listFrame.reset(); }));
    EXPECT_EQ(traces(), QStringList{QStringLiteral(
                            "DOCK_MAGNIFICATION_DEBUG | appDelegate.skip source:magnification "
                            "reason:ignoreDockMagnificationForEnhancedResizing liveDockSize:nil")});
}

} // namespace
} // namespace kestrup
