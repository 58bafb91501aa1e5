#include "app/items/icon_image_view.h"
#include "platform/dispatch/dispatch.h"

#include "tests/items/mouse_events.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace kestrup {
namespace {

using Control = IconImageView::OverlayControl;

// A 32 × 32 image, opaque white in its left half and clear in its right.
QImage halfOpaque() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 16, 32), Qt::white);
    return image;
}

// Icons of 64 × 64 in a row on a shelf view, shown offscreen, each with a
// file and the recording Files shelf as its shelf.
class IconMouseTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        iconviews::previewsTemporarilyDisabled = false;
        iconviews::isShelfDragInProgress = false;
        iconviews::shelfMousePhase.clear();
        iconviews::isMouseInsideIcon = false;
        m_shelfView.resize(400, 120);
        m_icon = addIcon(0, QStringLiteral("a.txt"));
        m_shelfView.show();
    }
    void TearDown() override {
        IconImageView::pointerLocationSource() = [] { return QPointF(QCursor::pos()); };
        iconviews::previewsTemporarilyDisabled = false;
        KestrupTest::TearDown();
    }

    IconImageView* addIcon(int column, const QString& name) {
        auto* icon = new IconImageView(&m_shelfView);
        icon->setGeometry(20 + column * 90, 20, 64, 64);
        icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(name));
        icon->m_filesWindowController = &m_shelf;
        icon->setImage(halfOpaque());
        icon->show();
        return icon;
    }

    void click(IconImageView* icon, int count) {
        const QPointF at(10, 10);
        for (int i = 1; i <= count; ++i) {
            test::sendMouse(icon, i == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at);
            test::release(icon, at);
        }
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconShelf m_shelf;
    QWidget m_shelfView;
    IconImageView* m_icon = nullptr;
};

TEST_F(IconMouseTest, TheShadeDarkensWhatTheImageCoversWhileTheButtonIsDown) {
    const QImage base = m_icon->image();
    test::press(m_icon, {10, 10});
    const QImage shaded = m_icon->image();
    EXPECT_NEAR(shaded.pixelColor(4, 4).red(), 255 * 0.68, 2);
    EXPECT_EQ(shaded.pixelColor(4, 4).alpha(), 255);
    EXPECT_EQ(shaded.pixelColor(24, 4).alpha(), 0) << "clear parts stay clear";
    EXPECT_EQ(m_icon->m_baseShelfTagImage, base) << "the shade is not a new base image";
    EXPECT_EQ(m_shelf.m_calls, QStringList{QStringLiteral("notePagingSectionForClickedIcon")});
    test::release(m_icon, {10, 10});
    EXPECT_EQ(m_icon->image(), base);
    EXPECT_TRUE(m_icon->m_clickShadeRestoreImage.isNull());

    // The first drag event takes the shade off as well.
    test::press(m_icon, {10, 10});
    test::drag(m_icon, {10, 11});
    EXPECT_EQ(m_icon->image(), base);

    test::release(m_icon, {10, 11});

    // A new image that arrives while the button is down stays after it.
    test::press(m_icon, {10, 10});
    QImage fresh = halfOpaque();
    fresh.fill(Qt::red);
    m_icon->setImage(fresh);
    test::release(m_icon, {10, 10});
    EXPECT_EQ(m_icon->image(), fresh);

    // An icon without an image saves nothing and shows nothing.
    IconImageView* bare = addIcon(1, QStringLiteral("b.txt"));
    bare->setImage(QImage());
    test::press(bare, {10, 10});
    EXPECT_TRUE(bare->image().isNull());
    EXPECT_TRUE(bare->m_clickShadeRestoreImage.isNull());
}

