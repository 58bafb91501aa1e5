#include "app/preferences/gui/shelf_theme.h"

#include <cmath>

namespace kestrup {

namespace {

double linearised(double component) {
    return component <= 0.03928 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour) {
    if (!colour.isValid())
        return 0.5;
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearised(rgb.redF()) + 0.7152 * linearised(rgb.greenF()) +
           0.0722 * linearised(rgb.blueF());
}

QFont::Weight shelfFilenameFontWeight(const QString& weightSetting) {
    if (weightSetting == QLatin1String("semibold"))
        return QFont::DemiBold;
    if (weightSetting == QLatin1String("bold"))
        return QFont::Bold;
    return QFont::Normal;
}

} // namespace kestrup
