#pragma once

// Timing and counting trace lines of the settings window and the settings
// model, tagged "SETTINGS_PERF | " and logged as warnings. Off unless asked
// for (the "settingsPerformanceLoggingEnabled" setting, or
// KESTRUP_SETTINGS_PERF_LOGGING=1) while debug mode is on; every function
// returns at once when it is off. Meant for the main thread.

#include <QString>

#include <functional>
#include <optional>

namespace kestrup {

// Cached for two seconds, so switching it takes effect within that time.
bool isSettingsPerformanceLoggingEnabled();

// Returns the current time (seconds since 2001), whether tracing is on or not.
double settingsPerfBegin(const QString& label, const std::optional<QString>& detail = std::nullopt);
void settingsPerfEnd(const QString& label, double start, const std::optional<QString>& detail = std::nullopt);

void settingsPerfSectionSwitchRequested(const QString& section, const QString& source);
void settingsPerfSectionAppeared(const QString& section, const QString& source);

// Count the calls of a label (and key): the first three calls are reported,
// then every `every`-th. Each returns the new count, 0 when tracing is off.
int settingsPerfCount(const QString& label, const std::optional<QString>& key, int every);
int settingsPerfCountWithCallsite(const QString& label, const std::optional<QString>& key, int every);
int settingsPerfCountWithAsyncFlag(const QString& label, const std::optional<QString>& key, int every,
                                   bool asyncNotify);
// `details` runs only when a line is due.
int settingsPerfCountWithDetails(const QString& label, const std::optional<QString>& key, int every,
                                 const std::function<std::optional<QString>()>& details);

// The caller's stack frame as one line, `skip` innermost frames left out;
// "disabled" when tracing is off.
QString settingsPerfCallsite(int skip);

// Tests: forgets the cached switch, the counts and the section start times.
void resetSettingsPerformanceStateForTesting();

} // namespace kestrup
