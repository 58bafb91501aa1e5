#pragma once

// The file-manager extension's restart at launch and its stop at quit, and
// the small runner for the commands of such steps. Here the extension is a
// sender program that runs once per request and may itself be the process
// that started Kestrup: stopping it would lose that hand-off, and there is
// nothing to enable. So the restart and the stop only say in the log that
// they do not apply.

#include <QString>
#include <QStringList>

namespace kestrup {

// How long one command may run before it is stopped.
inline constexpr double kCommandTimeoutSeconds = 5.0;

// The extension's identifier: the program's own followed by
// ".KestrupFinderSyncExtension".
QString finderSyncExtensionBundleIdentifier();

// At launch: logs one line that the restart does not apply; stops, schedules
// and starts nothing. Main thread.
void restartFinderSyncExtension();

// At quit: logs one line that the stop does not apply; stops and starts
// nothing. Main thread.
void stopFinderSyncExtension();

// Runs the program at `executablePath` with `arguments` (an argument vector,
// never a shell) to its end, or stops it after `timeoutSeconds`, and logs the
// outcome: "Command succeeded: ", "Command failed: ", "Warning: Command timed
// out: " or "Error: Failed to run command: ". No result. Blocks its thread, so
// callers run it off the main thread.
void runCommand(const QString& executablePath, const QStringList& arguments,
                double timeoutSeconds = kCommandTimeoutSeconds);

} // namespace kestrup
