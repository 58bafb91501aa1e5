// The store's construction in its order, its background probes and the
// operations the loader and the construction call on every pass.

#include "app/foundation/localized.h"
#include "app/preferences/area_monitor_config.h"
#include "app/preferences/settings_table.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/fake_prompter.h"

#include <algorithm>

namespace kestrup::test {
namespace {

class ConstructionTest : public SettingsStoreTest {
protected:
    PreferencesStore& makeStoreAndProbe() {
        PreferencesStore& store = makeStore();
        EXPECT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
        return store;
    }
};

TEST_F(ConstructionTest, RunsItsStepsInOrder) {
    makeStore();
    QStringList calls = *m_log;
    calls.removeIf([](const QString& call) { return call.startsWith(QStringLiteral("screens.")); });
    EXPECT_EQ(calls, (QStringList{
                         // 4. the drop shelves' summaries
                         QStringLiteral("dropShelves.recent"), QStringLiteral("dropShelves.saved"),
                         QStringLiteral("dropShelves.grids"),
                         // 9. the loader: the key, the Clipboard History folder, login, the optimiser
                         QStringLiteral("loadAIWorkflowAPIKey"),
                         QStringLiteral("migrateClipboardHistoryFolder"), QStringLiteral("launchAtLogin:on"),
                         storeproperties::isClopAppInstalled, QStringLiteral("dropShelves.grids"),
                         // 11. the application names
                         QStringLiteral("fullScreenAppNames")}));
    // The stored screen is resolved for the initial property (4.) before the loader runs.
    ASSERT_FALSE(m_log->isEmpty());
    EXPECT_TRUE(m_log->indexOf(QStringLiteral("screens.resolve:<none>")) <
                m_log->indexOf(QStringLiteral("loadAIWorkflowAPIKey")));
}

TEST_F(ConstructionTest, StartsWithTheFixedStateOfTheSettingsWindow) {
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.publishedInt(storeproperties::selectedSection), 0);
    EXPECT_FALSE(store.publishedBool(storeproperties::isScanningSettingsBackups));
    EXPECT_TRUE(store.publishedValue(storeproperties::availableSettingsBackups).toList().isEmpty());
    EXPECT_FALSE(store.publishedValue(storeproperties::settingsBackupFolderError).isValid());
    EXPECT_EQ(store.publishedString(storeproperties::newSettingsProfileIconName),
              QStringLiteral("slider.horizontal.3"));
    EXPECT_FALSE(store.publishedBool(storeproperties::filesShelfDropZonesHasPendingDraftChangesValue));
    EXPECT_EQ(store.publishedValue(storeproperties::recentDropShelfSummariesValue).toList(),
              QVariantList{QStringLiteral("recent")});
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.preferencesChangedBatchDepth(), 0);
    EXPECT_FALSE(
        store.hasPendingDebouncedAnnouncement(PreferencesStore::DebouncedAnnouncement::shelfChromeTint));
}

