// The reverse-hide edge sensors over fake sensor windows: placement, reuse
// and rebuilding, the contact that hides the shelves, the exit that rearms
// the sensors, and what takes them down.

#include "tests/reveal/reveal_pointer_fixture.h"

#include <QHash>

namespace kestrup::test {
namespace {

// Sensor windows a test drives: it plays the window system's reports of the
// pointer entering and leaving them.
class FakeEdgeSensorWindows : public RevealEdgeSensorWindows {
public:
    struct Window {
        Handlers m_handlers;
        QRectF m_frame;
        bool m_visible = false;
        bool m_closed = false;
        int m_orderOuts = 0;
    };

    quint64 makeWindow(Handlers handlers) override {
        if (m_refuse)
            return 0;
        ++m_made;
        m_windows.insert(++m_lastId, Window{std::move(handlers), {}, false, false, 0});
        return m_lastId;
    }
    void setFrame(quint64 window, const QRectF& frame) override {
        m_windows[window].m_frame = frame;
        ++m_frameSets;
    }
    bool isVisible(quint64 window) const override { return m_windows.value(window).m_visible; }
    void orderFront(quint64 window) override { m_windows[window].m_visible = true; }
    void orderOut(quint64 window) override {
        m_windows[window].m_visible = false;
        ++m_windows[window].m_orderOuts;
    }
    void close(quint64 window) override { m_windows[window].m_closed = true; }

    void enter(quint64 window) { m_windows.value(window).m_handlers.m_entered(); }
    void exit(quint64 window) { m_windows.value(window).m_handlers.m_exited(); }
    QList<quint64> open() const {
        QList<quint64> ids;
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
            if (!it->m_closed)
                ids.append(it.key());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QList<QRectF> visibleFrames() const {
        QList<QRectF> frames;
        for (const quint64 id : open()) {
            if (m_windows.value(id).m_visible)
                frames.append(m_windows.value(id).m_frame);
        }
        return frames;
    }

    QHash<quint64, Window> m_windows;
    quint64 m_lastId = 0;
    int m_made = 0;
    int m_frameSets = 0;
    bool m_refuse = false;
};

class RevealEdgeSensorsTest : public RevealPointerFixture {
public:
    void SetUp() override {
        RevealPointerFixture::SetUp();
        settingValues().enableKestrupHideModePref.set(false);
        settingValues().enableReverseHideModePref.set(true);
        revealModuleValues().m_isKestrupHidden = false;
        m_files.m_visible = true;
        m_pointer->m_location = QPointF(960, 540);
    }

    // The engine with the sensors joined to its own operations, as in the
    // program; a hide hides the Files shelf at once.
    RevealEngine& sensorEngine() {
        RevealEngine& e = pointerEngine();
        if (!m_sensorsWired) {
            m_sensorsWired = true;
            e.m_edgeSensorWindows = m_windows;
            e.m_pointerSeams.m_updateReverseHideEdgeSensors = [&e](const QString& reason) {
                e.updateReverseHideEdgeSensors(reason);
            };
            e.m_pointerSeams.m_removeReverseHideEdgeSensors = [&e](const QString& reason) {
                e.removeReverseHideEdgeSensors(reason);
            };
            e.m_pointerSeams.m_hideKestrupWindows = [this](bool force, std::optional<double> speed) {
                m_calls.m_hides.append({force, speed});
                revealModuleValues().m_isKestrupHidden = true;
                m_files.m_visible = false;
            };
        }
        return e;
    }
    void place(const QString& reason = QStringLiteral("monitorMouseMovement.visibleReverseHide")) {
        sensorEngine().updateReverseHideEdgeSensors(reason);
    }
    QStringList sources() const {
        QStringList list;
        for (const ReverseHideEdgeSensorWindow& sensor : m_engine->m_reverseHideEdgeSensorWindows)
            list.append(sensor.m_view->m_source);
        return list;
    }

    std::shared_ptr<FakeEdgeSensorWindows> m_windows = std::make_shared<FakeEdgeSensorWindows>();
    bool m_sensorsWired = false;
};

const QRectF kBottomStrip(0, 0, 1920, 2);

TEST_F(RevealEdgeSensorsTest, OneRectangleThenTwoRebuildsTheWindowsAndTwoAgainReusesThem) {
    m_withScreenshots = true;
    m_screenshots.m_visible = false;
    m_screenshots.m_screen = m_screenA;
    m_screenshots.m_frame = QRectF(1400, 0, 400, 100);

    place();
    EXPECT_EQ(m_windows->m_made, 1);
    EXPECT_EQ(m_windows->visibleFrames(), QList<QRectF>{kBottomStrip});
    EXPECT_EQ(sources(), QStringList{QStringLiteral("reverseHide edge sensor Bottom #1")});
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorFrame, kBottomStrip);
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorWindow, 1u);

