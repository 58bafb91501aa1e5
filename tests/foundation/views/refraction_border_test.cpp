#include "app/foundation/views/refraction_border.h"

#include "app/foundation/views/adaptive_glass_view.h"
#include "tests/foundation/views/glass_test_support.h"

#include <QImage>
#include <QWidget>

namespace kestrup {
namespace {

using appearance::Appearance;

class RefractionBorderTest : public test::GlassTest {};

struct GeometryCase {
    std::string name;
    QSizeF host;
    double cornerRadius;
    double lineWidth;
    QRectF outline;
    double radius;
};

class RefractionGeometryTest : public test::GlassTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(RefractionGeometryTest, InsetsTheOutlineAndLimitsTheRadius) {
    const GeometryCase& c = GetParam();
    const RefractionBorderGeometry geometry = refractionBorderGeometry(c.host, c.cornerRadius, c.lineWidth);
    EXPECT_EQ(geometry.m_outline, c.outline);
    EXPECT_DOUBLE_EQ(geometry.m_radius, c.radius);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RefractionGeometryTest,
    ::testing::Values(GeometryCase{"shelf", QSizeF(200, 60), 20, 1, QRectF(0.5, 0.5, 199, 59), 19.5},
                      GeometryCase{"sharp corners", QSizeF(200, 60), 0, 1, QRectF(0.5, 0.5, 199, 59), 0},
                      GeometryCase{"radius below the inset", QSizeF(200, 60), 0.2, 1,
                                   QRectF(0.5, 0.5, 199, 59), 0},
                      GeometryCase{"tiny host", QSizeF(10, 4), 20, 1, QRectF(0.5, 0.5, 9, 3), 1.5},
                      GeometryCase{"thin line counts as one point", QSizeF(100, 40), 10, 0.25,
                                   QRectF(0.5, 0.5, 99, 39), 9.5},
                      GeometryCase{"wide line", QSizeF(100, 40), 10, 3, QRectF(1.5, 1.5, 97, 37), 8.5},
                      GeometryCase{"empty host", QSizeF(0, 0), 10, 1, QRectF(0.5, 0.5, -1, -1), 0}),
    test::namedByLabel);

struct AlphaCase {
    std::string name;
    bool dark;
    bool dockLook;
    bool swapBands;
    std::array<double, 9> alphas;
};

class RefractionAlphaTest : public test::GlassTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(RefractionAlphaTest, FollowTheBandOrder) {
    const AlphaCase& c = GetParam();
    const std::array<double, 9> alphas = refractionBorderAlphas(c.dark, c.dockLook, c.swapBands);
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_NEAR(alphas[i], c.alphas[i], 1e-12) << "location " << kRefractionBorderLocations[i];
}

INSTANTIATE_TEST_SUITE_P(
    Looks, RefractionAlphaTest,
    ::testing::Values(
        AlphaCase{"dark dock swapped",
                  true,
                  true,
                  true,
                  {0.34, 0.0612, 0.1768, 0.289, 0.0952, 0.0612, 0.1768, 0.289, 0.34}},
        AlphaCase{"dark dock",
                  true,
                  true,
                  false,
                  {0.34, 0.289, 0.1768, 0.0612, 0.0952, 0.289, 0.1768, 0.0612, 0.34}},
        AlphaCase{
            "dark plain", true, false, false, {0.25, 0.2125, 0.13, 0.045, 0.07, 0.2125, 0.13, 0.045, 0.25}},
        AlphaCase{"light dock swapped",
                  false,
                  true,
                  true,
                  {0.38, 0.0456, 0.1672, 0.323, 0.0836, 0.0456, 0.1672, 0.323, 0.38}},
        AlphaCase{
            "light plain", false, false, false, {0.40, 0.34, 0.176, 0.048, 0.088, 0.34, 0.176, 0.048, 0.40}}),
    test::namedByLabel);

TEST_F(RefractionBorderTest, InstallingTwiceRecoloursTheOneBorder) {
    KestrupShelfAdaptiveGlassView host;
    host.resize(200, 60);
    host.setBorder(Qt::white, 1);
    KestrupShelfRefractionBorder* first = installRefractionBorder(&host, true, true, Appearance::dark, 20);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host.borderWidth(), 0) << "the host's own border gives way";
    EXPECT_NEAR(first->colors().at(1).alphaF(), 0.0612, 0.001);
    KestrupShelfRefractionBorder* second = installRefractionBorder(&host, true, false, Appearance::dark, 12);
    EXPECT_EQ(second, first);
    EXPECT_EQ(host.findChildren<KestrupShelfRefractionBorder*>().size(), 1);
    EXPECT_NEAR(first->colors().at(1).alphaF(), 0.289, 0.001);
    EXPECT_DOUBLE_EQ(first->geometryInHost().m_radius, 11.5);
    for (const QColor& color : first->colors())
        EXPECT_EQ(color.rgb(), QColor(Qt::white).rgb());

    // Deleting the border removes it.
    delete findRefractionBorder(&host);
    EXPECT_EQ(findRefractionBorder(&host), nullptr);
}

TEST_F(RefractionBorderTest, FindsOnlyABorderByItsName) {
    QWidget host;
    QWidget impostor(&host);
    impostor.setObjectName(kRefractionBorderName);
    EXPECT_EQ(findRefractionBorder(&host), nullptr);
}

TEST_F(RefractionBorderTest, StaysAboveTheHostsOtherChildrenAndLetsTheMouseThrough) {
    QWidget host;
    host.resize(100, 40);
    KestrupShelfRefractionBorder* border = installRefractionBorder(&host, false, false, Appearance::light, 8);
    QWidget later(&host);
    later.setGeometry(0, 0, 100, 40);
    layoutRefractionBorder(&host, 8);
    EXPECT_EQ(host.children().last(), border);
    EXPECT_TRUE(border->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The gradient turns counter-clockwise on screen from 12 o'clock: sampled on
// a square host's sharp edges at the angles of the stops, each pixel shows the
// alpha of its stop.
TEST_F(RefractionBorderTest, PaintsTheBandsCounterClockwiseFromTheTop) {
    QWidget host;
    host.resize(200, 200);
    KestrupShelfRefractionBorder* border = installRefractionBorder(&host, true, true, Appearance::dark, 0);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    border->render(&image);
    const std::array<double, 9> alphas = refractionBorderAlphas(true, true, true);
    struct Sample {
        const char* where;
        QPoint pixel;
        double alpha;
    };
    // At 0.12 of the turn (43.2 degrees) the top edge is reached 93.45 points
    // left of the centre; the lower stops lie on the bottom edge.
    const Sample samples[] = {
        {"top centre (0)", {100, 0}, alphas[0]},        {"upper left (0.12)", {6, 0}, alphas[1]},
        {"left centre (0.25)", {0, 100}, alphas[2]},    {"lower left (0.38)", {6, 199}, alphas[3]},
        {"bottom centre (0.5)", {100, 199}, alphas[4]}, {"lower right (0.62)", {193, 199}, alphas[5]},
        {"right centre (0.75)", {199, 100}, alphas[6]}, {"upper right (0.88)", {193, 0}, alphas[7]},
    };
    for (const Sample& s : samples)
        EXPECT_NEAR(image.pixelColor(s.pixel).alphaF(), s.alpha, 0.015) << s.where;
    // Inside the rim nothing is painted.
    EXPECT_EQ(image.pixelColor(100, 100).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}

} // namespace
} // namespace kestrup
