#pragma once

// The setting values that are Qt GUI types: how bright a colour is, to pick a
// readable background, and the font weight of the item names. Kept apart from
// the settings so that those link Qt Core only.

#include <QColor>
#include <QFont>
#include <QString>

namespace kestrup {

// The relative luminance of WCAG 2.0, from 0 (black) to 1 (white); 0.5 for a
// colour that has no RGB form (an invalid colour).
double relativeLuminance(const QColor& colour);

// The font weight for item names: "semibold" and "bold" their weights, anything
// else the regular weight.
QFont::Weight shelfFilenameFontWeight(const QString& weightSetting);

} // namespace kestrup
