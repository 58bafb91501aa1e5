#include "app/items/icon_image_view.h"
#include "app/items/overlay_views.h"

#include "tests/items/mouse_events.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QPushButton>

namespace kestrup {
namespace {

using test::drag;
using test::press;
using test::release;

class OverlayViewsTest : public test::KestrupTest {
protected:
    test::RecordingAnimator m_animator;
};

TEST_F(OverlayViewsTest, AShortMoveClicksAndALongerOneDragsTheIcon) {
    struct Case {
        const char* m_name;
        double m_move;
        bool m_onIcon;
        int m_clicks;
        int m_iconDrags;
    };
    const Case cases[] = {
        {"2.9 points sends the action", 2.9, true, 1, 0},
        {"3 points is the icon's drag", 3.0, true, 0, 1},
        {"3 points off an icon does nothing", 3.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        QWidget shelf;
        auto* icon = new IconImageView(&shelf);
        icon->setGeometry(0, 0, 64, 64);
        auto* button = new OverlayActionButton(c.m_onIcon ? static_cast<QWidget*>(icon) : &shelf);
        button->setGeometry(4, 4, 16, 16);
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QList<IconImageView::MouseEventKind> iconEvents;
        QObject::connect(
            icon, &IconImageView::mouseEventReceived,
            [&iconEvents](IconImageView::MouseEventKind kind, QPointF, int) { iconEvents.append(kind); });

        press(button, {8, 8});
        EXPECT_DOUBLE_EQ(button->pressScale(), 0.92) << c.m_name;
        drag(button, {8 + c.m_move, 8});
        release(button, {8 + c.m_move, 8});
        EXPECT_EQ(clicks, c.m_clicks) << c.m_name;
        EXPECT_DOUBLE_EQ(button->pressScale(), 1.0) << c.m_name;
        const QList<IconImageView::MouseEventKind> expected =
            c.m_iconDrags
                ? QList{IconImageView::MouseEventKind::mouseDown, IconImageView::MouseEventKind::mouseDragged}
                : QList<IconImageView::MouseEventKind>{};
        EXPECT_EQ(iconEvents, expected) << c.m_name;
    }
}

TEST_F(OverlayViewsTest, PressAndReleaseUseTheirKeysAndTheSpring) {
    OverlayActionButton button;
    button.resize(16, 16);
    press(&button, {8, 8});
    release(&button, {8, 8});
    const QList<Animation> presses =
        m_animator.animationsOf(&button, QStringLiteral("kestrup.overlay.press"));
    const QList<Animation> releases =
        m_animator.animationsOf(&button, QStringLiteral("kestrup.overlay.release"));
    ASSERT_EQ(presses.size(), 1);
    ASSERT_EQ(releases.size(), 1);
    EXPECT_DOUBLE_EQ(presses[0].m_duration, 0.06);
    ASSERT_TRUE(releases[0].m_spring.has_value());
    EXPECT_EQ(releases[0].m_spring->m_stiffness, 185.0);
    EXPECT_EQ(releases[0].m_spring->m_damping, 11.0);
    EXPECT_DOUBLE_EQ(releases[0].m_duration, releases[0].m_spring->settlingDuration());
    // The spring overshoots on its way and settles at rest.
    EXPECT_GT(releases[0].m_spring->progress(0.25), 1.0);
    EXPECT_NEAR(releases[0].m_spring->progress(releases[0].m_duration), 1.0, 0.001);
}

TEST_F(OverlayViewsTest, AButtonHiddenMidPressComesBackAtRest) {
    m_animator.setCompletesImmediately(false);
    QWidget parent;
    auto* button = new OverlayActionButton(&parent);
    button->resize(16, 16);
    press(button, {8, 8});
    button->setPressScale(0.95); // the press animation under way
    button->setAlpha(0.4);
    button->hide();
    button->show();
    EXPECT_DOUBLE_EQ(button->pressScale(), 1.0);
    EXPECT_DOUBLE_EQ(button->alpha(), 1.0);
    EXPECT_FALSE(m_animator.hasAnimation(button, QStringLiteral("kestrup.overlay.press")));
    m_animator.finishAll();
    EXPECT_DOUBLE_EQ(button->pressScale(), 1.0);
}

TEST_F(OverlayViewsTest, APassthroughOverlayNeverBlocksTheButtonBelow) {
    QWidget parent;
    parent.resize(100, 100);
    auto* button = new QPushButton(&parent);
    button->setGeometry(10, 10, 40, 40);
    auto* overlay = new PassthroughOverlayView(&parent);
    overlay->setGeometry(0, 0, 100, 100);
    overlay->raise();
    EXPECT_EQ(parent.childAt(20, 20), button);
}

TEST_F(OverlayViewsTest, CloseButtonToleratesAPopoverOrShelfThatWentAway) {
    struct ShelfObject : QObject, test::RecordingIconShelf {};
    auto controller = std::make_unique<ShelfObject>();
    PopoverCloseButton button;
    int forced = 0;
    button.m_onForceClose = [&forced] { ++forced; };

    button.closeAttachedPopover(); // no popover: nothing at all
    EXPECT_EQ(forced, 0);

    auto popover = std::make_unique<QWidget>();
    popover->show();
    button.m_attachedPopover = popover.get();
    button.m_windowController = controller.get();
    button.closeAttachedPopover();
    EXPECT_EQ(forced, 1);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(controller->m_unregisteredPopovers, QList<QWidget*>{popover.get()});

    controller.reset(); // the shelf has gone: the closure still runs
    popover->show();
    button.closeAttachedPopover();
    EXPECT_EQ(forced, 2);
    EXPECT_FALSE(popover->isVisible());

    popover.reset();
    button.closeAttachedPopover();
    EXPECT_EQ(forced, 2);
}

// A shelf window with an icon at (100, 50), and a preview window above the
// icon's area, as a hover preview can lie over the icon it belongs to.
class PreviewPassthroughTest : public OverlayViewsTest {
protected:
    void SetUp() override {
        OverlayViewsTest::SetUp();
        m_shelf.setGeometry(0, 0, 400, 300);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 50, 64, 64);
        m_shelf.show();
        m_preview.setGeometry(90, 40, 200, 150);
        m_exclusion = new QWidget(&m_preview);
        m_exclusion->setGeometry(0, 0, 40, 40);
        m_inner = new QWidget(&m_preview);
        m_inner->setGeometry(60, 60, 100, 80);
        m_preview.m_iconView = m_icon;
        m_preview.m_passthroughExclusionView = m_exclusion;
        m_preview.show();
        QObject::connect(
            m_icon, &IconImageView::mouseEventReceived,
            [this](IconImageView::MouseEventKind kind, QPointF, int) { m_iconEvents.append(kind); });
    }

    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    PreviewPassthroughContainerView m_preview;
    QWidget* m_exclusion = nullptr;
    QWidget* m_inner = nullptr;
    QList<IconImageView::MouseEventKind> m_iconEvents;
};

TEST_F(PreviewPassthroughTest, APressOverTheIconReachesTheIcon) {
    struct Case {
        const char* m_name;
        QWidget* m_target;
        QPointF m_point; // in the target
        bool m_reachesIcon;
    };
    const Case cases[] = {
        {"on the container over the icon", &m_preview, {50, 50}, true},
        {"on a child over the icon", m_inner, {5, 5}, true},
        {"on the exclusion view over the icon", m_exclusion, {30, 30}, false},
        {"away from the icon", &m_preview, {180, 140}, false},
    };
    for (const Case& c : cases) {
        m_iconEvents.clear();
        press(c.m_target, c.m_point);
        EXPECT_EQ(m_iconEvents.contains(IconImageView::MouseEventKind::mouseDown), c.m_reachesIcon)
            << c.m_name;
    }
    m_exclusion->hide();
    m_iconEvents.clear();
    press(&m_preview, {30, 30});
    EXPECT_EQ(m_iconEvents, QList{IconImageView::MouseEventKind::mouseDown})
        << "a hidden exclusion view keeps nothing";
}

TEST_F(PreviewPassthroughTest, TheRestOfAPassedClickFollowsIt) {
    using Kind = IconImageView::MouseEventKind;
    // The release is already queued when the press arrives: it follows the
    // press to the icon instead of reaching the preview. (How long the wait
    // lasts and what ends it is the forwarding's own test.)
    const QPointF global = m_preview.mapToGlobal(QPointF(50, 50));
    QCoreApplication::postEvent(&m_preview,
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(50, 50), global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    press(&m_preview, {50, 50});
    EXPECT_EQ(m_iconEvents, (QList{Kind::mouseDown, Kind::mouseUp}));
    EXPECT_TRUE(m_icon->m_clickShadeRestoreImage.isNull());
}

} // namespace
} // namespace kestrup
