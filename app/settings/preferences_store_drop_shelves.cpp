#include "app/preferences/preference_enums.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

void PreferencesStore::reloadDropShelves(bool refreshShelves) {
    if (m_services.m_dropShelfManager) {
        m_services.m_dropShelfManager->reloadPreferences();
        if (refreshShelves)
            m_services.m_dropShelfManager->refreshShelvesAfterPreferencesChange();
    }
    Q_EMIT dropShelfSettingsChanged();
}

void PreferencesStore::setTemporaryDropShelvesModifierKey(const QString& key) {
    writeSetting(*this, storeproperties::temporaryDropShelvesModifierKeyValue,
                 settingValues().temporaryDropShelvesModifierKeyPref, key);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesShakeSensitivity(const QString& sensitivity) {
    writeSetting(*this, storeproperties::temporaryDropShelvesShakeSensitivityValue,
                 settingValues().temporaryDropShelvesShakeSensitivityPref, sensitivity);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesDefaultLocation(const QString& location) {
    writeSetting(*this, storeproperties::temporaryDropShelvesDefaultLocationValue,
                 settingValues().temporaryDropShelvesDefaultLocationPref, location);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesStyle(const QString&) {
    // The compact shelf is the only style left.
    writeSetting(*this, storeproperties::temporaryDropShelvesStyleValue,
                 settingValues().temporaryDropShelvesStylePref, QStringLiteral("compact"));
    reloadDropShelves(true);
}

void PreferencesStore::setTemporaryDropShelvesShowThumbnails(bool show) {
    writeSetting(*this, storeproperties::temporaryDropShelvesShowThumbnailsValue,
                 settingValues().temporaryDropShelvesShowThumbnailsPref, show);
    if (!show && m_services.m_thumbnailCache)
        m_services.m_thumbnailCache->clearAll();
    reloadDropShelves(true);
}

void PreferencesStore::setTemporaryDropShelvesLiquidGlassVariant(const QString& variant) {
    const std::optional<ShelfLiquidGlassVariant> parsed = fromRawValue<ShelfLiquidGlassVariant>(variant);
    const bool offered =
        parsed && *parsed != ShelfLiquidGlassVariant::deep && *parsed != ShelfLiquidGlassVariant::appleDock;
    writeSetting(*this, storeproperties::temporaryDropShelvesLiquidGlassVariantValue,
                 settingValues().temporaryDropShelvesLiquidGlassVariantPref,
                 offered ? rawValue(*parsed) : QStringLiteral("dockDarkGlass"));
    reloadDropShelves(true);
}

void PreferencesStore::setTemporaryDropShelvesLiquidGlassTintHex(const QString& hex) {
    writeSetting(*this, storeproperties::temporaryDropShelvesLiquidGlassTintHexValue,
                 settingValues().temporaryDropShelvesLiquidGlassTintHexPref, normalizedColorHexText(hex));
    reloadDropShelves(true);
}

void PreferencesStore::setTemporaryDropShelvesCloseWhenEmpty(bool close) {
    // One choice stored twice.
    SettingValues& v = settingValues();
    setPublishedValue(storeproperties::temporaryDropShelvesCloseWhenEmptyValue, close);
    v.temporaryDropShelvesCloseWhenEmptyPref.set(close);
    setPublishedValue(storeproperties::temporaryDropShelvesDismissWhenEmptyAfterDragOutValue, close);
    v.temporaryDropShelvesDismissWhenEmptyAfterDragOutPref.set(close);
    v.temporaryDropShelvesCloseWhenEmptyPref.writeTo(Defaults::standard());
    v.temporaryDropShelvesDismissWhenEmptyAfterDragOutPref.writeTo(Defaults::standard());
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesTuckTarget(const QString& target) {
    writeSetting(*this, storeproperties::temporaryDropShelvesTuckTargetValue,
                 settingValues().temporaryDropShelvesTuckTargetPref,
                 exactlyOneOf(target, {"dock"}, "screenEdge"));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesRemoveFilesAfterDraggingOut(bool remove) {
    // Moved files are gone from the shelf anyway.
    SettingValues& v = settingValues();
    writeSetting(*this, storeproperties::temporaryDropShelvesRemoveFilesAfterDraggingOutValue,
                 v.temporaryDropShelvesRemoveFilesAfterDraggingOutPref,
                 !publishedBool(storeproperties::temporaryDropShelvesMoveFilesOnDragOutValue) && remove);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesMoveFilesOnDragOut(bool move) {
    SettingValues& v = settingValues();
    writeSetting(*this, storeproperties::temporaryDropShelvesMoveFilesOnDragOutValue,
                 v.temporaryDropShelvesMoveFilesOnDragOutPref, move);
    if (move)
        writeSetting(*this, storeproperties::temporaryDropShelvesRemoveFilesAfterDraggingOutValue,
                     v.temporaryDropShelvesRemoveFilesAfterDraggingOutPref, false);
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesTextDropFormat(const QString& format) {
    writeSetting(*this, storeproperties::temporaryDropShelvesTextDropFormatValue,
                 settingValues().temporaryDropShelvesTextDropFormatPref,
                 exactlyOneOf(format, {"txt", "md", "rtf", "textClipping"}, "textClipping"));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesTextDragOutBehavior(const QString& behavior) {
    writeSetting(*this, storeproperties::temporaryDropShelvesTextDragOutBehaviorValue,
                 settingValues().temporaryDropShelvesTextDragOutBehaviorPref,
                 exactlyOneOf(behavior, {"plainText", "file"}, "plainText"));
    reloadDropShelves();
}

void PreferencesStore::setTemporaryDropShelvesGestureExcludedApplicationsText(const QString& text) {
    writeListTextSetting(*this, storeproperties::temporaryDropShelvesGestureExcludedApplicationsTextValue,
                         settingValues().temporaryDropShelvesGestureExcludedApplicationsPref, text);
    reloadDropShelves();
}

void PreferencesStore::refreshSavedDestinationGridShelfSummaries() {
    if (m_services.m_dropShelfSummaries)
        setPublishedValueIfChanged(storeproperties::savedDestinationGridShelfSummariesValue,
                                   m_services.m_dropShelfSummaries->savedDestinationGridShelfSummaries());
}

void PreferencesStore::clearRecentDropShelves() {
    if (m_services.m_dropShelfManager)
        m_services.m_dropShelfManager->clearRecentDropShelves();
    if (!m_services.m_dropShelfSummaries)
        return;
    const DropShelfSummaries& summaries = *m_services.m_dropShelfSummaries;
    setPublishedValueIfChanged(storeproperties::recentDropShelfSummariesValue,
                               summaries.recentDropShelfSummaries());
    setPublishedValueIfChanged(storeproperties::savedDropShelfSummariesValue,
                               summaries.savedDropShelfSummaries());
    setPublishedValueIfChanged(storeproperties::savedDestinationGridShelfSummariesValue,
                               summaries.savedDestinationGridShelfSummaries());
}

} // namespace kestrup
