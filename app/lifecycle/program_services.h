#pragma once

// The delegate's services as the running program fills them: the Files
// shelf's window controller, the session's events, the global shortcut
// registry, the crash bookkeeping with the settings window controller's
// relaunch, the updater and the settings window. Tests give the delegate
// recording fakes instead.

#include "app/lifecycle/app_delegate_services.h"

namespace kestrup {

// Fills the services that exist on this desktop into `services`.
void installProgramServices(AppDelegateServices& services);

} // namespace kestrup
