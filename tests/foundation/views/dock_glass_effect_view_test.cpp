#include "app/foundation/views/dock_glass_effect_view.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "tests/foundation/views/glass_test_support.h"

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

using Parameters = KestrupPostTahoeDockGlassEffectView::Parameters;

class DockGlassEffectViewTest : public test::GlassTest {};

DockGlassTuning distinctTuning() {
    return {0.11, 0.23, 0.96, 4.5, 15, 0.87, 1.3};
}

struct ModeCase {
    std::string name;
    std::optional<QString> mode;
    double blurPercent;
    bool readability;
    Parameters expected;
};

Parameters dark(double fillAlpha, double blur) {
    Parameters p;
    p.m_fillAlpha = fillAlpha;
    p.m_blur = blur;
    return p;
}

Parameters light(double fillAlpha, double blur) {
    Parameters p;
    p.m_fillAlpha = fillAlpha;
    p.m_black = 0.1;
    p.m_white = 0.9;
    p.m_blur = blur;
    p.m_faceSaturation = 1.3;
    p.m_maxLuma = 1.0;
    return p;
}

Parameters tunable() {
    Parameters p;
    p.m_fillAlpha = 0.11;
    p.m_black = 0.23;
    p.m_white = 0.96;
    p.m_blur = 4.5;
    p.m_bleed = 15;
    p.m_bleedBlack = 0.87;
    p.m_bleedSaturation = 1.3;
    p.m_faceSaturation.reset();
    p.m_maxLuma.reset();
    p.m_usesRaisedSurface = false;
    p.m_warpStrength.reset();
    p.m_warpWidth.reset();
    return p;
}

class DockParametersTest : public test::GlassTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DockParametersTest, FollowTheModeTable) {
    const ModeCase& c = GetParam();
    const Parameters p = KestrupPostTahoeDockGlassEffectView::parametersForMode(
        c.mode, c.blurPercent, c.readability, distinctTuning());
    EXPECT_NEAR(p.m_fillAlpha, c.expected.m_fillAlpha, 1e-12);
    EXPECT_NEAR(p.m_blur, c.expected.m_blur, 1e-12);
    // Everything else exactly.
    Parameters same = p;
    same.m_fillAlpha = c.expected.m_fillAlpha;
    same.m_blur = c.expected.m_blur;
    EXPECT_TRUE(same == c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DockParametersTest,
    ::testing::Values(ModeCase{"dark", QStringLiteral("dark"), 100, false, dark(0.02, 1.0)},
                      ModeCase{"dark readable", QStringLiteral("dark"), 100, true, dark(0.03, 1.1)},
                      ModeCase{"light", QStringLiteral("light"), 40, false, light(0.05, 0.4)},
                      ModeCase{"light readable", QStringLiteral("light"), 100, true, light(0.06, 1.1)},
                      ModeCase{"blur above the range", QStringLiteral("dark"), 250, false, dark(0.02, 2.0)},
                      ModeCase{"blur above the range readable", QStringLiteral("light"), 250, true,
                               light(0.06, 2.2)},
                      ModeCase{"blur below the range", QStringLiteral("dark"), -5, false, dark(0.02, 0.0)},
                      ModeCase{"blur not a number", QStringLiteral("dark"),
                               std::numeric_limits<double>::quiet_NaN(), false, dark(0.02, 1.0)},
                      ModeCase{"tunable", QStringLiteral("tunable"), 100, true, tunable()},
                      ModeCase{"no mode", std::nullopt, 100, false, tunable()},
                      ModeCase{"capitalised mode is tunable", QStringLiteral("Dark"), 100, false, tunable()}),
    test::namedByLabel);

TEST_F(DockGlassEffectViewTest, TheTunableModeFeedsTheSettingsAndNoRefraction) {
    const QVariantMap values = KestrupPostTahoeDockGlassEffectView::filterValues(tunable(), QSizeF(300, 80));
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputFaceColorMatrixBlack")).toDouble(), 0.23);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputFaceColorMatrixWhite")).toDouble(), 0.96);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputBlurRadius")).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputBleedAmount")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputBleedHeight")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputBleedColorMatrixBlack")).toDouble(), 0.87);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputBleedColorMatrixSaturation")).toDouble(), 1.3);
    const QColor fill = values.value(QStringLiteral("inputFaceColorMatrixFillColor")).value<QColor>();
    EXPECT_TRUE(test::sameColor(fill, test::rgba(255, 255, 255, 0.11)));
    for (const char* absent :
         {"inputFaceColorMatrixSaturation", "inputFaceColorMatrixMaxLuma", "inputFaceColorMatrixMaxLumaSDR",
          "inputFaceOpacity", "inputBlurOpacity0", "inputInnerRefractionAmount", "inputRefractionDistance0"})
        EXPECT_FALSE(values.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(values.size(), 9);
}

