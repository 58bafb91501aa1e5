#pragma once

// Reals taken as integers. Converting a double outside the integer's range
// (or NaN) with a plain cast is undefined behaviour, so every such conversion
// of the program goes through here.

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace kestrup {

// The real cut toward zero and held to the qint64 range; NaN gives 0.
inline qint64 doubleToInteger(double d) {
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it is out of range.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

} // namespace kestrup
