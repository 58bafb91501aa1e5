#include "app/settings/setter_support.h"

#include <limits>

namespace kestrup {

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString normalizedColorHexText(const QString& text) {
    QString rest = text.trimmed();
    rest.remove(QLatin1Char('#'));
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i).isSpace())
        ++i;
    // An optional "0x" before the digits, as hexadecimal scanners accept.
    if (i + 2 < rest.size() && rest.at(i) == QLatin1Char('0') &&
        rest.at(i + 1).toLower() == QLatin1Char('x') && hexDigit(rest.at(i + 2)) >= 0)
        i += 2;
    quint64 number = 0;
    for (; i < rest.size(); ++i) {
        const int digit = hexDigit(rest.at(i));
        if (digit < 0)
            break;
        // A number too large to read saturates, as the scanner does.
        if (number > (std::numeric_limits<quint64>::max() >> 4))
            number = std::numeric_limits<quint64>::max();
        else
            number = (number << 4) | quint64(digit);
    }
    return QStringLiteral("#%1").arg(number & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace kestrup