struct WarpCase {
    std::string name;
    QSizeF size;
    double amount;
    double height;
};

class DockRefractionTest : public test::GlassTest, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(DockRefractionTest, ScalesWithTheSmallerSideUpToItsCaps) {
    const Parameters p = dark(0.02, 1.0);
    const QVariantMap values = KestrupPostTahoeDockGlassEffectView::filterValues(p, GetParam().size);
    EXPECT_NEAR(values.value(QStringLiteral("inputInnerRefractionAmount")).toDouble(), GetParam().amount,
                1e-9);
    EXPECT_NEAR(values.value(QStringLiteral("inputInnerRefractionHeight")).toDouble(), GetParam().height,
                1e-9);
    EXPECT_EQ(values.value(QStringLiteral("inputOuterRefractionAmount")), QVariant(0));
    EXPECT_EQ(values.value(QStringLiteral("inputOuterRefractionHeight")), QVariant(0));
    EXPECT_EQ(values.value(QStringLiteral("inputRefractionDistance0")), QVariant(-1));
    EXPECT_EQ(values.value(QStringLiteral("inputRefractionDistance1")), QVariant(0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DockRefractionTest,
                         ::testing::Values(WarpCase{"300 by 80", QSizeF(300, 80), -38.4, 12.8},
                                           WarpCase{"300 by 200 capped", QSizeF(300, 200), -60, 20},
                                           WarpCase{"80 by 300 uses the width", QSizeF(80, 300), -38.4, 12.8},
                                           WarpCase{"empty", QSizeF(0, 0), 0, 0},
                                           WarpCase{"negative size counts as none", QSizeF(-10, 50), 0, 0}),
                         test::namedByLabel);

TEST_F(DockGlassEffectViewTest, TheRaisedSurfaceAddsOpacitiesAndClampsTheWarp) {
    Parameters p = dark(0.02, 1.0);
    p.m_warpStrength = 3.0; // clamped to 1
    p.m_warpWidth = -1.0;   // clamped to 0
    QVariantMap values = KestrupPostTahoeDockGlassEffectView::filterValues(p, QSizeF(100, 40));
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputInnerRefractionAmount")).toDouble(), -40);
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputInnerRefractionHeight")).toDouble(), 0);
    EXPECT_EQ(values.value(QStringLiteral("inputFaceOpacity")), QVariant(1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values.value(QStringLiteral("inputBlurOpacity%1").arg(i)), QVariant(1));
    EXPECT_EQ(values.value(QStringLiteral("inputBleedColorMatrixWhite")), QVariant(1));
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("inputFaceColorMatrixMaxLumaSDR")).toDouble(), 0.85);

    // A warp value that is not finite turns the refraction off, not the surface.
    p.m_warpWidth = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(p.warpOverrideActive());
    values = KestrupPostTahoeDockGlassEffectView::filterValues(p, QSizeF(100, 40));
    EXPECT_FALSE(values.contains(QStringLiteral("inputInnerRefractionAmount")));
    EXPECT_TRUE(values.contains(QStringLiteral("inputFaceOpacity")));
}

TEST_F(DockGlassEffectViewTest, TakesModeBlurSourceAndReadabilityFromItsOwner) {
    settingValues().ShelfDockGlassBlurPercent.set(50);
    settingValues().DropShelfDockGlassBlurPercent.set(150);
    KestrupShelfAdaptiveGlassView owner;
    ShelfGlassConfiguration record;
    record.m_usesClearStyle = true;
    record.m_subvariant = QStringLiteral("dock");
    record.m_overrideMode = QStringLiteral("light");
    owner.applyConfiguration(false, false, record, std::nullopt, std::nullopt, std::nullopt, Qt::transparent,
                             VisualEffectMaterial::hudWindow);

    KestrupPostTahoeDockGlassEffectView glass;
    glass.setStyle(GlassEffectStyle::regular);
    glass.setTintColor(QColor(Qt::red));
    EXPECT_TRUE(glass.applyEffectProperties(owner));
    EXPECT_EQ(glass.style(), GlassEffectStyle::clear);
    EXPECT_FALSE(glass.tintColor().has_value());
    EXPECT_DOUBLE_EQ(glass.dockParameters().m_blur, 0.5);
    EXPECT_DOUBLE_EQ(glass.dockParameters().m_fillAlpha, 0.05);
    EXPECT_FALSE(glass.applyEffectProperties(owner)) << "unchanged parameters need no layout";

    owner.setUsesDropShelfDockGlassBlur(true);
    owner.setUsesAutoHideRevealReadability(true);
    EXPECT_TRUE(glass.applyEffectProperties(owner));
    EXPECT_NEAR(glass.dockParameters().m_blur, 1.65, 1e-12);
    EXPECT_DOUBLE_EQ(glass.dockParameters().m_fillAlpha, 0.06);
}

} // namespace
} // namespace kestrup
