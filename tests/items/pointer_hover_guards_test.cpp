#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"

#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace kestrup {
namespace {

class PointerHoverGuardsTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_savedDelay = settingValues().iconPreviewDelayInSecondsPref.get();
        m_savedPointer = hoverguards::pointerLocationSource();
        hoverguards::pointerLocationSource() = [this] { return m_pointer; };
        iconPreviewSuppression() = IconPreviewSuppression();
        m_window.setGeometry(100, 100, 300, 200);
        m_other.setGeometry(500, 100, 300, 200);
    }
    void TearDown() override {
        hoverguards::pointerLocationSource() = m_savedPointer;
        settingValues().iconPreviewDelayInSecondsPref.set(m_savedDelay);
        iconPreviewSuppression() = IconPreviewSuppression();
        KestrupTest::TearDown();
    }

    QPointF m_pointer{150, 150};
    double m_savedDelay = 0.2;
    std::function<QPointF()> m_savedPointer;
    QWidget m_window;
    QWidget m_other;
};

TEST_F(PointerHoverGuardsTest, SuppressionLastsTheLargerOfItsMinimumAndThePreviewDelay) {
    for (const auto& [setting, expected] : {std::pair{0.2, 0.35}, std::pair{1.0, 1.0}}) {
        settingValues().iconPreviewDelayInSecondsPref.set(setting);
        suppressIconPreviewsAfterClick(&m_window);
        EXPECT_NEAR(remainingIconPreviewSuppression(&m_window), expected, 1e-9) << setting;
    }
    // Arming without a window leaves the record as it was.
    const IconPreviewSuppression before = iconPreviewSuppression();
    m_pointer = {400, 400};
    suppressIconPreviewsAfterClick(nullptr);
    EXPECT_EQ(iconPreviewSuppression().m_armedClickLocation, before.m_armedClickLocation);
    EXPECT_DOUBLE_EQ(iconPreviewSuppression().m_suppressedUntil, before.m_suppressedUntil);
}

TEST_F(PointerHoverGuardsTest, SuppressionCountsDownWhileThePointerRestsAndEndsWhenItMoves) {
    settingValues().iconPreviewDelayInSecondsPref.set(0.2);
    suppressIconPreviewsAfterClick(&m_window);
    virtualClock().advance(0.1);
    m_pointer += QPointF(3, 0);
    EXPECT_NEAR(remainingIconPreviewSuppression(&m_window), 0.25, 1e-9);

    // More than 6 points away disarms for good, even back at the click point.
    m_pointer += QPointF(4, 0);
    EXPECT_EQ(remainingIconPreviewSuppression(&m_window), 0);
    m_pointer -= QPointF(7, 0);
    EXPECT_EQ(remainingIconPreviewSuppression(&m_window), 0);
    EXPECT_FALSE(iconPreviewSuppression().m_armedWindowNumber.has_value());

    // Time running out disarms too.
    suppressIconPreviewsAfterClick(&m_window);
    virtualClock().advance(0.35);
    EXPECT_EQ(remainingIconPreviewSuppression(&m_window), 0);
    EXPECT_FALSE(iconPreviewSuppression().m_armedWindowNumber.has_value());
}

TEST_F(PointerHoverGuardsTest, SuppressionHoldsOnlyInTheWindowThatArmedIt) {
    settingValues().iconPreviewDelayInSecondsPref.set(0.2);
    QWidget child(&m_window);
    suppressIconPreviewsAfterClick(&child); // a view's window is what counts
    EXPECT_EQ(remainingIconPreviewSuppression(&m_other), 0);
    EXPECT_NEAR(remainingIconPreviewSuppression(&m_window), 0.35, 1e-9);
    EXPECT_NEAR(remainingIconPreviewSuppression(nullptr), 0.35, 1e-9);
}

