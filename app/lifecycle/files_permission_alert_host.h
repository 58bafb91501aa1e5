#pragma once

// The application delegate's side of the Files shelf's permission alerts:
// the re-fit of every shelf, the restart, advanced logging and its export,
// and the facts of the diagnostics line. The Files shelf's controller owns
// the alerts and makes its host here.

#include "app/dock/files_permission_alerts.h"

#include <memory>

namespace kestrup {

class AppDelegate;

// `delegate` must outlive the host.
std::unique_ptr<FilesPermissionAlertHost> makeFilesPermissionAlertHost(AppDelegate& delegate);

} // namespace kestrup
