#include "app/lifecycle/popover_view_controller.h"

#include "platform/popover/popover.h"
#include "tests/support/fixed_text_measurer.h"
#include "tests/support/kestrup_test.h"

#include <QWidget>

namespace kestrup::test {
namespace {

class PopoverViewControllerTest : public KestrupTest {};

struct SizeCase {
    const char* name;
    QString text;
    QSizeF expected; // characters 6 wide, lines 12 high
};

class PopoverContentSizeTest : public PopoverViewControllerTest,
                               public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PopoverContentSizeTest, FollowsTheTextWithinItsLimits) {
    const FixedTextMeasurer measurer(6.0, 12.0);
    PopoverViewController controller;
    controller.m_labelText = GetParam().text;
    const QWidget* view = controller.view();
    EXPECT_EQ(controller.preferredContentSize(), GetParam().expected);
    EXPECT_EQ(QSizeF(view->size()), GetParam().expected);
}

const QString kLongText =
    QStringLiteral("Auto-hiding on Main: Kestrup keeps out of the way while a window fills this "
                   "screen, and it comes back as soon as that window leaves full screen again "
                   "or another one takes its place on the screen.");

INSTANTIATE_TEST_SUITE_P(
    Cases, PopoverContentSizeTest,
    ::testing::Values(
        // 0 wide plus the insets; one 12-point line plus 16 is below the least
        // height.
        SizeCase{"empty text", QString(), {24, 30}},
        SizeCase{"one short line", QStringLiteral("Hello"), {30 + 24, 30}},
        // 40 characters wrap at 236 (39 fit) into two lines.
        SizeCase{
            "two lines", QString(40, QLatin1Char('x')).replace(20, 1, QLatin1Char(' ')), {120 + 24, 24 + 16}},
        // Many lines: 234 wide at most (39 characters), four lines shown.
        SizeCase{"long text is cut after four lines", kLongText, {234 + 24, 48 + 16}},
        // One word wider than the wrap width is measured whole, then capped.
        SizeCase{"an unbroken word is never wider than 260", QString(60, QLatin1Char('x')), {260, 30}}),
    namedByLabel);

TEST_F(PopoverViewControllerTest, ShowsTheDefaultTextUntilTold) {
    PopoverViewController controller;
    EXPECT_EQ(controller.m_labelText, QStringLiteral("Kestrup is here, ready to use"));
    controller.view();
    EXPECT_EQ(controller.visibleLines(), QStringList{QStringLiteral("Kestrup is here, ready to use")});
}

TEST_F(PopoverViewControllerTest, LongTextShowsFourLinesInABoldTwelvePointFont) {
    PopoverViewController controller;
    controller.m_labelText = kLongText + QLatin1Char(' ') + kLongText;
    QWidget* view = controller.view();
    view->grab(); // lays the label out in its final width
    const QStringList lines = controller.visibleLines();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(kLongText.startsWith(lines.first()));
    EXPECT_LE(view->width(), 260);
    EXPECT_TRUE(PopoverViewController::labelFont().bold());
    EXPECT_EQ(PopoverViewController::labelFont().pixelSize(), 12);
}

TEST_F(PopoverViewControllerTest, LineFeedsBreakTheLabelsLines) {
    PopoverViewController controller;
    controller.m_labelText = QStringLiteral("Auto-hiding on Main:\nSlides (Confirmed fullscreen)");
    controller.view()->grab();
    EXPECT_EQ(controller.visibleLines(), (QStringList{QStringLiteral("Auto-hiding on Main:"),
                                                      QStringLiteral("Slides (Confirmed fullscreen)")}));
}

TEST_F(PopoverViewControllerTest, MessagePopoverGrabIsSaved) {
    PopoverViewController controller;
    controller.m_labelText =
        QStringLiteral("Auto-hiding on Main:\nSlides (Confirmed fullscreen)\nYou can exclude "
                       "these apps from the hiding menu.");
    Popover popover;
    popover.setDarkAppearance(true);
    popover.setContentWidget(controller.view());
    popover.show();
    EXPECT_EQ(popover.frame().size(), controller.preferredContentSize());
    const QImage grab = popover.window()->grab().toImage();
    EXPECT_EQ(QSizeF(grab.size() / grab.devicePixelRatio()), controller.preferredContentSize());
    saveArtefact(grab, QStringLiteral("message_popover"));
}

} // namespace
} // namespace kestrup::test
