// The shelf window offscreen: the model frame against what the window shows,
// the resting screen, the shape, keyboard requests and the slide switch.

#include "platform/capabilities/capabilities.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

using test::FakeSystemScreens;

const QRectF primary(0, 0, 1920, 1080);
const QRectF rightScreen(1920, 0, 1280, 1024);
const QRectF besideDock(3, 5, 554, 64);

class ShelfWindowTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("A"), primary),
                              FakeSystemScreens::screen(QStringLiteral("B"), rightScreen)});
        m_screens.setPrimaryQtGeometry(primary);
        m_screens.install();
        capabilities::setOverride(capabilities::Capability::glassView, false);
    }
    void TearDown() override {
        capabilities::clearOverrides();
        KestrupTest::TearDown();
    }

    // Whether X would show the window, where, and where the content sits in it.
    static void expectShown(const KestrupShelfWindow& window, const QRect& native, const QPoint& offset) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), native);
        EXPECT_EQ(window.contentView()->geometry(), QRect(offset, window.contentView()->size()));
    }

    FakeSystemScreens m_screens;
};

TEST_F(ShelfWindowTest, IsAFramelessWindowAboveOthersShownWithoutActivation) {
    KestrupShelfWindow window;
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    ASSERT_NE(window.windowHandle(), nullptr) << "the QWindow exists before the native window";
    EXPECT_EQ(window.windowHandle()->handle(), nullptr);
}

TEST_F(ShelfWindowTest, KeepsTheModelFrameWhileShowingOnlyItsPartOnTheScreen) {
    KestrupShelfWindow window;
    ASSERT_TRUE(window.setFrame(besideDock));
    window.show();
    expectShown(window, QRect(3, 1011, 554, 64), QPoint(0, 0));
    EXPECT_EQ(window.contentView()->size(), QSize(554, 64));

    // Half below the bottom edge: the model keeps the frame, X the top half.
    window.setAllowsOffscreenAutoHideFrame(true);
    ASSERT_TRUE(window.setFrame(QRectF(3, -30, 554, 64)));
    EXPECT_EQ(window.frame(), QRectF(3, -30, 554, 64));
    expectShown(window, QRect(3, 1046, 554, 34), QPoint(0, 0));
    EXPECT_EQ(window.contentView()->size(), QSize(554, 64));

    // Past the left edge the content moves left inside the window.
    ASSERT_TRUE(window.setFrame(QRectF(-420, 5, 554, 64)));
    expectShown(window, QRect(0, 1011, 134, 64), QPoint(-420, 0));

    // Entirely off screen: unmapped, yet still ordered in.
    ASSERT_TRUE(window.setFrame(QRectF(3, -70, 554, 64)));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isOrderedIn());
    EXPECT_FALSE(window.nativeGeometry().isMapped());

    // Back on screen it maps again where the frame says.
    window.setAllowsOffscreenAutoHideFrame(false);
    ASSERT_TRUE(window.setFrame(besideDock));
    expectShown(window, QRect(3, 1011, 554, 64), QPoint(0, 0));

    // Hidden, it stays hidden wherever the frame goes.
    window.hide();
    EXPECT_FALSE(window.isOrderedIn());
    ASSERT_TRUE(window.setFrame(QRectF(3, 100, 554, 64)));
    EXPECT_FALSE(window.isVisible());
    window.orderFront();
    expectShown(window, QRect(3, 916, 554, 64), QPoint(0, 0));
}

TEST_F(ShelfWindowTest, RefusesFramesThatAreNotNumbersOrHaveANegativeSize) {
    KestrupShelfWindow window;
    ASSERT_TRUE(window.setFrame(besideDock));
    window.show();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (const QRectF& bad : {QRectF(nan, 5, 554, 64), QRectF(3, 5, infinity, 64), QRectF(3, 5, 554, -1)}) {
        EXPECT_FALSE(window.setFrame(bad));
        EXPECT_EQ(window.frame(), besideDock);
        expectShown(window, QRect(3, 1011, 554, 64), QPoint(0, 0));
    }
}

TEST_F(ShelfWindowTest, CutsSlidesToTheScreenOfTheRestingFrame) {
    KestrupShelfWindow window;
    window.show();
    // Resting on the right screen, a slide towards the primary shows only
    // what is still on the right screen.
    ASSERT_TRUE(window.setFrame(QRectF(1930, 5, 300, 64)));
    EXPECT_EQ(window.restingScreenFrame(), rightScreen);
    window.setAllowsOffscreenAutoHideFrame(true);
    ASSERT_TRUE(window.setFrame(QRectF(1700, 5, 300, 64)));
    EXPECT_EQ(window.restingScreenFrame(), rightScreen);
    expectShown(window, QRect(1920, 1011, 80, 64), QPoint(-220, 0));

    // Outside a slide the screen the frame covers most becomes the resting one.
    window.setAllowsOffscreenAutoHideFrame(false);
    ASSERT_TRUE(window.setFrame(QRectF(1700, 5, 300, 64)));
    EXPECT_EQ(window.restingScreenFrame(), primary);
    expectShown(window, QRect(1700, 1011, 220, 64), QPoint(0, 0));

    // When the resting screen goes, the window rests on one that is left.
    m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("B"), rightScreen)});
    EXPECT_EQ(window.restingScreenFrame(), rightScreen);
    expectShown(window, QRect(1920, 1011, 80, 64), QPoint(-220, 0));
}