    // Each shelf gets its own contact rectangle when the Dock's band does not
    // join them.
    settingValues().revealKestrupWithDockPref.set(false);
    m_screenshots.m_visible = true;
    place();
    const QList<QRectF> two{QRectF(560, 0, 800, 2), QRectF(1400, 0, 400, 2)};
    EXPECT_TRUE(m_windows->m_windows.value(1).m_closed);
    EXPECT_EQ(m_windows->open(), (QList<quint64>{2, 3}));
    EXPECT_EQ(m_windows->visibleFrames(), two);
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorFrames, two);
    EXPECT_EQ(sources(), (QStringList{QStringLiteral("reverseHide edge sensor Bottom #1"),
                                      QStringLiteral("reverseHide edge sensor Bottom #2")}));
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorView, m_engine->m_reverseHideEdgeSensorWindows.first().m_view);

    m_screenshots.m_frame = QRectF(1450, 0, 300, 100);
    place();
    EXPECT_EQ(m_windows->m_made, 3);
    EXPECT_EQ(m_windows->open(), (QList<quint64>{2, 3}));
    EXPECT_EQ(m_windows->visibleFrames(), (QList<QRectF>{QRectF(560, 0, 800, 2), QRectF(1450, 0, 300, 2)}));
}

TEST_F(RevealEdgeSensorsTest, APointerAlreadyOnTheEdgeHidesTheShelvesOnceUnlessItMustLeaveFirst) {
    for (const bool awaitingExit : {false, true}) {
        SCOPED_TRACE(awaitingExit);
        m_pointer->m_location = QPointF(960, 1);
        sensorEngine().m_reverseHideEdgeContactRequiresExitBeforeTrigger = awaitingExit;
        place();
        // The window system reports the entry of a window mapped under the
        // pointer as well; with the initial contact that is one contact.
        m_windows->enter(m_windows->open().first());
        processEvents();
        processEvents();
        EXPECT_EQ(m_calls.m_hides.size(), awaitingExit ? 0 : 1);
        EXPECT_EQ(revealModuleValues().m_isKestrupHidden, !awaitingExit);
        EXPECT_EQ(m_windows->visibleFrames().isEmpty(), !awaitingExit);
        EXPECT_EQ(m_engine->m_reverseHideRevealRequiresHotAreaExit, !awaitingExit);
        m_calls = {};
        revealModuleValues().m_isKestrupHidden = false;
        m_files.m_visible = true;
        m_engine->m_reverseHideRevealRequiresHotAreaExit = false;
    }
}

TEST_F(RevealEdgeSensorsTest, AfterAReturnTheEdgeHidesAgainOnlyOnceThePointerLeftASensor) {
    DebugLogCapture log;
    m_pointer->m_location = QPointF(960, 300);
    place();
    const quint64 sensor = m_windows->open().first();
    m_pointer->m_location = QPointF(960, 1);
    m_windows->enter(sensor);
    ASSERT_EQ(m_calls.m_hides.size(), 1);

    // The pointer state machine brings the shelves back once the pointer has
    // gone up past the hot area, and the reveal completes.
    m_pointer->m_location = QPointF(960, 150);
    m_engine->checkMousePosition(m_screenA, QPointF(960, 150));
    ASSERT_EQ(m_calls.showCallers(), QStringList{QStringLiteral("reverseHide_returnDistance")});
    revealModuleValues().m_isKestrupHidden = false;
    m_files.m_visible = true;
    place(QStringLiteral("show.complete"));
    EXPECT_TRUE(m_engine->m_reverseHideEdgeContactRequiresExitBeforeTrigger);

    // Along the edge inside the sensor: blocked.
    for (const QPointF& along : {QPointF(960, 1), QPointF(1500, 0)}) {
        m_pointer->m_location = along;
        m_windows->enter(sensor);
    }
    processEvents();
    EXPECT_EQ(m_calls.m_hides.size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("reverseHide.edgeSensor.enter.blocked")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("reason:awaitingEdgeExit")).size(), 1);

    // Out and in again: the next entry hides.
    m_pointer->m_location = QPointF(960, 40);
    m_windows->exit(sensor);
    EXPECT_FALSE(m_engine->m_reverseHideEdgeContactRequiresExitBeforeTrigger);
    EXPECT_EQ(log.linesContaining(QStringLiteral("reverseHide.edgeSensor.rearmed")).size(), 1);
    virtualClock().advance(1);
    m_pointer->m_location = QPointF(960, 1);
    m_windows->enter(sensor);
    EXPECT_EQ(m_calls.m_hides.size(), 2);
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:reverseHide.hide.edgeContact")).size(), 2);
}

