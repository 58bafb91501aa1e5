#pragma once

// The colour and alpha the shelves' chrome (item names, section titles,
// separators) is drawn in, from the appearance settings.

#include <QColor>
#include <QString>

namespace kestrup {

// The opaque colour written as hex digits (a "#" anywhere is ignored, "0x"
// allowed): the last six digits of the number read are red, green and blue.
// Text without a readable number gives black; empty text (after trimming)
// white.
QColor shelfChromeTintColorFromHex(const QString& text);

// The colour of "shelfChromeTintColorHexPref", white when it is empty.
QColor shelfChromeTintColor();

// "shelfChromeTintAlphaPercentPref" limited to 5...100, as a fraction.
double shelfChromeTintAlphaPercentFraction();

} // namespace kestrup