TEST_F(ShelfWindowTest, AParkedFrameStaysWithTheScreenOfItsRestingFrame) {
    KestrupShelfWindow window;
    // Resting on the right edge of the primary screen; beyond that edge lies
    // the other screen, where a parked frame must never show.
    const QRectF resting(1700, 300, 200, 400);
    ASSERT_TRUE(window.setFrame(resting));
    window.setRestingFrame(resting);
    ASSERT_TRUE(window.setFrame(QRectF(1930, 300, 200, 400))); // parked while hidden
    EXPECT_EQ(window.restingScreenFrame(), primary);
    window.show();
    EXPECT_FALSE(window.isVisible()) << "nothing on its own screen: unmapped";
    EXPECT_TRUE(window.isOrderedIn());

    // Sliding in, X holds only the part on the primary screen.
    window.setAllowsOffscreenAutoHideFrame(true);
    ASSERT_TRUE(window.setFrame(QRectF(1820, 300, 200, 400)));
    expectShown(window, QRect(1820, 380, 100, 400), QPoint(0, 0));
    window.setAllowsOffscreenAutoHideFrame(false);

    // Placed anew while shown, on the other screen: it rests there now.
    ASSERT_TRUE(window.setFrame(QRectF(2000, 300, 200, 400)));
    EXPECT_EQ(window.restingFrame(), QRectF(2000, 300, 200, 400));
    EXPECT_EQ(window.restingScreenFrame(), rightScreen);
    // A peek below the screen is not a new resting place.
    ASSERT_TRUE(window.setFrame(QRectF(2000, -60, 200, 80)));
    EXPECT_EQ(window.restingFrame(), QRectF(2000, 300, 200, 400));
}

TEST_F(ShelfWindowTest, TheSlidesAnimateTheModelFrameProperty) {
    KestrupShelfWindow window;
    EXPECT_TRUE(window.setProperty("frame", QRectF(3, 5, 554, 64)));
    EXPECT_EQ(window.frame(), QRectF(3, 5, 554, 64));
    EXPECT_EQ(window.property("frame").toRectF(), QRectF(3, 5, 554, 64));
}

