// The Files shelf's frame beside the Dock: the automatic frame, the user's
// sizes and offsets and the sanitising.

#include "app/files-shelf/files_shelf_placement.h"
#include "tests/support/kestrup_test.h"

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 1440 × 1025 screen with a left Dock 80 wide and a 25-point menu bar:
// the visible frame is 1000 high.
const QRectF kTallScreen(0, 0, 1440, 1025);
const QRectF kTallLeftDockVisible(80, 0, 1360, 1000);
// A 1440 × 900 screen with a bottom Dock 70 high.
const QRectF kScreen(0, 0, 1440, 900);
const QRectF kBottomDockVisible(0, 70, 1440, 805);

FilesShelfFrameInputs sideInputs(const QString& edge, DockPosition dock, const QSizeF& dockSize,
                                 bool sameSide) {
    FilesShelfFrameInputs in;
    in.m_screenFrame = kTallScreen;
    in.m_visibleFrame = kTallLeftDockVisible;
    in.m_edge = edge;
    in.m_dockPosition = dock;
    in.m_dockSize = dockSize;
    in.m_isVerticalSameSideAsDock = sameSide;
    return in;
}

FilesShelfFrameInputs bottomInputs(DockPosition dock, const QSizeF& dockSize) {
    FilesShelfFrameInputs in;
    in.m_screenFrame = kScreen;
    in.m_visibleFrame = kBottomDockVisible;
    in.m_edge = QStringLiteral("Bottom");
    in.m_dockPosition = dock;
    in.m_dockSize = dockSize;
    return in;
}

FilesShelfFrameSettings shelfShown(bool shown) {
    FilesShelfFrameSettings settings;
    settings.m_screenshotsShelfShown = shown;
    return settings;
}

struct AutomaticCase {
    const char* name;
    FilesShelfFrameInputs inputs;
    FilesShelfFrameSettings settings;
    FilesShelfAutomaticFrame expected;
};

class AutomaticFrame : public ::testing::TestWithParam<AutomaticCase> {};

TEST_P(AutomaticFrame, StandsBesideTheDock) {
    const FilesShelfAutomaticFrame frame = automaticFilesShelfFrame(GetParam().inputs, GetParam().settings);
    const FilesShelfAutomaticFrame& expected = GetParam().expected;
    EXPECT_NEAR(frame.m_x, expected.m_x, 1e-9);
    EXPECT_NEAR(frame.m_y, expected.m_y, 1e-9);
    EXPECT_NEAR(frame.m_width, expected.m_width, 1e-9);
    EXPECT_NEAR(frame.m_height, expected.m_height, 1e-9);
}

FilesShelfFrameInputs explicitOffDockScreen() {
    FilesShelfFrameInputs in = bottomInputs(DockPosition::bottom, {1000, 70});
    in.m_namesDiffer = true;
    in.m_explicitTargetOffDockScreen = true;
    in.m_toScreenGiven = true;
    return in;
}

FilesShelfFrameInputs manualOffDockScreen() {
    FilesShelfFrameInputs in = bottomInputs(DockPosition::bottom, {1000, 70});
    in.m_namesDiffer = true;
    in.m_manualMode = true;
    return in;
}

FilesShelfFrameSettings withGap(qint64 gap) {
    FilesShelfFrameSettings settings;
    settings.m_dockGap = gap;
    return settings;
}

FilesShelfFrameSettings secondShelfManualHeight(qint64 height) {
    FilesShelfFrameSettings settings;
    settings.m_screenshotsHeightMode = QStringLiteral("Manual");
    settings.m_screenshotsManualHeight = height;
    return settings;
}

const double kSideHalf = 1440 / 2.2 - 2;

