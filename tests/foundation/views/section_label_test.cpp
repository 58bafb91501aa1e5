#include "app/foundation/views/section_label.h"

#include "app/preferences/setting_values.h"
#include "tests/foundation/views/views_test_support.h"

#include <QImage>
#include <QTransform>

namespace kestrup {
namespace {

class SectionLabelTest : public test::ShelfViewsTest {};

TEST_F(SectionLabelTest, KeepsTheTintAlphaOfItsCreationUntilItsOwnerSetsANewOne) {
    settingValues().shelfChromeTintAlphaPercentPref.set(80);
    SectionLabel label;
    EXPECT_DOUBLE_EQ(label.textAlpha(), 0.8);
    settingValues().shelfChromeTintAlphaPercentPref.set(40);
    EXPECT_DOUBLE_EQ(label.textAlpha(), 0.8);
    EXPECT_DOUBLE_EQ(SectionLabel().textAlpha(), 0.4);
}

TEST_F(SectionLabelTest, AVerticalTextFillsTheTurnedBoundsAroundTheSameCentreReadingUpwards) {
    SectionLabel label;
    label.resize(20, 120);
    EXPECT_TRUE(label.textTransform().isIdentity());
    label.setIsVerticalText(true);
    EXPECT_EQ(label.textArea(), QRectF(0, 0, 120, 20));
    const QTransform turn = label.textTransform();
    EXPECT_EQ(turn.mapRect(label.textArea()), QRectF(0, 0, 20, 120));
    EXPECT_EQ(turn.map(label.textArea().center()), QPointF(10, 60));
    // The text's line runs up the screen and its top faces left.
    const QPointF start = turn.map(QPointF(0, 10));
    EXPECT_LT(turn.map(QPointF(50, 10)).y(), start.y());
    EXPECT_LT(turn.map(QPointF(0, 0)).x(), start.x());
}

TEST_F(SectionLabelTest, TheTextIsDrawnInTheTintAtTheTextAlpha) {
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("0000FF"));
    SectionLabel label;
    label.resize(60, 40);
    label.setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    label.setStringValue(QString(QChar(0x2588)));
    label.setTextAlpha(0.5);
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NEAR(test::maximumAlpha(image), 128, 2);
    const QColor inside = image.convertToFormat(QImage::Format_ARGB32).pixelColor(8, 20);
    EXPECT_EQ(inside.blue(), 255);
    EXPECT_EQ(inside.red(), 0);
}

} // namespace
} // namespace kestrup
