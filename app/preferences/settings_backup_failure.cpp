#include "app/preferences/settings_backup_failure.h"

#include "app/foundation/localized.h"

namespace kestrup::SettingsBackup {

namespace {

QString informativeText(const Failure& failure) {
    switch (failure.m_case) {
    case Failure::Case::invalidSetting:
    case Failure::Case::invalidDocument:
        return localized(QStringLiteral(
            "The backup is invalid or contains unsupported settings. No settings were imported."));
    case Failure::Case::unsupportedVersion:
        return localized(QStringLiteral("This backup requires a newer version of the app."));
    case Failure::Case::wrongApplication:
        return localized(QStringLiteral("This backup belongs to a different app."));
    case Failure::Case::writeFailed:
        // This case has no text of its own: the generic sentence for an error.
        return localized(QStringLiteral("The operation couldn’t be completed."));
    }
    return {};
}

} // namespace

FailureAlert failureAlert(const Error& error) {
    FailureAlert alert;
    alert.m_messageText = localized(QStringLiteral("Settings Backup Failed"));
    if (const Failure* failure = std::get_if<Failure>(&error))
        alert.m_informativeText = informativeText(*failure);
    else
        alert.m_informativeText = std::get<ForeignError>(error).m_description;
    alert.m_buttons = {localized(QStringLiteral("OK"))};
    return alert;
}

} // namespace kestrup::SettingsBackup
