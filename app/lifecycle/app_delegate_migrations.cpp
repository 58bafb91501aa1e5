// Settings the delegate applies or migrates itself: the task-bar icon, the
// one-time migrations, automatic update checks, the screen names of the
// settings profiles and the Dock-glass test.

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

// A stored variant name outside the list is no variant.
bool isStoredDockGlassVariant(const std::optional<QString>& storedText, const QString& fallback) {
    const std::optional<ShelfLiquidGlassVariant> variant =
        fromRawValue<ShelfLiquidGlassVariant>(storedText.value_or(fallback));
    return variant && isDockGlassVariant(*variant);
}

} // namespace

void AppDelegate::applyAppIconDockVisibilityFromPreferences() {
    const bool show =
        Defaults::standard().boolObject(QString(settingkeys::showAppIconInDockPref)).value_or(true);
    m_services.m_revealEngine->applyAppIconDockVisibility(show);
}

void AppDelegate::runDockGeometryMigration() {
    Defaults& defaults = Defaults::standard();
    const QString doneKey = QStringLiteral("dockEventDrivenGeometryMonitoringMigrationComplete");
    if (defaults.boolObject(doneKey) != true) {
        defaults.set(QString(settingkeys::dynamicResizingPref), true);
        defaults.set(doneKey, true);
    }
    settingValues().dynamicResizingPref.set(
        defaults.boolObject(QString(settingkeys::dynamicResizingPref)).value_or(true));
}

void AppDelegate::runMenuBarIconReset() {
    Defaults& defaults = Defaults::standard();
    const QString doneKey = QStringLiteral("hideMenuBarIconMigrationCompletePref3");
    // Only a stored true counts: every installation shows its status item
    // again once, whatever was stored before.
    if (defaults.object(doneKey).typeId() == QMetaType::Bool && defaults.object(doneKey).toBool())
        return;
    defaults.set(QString(settingkeys::hideMenuBarIconPref), false);
    defaults.set(doneKey, true);
}

void AppDelegate::setAutomaticUpdateChecks(bool enabled) {
    if (!m_updaterController) {
        logMessage(
            QStringLiteral("Error: Unable to set automatic update checks, the updater is not initialised"));
        return;
    }
    m_updaterController->setAutomaticallyChecksForUpdates(enabled);
    logMessage(enabled ? QStringLiteral("Automatic updates enabled")
                       : QStringLiteral("Automatic updates disabled"));
}

QSet<QString> AppDelegate::knownScreenNames() const {
    QSet<QString> names;
    const QList<Screen> screens = Screens::shared().screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QString name = screens.at(i).m_localizedName.trimmed();
        names.insert(name.isEmpty() ? localized(QStringLiteral("Screen %d - No name"), int(i + 1)) : name);
    }
    return names;
}

bool AppDelegate::shelvesUseDockGlassVariant() const {
    if (!isShelfLiquidGlassEnabled())
        return false;
    // The variant of the current appearance is one of the two stored ones, so
    // either of them being a Dock variant decides.
    const Defaults& defaults = Defaults::standard();
    return isStoredDockGlassVariant(defaults.stringForKey(QString(settingkeys::ShelfLiquidGlassLightVariant)),
                                    QStringLiteral("dockLightGlass")) ||
           isStoredDockGlassVariant(defaults.stringForKey(QString(settingkeys::ShelfLiquidGlassDarkVariant)),
                                    QStringLiteral("dockDarkGlass"));
}

} // namespace kestrup
