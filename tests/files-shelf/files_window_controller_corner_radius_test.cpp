#include "app/files-shelf/files_window_controller.h"

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/refraction_border.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QScopeGuard>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::KestrupTest;

class ExpandedSystem : public FilesShelfPlacementSystem {
public:
    bool isKestrupExpanded() override { return m_expanded; }
    bool m_expanded = false;
};

// The controller's own operations, with the drag zoom as a switch.
class ZoomServices : public FilesWindowServices {
public:
    bool isDragZoomActive() const override { return m_zoom; }
    bool m_zoom = false;
};

class FilesWindowControllerCornerRadiusTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {test::FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
    }
    void TearDown() override {
        FilesShelfPlacementSystem::setShared(nullptr);
        KestrupTest::TearDown();
    }

    test::FakeSystemScreens m_screens;
    ExpandedSystem m_system;
    std::shared_ptr<ZoomServices> m_services = std::make_shared<ZoomServices>();
};

TEST_F(FilesWindowControllerCornerRadiusTest, TheRadiusIsTheSmallerTermCappedUnlessTheShelfIsEnlarged) {
    FilesWindowController controller(m_services);
    const struct {
        QRectF m_frame;
        bool m_expanded;
        bool m_zoom;
        bool m_wrapped;
        std::optional<double> m_locked;
        double m_radius;
    } rows[] = {
        {QRectF(0, 0, 400, 60), false, false, false, std::nullopt, 15},  // min(29, 15)
        {QRectF(0, 0, 400, 200), false, false, false, std::nullopt, 20}, // 50 capped
        {QRectF(0, 0, 400, 200), true, false, false, std::nullopt, 50},
        {QRectF(0, 0, 400, 200), false, true, false, std::nullopt, 50},
        {QRectF(0, 0, 300, 50), false, false, true, std::nullopt, 12}, // 9 raised to 12
        {QRectF(0, 0, 300, 120), false, false, true, std::nullopt, 18},
        {QRectF(0, 0, 400, 60), false, false, false, 7.5, 7.5},
        {QRectF(0, 0, 2, 2), false, false, false, std::nullopt, 0},
        {QRectF(), false, false, false, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_radius);
        m_system.m_expanded = row.m_expanded;
        m_services->m_zoom = row.m_zoom;
        controller.m_isNearCursorWrappedDropZonePresentationActive = row.m_wrapped;
        controller.m_filesShelfPagingLockedCornerRadius = row.m_locked;
        EXPECT_DOUBLE_EQ(controller.shelfCornerRadius(row.m_frame), row.m_radius);
    }
}

