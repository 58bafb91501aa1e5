#include "app/foundation/views/shelf_chrome_tint.h"

#include "app/preferences/setting_values.h"

#include <limits>

namespace kestrup {

namespace {

int hexDigitValue(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Reads like a hexadecimal number scanner: leading white space skipped, an
// optional "0x", then digits up to the first other character; too large a
// number stays at the largest value, and nothing readable gives 0.
quint64 scanHexNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i + 2 < text.size() && text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0 &&
        hexDigitValue(text.at(i + 2)) >= 0)
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text.at(i));
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            value = std::numeric_limits<quint64>::max();
        else
            value = (value << 4) | static_cast<quint64>(digit);
    }
    return value;
}

} // namespace

QColor shelfChromeTintColorFromHex(const QString& text) {
    QString hex = text.trimmed();
    if (hex.isEmpty())
        return QColor(Qt::white);
    hex.remove(QLatin1Char('#'));
    const auto rgb = static_cast<quint32>(scanHexNumber(hex) & 0xFFFFFFFFu);
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QColor shelfChromeTintColor() {
    return shelfChromeTintColorFromHex(settingValues().shelfChromeTintColorHexPref.get());
}

double shelfChromeTintAlphaPercentFraction() {
    const auto& percent = settingValues().shelfChromeTintAlphaPercentPref;
    return percent.normalized(percent.get()) / 100.0;
}

} // namespace kestrup
