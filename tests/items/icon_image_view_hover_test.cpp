#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/dispatch/dispatch.h"

#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QFile>
#include <QMenu>

namespace kestrup {
namespace {

// An icon of 64 × 64 at (100, 50) in a 400 × 300 shelf view, hovered, with a
// pointer that tests place in the icon's own coordinates.
class IconHoverTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_shelf.resize(400, 300);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 50, 64, 64);
        m_icon->m_filesWindowController = &m_context;
        m_icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(QStringLiteral("Report.pdf")));
        m_savedPointer = IconImageView::pointerLocationSource();
        IconImageView::pointerLocationSource() = [this] { return m_icon->mapToGlobal(m_pointer); };
        iconviews::isMouseInsideIcon = true;
        iconviews::previewsTemporarilyDisabled = false;
        m_icon->beginHover();
    }
    void TearDown() override {
        IconImageView::pointerLocationSource() = m_savedPointer;
        iconviews::isMouseInsideIcon = false;
        settingValues().disableFilePreviewsPref.set(false);
        KestrupTest::TearDown();
    }

    // A shown top-level window standing in for a preview popover.
    QWidget* showPopover() {
        m_popover = std::make_unique<QWidget>();
        m_popover->setGeometry(500, 500, 100, 80);
        m_popover->show();
        m_icon->m_previewPopover = m_popover.get();
        return m_popover.get();
    }

    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    QPointF m_pointer{32, 32};
    std::function<QPointF()> m_savedPointer;
    std::unique_ptr<QWidget> m_popover;
};

TEST_F(IconHoverTest, HoverLiftGrowsAboutTheCentreAndRises) {
    test::RecordingAnimator animator;
    struct Case {
        const char* m_name;
        bool m_compact;
        std::optional<double> m_lift;
        double m_scale;
        double m_rise;
    };
    const Case cases[] = {
        {"standard", false, std::nullopt, 1.16, 3},
        {"compact", true, std::nullopt, 1.08, 3},
        {"in place", false, 0.0, 1.16, 0},
    };
    for (const Case& c : cases) {
        m_icon->m_useCompactHoverScale = c.m_compact;
        m_icon->m_hoverLiftYOffsetOverride = c.m_lift;
        m_icon->applyHoverScale(true);
        const QTransform lifted = m_icon->layerTransform();
        EXPECT_DOUBLE_EQ(lifted.m11(), c.m_scale) << c.m_name;
        // The centre (32, 32) stays put except for the rise (y up).
        EXPECT_EQ(lifted.map(QPointF(32, 32)), QPointF(32, 32 + c.m_rise)) << c.m_name;
        EXPECT_EQ(m_icon->zPosition(), 50.0);
        m_icon->applyHoverScale(false);
        EXPECT_TRUE(m_icon->layerTransform().isIdentity()) << c.m_name;
        EXPECT_EQ(m_icon->zPosition(), 0.0);
    }
    const QList<Animation> lifts = animator.animationsOf(m_icon, QStringLiteral("kestrup.hover.scale"));
    ASSERT_EQ(lifts.size(), 6);
    EXPECT_DOUBLE_EQ(lifts[0].m_duration, 0.12);
    EXPECT_DOUBLE_EQ(lifts[1].m_duration, 0.16);
}

TEST_F(IconHoverTest, LeavingMidLiftTurnsBackFromWhereTheIconStands) {
    m_icon->applyHoverScale(true);
    virtualClock().advance(0.06);
    const double midway = m_icon->layerTransform().m11();
    ASSERT_GT(midway, 1.0);
    ASSERT_LT(midway, 1.16);

    m_icon->applyHoverScale(false);
    virtualClock().advance(1.0 / 60.0);
    const double after = m_icon->layerTransform().m11();
    EXPECT_LE(after, midway);
    EXPECT_GT(after, 1.0);
    virtualClock().advance(0.2);
    EXPECT_TRUE(m_icon->layerTransform().isIdentity());
}

