#include "app/foundation/views/list_card_operations.h"

#include "app/preferences/setting_values.h"
#include "tests/support/kestrup_test.h"

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

class ListCardOperationsTest : public test::KestrupTest {
protected:
    void TearDown() override {
        settingValues().shelfChromeTintColorHexPref.resetForTesting();
        settingValues().shelfChromeTintAlphaPercentPref.resetForTesting();
        KestrupTest::TearDown();
    }
};

TEST_F(ListCardOperationsTest, ShelfChromeTintColorReadsTheSettingsHexText) {
    struct Case {
        const char* m_name;
        const char* m_text;
        QColor m_expected;
    };
    const Case cases[] = {
        {"hash and six digits", "#FF8000", QColor(255, 128, 0)},
        {"lower case, no hash", "ff8000", QColor(255, 128, 0)},
        {"two hashes and white space around", " \n##00ff00\t", QColor(0, 255, 0)},
        {"nothing set", "", Qt::white},
        {"spaces only", "   ", Qt::white},
        {"a hash alone is not empty", "#", Qt::black},
        {"unreadable", "zz", Qt::black},
        {"eight digits use the last six", "80FF8000", QColor(255, 128, 0)},
        {"reading stops at the first non-digit", "FF8000zz", QColor(255, 128, 0)},
        {"a space inside stops it too", "FF 8000", QColor(0, 0, 255)},
        {"a 0x prefix", "0x336699", QColor(0x33, 0x66, 0x99)},
        {"too large a number is the largest", "123456789ABCDEF01", Qt::white},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.m_text);
        const QColor colour = shelfChromeTintColor(text);
        EXPECT_EQ(colour.rgb(), c.m_expected.rgb()) << c.m_name << ": " << qPrintable(colour.name());
        EXPECT_EQ(colour.alphaF(), 1.0) << c.m_name;
    }
}

TEST_F(ListCardOperationsTest, ShelfChromeTintColorFollowsTheProcessWideSetting) {
    EXPECT_EQ(shelfChromeTintColor().rgb(), QColor(Qt::white).rgb());
    settingValues().shelfChromeTintColorHexPref.set(QStringLiteral("#FF8000"));
    EXPECT_EQ(shelfChromeTintColor().rgb(), QColor(255, 128, 0).rgb());
}

TEST_F(ListCardOperationsTest, ListCardHoverAlphaIsSevenNinthsForEveryTintTheSettingAllows) {
    constexpr double sevenNinths = 0.7777777777777777;
    for (const double percent : {5.0, 60.0, 100.0}) {
        settingValues().shelfChromeTintAlphaPercentPref.set(percent);
        EXPECT_DOUBLE_EQ(listCardHoverAlpha(), sevenNinths) << percent;
    }

    // Outside the setting's range the other branches decide.
    struct Case {
        const char* m_name;
        double m_tintAlpha;
        double m_expected;
    };
    const Case cases[] = {
        {"no tint", 0.0, 0.0},   {"below the floor", 0.0005, 0.0005 * sevenNinths / 0.001},
        {"negative", -0.5, 0.0}, {"b reaches 1", 1.3, 1 / 1.3},
        {"far above", 2.0, 0.5}, {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(listCardHoverAlpha(c.m_tintAlpha), c.m_expected, 1e-12) << c.m_name;
}

} // namespace
} // namespace kestrup
