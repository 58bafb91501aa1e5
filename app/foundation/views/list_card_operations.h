#pragma once

// The two colour operations that the shelves' list cards, paging controls and
// labels share: the shelf chrome tint colour and the alpha of a disabled
// paging chevron.

#include <QColor>
#include <QString>

namespace kestrup {

// The shelf chrome tint colour from "shelfChromeTintColorHexPref": white when
// the setting is empty once trimmed, else the text's colour (colorFromHexText).
QColor shelfChromeTintColor();
QColor shelfChromeTintColor(const QString& hexText);

// The view alpha of a disabled paging chevron, from the chrome tint alpha
// "shelfChromeTintAlphaPercentPref" / 100: seven ninths for every tint alpha the
// setting allows (5...100 %).
double listCardHoverAlpha();
double listCardHoverAlpha(double tintAlpha);

} // namespace kestrup
