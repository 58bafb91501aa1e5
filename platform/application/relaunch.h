#pragma once

// The program relaunching itself: the work that must not be lost is saved, a
// new process is started with `--restarted`, and this one lets go of the bus
// name once the new one is in line for it, then ends. No termination steps
// run for a relaunch.

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace kestrup::relaunch {

// How long the old process waits for the new one to line up for the name.
inline constexpr double kQueueWaitSeconds = 5.0;

// Pending saves that must reach the disk before the new process reads it
// (debounced persistence, for instance). A hook of the same name replaces the
// earlier one. Any thread.
void addFlushBeforeRestartHook(const QString& name, std::function<void()> hook);
void removeFlushBeforeRestartHook(const QString& name);
// Flushes the user defaults, then runs every hook in the order added.
void flushBeforeRestart();

// Whether a connection of the process `pid` owns or is in line for the
// program's bus name.
bool isQueuedForBusName(const QDBusConnection& bus, qint64 pid);
// Waits, running the event loop, until `isQueuedForBusName` holds or
// `timeoutSeconds` pass; returns whether it held.
bool waitUntilQueued(const QDBusConnection& bus, qint64 pid, double timeoutSeconds);

// Flushes, starts `executable --restarted`, waits at most kQueueWaitSeconds
// until it is in line for the bus name (not at all without a bus), lets go of
// the name and ends the process with status 0. Returns only when the new
// process could not be started, with the reason; this process then runs on.
QString relaunchAndExit(const QString& executable);

} // namespace kestrup::relaunch
