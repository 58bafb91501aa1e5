#include "app/preferences/settings_backup_writer.h"

#include "app/foundation/localized.h"
#include "app/preferences/managed_setting_kinds.h"
#include "app/preferences/settings_backup.h"
#include "platform/defaults/property_list.h"
#include "platform/dispatch/dispatch.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace kestrup::SettingsBackup {

Result<QByteArray> encodeDocument(const QVariantMap& settings, const QString& appIdentifier,
                                  const QString& appVersion) {
    const QHash<QString, Kind>& kinds = settingsBackupKeyKinds();

    QVariantMap kept;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const auto kind = kinds.constFind(it.key());
        if (kind == kinds.cend())
            continue;
        // Older versions stored some numbers as booleans; a backup holds them
        // as the numbers they stand for.
        if (*kind == Kind::number && isBooleanValue(it.value()))
            kept.insert(it.key(), qint64(it.value().toBool() ? 1 : 0));
        else
            kept.insert(it.key(), it.value());
    }

    QStringList managedKeys = kinds.keys();
    std::sort(managedKeys.begin(), managedKeys.end());
    const QSet<QString> keySet(managedKeys.cbegin(), managedKeys.cend());
    if (std::optional<Error> error = validateSettingsDictionary(kept, keySet))
        return *error;

    const double secondsSince1970 = dispatch::now() + dispatch::kReferenceDateOffset;
    QVariantMap root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(documentFormat));
    root.insert(QStringLiteral("formatVersion"), documentFormatVersion);
    root.insert(QStringLiteral("appIdentifier"), appIdentifier);
    root.insert(QStringLiteral("appVersion"), appVersion);
    root.insert(QStringLiteral("createdAt"),
                QDateTime::fromSecsSinceEpoch(qint64(std::floor(secondsSince1970)), Qt::UTC));
    root.insert(QStringLiteral("managedKeys"), managedKeys);
    root.insert(QStringLiteral("settings"), kept);

    const std::optional<QByteArray> data = plist::toXml(root);
    if (!data) {
        return ForeignError{
            localized(QStringLiteral("The data couldn’t be written because it isn’t in the correct format.")),
            QStringLiteral("a setting holds a value a property list cannot hold")};
    }
    if (data->size() > maximumDataSize)
        return Failure::invalidDocument();
    return *data;
}

} // namespace kestrup::SettingsBackup
