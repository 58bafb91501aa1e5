#pragma once

// The size of a line of text in a font, in logical pixels. Views measure
// through the shared measurer, so that a test can give every text a size of
// its choosing and layout rules ("one point too wide scrolls") stay exact.

#include <QFont>
#include <QSizeF>
#include <QString>

namespace kestrup {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    static const TextMeasurer& shared();
    // Installs `measurer` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(const TextMeasurer* measurer);

    // The size of `text` on one line: its advance width and the font's line
    // height.
    virtual QSizeF size(const QString& text, const QFont& font) const = 0;
    // The size of `text` wrapped at word boundaries within `width`: the
    // widest line and the lines' total height. A word wider than `width`
    // takes a line of its own. Built on `size`, so a replacement measurer
    // wraps by its own widths.
    virtual QSizeF wrappedSize(const QString& text, const QFont& font, double width) const;
};

// Measures with QFontMetricsF.
class FontMetricsTextMeasurer : public TextMeasurer {
public:
    QSizeF size(const QString& text, const QFont& font) const override;
    QSizeF wrappedSize(const QString& text, const QFont& font, double width) const override;
};

} // namespace kestrup
