// The steps from the automatic frame to the shelf's frame, with the numbers
// a user meets: manual sizes on each edge, the edge offset's floor, the outer
// offset's limits by screen, and frames that do not fit or are no numbers.

#include "app/files-shelf/files_shelf_placement_pieces.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Screen screenOfSize(double width, double height) {
    return test::FakeSystemScreens::screen(QStringLiteral("Studio"), QRectF(0, 0, width, height));
}

FilesShelfFrameSettings settingsWith(const std::function<void(FilesShelfFrameSettings&)>& change) {
    FilesShelfFrameSettings settings;
    change(settings);
    return settings;
}

struct EdgeCase {
    const char* name;
    QString edge;
    bool screenshotsShelfPref;
    bool keepPosition;
    FilesShelfFrameSettings settings;
    QRectF expected;
};

TEST(FilesShelfPlacementPieces, FrameOnEdge) {
    const QRectF side(0, 100, 300, 500);
    const auto manualWidth = [](FilesShelfFrameSettings& s) {
        s.m_filesWidthMode = QStringLiteral("Manual");
        s.m_filesManualWidth = 200;
    };
    const auto manualHeight = [](FilesShelfFrameSettings& s) {
        s.m_filesHeightMode = QStringLiteral("manual");
        s.m_filesManualHeight = 300;
    };
    const EdgeCase cases[] = {
        {"left keeps its left end", "Left", true, false, settingsWith(manualWidth), QRectF(0, 100, 200, 500)},
        {"right keeps its right end", "Right", true, false, settingsWith(manualWidth),
         QRectF(100, 100, 200, 500)},
        {"bottom keeps its right end", "Bottom", true, true, settingsWith(manualWidth),
         QRectF(100, 100, 200, 500)},
        {"bottom centres", "Bottom", false, false, settingsWith(manualWidth), QRectF(50, 100, 200, 500)},
        // With the second shelf's setting on, a side shelf keeps its top and is not centred.
        {"side keeps its top", "Left", true, false, settingsWith(manualHeight), QRectF(0, 300, 300, 300)},
        {"side centres", "Left", false, false, settingsWith(manualHeight), QRectF(0, 200, 300, 300)},
        {"kept position", "Right", false, true, settingsWith(manualHeight), QRectF(0, 100, 300, 300)},
        {"offset floor", "Left", true, false, settingsWith([](auto& s) { s.m_edgeOffset = -10; }),
         QRectF(-4, 100, 300, 500)},
        {"right offset", "Right", true, false, settingsWith([](auto& s) { s.m_edgeOffset = 20; }),
         QRectF(-20, 100, 300, 500)},
        {"bottom offset", "Bottom", true, false, settingsWith([](auto& s) { s.m_edgeOffset = 20; }),
         QRectF(0, 120, 300, 500)},
        // A quarter of the screen across the edge at most: 480 of 1920.
        {"offset limit", "Left", true, false, settingsWith([](auto& s) { s.m_edgeOffset = 5000; }),
         QRectF(480, 100, 300, 500)},
    };
    for (const EdgeCase& c : cases) {
        FilesShelfFrameSettings settings = c.settings;
        settings.m_screenshotsShelfShown = c.screenshotsShelfPref;
        EXPECT_EQ(filesShelfFrameOnEdge(c.edge, screenOfSize(1920, 1080), c.keepPosition, side, 1000, 1000,
                                        settings),
                  c.expected)
            << c.name;
    }
    // Without a screen the offset is limited by a quarter of the shelf's own size.
    EXPECT_EQ(filesShelfFrameOnEdge(QStringLiteral("Left"), std::nullopt, false, side, 1000, 1000,
                                    settingsWith([](auto& s) { s.m_edgeOffset = 5000; })),
              QRectF(125, 100, 300, 500));
}

