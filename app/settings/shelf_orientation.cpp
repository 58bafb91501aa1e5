#include "app/settings/shelf_orientation.h"

#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/number_conversion.h"

namespace kestrup {

QString currentShelfSide() {
    SettingValues& values = settingValues();
    const QString lastKnown =
        Defaults::standard().stringForKey(settingkeys::lastKnownDockPositionPref).value_or(QString());
    return shelfEdgeNameForPosition(values.kestrupShelfEdgeModePref.get(), values.kestrupShelfEdgePref.get(),
                                    dockEdgeFromPreference(lastKnown));
}

QString orientationGroup(const QString& side) {
    return isSideShelfEdge(side) ? QStringLiteral("Vertical") : QStringLiteral("Bottom");
}

QString orientationDependentKey(const QString& base, const QString& side) {
    return base + orientationGroup(side) + QLatin1String("Pref");
}

QString readOrientationDependentStringPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, const QString& defaultValue,
                                           const QString& side) {
    if (const std::optional<QString> text = defaults.stringForKey(orientationDependentKey(base, side)))
        return *text;
    if (orientationGroup(side) != orientationGroup(currentShelfSide()))
        return defaultValue;
    return defaults.stringForKey(plainKey).value_or(defaultValue);
}

qint64 readOrientationDependentIntegerPref(const Defaults& defaults, const QString& base,
                                           const QString& plainKey, qint64 defaultValue,
                                           const QString& side) {
    if (const std::optional<qint64> number =
            exactInteger(defaults.object(orientationDependentKey(base, side))))
        return *number;
    if (orientationGroup(side) != orientationGroup(currentShelfSide()))
        return defaultValue;
    return exactInteger(defaults.object(plainKey)).value_or(defaultValue);
}

std::optional<SettingsScreen> screenOfVisibleShelfWindow(const SettingsServices& services,
                                                         ShelfWindowKind kind) {
    const QList<ShelfWindowState> windows =
        services.m_shelfWindows ? services.m_shelfWindows->windows(kind) : QList<ShelfWindowState>();
    for (const ShelfWindowState& window : windows) {
        if (window.m_visible)
            return window.m_screen; // on no screen: none, and the search ends
    }
    if (!windows.isEmpty() && windows.first().m_screen)
        return windows.first().m_screen;
    if (!services.m_screens)
        return std::nullopt;
    const std::optional<QString> stored =
        Defaults::standard().stringForKey(QString(settingkeys::defaultScreenName));
    if (stored) {
        if (std::optional<SettingsScreen> screen = services.m_screens->resolveStoredScreen(stored))
            return screen;
    }
    if (std::optional<SettingsScreen> main = services.m_screens->mainScreen())
        return main;
    const QList<SettingsScreen> screens = services.m_screens->screens();
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

} // namespace kestrup