TEST_F(PointerHoverGuardsTest, MenuOrPopupWindowCountsWithinTenPointsOfThePointer) {
    // A plain window first: a pop-up closes when another window comes up.
    QWidget plain;
    plain.setGeometry(600, 200, 120, 60);
    plain.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.popup(QPoint(200, 200));
    test::processEvents();
    const QRect frame = menu.frameGeometry();
    ASSERT_TRUE(menu.isVisible());
    const double middle = frame.center().y();
    struct Case {
        QPointF m_pointer;
        bool m_expected;
    };
    const Case cases[] = {
        {frame.center(), true},                          // on the menu
        {{frame.left() - 5.0, middle}, true},            // 5 points left of it
        {{frame.left() - 15.0, middle}, false},          // 15 points left
        {QRectF(plain.frameGeometry()).center(), false}, // on a plain window
    };
    for (const Case& c : cases) {
        m_pointer = c.m_pointer;
        EXPECT_EQ(isMenuOrPopupWindowUnderMouse(), c.m_expected) << c.m_pointer.x();
    }
    menu.hide();
    m_pointer = frame.center();
    EXPECT_FALSE(isMenuOrPopupWindowUnderMouse()) << "a hidden menu does not count";
}

TEST_F(PointerHoverGuardsTest, PointOverVisibleViewsSkipsHiddenFaintAndDetachedViews) {
    QWidget root;
    root.resize(300, 200);
    auto* excluded = new QWidget(&root);
    excluded->setGeometry(0, 0, 100, 100);
    auto* button = new QWidget(&root);
    button->setGeometry(50, 50, 100, 100);
    auto* faint = new QWidget(&root);
    faint->setGeometry(200, 0, 50, 50);
    faint->setProperty("alpha", 0.01);
    auto* hiddenParent = new QWidget(&root);
    hiddenParent->setGeometry(200, 100, 100, 100);
    auto* inHidden = new QWidget(hiddenParent);
    inHidden->setGeometry(0, 0, 50, 50);
    hiddenParent->hide();
    QWidget detached;
    detached.setGeometry(0, 0, 300, 200);
    root.show();

    const QList<QWidget*> views = {button, faint, inHidden, &detached};
    EXPECT_FALSE(isPointOverVisibleViews(excluded, views, {60, 60})) << "inside the excluded view";
    EXPECT_TRUE(isPointOverVisibleViews(excluded, views, {120, 120}));
    EXPECT_TRUE(isPointOverVisibleViews(nullptr, views, {60, 60}));
    EXPECT_FALSE(isPointOverVisibleViews(nullptr, views, {210, 10})) << "alpha 0.01";
    EXPECT_FALSE(isPointOverVisibleViews(nullptr, views, {210, 110})) << "hidden ancestor";
    EXPECT_FALSE(isPointOverVisibleViews(nullptr, views, {280, 190})) << "no superview";
    excluded->hide();
    EXPECT_TRUE(isPointOverVisibleViews(excluded, views, {60, 60}))
        << "a hidden excluded view excludes nothing";
}

// Records the mouse events it receives.
class MouseRecorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<std::pair<QEvent::Type, QPointF>> m_events;

protected:
    void mouseMoveEvent(QMouseEvent* event) override { m_events.append({event->type(), event->position()}); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_events.append({event->type(), event->position()});
    }
};

TEST_F(PointerHoverGuardsTest, NextReleaseIsHandedToTheTargetView) {
    QWidget source;
    source.setGeometry(100, 100, 200, 200);
    source.show();
    QWidget targetWindow;
    targetWindow.setGeometry(400, 100, 200, 200);
    auto* target = new MouseRecorder(&targetWindow);
    target->setGeometry(20, 30, 100, 100);
    targetWindow.show();
    test::processEvents();

    // A plain move without a button is not what the wait takes.
    auto post = [&source](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(
            &source, new QMouseEvent(type, at, source.mapToGlobal(at), button, buttons, Qt::NoModifier));
    };
    post(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    post(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(forwardNextMouseEvent(&source, target, &targetWindow, 2.0));
    ASSERT_EQ(target->m_events.size(), 1);
    EXPECT_EQ(target->m_events[0].first, QEvent::MouseButtonRelease);
    EXPECT_EQ(target->m_events[0].second, target->mapFromGlobal(source.mapToGlobal(QPointF(10, 10))));
}

TEST_F(PointerHoverGuardsTest, WaitForTheNextEventEndsOnTimeOutOrWhenTheTargetGoes) {
    QWidget targetWindow;
    auto* target = new MouseRecorder(&targetWindow);
    EXPECT_FALSE(forwardNextMouseEvent(nullptr, target, &targetWindow, 0.05));

    QTimer::singleShot(20, &targetWindow, [target] { delete target; });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(forwardNextMouseEvent(nullptr, target, &targetWindow, 5.0));
    EXPECT_LT(elapsed.elapsed(), 2000);
}

} // namespace
} // namespace kestrup
