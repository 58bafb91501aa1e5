#include "app/files-shelf/files_shelf_icon_metrics.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// A 129-point bottom shelf, 69 points thick, everything at its default.
FilesShelfMetricsInput bottomShelf() {
    FilesShelfMetricsInput in;
    in.m_rect = QRectF(0, 0, 129, 69);
    in.m_otherItemsCount = 1;
    in.m_units = 1;
    return in;
}

// A side shelf (not beside the Dock), `width` wide and `height` tall.
FilesShelfMetricsInput sideShelf(double width, double height) {
    FilesShelfMetricsInput in;
    in.m_rect = QRectF(0, 0, width, height);
    in.m_vertical = true;
    return in;
}

TEST(FilesShelfIconMetricsTest, BottomShelfTable) {
    const struct {
        const char* name;
        void (*change)(FilesShelfMetricsInput&);
        double iconSize;
        double iconSpacing;
        double labelHeight;
        int capacity;
    } cases[] = {
        {"defaults", [](FilesShelfMetricsInput&) {}, 42.12, 8, 10.5, 1},
        {"labels off", [](FilesShelfMetricsInput& in) { in.m_showLabels = false; }, 0.73 * 69, 8, 0, 1},
        {"only plain files", [](FilesShelfMetricsInput& in) { in.m_labelsWanted = false; }, 0.73 * 69, 8, 0,
         1},
        {"spacing 50 %", [](FilesShelfMetricsInput& in) { in.m_spacingPercent = 50; }, 42.12, 1, 10.5, 1},
        {"spacing below the range", [](FilesShelfMetricsInput& in) { in.m_spacingPercent = 10; }, 42.12, 1,
         10.5, 1},
        {"spacing 260 %", [](FilesShelfMetricsInput& in) { in.m_spacingPercent = 260; }, 42.12, 64, 10.5, 1},
        {"large font", [](FilesShelfMetricsInput& in) { in.m_fontSize = 30; }, 0.72 * 53, 8, 16, 1},
        {"manual mode, 109 thick",
         [](FilesShelfMetricsInput& in) {
             in.m_heightMode = "Manual";
             in.m_rect.setHeight(109);
         },
         0.72 * (85 - 10.5), 8, 10.5, 1},
        {"automatic mode, 109 thick", [](FilesShelfMetricsInput& in) { in.m_rect.setHeight(109); },
         0.72 * (109 - 10.5), 8, 10.5, 0},
        {"zero container", [](FilesShelfMetricsInput& in) { in.m_rect = QRectF(); }, 0, 8, 10.5, 0},
        {"long shelf", [](FilesShelfMetricsInput& in) { in.m_rect.setWidth(560); }, 42.12, 8, 10.5, 10},
    };
    for (const auto& c : cases) {
        FilesShelfMetricsInput in = bottomShelf();
        c.change(in);
        const FilesShelfIconMetrics m = computeFilesShelfIconMetrics(in);
        EXPECT_NEAR(m.m_iconSize, c.iconSize, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(m.m_iconSpacing, c.iconSpacing) << c.name;
        EXPECT_DOUBLE_EQ(m.m_labelHeight, c.labelHeight) << c.name;
        EXPECT_EQ(m.m_capacity, c.capacity) << c.name;
        EXPECT_GE(m.m_maxNormalFilesCount, 0) << c.name;
    }
}

TEST(FilesShelfIconMetricsTest, SpacingAdjustmentAndThicknessFormulas) {
    EXPECT_DOUBLE_EQ(sizeDependentAdjustment(100), 0);
    EXPECT_DOUBLE_EQ(sizeDependentAdjustment(50), -11);
    EXPECT_DOUBLE_EQ(sizeDependentAdjustment(260), 56);
    EXPECT_DOUBLE_EQ(sizeDependentAdjustment(1000), 56);
    EXPECT_DOUBLE_EQ(adjustedShelfThickness(false, 109, "manual", 69), 85);
    EXPECT_DOUBLE_EQ(adjustedShelfThickness(false, 60, "manual", 69), 60);
    EXPECT_DOUBLE_EQ(adjustedShelfThickness(true, 109, "manual", 69), 109);
    EXPECT_DOUBLE_EQ(roundedMetric(2.5), 3);
    EXPECT_DOUBLE_EQ(roundedMetric(-2.5), -3);
    EXPECT_DOUBLE_EQ(roundedMetric(2.49), 2);
}

TEST(FilesShelfIconMetricsTest, NotesTakeOneShareOfTheBottomShelf) {
    FilesShelfMetricsInput in = bottomShelf();
    in.m_rect.setWidth(460); // span 400
    in.m_notesCount = 2;
    in.m_areaCount = 3;
    const FilesShelfIconMetrics m = computeFilesShelfIconMetrics(in);
    EXPECT_DOUBLE_EQ(m.m_notesLength, 100);
    EXPECT_DOUBLE_EQ(m.m_filesLength, 300);
    EXPECT_EQ(m.m_maxNormalNotesCount, 2); // floor(108 / 50.12)
    EXPECT_EQ(m.m_maxNormalFilesCount, 6); // floor(308 / 50.12)

    in.m_notesCount = 0;
    const FilesShelfIconMetrics noNotes = computeFilesShelfIconMetrics(in);
    EXPECT_DOUBLE_EQ(noNotes.m_notesLength, 0);
    EXPECT_DOUBLE_EQ(noNotes.m_filesLength, 400);
    EXPECT_EQ(noNotes.m_maxNormalNotesCount, 0);
}

TEST(FilesShelfIconMetricsTest, SideShelfCapacityGivesASlotToTheOverflowBadge) {
    // 100 wide, 400 tall: icon 0.7 × min(84, 0.72 × 389.5) = 58.8; room for
    // floor((400 − 10.5 − 44 − 16.5) / 70.8) = 4 rows.
    FilesShelfMetricsInput in = sideShelf(100, 400);
    in.m_otherItemsCount = 3;
    in.m_units = 3;
    FilesShelfIconMetrics m = computeFilesShelfIconMetrics(in);
    EXPECT_NEAR(m.m_iconSize, 58.8, 1e-9);
    EXPECT_EQ(m.m_capacity, 4);
    EXPECT_EQ(m.m_maxNormalFilesCount, 3);

    in.m_otherItemsCount = 9;
    in.m_units = 9;
    m = computeFilesShelfIconMetrics(in);
    EXPECT_EQ(m.m_capacity, 3) << "one slot less when not all fit";

    // Too narrow for even one icon: nothing fits.
    FilesShelfMetricsInput narrow = sideShelf(30, 400);
    narrow.m_otherItemsCount = 2;
    narrow.m_units = 2;
    const FilesShelfIconMetrics tooNarrow = computeFilesShelfIconMetrics(narrow);
    EXPECT_TRUE(tooNarrow.m_tooNarrow);
    EXPECT_EQ(tooNarrow.m_capacity, 0);
    EXPECT_EQ(tooNarrow.m_maxNormalFilesCount, 0);
}

TEST(FilesShelfIconMetricsTest, SideShelfSectionLimits) {
    const struct {
        int capacity, notes, files;
        bool aroundDock;
        SectionLimits limits;
    } cases[] = {
        {5, 7, 3, false, {2, 3}}, {5, 0, 8, false, {0, 5}}, {5, 8, 0, false, {5, 0}}, {1, 0, 4, true, {0, 1}},
        {0, 0, 4, true, {0, 0}},  {2, 5, 5, true, {1, 1}},  {3, 1, 9, true, {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sideShelfSectionLimits(c.capacity, c.notes, c.files, c.aroundDock), c.limits)
            << c.capacity << " " << c.notes << " " << c.files << " " << c.aroundDock;
}

TEST(FilesShelfIconMetricsTest, PagesClampAndSlice) {
    const struct {
        int items, perPage, requested;
        bool paged;
        SectionPage page;
    } cases[] = {
        {0, 4, 3, true, {1, 0, 0, 0, 0}},
        {10, 4, 1, true, {3, 1, 4, 4, 2}},
        {10, 4, 7, true, {3, 2, 8, 2, 0}},  // a stale index goes to the last page
        {10, 4, 2, false, {3, 2, 0, 4, 6}}, // not paging: the first items show
        {10, 0, 1, true, {1, 0, 0, 0, 10}}, // no room: nothing shows
        {5000, 7, 714, true, {715, 714, 4998, 2, 0}},
        {3, 4, -2, true, {1, 0, 0, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sectionPage(c.items, c.perPage, c.requested, c.paged), c.page)
            << c.items << " " << c.perPage << " " << c.requested;
}

TEST(FilesShelfIconMetricsTest, RowsColumnsUnitsAndLaidOutAreas) {
    EXPECT_EQ(bottomRowCount(false, 200, 10.5, 42, 8), 3);
    EXPECT_EQ(bottomRowCount(false, 0, 10.5, 42, 8), 1);
    EXPECT_EQ(bottomRowCount(true, 500, 0, 42, 8), 1);
    EXPECT_EQ(sideColumnCount(true, true, 300, 24, 40, 8), 3);
    EXPECT_EQ(sideColumnCount(true, true, 120, 24, 40, 8), 1);
    EXPECT_EQ(sideColumnCount(true, false, 300, 24, 40, 8), 1);
    EXPECT_EQ(notesColumnCount(true, 300, 8, 40, 2, 8, 0), 2);
    EXPECT_EQ(notesColumnCount(true, 300, 8, 40, 0, 8, 0), 1);
    EXPECT_EQ(notesColumnCount(false, 0, 8, 40, 1, 8, 100), 2);

    EXPECT_EQ(layoutUnitCount(2, 3, 1, 99), 5);
    EXPECT_EQ(layoutUnitCount(2, 3, 2, 4), 6);
    EXPECT_EQ(layoutUnitCount(2, 0, 3, 0), 3) << "an empty set of areas still takes a slot";

    const QList<QList<QUrl>> items{{QUrl("file:///a")}, {}, {QUrl("file:///b")}};
    EXPECT_EQ(layoutAreaIndices(3, false, false, items), QList<int>({0, 1, 2}));
    EXPECT_EQ(layoutAreaIndices(3, true, false, items), QList<int>({0, 2}));
    EXPECT_EQ(layoutAreaIndices(3, true, true, items), QList<int>({0, 1, 2}));
    EXPECT_EQ(layoutAreaIndices(3, true, false, {{}, {}, {}}), QList<int>({0, 1, 2}));
}

} // namespace
} // namespace kestrup
