#pragma once

// The frame every stored thumbnail gets: the delivered picture scaled into
// the requested box with rounded corners and a soft shadow. Draws into an
// off-screen QImage only, so it runs on whichever thread delivered the
// picture.

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace kestrup {

// Where the picture goes inside the new canvas, in points with the origin at
// the top left, and the corner radius it is clipped to.
struct ThumbnailFrameGeometry {
    QSizeF canvasSize;
    QRectF drawingRect;
    double cornerRadius = 0;
};

// The geometry for a picture of `imageSize` in a box of `canvasSize` points.
// `preserveAspectCanvas` gives a canvas of the fitted picture plus a 5-point
// margin; otherwise the canvas is the box with the picture centred.
ThumbnailFrameGeometry thumbnailFrameGeometry(QSizeF imageSize, bool preserveAspectCanvas, QSizeF canvasSize);

// The framed picture, at the picture's own device pixel ratio (at least 1);
// the delivered image itself when either box side is not above 0.
QImage framedThumbnailImage(const QImage& image, bool preserveAspectCanvas, QSizeF canvasSize);

} // namespace kestrup
