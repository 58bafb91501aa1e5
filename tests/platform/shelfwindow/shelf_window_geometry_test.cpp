// Where a shelf window's frame goes on X: the conversion from the program's
// space and the cut to the resting screen.

#include "platform/shelfwindow/shelf_window_geometry.h"
#include "tests/support/kestrup_test.h"

#include <limits>

namespace kestrup {
namespace {

const QRectF primary(0, 0, 1920, 1080);
// A second screen to the right of the primary, lower and with its bottom
// edge level with the primary's.
const QRectF rightScreen(1920, 0, 1280, 1024);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct GeometryCase {
    const char* name;
    QRectF frame;
    QRectF restingScreen;
    QRect contentFrame;
    QRect nativeGeometry; // empty: unmapped
    QPoint contentOffset;
    QRectF primaryQtGeometry = primary;
};

class ShelfWindowGeometryTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ShelfWindowGeometryTable, CutsTheModelFrameToItsRestingScreen) {
    const GeometryCase& c = GetParam();
    const ShelfWindowGeometry geometry = shelfWindowGeometry(c.frame, c.restingScreen, c.primaryQtGeometry);
    EXPECT_EQ(geometry.m_contentFrame, c.contentFrame);
    EXPECT_EQ(geometry.m_nativeGeometry, c.nativeGeometry);
    EXPECT_EQ(geometry.isMapped(), !c.nativeGeometry.isEmpty());
    EXPECT_EQ(geometry.m_contentOffset, c.contentOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShelfWindowGeometryTable,
    ::testing::Values(
        GeometryCase{
            "beside a bottom dock", {3, 5, 554, 64}, primary, {3, 1011, 554, 64}, {3, 1011, 554, 64}, {}},
        GeometryCase{"half below the bottom edge",
                     {3, -30, 554, 64},
                     primary,
                     {3, 1046, 554, 64},
                     {3, 1046, 554, 34},
                     {0, 0}},
        GeometryCase{
            "past the top edge", {3, 1050, 554, 64}, primary, {3, -34, 554, 64}, {3, 0, 554, 30}, {0, -34}},
        GeometryCase{"past the left edge",
                     {-420, 300, 554, 64},
                     primary,
                     {-420, 716, 554, 64},
                     {0, 716, 134, 64},
                     {-420, 0}},
        GeometryCase{"past the right edge",
                     {1800, 300, 554, 64},
                     primary,
                     {1800, 716, 554, 64},
                     {1800, 716, 120, 64},
                     {0, 0}},
        GeometryCase{"entirely below the screen", {3, -70, 554, 64}, primary, {3, 1086, 554, 64}, {}, {}},
        GeometryCase{
            "touching the bottom edge from below", {3, -64, 554, 64}, primary, {3, 1080, 554, 64}, {}, {}},
        GeometryCase{"halves away from zero",
                     {2.5, 4.5, 553.5, 64.4},
                     primary,
                     {3, 1011, 553, 65},
                     {3, 1011, 553, 65},
                     {}},
        GeometryCase{"spilling from the right screen onto the primary",
                     {1800, 5, 300, 64},
                     rightScreen,
                     {1800, 1011, 300, 64},
                     {1920, 1011, 180, 64},
                     {-120, 0}},
        GeometryCase{"on the primary, resting on the right screen",
                     {100, 5, 300, 64},
                     rightScreen,
                     {100, 1011, 300, 64},
                     {},
                     {}},
        GeometryCase{"primary away from Qt's origin",
                     {3, 5, 554, 64},
                     primary,
                     {103, 1061, 554, 64},
                     {103, 1061, 554, 64},
                     {},
                     {100, 50, 1920, 1080}},
        GeometryCase{"zero size", {3, 5, 0, 0}, primary, {3, 1075, 0, 0}, {}, {}},
        GeometryCase{"not a number", {nan, 5, 554, 64}, primary, {}, {}, {}},
        GeometryCase{
            "infinite width", {3, 5, std::numeric_limits<double>::infinity(), 64}, primary, {}, {}, {}},
        GeometryCase{"negative size", {3, 5, -554, 64}, primary, {}, {}, {}},
        GeometryCase{"far beyond any screen", {1e12, 5, 554, 64}, primary, {1000000, 1011, 0, 64}, {}, {}},
        GeometryCase{"without a resting screen", {3, 5, 554, 64}, {}, {3, 1011, 554, 64}, {}, {}}),
    test::namedByLabel);

struct RestingCase {
    const char* name;
    QRectF frame;
    std::optional<int> screen;
};

class RestingScreenTable : public ::testing::TestWithParam<RestingCase> {};

TEST_P(RestingScreenTable, IsTheScreenTheFrameCoversMost) {
    const RestingCase& c = GetParam();
    EXPECT_EQ(restingScreenIndex(c.frame, {primary, rightScreen}), c.screen);
}

INSTANTIATE_TEST_SUITE_P(Frames, RestingScreenTable,
                         ::testing::Values(RestingCase{"on the primary", {3, 5, 554, 64}, 0},
                                           RestingCase{"mostly on the right screen", {1800, 5, 300, 64}, 1},
                                           RestingCase{"mostly on the primary", {1700, 5, 300, 64}, 0},
                                           RestingCase{"below both", {3, -70, 554, 64}, std::nullopt},
                                           RestingCase{"not a number", {nan, 5, 554, 64}, std::nullopt}),
                         test::namedByLabel);

} // namespace
} // namespace kestrup
