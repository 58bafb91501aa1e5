#include "platform/popover/popover.h"

#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace kestrup::test {
namespace {

class PopoverTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("Main"), QRectF(0, 0, 1440, 900), 1)});
        m_screens.install();
    }
    void TearDown() override {
        m_screens.uninstall();
        KestrupTest::TearDown();
    }
    static QWidget* sizedContent(const QSize& size) {
        auto* content = new QLabel(QStringLiteral("Hello"));
        content->setFixedSize(size);
        return content;
    }

    FakeSystemScreens m_screens;
};

TEST_F(PopoverTest, ShowsOnlyWithContentAndClosesAgain) {
    Popover popover;
    popover.show();
    EXPECT_FALSE(popover.isShown()) << "a popover without content has nothing to show";

    popover.setContentWidget(sizedContent(QSize(120, 40)));
    popover.show();
    ASSERT_TRUE(popover.isShown());
    EXPECT_TRUE(popover.window()->isVisible());
    EXPECT_FALSE(popover.window()->isActiveWindow()) << "the popover never takes the focus";

    popover.close();
    EXPECT_FALSE(popover.isShown());
    EXPECT_FALSE(popover.window()->isVisible());
    popover.show();
    EXPECT_TRUE(popover.isShown()) << "a closed popover shows again with its content";
}

TEST_F(PopoverTest, ReplacedContentGoesAndTheWindowTakesTheNewSize) {
    Popover popover;
    QPointer<QWidget> first = sizedContent(QSize(120, 40));
    popover.setContentWidget(first);
    popover.setFrameOrigin(QPointF(100, 700));
    popover.setContentWidget(sizedContent(QSize(200, 60)));
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(popover.frame(), QRectF(100, 700, 200, 60)) << "the origin stays where it was";
    EXPECT_EQ(popover.window()->size(), QSize(200, 60));
}

struct FrameCase {
    const char* name;
    QPointF origin;
    QPoint qtPosition; // the primary screen is 1440 x 900
};

class PopoverFrameTest : public PopoverTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PopoverFrameTest, KeepsTheFrameAndPlacesTheWindowInQtSpace) {
    Popover popover;
    popover.setContentWidget(sizedContent(QSize(200, 50)));
    popover.setFrameOrigin(GetParam().origin);
    popover.show();
    EXPECT_EQ(popover.frame(), QRectF(GetParam().origin, QSizeF(200, 50))) << "the frame is kept exactly";
    EXPECT_EQ(popover.window()->pos(), GetParam().qtPosition);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopoverFrameTest,
                         ::testing::Values(FrameCase{"bottom left corner", {0, 0}, {0, 850}},
                                           FrameCase{"under the top edge", {1234, 844}, {1234, 6}},
                                           FrameCase{
                                               "fractional origin rounds", {100.5, 700.25}, {101, 150}}),
                         namedByLabel);

TEST_F(PopoverTest, DarkAppearanceDrawsTheBubbleDark) {
    Popover popover;
    popover.setDarkAppearance(true);
    auto* content = new QWidget;
    content->setFixedSize(40, 20);
    popover.setContentWidget(content);
    const QImage image = popover.window()->grab().toImage();
    EXPECT_LT(QColor(image.pixel(20, 10)).lightness(), 80);
}

// --- beside an anchor ---------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    QRectF anchor;
    PopoverEdge preferred;
    PopoverEdge edge;
    QRectF frame;
    double arrowOffset;
};

class PopoverPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// A 200 x 50 bubble (arrow 8 deep, 2 from the anchor) on a 1440 x 900 visible
// frame, 6 points from its edges at least.
TEST_P(PopoverPlacementTest, GoesOnThePreferredSideUnlessOnlyTheOtherFits) {
    const PlacementCase& c = GetParam();
    const PopoverPlacement placed =
        Popover::placement(QSizeF(200, 50), c.anchor, QRectF(0, 0, 1440, 900), c.preferred);
    EXPECT_EQ(placed.m_edge, c.edge);
    EXPECT_EQ(placed.m_frame, c.frame);
    EXPECT_DOUBLE_EQ(placed.m_arrowOffset, c.arrowOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopoverPlacementTest,
    ::testing::Values(
        PlacementCase{
            "above", {500, 100, 100, 40}, PopoverEdge::top, PopoverEdge::top, {450, 142, 200, 58}, 100},
        PlacementCase{
            "below", {500, 100, 100, 40}, PopoverEdge::bottom, PopoverEdge::bottom, {450, 40, 200, 58}, 100},
        PlacementCase{"no room above flips below",
                      {500, 850, 100, 40},
                      PopoverEdge::top,
                      PopoverEdge::bottom,
                      {450, 790, 200, 58},
                      100},
        PlacementCase{"no room below flips above",
                      {500, 10, 100, 40},
                      PopoverEdge::bottom,
                      PopoverEdge::top,
                      {450, 52, 200, 58},
                      100},
        PlacementCase{
            "right", {500, 400, 100, 40}, PopoverEdge::right, PopoverEdge::right, {602, 395, 208, 50}, 25},
        PlacementCase{"no room left flips right",
                      {20, 400, 100, 40},
                      PopoverEdge::left,
                      PopoverEdge::right,
                      {122, 395, 208, 50},
                      25},
        // Near a side the bubble slides along and the arrow still points at
        // the anchor, clear of the corner.
        PlacementCase{"slid in from the left edge",
                      {0, 100, 40, 40},
                      PopoverEdge::top,
                      PopoverEdge::top,
                      {6, 142, 200, 58},
                      15},
        PlacementCase{"slid in from the right edge",
                      {1400, 100, 40, 40},
                      PopoverEdge::top,
                      PopoverEdge::top,
                      {1234, 142, 200, 58},
                      185}),
    namedByLabel);

TEST(PopoverPlacement, WithoutAVisibleFrameItStaysOnThePreferredSide) {
    const PopoverPlacement placed =
        Popover::placement(QSizeF(200, 50), QRectF(500, 5000, 100, 40), std::nullopt, PopoverEdge::top);
    EXPECT_EQ(placed.m_edge, PopoverEdge::top);
    EXPECT_EQ(placed.m_frame, QRectF(450, 5042, 200, 58));
}

TEST_F(PopoverTest, BesideAnAnchorTheWindowCarriesTheArrowAndAPlainShowDropsIt) {
    Popover popover;
    popover.setContentWidget(sizedContent(QSize(200, 50)));
    std::vector<QString> events;
    for (auto [signal, name] :
         {std::pair{&Popover::willShow, "willShow"}, std::pair{&Popover::didShow, "didShow"},
          std::pair{&Popover::willClose, "willClose"}, std::pair{&Popover::didClose, "didClose"}})
        QObject::connect(&popover, signal, [&events, name] { events.push_back(QString::fromLatin1(name)); });

    popover.showRelativeTo(QRectF(500, 100, 100, 40), PopoverEdge::top);
    ASSERT_TRUE(popover.isShown());
    EXPECT_EQ(popover.arrowEdge(), PopoverEdge::top);
    EXPECT_EQ(popover.window()->size(), QSize(200, 58));
    // The content sits above the arrow, which the window's lower side holds.
    EXPECT_EQ(popover.contentWidget()->geometry(), QRect(0, 0, 200, 50));
    EXPECT_FALSE(popover.window()->mask().contains(QPoint(2, 56)))
        << "beside the arrow the window is not there";
    EXPECT_TRUE(popover.window()->mask().contains(QPoint(100, 56))) << "the arrow";
    saveArtefact(popover.window()->grab().toImage(), "popover-with-arrow");

    popover.close();
    popover.show();
    EXPECT_FALSE(popover.arrowEdge().has_value());
    EXPECT_EQ(popover.window()->size(), QSize(200, 50));
    EXPECT_TRUE(popover.window()->mask().isEmpty());
    popover.close();
    EXPECT_EQ(QStringList(events.begin(), events.end()).join(' ').toStdString(),
              "willShow didShow willClose didClose willShow didShow willClose didClose");
}

TEST_F(PopoverTest, ASemitransientPopoverClosesOnAPressElsewhereInTheProgram) {
    QWidget other;
    other.setGeometry(100, 100, 200, 200);
    other.show();
    for (const PopoverBehaviour behaviour :
         {PopoverBehaviour::applicationDefined, PopoverBehaviour::semitransient}) {
        Popover popover;
        popover.setBehaviour(behaviour);
        popover.setContentWidget(sizedContent(QSize(120, 40)));
        popover.showRelativeTo(QRectF(500, 500, 40, 40), PopoverEdge::top);
        QMouseEvent inside(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popover.contentWidget(), &inside);
        EXPECT_TRUE(popover.isShown()) << "a press inside keeps it";
        QMouseEvent outside(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(110, 110), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&other, &outside);
        EXPECT_EQ(popover.isShown(), behaviour == PopoverBehaviour::applicationDefined);
    }
}

TEST_F(PopoverTest, ASemitransientPopoverClosesWhenTheProgramStopsBeingActive) {
    Popover popover;
    popover.setBehaviour(PopoverBehaviour::semitransient);
    popover.setContentWidget(sizedContent(QSize(120, 40)));
    popover.showRelativeTo(QRectF(500, 500, 40, 40), PopoverEdge::top);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(popover.isShown()) << "becoming active keeps it";
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popover.isShown());
}

} // namespace
} // namespace kestrup::test
