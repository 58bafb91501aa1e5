#pragma once

// Fonts sized in points of the shelves' geometry, which are logical pixels:
// an 8.5-point item name is 8.5 logical pixels high, whatever the screen's
// font DPI.

#include <QFont>

namespace kestrup {

// The application's font at `points` logical pixels and the given weight.
QFont systemFontOfSize(double points, QFont::Weight weight = QFont::Normal);

} // namespace kestrup