TEST(FilesShelfPlacementPieces, OuterEdgeOffsetLeavesAtLeastEightPoints) {
    const QRectF side(0, 100, 76, 300);
    const auto outer = [](qint64 value) {
        return settingsWith([value](auto& s) { s.m_outerEdgeOffset = value; });
    };
    EXPECT_EQ(
        applyFilesShelfOuterEdgeOffset(QStringLiteral("Left"), screenOfSize(1920, 1200), side, outer(1000)),
        QRectF(0, 100, 76, 8));
    EXPECT_EQ(
        applyFilesShelfOuterEdgeOffset(QStringLiteral("Right"), screenOfSize(1920, 1080), side, outer(1000)),
        QRectF(0, 100, 76, 30));
    EXPECT_EQ(applyFilesShelfOuterEdgeOffset(QStringLiteral("Left"), std::nullopt, side, outer(1000)),
              QRectF(0, 100, 76, 8));
    EXPECT_EQ(
        applyFilesShelfOuterEdgeOffset(QStringLiteral("Left"), screenOfSize(1920, 1200), side, outer(0)),
        side);
    EXPECT_EQ(
        applyFilesShelfOuterEdgeOffset(QStringLiteral("Left"), screenOfSize(1920, 1200), side, outer(-30)),
        side);
    // The bottom shelf loses its left end.
    EXPECT_EQ(applyFilesShelfOuterEdgeOffset(QStringLiteral("Bottom"), screenOfSize(1920, 1080),
                                             QRectF(100, 0, 400, 69), outer(50)),
              QRectF(150, 0, 350, 69));
}

TEST(FilesShelfPlacementPieces, ClampKeepsFramesOnTheScreen) {
    const Screen screen = screenOfSize(1920, 1080);
    const QSizeF minimum(48, 30);
    EXPECT_EQ(clampShelfFrameToScreen(screen, QRectF(-100, 10, 3000, 50), {5, 5}, minimum),
              QRectF(1, 10, 1918, 50));
    EXPECT_EQ(clampShelfFrameToScreen(screen, QRectF(10, 10, kNaN, 50), {5, 5}, minimum),
              QRectF(10, 10, 48, 50));
    EXPECT_EQ(clampShelfFrameToScreen(screen, QRectF(kNaN, kNaN, 100, 50), {-50, 2000}, minimum),
              QRectF(1, 1029, 100, 50));
    EXPECT_EQ(clampShelfFrameToScreen(screen, QRectF(10.4, 10.6, 99.2, 20), {5, 5}, minimum),
              QRectF(10, 10, 100, 31));
}

class FilesShelfPlacementPiecesStore : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
};

TEST_F(FilesShelfPlacementPiecesStore, TheScreenNameIsStored) {
    storeDefaultScreenName(screenOfSize(1920, 1080));
    EXPECT_EQ(Defaults::standard().object(QStringLiteral("defaultScreenName")),
              QVariant(QStringLiteral("Studio")));
    // A screen without a name is stored under the name it is shown with.
    storeDefaultScreenName(test::FakeSystemScreens::screen(QString(), QRectF(0, 0, 800, 600)));
    EXPECT_TRUE(Defaults::standard()
                    .stringForKey(QStringLiteral("defaultScreenName"))
                    ->endsWith(QStringLiteral("- No name")));
    storeDefaultScreenName(std::nullopt);
    EXPECT_EQ(Defaults::standard().object(QStringLiteral("defaultScreenName")),
              QVariant(QStringLiteral("Screen")));
}

class ReloadingServices : public FilesWindowServices {
public:
    void reloadOrientationDependentShelfSizes(const QString& edge) override {
        m_reloadedEdges << edge;
        settingValues().filesShelfWidthModePref.set(QStringLiteral("manual"));
        settingValues().filesShelfManualWidthPref.set(edge == QLatin1String("Left") ? 150 : 250);
    }
    QStringList m_reloadedEdges;
};

TEST_F(FilesShelfPlacementPiecesStore, TheControllerReloadsTheEdgesSizesFirst) {
    test::FakeSystemScreens screens;
    screens.setScreens({screenOfSize(1920, 1080)});
    screens.install();
    auto services = std::make_shared<ReloadingServices>();
    FilesWindowController controller(services);
    const QRectF automatic(0, 100, 300, 500);
    EXPECT_EQ(controller
                  .filesShelfFrameOnEdge(QStringLiteral("Left"), screenOfSize(1920, 1080), true, automatic,
                                         1000, 1000)
                  .width(),
              150);
    EXPECT_EQ(controller
                  .filesShelfFrameOnEdge(QStringLiteral("Right"), screenOfSize(1920, 1080), true, automatic,
                                         1000, 1000)
                  .width(),
              250);
    EXPECT_EQ(services->m_reloadedEdges, (QStringList{"Left", "Right"}));
}

} // namespace
} // namespace kestrup