TEST_F(IconMouseTest, OnlyAClickCountOfTwoOpensAndQuietsPreviewsForTwoSeconds) {
    struct Case {
        const char* m_name;
        int m_clicks;
        int m_opens;
    };
    const Case cases[] = {{"single", 1, 0}, {"double", 2, 1}, {"triple", 3, 1}};
    for (const Case& c : cases) {
        m_shelf.m_calls.clear();
        click(m_icon, c.m_clicks);
        EXPECT_EQ(m_shelf.m_calls.count(QStringLiteral("openFile")), c.m_opens) << c.m_name;
        EXPECT_EQ(m_shelf.m_calls.count(QStringLiteral("notePagingSectionForClickedIcon")), c.m_clicks)
            << c.m_name;
        EXPECT_EQ(iconviews::previewsTemporarilyDisabled, c.m_opens > 0) << c.m_name;
        virtualClock().advance(IconImageView::kDoubleClickPreviewPause);
        EXPECT_FALSE(iconviews::previewsTemporarilyDisabled) << c.m_name;
    }
}

TEST_F(IconMouseTest, AfterThePauseTheIconUnderThePointerHoversAgain) {
    IconImageView::pointerLocationSource() = [this] { return QPointF(m_icon->mapToGlobal(QPointF(30, 30))); };
    click(m_icon, 2);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    virtualClock().advance(1.9);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    virtualClock().advance(0.1);
    EXPECT_TRUE(m_icon->m_isHoveringIconView);

    // Not while the pointer is away.
    m_icon->resetHoverState();
    IconImageView::pointerLocationSource() = [] { return QPointF(-500, -500); };
    click(m_icon, 2);
    virtualClock().advance(IconImageView::kDoubleClickPreviewPause);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
}

TEST_F(IconMouseTest, PendingWorkOutlivesAnIconThatARelayoutRemoved) {
    // Opening the item makes the shelf replace its icons.
    m_shelf.m_onOpenFile = [](IconImageView* icon) { icon->deleteLater(); };
    QPointer<IconImageView> icon(m_icon);
    click(m_icon, 2);
    test::processEvents();
    ASSERT_TRUE(icon.isNull());
    EXPECT_TRUE(iconviews::previewsTemporarilyDisabled);
    virtualClock().advance(IconImageView::kDoubleClickPreviewPause);
    EXPECT_FALSE(iconviews::previewsTemporarilyDisabled) << "the pause ends without its icon";

    IconImageView* dragged = addIcon(1, QStringLiteral("b.txt"));
    test::press(dragged, {10, 10});
    test::drag(dragged, {10, 11});
    delete dragged;
    virtualClock().advance(IconImageView::kDragOutPreviewCloseDelay);
    EXPECT_EQ(virtualClock().pendingCount(), 0);
}

TEST_F(IconMouseTest, DoubleClickingAStackUngroupsItInsteadOfOpening) {
    m_shelf.m_stackNames.insert(m_icon->m_associatedFileURL, QStringLiteral("Stack"));
    click(m_icon, 2);
    EXPECT_EQ(m_shelf.m_ungrouped, QList{m_icon->m_associatedFileURL});
    EXPECT_FALSE(m_shelf.m_calls.contains(QStringLiteral("openFile")));
}

TEST_F(IconMouseTest, TheFirstDragEventHandsTheDragToTheShelf) {
    IconImageView* other = addIcon(1, QStringLiteral("b.txt"));
    other->m_isSelected = true;
    using Calls = QList<QPair<QString, QList<IconImageView*>>>;
    const QString itemDrag = QStringLiteral("beginFilesShelfItemDrag");
    const QString selectionDrag = QStringLiteral("beginFilesShelfSelectionDrag");
    const QString clear = QStringLiteral("clearSelectedIcons");
    struct Case {
        const char* m_name;
        QList<IconImageView*> m_selection;
        Calls m_calls;
    };
    const Case cases[] = {
        {"nothing selected", {}, {{itemDrag, {m_icon}}, {clear, {}}}},
        {"another icon selected: only this one",
         {other},
         {{clear, {other}}, {itemDrag, {m_icon}}, {clear, {}}}},
        {"this icon selected: the selection",
         {m_icon, other},
         {{selectionDrag, {m_icon, other}}, {clear, {m_icon, other}}}},
    };
    for (const Case& c : cases) {
        m_shelf.m_iconCalls.clear();
        m_shelf.m_selection = c.m_selection;
        test::press(m_icon, {10, 10});
        m_shelf.m_iconCalls.clear();
        test::drag(m_icon, {10, 10}); // no distance needed
        test::drag(m_icon, {40, 40}); // later events start nothing more
        EXPECT_EQ(m_shelf.m_iconCalls, c.m_calls) << c.m_name;
        EXPECT_TRUE(m_shelf.m_selection.isEmpty()) << c.m_name;
        test::release(m_icon, {40, 40});
    }
    EXPECT_TRUE(iconviews::isShelfDragInProgress);
    EXPECT_EQ(iconviews::shelfMousePhase, QStringLiteral("dragging"));
}

