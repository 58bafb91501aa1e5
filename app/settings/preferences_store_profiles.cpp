#include "app/settings/preferences_store.h"

#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/settings_table.h"
#include "app/settings/settings_profile_capture.h"
#include "platform/defaults/defaults.h"

#include <algorithm>

namespace kestrup {

namespace {

// The stored lists keep at most this many profiles.
constexpr qsizetype maximumSettingsProfiles = 5;

std::optional<QUuid> readProfileID(QLatin1StringView key) {
    const std::optional<QString> text = Defaults::standard().stringForKey(QString(key));
    return text ? uuidFromText(*text) : std::nullopt;
}

void writeProfileID(QLatin1StringView key, const std::optional<QUuid>& id) {
    if (id)
        Defaults::standard().set(QString(key), uuidText(*id));
    else
        Defaults::standard().remove(QString(key));
}

bool containsProfile(const QList<SettingsProfile>& profiles, const QUuid& id) {
    return std::any_of(profiles.begin(), profiles.end(),
                       [&](const SettingsProfile& profile) { return profile.m_id == id; });
}

} // namespace

QString settingsProfileValuesFingerprint(const QMap<QString, SettingsProfileValue>& values) {
    QStringList lines = settingsProfileValueLines(values);
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

void PreferencesStore::setSettingsProfiles(const QList<SettingsProfile>& profiles) {
    m_settingsProfiles = profiles;
    Q_EMIT settingsProfilesChanged();
}

void PreferencesStore::setActiveSettingsProfileID(const std::optional<QUuid>& id) {
    m_activeSettingsProfileID = id;
    Q_EMIT activeSettingsProfileIDChanged();
}

void PreferencesStore::loadSettingsProfiles() {
    Defaults& defaults = Defaults::standard();
    const std::optional<QByteArray> data = defaults.dataForKey(QString(settingkeys::settingsProfilesPref));
    std::optional<QList<SettingsProfile>> decoded;
    if (data) {
        auto result = decodeSettingsProfiles(*data);
        if (auto* profiles = std::get_if<QList<SettingsProfile>>(&result))
            decoded = *profiles;
    }
    const std::optional<QUuid> storedActive = readProfileID(settingkeys::activeSettingsProfileIDPref);
    if (!decoded) {
        // An unreadable list loads as none; the stored data stays until the
        // next save replaces it.
        setSettingsProfiles({});
        setActiveSettingsProfileID(storedActive);
        return;
    }
    QList<SettingsProfile> profiles = *decoded;
    if (profiles.size() > maximumSettingsProfiles)
        profiles.resize(maximumSettingsProfiles);
    setSettingsProfiles(profiles);
    setActiveSettingsProfileID(storedActive && containsProfile(profiles, *storedActive) ? storedActive
                                                                                        : std::nullopt);
    const std::optional<QUuid> previous = previousActiveSettingsProfileID();
    if (previous && !containsProfile(profiles, *previous))
        defaults.remove(QString(settingkeys::previousActiveSettingsProfileIDPref));
}

void PreferencesStore::saveSettingsProfiles() {
    if (const std::optional<QByteArray> data = encodeSettingsProfiles(m_settingsProfiles))
        Defaults::standard().set(QString(settingkeys::settingsProfilesPref), *data);
    writeProfileID(settingkeys::activeSettingsProfileIDPref, m_activeSettingsProfileID);
}

std::optional<SettingsProfile> PreferencesStore::activeSettingsProfile() const {
    if (!m_activeSettingsProfileID)
        return std::nullopt;
    for (const SettingsProfile& profile : m_settingsProfiles) {
        if (profile.m_id == *m_activeSettingsProfileID)
            return profile;
    }
    return std::nullopt;
}

std::optional<QUuid> PreferencesStore::previousActiveSettingsProfileID() const {
    return readProfileID(settingkeys::previousActiveSettingsProfileIDPref);
}

void PreferencesStore::storePreviousActiveSettingsProfileID(const std::optional<QUuid>& id) {
    writeProfileID(settingkeys::previousActiveSettingsProfileIDPref, id);
}

std::optional<QUuid> PreferencesStore::settingsProfileExternalDisplayFallbackID() const {
    return readProfileID(settingkeys::settingsProfileExternalDisplayFallbackIDPref);
}

void PreferencesStore::storeSettingsProfileExternalDisplayFallbackID(const std::optional<QUuid>& id) {
    writeProfileID(settingkeys::settingsProfileExternalDisplayFallbackIDPref, id);
}

std::optional<QMap<QString, SettingsProfileValue>>
PreferencesStore::captureCurrentSettingsProfileValues() const {
    std::optional<QList<SettingsProfileCaptureRow>> rows;
    if (m_services.m_catalogRows) {
        rows = m_services.m_catalogRows->settingsProfileManagedRows();
    } else {
        rows.emplace();
        for (const SettingsExportRow& row : settingsProfileManagedRows())
            rows->append({row.m_technicalKey, row.m_currentValue});
    }
    if (!rows)
        return std::nullopt;
    return captureSettingsProfileValues(*rows, Defaults::standard());
}

bool PreferencesStore::activeSettingsProfileHasUnsavedChanges() const {
    const std::optional<SettingsProfile> active = activeSettingsProfile();
    if (!active)
        return false;
    const auto current = captureCurrentSettingsProfileValues();
    if (!current)
        return false;
    return settingsProfileValuesFingerprint(active->m_values) != settingsProfileValuesFingerprint(*current);
}

} // namespace kestrup
