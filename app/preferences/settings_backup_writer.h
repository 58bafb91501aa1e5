#pragma once

// The writing side of settings backups: the document that holds every
// managed setting of the user-defaults domain with the identity of the
// program that wrote it (settings_backup.h reads it).

#include "app/preferences/settings_backup_failure.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace kestrup::SettingsBackup {

// Encodes a document from a whole user-defaults domain: the entries whose key
// is managed (a boolean under a `number` key written as 1 or 0), all managed
// keys sorted, and the creation time from the platform clock. Refused with
// the settings check's failure when a kept value does not fit its key, and
// with `invalidDocument` when the result is over 16 MiB.
Result<QByteArray> encodeDocument(const QVariantMap& settings, const QString& appIdentifier,
                                  const QString& appVersion);

} // namespace kestrup::SettingsBackup
