#include "tests/files-shelf/list_card_fixture.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace kestrup {
namespace {

using Kind = IconImageView::MouseEventKind;

struct Received {
    Kind m_kind;
    QPointF m_position;
    int m_clickCount;
    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& r, std::ostream* os) {
    *os << QMetaEnum::fromType<Kind>().valueToKey(int(r.m_kind)) << "@(" << r.m_position.x() << ","
        << r.m_position.y() << ")x" << r.m_clickCount;
}

// Row 0's icon lies at (16, 14) with 48 × 48; its selection checkbox covers
// the icon's top-left 16 × 16 and its delete checkbox, hidden, the next 16.
class ListCardEventsTest : public test::ListCardTest {
protected:
    void SetUp() override {
        ListCardTest::SetUp();
        m_row = buildCard(0);
        m_selection = new QCheckBox(m_row.m_icon);
        m_selection->setGeometry(0, 0, 16, 16);
        m_selection->show();
        m_delete = new QCheckBox(m_row.m_icon);
        m_delete->setGeometry(20, 0, 16, 16);
        m_row.m_icon->setOverlayControl(IconImageView::OverlayControl::selectionCheckbox, m_selection);
        m_row.m_icon->setOverlayControl(IconImageView::OverlayControl::deleteCheckbox, m_delete);
        // A selected icon keeps its tick while the pointer comes and goes.
        m_row.m_icon->m_isSelected = true;
        QObject::connect(m_row.m_icon, &IconImageView::mouseEventReceived,
                         [this](Kind kind, QPointF position, int clickCount) {
                             m_received.append({kind, position, clickCount});
                         });
    }

    QWindow* window() const { return m_window->windowHandle(); }

    Card m_row;
    QCheckBox* m_selection = nullptr;
    QCheckBox* m_delete = nullptr;
    QList<Received> m_received;
};

TEST_F(ListCardEventsTest, ClicksNearTheIconGoBelowTheCardAndQtAgrees) {
    ShelfListCardInteractionView* card = m_row.m_card;
    struct Case {
        const char* m_name;
        QPoint m_point; // in the document view, the card's superview
        bool m_cardHit;
    };
    const Case cases[] = {
        {"on the selection checkbox", {20, 20}, true},
        {"within 8 points of it", {39, 37}, true},
        {"on the icon, off the controls", {50, 50}, false},
        {"on the hidden delete checkbox", {40, 16}, false},
        {"within 24 points of the icon", {87, 60}, false},
        {"24 points right of the icon", {88, 38}, true},
        {"the row's empty area", {200, 38}, true},
        {"below the card", {200, 80}, false},
    };
    for (const Case& c : cases) {
        const QWidget* expected = c.m_cardHit ? card : nullptr;
        EXPECT_EQ(card->hitTest(c.m_point), expected) << c.m_name;
        // What Qt delivers follows the card's answer.
        pointTo(c.m_point);
        const QWidget* receiver = m_document->childAt(c.m_point);
        EXPECT_EQ(receiver == card, c.m_cardHit) << c.m_name;
        // Hovering the icon shows its delete checkbox; each point starts
        // from outside.
        pointAway();
    }
    pointTo({50, 50});
    EXPECT_EQ(m_document->childAt(50, 50), m_row.m_icon);

    // Without its icon view the card answers as any view does.
    delete m_row.m_icon;
    EXPECT_EQ(card->hitTest(QPointF(50, 50)), card);
    EXPECT_EQ(card->hitTest(QPointF(50, 80)), nullptr);
}

TEST_F(ListCardEventsTest, TheRowPassesClicksDragsAndRightClicksToTheIconView) {
    const QPoint row = inWindow({200, 38});
    // The icon's coordinates of that point.
    const QPointF atIcon(200 - 16, 38 - 14);

    QTest::mouseClick(window(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(window(), Qt::LeftButton, {}, row);
    QTest::mouseClick(window(), Qt::RightButton, {}, row);
    QTest::mousePress(window(), Qt::LeftButton, {}, row);
    QTest::mouseMove(window(), row + QPoint(30, 5));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, row + QPoint(30, 5));

    const QPointF moved = atIcon + QPointF(30, 5);
    const QList<Received> expected = {
        {Kind::mouseDown, atIcon, 1},      {Kind::mouseUp, atIcon, 1},      // a click
        {Kind::mouseDown, atIcon, 1},      {Kind::mouseUp, atIcon, 1},      // a double click
        {Kind::mouseDown, atIcon, 2},      {Kind::mouseUp, atIcon, 1},      //
        {Kind::rightMouseDown, atIcon, 1}, {Kind::rightMouseUp, atIcon, 1}, // the menu click
        {Kind::mouseDown, atIcon, 1},      {Kind::mouseDragged, moved, 1},  // a drag
        {Kind::mouseUp, moved, 1},
    };
    EXPECT_EQ(m_received, expected);
}

TEST_F(ListCardEventsTest, AClickOnTheIconReachesItOnceAndDirectly) {
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow({50, 50}));
    const QList<Received> expected = {{Kind::mouseDown, {34, 36}, 1}, {Kind::mouseUp, {34, 36}, 1}};
    EXPECT_EQ(m_received, expected);
}

TEST_F(ListCardEventsTest, AnOverlayControlUnderTheCardIsPressedOnceAndItsReleaseDropped) {
    int clicks = 0;
    QObject::connect(m_selection, &QCheckBox::clicked, [&] { ++clicks; });

    for (const QPoint point : {QPoint(20, 20), QPoint(39, 37)}) {
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(point));
        EXPECT_TRUE(m_row.m_card->consumedOverlayButtonClick());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(point));
        EXPECT_FALSE(m_row.m_card->consumedOverlayButtonClick());
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(m_selection->isChecked()); // toggled twice
    EXPECT_TRUE(m_received.isEmpty());

