#include "app/foundation/views/adaptive_glass_view.h"

#include "app/foundation/log.h"
#include "app/foundation/notification_names.h"
#include "app/foundation/views/dock_glass_effect_view.h"
#include "app/foundation/views/refraction_border.h"
#include "platform/dispatch/dispatch.h"
#include "tests/foundation/views/glass_test_support.h"

namespace kestrup {
namespace {

using appearance::Appearance;
using capabilities::Capability;
using test::rgba;
using test::sameColor;

ShelfGlassConfiguration dockRecord(const QString& mode) {
    ShelfGlassConfiguration record;
    record.m_usesClearStyle = true;
    record.m_subvariant = QStringLiteral("dock");
    record.m_overrideMode = mode;
    return record;
}

ShelfGlassConfiguration plainRecord(const QColor& tint = Qt::transparent, double overlay = 0) {
    ShelfGlassConfiguration record;
    record.m_privateVariant = 0;
    record.m_scrimState = 0;
    record.m_subduedState = 0;
    record.m_tintColor = tint;
    record.m_overlayAlpha = overlay;
    return record;
}

void configure(KestrupShelfAdaptiveGlassView& view, bool glassEnabled, const ShelfGlassConfiguration& record,
               bool solid = false, const QColor& fallback = Qt::transparent) {
    view.applyConfiguration(glassEnabled, solid, record, std::nullopt, std::nullopt, std::nullopt, fallback,
                            VisualEffectMaterial::hudWindow);
}

class AdaptiveGlassViewTest : public test::GlassTest {
protected:
    void SetUp() override {
        test::GlassTest::SetUp();
        virtualClock();
        m_debugMode = debugModeEnabled.load();
    }
    void TearDown() override {
        debugModeEnabled = m_debugMode;
        test::GlassTest::TearDown();
    }
    // Traces are debug lines: they reach the log in debug mode only, at most
    // 20 a second.
    static void traceFreshly() {
        debugModeEnabled = true;
        consoleLogLimiter().reset();
    }

private:
    bool m_debugMode = false;
};

TEST_F(AdaptiveGlassViewTest, StartsWithTheMaterialAndGlassOnlyWhereACompositorRuns) {
    for (const bool compositor : {false, true}) {
        setCapability(Capability::glassView, compositor);
        KestrupShelfAdaptiveGlassView view;
        EXPECT_FALSE(view.glassEnabled());
        EXPECT_FALSE(view.fallbackView().isHidden());
        EXPECT_EQ(view.fallbackView().material(), VisualEffectMaterial::hudWindow);
        EXPECT_EQ(view.fallbackView().backgroundColor().alpha(), 0);
        EXPECT_TRUE(view.glassBackdropView().isHidden());
        EXPECT_EQ(view.tintOverlayView().alpha(), 0);
        EXPECT_EQ(view.glassViewStorage() != nullptr, compositor);
    }
}

TEST_F(AdaptiveGlassViewTest, RebuildsTheGlassOnlyWhenTheDockLookChanges) {
    setCapability(Capability::glassView, true);
    KestrupShelfAdaptiveGlassView view;
    const int initial = view.glassRebuildCount();
    configure(view, true, dockRecord(QStringLiteral("dark")));
    EXPECT_EQ(view.glassRebuildCount(), initial + 1);
    configure(view, true, dockRecord(QStringLiteral("dark")));
    EXPECT_EQ(view.glassRebuildCount(), initial + 1) << "the same configuration again";
    configure(view, true, dockRecord(QStringLiteral("light")));
    EXPECT_EQ(view.glassRebuildCount(), initial + 2) << "a new override mode";
    EXPECT_EQ(view.lastConfiguredDockGlassOverrideMode(), QStringLiteral("light"));

    // Leaving the Dock look without the Dock effect view keeps the glass but
    // makes pending Dock passes stale.
    const int settling = view.dockGlassFilterSettlingGeneration();
    const int waking = view.dockGlassGeometryWakeGeneration();
    configure(view, true, plainRecord());
    EXPECT_EQ(view.glassRebuildCount(), initial + 2);
    EXPECT_EQ(view.dockGlassFilterSettlingGeneration(), settling + 1);
    EXPECT_EQ(view.dockGlassGeometryWakeGeneration(), waking + 1);
    EXPECT_FALSE(view.lastConfiguredDockGlassOverrideMode().has_value());
}

TEST_F(AdaptiveGlassViewTest, TheDockEffectViewReplacesThePlainGlassWhereItIsAvailable) {
    setCapability(Capability::glassView, true);
    setCapability(Capability::dockEffectView, true);
    settingValues().ShelfDockGlassBlurPercent.set(80);
    KestrupShelfAdaptiveGlassView view;
    configure(view, true, dockRecord(QStringLiteral("dark")));
    const auto* dockGlass = dynamic_cast<const KestrupPostTahoeDockGlassEffectView*>(view.glassViewStorage());
    ASSERT_NE(dockGlass, nullptr);
    EXPECT_DOUBLE_EQ(dockGlass->dockParameters().m_blur, 0.8);

    // The blur setting changes and the settings store says so.
    settingValues().ShelfDockGlassBlurPercent.set(120);
    NotificationCenter::defaultCenter().post(appleDockGlassParamsChangedNotification);
    EXPECT_DOUBLE_EQ(dockGlass->dockParameters().m_blur, 1.2);
    // The reveal engine's readability flag reaches it too.
    view.setUsesAutoHideRevealReadability(true);
    EXPECT_NEAR(dockGlass->dockParameters().m_blur, 1.32, 1e-12);

    // Leaving the Dock look rebuilds a plain glass.
    const int rebuilt = view.glassRebuildCount();
    configure(view, true, plainRecord());
    EXPECT_EQ(view.glassRebuildCount(), rebuilt + 1);
    EXPECT_EQ(dynamic_cast<const KestrupPostTahoeDockGlassEffectView*>(view.glassViewStorage()), nullptr);
}

TEST_F(AdaptiveGlassViewTest, ShowsGlassMaterialOrSolidColourAsConfigured) {
    setCapability(Capability::glassView, true);
    KestrupShelfAdaptiveGlassView view;
    const QColor wash = rgba(200, 0, 0, 0.5);
    configure(view, true, plainRecord(wash, 0.4), false, rgba(0, 0, 0, 0.24));
    EXPECT_FALSE(view.glassBackdropView().isHidden());
    EXPECT_TRUE(view.fallbackView().isHidden());
    EXPECT_DOUBLE_EQ(view.tintOverlayView().alpha(), 0.4);
    EXPECT_TRUE(sameColor(view.tintOverlayView().backgroundColor(), wash));
    EXPECT_EQ(view.layerBackgroundColor().alpha(), 0);

    configure(view, false, plainRecord(wash, 0.4), false, rgba(0, 0, 0, 0.24));
    EXPECT_TRUE(view.glassBackdropView().isHidden());
    EXPECT_FALSE(view.fallbackView().isHidden());
    EXPECT_EQ(view.tintOverlayView().alpha(), 0);
    EXPECT_TRUE(sameColor(view.layerBackgroundColor(), rgba(0, 0, 0, 0.24)));

    // Solid: neither the material nor the glass, the colour of the view itself.
    configure(view, false, plainRecord(), true, QColor(0x2C, 0x2C, 0x2E));
    EXPECT_TRUE(view.glassBackdropView().isHidden());
    EXPECT_TRUE(view.fallbackView().isHidden());
    EXPECT_EQ(view.layerBackgroundColor(), QColor(0x2C, 0x2C, 0x2E));
    EXPECT_FALSE(view.showsTranslucentBackground());
}

TEST_F(AdaptiveGlassViewTest, LaysItsPartsOutOverItsBoundsWithItsCornerRadius) {
    setCapability(Capability::glassView, true);
    KestrupShelfAdaptiveGlassView view;
    int shapeChanges = 0;
    QObject::connect(&view, &KestrupShelfAdaptiveGlassView::glassShapeChanged,
                     [&shapeChanges] { ++shapeChanges; });
    installRefractionBorder(&view, true, false, Appearance::dark, 18);
    view.setCornerRadius(18);
    view.resize(300, 80);
    view.show();
    test::processEvents();
    EXPECT_GE(shapeChanges, 2);
    for (const GlassViewLayer* part : {static_cast<const GlassViewLayer*>(&view.fallbackView()),
                                       static_cast<const GlassViewLayer*>(&view.glassBackdropView()),
                                       static_cast<const GlassViewLayer*>(&view.tintOverlayView())}) {
        EXPECT_EQ(part->frame(), QRectF(0, 0, 300, 80));
        EXPECT_EQ(part->cornerRadius(), 18);
    }
    ASSERT_NE(view.glassViewStorage(), nullptr);
    EXPECT_EQ(view.glassViewStorage()->frame(), QRectF(0, 0, 300, 80));
    EXPECT_EQ(view.glassViewStorage()->cornerRadius(), 18);
    // The refraction border is refitted with the view.
    const KestrupShelfRefractionBorder* border = findRefractionBorder(&view);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->geometry(), QRect(0, 0, 300, 80));
    EXPECT_EQ(border->geometryInHost().m_outline, QRectF(0.5, 0.5, 299, 79));
    EXPECT_EQ(view.glassShape().boundingRect(), QRectF(0, 0, 300, 80));
}

TEST_F(AdaptiveGlassViewTest, MakesItsGlassWhenACompositorStartsLater) {
    setCapability(Capability::glassView, false);
    KestrupShelfAdaptiveGlassView view;
    EXPECT_EQ(view.glassViewStorage(), nullptr);
    setCapability(Capability::glassView, true);
    configure(view, true, plainRecord());
    EXPECT_NE(view.glassViewStorage(), nullptr);
    EXPECT_TRUE(view.showsTranslucentBackground());
}

// --- the Dock tuning passes and their gate -------------------------------------

TEST_F(AdaptiveGlassViewTest, TheDockPassesStopAtTheirGate) {
    setCapability(Capability::glassView, true);
    setCapability(Capability::dockFilterPasses, false);
    KestrupShelfAdaptiveGlassView view;
    view.resize(200, 60);
    configure(view, true, dockRecord(QStringLiteral("dark")));
    forceRefreshShelfGlass(&view);
    view.geometryWakeExact(QStringLiteral("test"));
    view.retainGeometryOverscan(QStringLiteral("test"));
    view.settleDockGlassFilters(QStringLiteral("test"));
    EXPECT_EQ(virtualClock().pendingCount(), 0);
    test::processEvents();
    virtualClock().advance(1);
    EXPECT_FALSE(view.dockGlassRetainsOverscanFrame());
    EXPECT_EQ(view.glassViewStorage()->frame(), QRectF(0, 0, 200, 60));
}

TEST_F(AdaptiveGlassViewTest, PastTheGateTheDockPassesKeepTheOverscanFrame) {
    setCapability(Capability::glassView, true);
    setCapability(Capability::dockFilterPasses, true);
    KestrupShelfAdaptiveGlassView view;
    view.resize(200, 60);
    view.show();
    configure(view, true, dockRecord(QStringLiteral("dark")));
    // The exact frame now, the overscan frame on the next turn.
    EXPECT_FALSE(view.dockGlassRetainsOverscanFrame());
    EXPECT_EQ(view.glassViewStorage()->frame(), QRectF(0, 0, 200, 60));
    EXPECT_EQ(virtualClock().pendingCount(), 3) << "three settle passes";
    test::processEvents();
    EXPECT_TRUE(view.dockGlassRetainsOverscanFrame());
    EXPECT_EQ(view.glassViewStorage()->frame(), QRectF(-0.5, -0.5, 201, 61));
    // Layout keeps the overscan while it is retained.
    view.resize(220, 60);
    test::processEvents();
    EXPECT_EQ(view.glassViewStorage()->frame(), QRectF(-0.5, -0.5, 221, 61));
    virtualClock().advance(0.4);
    EXPECT_EQ(virtualClock().pendingCount(), 0);
}

TEST_F(AdaptiveGlassViewTest, StaleSettlePassesDoNothing) {
    setCapability(Capability::glassView, true);
    setCapability(Capability::dockFilterPasses, true);
    test::SyslogCapture log;
    auto view = std::make_unique<KestrupShelfAdaptiveGlassView>();
    view->resize(200, 60);
    traceFreshly();
    configure(*view, true, dockRecord(QStringLiteral("dark")));
    test::processEvents();
    virtualClock().advance(0.1); // the first configuration's first pass runs
    consoleLogLimiter().reset();
    configure(*view, true, dockRecord(QStringLiteral("dark")));
    virtualClock().advance(0.5);
    const QStringList begins = log.linesContaining(QStringLiteral("event:filterOverride.settle.begin"));
    ASSERT_EQ(begins.size(), 4) << log.linesContaining(QString()).join(u'\n').toStdString();
    EXPECT_EQ(begins.filter(QStringLiteral("source:configure pass:1")).size(), 2);
    EXPECT_EQ(begins.filter(QStringLiteral("pass:2")).size(), 1);
    EXPECT_EQ(begins.filter(QStringLiteral("pass:3")).size(), 1);
    EXPECT_EQ(log.linesContaining(QStringLiteral("source:configure.settle3")).size(), 1);

    // Passes of a view that is gone find nothing to hold.
    configure(*view, true, dockRecord(QStringLiteral("light")));
    view.reset();
    log.clear();
    consoleLogLimiter().reset();
    virtualClock().advance(0.5);
    test::processEvents();
    EXPECT_TRUE(log.linesContaining(QStringLiteral("DOCK_LIQUID_GLASS_INTERNAL_DEBUG")).isEmpty());
}

TEST_F(AdaptiveGlassViewTest, TracesTheDockLookOnlyWithTheDockSubvariant) {
    setCapability(Capability::glassView, true);
    test::SyslogCapture log;
    KestrupShelfAdaptiveGlassView view;
    view.resize(200, 60);
    traceFreshly();
    configure(view, true, plainRecord());
    forceRefreshShelfGlass(&view);
    const QStringList plain = log.linesContaining(QStringLiteral("DOCK_LIQUID_GLASS_INTERNAL_DEBUG"));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain.first().contains(QStringLiteral("event:configure.state")));

    log.clear();
    configure(view, true, dockRecord(QStringLiteral("dark")));
    const QStringList dock = log.linesContaining(QStringLiteral("DOCK_LIQUID_GLASS_INTERNAL_DEBUG"));
    ASSERT_FALSE(dock.isEmpty());
    EXPECT_TRUE(dock.first().endsWith(QStringLiteral(
        "DOCK_LIQUID_GLASS_INTERNAL_DEBUG | event:configure.state enabled:true clearStyle:true "
        "subvariant:dock override:dark viewBounds:(0.0, 0.0, 200.0, 60.0) backdropHidden:false "
        "backdropFrame:(0.0, 0.0, 200.0, 60.0) glassFrame:nil layerBounds:nil filters:no-layer "
        "nextOverride:dark shouldRebuild:true")))
        << dock.first().toStdString();
    EXPECT_EQ(log.linesContaining(QStringLiteral("event:rebuild.end")).size(), 1);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("event:subvariant.apply"))
            .first()
            .contains(QStringLiteral("glassFrame:(0.0, 0.0, 200.0, 60.0) layerBounds:nil filters:no-layer "
                                     "requested:dock responds:false")),
        true);
}

} // namespace
} // namespace kestrup
