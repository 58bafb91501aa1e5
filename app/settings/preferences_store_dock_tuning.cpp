#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/dock/dock.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

// There is no Dock process on Linux to restart: the Dock's settings live in
// the simulated domain "com.apple.dock", and the change of that file is what
// the Dock stand-in and the program's Dock readers take as the Dock having
// re-read its settings. So no command ever runs here.

namespace {

const QString kAutoHideDelay = QStringLiteral("autohide-delay");
const QString kAutoHideTimeModifier = QStringLiteral("autohide-time-modifier");

// From this factor on the Dock animates at its own speed.
constexpr double kDockOwnSpeedModifier = 0.5;

// Without the domain's file the write is skipped; the Dock stand-in never
// creates a file it did not find.
void removeDockValue(const QString& key) {
    Dock::shared().writeSuiteValue(key, QVariant());
}

void applyTimeModifierToDock(double modifier) {
    if (modifier >= kDockOwnSpeedModifier) {
        logMessage(QStringLiteral("removing auto-hide time modifier"), LogMessageType::debug);
        removeDockValue(kAutoHideTimeModifier);
    } else {
        DockUtilities::shared().setAutoHideTimeModifier(modifier);
    }
}

} // namespace

void PreferencesStore::setDisableDockAutoHideDelay(bool disabled) {
    SettingValues& v = settingValues();
    writeSetting(*this, storeproperties::disableDockAutoHideDelayValue, v.disableDockAutoHideDelayPref,
                 disabled);
    if (disabled) {
        logMessage(QStringLiteral("removing auto-hide delay"), LogMessageType::debug);
        Dock::shared().writeSuiteValue(kAutoHideDelay, 0.0);
    } else {
        logMessage(QStringLiteral("restoring auto-hide delay"), LogMessageType::debug);
        removeDockValue(kAutoHideDelay);
        logMessage(QStringLiteral("removing auto-hide time modifier"), LogMessageType::debug);
        removeDockValue(kAutoHideTimeModifier);
    }
    const double modifier = publishedDouble(storeproperties::dockAutoHideTimeModifierValue);
    v.dockAutoHideTimeModifierPref.set(modifier);
    v.dockAutoHideTimeModifierPref.writeTo(Defaults::standard());
    if (disabled)
        applyTimeModifierToDock(modifier);
    restartAppAfterSaving(QStringLiteral("preferences"));
}

void PreferencesStore::setDockAutoHideTimeModifier(double factor) {
    // A factor that is no number, or below zero, means nothing to the Dock:
    // such a value becomes the Dock's own speed, and 0 the fastest.
    double modifier = factor;
    if (!std::isfinite(modifier))
        modifier = settingValues().dockAutoHideTimeModifierPref.defaultValue();
    modifier = std::max(modifier, 0.0);
    writeSetting(*this, storeproperties::dockAutoHideTimeModifierValue,
                 settingValues().dockAutoHideTimeModifierPref, modifier);
    // Whatever the delay setting: the factor is the Dock's own setting.
    applyTimeModifierToDock(modifier);
}

void PreferencesStore::setDynamicResizing(bool enabled) {
    writeSetting(*this, storeproperties::dynamicResizingValue, settingValues().dynamicResizingPref, enabled);
    postPreferencesChanged();
    if (m_services.m_appDelegate)
        m_services.m_appDelegate->updateDockGeometryMonitoring();
}

void PreferencesStore::setIgnoreDockMagnificationForEnhancedResizing(bool ignored) {
    writeSetting(*this, storeproperties::ignoreDockMagnificationForEnhancedResizingValue,
                 settingValues().ignoreDockMagnificationForEnhancedResizingPref, ignored);
    // The monitor first, so that the announcement finds it in its new state.
    if (m_services.m_appDelegate)
        m_services.m_appDelegate->updateDockGeometryMonitoring();
    postPreferencesChanged();
}

} // namespace kestrup