INSTANTIATE_TEST_SUITE_P(FilesShelfFrame, AutomaticFrame,
                         ::testing::Values(
                             // A = 996, B = 2, L = 600, free = 392.
                             AutomaticCase{"same side tall Dock",
                                           sideInputs("Left", DockPosition::left, {80, 600}, true),
                                           shelfShown(false),
                                           {5, 996 + 2 - 196, 80, 196}},
                             // free = 80 gives 40, which is 50 or less.
                             AutomaticCase{"same side little room",
                                           sideInputs("Left", DockPosition::left, {80, 912}, true),
                                           shelfShown(false),
                                           {5, 998 - 24, 80, 24}},
                             AutomaticCase{"same side Dock taller than the screen",
                                           sideInputs("Left", DockPosition::left, {80, 5000}, true),
                                           shelfShown(true),
                                           {5, 998, 80, 0}},
                             AutomaticCase{"same side zero Dock uses the side inset",
                                           sideInputs("Left", DockPosition::left, {0, 0}, true),
                                           shelfShown(false),
                                           {5, 998 - 496, 80, 496}},
                             AutomaticCase{"same side right edge",
                                           sideInputs("Right", DockPosition::right, {90, 600}, true),
                                           shelfShown(false),
                                           {1440 - 90 - 5, 998 - 196, 90, 196}},
                             // Not on the Dock's side: A = 990, B = 5.
                             AutomaticCase{"opposite edge second shelf hidden",
                                           sideInputs("Right", DockPosition::left, {0, 0}, false),
                                           shelfShown(false),
                                           {1440 - 76 - 5, (990 - 742.5) / 2 + 5, 76, 742.5}},
                             AutomaticCase{"opposite edge second shelf shown",
                                           sideInputs("Right", DockPosition::left, {0, 0}, false),
                                           shelfShown(true),
                                           {1359, 495 + 5 + 2, 76, 493}},
                             AutomaticCase{"second shelf of manual height",
                                           sideInputs("Right", DockPosition::left, {0, 0}, false),
                                           secondShelfManualHeight(100),
                                           {1359, 5 + 100 + 4, 76, 990 - 100 - 4}},
                             AutomaticCase{"bottom Dock 1000 wide",
                                           bottomInputs(DockPosition::bottom, {1000, 70}),
                                           shelfShown(true),
                                           {3, 5, 214, 70}},
                             AutomaticCase{"bottom Dock with a gap",
                                           bottomInputs(DockPosition::bottom, {1000, 70}),
                                           withGap(10),
                                           {3, 5, 204, 70}},
                             AutomaticCase{"bottom zero Dock takes the menu bar inset",
                                           bottomInputs(DockPosition::bottom, {0, 0}),
                                           shelfShown(true),
                                           {3, 5, 714, 24}},
                             AutomaticCase{"unknown Dock position",
                                           bottomInputs(DockPosition::unknown, {0, 0}),
                                           shelfShown(true),
                                           {3, 5, 714, 24}},
                             AutomaticCase{"side Dock second shelf hidden",
                                           bottomInputs(DockPosition::left, {80, 600}),
                                           shelfShown(false),
                                           {720 - 480 - 1, 5, 960, 69}},
                             AutomaticCase{"side Dock second shelf shown",
                                           bottomInputs(DockPosition::right, {80, 600}),
                                           shelfShown(true),
                                           {720 - kSideHalf - 1, 5, kSideHalf, 69}},
                             AutomaticCase{"explicit target off the Dock screen",
                                           explicitOffDockScreen(),
                                           shelfShown(true),
                                           {3, 5, 714, 69}},
                             AutomaticCase{"manual mode off the Dock screen",
                                           manualOffDockScreen(),
                                           shelfShown(false),
                                           {239, 5, 960, 69}}),
                         test::namedByLabel);

struct RefineCase {
    const char* name;
    QString edge;
    bool keepPosition;
    QRectF frame;
    FilesShelfFrameSettings settings;
    QRectF expected;
};

FilesShelfFrameSettings refine(bool shown, std::function<void(FilesShelfFrameSettings&)> change) {
    FilesShelfFrameSettings settings = shelfShown(shown);
    change(settings);
    return settings;
}

class ManualSizeAndEdgeOffset : public ::testing::TestWithParam<RefineCase> {};