TEST_F(ConstructionTest, IsNotAnnounced) {
    PreferencesChangedCounter counter;
    makeStoreAndProbe();
    processEvents();
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(ConstructionTest, TheProbesReadTheDockAndTheScreenshotTool) {
    m_dock->m_values = {{QStringLiteral("magnification"), true},
                        {QStringLiteral("autohide"), qint64(0)},
                        {QStringLiteral("autohide-delay"), 0.0},
                        {QStringLiteral("autohide-time-modifier"), 0.25}};
    Defaults::suite(QStringLiteral("com.apple.screencapture")).set(QStringLiteral("show-thumbnail"), false);
    PreferencesStore& store = makeStoreAndProbe();
    EXPECT_TRUE(store.publishedBool(storeproperties::dockMagnificationEnabled));
    EXPECT_FALSE(store.publishedBool(storeproperties::dockHidingEnabled));
    EXPECT_FALSE(store.publishedBool(storeproperties::screenshotPreviewEnabled));
    EXPECT_TRUE(store.publishedBool(storeproperties::disableDockAutoHideDelayValue));
    EXPECT_TRUE(values().disableDockAutoHideDelayPref.get());
    EXPECT_DOUBLE_EQ(store.publishedDouble(storeproperties::dockAutoHideTimeModifierValue), 0.25);
    EXPECT_DOUBLE_EQ(values().dockAutoHideTimeModifierPref.get(), 0.25);
}

TEST_F(ConstructionTest, WithoutDockSettingsTheProbesGiveTheSystemsDefaults) {
    m_dock->m_values = {{QStringLiteral("autohide"), true}, {QStringLiteral("autohide-delay"), 0.5}};
    PreferencesStore& store = makeStoreAndProbe();
    EXPECT_FALSE(store.publishedBool(storeproperties::dockMagnificationEnabled));
    EXPECT_TRUE(store.publishedBool(storeproperties::dockHidingEnabled));
    EXPECT_TRUE(store.publishedBool(storeproperties::screenshotPreviewEnabled));
    EXPECT_FALSE(store.publishedBool(storeproperties::disableDockAutoHideDelayValue));
    EXPECT_DOUBLE_EQ(store.publishedDouble(storeproperties::dockAutoHideTimeModifierValue), 0.5);
}

TEST_F(ConstructionTest, TheProbesWriteOnlyWhatChanged) {
    PreferencesStore& store = makeStoreAndProbe();
    QStringList changed;
    QObject::connect(&store, &PreferencesStore::publishedValueChanged,
                     [&](const QString& name, const QVariant&) { changed.append(name); });
    m_dock->m_values = {{QStringLiteral("magnification"), QStringLiteral("1")}};
    store.probeDockAndScreenshotSettings();
    store.probeDockAutoHideTiming();
    ASSERT_TRUE(waitUntil([&] { return !store.hasPendingProbes(); }));
    EXPECT_EQ(changed, QStringList{storeproperties::dockMagnificationEnabled});
}

TEST_F(ConstructionTest, TheApplicationNamesAreListedWithTheirTexts) {
    m_fullScreen->m_names = {QStringLiteral("Video"), QStringLiteral("Slides"), QStringLiteral("Video")};
    PreferencesStore& store = makeStore();
    const QStringList ignored = store.publishedStringList(storeproperties::ignoredSystemApps);
    EXPECT_EQ(ignored.size(), 20);
    EXPECT_EQ(ignored.first(), QStringLiteral("CleanShot X"));
    EXPECT_TRUE(std::is_sorted(ignored.begin(), ignored.end()));
    EXPECT_FALSE(defaults().object(QStringLiteral("systemAppNames")).isValid());
    EXPECT_EQ(store.publishedStringList(storeproperties::fullScreenApps),
              (QStringList{QStringLiteral("Slides"), QStringLiteral("Video")}));
    EXPECT_EQ(store.publishedString(storeproperties::fullScreenAppsText), QStringLiteral("Slides\nVideo"));

    defaults().set(QStringLiteral("systemAppNames"), QStringList{QStringLiteral("Panel")});
    m_fullScreen->m_names.clear();
    store.refreshSystemAppNames(false);
    EXPECT_EQ(store.publishedStringList(storeproperties::ignoredSystemApps),
              QStringList{QStringLiteral("Panel")});
    EXPECT_EQ(store.publishedString(storeproperties::fullScreenAppsText),
              localized(QStringLiteral("<None>")));
}

TEST_F(ConstructionTest, TheAlertAboutFullScreenApplicationsComesHalfASecondLater) {
    dispatch::VirtualClock& clock = virtualClock();
    FakePrompter prompter;
    PreferencesStore& store = makeStore();
    store.refreshSystemAppNames(true); // none in full screen: no alert
    m_fullScreen->m_names = {QStringLiteral("Video"), QStringLiteral("Slides")};
    store.refreshSystemAppNames(true);
    clock.advance(0.49);
    EXPECT_TRUE(prompter.m_alerts.isEmpty());
    clock.advance(0.01);
    ASSERT_EQ(prompter.m_alerts.size(), 1);
    EXPECT_EQ(prompter.m_alerts.first().m_informativeText,
              QStringLiteral(
                  "Apps in full-screen mode:\nSlides\nVideo\n\nAdd them to the ignore list, if required."));
}

// --- operations the loader calls ------------------------------------------------------

TEST_F(ConstructionTest, TheClipboardHistoryDefaultsApplyOnce) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    EXPECT_TRUE(store.applyClipboardHistoryAutoDeleteDefaultsIfNeeded(true));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(values().autoDeleteScreenshotsFilesPref.get());
    EXPECT_EQ(store.publishedInt(storeproperties::autoDeleteScreenshotsIntervalValue), 30);
    EXPECT_EQ(store.publishedString(storeproperties::autoDeleteScreenshotsUnitValue), QStringLiteral("days"));
    EXPECT_EQ(defaults().object(QStringLiteral("autoDeleteScreenshotsIntervalPref")).toLongLong(), 30);

    values().autoDeleteScreenshotsFilesPref.set(false);
    EXPECT_FALSE(store.applyClipboardHistoryAutoDeleteDefaultsIfNeeded(true));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_FALSE(values().autoDeleteScreenshotsFilesPref.get());
}