TEST_F(IconHoverTest, DoubleClickPulseEndsWhereTheHoverLiftEnds) {
    test::RecordingAnimator animator;
    m_icon->applyHoverScale(true);
    const QTransform hovered = m_icon->layerTransform();
    m_icon->playDoubleClickOpenFeedback();
    const QList<Animation> pulses =
        animator.animationsOf(m_icon, QStringLiteral("kestrup.doubleClick.openFeedback"));
    ASSERT_EQ(pulses.size(), 1);
    EXPECT_EQ(pulses[0].m_keyValues.size(), 5);
    EXPECT_EQ(pulses[0].m_keyValues.first().value<QTransform>(), hovered);
    EXPECT_DOUBLE_EQ(pulses[0].m_keyValues[1].value<QTransform>().m11(), 0.96 * hovered.m11());
    EXPECT_EQ(m_icon->layerTransform(), hovered);
}

TEST_F(IconHoverTest, RejectionReasonsComeInOrder) {
    QMenu menu;
    const std::optional<QUrl> other = QUrl::fromLocalFile(QStringLiteral("/elsewhere/Other.png"));
    struct Step {
        std::function<void()> m_setUp; // applied before asking, cumulatively
        quint64 m_generation;
        std::optional<QUrl> m_url;
        std::optional<QString> m_reason;
    };
    m_icon->m_previewGeneration = 5;
    const Step steps[] = {
        {[] {}, 4, std::nullopt, QStringLiteral("generationMismatch expected:4 actual:5")},
        {[] { iconviews::isMouseInsideIcon = false; }, 5, std::nullopt,
         QStringLiteral("pointerNotOnIcon external:false")},
        {[this] { m_icon->m_allowsExternalPreviewPresentation = true; }, 5, other,
         QStringLiteral("fileMismatch expected:Other.png actual:Report.pdf")},
        {[] { iconviews::previewsTemporarilyDisabled = true; }, 5, std::nullopt,
         QStringLiteral("tempDisablePreviews:true")},
        {[] {
             iconviews::previewsTemporarilyDisabled = false;
             settingValues().disableFilePreviewsPref.set(true);
         },
         5, std::nullopt, QStringLiteral("previewsDisabledForIcon:true global:true force:false")},
        {[this] {
             m_icon->m_externalPreviewIgnoresDisabledState = true;
             m_icon->m_isContextMenuActive = true;
         },
         5, std::nullopt, QStringLiteral("contextMenuActive:true")},
        {[this, &menu] {
             m_icon->m_isContextMenuActive = false;
             m_icon->m_activeContextMenu = &menu;
         },
         5, std::nullopt, QStringLiteral("activeContextMenu:true")},
        {[this] { m_icon->m_activeContextMenu = nullptr; }, 5, m_icon->m_associatedFileURL, std::nullopt},
    };
    for (const Step& step : steps) {
        step.m_setUp();
        EXPECT_EQ(m_icon->previewRejectionReason(step.m_generation, step.m_url), step.m_reason)
            << step.m_reason.value_or(QStringLiteral("none")).toStdString();
    }
    m_icon->setParent(nullptr);
    EXPECT_EQ(m_icon->previewRejectionReason(5, std::nullopt), QStringLiteral("window:nil"));
    EXPECT_FALSE(m_icon->isPreviewStillValid(5, std::nullopt));
    m_icon->setParent(&m_shelf);
}

