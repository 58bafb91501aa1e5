// How close to the edge the pointer must come to reveal hidden shelves.

#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

double RevealEngine::effectiveHiddenModeDetectThreshold(bool duringDrag) {
    const double setting = settingValues().kestrupHiddenModeDetectThresholdPref.get();
    const double base = std::isnan(setting) ? 1.0 : std::clamp(setting, 1.0, 64.0);
    // A full-screen window on the shelves' screen narrows the edge to its
    // last point, so ordinary work near the edge does not reveal them.
    double threshold = isFullScreenStateRelevant() ? 1.0 : base;
    if (duringDrag)
        threshold = std::max(threshold, 25.0);
    return threshold;
}

} // namespace kestrup
