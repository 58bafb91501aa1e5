#include "app/items/thumbnail_framing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The largest rectangle of the picture's proportions inside `box`, centred.
QSizeF fittedSize(QSizeF imageSize, QSizeF box) {
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return box;
    return imageSize.scaled(box, Qt::KeepAspectRatio);
}

// Softens the alpha of a premultiplied image with three passes of a box blur
// each way, which comes close to a Gaussian of the given radius.
void blurAlpha(QImage& image, int radius) {
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(size_t(std::max(width, height)));
    std::vector<int> out(line.size());
    const auto pass = [&](int length) {
        const int window = 2 * radius + 1;
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[size_t(std::clamp(i, 0, length - 1))];
        for (int i = 0; i < length; ++i) {
            out[size_t(i)] = sum / window;
            sum += line[size_t(std::min(i + radius + 1, length - 1))];
            sum -= line[size_t(std::max(i - radius, 0))];
        }
        std::copy_n(out.begin(), length, line.begin());
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = qAlpha(row[x]);
            pass(width);
            for (int x = 0; x < width; ++x)
                row[x] = qRgba(0, 0, 0, line[size_t(x)]);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[size_t(y)] = qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
            pass(height);
            for (int y = 0; y < height; ++y)
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(0, 0, 0, line[size_t(y)]);
        }
    }
}

// Paints the picture's shadow (black at `alpha`, blurred by `blur` points and
// moved down by `drop` points) under `clip`. The shadow only shows where the
// picture itself lets light through, as it shares the picture's clip.
void paintShadow(QPainter& painter, const QImage& image, const QRectF& rect, const QPainterPath& clip,
                 double alpha, double blur, double drop, QSize pixels, qreal ratio) {
    if (!image.hasAlphaChannel())
        return; // an opaque picture covers all of its clipped shadow
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shape(&shadow);
        shape.scale(ratio, ratio);
        shape.setRenderHint(QPainter::SmoothPixmapTransform);
        shape.drawImage(rect.translated(0, drop), image);
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio), QColor(0, 0, 0, 255));
    }
    blurAlpha(shadow, int(std::lround(blur * ratio / 2)));
    shadow.setDevicePixelRatio(ratio);
    painter.save();
    painter.setClipPath(clip);
    painter.setOpacity(alpha);
    painter.drawImage(QPointF(0, 0), shadow);
    painter.restore();
}

} // namespace

ThumbnailFrameGeometry thumbnailFrameGeometry(QSizeF imageSize, bool preserveAspectCanvas,
                                              QSizeF canvasSize) {
    const double width = canvasSize.width();
    const double height = canvasSize.height();
    const QSizeF target(std::round(width * 0.78), std::round(height * 0.86));
    const QSizeF fitted = fittedSize(imageSize, target);
    ThumbnailFrameGeometry geometry;
    if (preserveAspectCanvas) {
        geometry.canvasSize = QSizeF(std::max(1.0, std::round(fitted.width() + 10)),
                                     std::max(1.0, std::round(fitted.height() + 10)));
        const QSizeF drawn(std::round(fitted.width()), std::round(fitted.height()));
        // Five points from the lower left corner, measured from the top here.
        geometry.drawingRect = QRectF(QPointF(5, geometry.canvasSize.height() - 5 - drawn.height()), drawn);
        geometry.cornerRadius = std::max(2.0, std::min(drawn.width(), drawn.height()) * 0.045);
    } else {
        geometry.canvasSize = canvasSize;
        const double x = std::round((width - fitted.width()) / 2);
        const double yFromBottom = std::round((height - fitted.height()) / 2);
        geometry.drawingRect = QRectF(QPointF(x, height - yFromBottom - fitted.height()), fitted);
        geometry.cornerRadius = std::max(4.0, std::min(fitted.width(), fitted.height()) * 0.12);
    }
    return geometry;
}

QImage framedThumbnailImage(const QImage& image, bool preserveAspectCanvas, QSizeF canvasSize) {
    if (canvasSize.width() <= 0 || canvasSize.height() <= 0 || image.isNull())
        return image;
    const qreal ratio = std::max<qreal>(1.0, image.devicePixelRatio());
    const ThumbnailFrameGeometry geometry =
        thumbnailFrameGeometry(image.deviceIndependentSize(), preserveAspectCanvas, canvasSize);

    const QSize pixels(std::max(1, int(std::ceil(geometry.canvasSize.width() * ratio))),
                       std::max(1, int(std::ceil(geometry.canvasSize.height() * ratio))));
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setDevicePixelRatio(ratio);

    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF rect = geometry.drawingRect;
    const double radius = geometry.cornerRadius;
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    if (preserveAspectCanvas)
        paintShadow(painter, image, rect, clip, 0.22, 6, 1.5, pixels, ratio);
    else
        paintShadow(painter, image, rect, clip, 0.14, 4, 1, pixels, ratio);

    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(rect, image);
    painter.restore();

    if (!preserveAspectCanvas) {
        // A faint light edge keeps a dark picture apart from a dark shelf.
        const double inner = std::max(0.0, radius - 0.5);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
    }
    painter.end();
    return canvas;
}

} // namespace kestrup