TEST_F(IconHoverTest, LeavingVoidsPendingPreviewWork) {
    const quint64 generation = m_icon->m_previewGeneration;
    bool ran = false;
    m_icon->m_previewDelayWorkItem = dispatch::runAfter(0.2, [&ran] { ran = true; });
    EXPECT_EQ(m_icon->markMouseOutside(true), generation + 1);
    virtualClock().advance(1.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(iconviews::isMouseInsideIcon);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    EXPECT_EQ(m_icon->markMouseOutside(false), generation + 2);
}

TEST_F(IconHoverTest, ValidationHidesThePreviewOnceAMenuOpens) {
    QWidget* popover = showPopover();
    const quint64 generation = m_icon->m_previewGeneration;
    m_icon->schedulePreviewValidation(generation, m_icon->m_associatedFileURL);
    virtualClock().advance(0.16);
    EXPECT_TRUE(popover->isVisible()) << "a valid preview stays and is checked again";
    EXPECT_TRUE(m_icon->m_previewValidationWorkItem.isValid());

    QMenu menu;
    m_icon->installContextMenuLifecycleMonitor(&menu);
    virtualClock().advance(0.159);
    EXPECT_TRUE(popover->isVisible());
    virtualClock().advance(0.001);
    EXPECT_FALSE(popover->isVisible());

    m_icon->removeContextMenuLifecycleMonitor();
    EXPECT_FALSE(m_icon->m_isContextMenuActive);
    EXPECT_EQ(m_icon->m_activeContextMenu, nullptr);
}

TEST_F(IconHoverTest, ValidationEndsTheHoverWhenThePointerLeaves) {
    showPopover();
    m_pointer = QPointF(200, 200); // far from the icon and the popover
    m_icon->schedulePreviewValidation(m_icon->m_previewGeneration, std::nullopt);
    virtualClock().advance(0.16);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    EXPECT_FALSE(m_popover->isVisible());
}

TEST_F(IconHoverTest, InteractiveResetWaitsWhileThePointerIsOnThePreview) {
    QWidget* popover = showPopover();
    m_icon->m_previewKeepsHoverAliveWhilePointerInside = true;
    IconImageView::pointerLocationSource() = [popover] { return QPointF(popover->frameGeometry().center()); };
    m_icon->scheduleInteractivePreviewHoverReset();
    virtualClock().advance(0.18 * 3);
    EXPECT_TRUE(m_icon->m_isHoveringIconView);

    // 9 points beyond the popover's window: the next check ends the hover.
    IconImageView::pointerLocationSource() = [popover] {
        return QPointF(popover->frameGeometry().right() + 1 + 9, popover->frameGeometry().center().y());
    };
    virtualClock().advance(0.179);
    EXPECT_TRUE(m_icon->m_isHoveringIconView);
    virtualClock().advance(0.001);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
}

TEST_F(IconHoverTest, QuickLookKeyDelaysTextFilesWithoutBlocking) {
    struct Case {
        const char* m_name;
        const char* m_file;
        int m_presses;
        bool m_deleteWhileWaiting;
        int m_atOnce;
        int m_afterASecond;
    };
    const Case cases[] = {
        {"an image shows at once", "Shot.png", 1, false, 1, 1},
        {"a text file a second later", "data.json", 1, false, 0, 1},
        {"a second press takes it back", "notes.md", 2, false, 0, 0},
        {"a file gone in the second", "gone.txt", 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        m_context.m_calls.clear();
        const QString path = writeFile(QString::fromLatin1(c.m_file));
        m_icon->m_associatedFileURL = QUrl::fromLocalFile(path);
        for (int i = 0; i < c.m_presses; ++i)
            m_icon->toggleQuickLookPreview();
        EXPECT_EQ(m_context.m_calls.count(QStringLiteral("presentQuickLook")), c.m_atOnce) << c.m_name;
        if (c.m_deleteWhileWaiting)
            QFile::remove(path);
        virtualClock().advance(1.0);
        EXPECT_EQ(m_context.m_calls.count(QStringLiteral("presentQuickLook")), c.m_afterASecond) << c.m_name;
    }
}

TEST_F(IconHoverTest, ForcedCloseEndsHoverAndTellsTheShelf) {
    showPopover();
    const QUuid token = m_icon->m_hoverToken;
    m_icon->applyHoverScale(true);
    m_icon->forceClosePreview();
    EXPECT_NE(m_icon->m_hoverToken, token);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    EXPECT_FALSE(m_popover->isVisible());
    EXPECT_EQ(m_context.m_calls, QStringList{QStringLiteral("closeActivePreviews")});
}

} // namespace
} // namespace kestrup
