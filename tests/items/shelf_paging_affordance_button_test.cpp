#include "app/foundation/log.h"
#include "app/items/shelf_paging_affordance_button.h"

#include "tests/items/mouse_events.h"
#include "tests/support/kestrup_test.h"

#include <QEnterEvent>

namespace kestrup {
namespace {

using test::drag;
using test::press;
using test::release;

// A widget that records the mouse events it gets.
class RecordingWidget : public QWidget {
public:
    using QWidget::QWidget;
    QList<QEvent::Type> m_events;

protected:
    void mousePressEvent(QMouseEvent*) override { m_events.append(QEvent::MouseButtonPress); }
    void mouseMoveEvent(QMouseEvent*) override { m_events.append(QEvent::MouseMove); }
    void mouseReleaseEvent(QMouseEvent*) override { m_events.append(QEvent::MouseButtonRelease); }
};

// A paging arrow of 40 × 40 at (100, 100) over a content view that fills the
// window; the owner lets presses through in the arrow's left half.
class PagingButtonTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_window.resize(300, 300);
        m_below = new RecordingWidget(&m_window);
        m_below->setGeometry(0, 0, 300, 300);
        m_button = new ShelfPagingAffordanceButton(&m_window);
        m_button->setGeometry(100, 100, 40, 40);
        m_button->m_debugName = QStringLiteral("files");
        QObject::connect(m_button, &QAbstractButton::clicked, [this] { ++m_clicks; });
        m_button->m_shouldPassThroughAtWindowPoint = [](const QPointF& point) { return point.x() < 120; };
        m_button->m_onClickDebug = [this](const QString& event, const QString&) { m_traces.append(event); };
        m_window.show();
    }
    void TearDown() override {
        debugModeEnabled.store(false);
        KestrupTest::TearDown();
    }

    QWidget m_window;
    RecordingWidget* m_below = nullptr;
    ShelfPagingAffordanceButton* m_button = nullptr;
    int m_clicks = 0;
    QStringList m_traces;
};

TEST_F(PagingButtonTest, APressAtAPassThroughPointGoesToTheWidgetBelow) {
    press(m_button, {5, 20});
    drag(m_button, {8, 22});
    release(m_button, {8, 22});
    EXPECT_EQ(m_below->m_events,
              (QList{QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}));
    EXPECT_EQ(m_clicks, 0);

    press(m_button, {30, 20});
    release(m_button, {30, 20});
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_below->m_events.size(), 3);

    m_button->m_shouldPassThroughAtWindowPoint = nullptr; // the button takes every point
    press(m_button, {5, 20});
    release(m_button, {5, 20});
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(PagingButtonTest, HitTestTracesOnlyDuringClicksInDebugMode) {
    struct Case {
        const char* m_name;
        bool m_debug;
        QPointF m_point; // in the button
        QStringList m_traces;
    };
    const Case cases[] = {
        {"debug off", false, {30, 20}, {}},
        {"a pass-through press", true, {5, 20}, {QStringLiteral("hitTest.passThrough")}},
        {"a click",
         true,
         {30, 20},
         {QStringLiteral("hitTest.accept"), QStringLiteral("mouseDown"), QStringLiteral("sendAction.begin"),
          QStringLiteral("sendAction.finished"), QStringLiteral("mouseDown.finished")}},
    };
    for (const Case& c : cases) {
        debugModeEnabled.store(c.m_debug);
        m_traces.clear();
        m_window.activateWindow();
        press(m_button, c.m_point);
        release(m_button, c.m_point);
        m_traces.removeAll(QStringLiteral("acceptsFirstMouse"));
        EXPECT_EQ(m_traces, c.m_traces) << c.m_name;
    }
    // Outside any click, a hit test writes nothing, even a miss.
    debugModeEnabled.store(true);
    m_traces.clear();
    EXPECT_EQ(m_button->hitTest({0, 0}), nullptr);
    EXPECT_EQ(m_button->hitTest({130, 110}), m_button);
    EXPECT_TRUE(m_traces.isEmpty());
}

TEST_F(PagingButtonTest, HoverIsReportedOncePerChange) {
    QList<bool> changes;
    m_button->m_onHoverChanged = [&changes](bool hovering) { changes.append(hovering); };
    QEnterEvent enter(QPointF(5, 5), QPointF(105, 105), QPointF(105, 105));
    QEvent leave(QEvent::Leave);
    const QList<QEvent*> events{&enter, &enter, &leave, &leave, &enter};
    for (QEvent* event : events)
        QCoreApplication::sendEvent(m_button, event);
    EXPECT_EQ(changes, (QList{true, false, true}));
    EXPECT_TRUE(m_button->m_isHovering);
}

} // namespace
} // namespace kestrup
