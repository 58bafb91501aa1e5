#include "platform/popover/popover.h"

#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QLabel>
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

} // namespace
} // namespace kestrup::test