TEST_F(ShelfWindowTest, WithoutACompositorIsOpaqueAndCutToRoundedCorners) {
    KestrupShelfWindow window;
    EXPECT_FALSE(window.isTranslucent());
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_TRUE(window.setFrame(besideDock));
    window.show();
    const QRegion shape = window.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the corner is cut";
    EXPECT_FALSE(shape.contains(QPoint(553, 63)));
    EXPECT_TRUE(shape.contains(QPoint(277, 32)));
    EXPECT_TRUE(shape.contains(QPoint(277, 0))) << "the straight edge is kept";

    // Half below the screen, the lower corners are off screen: the window's
    // own lower corners stay square.
    ASSERT_TRUE(window.setFrame(QRectF(3, -30, 554, 64)));
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(0, 33)));

    window.setCornerRadius(0);
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(ShelfWindowTest, WithACompositorIsTranslucentWithoutAShape) {
    capabilities::setOverride(capabilities::Capability::glassView, true);
    KestrupShelfWindow window;
    EXPECT_TRUE(window.isTranslucent());
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_TRUE(window.setFrame(besideDock));
    window.show();
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(ShelfWindowTest, KeepsItsAlphaWithinRange) {
    KestrupShelfWindow window;
    struct Case {
        qreal given;
        qreal kept;
    };
    for (const Case c :
         {Case{0.3, 0.3}, Case{std::numeric_limits<double>::quiet_NaN(), 0.3}, Case{2, 1}, Case{-1, 0}}) {
        window.setAlphaValue(c.given);
        EXPECT_DOUBLE_EQ(window.alphaValue(), c.kept) << c.given;
    }
}

TEST_F(ShelfWindowTest, TakesTheKeyboardOnlyAfterAClickOrForTyping) {
    KestrupShelfWindow shelf;
    ASSERT_TRUE(shelf.setFrame(besideDock));
    shelf.show();
    QWidget other;
    other.setGeometry(600, 300, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return other.isActiveWindow(); }));

    shelf.makeKeyAndOrderFront();
    test::processEvents();
    EXPECT_TRUE(other.isActiveWindow()) << "an ordinary request only raises the shelf";

    shelf.makeKeyWindow(KeyRequest::forTyping);
    EXPECT_TRUE(test::waitUntil([&] { return shelf.isKeyWindow(); }));

    other.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return other.isActiveWindow(); }));
    QTest::mousePress(shelf.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(test::waitUntil([&] { return shelf.isKeyWindow(); })) << "a click takes the keyboard";
    QTest::mouseRelease(shelf.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
}

// --- the slide switch ---------------------------------------------------------------

struct SwitchCase {
    const char* name;
    // Steps: 'T' sets the switch, 'F' clears it, '1' and '2' defer layouts
    // one and two, 'q' lets the main queue run.
    const char* steps;
    QList<int> ran; // the layouts run, in order
    WindowAnimationBehavior behaviour;
    bool pending; // a layout is still pending at the end
};

class ShelfWindowSwitch : public ShelfWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ShelfWindowSwitch, DefersFrameLayoutsUntilTheSlideEnds) {
    const SwitchCase& c = GetParam();
    KestrupShelfWindow window;
    window.setAnimationBehavior(WindowAnimationBehavior::utilityWindow);
    QList<int> ran;
    for (const char* step = c.steps; *step; ++step) {
        switch (*step) {
        case 'T':
            window.setAllowsOffscreenAutoHideFrame(true);
            break;
        case 'F':
            window.setAllowsOffscreenAutoHideFrame(false);
            break;
        case '1':
        case '2':
            window.setPendingAutoHideFrameLayout([&ran, n = *step - '0'] { ran.append(n); });
            break;
        case 'q':
            test::processEvents();
            break;
        }
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(window.animationBehavior(), c.behaviour);
    EXPECT_EQ(bool(window.pendingAutoHideFrameLayout()), c.pending);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, ShelfWindowSwitch,
    ::testing::Values(
        SwitchCase{"set turns animation off", "T", {}, WindowAnimationBehavior::none, false},
        SwitchCase{"set twice keeps the first saved behaviour",
                   "TTFq",
                   {},
                   WindowAnimationBehavior::utilityWindow,
                   false},
        SwitchCase{"cleared when already clear replays nothing",
                   "1FFq",
                   {},
                   WindowAnimationBehavior::utilityWindow,
                   true},
        SwitchCase{
            "the layout waits for the next turn", "T1F", {}, WindowAnimationBehavior::utilityWindow, true},
        SwitchCase{"only the second of two layouts runs",
                   "T12Fq",
                   {2},
                   WindowAnimationBehavior::utilityWindow,
                   false},
        SwitchCase{
            "set again before the replay keeps it pending", "T1FTq", {}, WindowAnimationBehavior::none, true},
        SwitchCase{"it then runs after the next clearing",
                   "T1FTqFq",
                   {1},
                   WindowAnimationBehavior::utilityWindow,
                   false}),
    test::namedByLabel);

TEST_F(ShelfWindowTest, ConstrainsFramesToTheScreenOnlyOutsideASlide) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    KestrupShelfWindow window;
    ASSERT_TRUE(window.setFrame(besideDock));
    struct Case {
        const char* label;
        QRectF frame;
        std::optional<QRectF> screen;
        QRectF constrained; // outside a slide
    };
    const QList<Case> cases = {
        {"on screen", besideDock, std::nullopt, besideDock},
        {"below the bottom edge", QRectF(3, -30, 554, 64), std::nullopt, QRectF(3, 0, 554, 64)},
        {"past the left edge", QRectF(-420, 5, 554, 64), std::nullopt, QRectF(0, 5, 554, 64)},
        {"above the top edge", QRectF(3, 1050, 554, 64), std::nullopt, QRectF(3, 1016, 554, 64)},
        {"taller than the screen keeps its top on the screen's", QRectF(3, -500, 554, 2000), std::nullopt,
         QRectF(3, -920, 554, 2000)},
        {"onto the screen asked for", QRectF(1700, 5, 300, 64), rightScreen, QRectF(1920, 5, 300, 64)},
        {"not a number stays as it is", QRectF(nan, 5, 554, 64), std::nullopt, QRectF(nan, 5, 554, 64)},
    };
    const auto same = [](const QRectF& a, const QRectF& b) {
        return (a.x() == b.x() || (std::isnan(a.x()) && std::isnan(b.x()))) && a.y() == b.y() &&
               a.size() == b.size();
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(window.constrainFrameRect(c.frame, c.screen), c.constrained)) << c.label;
        window.setAllowsOffscreenAutoHideFrame(true);
        EXPECT_TRUE(same(window.constrainFrameRect(c.frame, c.screen), c.frame)) << c.label << " in a slide";
        window.setAllowsOffscreenAutoHideFrame(false);
    }
    EXPECT_FALSE(window.autoHidePreviousAnimationBehavior());
}

TEST_F(ShelfWindowTest, ADestroyedWindowRunsNoDeferredLayout) {
    bool ran = false;
    {
        KestrupShelfWindow window;
        window.setAllowsOffscreenAutoHideFrame(true);
        window.setPendingAutoHideFrameLayout([&ran] { ran = true; });
        window.setAllowsOffscreenAutoHideFrame(false);
    }
    test::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace kestrup
