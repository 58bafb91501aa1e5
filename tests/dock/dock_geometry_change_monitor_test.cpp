#include "app/dock/dock_geometry_change_monitor.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"
#include "tests/support/fake_dock_monitor_sources.h"
#include "tests/support/fake_raw_input_source.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>

namespace kestrup {
namespace {

using test::FakeDockMonitorSources;
using test::FakeSystemScreens;
using ListEvent = DockMonitorSources::DockListEvent;

const QString prefChanged = QStringLiteral("com.apple.dock.prefchanged");
const QString autoHide = QStringLiteral("com.apple.dock.autohide");

// Program-space points on the 1440 x 900 screen, whose Dock lies along the
// bottom edge at x 370 to 1070, 70 points high.
const QPointF screenMiddle(720, 450);
const QPointF aboveDock(720, 80);     // 10 points above it
const QPointF atDockTopEdge(720, 72); // on the divider's reach

class DockGeometryChangeMonitorTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        m_screens.setScreens({FakeSystemScreens::screen("Built-in", QRectF(0, 0, 1440, 900), 1)});
        m_screens.install();
        m_pointer.setPointerLocation(screenMiddle);
        m_monitor = std::make_unique<DockGeometryChangeMonitor>(
            [this](const DockGeometryChange& change) { m_changes.append(change); }, m_dock, m_pointer);
    }
    void TearDown() override {
        m_monitor.reset();
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    // Runs the hops to the main queue, then moves the clock.
    void advance(double seconds) {
        runHops();
        m_clock->advance(seconds);
        runHops();
    }
    // Hops may queue further hops (a sample dispatched at once).
    static void runHops() {
        test::processEvents();
        test::processEvents();
    }
    QList<DockGeometrySignals> deliveredSignals() const {
        QList<DockGeometrySignals> result;
        for (const DockGeometryChange& change : m_changes)
            result.append(change.m_signals);
        return result;
    }

    dispatch::VirtualClock* m_clock = nullptr;
    FakeSystemScreens m_screens;
    FakeDockMonitorSources m_dock;
    test::FakeRawInputSource m_pointer;
    QList<DockGeometryChange> m_changes;
    std::unique_ptr<DockGeometryChangeMonitor> m_monitor;
};

// --- coalescing -------------------------------------------------------------------------

TEST_F(DockGeometryChangeMonitorTest, ABurstOfPreferenceNotificationsGivesOneDelivery) {
    m_monitor->start();
    const int evaluationsBefore = m_dock.m_synchronizeCount;
    m_dock.m_preferences[QStringLiteral("tilesize")] = qlonglong(64);
    m_dock.announce(prefChanged);
    advance(0.05);
    m_dock.announce(prefChanged);
    advance(0.05);
    m_dock.announce(prefChanged);

    // The evaluations follow 0.2 s and 0.8 s after the third notification.
    advance(0.199);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluationsBefore);
    advance(0.002);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluationsBefore + 1);
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(m_changes[0].m_signals, DockGeometrySignals{DockGeometrySignal::preferencesChanged});
    EXPECT_EQ(m_changes[0].m_previous.m_tileSize, 48);
    EXPECT_EQ(m_changes[0].m_current.m_tileSize, 64);
    EXPECT_EQ(m_monitor->lastSnapshot(), m_changes[0].m_current);

    advance(0.597);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluationsBefore + 1);
    advance(0.004);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluationsBefore + 2);
    EXPECT_EQ(m_changes.size(), 1); // the final evaluation finds nothing new
    advance(5);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluationsBefore + 2);
}

