#include "app/items/icon_image_view.h"
#include "app/items/stack_preview_member_row_view.h"

#include "tests/items/mouse_events.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"
#include "tests/support/recording_icon_shelf.h"

#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

namespace kestrup {
namespace {

using test::drag;
using test::press;
using test::release;

// A 200 × 40 row of a stack preview, owned by an icon on the other shelf;
// drags are recorded instead of run.
class StackRowTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_icon = new IconImageView(&m_shelfView);
        m_icon->setGeometry(10, 10, 64, 64);
        m_icon->m_screenshotsAndDownloadsWindowController = &m_otherShelf;
        m_row.resize(200, 40);
        m_row.m_ownerIconView = m_icon;
        m_row.m_stackURL = QUrl::fromLocalFile(writeFile(QStringLiteral("Stack.kestrupstack")));
        m_row.m_memberURL = QUrl::fromLocalFile(writeFile(QStringLiteral("member.png")));
        m_savedRunner = StackPreviewMemberRowView::dragRunner();
        StackPreviewMemberRowView::dragRunner() = [this](QDrag* drag) {
            m_dragURLs.append(drag->mimeData()->urls());
            m_dragSides.append(drag->pixmap().width());
            return Qt::IgnoreAction; // cancelled
        };
    }
    void TearDown() override {
        StackPreviewMemberRowView::dragRunner() = m_savedRunner;
        KestrupTest::TearDown();
    }

    test::RecordingAnimator m_animator;
    test::RecordingIconShelf m_otherShelf{IconShelfContext::ShelfKind::screenshotsAndDownloads};
    test::RecordingIconShelf m_filesShelf;
    QWidget m_shelfView;
    IconImageView* m_icon = nullptr;
    StackPreviewMemberRowView m_row;
    StackPreviewMemberRowView::DragRunner m_savedRunner;
    QList<QList<QUrl>> m_dragURLs;
    QList<int> m_dragSides;
};

TEST_F(StackRowTest, ADragStartsAtThreePoints) {
    struct Case {
        const char* m_name;
        bool m_pressFirst;
        double m_move;
        int m_drags;
    };
    const Case cases[] = {
        {"2 points starts nothing", true, 2.0, 0},
        {"3 points starts the drag", true, 3.0, 1},
        {"a move without a press drags at once", false, 0.5, 1},
    };
    for (const Case& c : cases) {
        m_dragURLs.clear();
        m_row.m_mouseDownLocationInWindow.reset();
        if (c.m_pressFirst)
            press(&m_row, {20, 20});
        drag(&m_row, {20 + c.m_move, 20});
        EXPECT_EQ(m_dragURLs.size(), c.m_drags) << c.m_name;
        if (c.m_drags) {
            EXPECT_EQ(m_dragURLs[0], QList{m_row.m_memberURL}) << c.m_name;
            EXPECT_FALSE(m_row.m_mouseDownLocationInWindow.has_value()) << c.m_name;
        }
        release(&m_row, {20, 20});
        EXPECT_FALSE(m_row.m_mouseDownLocationInWindow.has_value());
    }
}

TEST_F(StackRowTest, ARowWithoutAMemberKeepsItsPress) {
    m_row.m_memberURL = QUrl();
    press(&m_row, {20, 20});
    drag(&m_row, {40, 20});
    EXPECT_TRUE(m_dragURLs.isEmpty());
    EXPECT_TRUE(m_row.m_mouseDownLocationInWindow.has_value());
}

TEST_F(StackRowTest, TheDraggedIconIsTheRowsSmallerSideWithin32And64) {
    struct Case {
        QSize m_row;
        double m_side;
    };
    const Case cases[] = {{{40, 120}, 40}, {{300, 20}, 32}, {{100, 100}, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(StackPreviewMemberRowView::dragImageSide(QSizeF(c.m_row)), c.m_side);
        m_dragSides.clear();
        m_row.resize(c.m_row);
        m_row.m_mouseDownLocationInWindow.reset();
        drag(&m_row, {5, 5});
        EXPECT_EQ(m_dragSides, QList{static_cast<int>(c.m_side)});
    }
}

TEST_F(StackRowTest, TheRemoveButtonWinsOverWhatCoversIt) {
    auto* remove = new StackPreviewMemberRemoveButton(&m_row);
    remove->setGeometry(170, 10, 20, 20);
    auto* label = new QLabel(&m_row); // added later, so above the button
    label->setGeometry(0, 0, 200, 40);
    int removals = 0;
    QObject::connect(remove, &QAbstractButton::clicked, [&removals] { ++removals; });
    m_row.show();

    EXPECT_EQ(m_row.hitTest({175, 15}), remove);
    EXPECT_EQ(m_row.hitTest({50, 15}), &m_row);
    EXPECT_EQ(m_row.hitTest({200, 15}), nullptr) << "one point outside the bounds";
    press(&m_row, {175, 15});
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(m_row.m_mouseDownLocationInWindow.has_value());
}

TEST_F(StackRowTest, TheFilesShelfRunsItsOwnDragAndTheIconEndsClean) {
    QMenu menu;
    m_icon->installContextMenuLifecycleMonitor(&menu);
    m_icon->m_isHoveringIconView = true;
    drag(&m_row, {5, 5}); // the other shelf: the row's own session
    EXPECT_EQ(m_dragURLs.size(), 1);
    EXPECT_FALSE(m_icon->m_isContextMenuActive);
    EXPECT_EQ(m_icon->m_activeContextMenu, nullptr);
    EXPECT_FALSE(m_icon->m_isHoveringIconView) << "the hover is reset after the drag";

    m_icon->m_filesWindowController = &m_filesShelf;
    drag(&m_row, {5, 5});
    EXPECT_EQ(m_dragURLs.size(), 1);
    ASSERT_EQ(m_filesShelf.m_navigatorDrags.size(), 1);
    EXPECT_EQ(m_filesShelf.m_navigatorDrags[0].first, m_row.m_memberURL);
    EXPECT_EQ(m_filesShelf.m_navigatorDrags[0].second, m_row.m_stackURL);
}

} // namespace
} // namespace kestrup
