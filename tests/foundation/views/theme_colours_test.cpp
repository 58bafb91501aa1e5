#include "app/foundation/views/theme_colours.h"

#include "tests/foundation/views/glass_test_support.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kestrup {
namespace {

using appearance::Appearance;
using test::rgba;
using test::sameColor;

class ThemeColoursTest : public test::GlassTest {};

// --- hex texts ------------------------------------------------------------------

struct HexCase {
    std::string name;
    QString text;
    QColor expected;
};

class HexTextTest : public test::GlassTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(HexTextTest, ParsesLikeAHexScanner) {
    const QColor color = colorFromHexText(GetParam().text);
    EXPECT_TRUE(sameColor(color, GetParam().expected, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexTextTest,
    ::testing::Values(
        HexCase{"six digits", QStringLiteral("#2C2C2E"), QColor(44, 44, 46)},
        HexCase{"two hashes and white space", QStringLiteral("  ##00FF00 \n"), QColor(0, 255, 0)},
        HexCase{"no hex digits", QStringLiteral("zz"), QColor(0, 0, 0)},
        HexCase{"a hash alone", QStringLiteral("#"), QColor(0, 0, 0)},
        HexCase{"empty", QString(), QColor(0, 0, 0)},
        // The top byte of eight digits is not an alpha: it is dropped.
        HexCase{"eight digits", QStringLiteral("#80FF0000"), QColor(255, 0, 0)},
        // Three digits are a number, not a short form.
        HexCase{"three digits", QStringLiteral("#FFF"), QColor(0, 15, 255)},
        HexCase{"digits then junk", QStringLiteral("12zz"), QColor(0, 0, 0x12)},
        HexCase{"lower case with 0x", QStringLiteral("0x0a84ff"), QColor(10, 132, 255)},
        HexCase{"too many digits", QStringLiteral("1FFFFFFFFFFFFFFFFF"), QColor(255, 255, 255)}),
    test::namedByLabel);

TEST_F(ThemeColoursTest, HexTextsRoundTripEveryComponentValue) {
    for (int v = 0; v < 256; ++v) {
        const QString text = QStringLiteral("#%1%2%3")
                                 .arg(v, 2, 16, QLatin1Char('0'))
                                 .arg(255 - v, 2, 16, QLatin1Char('0'))
                                 .arg((v * 7) % 256, 2, 16, QLatin1Char('0'))
                                 .toUpper();
        ASSERT_EQ(colorHexString(colorFromHexText(text)), text);
    }
}

TEST_F(ThemeColoursTest, HexStringsCutTowardsZero) {
    EXPECT_EQ(colorHexString(Qt::white), QStringLiteral("#FFFFFF"));
    // 0.5 x 255 = 127.5: cut to 7F, where rounding would give 80.
    EXPECT_EQ(colorHexString(QColor::fromRgbF(0.5f, 0.0f, 1.0f)), QStringLiteral("#7F00FF"));
    // The alpha plays no part.
    EXPECT_EQ(colorHexString(rgba(10, 132, 255, 0.3)), QStringLiteral("#0A84FF"));
    // A colour without an RGB form.
    EXPECT_EQ(colorHexString(QColor()), QStringLiteral("#2C2C2E"));
}

// --- the shelf theme ----------------------------------------------------------------

TEST_F(ThemeColoursTest, TheOpaqueThemeIsDarkByItsColoursLuminance) {
    defaults().set(QStringLiteral("KestrupTheme"), QStringLiteral("opaque"));
    setAppearance(Appearance::dark);
    defaults().set(QStringLiteral("ShelfOpaqueColorHex"), QStringLiteral("F0F0F0"));
    EXPECT_FALSE(shelfThemeIsDark());
    defaults().set(QStringLiteral("ShelfOpaqueColorHex"), QStringLiteral("#2C2C2E"));
    setAppearance(Appearance::light);
    EXPECT_TRUE(shelfThemeIsDark());
}

TEST_F(ThemeColoursTest, OtherThemesFollowTheViewsAppearance) {
    QWidget window;
    QWidget view(&window);
    setAppearance(Appearance::dark);
    EXPECT_TRUE(shelfThemeIsDark());
    EXPECT_TRUE(shelfThemeIsDark(&view));
    appearance::AppearanceCenter::shared().setViewAppearance(&window, Appearance::light);
    EXPECT_FALSE(shelfThemeIsDark(&view));
    appearance::AppearanceCenter::shared().setViewAppearance(&window, std::nullopt);
}

struct OverlayCase {
    std::string name;
    std::optional<QString> theme;
    std::optional<QString> style;
    Appearance appearance;
    QColor expected;
};

class TintOverlayTest : public test::GlassTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(TintOverlayTest, FollowsTheThemeTable) {
    const OverlayCase& c = GetParam();
    if (c.theme)
        defaults().set(QStringLiteral("KestrupTheme"), *c.theme);
    if (c.style)
        defaults().set(QStringLiteral("DockInspiredStylePref"), *c.style);
    defaults().set(QStringLiteral("ShelfOpaqueColorHex"), QStringLiteral("#336699"));
    setAppearance(c.appearance);
    EXPECT_TRUE(sameColor(shelfThemeTintOverlayColor(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, TintOverlayTest,
    ::testing::Values(OverlayCase{"opaque", QStringLiteral("opaque"), std::nullopt, Appearance::dark,
                                  QColor(0x33, 0x66, 0x99)},
                      OverlayCase{"transparent dark", QStringLiteral("transparent"), std::nullopt,
                                  Appearance::dark, rgba(255, 255, 255, 0.18)},
                      OverlayCase{"transparent light", QStringLiteral("transparent"), std::nullopt,
                                  Appearance::light, rgba(0, 0, 0, 0.22)},
                      OverlayCase{"default style dark", std::nullopt, std::nullopt, Appearance::dark,
                                  rgba(255, 255, 255, 0.5)},
                      OverlayCase{"default style light", QStringLiteral("dockInspired"),
                                  QStringLiteral("default"), Appearance::light, rgba(0, 0, 0, 0.55)},
                      OverlayCase{"semi-translucent dark", QStringLiteral("dockInspired"),
                                  QStringLiteral("semiTranslucent"), Appearance::dark,
                                  rgba(255, 255, 255, 0.68)},
                      OverlayCase{"semi-translucent light", QStringLiteral("dockInspired"),
                                  QStringLiteral("semiTranslucent"), Appearance::light, rgba(0, 0, 0, 0.72)},
                      OverlayCase{"opaque style dark", QStringLiteral("dockInspired"),
                                  QStringLiteral("opaque"), Appearance::dark, rgba(255, 255, 255, 0.72)},
                      OverlayCase{"opaque style light", QStringLiteral("dockInspired"),
                                  QStringLiteral("opaque"), Appearance::light, rgba(0, 0, 0, 0.78)},
                      OverlayCase{"unknown theme is Dock-inspired", QStringLiteral("neon"),
                                  QStringLiteral("semiTranslucent"), Appearance::dark,
                                  rgba(255, 255, 255, 0.68)},
                      OverlayCase{"capitalised style is the default", QStringLiteral("dockInspired"),
                                  QStringLiteral("Opaque"), Appearance::light, rgba(0, 0, 0, 0.55)}),
    test::namedByLabel);

class DockInspiredOverlayTest : public test::GlassTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(DockInspiredOverlayTest, FollowsTheStyleTable) {
    const OverlayCase& c = GetParam();
    if (c.style)
        defaults().set(QStringLiteral("DockInspiredStylePref"), *c.style);
    // The appearance is the argument, not the application's.
    setAppearance(c.appearance == Appearance::dark ? Appearance::light : Appearance::dark);
    EXPECT_TRUE(sameColor(dockInspiredOverlayColor(c.appearance), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, DockInspiredOverlayTest,
    ::testing::Values(OverlayCase{"default dark", std::nullopt, QStringLiteral("default"), Appearance::dark,
                                  rgba(0, 0, 0, 0)},
                      OverlayCase{"default light", std::nullopt, std::nullopt, Appearance::light,
                                  rgba(0, 0, 0, 0)},
                      OverlayCase{"semi-translucent dark", std::nullopt, QStringLiteral("semiTranslucent"),
                                  Appearance::dark, rgba(0, 0, 0, 0.24)},
                      OverlayCase{"semi-translucent light", std::nullopt, QStringLiteral("semiTranslucent"),
                                  Appearance::light, rgba(255, 255, 255, 0.20)},
                      OverlayCase{"opaque dark", std::nullopt, QStringLiteral("opaque"), Appearance::dark,
                                  rgba(0, 0, 0, 0.28)},
                      OverlayCase{"opaque light", std::nullopt, QStringLiteral("opaque"), Appearance::light,
                                  rgba(255, 255, 255, 0.22)}),
    test::namedByLabel);

TEST_F(ThemeColoursTest, UnstoredSettingsUseTheirProcessWideValues) {
    settingValues().KestrupTheme.set(QStringLiteral("opaque"));
    settingValues().ShelfOpaqueColorHex.set(QStringLiteral("#F0F0F0"));
    settingValues().DockInspiredStylePref.set(QStringLiteral("opaque"));
    EXPECT_TRUE(sameColor(shelfThemeTintOverlayColor(), QColor(0xF0, 0xF0, 0xF0)));
    EXPECT_EQ(dockInspiredStyle(), 2);
    // A stored text wins over the value.
    defaults().set(QStringLiteral("DockInspiredStylePref"), QStringLiteral("semiTranslucent"));
    EXPECT_EQ(dockInspiredStyle(), 1);
}

TEST_F(ThemeColoursTest, TintingColoursOnlyTheOpaquePixels) {
    QImage image(4, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, rgba(255, 0, 0, 0.5));
    const QImage tinted = tintedImage(image, QColor(0, 0, 255), 0.84);
    EXPECT_EQ(tinted.size(), image.size());
    const QColor opaque = tinted.pixelColor(0, 0);
    EXPECT_NEAR(opaque.redF(), 0.16, 0.01);
    EXPECT_NEAR(opaque.blueF(), 0.84, 0.01);
    EXPECT_NEAR(opaque.alphaF(), 1.0, 0.01);
    // Half-covered pixels keep their coverage.
    EXPECT_NEAR(tinted.pixelColor(1, 0).alphaF(), 0.5, 0.01);
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 0);
    // The original is untouched.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST_F(ThemeColoursTest, AccessibilityInfoSetsOnlyWhatIsGiven) {
    QWidget view;
    setAccessibilityInfo(&view, QStringLiteral("Files"), QAccessible::List,
                         QStringLiteral("The shelf's items"));
    setAccessibilityInfo(&view, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Files"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("The shelf's items"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Files"));

    setAccessibilityInfo(&view, QStringLiteral("Screenshots"), std::nullopt, std::nullopt);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Screenshots"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("The shelf's items"));
}

TEST_F(ThemeColoursTest, TheAccentColourIsThePalettesHighlight) {
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 40, 90));
    QApplication::setPalette(palette);
    EXPECT_EQ(accentColor(), QColor(200, 40, 90));
    QApplication::setPalette(saved);
}

} // namespace
} // namespace kestrup