TEST_F(FilesWindowControllerCornerRadiusTest, OneRadiusReachesTheViewsTheWindowAndChangedTilesOnly) {
    FilesWindowController controller(m_services);
    controller.windowDidLoad();
    auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(controller.window());
    ASSERT_NE(shelfWindow, nullptr);
    auto plainTile = std::make_unique<QWidget>();
    auto areaTile = std::make_unique<QWidget>();
    areaTile->setProperty("usesInternalAreaDragStyle", true);
    controller.m_dropZoneViews = {plainTile.get(), areaTile.get()};

    controller.setShelfWindowFrame(QRectF(3, 5, 554, 200));
    controller.updateThemeViewCornerRadius(QRectF(3, 5, 554, 200));
    EXPECT_DOUBLE_EQ(controller.m_dockThemeView->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(controller.m_opaqueThemeView->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(controller.contentCornerRadius(), 20);
    EXPECT_DOUBLE_EQ(shelfWindow->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(plainTile->property("shelfCornerRadius").toDouble(), 20);
    EXPECT_DOUBLE_EQ(areaTile->property("shelfCornerRadius").toDouble(), 8);

    // A tile whose radius is within 0.01 of its target is left alone.
    plainTile->setProperty("shelfCornerRadius", 20.005);
    controller.syncDropZoneCornerRadius();
    EXPECT_DOUBLE_EQ(plainTile->property("shelfCornerRadius").toDouble(), 20.005);

    controller.m_isNearCursorWrappedDropZonePresentationActive = true;
    controller.syncDropZoneCornerRadius();
    EXPECT_DOUBLE_EQ(plainTile->property("shelfCornerRadius").toDouble(), 10);
    EXPECT_DOUBLE_EQ(areaTile->property("shelfCornerRadius").toDouble(), 8);
}

TEST_F(FilesWindowControllerCornerRadiusTest, TheOpaqueBorderFollowsItsTwoSettings) {
    const struct {
        QString m_hex;
        std::optional<QColor> m_colour;
    } hexRows[] = {
        {" #FF8000 \n", QColor(255, 128, 0)},
        {"#505050", QColor(80, 80, 80)},
        {"##00ff00", QColor(0, 255, 0)},
        {"orange", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : hexRows)
        EXPECT_EQ(FilesWindowController::opaqueBorderColor(row.m_hex), row.m_colour)
            << row.m_hex.toStdString();

    FilesWindowController controller(m_services);
    controller.windowDidLoad();
    const auto restore = qScopeGuard([] {
        settingValues().ShelfOpaqueShowBorder.set(true);
        settingValues().ShelfOpaqueBorderColorHex.set(QStringLiteral("#505050"));
    });
    settingValues().ShelfOpaqueBorderColorHex.set(QStringLiteral(" #FF8000 "));
    controller.applyOpaqueBorder();
    EXPECT_EQ(controller.m_opaqueThemeView->borderColor(), QColor(255, 128, 0));
    EXPECT_DOUBLE_EQ(controller.m_opaqueThemeView->borderWidth(), 1);
    settingValues().ShelfOpaqueShowBorder.set(false);
    controller.applyOpaqueBorder();
    EXPECT_DOUBLE_EQ(controller.m_opaqueThemeView->borderWidth(), 0);
    EXPECT_FALSE(controller.m_opaqueThemeView->borderColor().isValid());
}

TEST_F(FilesWindowControllerCornerRadiusTest, WithoutGlassTheDockLookGetsAPlainRimAndShadow) {
    FilesWindowController controller(m_services);
    controller.windowDidLoad();
    installRefractionBorder(controller.m_dockThemeView, true, true, appearance::Appearance::dark, 10);
    controller.decorateDockThemeView(false);
    EXPECT_EQ(findRefractionBorder(controller.m_dockThemeView), nullptr);
    EXPECT_EQ(controller.m_dockThemeView->borderColor(), QColor::fromRgbF(1, 1, 1, 0.15f));
    EXPECT_DOUBLE_EQ(controller.m_dockThemeView->borderWidth(), 1);
    EXPECT_EQ(controller.dockThemeViewShadow(),
              (FilesWindowController::ShelfLayerShadow{1.0, 0.5, QPointF(0, -1), 1}));
}

TEST_F(FilesWindowControllerCornerRadiusTest, AForcedGlassRefreshStopsForALookThatIsNotTheDocks) {
    // Set-up reads the settings, debug mode among them.
    settingValues().debugModeKey.set(true);
    const auto restore = qScopeGuard([] { settingValues().debugModeKey.set(false); });
    Defaults::standard().set("ShelfLiquidGlassEnabled", true);
    Defaults::standard().set("ShelfLiquidGlassLightVariant", QStringLiteral("clear"));
    Defaults::standard().set("ShelfLiquidGlassDarkVariant", QStringLiteral("clear"));
    test::DebugLogCapture log;
    FilesWindowController controller(m_services);
    controller.windowDidLoad();
    consoleLogLimiter().reset(); // set-up's own lines used up the console's budget
    controller.handleDockLiquidGlassForceShelfRefresh();
    const QStringList lines = log.linesContaining("DOCK_LIQUID_GLASS_REFRESH_DEBUG");
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("files.notification received theme:nil light:clear dark:clear legacy:nil"));
    EXPECT_TRUE(lines[1].contains("files.force.begin"));
    EXPECT_TRUE(lines[2].contains("files.force.skip reason:targetVariantNotDock theme:nil"));
    EXPECT_TRUE(lines[2].contains(" didDockSizeChange:"));
    EXPECT_TRUE(lines[2].contains(" dockThemeHidden:false dockThemeFrame:("));
}

} // namespace
} // namespace kestrup
