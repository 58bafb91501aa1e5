// The reverse-hide edge sensors on the test display (Xvfb 1920 x 1080,
// openbox): real sensor windows, the pointer moved by another client with
// XTest, and what the X server says of the windows.

#include "platform/input/edge_sensor_windows.h"
#include "tests/reveal/reveal_pointer_fixture.h"
#include "tests/reveal/xtest_client.h"
#include "tests/support/x11_fullscreen_client.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace kestrup::test {
namespace {

struct WindowFacts {
    bool m_exists = false;
    bool m_inputOnly = false;
    bool m_overrideRedirect = false;
    bool m_viewable = false;
    QRect m_geometry;
};

WindowFacts windowFacts(xcb_connection_t* connection, quint32 window) {
    WindowFacts facts;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes)
        return facts;
    facts.m_exists = true;
    facts.m_inputOnly = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    facts.m_overrideRedirect = attributes->override_redirect != 0;
    facts.m_viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (geometry)
        facts.m_geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
    return facts;
}

// The top-level window of `client` as the window manager framed it.
QRect frameGeometry(xcb_connection_t* connection, quint32 client) {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr), &std::free);
    if (!geometry)
        return {};
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> root(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, client, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!root)
        return {};
    return QRect(root->dst_x, root->dst_y, geometry->width, geometry->height);
}

// The client the window manager stacks highest (_NET_CLIENT_LIST_STACKING).
quint32 topClient(xcb_connection_t* connection, quint32 root) {
    static const char name[] = "_NET_CLIENT_LIST_STACKING";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_NONE)
        return XCB_NONE;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> list(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &std::free);
    if (!list)
        return XCB_NONE;
    const int count = xcb_get_property_value_length(list.get()) / 4;
    if (count == 0)
        return XCB_NONE;
    return static_cast<const quint32*>(xcb_get_property_value(list.get()))[count - 1];
}

// The highest viewable child of the root.
quint32 topmostWindow(xcb_connection_t* connection, quint32 root) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        if (windowFacts(connection, children[i]).m_viewable)
            return children[i];
    }
    return XCB_NONE;
}

class RevealEdgeSensorsX11Test : public RevealPointerFixture {
public:
    void SetUp() override {
        RevealPointerFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(m_other.valid());
        ASSERT_TRUE(m_other.freePointer()) << "a grab would take the sensors' crossings";
        m_screens.uninstall();
        m_monitors.reset();
        const std::optional<Screen> main = Screens::shared().mainScreen();
        ASSERT_TRUE(main);
        m_main = *main;
        settingValues().enableKestrupHideModePref.set(false);
        settingValues().enableReverseHideModePref.set(true);
        revealModuleValues().m_isKestrupHidden = false;
        m_files.m_visible = true;
        m_files.m_screen = m_main;
        m_files.m_frame = QRectF(560, m_main.m_frame.y(), 800, 100);
        moveTo(QPoint(960, 540));
    }
    void TearDown() override {
        if (m_engine) {
            m_engine->discardReverseHideEdgeSensors(QStringLiteral("test"));
            m_engine->removeAllPointerMonitors();
            for (const quint64 window : std::as_const(m_seen))
                EXPECT_FALSE(windowFacts(m_other.connection(), quint32(window)).m_exists) << window;
        }
        RevealPointerFixture::TearDown();
    }

    // The real pointer and the engine's view of it, at a point of Qt's space.
    void moveTo(const QPoint& qt) {
        m_pointer->m_location = Screens::shared().fromQt(QPointF(qt));
        m_other.move(qt.x(), qt.y());
    }

    // The engine as the program joins it: the sensors, and shows and hides
    // that take effect at once.
    RevealEngine& sensorEngine() {
        RevealEngine& e = pointerEngine();
        if (!m_sensorsWired) {
            m_sensorsWired = true;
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
            e.m_pointerSeams.m_showKestrup = [this, &e](const RevealShowRequest& request) {
                m_calls.m_shows.append(request);
                revealModuleValues().m_isKestrupHidden = false;
                m_files.m_visible = true;
                e.updateReverseHideEdgeSensors(QStringLiteral("show.complete"));
            };
        }
        return e;
    }
    void remember() {
        for (const ReverseHideEdgeSensorWindow& sensor : m_engine->m_reverseHideEdgeSensorWindows) {
            if (!m_seen.contains(sensor.m_window))
                m_seen.append(sensor.m_window);
        }
    }

    XTestClient m_other;
    Screen m_main;
    bool m_sensorsWired = false;
    QList<quint64> m_seen;
};

