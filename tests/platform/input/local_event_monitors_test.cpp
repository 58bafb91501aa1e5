#include "platform/input/local_event_monitors.h"
#include "tests/support/kestrup_test.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace kestrup::input {
namespace {

using test::KestrupTest;

std::unique_ptr<QEvent> mouse(QEvent::Type type, Qt::MouseButton button) {
    return std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), button,
                                         type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                                         Qt::NoModifier);
}

std::unique_ptr<QEvent> wheel() {
    return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                                         Qt::NoModifier, Qt::NoScrollPhase, false);
}

TEST(LocalEventKindTest, MapsEachEventToOneKind) {
    struct Case {
        std::unique_ptr<QEvent> m_event;
        std::optional<LocalEventKind> m_kind;
    };
    Case cases[] = {
        {mouse(QEvent::MouseButtonPress, Qt::LeftButton), LocalEventKind::leftMouseDown},
        {mouse(QEvent::MouseButtonDblClick, Qt::LeftButton), LocalEventKind::leftMouseDown},
        {mouse(QEvent::MouseButtonRelease, Qt::LeftButton), LocalEventKind::leftMouseUp},
        {mouse(QEvent::MouseButtonPress, Qt::RightButton), LocalEventKind::rightMouseDown},
        {mouse(QEvent::MouseButtonRelease, Qt::RightButton), LocalEventKind::rightMouseUp},
        {mouse(QEvent::MouseButtonPress, Qt::MiddleButton), LocalEventKind::otherMouseDown},
        {mouse(QEvent::MouseMove, Qt::NoButton), LocalEventKind::mouseMoved},
        {wheel(), LocalEventKind::scrollWheel},
        {std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier), LocalEventKind::keyDown},
        {std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier), LocalEventKind::keyUp},
        {std::make_unique<QEvent>(QEvent::Enter), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localEventKind(*c.m_event), c.m_kind) << c.m_event->type();
}

class LocalEventMonitorsTest : public KestrupTest {};

TEST_F(LocalEventMonitorsTest, RunsMatchingMonitorsInOrderUntilOneSwallows) {
    LocalEventMonitors monitors;
    QStringList calls;
    monitors.add(LocalEventKind::leftMouseDown | LocalEventKind::leftMouseUp, [&](QEvent* e) {
        calls << QStringLiteral("first");
        return e;
    });
    monitors.add(LocalEventKind::scrollWheel, [&](QEvent* e) {
        calls << QStringLiteral("wheel");
        return e;
    });
    const LocalEventMonitors::Token swallow =
        monitors.add(LocalEventKind::leftMouseDown, [&](QEvent*) -> QEvent* {
            calls << QStringLiteral("swallow");
            return nullptr;
        });
    monitors.add(LocalEventKind::leftMouseDown, [&](QEvent* e) {
        calls << QStringLiteral("after");
        return e;
    });

    auto press = mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(monitors.deliver(press.get()));
    EXPECT_EQ(calls, QStringList({"first", "swallow"}));

    calls.clear();
    monitors.remove(swallow);
    monitors.remove(swallow); // twice is harmless
    EXPECT_TRUE(monitors.deliver(press.get()));
    EXPECT_EQ(calls, QStringList({"first", "after"}));
    EXPECT_EQ(monitors.count(), 3);
    EXPECT_FALSE(monitors.contains(swallow));
}

TEST_F(LocalEventMonitorsTest, AHandlerMayRemoveALaterMonitorWhileEventsAreDelivered) {
    LocalEventMonitors monitors;
    int laterCalls = 0;
    LocalEventMonitors::Token later = 0;
    monitors.add(LocalEventKind::keyDown, [&](QEvent* e) {
        monitors.remove(later);
        return e;
    });
    later = monitors.add(LocalEventKind::keyDown, [&](QEvent* e) {
        ++laterCalls;
        return e;
    });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(monitors.deliver(&key));
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(LocalEventMonitorsTest, TheApplicationFilterSeesAnEventOnceAtItsWindowAndCanSwallowIt) {
    LocalEventMonitors monitors;
    int seen = 0;
    bool swallow = false;
    monitors.add(LocalEventKind::leftMouseDown, [&](QEvent* e) -> QEvent* {
        ++seen;
        return swallow ? nullptr : e;
    });
    QWidget window;
    auto* child = new QWidget(&window);
    child->setGeometry(0, 0, 50, 50);
    int childPresses = 0;
    struct Counter : QObject {
        int* m_count;
        explicit Counter(int* count) : m_count(count) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                ++*m_count;
            return false;
        }
    } counter(&childPresses);
    child->installEventFilter(&counter);
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(window.windowHandle());

    auto press = mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    QCoreApplication::sendEvent(window.windowHandle(), press.get());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(childPresses, 1);

    swallow = true;
    QCoreApplication::sendEvent(window.windowHandle(), press.get());
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(childPresses, 1);
}

} // namespace
} // namespace kestrup::input
