#pragma once

// What the program has learnt about its permissions to read the Dock's size:
// two flags that are false at launch and only ever become true, each mirrored
// in a stored Boolean so the next run knows the permission worked before, and
// the counter of Dock size requests written into logs and diagnostics. Main
// thread.

#include <QtGlobal>

namespace kestrup {

inline constexpr const char* kPermsAccessibilityCheckPassedPref = "permsAccessibilityCheckPassedPref";
inline constexpr const char* kPermsAppleEventsCheckPassedPref = "permsAppleEventsCheckPassedPref";

struct PermissionCheckState {
    // Accessibility has been seen working.
    bool m_permsAccessibilityCheckPassed = false;
    // Sending events to the Dock's host has been seen working.
    bool m_permsAppleEventsCheckPassed = false;
    qint64 m_appRequestDockSizeCount = 0;
};

// The process-wide state.
PermissionCheckState& permissionCheckState();

// The stored Booleans, false when absent.
bool storedAccessibilityCheckPassed();
bool storedAppleEventsCheckPassed();
// Set the flag and its stored copy to true.
void markAccessibilityCheckPassed();
void markAppleEventsCheckPassed();

} // namespace kestrup
