// The frame around stored thumbnails.

#include "app/items/thumbnail_framing.h"

#include "tests/support/kestrup_test.h"

#include <QImage>

namespace kestrup {
namespace {

struct FrameCase {
    const char* name;
    QSizeF image;
    bool natural;
    QSizeF box;
    QSizeF canvas;
    QRectF drawing; // top-left origin
    double radius;
};

class ThumbnailFrameGeometryTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ThumbnailFrameGeometryTest, PlacesThePicture) {
    const FrameCase& c = GetParam();
    const ThumbnailFrameGeometry geometry = thumbnailFrameGeometry(c.image, c.natural, c.box);
    EXPECT_EQ(geometry.canvasSize, c.canvas);
    EXPECT_EQ(geometry.drawingRect, c.drawing);
    EXPECT_NEAR(geometry.cornerRadius, c.radius, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailFrameGeometryTest,
    ::testing::Values(
        FrameCase{"square in box", {50, 50}, false, {100, 100}, {100, 100}, {11, 11, 78, 78}, 9.36},
        FrameCase{"square natural", {50, 50}, true, {100, 100}, {88, 88}, {5, 5, 78, 78}, 3.51},
        // 31 from the bottom is 30.5 rounded away from zero: 30 from the top.
        FrameCase{"wide in box", {200, 100}, false, {100, 100}, {100, 100}, {11, 30, 78, 39}, 4.68},
        FrameCase{"small box radius floor", {10, 10}, false, {30, 30}, {30, 30}, {4, 3, 23, 23}, 4},
        FrameCase{"small natural radius floor", {10, 10}, true, {40, 40}, {41, 41}, {5, 5, 31, 31}, 2}),
    test::namedByLabel);

TEST(ThumbnailFramingTest, NonPositiveBoxReturnsThePictureItself) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (const QSizeF box : {QSizeF(0, 50), QSizeF(50, -1)})
        EXPECT_EQ(framedThumbnailImage(image, false, box).cacheKey(), image.cacheKey());
}

TEST(ThumbnailFramingTest, DrawsThePictureInsideTransparentCornersAtItsScale) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    image.setDevicePixelRatio(2.0);
    for (const bool natural : {false, true}) {
        SCOPED_TRACE(natural);
        const QImage framed = framedThumbnailImage(image, natural, QSizeF(100, 100));
        EXPECT_EQ(framed.devicePixelRatio(), 2.0);
        const QSize points = natural ? QSize(88, 88) : QSize(100, 100);
        EXPECT_EQ(framed.size(), points * 2);
        EXPECT_EQ(qAlpha(framed.pixel(0, 0)), 0);
        // The drawing rectangle's own corner is cut off by the rounding.
        const int corner = natural ? 10 : 22;
        EXPECT_LT(qAlpha(framed.pixel(corner, corner)), 255);
        const QColor centre = framed.pixelColor(framed.width() / 2, framed.height() / 2);
        EXPECT_EQ(centre, QColor(20, 120, 220));
    }
}

TEST(ThumbnailFramingTest, TranslucentPictureShowsItsShadowUnderTheClip) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QImage framed = framedThumbnailImage(image, true, QSizeF(100, 100));
    // A clear picture casts no shadow; a solid dot in it casts one below it.
    EXPECT_EQ(qAlpha(framed.pixel(44, 55)), 0);
    QImage dotted = image;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            dotted.setPixel(x, y, qRgba(0, 0, 0, 255));
    const QImage shadowed = framedThumbnailImage(dotted, true, QSizeF(100, 100));
    // The dot covers points 36 to 52 of the canvas; the shadow drops below it.
    EXPECT_GT(qAlpha(shadowed.pixel(44, 55)), 0);
    EXPECT_EQ(qAlpha(shadowed.pixel(15, 15)), 0);
}

} // namespace
} // namespace kestrup
