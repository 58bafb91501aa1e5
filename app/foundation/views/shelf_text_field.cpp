#include "app/foundation/views/shelf_text_field.h"

#include "app/preferences/setting_values.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrup {

namespace {

// A text field's cell keeps its text this far from its left and right edges.
constexpr double kTextInset = 2.0;

// One pass of a normalised Gaussian kernel along rows (step 1) or columns
// (step width) of an alpha plane.
void gaussianPass(std::vector<float>& plane, int width, int height, double sigma, bool alongRows) {
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0)));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const auto w = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
        kernel[static_cast<size_t>(i + radius)] = w;
        sum += w;
    }
    for (float& w : kernel)
        w /= sum;
    const std::vector<float> source = plane;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    for (int line = 0; line < lines; ++line) {
        for (int position = 0; position < length; ++position) {
            float value = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int p = position + k;
                if (p < 0 || p >= length)
                    continue;
                const int index = alongRows ? line * width + p : p * width + line;
                value += source[static_cast<size_t>(index)] * kernel[static_cast<size_t>(k + radius)];
            }
            const int index = alongRows ? line * width + position : position * width + line;
            plane[static_cast<size_t>(index)] = value;
        }
    }
}

} // namespace

TextShadow filenameTextShadow() {
    QColor black(Qt::black);
    black.setAlphaF(0.7f);
    return TextShadow{black, 2.0, QPointF(0, -1)};
}

bool filenameShadowEnabled() {
    return settingValues().shelfFilenameShadowEnabledPref.get();
}

void paintTextShadow(QPainter& painter, const QRectF& area, const TextShadow& shadow,
                     const std::function<void(QPainter&)>& draw) {
    if (area.isEmpty() || !shadow.m_color.isValid() || shadow.m_color.alpha() == 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The blur radius of a shadow spreads about twice its Gaussian deviation.
    const double sigma = shadow.m_blurRadius / 2.0 * ratio;
    const double pad = std::ceil(shadow.m_blurRadius * 1.5) + 1.0;
    const QRectF padded = area.adjusted(-pad, -pad, pad, pad);
    const QSize pixels(static_cast<int>(std::ceil(padded.width() * ratio)),
                       static_cast<int>(std::ceil(padded.height() * ratio)));
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHints(painter.renderHints());
        maskPainter.translate(-padded.topLeft());
        draw(maskPainter);
    }
    const int width = mask.width();
    const int height = mask.height();
    std::vector<float> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[static_cast<size_t>(y * width + x)] = static_cast<float>(qAlpha(line[x])) / 255.0f;
    }
    if (sigma > 0.05) {
        gaussianPass(alpha, width, height, sigma, true);
        gaussianPass(alpha, width, height, sigma, false);
    }
    const QColor rgb = shadow.m_color.toRgb();
    const double colorAlpha = rgb.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = std::clamp(alpha[static_cast<size_t>(y * width + x)] * colorAlpha, 0.0, 1.0);
            line[x] = qRgba(
                static_cast<int>(std::lround(rgb.red() * a)), static_cast<int>(std::lround(rgb.green() * a)),
                static_cast<int>(std::lround(rgb.blue() * a)), static_cast<int>(std::lround(a * 255)));
        }
    }
    painter.drawImage(padded.topLeft() + shadow.m_offset, mask);
}

double ancestorsAlpha(const QWidget* view) {
    double alpha = 1.0;
    for (const QWidget* parent = view ? view->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (const auto* shelfView = qobject_cast<const ShelfView*>(parent))
            alpha *= shelfView->alpha();
    }
    return alpha;
}

ShelfTextField::ShelfTextField(QWidget* parent) : ShelfView(parent) {}

void ShelfTextField::setStringValue(const QString& value) {
    if (value == m_stringValue)
        return;
    m_stringValue = value;
    update();
}

void ShelfTextField::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void ShelfTextField::setLineBreakMode(LineBreakMode mode) {
    m_lineBreakMode = mode;
    update();
}

void ShelfTextField::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

double ShelfTextField::lineHeight() const {
    return QFontMetricsF(font()).height();
}

void ShelfTextField::paintContent(QPainter& painter) {
    drawText(painter, rect(), m_textColor);
}

void ShelfTextField::drawText(QPainter& painter, const QRectF& bounds, const QColor& color,
                              const TextShadow* shadow) const {
    if (m_stringValue.isEmpty())
        return;
    const QRectF textRect = bounds.adjusted(kTextInset, 0, -kTextInset, 0);
    const QFontMetricsF metrics(font());
    const QString shown = m_lineBreakMode == LineBreakMode::truncatingTail
                              ? metrics.elidedText(m_stringValue, Qt::ElideRight, textRect.width())
                              : m_stringValue;
    const int flags =
        static_cast<int>((m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop) | Qt::TextSingleLine;
    const auto drawIn = [&](QPainter& target, const QColor& pen) {
        target.save();
        target.setClipRect(bounds, Qt::IntersectClip);
        target.setFont(font());
        target.setPen(pen);
        target.drawText(textRect, flags, shown);
        target.restore();
    };
    painter.save();
    painter.setOpacity(painter.opacity() * ancestorsAlpha(this));
    if (shadow)
        paintTextShadow(painter, bounds, *shadow, [&](QPainter& target) { drawIn(target, Qt::black); });
    drawIn(painter, color);
    painter.restore();
}

} // namespace kestrup
