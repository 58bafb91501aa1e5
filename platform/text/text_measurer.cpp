#include "platform/text/text_measurer.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

#include <atomic>

namespace kestrup {

namespace {
std::atomic<const TextMeasurer*> s_installed{nullptr};
} // namespace

const TextMeasurer& TextMeasurer::shared() {
    if (const TextMeasurer* installed = s_installed.load())
        return *installed;
    static const FontMetricsTextMeasurer system;
    return system;
}

void TextMeasurer::setSharedForTesting(const TextMeasurer* measurer) {
    s_installed.store(measurer);
}

QSizeF TextMeasurer::wrappedSize(const QString& text, const QFont& font, double width) const {
    const double lineHeight = size(QString(), font).height();
    if (text.isEmpty())
        return {0, lineHeight};
    double widest = 0;
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || size(candidate, font).width() <= width) {
                line = candidate;
                continue;
            }
            widest = std::max(widest, size(line, font).width());
            ++lines;
            line = word;
        }
        widest = std::max(widest, size(line, font).width());
        ++lines;
    }
    return {widest, lineHeight * lines};
}

QSizeF FontMetricsTextMeasurer::wrappedSize(const QString& text, const QFont& font, double width) const {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).size();
}

QSizeF FontMetricsTextMeasurer::size(const QString& text, const QFont& font) const {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace kestrup
