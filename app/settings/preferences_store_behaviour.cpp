#include "app/foundation/helpers/recent_directories.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/foundation/localized.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "app/settings/setter_support.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QSet>
#include <QUrl>

namespace kestrup {

namespace {

// How long the screen that shows the shelves stays preferred after the
// follow-the-Dock switch changed.
constexpr double kRememberedShelfScreenSeconds = 2.0;

// The file manager's settings. There is no Finder to restart on Linux: the
// simulated domain's change is the whole effect, and nothing outside the
// program reads it.
constexpr char kFinderDomain[] = "com.apple.finder";

void setFinderCreatesDesktop(bool creates) {
    Defaults::suite(QString::fromLatin1(kFinderDomain)).set(QStringLiteral("CreateDesktop"), creates);
}

void explainDisabledDesktop() {
    Alert alert;
    alert.m_style = AlertStyle::informational;
    alert.m_messageText = localized(QStringLiteral("Finder Advanced Setting Enabled"));
    alert.m_informativeText = localized(QStringLiteral(
        "You have enabled the advanced preference setting of the Finder to disable the Desktop features. All "
        "icons on the Desktop will disappear the next time the Finder will be launched. They will be "
        "restored "
        "when you uncheck this option.\nNo files will be moved or deleted. As before, you can access all "
        "files "
        "currently lying on the Desktop via the folder “Desktop” in your private home folder. You can access "
        "all "
        "disk volumes via the “Computer” window of the Finder."));
    alert.m_buttonTitles = {localized(QStringLiteral("OK"))};
    Prompter::shared().runModal(alert);
}

void writeListText(PreferencesStore& store, QLatin1StringView property, SettingValue<QStringList>& value,
                   const QString& text) {
    const QStringList entries = parseSettingsListText(text);
    store.setPublishedValue(property, entries.join(QLatin1Char('\n')));
    value.set(entries);
    value.writeTo(Defaults::standard());
    store.postPreferencesChanged();
}

} // namespace

void PreferencesStore::restartAppAfterSaving(const QString& reason) {
    // The new process reads the settings from the file: nothing may still
    // wait in memory.
    Defaults::standard().flush();
    if (m_services.m_restartApp)
        m_services.m_restartApp->restartApp(reason);
}

void PreferencesStore::setEnableKestrupHideMode(bool enabled) {
    SettingValues& v = settingValues();
    // The two hide modes exclude each other.
    if (enabled)
        writeSetting(*this, storeproperties::enableReverseHideModeValue, v.enableReverseHideModePref, false);
    setPublishedValue(storeproperties::enableKestrupHideModeValue, enabled);
    v.enableKestrupHideModePref.set(enabled);
    v.hideModeInEffect.set(enabled);
    v.enableKestrupHideModePref.writeTo(Defaults::standard());
    postPreferencesChanged();
}

void PreferencesStore::setEnableReverseHideMode(bool enabled) {
    SettingValues& v = settingValues();
    if (enabled) {
        setPublishedValue(storeproperties::enableKestrupHideModeValue, false);
        v.enableKestrupHideModePref.set(false);
        v.hideModeInEffect.set(false);
        v.enableKestrupHideModePref.writeTo(Defaults::standard());
    }
    writeSetting(*this, storeproperties::enableReverseHideModeValue, v.enableReverseHideModePref, enabled);
    postPreferencesChanged();
}

void PreferencesStore::setFollowDockAutoHideForKestrup(bool follow) {
    // While the Dock's hiding changes, the shelves stay on the screen that
    // shows them now instead of jumping to the Dock's.
    RememberedScreenHint& hint = RememberedScreenHint::shared();
    const std::optional<QString> screenName =
        settingValues().kestrupPositionModePref.get() == QLatin1String("Automatic") ? shelfScreenName()
                                                                                    : std::nullopt;
    if (screenName)
        hint.remember(*screenName, kRememberedShelfScreenSeconds);
    else
        hint.clear();
    writeSetting(*this, storeproperties::followDockAutoHideForKestrupValue,
                 settingValues().followDockAutoHideForKestrupPref, follow);
    postPreferencesChanged();
}

std::optional<QString> PreferencesStore::shelfScreenName() const {
    const std::optional<SettingsScreen> screen = currentShelfScreen(m_services);
    if (!screen || !m_services.m_screens)
        return std::nullopt;
    return m_services.m_screens->screenDisplayName(screen);
}

void PreferencesStore::setExpandShelfOnMouseHover(bool expand) {
    SettingValues& v = settingValues();
    setPublishedValue(storeproperties::expandShelfOnMouseHoverValue, expand);
    v.expandShelfOnMouseHoverPref.set(expand);
    setPublishedValue(storeproperties::filesExpandShelfOnMouseHoverValue, expand);
    v.filesExpandShelfOnMouseHoverPref.set(expand);
    setPublishedValue(storeproperties::screenshotsExpandShelfOnMouseHoverValue, expand);
    v.screenshotsExpandShelfOnMouseHoverPref.set(expand);
    Defaults& defaults = Defaults::standard();
    v.expandShelfOnMouseHoverPref.writeTo(defaults);
    v.filesExpandShelfOnMouseHoverPref.writeTo(defaults);
    v.screenshotsExpandShelfOnMouseHoverPref.writeTo(defaults);
    postPreferencesChanged();
}

void PreferencesStore::setShowAppIconInDock(bool show) {
    writeSetting(*this, storeproperties::showAppIconInDockValue, settingValues().showAppIconInDockPref, show);
    if (m_services.m_appDelegate)
        m_services.m_appDelegate->applyAppIconDockVisibility();
    postPreferencesChanged();
}

void PreferencesStore::setUpdateAutomatically(bool update) {
    SettingValue<bool>& value = settingValues().updateAutomticallyPref;
    writeSetting(*this, storeproperties::updateAutomaticallyValue, value, update);
    if (m_services.m_appDelegate)
        m_services.m_appDelegate->setAutomaticUpdateChecks(value.get());
    postPreferencesChanged();
}

void PreferencesStore::setHideMenuBarIcon(bool hidden) {
    SettingValues& v = settingValues();
    writeSetting(*this, storeproperties::hideMenuBarIconValue, v.hideMenuBarIconPref, hidden);
    // Without the icon its pop-ups have nowhere to show; with it back they
    // are offered again.
    writeSetting(*this, storeproperties::disableMenuBarPopupsValue, v.disableMenuBarPopupsPref, hidden);
    if (!hidden) {
        // Only a new process brings the status item back.
        restartAppAfterSaving(QStringLiteral("preferences"));
        return;
    }
    if (m_services.m_appDelegate)
        m_services.m_appDelegate->removeStatusItemIfHidden();
}

void PreferencesStore::setDisableDesktopFeatures(bool disabled) {
    SettingValue<bool>& value = settingValues().disableDesktopFeaturesPref;
    setPublishedValue(storeproperties::disableDesktopFeaturesValue, disabled);
    value.set(disabled);
    if (disabled)
        explainDisabledDesktop();
    // Written every time, also when the value stays.
    setFinderCreatesDesktop(!disabled);
    value.writeTo(Defaults::standard());
    postPreferencesChanged();
}

void PreferencesStore::setMonitorClipboardForScreenshots(bool monitor) {
    SettingValue<bool>& value = settingValues().monitorClipboardForScreenshotsPref;
    if (publishedBool(storeproperties::monitorClipboardForScreenshotsValue) == monitor &&
        value.get() == monitor)
        return;
    writeSetting(*this, storeproperties::monitorClipboardForScreenshotsValue, value, monitor);
    postPreferencesChanged();
}

void PreferencesStore::setScreenshotsClipboardCaptureScope(const QString& scope) {
    const bool known = scope == QLatin1String("history") || scope == QLatin1String("screenshotsOnly") ||
                       scope == QLatin1String("imagesOnly");
    const QString normalized = known ? scope : QStringLiteral("history");
    SettingValue<QString>& value = settingValues().screenshotsClipboardCaptureScopePref;
    if (publishedString(storeproperties::screenshotsClipboardCaptureScopeValue) == normalized &&
        value.get() == normalized)
        return;
    writeSetting(*this, storeproperties::screenshotsClipboardCaptureScopeValue, value, normalized);
    postPreferencesChanged();
}

void PreferencesStore::setScreenshotsClipboardExcludedApplicationsText(const QString& text) {
    writeListText(*this, storeproperties::screenshotsClipboardExcludedApplicationsTextValue,
                  settingValues().screenshotsClipboardExcludedApplicationsPref, text);
}

void PreferencesStore::setScreenshotsClipboardExcludedPasteboardTypesText(const QString& text) {
    writeListText(*this, storeproperties::screenshotsClipboardExcludedPasteboardTypesTextValue,
                  settingValues().screenshotsClipboardExcludedPasteboardTypesPref, text);
}

void PreferencesStore::setScreenshotsClipboardExcludedRegexPatternsText(const QString& text) {
    writeListText(*this, storeproperties::screenshotsClipboardExcludedRegexPatternsTextValue,
                  settingValues().screenshotsClipboardExcludedRegexPatternsPref, text);
}

void PreferencesStore::setFilesShelfFavoriteFolderPaths(const QStringList& paths) {
    const QStringList normalized = normalizedFavoriteFolderPaths(paths);
    writeSetting(*this, storeproperties::filesShelfFavoriteFolderPathsValue,
                 settingValues().filesShelfFavoriteFolderPathsPref, normalized);
    // The destination menus offer favourite folders among the recent ones.
    for (const QString& path : normalized)
        recordRecentDirectory(QUrl::fromLocalFile(path));
    postPreferencesChanged();
}

void PreferencesStore::removeFilesShelfFavoriteFolderPath(const QString& path) {
    QStringList paths = publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue);
    paths.removeAll(path);
    setFilesShelfFavoriteFolderPaths(paths);
}

