#include "app/foundation/views/list_card_operations.h"

#include "app/foundation/views/theme_colours.h"
#include "app/preferences/setting_values.h"

#include <algorithm>

namespace kestrup {

QColor shelfChromeTintColor(const QString& hexText) {
    if (hexText.trimmed().isEmpty())
        return QColor::fromRgbF(1, 1, 1, 1);
    return colorFromHexText(hexText);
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
