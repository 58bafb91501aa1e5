#include "app/settings/settings_backup_alert.h"

#include "platform/prompter/prompter.h"

namespace kestrup {

void showSettingsBackupFailure(const SettingsBackup::Error& error) {
    const SettingsBackup::FailureAlert data = SettingsBackup::failureAlert(error);
    Alert alert;
    alert.m_style = data.m_warningStyle ? AlertStyle::warning : AlertStyle::informational;
    alert.m_messageText = data.m_messageText;
    alert.m_informativeText = data.m_informativeText;
    alert.m_buttonTitles = data.m_buttons;
    Prompter::shared().runModal(alert);
}

} // namespace kestrup