TEST_F(DockGeometryChangeMonitorTest, SignalsOfABurstTravelTogether) {
    m_monitor->start();
    m_dock.m_preferences[QStringLiteral("autohide")] = true;
    m_dock.announce(autoHide);
    advance(0.1);
    m_dock.announce(prefChanged);
    advance(0.201);
    EXPECT_EQ(deliveredSignals(), QList<DockGeometrySignals>({{DockGeometrySignal::autoHideChanged,
                                                               DockGeometrySignal::preferencesChanged}}));

    // A change only the final evaluation sees still carries the whole burst:
    // the signals stay pending across the quick evaluation.
    m_changes.clear();
    m_dock.announce(autoHide);
    advance(0.1);
    m_dock.announce(prefChanged);
    advance(0.25); // the quick evaluation finds nothing
    EXPECT_TRUE(m_changes.isEmpty());
    m_dock.m_preferences[QStringLiteral("orientation")] = QStringLiteral("left");
    advance(0.6);
    EXPECT_EQ(deliveredSignals(), QList<DockGeometrySignals>({{DockGeometrySignal::autoHideChanged,
                                                               DockGeometrySignal::preferencesChanged}}));

    // And once delivered by the final evaluation they are gone.
    m_changes.clear();
    m_dock.m_preferences[QStringLiteral("tilesize")] = qlonglong(30);
    m_dock.listEvent(ListEvent::treeChanged);
    advance(1);
    EXPECT_EQ(deliveredSignals(),
              QList<DockGeometrySignals>({{DockGeometrySignal::accessibilityTreeChanged}}));
}

TEST_F(DockGeometryChangeMonitorTest, PreferenceValuesOfTheWrongTypeGiveTheDefaults) {
    m_dock.m_preferences = {{QStringLiteral("orientation"), 3},
                            {QStringLiteral("autohide"), QStringLiteral("yes")},
                            {QStringLiteral("tilesize"), QStringLiteral("64")},
                            {QStringLiteral("magnification"), qlonglong(1)},
                            {QStringLiteral("show-recents"), 0.0}};
    m_monitor->start();
    ASSERT_TRUE(m_monitor->lastSnapshot());
    const DockGeometrySnapshot& snapshot = *m_monitor->lastSnapshot();
    EXPECT_EQ(snapshot.m_orientation, "bottom");
    EXPECT_FALSE(snapshot.m_autoHide);
    EXPECT_EQ(snapshot.m_tileSize, 0);
    EXPECT_EQ(snapshot.m_largeSize, 0);
    EXPECT_TRUE(snapshot.m_magnification);
    EXPECT_FALSE(snapshot.m_showsRecentApplications);
    EXPECT_EQ(snapshot.m_processIdentifier, 501);
    EXPECT_EQ(snapshot.m_listFrame, QRectF(370, 830, 700, 70));
    EXPECT_EQ(snapshot.m_itemCount, 12);
}

TEST_F(DockGeometryChangeMonitorTest, ARelaunchedDockIsDeliveredOnceItIsBack) {
    m_monitor->start();
    ASSERT_EQ(m_dock.m_observerInstalls, 1);
    m_dock.announce(prefChanged);
    advance(0.1);
    m_dock.terminateDock();
    EXPECT_EQ(m_dock.m_observerRemovals, 1);
    advance(5); // nothing is evaluated while the Dock is gone
    EXPECT_TRUE(m_changes.isEmpty());

    m_dock.m_frame = QRectF(380, 830, 680, 70);
    m_dock.launchDock(777);
    advance(0.149);
    EXPECT_EQ(m_dock.m_observerInstalls, 1);
    advance(0.002); // the observer is installed again 0.15 s after the launch
    EXPECT_EQ(m_dock.m_observerInstalls, 2);
    advance(0.05);
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(m_changes[0].m_signals, DockGeometrySignals({DockGeometrySignal::preferencesChanged,
                                                           DockGeometrySignal::dockProcessRelaunched}));
    EXPECT_EQ(m_changes[0].m_previous.m_processIdentifier, 501);
    EXPECT_EQ(m_changes[0].m_current.m_processIdentifier, 777);
    EXPECT_EQ(m_changes[0].m_current.m_listFrame, QRectF(380, 830, 680, 70));
}