    // The next click on the row is the icon's again.
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow({200, 38}));
    EXPECT_EQ(m_received.size(), 2);
}

TEST_F(ListCardEventsTest, TheScrollWheelGoesToTheShelfFirstThenToTheList) {
    struct Case {
        const char* m_name;
        std::optional<bool> m_filesConsumes; // none: no Files shelf handler
        std::optional<bool> m_screenshotsConsumes;
        bool m_listScrolls;
    };
    const Case cases[] = {
        {"no shelf handler", {}, {}, true},
        {"the Files shelf pages", true, {}, false},
        {"the Files shelf passes it on", false, {}, true},
        {"the Screenshots shelf takes it", {}, true, false},
        {"both pass", false, false, true},
    };
    for (const Case& c : cases) {
        m_scroll->verticalScrollBar()->setValue(0);
        QStringList asked;
        ShelfScrollWheelHandlers handlers;
        if (c.m_filesConsumes)
            handlers.m_handleFilesShelfPagingScrollWheel = [&, consumes = *c.m_filesConsumes](QWheelEvent*) {
                asked << QStringLiteral("files");
                return consumes;
            };
        if (c.m_screenshotsConsumes)
            handlers.m_handleShelfScrollWheel = [&, consumes = *c.m_screenshotsConsumes](QWheelEvent*) {
                asked << QStringLiteral("screenshots");
                return consumes;
            };
        setShelfScrollWheelHandlers(m_window.get(), handlers);

        const QPointF at(200, 30);
        QWheelEvent wheel(at, m_row.m_card->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_row.m_card, &wheel);
        EXPECT_TRUE(wheel.isAccepted()) << c.m_name;
        EXPECT_EQ(m_scroll->verticalScrollBar()->value() > 0, c.m_listScrolls) << c.m_name;
        QStringList expected;
        if (c.m_filesConsumes)
            expected << QStringLiteral("files");
        if (c.m_screenshotsConsumes && !c.m_filesConsumes.value_or(false))
            expected << QStringLiteral("screenshots");
        EXPECT_EQ(asked, expected) << c.m_name;
    }
}

} // namespace
} // namespace kestrup
