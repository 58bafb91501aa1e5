#pragma once

// The composition root: once launching finished, the program's services are
// built in a fixed order around the application delegate, which then runs
// its launch sequence; its termination steps run when the event loop is about
// to end. Nothing else installs itself.

namespace kestrup {

class Application;

// Connects the start-up and the shutdown to `application`'s life. Main thread.
void startApplicationFrame(Application& application);

} // namespace kestrup