void PreferencesStore::setFolderNavigationExcludedRootPaths(const QStringList& paths) {
    writeSetting(*this, storeproperties::folderNavigationExcludedRootPathsValue,
                 settingValues().folderNavigationExcludedRootPathsPref, normalizedDirectoryPathSet(paths));
    postPreferencesChanged();
}

void PreferencesStore::addFolderNavigationExcludedRoots(const QList<QUrl>& folders) {
    QStringList paths = publishedStringList(storeproperties::folderNavigationExcludedRootPathsValue);
    for (const QUrl& folder : folders)
        paths.append(folder.toLocalFile());
    setFolderNavigationExcludedRootPaths(paths);
}

void PreferencesStore::removeFolderNavigationExcludedRoots(const QStringList& paths) {
    QSet<QString> removed;
    for (const QString& path : normalizedDirectoryPathSet(paths))
        removed.insert(path.toLower());
    QStringList kept;
    const QStringList current = publishedStringList(storeproperties::folderNavigationExcludedRootPathsValue);
    for (const QString& entry : current) {
        const std::optional<QString> normalized = normalizedDirectoryPath(entry);
        if (normalized && !removed.contains(normalized->toLower()))
            kept.append(entry);
    }
    setFolderNavigationExcludedRootPaths(kept);
}

} // namespace kestrup
