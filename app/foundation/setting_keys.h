#pragma once

// The settings keys that the foundation reads itself. It sits below the
// settings table, so the keys are spelt here and the table's rows take them
// from these constants: each is spelt once.

#include <QLatin1StringView>

namespace kestrup::foundationkeys {

// Advanced logging: turns on the log's debug mode.
inline constexpr QLatin1StringView debugModeKey{"debugModeKey"};
// Turns on the settings performance log.
inline constexpr QLatin1StringView settingsPerformanceLoggingEnabled{"settingsPerformanceLoggingEnabled"};
// The user's languages, first choice first.
inline constexpr QLatin1StringView AppleLanguages{"AppleLanguages"};

} // namespace kestrup::foundationkeys