TEST_F(DockGeometryChangeMonitorTest, ATreeChangeReinstallsTheObserverAndIsEvaluated) {
    m_monitor->start();
    m_dock.m_frame = QRectF(370, 780, 700, 120);
    m_dock.listEvent(ListEvent::treeChanged);
    advance(0.079);
    EXPECT_EQ(m_dock.m_observerInstalls, 1);
    advance(0.002);
    EXPECT_EQ(m_dock.m_observerInstalls, 2);
    EXPECT_EQ(m_dock.m_observerRemovals, 1);
    advance(0.12);
    EXPECT_EQ(deliveredSignals(),
              QList<DockGeometrySignals>({{DockGeometrySignal::accessibilityTreeChanged}}));
}

TEST_F(DockGeometryChangeMonitorTest, ChangesAreTracedWithTheirSortedSignalsAndBothSnapshots) {
    QStringList lines;
    syslog::setCaptureSink([&lines](const QString& line) { lines.append(line); });
    debugModeEnabled = true;
    consoleLogLimiter().reset();
    m_monitor->start();
    m_dock.m_preferences[QStringLiteral("tilesize")] = qlonglong(64);
    m_dock.announce(prefChanged);
    m_dock.announce(autoHide);
    advance(0.21);
    debugModeEnabled = false;
    syslog::setCaptureSink(nullptr);

    const QString frame = QStringLiteral("pid:501 frame:{{370, 830}, {700, 70}} items:12 orientation:bottom "
                                         "autoHide:false tileSize:");
    EXPECT_EQ(lines.filter("DOCK_GEOMETRY_MONITOR | started " + frame + "48.0 largeSize:128.0").size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(
        lines
            .filter("DOCK_GEOMETRY_MONITOR | changed signals:autoHideChanged,preferencesChanged previous:[" +
                    frame + "48.0 largeSize:128.0 magnification:false showsRecents:false] current:[" + frame +
                    "64.0 largeSize:128.0 magnification:false showsRecents:false]")
            .size(),
        1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines
                  .filter("DOCK_MAGNIFICATION_DEBUG | monitor.start accessibilityTrusted:true "
                          "observerInstalled:true dockListFound:true magnificationEnabled:false")
                  .size(),
              1);
}

// --- start and stop ------------------------------------------------------------------------

TEST_F(DockGeometryChangeMonitorTest, StartAndStopTwice) {
    m_monitor->stop(); // never started: nothing to undo
    EXPECT_FALSE(m_monitor->isRunning());
    EXPECT_EQ(m_dock.m_observerRemovals, 0);

    m_monitor->start();
    m_monitor->start(); // running already: the observer exists, nothing more happens
    EXPECT_TRUE(m_monitor->isRunning());
    EXPECT_EQ(m_dock.m_observerInstalls, 1);
    EXPECT_EQ(m_pointer.handlerCount(), 1);
    EXPECT_TRUE(m_dock.m_notificationHandler);
    EXPECT_TRUE(m_dock.m_processHandler);

    // Pending work dies with the stop.
    m_dock.m_preferences[QStringLiteral("tilesize")] = qlonglong(64);
    m_dock.announce(prefChanged);
    test::processEvents();
    const int evaluations = m_dock.m_synchronizeCount;
    m_monitor->stop();
    m_monitor->stop();
    EXPECT_FALSE(m_monitor->isRunning());
    EXPECT_FALSE(m_monitor->lastSnapshot());
    EXPECT_EQ(m_dock.m_observerRemovals, 1);
    EXPECT_EQ(m_pointer.handlerCount(), 0);
    EXPECT_FALSE(m_dock.m_notificationHandler);
    EXPECT_FALSE(m_dock.m_processHandler);
    EXPECT_FALSE(m_dock.m_listHandler);
    advance(2);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluations);
    EXPECT_TRUE(m_changes.isEmpty());

    // Started again, it begins with a fresh snapshot.
    m_monitor->start();
    ASSERT_TRUE(m_monitor->lastSnapshot());
    EXPECT_EQ(m_monitor->lastSnapshot()->m_tileSize, 64);
    EXPECT_EQ(m_dock.m_observerInstalls, 2);
}

