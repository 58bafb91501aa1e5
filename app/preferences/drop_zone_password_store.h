#pragma once

// The SMTP password of a drop zone's e-mail action. It is never part of the
// zone's JSON: it lives in the Secret Service, one item per zone, under one
// fixed service name with the zone's id as the account. Nothing here writes it
// anywhere else, and nothing here logs.
//
// The calls are synchronous: they wait for the secret store's worker with its
// short time-out. No Secret Service, a locked collection or an answer that
// comes too late all count as "no password" for a load and as failure for a
// save. Questions already answered in this process come from the secret
// store's cache, so menus may ask on every build.

#include "platform/secrets/secrets.h"

#include <QString>

#include <optional>

namespace kestrup {

inline constexpr char dropZoneEmailPasswordService[] = "com.wrenfold.Kestrup.dropZoneEmailPassword";

// The stored password, or none (no item, an empty or undecodable one, or no
// answer). The zone id is used exactly as given.
std::optional<QString> loadDropZoneEmailPassword(const QString& zoneID, Secrets& secrets = Secrets::shared());

// Stores the password trimmed of white space and newlines under the zone id as
// given. A zone id that is blank fails and changes nothing; a blank password
// removes the stored one. True once the Secret Service confirmed the change.
bool saveDropZoneEmailPassword(const QString& password, const QString& zoneID,
                               Secrets& secrets = Secrets::shared());

// Removes the zone's password; a password that does not exist, or a Secret
// Service that cannot be reached, is not reported.
void deleteDropZoneEmailPassword(const QString& zoneID, Secrets& secrets = Secrets::shared());

} // namespace kestrup
