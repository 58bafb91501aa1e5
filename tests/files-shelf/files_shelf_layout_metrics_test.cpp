// The icon grid's counts, the fit test, the notes paging base and the side
// test, with the numbers of the layout and its degenerate inputs.

#include "app/files-shelf/files_shelf_layout_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ColumnCase {
    bool vertical;
    bool expanded;
    double width;
    double cell;
    double spacing;
    int expected;
};

TEST(FilesShelfLayoutMetrics, ColumnCounts) {
    const ColumnCase cases[] = {
        {false, false, 300, 64, 8, 4}, // floor(308 / 72)
        {false, true, 300, 64, 8, 4},    {true, false, 300, 64, 8, 1}, {true, true, 300, 64, 8, 3},
        {true, true, 100, 64, 8, 1},     {false, false, 63, 64, 8, 0}, // not one cell across
        {true, false, 10, 64, 8, 1},     {false, false, 64, 64, 8, 1}, {false, false, -50, 64, 8, 0},
        {false, false, kNaN, 64, 8, 0},  {false, false, 300, 0, 0, 1}, {true, true, kInfinity, 64, 8, 1},
        {false, false, 300, kNaN, 8, 1},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(
            filesShelfAreaColumnCount(c.vertical, c.expanded, QRectF(0, 0, c.width, 80), c.cell, c.spacing),
            c.expected)
            << c.vertical << c.expanded << " width " << c.width << " cell " << c.cell;
}

TEST(FilesShelfLayoutMetrics, RowCounts) {
    FilesShelfAreaRowInputs side;
    side.m_cellSize = 64;
    side.m_availableLength = 400;
    side.m_inset1 = 10;
    side.m_inset2 = 20;
    side.m_lengthSpacing = 8;
    EXPECT_EQ(filesShelfAreaRowCount(true, side), 5); // floor(378 / 72)
    side.m_availableLength = 90;
    EXPECT_EQ(filesShelfAreaRowCount(true, side), 0); // 60 left: less than one cell
    side.m_availableLength = kNaN;
    EXPECT_EQ(filesShelfAreaRowCount(true, side), 0);

    FilesShelfAreaRowInputs bottom;
    bottom.m_cellSize = 64;
    bottom.m_columns = 4;
    bottom.m_area = QRectF(0, 0, 300, 500);
    bottom.m_rowSpacing = 8;
    bottom.m_topReserve = 20;
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 1);
    bottom.m_expanded = true;
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 3); // six would fit, at most three
    bottom.m_area.setHeight(100);
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 1);
    bottom.m_area.setHeight(10);
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 1); // at least one
    bottom.m_columns = 0;
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 0);
    bottom.m_expanded = false;
    EXPECT_EQ(filesShelfAreaRowCount(false, bottom), 0);
}

TEST(FilesShelfLayoutMetrics, AreasFitTheirContent) {
    // Side: height at least max(24, 8 + s), width at least 0.55 s within 12...22.
    EXPECT_TRUE(filesShelfAreaFitsContent(true, QRectF(0, 0, 22, 72), 64, 0, 0));
    EXPECT_FALSE(filesShelfAreaFitsContent(true, QRectF(0, 0, 21.9, 72), 64, 0, 0));
    EXPECT_FALSE(filesShelfAreaFitsContent(true, QRectF(0, 0, 22, 71.9), 64, 0, 0));
    EXPECT_TRUE(filesShelfAreaFitsContent(true, QRectF(0, 0, 12, 24), 10, 0, 0));
    // Bottom: width at least max(24, s + 6), height at least max(24, a + b + 6).
    EXPECT_TRUE(filesShelfAreaFitsContent(false, QRectF(0, 0, 70, 40), 64, 14, 20));
    EXPECT_FALSE(filesShelfAreaFitsContent(false, QRectF(0, 0, 70, 39), 64, 14, 20));
    EXPECT_FALSE(filesShelfAreaFitsContent(false, QRectF(0, 0, 69, 40), 64, 14, 20));
    EXPECT_FALSE(filesShelfAreaFitsContent(false, QRectF(0, 0, kNaN, 40), 64, 14, 20));
}

TEST(FilesShelfLayoutMetrics, NotesPagingBase) {
    FilesShelfNotesPagingInputs inputs;
    inputs.m_headerHeight = 20;
    inputs.m_contentHeight = 600;
    inputs.m_edgeInset = 6;
    inputs.m_contentWidth = 80;
    inputs.m_reserve = 50;
    inputs.m_listExtent = 100;
    inputs.m_offsetX = 10;
    inputs.m_insetY = 4;
    inputs.m_width = 200;
    const QList<QUrl> notes{QUrl(QStringLiteral("file:///n.txt"))};
    EXPECT_EQ(filesShelfNotesPagingBaseRect(true, {}, inputs), QRectF(6, 38, 68, 512));
    EXPECT_EQ(filesShelfNotesPagingBaseRect(true, notes, inputs), QRectF(6, 38, 68, 436));
    EXPECT_EQ(filesShelfNotesPagingBaseRect(false, notes, inputs), QRectF(40, 4, 200, 592));
    // The utility column follows the scale, held to 50...150 percent.
    for (const auto& [percent, column] : {std::pair{40.0, 34.0}, {50.0, 34.0}, {150.0, 42.0}, {kNaN, 38.0}}) {
        inputs.m_utilityScalePercent = percent;
        EXPECT_EQ(filesShelfNotesPagingBaseRect(true, {}, inputs).y(), column) << percent;
    }
    inputs.m_contentHeight = 10;
    inputs.m_width = -5;
    EXPECT_EQ(filesShelfNotesPagingBaseRect(true, {}, inputs).height(), 0);
    EXPECT_EQ(filesShelfNotesPagingBaseRect(false, {}, inputs).size(), QSizeF(0, 2));
}

TEST(FilesShelfLayoutMetrics, NearerSide) {
    const QRectF view(0, 0, 100, 50);
    EXPECT_TRUE(isRectNearerRightSide(QStringLiteral("Left"), view, QRectF(70, 0, 20, 10)));
    EXPECT_FALSE(isRectNearerRightSide(QStringLiteral("Right"), view, QRectF(10, 0, 20, 10)));
    // Centred: the shelf edge decides.
    EXPECT_FALSE(isRectNearerRightSide(QStringLiteral("Bottom"), view, QRectF(40, 0, 20, 10)));
    EXPECT_TRUE(isRectNearerRightSide(QStringLiteral("Right"), view, QRectF(40, 0, 20, 10)));
    EXPECT_TRUE(isRectNearerRightSide(QStringLiteral("Right"), std::nullopt, QRectF(0, 0, 1, 1)));
    EXPECT_FALSE(isRectNearerRightSide(QStringLiteral("right"), std::nullopt, QRectF(90, 0, 1, 1)));
}

} // namespace
} // namespace kestrup