TEST_F(DockGeometryChangeMonitorTest, StartingTwiceRetriesAMissingObserverAtMostOncePerSecond) {
    m_dock.m_trusted = false;
    m_monitor->start();
    EXPECT_EQ(m_dock.m_observerInstalls, 0);
    m_dock.m_trusted = true;
    m_dock.m_frame = QRectF(370, 820, 700, 80);
    m_monitor->start();
    EXPECT_EQ(m_dock.m_observerInstalls, 1);
    // The recovery takes a new snapshot without delivering it.
    EXPECT_EQ(m_monitor->lastSnapshot()->m_listFrame, QRectF(370, 820, 700, 80));
    EXPECT_TRUE(m_changes.isEmpty());

    // An observer that goes missing is retried when the Dock size is asked
    // for, but not more often than once per second.
    const auto loseObserver = [this] {
        m_dock.m_observation.m_installed = false;
        m_dock.listEvent(ListEvent::treeChanged);
        advance(0.09); // the forced re-installation fails
        m_dock.m_observation.m_installed = true;
    };
    loseObserver();
    m_monitor->currentDockSize({1, 1});
    EXPECT_EQ(m_dock.m_observerInstalls, 1); // 0.09 s after the last attempt
    advance(1);
    m_monitor->currentDockSize({1, 1});
    m_monitor->currentDockSize({1, 1});
    EXPECT_EQ(m_dock.m_observerInstalls, 2);
    loseObserver();
    m_monitor->start();
    EXPECT_EQ(m_dock.m_observerInstalls, 2);
    advance(1);
    m_monitor->start();
    EXPECT_EQ(m_dock.m_observerInstalls, 3);
}

TEST_F(DockGeometryChangeMonitorTest, WorkQueuedForADestroyedMonitorDoesNothing) {
    m_monitor->start();
    m_dock.announce(prefChanged);             // a hop to the main queue
    m_dock.listEvent(ListEvent::treeChanged); // another
    auto notify = m_dock.m_notificationHandler;
    m_monitor.reset();
    notify(prefChanged);
    advance(2);
    EXPECT_TRUE(m_changes.isEmpty());
}

// --- the Dock size for placement ------------------------------------------------------------

TEST_F(DockGeometryChangeMonitorTest, TheDockSizeSettlesOnceThePointerLeavesAMagnifyingDock) {
    m_dock.m_preferences[QStringLiteral("magnification")] = true;
    m_monitor->start();
    m_pointer.setPointerLocation(aboveDock);
    EXPECT_FALSE(m_monitor->currentDockSize({1, 1}));
    m_pointer.setPointerLocation(screenMiddle);
    advance(0.5);
    EXPECT_FALSE(m_monitor->currentDockSize({1, 1}));
    advance(0.2);
    EXPECT_EQ(m_monitor->currentDockSize({1, 1}), QSizeF(700, 70));

    // A pointer that cannot be read counts as hovering.
    m_dock.m_preferences[QStringLiteral("tilesize")] = qlonglong(64);
    m_dock.announce(prefChanged);
    advance(1);
    m_pointer.setPointerLocation(std::nullopt);
    EXPECT_FALSE(m_monitor->currentDockSize({1, 1}));
    advance(2);
    EXPECT_FALSE(m_monitor->currentDockSize({1, 1}));
}

TEST_F(DockGeometryChangeMonitorTest, TheFallbackStandsWhenTheFilterIsOffOrNoFrameIsKnown) {
    m_monitor->start();
    EXPECT_EQ(m_monitor->currentDockSize({0, 0}), QSizeF(700, 70));
    settingValues().ignoreDockMagnificationForEnhancedResizingPref.set(false);
    EXPECT_EQ(m_monitor->currentDockSize({0, 0}), QSizeF(0, 0));
    EXPECT_EQ(m_monitor->currentDockSize({12, 34}), QSizeF(12, 34));
    settingValues().ignoreDockMagnificationForEnhancedResizingPref.set(true);

    // No Dock window: no frame at all.
    m_monitor->stop();
    m_dock.m_list.reset();
    m_monitor->start();
    EXPECT_EQ(m_monitor->currentDockSize({12, 34}), QSizeF(12, 34));
    // Stopped, the monitor reads the Dock afresh for the answer.
    m_monitor->stop();
    m_dock.m_list = 7;
    EXPECT_EQ(m_monitor->currentDockSize({12, 34}), QSizeF(700, 70));
}

