#include "app/settings/preferences_store.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

const QString kAutomatic = QStringLiteral("Automatic");

QString textOrNil(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("nil"));
}

} // namespace

void PreferencesStore::setKestrupPositionMode(const QString& mode) {
    SettingValues& v = settingValues();
    Defaults& d = Defaults::standard();
    setPublishedValue(storeproperties::kestrupPositionModeValue, mode);
    v.kestrupPositionModePref.set(mode);
    d.set(QString(settingkeys::kestrupPositionModePref), mode);

    if (mode == kAutomatic) {
        const QString bottom = QStringLiteral("Bottom");
        setPublishedValue(storeproperties::kestrupPositionPlacementValue, bottom);
        v.kestrupPositionPlacementPref.set(bottom);
        d.set(QString(settingkeys::kestrupPositionPlacementPref), bottom);
        d.remove(QString(settingkeys::defaultScreenName));
        v.defaultScreenName.set(QString());
        setPublishedValue(storeproperties::selectedScreenName, QVariant());
    } else if (mode == QLatin1String("Manual")) {
        // With no screen to adopt (none connected), the chosen one is kept
        // rather than forgotten.
        std::optional<QString> screen = currentSelectedScreenName();
        if (!screen)
            screen = selectedScreenName();
        setSelectedScreen(screen);
    }

    reloadOrientationDependentShelfSizes(currentShelfSide());
    setPublishedValue(storeproperties::kestrupShelfEdgeValue, v.kestrupShelfEdgeModePref.get() == kAutomatic
                                                                  ? kAutomatic
                                                                  : v.kestrupShelfEdgePref.get());
    postPreferencesChanged();
}

void PreferencesStore::setSelectedScreen(const std::optional<QString>& name) {
    const std::optional<QString> canonical = canonicalScreenName(name);
    setPublishedValue(storeproperties::selectedScreenName, canonical ? QVariant(*canonical) : QVariant());
    settingValues().defaultScreenName.set(canonical.value_or(QString()));

    const SettingsScreens* screens = m_services.m_screens.get();
    const std::optional<SettingsScreen> resolved =
        canonical && screens ? screens->resolveStoredScreen(canonical) : std::nullopt;
    logMessage(QStringLiteral("SCREEN_SELECTION_DEBUG | event:setSelectedScreen requested:") +
                   textOrNil(name) + QStringLiteral(" canonical:") + textOrNil(canonical) +
                   QStringLiteral(" resolved:") +
                   (screens ? screens->screenDebugDescription(resolved) : QStringLiteral("nil")) +
                   QStringLiteral(" inventory:") +
                   (screens ? screens->screenInventoryDescription() : QStringLiteral("<no-screens>")),
               LogMessageType::debug);

    Defaults& d = Defaults::standard();
    if (!canonical) {
        d.remove(QString(settingkeys::defaultScreenName));
        return;
    }
    d.set(QString(settingkeys::defaultScreenName), *canonical);
    // A name of no connected screen is kept for when it comes back; the
    // shelves stay where they are.
    if (resolved && m_services.m_shelfWindowControllers)
        m_services.m_shelfWindowControllers->positionWindowsNextToDock(*resolved);
}

std::optional<QString> PreferencesStore::canonicalScreenName(const std::optional<QString>& name) const {
    if (!name)
        return std::nullopt;
    if (const SettingsScreens* screens = m_services.m_screens.get()) {
        if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(name))
            return screens->screenDisplayName(screen);
    }
    const QString trimmed = name->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> PreferencesStore::currentSelectedScreenName() const {
    const SettingsScreens* screens = m_services.m_screens.get();
    if (!screens)
        return std::nullopt;
    if (const std::optional<QString> selected = selectedScreenName()) {
        if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(selected))
            return screens->screenDisplayName(screen);
    }
    if (const std::optional<SettingsScreen> screen = currentShelfScreen(m_services))
        return screens->screenDisplayName(screen);
    return std::nullopt;
}

} // namespace kestrup
