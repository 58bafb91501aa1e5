#include "app/foundation/views/list_card_operations.h"

#include "app/preferences/setting_values.h"

#include <algorithm>
#include <limits>

namespace kestrup {

namespace {

int hexDigitValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads a hexadecimal number the way the settings' colour texts have always
// been read: leading white space skipped, an optional "0x" or "0X", then the
// digits up to the first other character; an overflow gives the largest value.
quint64 scanHexInt64(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (text.size() - i >= 3 && text.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0 &&
        hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            overflow = true;
        value = (value << 4) | static_cast<quint64>(digit);
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

} // namespace

QColor rgbColourFromHexText(const QString& text) {
    QString digits = text.trimmed();
    digits.remove(u'#');
    const auto value = static_cast<quint32>(scanHexInt64(digits) & 0xFFFFFFFFu);
    return QColor::fromRgbF(static_cast<float>(((value >> 16) & 0xFF) / 255.0),
                            static_cast<float>(((value >> 8) & 0xFF) / 255.0),
                            static_cast<float>((value & 0xFF) / 255.0), 1.0f);
}

QColor shelfChromeTintColor(const QString& hexText) {
    if (hexText.trimmed().isEmpty())
        return QColor::fromRgbF(1, 1, 1, 1);
    return rgbColourFromHexText(hexText);
}

QColor shelfChromeTintColor() {
    return shelfChromeTintColor(settingValues().shelfChromeTintColorHexPref.get());
}

double listCardHoverAlpha(double tintAlpha) {
    const double a = tintAlpha;
    const double b = a * 0.7777777777777777;
    double c = 0;
    if (a >= 0.001)
        c = b < 1 ? std::max(b / a, 0.0) : 1 / a;
    else if (b < 0)
        c = 0;
    else
        c = b < 1 ? std::max(b / 0.001, 0.0) : 1000;
    return std::min(c, 1.0);
}

double listCardHoverAlpha() {
    return listCardHoverAlpha(settingValues().shelfChromeTintAlphaPercentPref.get() / 100);
}

} // namespace kestrup
