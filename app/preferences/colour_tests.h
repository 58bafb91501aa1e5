#pragma once

// Two colour questions of the shelf theme: how bright a colour is, to pick a
// readable background, and whether an appearance is the dark one.

#include "platform/appearance/appearance.h"

#include <QColor>

#include <optional>

namespace kestrup {

// The relative luminance of WCAG 2.0, from 0 (black) to 1 (white); 0.5 for a
// colour that has no RGB form (an invalid colour).
double relativeLuminance(const QColor& colour);

// True exactly for the dark appearance; false for the light one and for none.
bool appearanceIsDark(const std::optional<appearance::Appearance>& appearance);

} // namespace kestrup
