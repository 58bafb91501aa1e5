#pragma once

// A text measurer for tests: every character is `characterWidth` wide and
// every line `lineHeight` high, whatever the font, so widths are exact.

#include "platform/text/text_measurer.h"

namespace kestrup::test {

class FixedTextMeasurer : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double characterWidth = 6.0, double lineHeight = 12.0)
        : m_characterWidth(characterWidth), m_lineHeight(lineHeight) {
        TextMeasurer::setSharedForTesting(this);
    }
    ~FixedTextMeasurer() override { TextMeasurer::setSharedForTesting(nullptr); }

    QSizeF size(const QString& text, const QFont&) const override {
        return {m_characterWidth * static_cast<double>(text.size()), m_lineHeight};
    }

private:
    double m_characterWidth;
    double m_lineHeight;
};

} // namespace kestrup::test
