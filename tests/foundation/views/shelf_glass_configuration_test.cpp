#include "app/foundation/views/shelf_glass_configuration.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "tests/foundation/views/glass_test_support.h"

#include <QFile>
#include <QPalette>
#include <QWidget>

#include <sys/xattr.h>

namespace kestrup {
namespace {

using appearance::Appearance;
using capabilities::Capability;
using test::rgba;
using test::sameColor;
using V = ShelfLiquidGlassVariant;

class ShelfGlassConfigurationTest : public test::GlassTest {
protected:
    void setVariants(const QString& light, const QString& dark) {
        defaults().set(QStringLiteral("ShelfLiquidGlassLightVariant"), light);
        defaults().set(QStringLiteral("ShelfLiquidGlassDarkVariant"), dark);
    }
};

// --- reading the glass settings ----------------------------------------------------

TEST_F(ShelfGlassConfigurationTest, ResolvesTheVariantOfEachAppearance) {
    // Nothing stored: the settings' defaults.
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::light), V::dockLight);
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::dark), V::dockDark);

    setVariants(QStringLiteral("dockClean"), QStringLiteral("private11"));
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::light), V::blur);
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::dark), V::clearPlus);
    // Without an appearance, the application's.
    setAppearance(Appearance::dark);
    EXPECT_EQ(resolvedLiquidGlassVariant(std::nullopt), V::clearPlus);

    // A text that is no variant's stored string: the appearance's Dock variant.
    setVariants(QStringLiteral("blur"), QStringLiteral("DockDarkGlass"));
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::light), V::dockLight);
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::dark), V::dockDark);

    // Nothing stored: the process-wide value.
    defaults().remove(QStringLiteral("ShelfLiquidGlassLightVariant"));
    settingValues().ShelfLiquidGlassLightVariant.set(QStringLiteral("tinted"));
    EXPECT_EQ(resolvedLiquidGlassVariant(Appearance::light), V::tinted);
}

TEST_F(ShelfGlassConfigurationTest, TheAppThemeForcesAnAppearanceOnlyWhenSpelledExactly) {
    setVariants(QStringLiteral("clear"), QStringLiteral("deepGlass"));
    EXPECT_EQ(appThemeLiquidGlassVariant(Appearance::light), V::clear);
    defaults().set(QStringLiteral("AppTheme"), QStringLiteral("Dark"));
    EXPECT_EQ(appThemeLiquidGlassVariant(Appearance::light), V::deep);
    defaults().set(QStringLiteral("AppTheme"), QStringLiteral("Light"));
    EXPECT_EQ(appThemeLiquidGlassVariant(Appearance::dark), V::clear);
    defaults().set(QStringLiteral("AppTheme"), QStringLiteral("light"));
    EXPECT_EQ(appThemeLiquidGlassVariant(Appearance::dark), V::deep);
}

