#include "platform/text/text_measurer.h"

#include <QFontMetricsF>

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

QSizeF FontMetricsTextMeasurer::size(const QString& text, const QFont& font) const {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace kestrup