TEST_F(ConstructionTest, TheAreaModesAreWrittenWithTheirFirstModes) {
    PreferencesStore& store = makeStore();
    PreferencesChangedCounter counter;
    store.applyScreenshotsShelfAreaModes(
        {ScreenshotsShelfAreaMode::calendar, ScreenshotsShelfAreaMode::recents}, {});
    EXPECT_EQ(values().screenshotsShelfPrimaryAreaModesPref.get(),
              (QList<ScreenshotsShelfAreaMode>{ScreenshotsShelfAreaMode::calendar,
                                               ScreenshotsShelfAreaMode::recents}));
    EXPECT_EQ(values().primaryScreenshotsShelfAreaModeName.get(), QStringLiteral("calendar"));
    EXPECT_EQ(values().secondaryScreenshotsShelfAreaModeName.get(), QStringLiteral("off"));
    EXPECT_EQ(store.publishedStringList(storeproperties::screenshotsShelfPrimaryAreaModesValue),
              (QStringList{QStringLiteral("calendar"), QStringLiteral("recents")}));
    EXPECT_EQ(store.publishedString(storeproperties::screenshotsShelfSecondaryAreaModeValue),
              QStringLiteral("off"));
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("screenshotsShelfSecondaryAreaModesPref")),
              QStringList());
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("screenshotsShelfPrimaryAreaModePref")),
              QStringLiteral("calendar"));
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(ConstructionTest, TheFolderMonitorMirrorsTheFirstConfigurationOfTheActiveAreas) {
    PreferencesStore& store = makeStore();
    FilesShelfAreaMonitorConfig first;
    first.m_directorySelection = QStringLiteral("  Desktop ");
    first.m_includeSubfolders = true;
    first.m_subfolderDepth = 9;
    first.m_excludedFilePatterns = {QStringLiteral("*.tmp"), QStringLiteral(" ")};
    FilesShelfAreaMonitorConfig second;
    second.m_isEnabled = true;

    // Monitoring only in the second area, which is not active: off.
    store.syncFilesMonitorFromAreaConfigs({first, second}, QList<bool>{true, false, false});
    EXPECT_FALSE(values().enableFilesMonitorInFilesShelfPref.get());
    EXPECT_EQ(values().filesShelfAreaMonitorConfigsPref.get().size(), 3);
    EXPECT_EQ(store.publishedString(storeproperties::filesMonitorDirectorySelectionValue),
              QStringLiteral("Desktop"));
    EXPECT_EQ(store.publishedString(storeproperties::filesMonitorDirectoryPath), paths::desktop());
    EXPECT_EQ(values().filesMonitorFolderURL.get(), QUrl::fromLocalFile(paths::desktop()));
    EXPECT_EQ(values().filesMonitorSubfolderDepthPref.get(), 5);
    EXPECT_EQ(store.publishedString(storeproperties::filesMonitorExcludedFilePatternsTextValue),
              QStringLiteral("*.tmp"));
    EXPECT_EQ(defaults().object(QStringLiteral("filesMonitorIncludeSubfoldersPref")), QVariant(true));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("filesMonitorDirectory")), QStringLiteral("Desktop"));

    // The second area active: on.
    store.syncFilesMonitorFromAreaConfigs({first, second}, QList<bool>{true, true, false});
    EXPECT_TRUE(values().enableFilesMonitorInFilesShelfPref.get());
    EXPECT_TRUE(store.publishedBool(storeproperties::enableFilesMonitorValue));
    EXPECT_EQ(defaults().object(QStringLiteral("enableFilesMonitorInFilesShelfPref")), QVariant(true));
}

TEST_F(ConstructionTest, TheDefaultScreenNameResolvesToAConnectedScreen) {
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.resolvedDefaultScreenName(), std::nullopt);
    m_screens->m_screens = {{QStringLiteral("Wide"), QRectF(0, 0, 3440, 1440), {}, 7}};
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Screen 1"));
    EXPECT_EQ(store.resolvedDefaultScreenName(), QStringLiteral("Wide"));
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral(" Old TV\n"));
    EXPECT_EQ(store.resolvedDefaultScreenName(), QStringLiteral("Old TV"));
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("  "));
    EXPECT_EQ(store.resolvedDefaultScreenName(), std::nullopt);
}

} // namespace
} // namespace kestrup::test
