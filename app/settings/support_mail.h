#pragma once

// The support mail the settings offer: a new message to the build's support
// address whose subject names the program, its version and the system's. The
// address is a build setting (KESTRUP_SUPPORT_EMAIL); a build without one
// offers no support mail. `PreferencesStore::composeSupportMail` opens it.

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// The build's support address, trimmed; empty when it names none.
QString supportMailAddress();

// The subject: the product, its version and the system's name and version.
QString supportMailSubject(const QString& version, const QString& systemName, const QString& systemVersion);
// The subject for the running program ("Version not available" when it has no
// version) on this system (os-release's name and version).
QString currentSupportMailSubject();

// "mailto:" with the address and "?subject=" with the subject, each
// percent-encoded whole (the address keeps its "@"); none without an address.
std::optional<QUrl> supportMailURL(const QString& address, const QString& subject);

} // namespace kestrup
