// The small placement questions of the docked shelves.

#include "app/dock/shelf_placement_queries.h"
#include "tests/dock/dock_fixture.h"

#include <cmath>
#include <limits>
#include <ostream>

static void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace kestrup {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

class ShelfPlacementQueries : public test::DockFixture {};

TEST_F(ShelfPlacementQueries, SideEdgeFollowsTheModeAndAlwaysAsksTheDock) {
    writeDockSettings({{"orientation", "left"}});
    EXPECT_TRUE(isShelfOnSideEdge());
    EXPECT_EQ(currentShelfEdgeName(), "Left");
    writeDockSettings({{"orientation", "bottom"}});
    EXPECT_FALSE(isShelfOnSideEdge());
    EXPECT_EQ(currentShelfEdgeName(), "Bottom");

    setEdgeMode("Manual", "Left");
    m_screens.setScreens({});
    writeDockSettings({{"orientation", QVariant()}});
    EXPECT_TRUE(isShelfOnSideEdge());
    EXPECT_EQ(logLines("Unable to resolve Dock position").size(), 1) << "the Dock was asked all the same";
    EXPECT_EQ(currentShelfEdgeName(), "Left");
}

TEST_F(ShelfPlacementQueries, RectListsInTheStandardText) {
    EXPECT_EQ(rectListDescription({}), "");
    EXPECT_EQ(rectListDescription({QRectF(0, 70, 1440, 805.5), QRectF(-10, 0, 5, 5)}),
              "{{0, 70}, {1440, 805.5}},{{-10, 0}, {5, 5}}");
}

TEST_F(ShelfPlacementQueries, FilesShelfItemsKeepTheShelvesUpOnlyWhenAllSettingsAgree) {
    const struct {
        const char* name;
        bool showFilesShelf;
        bool keepUnhidden;
        QVariant items; // invalid: not stored
        bool expected;
    } cases[] = {
        {"two items", true, true, QVariantList{"/a", "/b"}, true},
        {"keeping off", true, false, QVariantList{"/a", "/b"}, false},
        {"Files shelf off", false, true, QVariantList{"/a"}, false},
        {"no items", true, true, QVariantList{}, false},
        {"nothing stored", true, true, QVariant(), false},
        {"an item that is not a string", true, true, QVariantList{"/a", 3}, false},
        {"a string, not a list", true, true, QString("/a"), false},
    };
    for (const auto& c : cases) {
        settingValues().showFilesShelfPref.set(c.showFilesShelf);
        settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.set(c.keepUnhidden);
        Defaults::standard().set("KestrupFiles", c.items);
        EXPECT_EQ(shouldKeepFilesShelfVisibleForItems(), c.expected) << c.name;
    }
    settingValues().showFilesShelfPref.resetForTesting();
    settingValues().keepUnhiddenWhenFilesShelfHasItemsPref.resetForTesting();
}

TEST_F(ShelfPlacementQueries, ARectIsOnScreenWhenItOverlapsAScreensFrame) {
    m_screens.setScreens({screen(QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805)),
                          screen(QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080))});
    EXPECT_TRUE(rectIntersectsAnyScreen(QRectF(100, -50, 200, 60))) << "partly below the first screen";
    EXPECT_TRUE(rectIntersectsAnyScreen(QRectF(3000, 1000, 500, 500)));
    EXPECT_TRUE(rectIntersectsAnyScreen(QRectF(300, 10, -200, -60))) << "the other way round";
    EXPECT_FALSE(rectIntersectsAnyScreen(QRectF(100, -90, 200, 90))) << "touching only";
    EXPECT_FALSE(rectIntersectsAnyScreen(QRectF(0, 950, 1440, 100)));
    EXPECT_FALSE(rectIntersectsAnyScreen(QRectF(nan, 0, 10, 10)));
    m_screens.setScreens({});
    EXPECT_FALSE(rectIntersectsAnyScreen(QRectF(0, 0, 100, 100)));
}

TEST(DockAutoHideAnimationDuration, WorkedValues) {
    const struct {
        double tileSize;
        double modifier;
        double seconds;
    } cases[] = {
        {64, 1, 0.24},  {16, 1, 0.18},   {128, 1, 0.30}, {256, 1, 0.30},      {1000, 1, 0.30},
        {0, 1, 0.24},   {nan, 1, 0.24},  {-5, 1, 0.24},  {infinity, 1, 0.24}, {64, 999, 0.24},
        {64, -1, 0.24}, {64, nan, 0.24}, {64, 50, 2.4},  {64, 0.5, 0.12},     {64, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dockAutoHideAnimationDuration(c.tileSize, c.modifier), c.seconds, 1e-12)
            << "tile " << c.tileSize << " modifier " << c.modifier;
}

class FixedPositionRect : public ShelfPositionRectSource {
public:
    QRectF m_rect;
    QRectF kestrupPositionRect() const override { return m_rect; }
};

TEST(ShelfPositionRectForWindow, OnlyAShelfWithAStoredRectangleAnswers) {
    QObject shelfWindow;
    QObject otherWindow;
    FixedPositionRect shelf;
    shelf.m_rect = QRectF(20, 0, 1200, 140);
    setShelfPositionRectSource(&shelfWindow, &shelf);
    EXPECT_EQ(shelfPositionRectForWindow(&shelfWindow), QRectF(20, 0, 1200, 140));
    EXPECT_EQ(shelfPositionRectForWindow(&otherWindow), std::nullopt);
    EXPECT_EQ(shelfPositionRectForWindow(nullptr), std::nullopt);
    shelf.m_rect = QRectF(20, 0, 1200, 0);
    EXPECT_EQ(shelfPositionRectForWindow(&shelfWindow), std::nullopt) << "an empty rectangle";

    auto window = std::make_unique<QObject>();
    const QObject* gone = window.get();
    setShelfPositionRectSource(window.get(), &shelf);
    window.reset();
    EXPECT_EQ(shelfPositionRectForWindow(gone), std::nullopt);
    setShelfPositionRectSource(&shelfWindow, nullptr);
    shelf.m_rect = QRectF(20, 0, 1200, 140);
    EXPECT_EQ(shelfPositionRectForWindow(&shelfWindow), std::nullopt);
}

TEST(OffscreenShelfFrame, MovesTenPointsBeyondTheReferenceOnTheShelfsSide) {
    const QRectF screen(0, 0, 1440, 900);
    EXPECT_EQ(offscreenShelfFrame("Left", QRectF(0, 100, 120, 600), screen), QRectF(-130, 100, 120, 600));
    EXPECT_EQ(offscreenShelfFrame("Right", QRectF(1320, 100, 120, 600), screen), QRectF(1450, 100, 120, 600));
    EXPECT_EQ(offscreenShelfFrame("Bottom", QRectF(200, 0, 1000, 80), screen), QRectF(200, -90, 1000, 80));
    EXPECT_EQ(offscreenShelfFrame("left", QRectF(200, 0, 1000, 80), QRectF(1440, 200, 1920, 1080)),
              QRectF(200, 110, 1000, 80))
        << "any other name is the bottom edge";
}

} // namespace
} // namespace kestrup
