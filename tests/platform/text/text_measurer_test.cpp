#include "platform/text/text_measurer.h"

#include "tests/support/fixed_text_measurer.h"
#include "tests/support/kestrup_test.h"

#include <QFont>
#include <QFontMetricsF>

namespace kestrup::test {
namespace {

class TextMeasurerTest : public KestrupTest {};

struct WrapCase {
    const char* name;
    QString text;
    double width;
    QSizeF expected; // characters 6 wide, lines 12 high
};

class WrappedSizeTest : public TextMeasurerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrappedSizeTest, WrapsAtWordsWithinTheWidth) {
    const FixedTextMeasurer measurer(6.0, 12.0);
    EXPECT_EQ(TextMeasurer::shared().wrappedSize(GetParam().text, QFont(), GetParam().width),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedSizeTest,
    ::testing::Values(
        WrapCase{"empty text is one empty line", QString(), 100, {0, 12}},
        WrapCase{"fits on one line", QStringLiteral("ab cd"), 30, {30, 12}},
        WrapCase{"one point too narrow wraps", QStringLiteral("ab cd"), 29.9, {12, 24}},
        WrapCase{"widest line wins", QStringLiteral("abcd ef gh"), 30, {30, 24}},
        WrapCase{"a long word keeps a line of its own", QStringLiteral("a abcdefgh b"), 24, {48, 36}},
        WrapCase{"line feeds start new lines", QStringLiteral("ab\ncd\n\nef"), 100, {12, 48}}),
    namedByLabel);

TEST_F(TextMeasurerTest, FontMetricsWrapLikeTheFontItself) {
    const FontMetricsTextMeasurer measurer;
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QString word = QStringLiteral("Kestrup");
    const double wordWidth = metrics.horizontalAdvance(word);
    // Two words side by side fit a wide line and take two lines in a width
    // that holds only one.
    EXPECT_EQ(measurer.wrappedSize(word + QLatin1Char(' ') + word, font, 1000).height(), metrics.height());
    const QSizeF narrow = measurer.wrappedSize(word + QLatin1Char(' ') + word, font, wordWidth + 1);
    EXPECT_GT(narrow.height(), metrics.height());
    EXPECT_LE(narrow.width(), wordWidth + 1);
}

} // namespace
} // namespace kestrup::test
