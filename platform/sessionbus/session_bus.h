#pragma once

// Whether the session bus may be used at all. Qt's connection to the session
// bus waits without a limit for a bus that accepts and never answers; once
// start-up has found such a bus, every later user stays away from it instead
// of hanging the thread that asks.

namespace kestrup::sessionbus {

// True until start-up marks the bus unusable.
bool usable();
// Marks the bus unusable for the rest of the process (or usable again: tests).
void setUsable(bool usable);

} // namespace kestrup::sessionbus