TEST_F(RevealEdgeSensorsTest, AContactCancelsTheHoverTimerAndClearsThePendingCrossing) {
    place();
    bool fired = false;
    m_engine->m_hoverTimer = dispatch::runAfter(1, [&fired] { fired = true; });
    m_engine->m_hoverTimerId = 7;
    m_engine->m_pendingReverseHideEdgeContactCrossed = true;
    m_engine->m_pendingReverseHideEdgeContactSource = QStringLiteral("bottom inner edge path");
    m_engine->m_pendingReverseHideEdgeContactDebugRect = QStringLiteral("{{0, 0}, {1920, 2}}");
    m_engine->m_pendingReverseHideEdgeContactLocation = QPointF(960, 1);
    m_engine->m_lastHideModePointerEventLocation = QPointF(960, 3);

    m_pointer->m_location = QPointF(960, 1);
    m_windows->enter(m_windows->open().first());
    virtualClock().advance(2);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(m_engine->isHoverTimerPending());
    EXPECT_FALSE(m_engine->m_pendingReverseHideEdgeContactCrossed);
    EXPECT_FALSE(m_engine->m_pendingReverseHideEdgeContactSource);
    EXPECT_FALSE(m_engine->m_pendingReverseHideEdgeContactDebugRect);
    EXPECT_FALSE(m_engine->m_pendingReverseHideEdgeContactLocation);
    EXPECT_FALSE(m_engine->m_lastHideModePointerEventLocation);
    EXPECT_EQ(m_calls.m_hides.size(), 1);
}

TEST_F(RevealEdgeSensorsTest, WithNoShelfOnTheEdgeOneStripOfTheClampedThickness) {
    m_files.m_visible = false;
    const std::pair<double, double> cases[] = {{0.5, 1}, {2, 2}, {50, 32}};
    for (const auto& [setting, thickness] : cases) {
        settingValues().reverseHideEdgeContactThicknessPref.set(setting);
        place();
        EXPECT_EQ(m_windows->visibleFrames(), QList<QRectF>{QRectF(0, 0, 1920, thickness)}) << setting;
    }
    EXPECT_EQ(m_windows->m_made, 1);
}

TEST_F(RevealEdgeSensorsTest, RemovingTwiceHidesTheSameWindowsTwiceAndWritesEachTime) {
    DebugLogCapture log;
    place();
    const quint64 sensor = m_windows->open().first();
    sensorEngine().removeReverseHideEdgeSensors(QStringLiteral("first"));
    virtualClock().advance(0.3);
    m_engine->removeReverseHideEdgeSensors(QStringLiteral("second"));
    EXPECT_EQ(m_windows->m_windows.value(sensor).m_orderOuts, 2);
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorWindows.size(), 1);
    EXPECT_TRUE(m_engine->m_reverseHideEdgeSensorFrames.isEmpty());
    EXPECT_EQ(m_engine->m_reverseHideEdgeSensorFrame, QRectF());
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:reverseHide.edgeSensor.remove source:first")).size(),
              1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:reverseHide.edgeSensor.remove source:second")).size(),
              1);

    // Placed again, the kept window comes back; discarded, it is destroyed
    // and forgotten.
    place();
    EXPECT_EQ(m_windows->m_made, 1);
    EXPECT_EQ(m_windows->visibleFrames(), QList<QRectF>{kBottomStrip});
    m_engine->discardReverseHideEdgeSensors(QStringLiteral("wake.recoverMonitoring.test"));
    EXPECT_TRUE(m_windows->open().isEmpty());
    EXPECT_TRUE(m_engine->m_reverseHideEdgeSensorWindows.isEmpty());
    EXPECT_FALSE(m_engine->m_reverseHideEdgeSensorWindow);
    EXPECT_FALSE(m_engine->m_reverseHideEdgeSensorView);
}

