#include "app/preferences/runtime_values.h"

#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/settings_table.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"

#include <cmath>

namespace kestrup {

RuntimeValues& RuntimeValues::shared() {
    static RuntimeValues* values = new RuntimeValues; // lives as long as the process
    return *values;
}

RuntimeValues::RuntimeValues() : RuntimeValues(Sources{}) {}

RuntimeValues::RuntimeValues(Sources sources) {
    setSources(std::move(sources));
}

void RuntimeValues::setSources(Sources sources) {
    m_sources = std::move(sources);
    if (!m_sources.shelfChromeTintAlphaPercent)
        m_sources.shelfChromeTintAlphaPercent = [] { return defaultShelfChromeTintAlphaPercent(); };
    if (!m_sources.currentDockEdge)
        m_sources.currentDockEdge = [] { return DockPosition::bottom; };
    if (!m_sources.enableKestrupHideMode)
        m_sources.enableKestrupHideMode = [] { return false; };
    if (!m_sources.systemMajorVersion)
        m_sources.systemMajorVersion = [] { return capabilities::systemVersion().major; };
}

double RuntimeValues::shelfChromeTintAlpha() {
    if (!m_shelfChromeTintAlpha)
        m_shelfChromeTintAlpha = shelfChromeTintAlphaFraction(m_sources.shelfChromeTintAlphaPercent());
    return *m_shelfChromeTintAlpha;
}

void RuntimeValues::setShelfChromeTintAlpha(double fraction) {
    m_shelfChromeTintAlpha = fraction;
}

double RuntimeValues::previewSizeMultiplier() {
    if (!m_previewSizeMultiplier) {
        Defaults& defaults = m_sources.defaults ? *m_sources.defaults : Defaults::standard();
        const std::optional<double> stored =
            defaults.doubleObject(QString(settingkeys::previewSizeMultiplierPref));
        // A NaN or infinite factor would make every preview size meaningless.
        m_previewSizeMultiplier = stored && std::isfinite(*stored) ? *stored : 1.0;
    }
    return *m_previewSizeMultiplier;
}

void RuntimeValues::setPreviewSizeMultiplier(double multiplier) {
    m_previewSizeMultiplier = multiplier;
}

void RuntimeValues::storePreviewSizeMultiplier(double multiplier) {
    Defaults& defaults = m_sources.defaults ? *m_sources.defaults : Defaults::standard();
    defaults.set(QString(settingkeys::previewSizeMultiplierPref), multiplier);
    m_previewSizeMultiplier = multiplier;
}

QStringList RuntimeValues::fileExtensionPickerExtensions() {
    if (!m_fileExtensionPickerExtensions)
        m_fileExtensionPickerExtensions = knownFileExtensions();
    return *m_fileExtensionPickerExtensions;
}

void RuntimeValues::setFileExtensionPickerExtensions(const QStringList& extensions) {
    m_fileExtensionPickerExtensions = extensions;
}

DockPosition RuntimeValues::previousDockEdge() {
    if (!m_previousDockEdge)
        m_previousDockEdge = m_sources.currentDockEdge();
    return *m_previousDockEdge;
}

void RuntimeValues::setPreviousDockEdge(DockPosition edge) {
    m_previousDockEdge = edge;
}

bool RuntimeValues::enableKestrupHideModeUserSetting() {
    if (!m_enableKestrupHideModeUserSetting)
        m_enableKestrupHideModeUserSetting = m_sources.enableKestrupHideMode();
    return *m_enableKestrupHideModeUserSetting;
}

void RuntimeValues::setEnableKestrupHideModeUserSetting(bool enabled) {
    m_enableKestrupHideModeUserSetting = enabled;
}

QStringList RuntimeValues::fullScreenAppsPopoverList() {
    return m_fullScreenAppsPopoverList;
}

void RuntimeValues::setFullScreenAppsPopoverList(const QStringList& names) {
    m_fullScreenAppsPopoverList = names;
}

QStringList RuntimeValues::fullScreenAppsIgnorePopoverList() {
    return m_fullScreenAppsIgnorePopoverList;
}

void RuntimeValues::setFullScreenAppsIgnorePopoverList(const QStringList& names) {
    m_fullScreenAppsIgnorePopoverList = names;
}

QList<QUrl> RuntimeValues::storedShelfApps() {
    return m_storedShelfApps;
}

void RuntimeValues::setStoredShelfApps(const QList<QUrl>& apps) {
    m_storedShelfApps = apps;
}

int RuntimeValues::macOSMajorVersion() {
    if (!m_macOSMajorVersion)
        m_macOSMajorVersion = m_sources.systemMajorVersion();
    return *m_macOSMajorVersion;
}

} // namespace kestrup
