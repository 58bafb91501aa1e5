#pragma once

// The Dock size probes the shelves place themselves with. Both ask the shared
// Dock size runner. The Files shelf's probe retries up to three times, falls
// back to the cached size when a permission error looks passing, keeps the
// process-wide permission flags, and asks for a permission when the error
// says it is missing (the Accessibility alert through the permission gate,
// the Apple Events alert directly). The application delegate's probe asks
// once and never asks the user. Main thread; each blocks for at most the
// runner's time-out per attempt (and the Files shelf's for its pauses).

#include <QSizeF>

namespace kestrup {

class FilesPermissionAlerts;
class KestrupDockSizeScriptRunner;

// The Files shelf controller's share of the Dock size.
class FilesDockSizeProbe {
public:
    static constexpr int kAttempts = 3;
    static constexpr double kRetryPause = 1.0;

    // `runner` null: the shared runner.
    explicit FilesDockSizeProbe(FilesPermissionAlerts& alerts, KestrupDockSizeScriptRunner* runner = nullptr);

    // The Dock's size, (0, 0) when none is known.
    QSizeF getDockSize();

private:
    KestrupDockSizeScriptRunner& runner() const;

    FilesPermissionAlerts& m_alerts;
    KestrupDockSizeScriptRunner* m_runner;
};

// The application delegate's Dock size: one attempt, the cached size after a
// passing permission error, (0, 0) when nothing usable is known. `runner`
// null: the shared runner.
QSizeF appDelegateGetDockSize(KestrupDockSizeScriptRunner* runner = nullptr);

} // namespace kestrup