TEST_F(RevealEdgeSensorsTest, WhatHoldsTheShelvesTakesTheSensorsDown) {
    struct Case {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"hide mode on", [] { settingValues().enableKestrupHideModePref.set(true); },
         [] { settingValues().enableKestrupHideModePref.set(false); }},
        {"a drag", [] { revealModuleValues().m_isDragging = true; },
         [] { revealModuleValues().m_isDragging = false; }},
        {"a shelf resized with the mouse", [this] { m_files.m_resizing = true; },
         [this] { m_files.m_resizing = false; }},
        {"a shelf menu open", [this] { m_menuOpen = true; }, [this] { m_menuOpen = false; }},
        {"a full-screen window", [this] { recordFullScreen(1); },
         [this] { revealModuleValues().m_fullScreenWindowFound = false; }},
    };
    for (const Case& c : cases) {
        place();
        ASSERT_EQ(m_windows->visibleFrames().size(), 1) << c.name;
        c.apply();
        m_engine->m_cachedHideModeDecisionForInteraction.reset();
        place();
        EXPECT_TRUE(m_windows->visibleFrames().isEmpty()) << c.name;
        // An entry reported meanwhile only refreshes the sensors.
        m_pointer->m_location = QPointF(960, 1);
        m_windows->enter(m_windows->open().first());
        EXPECT_TRUE(m_calls.m_hides.isEmpty()) << c.name;
        m_pointer->m_location = QPointF(960, 540);
        c.undo();
        m_engine->m_cachedHideModeDecisionForInteraction.reset();
    }
    EXPECT_EQ(m_windows->m_made, 1);
}

TEST_F(RevealEdgeSensorsTest, AContactAreaCutToNothingRemovesTheSensors) {
    DebugLogCapture log;
    place();
    // A screen that reports no height: the strip along its edge lies outside.
    const Screen flat = FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1920, 0), 1);
    m_screens.setScreens({flat});
    m_files.m_visible = false;
    m_files.m_screen = flat;
    m_engine->m_cachedHideModeDecisionForInteraction.reset();
    place(QStringLiteral("checkMousePosition.visibleReverseHide"));
    EXPECT_TRUE(m_windows->visibleFrames().isEmpty());
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("source:checkMousePosition.visibleReverseHide.emptyFrame")).size(),
        1);
}

TEST_F(RevealEdgeSensorsTest, ASensorOnARemovedScreenMovesToTheRemainingOne) {
    m_screens.setScreens({m_screenA, m_screenB});
    m_files.m_visible = false;
    m_pointer->m_location = QPointF(2500, 400);
    place();
    ASSERT_EQ(m_windows->visibleFrames(), QList<QRectF>{QRectF(1920, 0, 1440, 2)});

    m_screens.setScreens({m_screenA});
    m_pointer->m_location = QPointF(960, 400);
    place();
    EXPECT_EQ(m_windows->m_made, 1);
    EXPECT_EQ(m_windows->visibleFrames(), QList<QRectF>{kBottomStrip});
}

TEST_F(RevealEdgeSensorsTest, AWindowThatCannotBeMadeLeavesNoSensorAndTheNextPlacementTriesAgain) {
    m_windows->m_refuse = true;
    m_pointer->m_location = QPointF(960, 1);
    place();
    processEvents();
    EXPECT_TRUE(m_engine->m_reverseHideEdgeSensorWindows.isEmpty());
    EXPECT_TRUE(m_engine->m_reverseHideEdgeSensorFrames.isEmpty());
    EXPECT_FALSE(m_engine->m_reverseHideEdgeSensorView);
    EXPECT_TRUE(m_calls.m_hides.isEmpty());

    m_windows->m_refuse = false;
    m_pointer->m_location = QPointF(960, 540);
    place();
    EXPECT_EQ(m_windows->visibleFrames(), QList<QRectF>{kBottomStrip});
}

TEST_F(RevealEdgeSensorsTest, AnEntryAfterTheEngineIsGoneDoesNothing) {
    place();
    const quint64 sensor = m_windows->open().first();
    m_pointer->m_location = QPointF(960, 1);
    m_engine.reset();
    EXPECT_TRUE(m_windows->m_windows.value(sensor).m_closed) << "the window goes with the engine";
    m_windows->enter(sensor);
    m_windows->exit(sensor);
    EXPECT_TRUE(m_calls.m_hides.isEmpty());
}

} // namespace
} // namespace kestrup::test