TEST_F(ShelfGlassConfigurationTest, GlassIsOnByItsBooleanElseByThemeAndCompositor) {
    struct Case {
        const char* name;
        QVariant stored;
        std::optional<QString> theme;
        bool compositor;
        bool expected;
    };
    const Case cases[] = {
        {"default theme with a compositor", {}, std::nullopt, true, true},
        {"default theme without one", {}, std::nullopt, false, false},
        {"opaque theme", {}, QStringLiteral("opaque"), true, false},
        {"stored true without a compositor", true, QStringLiteral("opaque"), false, true},
        {"stored false", false, std::nullopt, true, false},
        // Only a Boolean counts; anything else is the default.
        {"stored number", 0, std::nullopt, true, true},
        {"stored text", QStringLiteral("NO"), std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        defaults().set(QStringLiteral("ShelfLiquidGlassEnabled"), c.stored);
        defaults().set(QStringLiteral("KestrupTheme"), c.theme ? QVariant(*c.theme) : QVariant());
        setCapability(Capability::glassView, c.compositor);
        EXPECT_EQ(isShelfLiquidGlassEnabled(), c.expected) << c.name;
    }
}

TEST_F(ShelfGlassConfigurationTest, TheDockGlassVariantNeedsTheDockEffectView) {
    setCapability(Capability::glassView, true);
    setVariants(QStringLiteral("dockLightGlass"), QStringLiteral("appleDockGlass"));
    EXPECT_FALSE(usesDockGlassVariant(Appearance::dark));
    setCapability(Capability::dockEffectView, true);
    EXPECT_TRUE(usesDockGlassVariant(Appearance::dark));
    EXPECT_TRUE(usesDockGlassVariant(Appearance::light));
    setVariants(QStringLiteral("dockClean"), QStringLiteral("appleDockGlass"));
    EXPECT_FALSE(usesDockGlassVariant(Appearance::light));
    defaults().set(QStringLiteral("ShelfLiquidGlassEnabled"), false);
    EXPECT_FALSE(usesDockGlassVariant(Appearance::dark));
}

TEST_F(ShelfGlassConfigurationTest, ReadsTheTintAndOpaqueColours) {
    EXPECT_EQ(liquidGlassTintColor(), QColor(0x0A, 0x84, 0xFF));
    EXPECT_EQ(shelfOpaqueColor(), QColor(0x2C, 0x2C, 0x2E));
    defaults().set(QStringLiteral("ShelfLiquidGlassTintHex"), QStringLiteral(" #ff8800"));
    EXPECT_EQ(liquidGlassTintColor(), QColor(0xFF, 0x88, 0x00));
}

// --- the two records -------------------------------------------------------------------

ShelfGlassConfiguration record(bool clearStyle, std::optional<int> variant, const QColor& tint,
                               double overlay, std::optional<QString> mode = std::nullopt) {
    ShelfGlassConfiguration r;
    r.m_usesClearStyle = clearStyle;
    r.m_privateVariant = variant;
    if (variant) {
        r.m_scrimState = 0;
        r.m_subduedState = 0;
    }
    r.m_tintColor = tint;
    r.m_overlayAlpha = overlay;
    if (mode) {
        r.m_subvariant = QStringLiteral("dock");
        r.m_overrideMode = mode;
    }
    return r;
}

::testing::AssertionResult sameRecord(const ShelfGlassConfiguration& actual,
                                      const ShelfGlassConfiguration& expected) {
    ShelfGlassConfiguration a = actual;
    a.m_tintColor = expected.m_tintColor;
    if (!(a == expected))
        return ::testing::AssertionFailure()
               << "records differ: clear " << actual.m_usesClearStyle << " variant "
               << actual.m_privateVariant.value_or(-1) << " overlay " << actual.m_overlayAlpha
               << " subvariant " << actual.m_subvariant.value_or(QStringLiteral("nil")).toStdString()
               << " mode " << actual.m_overrideMode.value_or(QStringLiteral("nil")).toStdString();
    return sameColor(actual.m_tintColor, expected.m_tintColor);
}

struct RecordCase {
    std::string name;
    QString stored;
    Appearance appearance;
    bool dockEffectView;
    ShelfGlassConfiguration expected;
};

const QColor kAutomaticTint = rgba(1, 2, 3, 0.4);
const QColor kTint = QColor(0x0A, 0x84, 0xFF);
const QColor kOpaque = QColor(0x33, 0x66, 0x99);
const QColor kClear = rgba(0, 0, 0, 0);

class DockInspiredRecordTest : public ShelfGlassConfigurationTest,
                               public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DockInspiredRecordTest, FollowsTheVariantTable) {
    const RecordCase& c = GetParam();
    setVariants(c.stored, c.stored);
    setCapability(Capability::dockEffectView, c.dockEffectView);
    EXPECT_TRUE(sameRecord(dockInspiredGlassConfiguration(c.appearance, kAutomaticTint, kTint), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, DockInspiredRecordTest,
    ::testing::Values(
        RecordCase{"automatic", QStringLiteral("automatic"), Appearance::light, false,
                   record(false, 0, kAutomaticTint, 0)},
        RecordCase{"clear", QStringLiteral("clear"), Appearance::dark, false, record(true, 1, kClear, 0)},
        RecordCase{"blur", QStringLiteral("dockClean"), Appearance::light, false, record(true, 2, kClear, 0)},
        RecordCase{"control", QStringLiteral("control"), Appearance::dark, false,
                   record(false, 19, kClear, 0)},
        RecordCase{"tinted light", QStringLiteral("tinted"), Appearance::light, false,
                   record(false, 0, rgba(0x0A, 0x84, 0xFF, 0.72), 0.12)},
        RecordCase{"tinted dark", QStringLiteral("tinted"), Appearance::dark, false,
                   record(false, 0, rgba(0x0A, 0x84, 0xFF, 0.72), 0.16)},
        RecordCase{"clear plus", QStringLiteral("private11"), Appearance::light, false,
                   record(true, 11, kClear, 0)},
        RecordCase{"deep light", QStringLiteral("deepGlass"), Appearance::light, false,
                   record(false, 0, rgba(255, 255, 255, 0.22), 0.06)},
        RecordCase{"deep dark", QStringLiteral("deepGlass"), Appearance::dark, false,
                   record(false, 0, rgba(0, 0, 0, 0.48), 0.12)},
        RecordCase{"apple dock", QStringLiteral("appleDockGlass"), Appearance::dark, false,
                   record(true, std::nullopt, kClear, 0, QStringLiteral("tunable"))},
        RecordCase{"dock dark", QStringLiteral("dockDarkGlass"), Appearance::dark, true,
                   record(true, std::nullopt, kClear, 0, QStringLiteral("dark"))},
        RecordCase{"dock light", QStringLiteral("dockLightGlass"), Appearance::light, false,
                   record(true, std::nullopt, kClear, 0, QStringLiteral("light"))}),
    test::namedByLabel);

class OpaqueRecordTest : public ShelfGlassConfigurationTest,
                         public ::testing::WithParamInterface<RecordCase> {};

TEST_P(OpaqueRecordTest, FollowsTheVariantTable) {
    const RecordCase& c = GetParam();
    setVariants(c.stored, c.stored);
    setCapability(Capability::dockEffectView, c.dockEffectView);
    EXPECT_TRUE(sameRecord(opaqueGlassConfiguration(c.appearance, kOpaque, kTint), c.expected));
}

const QColor kSurface = rgba(0x33, 0x66, 0x99, 0.92);

INSTANTIATE_TEST_SUITE_P(
    Variants, OpaqueRecordTest,
    ::testing::Values(
        RecordCase{"automatic", QStringLiteral("automatic"), Appearance::light, false,
                   record(false, 0, kSurface, 0.72)},
        RecordCase{"clear", QStringLiteral("clear"), Appearance::light, false,
                   record(true, 1, kSurface, 0.78)},
        RecordCase{"blur", QStringLiteral("dockClean"), Appearance::dark, false,
                   record(true, 2, kSurface, 0.72)},
        RecordCase{"control", QStringLiteral("control"), Appearance::light, false,
                   record(false, 19, kSurface, 0.7)},
        RecordCase{"tinted", QStringLiteral("tinted"), Appearance::dark, false,
                   record(false, 0, rgba(0x0A, 0x84, 0xFF, 0.9), 0.7)},
        RecordCase{"clear plus", QStringLiteral("private11"), Appearance::dark, false,
                   record(true, 11, kSurface, 0.72)},
        // 42 % of the way to opaque black, the alpha included.
        RecordCase{"deep", QStringLiteral("deepGlass"), Appearance::light, false,
                   record(false, 0,
                          QColor::fromRgbF(0.2f * 0.58f, 0.4f * 0.58f, 0.6f * 0.58f, 0.92f * 0.58f + 0.42f),
                          0.72)},
        RecordCase{"dock without the effect view", QStringLiteral("dockDarkGlass"), Appearance::dark, false,
                   record(true, std::nullopt, kSurface, 0.72, QStringLiteral("dark"))},
        RecordCase{"dock with the effect view", QStringLiteral("appleDockGlass"), Appearance::light, true,
                   record(true, std::nullopt, kClear, 0, QStringLiteral("tunable"))}),
    test::namedByLabel);

// --- configuring views -----------------------------------------------------------------

TEST_F(ShelfGlassConfigurationTest, TheDockInspiredThemeShowsDockGlassWhereACompositorRuns) {
    setCapability(Capability::glassView, true);
    setAppearance(Appearance::dark);
    KestrupShelfAdaptiveGlassView view;
    configureShelfGlass(&view, true);
    EXPECT_TRUE(view.glassEnabled());
    EXPECT_EQ(view.privateGlassSubvariant(), QStringLiteral("dock"));
    EXPECT_EQ(view.dockGlassOverrideMode(), QStringLiteral("dark"));
    EXPECT_FALSE(view.glassBackdropView().isHidden());
    EXPECT_TRUE(view.fallbackView().isHidden());
    ASSERT_NE(view.glassViewStorage(), nullptr);
    EXPECT_EQ(view.glassViewStorage()->style(), GlassEffectStyle::clear);
    EXPECT_TRUE(view.showsTranslucentBackground());
}

TEST_F(ShelfGlassConfigurationTest, WithoutACompositorTheMaterialOfTheStyleShows) {
    setCapability(Capability::glassView, false);
    setAppearance(Appearance::light);
    defaults().set(QStringLiteral("DockInspiredStylePref"), QStringLiteral("semiTranslucent"));
    KestrupShelfAdaptiveGlassView view;
    configureShelfGlass(&view, true);
    EXPECT_FALSE(view.glassEnabled());
    EXPECT_EQ(view.glassViewStorage(), nullptr);
    EXPECT_TRUE(view.glassBackdropView().isHidden());
    EXPECT_FALSE(view.fallbackView().isHidden());
    EXPECT_EQ(view.fallbackView().material(), VisualEffectMaterial::headerView);
    EXPECT_TRUE(sameColor(view.fallbackView().backgroundColor(), rgba(255, 255, 255, 0.20)));
    // Without a compositor nothing may be translucent.
    EXPECT_FALSE(view.showsTranslucentBackground());
}

TEST_F(ShelfGlassConfigurationTest, GlassNotRequestedClearsTheDockLook) {
    setCapability(Capability::glassView, true);
    setAppearance(Appearance::dark);
    defaults().set(QStringLiteral("DockInspiredStylePref"), QStringLiteral("opaque"));
    KestrupShelfAdaptiveGlassView view;
    configureShelfGlass(&view, true);
    ASSERT_EQ(view.privateGlassSubvariant(), QStringLiteral("dock"));
    configureShelfGlass(&view, false);
    EXPECT_FALSE(view.glassEnabled());
    EXPECT_FALSE(view.privateGlassSubvariant().has_value());
    EXPECT_FALSE(view.dockGlassOverrideMode().has_value());
    EXPECT_TRUE(view.glassBackdropView().isHidden());
    EXPECT_EQ(view.tintOverlayView().alpha(), 0);
    EXPECT_FALSE(view.fallbackView().isHidden());
    EXPECT_EQ(view.fallbackView().material(), VisualEffectMaterial::windowBackground);
    EXPECT_TRUE(sameColor(view.fallbackView().backgroundColor(), rgba(0, 0, 0, 0.28)));
}

TEST_F(ShelfGlassConfigurationTest, TheAutomaticTintComesFromTheFallbackColour) {
    setCapability(Capability::glassView, true);
    setVariants(QStringLiteral("automatic"), QStringLiteral("automatic"));
    struct Case {
        Appearance appearance;
        QString style;
        QColor tint;
    };
    const Case cases[] = {
        {Appearance::dark, QStringLiteral("default"), rgba(0, 0, 0, 0.36)},
        {Appearance::light, QStringLiteral("default"), rgba(255, 255, 255, 0.3)},
        {Appearance::dark, QStringLiteral("semiTranslucent"), rgba(0, 0, 0, 0.58)},
        {Appearance::light, QStringLiteral("opaque"), rgba(255, 255, 255, 0.58)},
    };
    for (const Case& c : cases) {
        setAppearance(c.appearance);
        defaults().set(QStringLiteral("DockInspiredStylePref"), c.style);
        KestrupShelfAdaptiveGlassView view;
        configureShelfGlass(&view, true);
        ASSERT_TRUE(view.glassTintColor().has_value());
        EXPECT_TRUE(sameColor(*view.glassTintColor(), c.tint)) << c.style.toStdString();
    }
}

TEST_F(ShelfGlassConfigurationTest, APlainMaterialViewTakesTheDockInspiredMaterial) {
    setAppearance(Appearance::dark);
    defaults().set(QStringLiteral("DockInspiredStylePref"), QStringLiteral("semiTranslucent"));
    VisualEffectView material;
    configureShelfGlass(&material, true);
    EXPECT_EQ(material.material(), VisualEffectMaterial::headerView);
    EXPECT_EQ(material.state(), VisualEffectState::active);
    EXPECT_TRUE(sameColor(material.backgroundColor(), rgba(0, 0, 0, 0.24)));
    // Any other view is left alone.
    QWidget other;
    const QPalette before = other.palette();
    configureShelfGlass(&other, true);
    EXPECT_EQ(other.palette(), before);
}

TEST_F(ShelfGlassConfigurationTest, TheOpaqueThemeIsASolidColourWithoutGlass) {
    setCapability(Capability::glassView, false);
    defaults().set(QStringLiteral("ShelfOpaqueColorHex"), QStringLiteral("#336699"));
    KestrupShelfAdaptiveGlassView view;
    view.resize(120, 40);
    configureShelfChromeBackground(&view);
    EXPECT_FALSE(view.glassEnabled());
    EXPECT_TRUE(view.usesSolidFallback());
    EXPECT_TRUE(view.fallbackView().isHidden());
    EXPECT_TRUE(view.glassBackdropView().isHidden());
    EXPECT_EQ(view.layerBackgroundColor(), kOpaque);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(60, 20), kOpaque);

    QWidget plain;
    configureShelfChromeBackground(&plain);
    EXPECT_TRUE(plain.autoFillBackground());
    EXPECT_EQ(plain.palette().color(QPalette::Window), kOpaque);
}

TEST_F(ShelfGlassConfigurationTest, TheOpaqueThemeWithTintedGlass) {
    setCapability(Capability::glassView, true);
    setAppearance(Appearance::light);
    setVariants(QStringLiteral("tinted"), QStringLiteral("tinted"));
    KestrupShelfAdaptiveGlassView view;
    configureShelfChromeBackground(&view);
    EXPECT_TRUE(view.glassEnabled());
    EXPECT_FALSE(view.glassUsesClearStyle());
    ASSERT_NE(view.glassViewStorage(), nullptr);
    EXPECT_EQ(view.glassViewStorage()->style(), GlassEffectStyle::regular);
    EXPECT_TRUE(sameColor(*view.glassTintColor(), rgba(0x0A, 0x84, 0xFF, 0.9)));
    EXPECT_TRUE(sameColor(view.glassOverlayColor(), rgba(0x0A, 0x84, 0xFF, 0.9)));
    EXPECT_DOUBLE_EQ(view.tintOverlayView().alpha(), 0.7);
    EXPECT_EQ(view.fallbackView().material(), VisualEffectMaterial::windowBackground);
    EXPECT_TRUE(view.fallbackView().isHidden());
    EXPECT_EQ(view.layerBackgroundColor().alpha(), 0);
}

// --- extended attributes -----------------------------------------------------------------

TEST_F(ShelfGlassConfigurationTest, ReadsExtendedAttributesAsUserAttributes) {
    const QString path = writeFile(QStringLiteral("Downloads/photo.png"), "png");
    const QUrl url = QUrl::fromLocalFile(path);
    const QString name = QStringLiteral("com.wrenfold.kestrup.clop.optimised");

    ExtendedAttributeRead read = extendedAttributeData(url, name);
    EXPECT_FALSE(read.m_data.has_value());
    EXPECT_EQ(read.m_error, 0);

    const QByteArray value("1");
    if (::setxattr(QFile::encodeName(path).constData(), "user.com.wrenfold.kestrup.clop.optimised",
                   value.constData(), size_t(value.size()), 0) != 0)
        GTEST_SKIP() << "the test folder's file system takes no user attributes";
    read = extendedAttributeData(url, name);
    EXPECT_EQ(read.m_data, value);
    EXPECT_EQ(extendedAttributeData(url, QStringLiteral("user.") + name).m_data, value);

    // A file that does not exist cannot be sized either: no data, no error.
    read = extendedAttributeData(QUrl::fromLocalFile(path + QStringLiteral(".missing")), name);
    EXPECT_FALSE(read.m_data.has_value());
    EXPECT_EQ(read.m_error, 0);
}

} // namespace
} // namespace kestrup