TEST_F(DockGeometryChangeMonitorTest, NonFiniteFramesAreNoFrames) {
    const QRectF frames[] = {QRectF(std::nan(""), 830, 700, 70),
                             QRectF(370, 830, std::numeric_limits<double>::infinity(), 70)};
    for (const QRectF& frame : frames) {
        m_dock.m_frame = frame;
        m_monitor->start();
        ASSERT_TRUE(m_monitor->lastSnapshot());
        EXPECT_FALSE(m_monitor->lastSnapshot()->m_listFrame);
        EXPECT_EQ(m_monitor->currentDockSize({12, 34}), QSizeF(12, 34));
        // Without a frame any drag may be a resize.
        EXPECT_TRUE(m_monitor->dragMayBeDockResize(screenMiddle));
        m_monitor->stop();
    }
    // A non-finite live frame falls back to the snapshot's.
    m_dock.m_frame = QRectF(370, 830, 700, 70);
    m_monitor->start();
    m_dock.m_frame = QRectF(370, 830, 700, std::nan(""));
    EXPECT_EQ(m_monitor->currentDockSize({12, 34}), QSizeF(700, 70));
}

// --- interactive resize ---------------------------------------------------------------------

TEST(DragMayBeDockResize, CheapGeometryDecides) {
    // A large screen, so its middle is far from every edge band, and a
    // bottom Dock (its frame in the Dock's top-left space).
    const QList<Screen> screens{FakeSystemScreens::screen("Large", QRectF(0, 0, 2560, 1440), 1)};
    DockGeometrySnapshot dock;
    dock.m_listFrame = QRectF(930, 1370, 700, 70);
    dock.m_tileSize = 48;
    dock.m_largeSize = 128;
    DockGeometrySnapshot magnifiedLarge = dock;
    magnifiedLarge.m_largeSize = 300;
    DockGeometrySnapshot noFrame = dock;
    noFrame.m_listFrame.reset();
    DockGeometrySnapshot emptyFrame = dock;
    emptyFrame.m_listFrame = QRectF(930, 1370, 0, 70);
    DockGeometrySnapshot nanSize = dock;
    nanSize.m_tileSize = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();

    const struct {
        const char* name;
        bool active;
        std::optional<DockGeometrySnapshot> snapshot;
        QList<Screen> screens;
        QPointF pointer; // program space
        bool expected;
    } cases[] = {
        {"middle of a large screen", false, dock, screens, {1280, 720}, false},
        {"resize already active", true, dock, screens, {1280, 720}, true},
        {"no snapshot", false, std::nullopt, screens, {1280, 720}, true},
        {"no screens", false, dock, {}, {1280, 720}, true},
        {"non-finite pointer", false, dock, screens, {inf, 720}, true},
        {"no frame", false, noFrame, screens, {1280, 720}, true},
        {"empty frame", false, emptyFrame, screens, {1280, 720}, true},
        {"outside every screen", false, dock, screens, {-5, 720}, true},
        {"within the 292-point band of the left edge", false, dock, screens, {291, 720}, true},
        {"just outside the left band", false, dock, screens, {292, 720}, false},
        {"within the right band", false, dock, screens, {2560 - 292, 720}, true},
        {"within the bottom band", false, dock, screens, {1280, 292}, true},
        {"just outside the bottom band", false, dock, screens, {1280, 293}, false},
        {"large size 300 widens the band to 336", false, magnifiedLarge, screens, {335, 720}, true},
        {"but not further", false, magnifiedLarge, screens, {337, 720}, false},
        {"a non-finite size", false, nanSize, screens, {1280, 720}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dragMayBeDockResize(c.active, c.snapshot, c.screens, c.pointer), c.expected) << c.name;

    // The Dock's own neighbourhood counts wherever the Dock is: one raised
    // into the middle of the screen.
    DockGeometrySnapshot raised = dock;
    raised.m_listFrame = QRectF(930, 600, 700, 70); // top-left space
    EXPECT_TRUE(dragMayBeDockResize(false, raised, screens, {1280, 1440 - 600 + 17}));
    EXPECT_TRUE(dragMayBeDockResize(false, raised, screens, {930 - 18, 800}));
    EXPECT_FALSE(dragMayBeDockResize(false, raised, screens, {1280, 1440 - 600 + 19}));
    EXPECT_FALSE(dragMayBeDockResize(false, raised, screens, {930 - 19, 800}));
}

TEST_F(DockGeometryChangeMonitorTest, TheResizePollRunsAtSixtyHertzUntilTheButtonComesUp) {
    m_monitor->start();
    // A drag far from the Dock is dropped before any hop.
    m_pointer.press(1, screenMiddle);
    m_dock.m_frameReadTimes.clear();
    m_pointer.move(screenMiddle + QPointF(30, 0));
    runHops();
    EXPECT_EQ(m_dock.frameReads(), 0);
    m_pointer.release(1, screenMiddle);
    runHops();
    EXPECT_EQ(m_dock.frameReads(), 0);

    // A drag at the Dock's edge that finds the frame unchanged does nothing yet.
    m_pointer.press(1, atDockTopEdge);
    m_pointer.move(atDockTopEdge + QPointF(0, 2));
    runHops();
    EXPECT_EQ(m_dock.frameReads(), 1);
    EXPECT_TRUE(m_changes.isEmpty());

    // The frame grows under the divider: a resize begins and the poll starts.
    m_dock.m_frame = QRectF(370, 820, 700, 80);
    m_pointer.move(atDockTopEdge + QPointF(0, 10));
    runHops();
    EXPECT_EQ(deliveredSignals(),
              QList<DockGeometrySignals>({{DockGeometrySignal::dockInteractiveResizeChanged}}));
    EXPECT_EQ(m_changes[0].m_current.m_listFrame, QRectF(370, 820, 700, 80));
    const double resizeStart = dispatch::now();
    EXPECT_EQ(m_monitor->lastInteractiveDockResizeActivityAt(), resizeStart);

    m_dock.m_frameReadTimes.clear();
    advance(0.5);
    EXPECT_NEAR(m_dock.frameReads(), 30, 1);
    for (qsizetype i = 1; i < m_dock.m_frameReadTimes.size(); ++i)
        EXPECT_NEAR(m_dock.m_frameReadTimes[i] - m_dock.m_frameReadTimes[i - 1], 1.0 / 60.0, 1e-3);
    // The poll follows the Dock while the pointer rests.
    m_dock.m_frame = QRectF(370, 810, 700, 90);
    advance(1.0 / 60.0);
    EXPECT_EQ(m_changes.size(), 2);
    EXPECT_EQ(m_changes[1].m_signals, DockGeometrySignals{DockGeometrySignal::dockInteractiveResizeChanged});

    // The button comes up: a last sample, no pointer test, and the poll ends.
    m_dock.m_frame = QRectF(370, 805, 700, 95);
    m_pointer.release(1, screenMiddle);
    runHops();
    ASSERT_EQ(m_changes.size(), 3);
    EXPECT_EQ(m_changes[2].m_current.m_listFrame, QRectF(370, 805, 700, 95));
    EXPECT_EQ(m_monitor->lastInteractiveDockResizeActivityAt(), dispatch::now());
    m_dock.m_frameReadTimes.clear();
    const int evaluations = m_dock.m_synchronizeCount;
    advance(0.1);
    EXPECT_EQ(m_dock.frameReads(), 0);
    // The preference evaluation follows the end of the resize.
    advance(0.15);
    EXPECT_EQ(m_dock.m_synchronizeCount, evaluations + 1);
    EXPECT_EQ(m_dock.frameReads(), 1);
}

TEST_F(DockGeometryChangeMonitorTest, StoppingEndsAResizeAndItsPoll) {
    m_monitor->start();
    m_pointer.press(1, atDockTopEdge);
    m_dock.m_frame = QRectF(370, 820, 700, 80);
    m_pointer.move(atDockTopEdge);
    runHops();
    ASSERT_EQ(m_changes.size(), 1);
    m_monitor->stop();
    EXPECT_FALSE(m_monitor->lastInteractiveDockResizeActivityAt());
    m_dock.m_frameReadTimes.clear();
    advance(1);
    EXPECT_EQ(m_dock.frameReads(), 0);
    m_pointer.release(1, atDockTopEdge);
    advance(1);
    EXPECT_EQ(m_changes.size(), 1);
}

// --- magnification ---------------------------------------------------------------------------

TEST_F(DockGeometryChangeMonitorTest, SelectionChangesSampleAMagnifyingDockSixTimes) {
    m_dock.m_preferences[QStringLiteral("magnification")] = true;
    m_monitor->start();
    EXPECT_FALSE(m_monitor->currentDockSize({1, 1}));
    advance(0.7);
    ASSERT_EQ(m_monitor->currentDockSize({1, 1}), QSizeF(700, 70));

    m_dock.m_frameReadTimes.clear();
    const double start = dispatch::uptime();
    m_dock.listEvent(ListEvent::selectedChildrenChanged);
    advance(0.1);
    // A second selection change before the samples are done replaces them.
    m_dock.m_frame = QRectF(350, 790, 740, 110);
    m_dock.listEvent(ListEvent::selectedChildrenChanged);
    advance(0.45);

    QList<double> offsets;
    for (const double time : std::as_const(m_dock.m_frameReadTimes))
        offsets.append(std::round((time - start) * 1000) / 1000);
    EXPECT_EQ(offsets, QList<double>({0, 0.04, 0.09, 0.1, 0.14, 0.19, 0.26, 0.36, 0.5}));
    // Only the sample that saw the new frame delivered.
    EXPECT_EQ(deliveredSignals(),
              QList<DockGeometrySignals>({{DockGeometrySignal::dockMagnificationChanged}}));
    EXPECT_EQ(m_changes[0].m_current.m_listFrame, QRectF(350, 790, 740, 110));

    // The magnified frame counts as hovered: the settled size holds until
    // 0.65 s after the sample that saw it.
    EXPECT_EQ(m_monitor->currentDockSize({1, 1}), QSizeF(700, 70));
    advance(0.25);
    EXPECT_EQ(m_monitor->currentDockSize({1, 1}), QSizeF(740, 110));
}

TEST_F(DockGeometryChangeMonitorTest, WithoutMagnificationASelectionChangeMayBeAResize) {
    m_monitor->start();
    // The frame changed while the pointer is far away: nothing happens.
    m_dock.m_frame = QRectF(370, 820, 700, 80);
    m_dock.listEvent(ListEvent::selectedChildrenChanged);
    advance(0.5);
    EXPECT_TRUE(m_changes.isEmpty());

    // Near the Dock it is the divider being dragged.
    m_pointer.setPointerLocation(atDockTopEdge);
    m_dock.listEvent(ListEvent::selectedChildrenChanged);
    runHops();
    EXPECT_EQ(deliveredSignals(),
              QList<DockGeometrySignals>({{DockGeometrySignal::dockInteractiveResizeChanged}}));
    m_dock.m_frameReadTimes.clear();
    advance(0.1);
    EXPECT_NEAR(m_dock.frameReads(), 6, 1); // the 60 Hz poll runs
}

} // namespace
} // namespace kestrup
