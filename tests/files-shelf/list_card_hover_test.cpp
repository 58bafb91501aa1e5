#include "tests/files-shelf/list_card_fixture.h"

#include <QEvent>

namespace kestrup {
namespace {

class ListCardHoverTest : public test::ListCardTest {};

// Counts the hide events of the widgets it watches.
class HideCounter : public QObject {
public:
    int m_count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ListCardHoverTest, TheButtonsHide0_06SecondsAfterThePointerLeavesAndNotBefore) {
    Card card = buildCard(0);
    EXPECT_TRUE(card.buttonsHidden());
    EXPECT_EQ(card.overlayAlpha(), 0.0);

    pointTo(rowPoint(0));
    EXPECT_TRUE(card.buttonsShown());
    EXPECT_EQ(card.overlayAlpha(), 1.0);
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), card.m_card);

    pointTo(rowPoint(2)); // empty list below the card
    virtualClock().advance(0.059);
    EXPECT_TRUE(card.buttonsShown());
    EXPECT_EQ(card.overlayAlpha(), 1.0);
    virtualClock().advance(0.002);
    EXPECT_TRUE(card.buttonsHidden());
    EXPECT_EQ(card.overlayAlpha(), 0.0);
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), nullptr);
}

TEST_F(ListCardHoverTest, ComingBackWithinTheDelayKeepsTheButtonsWithoutAFlicker) {
    Card card = buildCard(0);
    HideCounter hides;
    for (ShelfListActionButton* button : card.m_buttons)
        button->installEventFilter(&hides);

    pointTo(rowPoint(0));
    pointAway();
    virtualClock().advance(0.03);
    pointTo(rowPoint(0) + QPoint(40, 0));
    EXPECT_FALSE(card.m_card->pendingActionHideWorkItem().isValid());
    virtualClock().advance(0.1);
    EXPECT_EQ(hides.m_count, 0);
    EXPECT_TRUE(card.buttonsShown());
}

TEST_F(ListCardHoverTest, ThePointerOnAButtonOrWithinItsSlackKeepsTheButtons) {
    Card card = buildCard(0);
    // The last button lies beyond the card's right edge (at 392), from 398.
    ShelfListActionButton* outer = card.m_buttons.last();
    outer->setGeometry(398, rowTop(0) + 16, kButtonSide, kButtonSide);
    struct Case {
        const char* m_name;
        QPoint m_point;
        bool m_kept;
    };
    const int y = rowPoint(0).y();
    const Case cases[] = {
        {"within 2 points of the card", {393, y}, true},
        {"past the card's slack, before the button's", {394, y}, false},
        {"within 3 points of the button", {395, y}, true},
        {"on the button outside the card", {410, y}, true},
        {"just past the button's slack", {429, y}, false},
        {"below the card", {200, rowTop(0) + kRowHeight + 2}, false},
    };
    for (const Case& c : cases) {
        pointTo(rowPoint(0));
        ASSERT_TRUE(card.buttonsShown()) << c.m_name;
        pointTo(c.m_point);
        virtualClock().advance(0.061);
        EXPECT_EQ(card.buttonsShown(), c.m_kept) << c.m_name;
        EXPECT_EQ(card.buttonsHidden(), !c.m_kept) << c.m_name;
        EXPECT_EQ(card.overlayAlpha(), c.m_kept ? 1.0 : 0.0) << c.m_name;
    }

    // Once hidden, a button no longer holds the card: its place is empty.
    pointTo(QPoint(410, y));
    virtualClock().advance(0.1);
    EXPECT_TRUE(card.buttonsHidden());
}

TEST_F(ListCardHoverTest, EnteringAButtonShowsTheButtonsAndLeavingItSchedulesTheHide) {
    Card card = buildCard(0);
    ShelfListActionButton* outer = card.m_buttons.last();
    outer->setGeometry(398, rowTop(0) + 16, kButtonSide, kButtonSide);
    pointTo(rowPoint(0));
    pointTo(QPoint(410, rowPoint(0).y()));
    virtualClock().advance(0.1);
    ASSERT_TRUE(card.buttonsShown());
    // From the button straight out: the button's own exit schedules the hide.
    pointTo(QPoint(430, rowTop(0) - 6));
    virtualClock().advance(0.059);
    EXPECT_TRUE(card.buttonsShown());
    virtualClock().advance(0.002);
    EXPECT_TRUE(card.buttonsHidden());
}

TEST_F(ListCardHoverTest, HoveringAnotherCardClearsTheFirstAtOnce) {
    Card first = buildCard(0);
    Card second = buildCard(1);
    pointTo(rowPoint(0));
    pointTo(rowPoint(1));
    EXPECT_TRUE(first.buttonsHidden());
    EXPECT_EQ(first.overlayAlpha(), 0.0);
    EXPECT_FALSE(first.m_card->pendingActionHideWorkItem().isValid());
    EXPECT_TRUE(second.buttonsShown());
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), second.m_card);

    // A card hovered without the pointer (it never sees the pointer leave) is
    // cleared all the same.
    showListCardActionButtons(first.m_card);
    EXPECT_TRUE(second.buttonsHidden());
    pointTo(rowPoint(1) + QPoint(30, 0));
    EXPECT_TRUE(first.buttonsHidden());
    EXPECT_EQ(first.overlayAlpha(), 0.0);
    EXPECT_TRUE(second.buttonsShown());
    virtualClock().advance(0.1);
    EXPECT_TRUE(second.buttonsShown());
}

TEST_F(ListCardHoverTest, ACardBuiltUnderThePointerShowsItsButtonsAtOnce) {
    pointTo(rowPoint(1));
    Card elsewhere = buildCard(0);
    Card underPointer = buildCard(1);
    EXPECT_TRUE(elsewhere.buttonsHidden());
    EXPECT_TRUE(underPointer.buttonsShown());
    EXPECT_EQ(underPointer.overlayAlpha(), 1.0);
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), underPointer.m_card);
}

TEST_F(ListCardHoverTest, ACardLeavingItsWindowDropsItsHideAndItsHover) {
    Card card = buildCard(0);
    pointTo(rowPoint(0));
    pointAway();
    ASSERT_TRUE(card.m_card->pendingActionHideWorkItem().isValid());
    const dispatch::WorkItem pending = card.m_card->pendingActionHideWorkItem();
    card.m_card->setParent(nullptr);
    EXPECT_TRUE(pending.isCancelled());
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), nullptr);
    virtualClock().advance(0.1);
    EXPECT_TRUE(card.buttonsShown()); // nothing ran
    delete card.m_card;
}

TEST_F(ListCardHoverTest, TheHideHoldsItsCardWeakly) {
    Card card = buildCard(0);
    pointTo(rowPoint(0));
    pointAway();
    delete card.m_card;
    virtualClock().advance(0.1);
    EXPECT_TRUE(card.buttonsShown());
    EXPECT_EQ(ShelfListCardInteractionView::hoveredListCard(), nullptr);
}

} // namespace
} // namespace kestrup