TEST_F(RevealEdgeSensorsX11Test, ATwoPixelStripGetsEnterAndLeaveOverAFullScreenWindow) {
    FullScreenClient player(QCoreApplication::applicationPid() + 1);
    ASSERT_TRUE(waitUntil([&] {
        return frameGeometry(m_other.connection(), player.id()) == QRect(0, 0, 1920, 1080);
    })) << "the window manager puts the window in full screen";
    const quint32 rootWindow = xcb_setup_roots_iterator(xcb_get_setup(m_other.connection())).data->root;
    ASSERT_TRUE(waitUntil([&] { return topClient(m_other.connection(), rootWindow) == player.id(); }))
        << "the window manager stacks the full-screen window on top";

    int entries = 0;
    int exits = 0;
    input::EdgeSensorWindows& sensors = input::EdgeSensorWindows::shared();
    const input::EdgeSensorWindows::Id strip =
        sensors.makeSensor({[&entries] { ++entries; }, [&exits] { ++exits; }});
    ASSERT_NE(strip, 0u);
    sensors.placeSensor(strip, QRect(0, 1078, 1920, 2));
    const WindowFacts facts = windowFacts(m_other.connection(), quint32(strip));
    EXPECT_TRUE(facts.m_inputOnly);
    EXPECT_TRUE(facts.m_overrideRedirect);
    EXPECT_TRUE(facts.m_viewable);
    EXPECT_EQ(facts.m_geometry, QRect(0, 1078, 1920, 2));
    EXPECT_EQ(topmostWindow(m_other.connection(), rootWindow), quint32(strip)) << "raised above it";

    m_other.move(700, 1079);
    EXPECT_TRUE(waitUntil([&] { return entries == 1; }));
    m_other.move(700, 1000);
    EXPECT_TRUE(waitUntil([&] { return exits == 1; }));

    // Hidden, it reports nothing; placed again, it does.
    sensors.hideSensor(strip);
    m_other.move(800, 1079);
    m_other.move(800, 900);
    processEvents();
    processEvents();
    EXPECT_EQ(entries, 1);
    sensors.placeSensor(strip, QRect(0, 1078, 1920, 2));
    m_other.move(900, 1079);
    EXPECT_TRUE(waitUntil([&] { return entries == 2; }));

    sensors.destroySensor(strip);
    EXPECT_FALSE(windowFacts(m_other.connection(), quint32(strip)).m_exists);
}

TEST_F(RevealEdgeSensorsX11Test, TheEdgeHidesTheShelvesAndTheReturnBringsThemBack) {
    DebugLogCapture log;
    sensorEngine().monitorMouseMovement(std::nullopt, false);
    ASSERT_EQ(m_engine->m_reverseHideEdgeSensorWindows.size(), 1);
    remember();
    const quint64 sensor = m_engine->m_reverseHideEdgeSensorWindows.first().m_window;
    const QRectF frame = m_engine->m_reverseHideEdgeSensorFrames.first();
    const WindowFacts facts = windowFacts(m_other.connection(), quint32(sensor));
    EXPECT_TRUE(facts.m_inputOnly);
    EXPECT_TRUE(facts.m_overrideRedirect);
    EXPECT_TRUE(facts.m_viewable);
    EXPECT_EQ(facts.m_geometry, Screens::shared().devicePixelRect(frame));
    const QRect device = Screens::shared().deviceFrame(m_main);
    EXPECT_EQ(facts.m_geometry, QRect(device.left(), device.bottom() - 1, device.width(), 2));

    // The bottom row: the shelves hide.
    moveTo(QPoint(960, device.bottom()));
    ASSERT_TRUE(waitUntil([&] { return m_calls.m_hides.size() == 1; }));
    EXPECT_TRUE(revealModuleValues().m_isKestrupHidden);
    EXPECT_FALSE(windowFacts(m_other.connection(), quint32(sensor)).m_viewable);

    // 150 points up: they come back, and the sensor is up again.
    moveTo(QPoint(960, device.bottom() - 150));
    ASSERT_TRUE(waitUntil([&] { return m_calls.m_shows.size() == 1; }));
    remember();
    EXPECT_TRUE(waitUntil([&] {
        return !m_engine->m_reverseHideEdgeSensorWindows.isEmpty() &&
               windowFacts(m_other.connection(),
                           quint32(m_engine->m_reverseHideEdgeSensorWindows.first().m_window))
                   .m_viewable;
    }));
    EXPECT_TRUE(m_engine->m_reverseHideEdgeContactRequiresExitBeforeTrigger);

    // Back at the edge: nothing until the pointer has left a sensor once.
    moveTo(QPoint(1000, device.bottom()));
    EXPECT_TRUE(waitUntil([&] {
        return !log.linesContaining(QStringLiteral("reverseHide.edgeSensor.enter.blocked")).isEmpty();
    }));
    EXPECT_EQ(m_calls.m_hides.size(), 1);
    moveTo(QPoint(1000, device.bottom() - 40));
    EXPECT_TRUE(waitUntil([&] { return !m_engine->m_reverseHideEdgeContactRequiresExitBeforeTrigger; }));
    moveTo(QPoint(1040, device.bottom()));
    EXPECT_TRUE(waitUntil([&] { return m_calls.m_hides.size() == 2; }));
    remember();
}

} // namespace
} // namespace kestrup::test
