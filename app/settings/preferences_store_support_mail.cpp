#include "app/settings/preferences_store.h"

#include "app/foundation/localized.h"
#include "app/settings/support_mail.h"
#include "platform/capabilities/capabilities.h"
#include "platform/workspace/workspace.h"

#include <QCoreApplication>

namespace kestrup {

namespace {

// The build's support address (the CMake setting KESTRUP_SUPPORT_EMAIL);
// empty when it names none.
#ifndef KESTRUP_SUPPORT_EMAIL
#define KESTRUP_SUPPORT_EMAIL ""
#endif
constexpr char kSupportEmailAddress[] = KESTRUP_SUPPORT_EMAIL;

} // namespace

QString supportMailAddress() {
    return QString::fromUtf8(kSupportEmailAddress).trimmed();
}

QString supportMailSubject(const QString& version, const QString& systemName, const QString& systemVersion) {
    return localized(QStringLiteral("Kestrup Support Request (%@; %@ %@)"), version, systemName,
                     systemVersion);
}

QString currentSupportMailSubject() {
    const QString bundleVersion = QCoreApplication::applicationVersion();
    const QString version =
        bundleVersion.isEmpty() ? localized(QStringLiteral("Version not available")) : bundleVersion;
    return supportMailSubject(version, capabilities::systemPrettyName(),
                              capabilities::systemVersion().toString());
}

std::optional<QUrl> supportMailURL(const QString& address, const QString& subject) {
    if (address.isEmpty())
        return std::nullopt;
    // Every field is encoded whole, so nothing in it can start another field.
    const QByteArray text = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(address, "@") +
                            QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(subject);
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool PreferencesStore::supportMailAvailable() {
    return !supportMailAddress().isEmpty();
}

void PreferencesStore::composeSupportMail() {
    if (const std::optional<QUrl> url = supportMailURL(supportMailAddress(), currentSupportMailSubject()))
        Workspace::shared().openURL(*url);
}

} // namespace kestrup
