#pragma once

// The full-screen applications the settings show, answered by the window
// scans: the applications with a full-screen window on the main screen.

namespace kestrup {

// Installs that answer for the settings (installFullScreenApplications).
// Main thread; called once at start-up by the application.
void installWindowScanFullScreenApplications();

} // namespace kestrup
