#include "app/settings/setter_support.h"

#include "app/foundation/string_format.h"

namespace kestrup {

QString normalizedColorHexText(const QString& text) {
    QString rest = text.trimmed();
    rest.remove(QLatin1Char('#'));
    const quint64 number = scanHexadecimal(rest);
    return QStringLiteral("#%1").arg(number & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace kestrup