TEST_F(IconMouseTest, ADragHidesTheSelectionsControlsAndTheOtherShelfGetsItsOwnDrag) {
    IconImageView* other = addIcon(1, QStringLiteral("b.txt"));
    other->m_isSelected = true;
    for (IconImageView* icon : {m_icon, other}) {
        for (int i = 0; i < IconImageView::kOverlayControlCount; ++i) {
            QAbstractButton* control = icon->overlayControl(static_cast<Control>(i));
            control->setGeometry(44, 44, 16, 16); // away from the press
            control->show();
        }
    }
    test::RecordingIconShelf screenshots(IconShelfContext::ShelfKind::screenshotsAndDownloads);
    screenshots.m_selection = {other};
    m_icon->m_filesWindowController = nullptr;
    m_icon->m_screenshotsAndDownloadsWindowController = &screenshots;
    // The pointer comes onto the icon first, as it does before any press.
    test::sendMouse(m_icon, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    test::press(m_icon, {10, 10});
    test::drag(m_icon, {12, 12});
    EXPECT_TRUE(screenshots.m_calls.contains(QStringLiteral("beginShelfItemDrag")));
    EXPECT_TRUE(other->selectionCheckbox()->isVisible()) << "a selected icon keeps its checkbox";
    for (Control control : {Control::deleteCheckbox, Control::copyActionButton, Control::finderActionButton,
                            Control::stackUngroupButton})
        EXPECT_FALSE(other->overlayControl(control)->isVisible()) << static_cast<int>(control);
    EXPECT_FALSE(m_icon->selectionCheckbox()->isVisible());
    EXPECT_EQ(m_animator.animationsOf(m_icon, QString::fromLatin1(kHoverScaleKey)).last().m_duration, 0.25);
    // The shelf goes before the icon: the icon lets go of it first.
    m_icon->resetHoverState();
    m_icon->m_screenshotsAndDownloadsWindowController = nullptr;

    // An icon outside any shelf starts no drag and says so.
    test::DebugLogCapture log;
    IconImageView* loose = addIcon(2, QStringLiteral("c.txt"));
    loose->m_filesWindowController = nullptr;
    test::press(loose, {10, 10});
    test::drag(loose, {12, 12});
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Error: Unknown window controller type.")).isEmpty());
}

TEST_F(IconMouseTest, HitTestingSkipsAFadedIconAndLetsNearbyControlsWin) {
    QAbstractButton* copy = m_icon->copyActionButton();
    copy->setGeometry(40, 40, 20, 20);
    copy->show();
    struct Case {
        const char* m_name;
        double m_alpha;
        QPointF m_point; // in the shelf view
        QWidget* m_expected;
    };
    const Case cases[] = {
        {"alpha 0.01", 0.01, {30, 30}, nullptr},
        {"alpha 0.011", 0.011, {30, 30}, m_icon},
        {"4 points left of the button", 1.0, {56, 70}, copy},
        {"5 points left of the button", 1.0, {55, 70}, m_icon},
        {"outside the icon", 1.0, {100, 30}, nullptr},
    };
    for (const Case& c : cases) {
        m_icon->setAlpha(c.m_alpha);
        EXPECT_EQ(m_icon->hitTest(c.m_point), c.m_expected) << c.m_name;
    }
    m_icon->hide();
    EXPECT_EQ(m_icon->hitTest({30, 30}), nullptr) << "hidden";
}

TEST_F(IconMouseTest, AClickJustOutsideAVisibleControlReachesIt) {
    QAbstractButton* copy = m_icon->copyActionButton();
    copy->setGeometry(40, 40, 20, 20);
    copy->show();
    int clicks = 0;
    QObject::connect(copy, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    test::press(m_icon, {37, 50}); // 3 points left of the button
    test::release(m_icon, {37, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(m_shelf.m_calls.contains(QStringLiteral("notePagingSectionForClickedIcon")))
        << "the icon itself took no click";
    EXPECT_TRUE(m_icon->m_clickShadeRestoreImage.isNull());
}

TEST_F(IconMouseTest, TheWheelScrollsAScrollablePreviewOrGoesToTheShelf) {
    QWidget preview;
    preview.resize(200, 120);
    auto* text = new QPlainTextEdit(&preview);
    text->setGeometry(0, 0, 200, 120);
    for (int i = 0; i < 200; ++i)
        text->appendPlainText(QStringLiteral("line %1").arg(i));
    text->verticalScrollBar()->setValue(0);
    preview.show();
    const auto wheel = [this] {
        const QPointF local(30, 30);
        QWheelEvent event(local, m_icon->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_icon, &event);
        return event.isAccepted();
    };

    EXPECT_FALSE(wheel()) << "without a preview the wheel goes on up";
    m_icon->m_previewPopover = &preview;
    EXPECT_TRUE(wheel());
    EXPECT_GT(text->verticalScrollBar()->value(), 0);
    EXPECT_EQ(IconImageView::firstScrollView(&preview), text);

    // Inside a paging list scroll view of the exact name the wheel goes on up
    // to the list even with a preview; the shelves' own suffixed names keep
    // the preview scrolling.
    QScrollArea list;
    list.setWidget(new QWidget);
    m_icon->setParent(list.widget());
    // Moving the icon took its preview down; it is shown again in the list.
    m_icon->m_previewPopover = &preview;
    preview.show();
    text->verticalScrollBar()->setValue(0);
    for (const auto& [name, toPreview] : {std::pair{"KestrupFilesShelfPagingListScrollView", false},
                                          std::pair{"KestrupFilesShelfPagingListScrollView.notes", true}}) {
        list.setObjectName(QString::fromLatin1(name));
        EXPECT_EQ(m_icon->isInsidePagingListScrollView(), !toPreview) << name;
        EXPECT_EQ(wheel(), toPreview) << name;
    }
    EXPECT_GT(text->verticalScrollBar()->value(), 0);
    m_icon->setParent(&m_shelfView);
    m_icon->m_previewPopover = nullptr;
}

TEST_F(IconMouseTest, ShadedAndSelectedIconsGrab) {
    m_shelfView.setAutoFillBackground(true);
    QPalette palette = m_shelfView.palette();
    palette.setColor(QPalette::Window, QColor(54, 56, 62));
    m_shelfView.setPalette(palette);
    QImage page(64, 64, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(250, 250, 252));
        painter.setPen(QPen(QColor(190, 190, 200), 2));
        painter.drawRoundedRect(QRectF(12, 4, 40, 56), 4, 4);
        for (int y = 16; y < 52; y += 8)
            painter.drawLine(18, y, 46, y);
    }
    m_icon->setImage(page);
    IconImageView* idle = addIcon(2, QStringLiteral("c.txt"));
    idle->setImage(page);
    IconImageView* selected = addIcon(1, QStringLiteral("b.txt"));
    selected->setImage(page);
    selected->m_isSelected = true;
    selected->selectionCheckbox()->setGeometry(0, 0, 22, 22);
    selected->selectionCheckbox()->setText(QStringLiteral("✓"));
    selected->selectionCheckbox()->show();
    test::press(m_icon, {10, 10});
    const QImage grab = m_shelfView.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("icon-shaded-and-selected"));
    const QPoint middle(32, 30);
    EXPECT_LT(grab.pixelColor(m_icon->mapTo(&m_shelfView, middle)).lightness(), 200) << "shaded";
    EXPECT_GT(grab.pixelColor(idle->mapTo(&m_shelfView, middle)).lightness(), 230) << "idle";
    test::release(m_icon, {10, 10});
}

} // namespace
} // namespace kestrup
