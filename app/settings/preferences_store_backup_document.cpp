// The settings backup document of the current settings.

#include "app/preferences/json_settings_validation.h"
#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_backup_writer.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/notification_center.h"

#include <QCoreApplication>

namespace kestrup {

SettingsBackup::Result<QByteArray> PreferencesStore::makeSettingsBackupDocument() {
    // Settings pages commit the edits still in progress first.
    NotificationCenter::defaultCenter().post(QStringLiteral("PreferencesApplyPendingDraftChanges"));
    // A drop-zone change still waiting for its announcement is announced now,
    // so the document holds what the rest of the program already uses.
    if (hasPendingDebouncedAnnouncement(DebouncedAnnouncement::filesShelfDropZones)) {
        dispatch::WorkItem& pending = workItem(DebouncedAnnouncement::filesShelfDropZones);
        pending.cancel();
        pending = {};
        postPreferencesChanged();
    }
    const QVariantMap domain = Defaults::standard().dictionaryRepresentation();
    // Only the settings a backup carries are checked; a record the program
    // cannot read again stops the backup before anything is written.
    QVariantMap kept;
    for (auto it = domain.cbegin(); it != domain.cend(); ++it) {
        const SettingDefinition* row = findSetting(it.key());
        if (row && row->backupKind)
            kept.insert(it.key(), it.value());
    }
    if (std::optional<SettingsBackup::Error> error = validateJSONSettings(kept))
        return *std::move(error);
    return SettingsBackup::encodeDocument(domain, SettingsBackup::applicationIdentifier(),
                                          QCoreApplication::applicationVersion());
}

} // namespace kestrup
