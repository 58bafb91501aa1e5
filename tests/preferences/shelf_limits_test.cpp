#include "app/preferences/shelf_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

class FixedDockPosition : public DockPositionProvider {
public:
    explicit FixedDockPosition(DockPosition position) : m_position(position) {}
    DockPosition dockPosition() const override { return m_position; }

private:
    DockPosition m_position;
};

class ShelfLimits : public ::testing::Test {
protected:
    void TearDown() override {
        DockPositionProvider::setInstance(nullptr);
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
    }
};

const QSizeF laptop(1440, 900);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST_F(ShelfLimits, EdgeFollowsTheDockOnlyInAutomaticMode) {
    const struct {
        QString mode;
        QString saved;
        std::optional<DockPosition> position;
        QString expected;
    } cases[] = {
        {"Automatic", "Right", DockPosition::left, "Left"},
        {"Automatic", "Left", DockPosition::right, "Right"},
        {"Automatic", "Left", DockPosition::bottom, "Bottom"},
        {"Automatic", "Left", DockPosition::unknown, "Bottom"},
        {"Manual", "Left", DockPosition::right, "Left"},
        {"Manual", "Top-ish", DockPosition::right, "Top-ish"},
        // Only the exact spelling counts as automatic.
        {"automatic", "Right", DockPosition::left, "Right"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shelfEdgeNameForPosition(c.mode, c.saved, c.position), c.expected) << c.mode.toStdString();
}

TEST_F(ShelfLimits, EdgeAsksTheDockWhenNoPositionIsGiven) {
    EXPECT_EQ(shelfEdgeNameForPosition("Automatic", "Left"), "Bottom"); // the Dock cannot tell yet
    const FixedDockPosition right(DockPosition::right);
    DockPositionProvider::setInstance(&right);
    EXPECT_EQ(shelfEdgeNameForPosition("Automatic", "Left"), "Right");
    EXPECT_EQ(currentShelfEdgeName(), "Bottom"); // the query stores nothing
    EXPECT_EQ(shelfEdgeName("Automatic", "Left"), "Right");
    EXPECT_EQ(currentShelfEdgeName(), "Right");
}

TEST_F(ShelfLimits, AGivenPositionNeverAsksTheDock) {
    // The Dock's own answer resolves the edge through these functions, so
    // asking it here would never end.
    class CountingDockPosition : public DockPositionProvider {
    public:
        DockPosition dockPosition() const override {
            ++m_questions;
            return DockPosition::right;
        }
        mutable int m_questions = 0;
    } counting;
    DockPositionProvider::setInstance(&counting);
    EXPECT_EQ(shelfEdgeName("Automatic", "Right", DockPosition::left), "Left");
    EXPECT_EQ(counting.m_questions, 0);
}

TEST_F(ShelfLimits, DockEdgeFromPreferenceIsNeverUnknown) {
    EXPECT_EQ(dockEdgeFromPreference("LEFT"), DockPosition::left);
    EXPECT_EQ(dockEdgeFromPreference("right"), DockPosition::right);
    EXPECT_EQ(dockEdgeFromPreference("unknown"), DockPosition::bottom);
    const FixedDockPosition left(DockPosition::left);
    DockPositionProvider::setInstance(&left);
    EXPECT_EQ(dockEdgeFromPreference("right"), DockPosition::left);
}

TEST_F(ShelfLimits, SideEdgesAndModeNames) {
    EXPECT_TRUE(isSideShelfEdge(QStringLiteral("Left")));
    EXPECT_TRUE(isSideShelfEdge(QStringLiteral("Right")));
    EXPECT_FALSE(isSideShelfEdge(QStringLiteral("left")));
    EXPECT_FALSE(isSideShelfEdge(std::optional<QString>()));
    EXPECT_EQ(shelfPositionModeName("MANUAL"), "manual");
    EXPECT_EQ(shelfPositionModeName("Manual "), "automatic");
}

TEST_F(ShelfLimits, WorkedValuesOfALaptopScreen) {
    EXPECT_EQ(maximumSideShelfWidth(laptop, QStringLiteral("Left")), 216);
    EXPECT_EQ(maximumBottomShelfHeight(laptop, QStringLiteral("Bottom")), 135);
    EXPECT_EQ(maximumShelfEdgeOffset(std::nullopt, laptop, QStringLiteral("Bottom")), 225);
    EXPECT_EQ(maximumShelfEdgeOffset(std::nullopt, laptop, QStringLiteral("Right")), 360);
    EXPECT_EQ(maximumShelfAlongEdgeShift(laptop, QStringLiteral("Bottom")), 360);
    EXPECT_EQ(maximumShelfAlongEdgeShift(laptop, QStringLiteral("Left")), 225);
}

TEST_F(ShelfLimits, ThicknessLimits) {
    const struct {
        qint64 requested;
        std::optional<QSizeF> screen;
        std::optional<QString> edge;
        qint64 width;
        qint64 height;
    } cases[] = {
        {500, QSizeF(300, 900), "Left", 48, 500},      // 15 % of 300 is below the smallest width
        {2000, QSizeF(3840, 2160), "Right", 576, 900}, // 15 % of 3840
        {2000, QSizeF(10000, 8000), "Left", 1400, 900},
        {2000, QSizeF(10000, 8000), "Bottom", 1400, 900},
        {2000, QSizeF(1440, 900), "Bottom", 1400, 135},
        {2000, QSizeF(1440, 900), "left", 1400, 135}, // lower case is not a side edge
        {2000, std::nullopt, "Left", 1400, 900},
        {2000, QSizeF(1440, 900), std::nullopt, 1400, 900},
        {-7, QSizeF(1440, 900), "Left", 48, 48},
        {100, QSizeF(nan, nan), "Left", 48, 100},
        {5000, QSizeF(infinity, infinity), "Bottom", 1400, 900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampedSideShelfWidth(c.requested, c.screen, c.edge), c.width)
            << c.edge.value_or("-").toStdString();
        EXPECT_EQ(clampedBottomShelfHeight(c.requested, c.screen, c.edge), c.height)
            << c.edge.value_or("-").toStdString();
    }
}

TEST_F(ShelfLimits, OffsetsAndShifts) {
    EXPECT_EQ(minimumShelfEdgeOffset(), -4);
    EXPECT_EQ(clampedShelfEdgeOffset(-10, std::nullopt, laptop, QStringLiteral("Bottom")), -4);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, std::nullopt, std::nullopt, std::nullopt), 1400);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, 1000.0, std::nullopt, QStringLiteral("Left")), 250);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, 1000.0, laptop, QStringLiteral("Left")), 360);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, infinity, std::nullopt, std::nullopt), 1400);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, nan, std::nullopt, std::nullopt), 1400);
    EXPECT_EQ(clampedShelfEdgeOffset(5000, -80.0, std::nullopt, std::nullopt), 0);
    EXPECT_EQ(clampedShelfAlongEdgeShift(-10, laptop, QStringLiteral("Left")), 0);
    EXPECT_EQ(clampedShelfAlongEdgeShift(5000, laptop, QStringLiteral("Left")), 225);
    EXPECT_EQ(clampedShelfAlongEdgeShift(5000, laptop, std::nullopt), 1400);
    EXPECT_EQ(clampedShelfAlongEdgeShift(std::numeric_limits<qint64>::max(), std::nullopt, std::nullopt),
              1400);
}

} // namespace
} // namespace kestrup
