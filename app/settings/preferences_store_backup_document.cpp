// The settings backup document of the current settings.

#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_backup_writer.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"

#include <QCoreApplication>

namespace kestrup {

SettingsBackup::Result<QByteArray> PreferencesStore::makeSettingsBackupDocument() {
    // A drop-zone change still waiting for its announcement is announced now,
    // so the document holds what the rest of the program already uses.
    if (hasPendingDebouncedAnnouncement(DebouncedAnnouncement::filesShelfDropZones)) {
        dispatch::WorkItem& pending = workItem(DebouncedAnnouncement::filesShelfDropZones);
        pending.cancel();
        pending = {};
        postPreferencesChanged();
    }
    const QVariantMap domain = Defaults::standard().dictionaryRepresentation();
    return SettingsBackup::encodeDocument(domain, SettingsBackup::applicationIdentifier(),
                                          QCoreApplication::applicationVersion());
}

} // namespace kestrup
