#include "app/settings/preferences_store.h"

#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

#include <QPointer>

#include <algorithm>

namespace kestrup {

namespace {

// The Dock's answer when it holds no such number.
constexpr double kNoDockNumber = 999;

// What the platform's "defaults read" prints for a stored value: booleans as
// 1 or 0, numbers in decimal, texts as they are; none when nothing is stored.
std::optional<QString> printedValue(const QVariant& value) {
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QString:
        return value.toString();
    default:
        return QString(); // arrays, dictionaries and data never read as "1"
    }
}

QString joinedNames(const QStringList& names) {
    return names.isEmpty() ? localized(QStringLiteral("<None>")) : names.join(QLatin1Char('\n'));
}

} // namespace

std::optional<QString> PreferencesStore::resolvedDefaultScreenName() const {
    const SettingsScreens* screens = m_services.m_screens.get();
    if (!screens)
        return std::nullopt;
    const std::optional<QString> stored =
        Defaults::standard().stringForKey(QString(settingkeys::defaultScreenName));
    if (stored) {
        if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(stored))
            return screens->screenDisplayName(screen);
        const QString trimmed = stored->trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
    if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(std::nullopt))
        return screens->screenDisplayName(screen);
    return std::nullopt;
}

void StoreOnBackgroundQueue::onMainQueue(std::function<void(PreferencesStore&)> apply) const {
    dispatch::runSoon([store = m_store, apply = std::move(apply)]() {
        if (store)
            apply(*store);
    });
}

void refreshSystemDefaultsMirror(const StoreOnBackgroundQueue& store) {
    const DockSuiteReader* dock = store.services().m_dockSuite.get();
    const auto dockText = [&](const char* key) {
        return dock ? printedValue(dock->dockValue(QString::fromLatin1(key))) : std::nullopt;
    };
    const bool magnification = dockText("magnification") == QStringLiteral("1");
    const bool hiding = dockText("autohide") == QStringLiteral("1");
    const std::optional<QString> thumbnail = printedValue(
        Defaults::suite(QStringLiteral("com.apple.screencapture")).object(QStringLiteral("show-thumbnail")));
    const bool preview = !thumbnail || thumbnail->isEmpty() || *thumbnail == QStringLiteral("1");
    store.onMainQueue([magnification, hiding, preview](PreferencesStore& target) {
        target.setPublishedValueIfChanged(storeproperties::dockMagnificationEnabled, magnification);
        target.setPublishedValueIfChanged(storeproperties::dockHidingEnabled, hiding);
        target.setPublishedValueIfChanged(storeproperties::screenshotPreviewEnabled, preview);
    });
}

void refreshDockAutoHideMirror(const StoreOnBackgroundQueue& store) {
    const DockSuiteReader* dock = store.services().m_dockSuite.get();
    const auto dockNumber = [&](const char* key) {
        return dock ? takeAsDouble(dock->dockValue(QString::fromLatin1(key))).value_or(kNoDockNumber)
                    : kNoDockNumber;
    };
    const double delay = dockNumber("autohide-delay");
    const double modifier = dockNumber("autohide-time-modifier");
    store.onMainQueue([delay, modifier](PreferencesStore& target) {
        SettingValues& v = settingValues();
        const bool noDelay = delay == 0;
        const double timeModifier = modifier == kNoDockNumber ? 0.5 : modifier;
        v.disableDockAutoHideDelayPref.set(noDelay);
        v.dockAutoHideTimeModifierPref.set(timeModifier);
        target.setPublishedValueIfChanged(storeproperties::disableDockAutoHideDelayValue, noDelay);
        target.setPublishedValueIfChanged(storeproperties::dockAutoHideTimeModifierValue, timeModifier);
    });
}

void PreferencesStore::runOnBackgroundQueue(std::function<void(const StoreOnBackgroundQueue&)> body) {
    ++m_pendingProbes;
    StoreOnBackgroundQueue handle(m_services, QPointer<PreferencesStore>(this));
    dispatch::concurrent([handle = std::move(handle), body = std::move(body)]() {
        body(handle);
        // Queued after whatever the body handed to the main queue.
        handle.onMainQueue([](PreferencesStore& store) { --store.m_pendingProbes; });
    });
}

void PreferencesStore::refreshSystemDefaultsInBackground() {
    runOnBackgroundQueue(refreshSystemDefaultsMirror);
}

void PreferencesStore::refreshDockAutoHideInBackground() {
    runOnBackgroundQueue(refreshDockAutoHideMirror);
}

void PreferencesStore::probeDockAndScreenshotSettings() {
    refreshSystemDefaultsInBackground();
}

void PreferencesStore::probeDockAutoHideTiming() {
    refreshDockAutoHideInBackground();
}

void PreferencesStore::refreshSystemAppNames(bool showAlert) {
    SettingValues& v = settingValues();
    QStringList ignored = Defaults::standard()
                              .stringArrayForKey(QString(settingkeys::systemAppNames))
                              .value_or(v.systemAppNames.defaultValue());
    QStringList fullScreen = m_services.m_fullScreenApplications
                                 ? m_services.m_fullScreenApplications->fullScreenAppNames()
                                 : QStringList();
    fullScreen.removeDuplicates();
    // Ascending by the texts' code points, as the names are shown and exported.
    std::sort(ignored.begin(), ignored.end());
    std::sort(fullScreen.begin(), fullScreen.end());
    setPublishedValueIfChanged(storeproperties::ignoredSystemApps, ignored);
    setPublishedValueIfChanged(storeproperties::fullScreenApps, fullScreen);
    setPublishedValueIfChanged(storeproperties::ignoredSystemAppsText, joinedNames(ignored));
    setPublishedValueIfChanged(storeproperties::fullScreenAppsText, joinedNames(fullScreen));
    if (showAlert && !fullScreen.isEmpty()) {
        QPointer<PreferencesStore> weakStore(this);
        dispatch::runAfter(0.5, [weakStore, fullScreen]() {
            if (weakStore)
                weakStore->showFullScreenAppsAlert(fullScreen);
        });
    }
}

} // namespace kestrup
