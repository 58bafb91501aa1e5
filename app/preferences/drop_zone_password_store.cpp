#include "app/preferences/drop_zone_password_store.h"

namespace kestrup {

namespace {

const QString& service() {
    static const QString name = QString::fromLatin1(dropZoneEmailPasswordService);
    return name;
}

} // namespace

std::optional<QString> loadDropZoneEmailPassword(const QString& zoneID, Secrets& secrets) {
    if (zoneID.isEmpty())
        return std::nullopt; // nothing can ever be stored under an empty account
    const Secrets::Lookup item = secrets.lookup(service(), zoneID);
    if (!item.isFound() || item.secret.isEmpty())
        return std::nullopt;
    // The store hands over text decoded from UTF-8, with U+FFFD where the bytes
    // were not UTF-8: such a password could never be sent as stored.
    if (item.secret.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return item.secret;
}

bool saveDropZoneEmailPassword(const QString& password, const QString& zoneID, Secrets& secrets) {
    const QString trimmedPassword = password.trimmed();
    if (zoneID.trimmed().isEmpty())
        return false;
    if (trimmedPassword.isEmpty()) {
        // Clearing the field removes the password; that only succeeded when the
        // Secret Service confirmed it.
        return secrets.remove(service(), zoneID);
    }
    return secrets.write(service(), zoneID, trimmedPassword);
}

void deleteDropZoneEmailPassword(const QString& zoneID, Secrets& secrets) {
    if (zoneID.isEmpty())
        return;
    secrets.remove(service(), zoneID);
}

} // namespace kestrup
