#pragma once

// The two colour operations that the shelves' list cards, paging controls and
// labels share: the shelf chrome tint colour and the alpha of a disabled
// paging chevron.

#include <QColor>
#include <QString>

namespace kestrup {

// The colour of a hexadecimal text as the shelf settings store it: white space
// and line breaks trimmed at both ends, every "#" removed, the rest read as a
// hexadecimal number (an optional "0x" first; reading stops at the first other
// character; nothing readable is 0; too large a number is the largest one),
// of which bits 16-23 are red, 8-15 green and 0-7 blue; alpha 1. So eight
// digits use their last six and unreadable text gives black.
QColor rgbColourFromHexText(const QString& text);

// The shelf chrome tint colour from "shelfChromeTintColorHexPref": white when
// the setting is empty once trimmed, else the text's colour as above.
QColor shelfChromeTintColor();
QColor shelfChromeTintColor(const QString& hexText);

// The view alpha of a disabled paging chevron, from the chrome tint alpha
// "shelfChromeTintAlphaPercentPref" / 100: seven ninths for every tint alpha the
// setting allows (5...100 %).
double listCardHoverAlpha();
double listCardHoverAlpha(double tintAlpha);

} // namespace kestrup
