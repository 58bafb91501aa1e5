#include "app/foundation/views/shelf_chrome_tint.h"

#include "app/preferences/setting_values.h"
#include "tests/foundation/views/views_test_support.h"

namespace kestrup {
namespace {

class ShelfChromeTintTest : public test::ShelfViewsTest {};

TEST_F(ShelfChromeTintTest, TheHexTextReadsLikeAHexNumberScanner) {
    const struct {
        const char* text;
        QColor expected;
    } cases[] = {
        {"", Qt::white},
        {"  \n", Qt::white},
        {"#FF8000", QColor(255, 128, 0)},
        {" #ff8000\n", QColor(255, 128, 0)},
        {"0x00FF00", QColor(0, 255, 0)},
        {"AABBCCDD", QColor(0xBB, 0xCC, 0xDD)}, // eight digits: the last six
        {"zz", Qt::black},
        {"#", Qt::black},
        {"FF80zz", QColor(0, 0xFF, 0x80)}, // stops at the first other character
        {"F#F#8#0#0#0", QColor(255, 128, 0)},
        {"FFFFFFFFFFFFFFFFFFFF", Qt::white}, // too large: the largest number
    };
    for (const auto& c : cases) {
        const QColor color = shelfChromeTintColor(QString::fromLatin1(c.text));
        EXPECT_EQ(color, QColor(c.expected)) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

TEST_F(ShelfChromeTintTest, TheSettingsGiveTheColourAndTheLimitedAlpha) {
    EXPECT_EQ(shelfChromeTintColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(shelfChromeTintAlphaPercentFraction(), 0.6);
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("#336699"));
    settingValues().shelfChromeTintAlphaPercentPref.set(2);
    EXPECT_EQ(shelfChromeTintColor(), QColor(0x33, 0x66, 0x99));
    EXPECT_DOUBLE_EQ(shelfChromeTintAlphaPercentFraction(), 0.05);
}

} // namespace
} // namespace kestrup
