#pragma once

// Process-wide values the reveal engine reads and the shelves set. Safe to
// read on any thread.

namespace kestrup {

// Whether the Files shelf has finished launching: false at start; it turns
// true once and never back (only tests reset it).
bool filesWindowLaunchComplete();
void markFilesWindowLaunchComplete();
void resetFilesWindowLaunchCompleteForTesting();

} // namespace kestrup
