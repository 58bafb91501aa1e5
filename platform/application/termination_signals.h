#pragma once

// SIGHUP, SIGINT and SIGTERM end the program through its normal termination:
// the handler only writes the signal number into a pipe, and the event loop
// reads it and asks the application to quit. SIGPIPE is ignored, so a closed
// socket or pipe shows up as a write error instead of killing the program.

class QCoreApplication;

namespace kestrup::termination {

// Installs the handlers. Until setQuitThroughEventLoop(true), a termination
// signal ends the process at once, as the default action would: nothing is
// running yet that needs an orderly end, and a start-up step that waits (for
// the bus, for the running instance) must not make the signal wait too.
void installHandlers();

// Set once the event loop runs: signals then go through it. Switching back to
// false ends the process at once if a signal arrived in between.
void setQuitThroughEventLoop(bool enabled);

// Watches the pipe on the given application's event loop; each signal makes
// it quit.
void connectToQuit(QCoreApplication* application);

} // namespace kestrup::termination