TEST_P(ManualSizeAndEdgeOffset, FollowTheUserSettings) {
    const RefineCase& c = GetParam();
    EXPECT_EQ(applyManualShelfSizeAndEdgeOffset(c.edge, kScreen.size(), c.keepPosition, c.frame, 1438, 803,
                                                c.settings),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(FilesShelfFrame, ManualSizeAndEdgeOffset,
                         ::testing::Values(RefineCase{"automatic sizes keep the frame",
                                                      "Bottom",
                                                      false,
                                                      {3, 5, 214, 70},
                                                      shelfShown(true),
                                                      {3, 5, 214, 70}},
                                           RefineCase{"manual width keeps the right end then centres",
                                                      "Bottom",
                                                      false,
                                                      {3, 5, 214, 70},
                                                      refine(false,
                                                             [](auto& s) {
                                                                 s.m_filesWidthMode = "manual";
                                                                 s.m_filesManualWidth = 300;
                                                             }),
                                                      {110 - 150, 5, 300, 70}},
                                           RefineCase{"manual width kept in place",
                                                      "Bottom",
                                                      true,
                                                      {3, 5, 214, 70},
                                                      refine(false,
                                                             [](auto& s) {
                                                                 s.m_filesWidthMode = "manual";
                                                                 s.m_filesManualWidth = 300;
                                                             }),
                                                      {217 - 300, 5, 300, 70}},
                                           RefineCase{"manual width on the left keeps x",
                                                      "Left",
                                                      true,
                                                      {5, 100, 76, 500},
                                                      refine(false,
                                                             [](auto& s) {
                                                                 s.m_filesWidthMode = "manual";
                                                                 s.m_filesManualWidth = 120;
                                                             }),
                                                      {5, 100, 120, 500}},
                                           RefineCase{"side width limited to 15 % of the screen",
                                                      "Right",
                                                      true,
                                                      {1359, 100, 76, 500},
                                                      refine(false,
                                                             [](auto& s) {
                                                                 s.m_filesWidthMode = "manual";
                                                                 s.m_filesManualWidth = 1000;
                                                             }),
                                                      {1435 - 216, 100, 216, 500}},
                                           RefineCase{"manual height with the second shelf keeps the top",
                                                      "Left",
                                                      false,
                                                      {5, 502, 76, 493},
                                                      refine(true,
                                                             [](auto& s) {
                                                                 s.m_filesHeightMode = "manual";
                                                                 s.m_filesManualHeight = 100;
                                                             }),
                                                      {5, 895, 76, 100}},
                                           RefineCase{"manual height alone is centred",
                                                      "Left",
                                                      false,
                                                      {5, 100, 76, 500},
                                                      refine(false,
                                                             [](auto& s) {
                                                                 s.m_filesHeightMode = "manual";
                                                                 s.m_filesManualHeight = 100;
                                                             }),
                                                      {5, 300, 76, 100}},
                                           RefineCase{"bottom edge offset raises",
                                                      "Bottom",
                                                      true,
                                                      {3, 5, 214, 70},
                                                      refine(true, [](auto& s) { s.m_edgeOffset = 12; }),
                                                      {3, 17, 214, 70}},
                                           RefineCase{"edge offset held to a quarter of the height",
                                                      "Bottom",
                                                      true,
                                                      {3, 5, 214, 70},
                                                      refine(true, [](auto& s) { s.m_edgeOffset = 5000; }),
                                                      {3, 5 + 225, 214, 70}},
                                           RefineCase{"negative left offset held to -4",
                                                      "Left",
                                                      true,
                                                      {5, 100, 76, 500},
                                                      refine(true, [](auto& s) { s.m_edgeOffset = -10; }),
                                                      {1, 100, 76, 500}},
                                           RefineCase{"right offset moves left",
                                                      "Right",
                                                      true,
                                                      {1359, 100, 76, 500},
                                                      refine(true, [](auto& s) { s.m_edgeOffset = 10; }),
                                                      {1349, 100, 76, 500}}),
                         test::namedByLabel);

TEST(FilesShelfFrame, OuterEdgeOffsetShortensAtTheTopOrTheLeftEnd) {
    const auto offset = [](qint64 value) {
        FilesShelfFrameSettings settings;
        settings.m_outerEdgeOffset = value;
        return settings;
    };
    EXPECT_EQ(applyOuterEdgeOffset("Left", kScreen.size(), {5, 100, 76, 500}, offset(50)),
              QRectF(5, 100, 76, 450));
    EXPECT_EQ(applyOuterEdgeOffset("Bottom", kScreen.size(), {3, 5, 214, 70}, offset(50)),
              QRectF(53, 5, 164, 70));
    EXPECT_EQ(applyOuterEdgeOffset("Bottom", kScreen.size(), {3, 5, 20, 70}, offset(50)),
              QRectF(15, 5, 8, 70))
        << "never shorter than 8 points";
    EXPECT_EQ(applyOuterEdgeOffset("Bottom", kScreen.size(), {0, 5, 1000, 70}, offset(1000)),
              QRectF(360, 5, 640, 70))
        << "held to a quarter of the screen's width";
    EXPECT_EQ(applyOuterEdgeOffset("Bottom", kScreen.size(), {3, 5, 6, 70}, offset(50)), QRectF(3, 5, 6, 70));
    EXPECT_EQ(applyOuterEdgeOffset("Bottom", kScreen.size(), {3, 5, 214, 70}, offset(0)),
              QRectF(3, 5, 214, 70));
}

TEST(FilesShelfFrame, SanitisingKeepsFramesFiniteInsideAndIntegral) {
    struct Case {
        QRectF frame;
        QRectF expected;
    };
    const QList<Case> cases{
        {{kNaN, kNaN, 214, 70}, {5, 5, 214, 70}},
        {{10.4, 5.5, 213.2, 69.9}, {10, 5, 214, 71}},
        {{-100, -50, 3000, kNaN}, {1, 1, 1438, 30}},
        {{1430, 880, 100, 70}, {1339, 829, 100, 70}},
        {{3, 5, 10, 10}, {3, 5, 48, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizeShelfFrame(kScreen, c.frame, {5, 5}, 48, 30), c.expected)
            << c.frame.x() << "," << c.frame.y() << "," << c.frame.width() << "," << c.frame.height();
}

TEST(FilesShelfFrame, FramesCompareOnceIntegral) {
    EXPECT_TRUE(sameIntegralFrame({3.2, 5.1, 213.6, 69.5}, {3, 5, 214, 70}));
    EXPECT_FALSE(sameIntegralFrame({3, 5, 214.4, 70}, {3, 5, 214, 70}));
    EXPECT_TRUE(sameIntegralFrame({kNaN, 0, 0, 0}, QRectF()));
}

} // namespace
} // namespace kestrup
