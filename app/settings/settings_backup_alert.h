#pragma once

// The alert that tells the user a settings backup operation failed.

#include "app/preferences/settings_backup_failure.h"

namespace kestrup {

// Shows SettingsBackup::failureAlert for `error` through the prompter and
// returns when the user dismisses it. Main thread.
void showSettingsBackupFailure(const SettingsBackup::Error& error);

} // namespace kestrup
