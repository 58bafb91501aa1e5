#include "app/settings/preferences_store.h"

#include "app/foundation/log.h"
#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/preferences/shelf_support.h"
#include "app/settings/shelf_orientation.h"
#include "platform/autostart/autostart.h"
#include "platform/defaults/defaults.h"
#include "platform/paths/paths.h"

#include <algorithm>

namespace kestrup {

namespace {

// Re-reads each value from its key by the table's rule for the loader.
template <typename... Values> void reloadAll(const Defaults& defaults, Values&... values) {
    (values.reload(defaults), ...);
}

bool isStandardFolderName(const QString& name) {
    return paths::standardFolder(name).has_value();
}

// The user's folder of a standard name; empty when the system names none.
QUrl standardFolder(const QString& name) {
    const QString path = paths::standardFolder(name).value_or(QString());
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

// A folder setting: the choice stored under `choiceKey` names a standard
// folder, or (any other text) the custom path under `customKey`; an absent
// choice gives `absentChoice`. A custom choice without a custom path, or a
// standard folder the system cannot name, keeps the folder held.
void resolveFolder(const Defaults& defaults, QLatin1StringView choiceKey, QLatin1StringView customKey,
                   const QString& absentChoice, DerivedSettingValue<QUrl>& folder) {
    const std::optional<QString> choice = defaults.stringForKey(QString(choiceKey));
    if (!choice || isStandardFolderName(*choice)) {
        const QUrl url = standardFolder(choice.value_or(absentChoice));
        if (!url.isEmpty())
            folder.set(url);
        return;
    }
    if (const std::optional<QString> custom = defaults.stringForKey(QString(customKey)))
        folder.set(QUrl::fromLocalFile(*custom));
}

// A smart folder: the stored path when it is not blank, else none.
void resolveSmartFolder(const Defaults& defaults, QLatin1StringView key, DerivedSettingValue<QUrl>& folder) {
    const std::optional<QString> path = defaults.stringForKey(QString(key));
    folder.set(path && !path->trimmed().isEmpty() ? QUrl::fromLocalFile(*path) : QUrl());
}

// Keeps `isLoading` set for exactly one pass, however the pass ends.
class LoadingScope {
public:
    explicit LoadingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~LoadingScope() { m_flag = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

void PreferencesStore::loadFromUserDefaults() {
    SettingValues& v = settingValues();
    Defaults& d = Defaults::standard();

    // The side and the screens of the visible shelves, once for the pass.
    const LoadingScope loading(m_isLoading);
    const QString side = currentShelfSide();
    const auto screenSize = [&](ShelfWindowKind kind) -> std::optional<QSizeF> {
        const std::optional<SettingsScreen> screen = screenOfVisibleShelfWindow(m_services, kind);
        return screen ? std::optional<QSizeF>(screen->size()) : std::nullopt;
    };
    const std::optional<QSizeF> filesScreen = screenSize(ShelfWindowKind::files);
    const std::optional<QSizeF> screenshotsScreen = screenSize(ShelfWindowKind::screenshotsDownloads);

    // Behaviour switches; the log's debug mode follows "debugModeKey".
    reloadAll(d, v.debugModeKey, v.enableKestrupHideModePref, v.moveOriginalItemToShelfPref,
              v.deleteCopiesAfterRemovalPref, v.disableFilePreviewsPref, v.enableAutoFadePref,
              v.revealKestrupWithDockPref, v.followDockAutoHideForKestrupPref, v.autoDeleteFilesPref);
    debugModeEnabled.store(v.debugModeKey.get());

    // Hover expansion: each shelf's own key, else the older shared one.
    reloadAll(d, v.expandShelfOnMouseHoverPref, v.shelfHoverExpandModePref,
              v.filesExpandShelfOnMouseHoverPref, v.screenshotsExpandShelfOnMouseHoverPref,
              v.filesShelfHoverExpandModePref, v.screenshotsShelfHoverExpandModePref,
              v.filesShelfPaginationExpansionLayoutPref, v.screenshotsShelfPaginationExpansionLayoutPref);

    // Automatic deletion, then the per-orientation sizes of the side.
    reloadAll(d, v.autoDeleteNotesPref, v.autoDeleteScreenshotsFilesPref, v.autoDeleteScreenshotsIntervalPref,
              v.autoDeleteScreenshotsUnitPref, v.autoDeleteDownloadsFilesPref,
              v.autoDeleteDownloadsIntervalPref, v.autoDeleteDownloadsUnitPref);
    reloadOrientationDependentShelfSizes(side);

    // The Files shelf's offsets, limited for the shelf's screen (the other
    // shelf's follow its areas). Without a screen the shelf's manual size
    // across the edge stands in for the screen's.
    const auto limitOffsets = [&](SettingValue<qint64>& edgeOffset, SettingValue<qint64>& outerEdgeOffset,
                                  SettingValue<qint64>& dockGap, const SettingValue<qint64>& manualWidth,
                                  const SettingValue<qint64>& manualHeight,
                                  const std::optional<QSizeF>& screen) {
        edgeOffset.reload(d);
        const double manualSize =
            static_cast<double>(isSideShelfEdge(side) ? manualWidth.get() : manualHeight.get());
        edgeOffset.set(clampedShelfEdgeOffset(edgeOffset.get(), manualSize, screen, side));
        outerEdgeOffset.set(clampedShelfAlongEdgeShift(outerEdgeOffset.get(), screen, side));
        dockGap.set(clampedShelfAlongEdgeShift(dockGap.get(), screen, side));
    };
    limitOffsets(v.filesShelfEdgeOffsetPref, v.filesShelfOuterEdgeOffsetPref, v.filesShelfDockGapPref,
                 v.filesShelfManualWidthPref, v.filesShelfManualHeightPref, filesScreen);

    // The Files shelf's drag-and-drop areas.
    v.filesShelfDragDropAreaCountPref.reload(d);
    const QList<bool> activeFlags = normalizedDragDropAreaActiveFlags(
        v.filesShelfDragDropAreaActivesPref.readStored(d).value_or(QList<bool>()),
        clampedDragDropAreaCount(v.filesShelfDragDropAreaCountPref.get()));
    v.filesShelfDragDropAreaActivesPref.set(activeFlags);
    v.filesShelfDragDropAreaCountPref.set(
        clampedDragDropAreaCount(std::count(activeFlags.begin(), activeFlags.end(), true)));
    v.filesShelfDragDropAreaNamesPref.set(normalizedDragDropAreaNames(
        v.filesShelfDragDropAreaNamesPref.readStored(d).value_or(v.filesShelfDragDropAreaNamesPref.get())));
    const QStringList storedSymbols =
        v.filesShelfDragDropAreaSymbolsPref.readStored(d).value_or(defaultDragDropAreaSymbols());
    const std::optional<QStringList> upgradedSymbols = upgradedDragDropAreaSymbols(storedSymbols);
    v.filesShelfDragDropAreaSymbolsPref.set(
        normalizedDragDropAreaSymbols(upgradedSymbols.value_or(storedSymbols)));
    if (upgradedSymbols && *upgradedSymbols != storedSymbols)
        v.filesShelfDragDropAreaSymbolsPref.writeTo(d);
    d.set(QString(settingkeys::filesShelfDragDropAreaSymbolsRepairVersionPref), qint64(1));
    v.filesShelfAreaTagFiltersPref.set(normalizedDragDropAreaTagFilters(loadFilesShelfAreaTagFilters(d)));
    v.filesShelfAreaMonitorConfigsPref.set(
        monitoredDirectoryURLs(loadFilesShelfAreaMonitorConfigs(d, filesMonitorLegacySettings(v))));

    // The Screenshots & Downloads shelf's offsets, limited the same way.
    limitOffsets(v.screenshotsDownloadsShelfEdgeOffsetPref, v.screenshotsDownloadsShelfOuterEdgeOffsetPref,
                 v.screenshotsDownloadsShelfDockGapPref, v.screenshotsDownloadsShelfManualWidthPref,
                 v.screenshotsDownloadsShelfManualHeightPref, screenshotsScreen);

    // Crash reports, the reveal hotkey, image conversion and optimisation,
    // the Dock's delay, the Screenshots & Downloads filters and dark mode.
    reloadAll(d, v.sendCrashReportToDeveloperPref, v.enableRevealKestrupTempHotkeyPref,
              v.revealAllShelvesPref, v.convertWebpPref, v.autoOptimisePref, v.disableDockAutoHideDelayPref,
              v.showRecentsPref, v.filterByScreenshotsPref, v.filterByImagesPref,
              v.screenshotsAreaTagFilterPref, v.downloadsAreaTagFilterPref, v.alwaysPreferDarkModePref);

    // Thumbnails: the newer key wins over the older one.
    reloadAll(d, v.generateThumbnailsPref, v.preserveShelfThumbnailAspectRatioPref);

    // Item counts.
    reloadAll(d, v.maxScreenshotsCount, v.maxDownloadsCount, v.maxRecentsCount, v.maxClipboardHistoryFiles,
              v.maxFilesCount, v.maxNotesCount);

    // Reveal and hide. Hide mode and reverse hide mode exclude each other.
    reloadAll(d, v.mouseSensitivitySettingPref, v.requirePointerStillnessForHiddenEdgeRevealPref,
              v.hiddenEdgeRevealMovementTolerancePercentPref, v.enableReverseHideModePref);
    if (v.enableReverseHideModePref.get() && v.enableKestrupHideModePref.get()) {
        v.enableReverseHideModePref.set(false);
        v.enableReverseHideModePref.writeTo(d);
    }
    reloadAll(d, v.useDockRevealDelayForHiddenEdgeRevealPref, v.kestrupHiddenModeDetectThresholdPref,
              v.kestrupHideModeHotAreaThicknessPref, v.reverseHideEdgeContactThicknessPref);

    // Previews and item appearance.
    reloadAll(d, v.useLegacyPDFKitPreviewerPref, v.previewNeighbourIconDimmingPref,
              v.iconSizeSliderGlobalValuePref, v.shelfUtilityButtonScalePercentPref,
              v.shelfFilenameFontSizePref, v.shelfFilenameFontWeightPref, v.shelfFilenameAlphaPercentPref,
              v.shelfFilenameShadowEnabledPref, v.compactShelfListCardsPref,
              v.filesShelfBottomIconSpacingPercentPref, v.filesShelfVerticalIconSpacingPercentPref,
              v.shelfChromeTintColorHexPref, v.shelfChromeTintAlphaPercentPref,
              v.shelfEmptyStateAlphaMultiplierPercentPref, v.shelfChromeHideWhenIdlePref,
              v.iconPreviewDelayInSecondsPref, v.previewSizeMultiplierPref,
              v.navigateFoldersOnHoverInFilesShelfPref, v.fetchAndApplyFaviconsPref,
              v.dragAndDropDetectionDelayPref, v.kestrupAutoHideDelayOffsetPref,
              v.dockAutoHideTimeModifierPref, v.zoomWindowMultiplierPref, v.screenshotsWidthPercentage);

    // Theme and glass; the glass switch's default follows the theme just
    // read. A blur percentage that is not stored as a number is back at full
    // blur (its row's rule), whatever an earlier pass read.
    reloadAll(d, v.KestrupTheme, v.DockInspiredStylePref, v.ShelfLiquidGlassEnabled,
              v.ShelfLiquidGlassVariant, v.ShelfLiquidGlassLightVariant, v.ShelfLiquidGlassDarkVariant,
              v.ShelfDockGlassBlurPercent, v.DropShelfDockGlassBlurPercent, v.ShelfLiquidGlassTintHex,
              v.ShelfOpaqueColorHex, v.ShelfOpaqueShowBorder, v.ShelfOpaqueBorderColorHex);

    // Application.
    reloadAll(d, v.launchAppAtLoginPref, v.showAppIconInDockPref, v.RemoveFileOnDragOutPref,
              v.MoveFilesOnDragInPref, v.MoveFilesOnDragOutPref);

    // Drop zones: at most the first eight.
    v.filesShelfDropZonesPref.set(loadDropZoneConfigs(d, maximumDropZoneCount));

    // Storage by reference, desktop features, sounds, the menu bar icon and
    // its pop-ups, and automatic updates.
    reloadAll(d, v.storeFilesAsReferencePref, v.disableDesktopFeaturesPref, v.enableSoundEffectsPref,
              v.hideMenuBarIconPref, v.disableMenuBarPopupsPref, v.updateAutomticallyPref);

    // The drop shelves' settings that every pass re-reads, then clipboard
    // capture. Moving on drag-out rules out removing after it.
    reloadAll(
        d, v.temporaryDropShelvesGestureExcludedApplicationsPref, v.temporaryDropShelvesStylePref,
        v.temporaryDropShelvesShowThumbnailsPref, v.temporaryDropShelvesShowIconLabelsPref,
        v.temporaryDropShelvesShowAgeBarDecoratorPref, v.temporaryDropShelvesFadeElementsWhenIdlePref,
        v.temporaryDropShelvesIdleElementsAlphaPercentPref, v.temporaryDropShelvesCompactCollapsedSizePref,
        v.temporaryDropShelvesCompactExpandedSizePref, v.temporaryDropShelvesCornerRadiusPref,
        v.DropShelfDockGlassBlurPercent, v.temporaryDropShelvesMoveFilesOnDragInPref,
        v.temporaryDropShelvesMoveFilesOnDragOutPref, v.temporaryDropShelvesRemoveFilesAfterDraggingOutPref,
        v.temporaryDropShelvesTextDropFormatPref, v.temporaryDropShelvesTextDragOutBehaviorPref,
        v.temporaryDropShelvesCloseWhenEmptyPref, v.temporaryDropShelvesDismissWhenEmptyAfterDragOutPref,
        v.temporaryDropShelvesTuckTargetPref, v.temporaryDropShelvesMonitorClipboardForScreenshotsPref,
        v.temporaryDropShelvesMonitorScreenshotsFolderPref, v.temporaryDropShelvesScreenshotsDirectory,
        v.temporaryDropShelvesScreenshotsBackgroundBehaviorPref,
        v.temporaryDropShelvesScreenshotsDefaultLocationPref,
        v.temporaryDropShelvesScreenshotsAutoDismissSecondsPref,
        v.temporaryDropShelvesMonitorDownloadsFolderPref, v.temporaryDropShelvesDownloadsDirectory,
        v.temporaryDropShelvesDownloadsBackgroundBehaviorPref,
        v.temporaryDropShelvesDownloadsDefaultLocationPref,
        v.temporaryDropShelvesDownloadsAutoDismissSecondsPref, v.temporaryDropShelvesFolderMonitorConfigsPref,
        v.temporaryDropShelvesFolderMonitorBackgroundBehaviorPref,
        v.temporaryDropShelvesFolderMonitorDefaultLocationPref,
        v.temporaryDropShelvesFolderMonitorAutoDismissSecondsPref,
        v.temporaryDropShelvesMonitorIncludeSubfoldersPref, v.temporaryDropShelvesMonitorSubfolderDepthPref,
        v.temporaryDropShelvesMonitorExcludedFilePatternsPref,
        v.temporaryDropShelvesMonitorExcludedSubfolderPatternsPref);
    if (v.temporaryDropShelvesMoveFilesOnDragOutPref.get())
        v.temporaryDropShelvesRemoveFilesAfterDraggingOutPref.set(false);
    reloadAll(d, v.monitorClipboardForScreenshotsPref, v.screenshotsClipboardCaptureScopePref,
              v.screenshotsClipboardIncludeImagesPref, v.screenshotsClipboardIncludeTextPref,
              v.screenshotsClipboardIncludeLinksPref, v.screenshotsClipboardIncludeFilesPref,
              v.clipboardHistoryStoreFilesAsReferencePref, v.maxClipboardHistoryFiles,
              v.screenshotsClipboardExcludedApplicationsPref,
              v.screenshotsClipboardExcludedPasteboardTypesPref,
              v.screenshotsClipboardExcludedRegexPatternsPref);

    // Labels, hints and decorators.
    reloadAll(d, v.showLabelFilesShelfPref, v.showHintsFilesShelfPref, v.showShelfOrnamentFilesShelfPref,
              v.disableHintsPref, v.showHintsScreenshotsShelfPref, v.showShelfOrnamentScreenshotsShelfPref,
              v.showFilesShelfIconDecoratorPref, v.showFilesShelfRecentDotDecoratorPref,
              v.showFilesShelfOptimizedBadgeDecoratorPref, v.showFilesShelfAgeBarDecoratorPref,
              v.showScreenshotsShelfIconDecoratorPref, v.showScreenshotsShelfRecentDotDecoratorPref,
              v.showScreenshotsShelfOptimizedBadgeDecoratorPref, v.showScreenshotsShelfAgeBarDecoratorPref,
              v.showLabelScreenshotsShelfPref, v.showCopyAndFinderButtonsFilesShelfPref);

    // Text and gestures.
    reloadAll(d, v.filesShelfTextDropFormatPref, v.filesShelfTextDragOutBehaviorPref,
              v.showCopyAndFinderButtonsScreenshotsShelfPref, v.filesShelfSwipeGestureModePref,
              v.screenshotsShelfSwipeGestureModePref, v.ignorePlainTextDropsPref,
              v.enableFilesMonitorInFilesShelfPref);

    // Resizing and motion.
    reloadAll(d, v.dynamicResizingPref, v.ignoreDockMagnificationForEnhancedResizingPref,
              v.reduceMotionForShelvesPref);
    v.animationsEnabled.set(!v.reduceMotionForShelvesPref.get());
    v.shelfAnimationSpeedPref.reload(d);

    // Position, then the edge mode: a stored edge without a stored mode
    // means the user chose that edge.
    reloadAll(d, v.kestrupPositionModePref, v.kestrupPositionPlacementPref, v.kestrupShelfEdgePref,
              v.moveShelfToCurrentScreenOnDraggingPref);
    const QString storedEdgeMode =
        d.stringForKey(QString(settingkeys::kestrupShelfEdgeModePref)).value_or(QString());
    if (!storedEdgeMode.isEmpty()) {
        v.kestrupShelfEdgeModePref.set(storedEdgeMode);
    } else {
        const bool edgeStored = d.object(QString(settingkeys::kestrupShelfEdgePref)).isValid();
        v.kestrupShelfEdgeModePref.set(edgeStored ? QStringLiteral("Manual") : QStringLiteral("Automatic"));
        v.kestrupShelfEdgeModePref.writeTo(d);
    }

    // The global shortcuts and the shelves per display.
    reloadAll(d, v.enableShowHideKestrupShortcutPref, v.enableExpandCollapseShortcutPref,
              v.showShelvesPerDisplayPref);

    // Shelves and stacks; the stack keys fall back to the older shared key.
    reloadAll(d, v.screenshotsShelfIgnoreListOnlyDeletesPref, v.showFilesShelfPref,
              v.filesShelfContentModePref, v.dontShowScreenshotsShelfPref, v.showScreenshotsAreaPref,
              v.showDownloadsAreaPref, v.screenshotsDownloadsShelfContentModePref,
              v.screenshotsShelfMediaProviderPreferencePref, v.screenshotsShelfCustomMediaAppPathPref,
              v.screenshotsShelfPrimaryCycleSourcesIndividuallyPref,
              v.screenshotsShelfSecondaryCycleSourcesIndividuallyPref, v.screenshotsShelfToggleItemIDsPref,
              v.screenshotsShelfInfoItemIDsPref);
    reloadAll(d, v.enableAutoStackFilesPref, v.allowFilesStackCreationPref,
              v.allowScreenshotsDownloadsStackCreationPref, v.keepUnhiddenWhenFilesShelfHasItemsPref,
              v.showNewestItemOnRightFilesShelfPref, v.enableAutoStackScreenshotsDownloadsPref,
              v.showNewestItemOnRightScreenshotsShelfPref);
    // Without a stored list an area takes its older single source, else the
    // source its older settings imply.
    LegacyScreenshotsAreaSettings legacyPrimary;
    legacyPrimary.showScreenshotsArea = v.showScreenshotsAreaPref.get();
    legacyPrimary.monitorClipboardForScreenshots = v.monitorClipboardForScreenshotsPref.get();
    legacyPrimary.clipboardCaptureScope = v.screenshotsClipboardCaptureScopePref.get();
    legacyPrimary.filterByScreenshots = v.filterByScreenshotsPref.get();
    legacyPrimary.filterByImages = v.filterByImagesPref.get();
    LegacyDownloadsAreaSettings legacySecondary;
    legacySecondary.showDownloadsArea = v.showDownloadsAreaPref.get();
    legacySecondary.showRecents = v.showRecentsPref.get();
    legacySecondary.storedDownloadsDirectory = d.stringForKey(QString(settingkeys::downloadsDirectory));
    const QList<ScreenshotsShelfAreaMode> primaryModes = parseScreenshotsShelfAreaModes(
        d.stringArrayForKey(QString(settingkeys::screenshotsShelfPrimaryAreaModesPref)),
        d.stringForKey(QString(settingkeys::screenshotsShelfPrimaryAreaModePref)),
        legacyScreenshotsAreaMode(legacyPrimary));
    const QList<ScreenshotsShelfAreaMode> secondaryModes = parseScreenshotsShelfAreaModes(
        d.stringArrayForKey(QString(settingkeys::screenshotsShelfSecondaryAreaModesPref)),
        d.stringForKey(QString(settingkeys::screenshotsShelfSecondaryAreaModePref)),
        legacyDownloadsAreaMode(legacySecondary));
    applyScreenshotsShelfAreaModes(primaryModes, secondaryModes);
    if (primaryModes.contains(ScreenshotsShelfAreaMode::clipboardHistory) ||
        secondaryModes.contains(ScreenshotsShelfAreaMode::clipboardHistory))
        applyClipboardHistoryAutoDeleteDefaultsIfNeeded(false);

    // The Files shelf always shows its files area.
    v.showFilesAreaPref.set(true);

    // Areas and lists; favourite folders that no longer exist drop out.
    reloadAll(d, v.showNotesAreaPref, v.filesShelfDragDropAreasEnabledPref, v.filesShelfDropZonesEnabledPref,
              v.enableAppDrawerPref);
    v.filesShelfFavoriteFolderPathsPref.set(
        normalizedFavoriteFolderPaths(v.filesShelfFavoriteFolderPathsPref.readStored(d).value_or(
            v.filesShelfFavoriteFolderPathsPref.get())));
    v.filesShelfFavoriteFolderPathsPref.writeTo(d);
    reloadAll(d, v.generateThumbnailsPref, v.preserveShelfThumbnailAspectRatioPref);

    // Drag activation and notes. An older notes extension key, when
    // stored, replaces the extension later in the pass.
    reloadAll(d, v.disableDragActivationPref, v.enableShelfPeekOnDragStartPref,
              v.screenshotsShelfIgnoreListPref, v.screenshotsShelfIgnoreListIncludeOnlyPref);
    if (const std::optional<QString> extension = v.kestrupNotesExtensionPref.readStored(d))
        v.kestrupNotesExtensionPref.set(v.kestrupNotesExtensionPref.normalized(*extension));
    reloadAll(d, v.kestrupNotesAppPathPref, v.dropAreaActivationTriggerPref);

    // Lists; the excluded folders are written back in their canonical form.
    reloadAll(d, v.dragActivationExcludedApplicationsPref,
              v.temporaryDropShelvesGestureExcludedApplicationsPref, v.filesShelfAdditionalClipboardNamesPref,
              v.folderNavigationExcludedRootPathsPref);
    v.folderNavigationExcludedRootPathsPref.writeTo(d);

    // AI workflows; the key comes from the Secret Service.
    reloadAll(d, v.aiWorkflowEnabledPref, v.aiWorkflowProviderPref);
    if (m_services.m_loadAIWorkflowAPIKey)
        v.aiWorkflowGeminiAPIKey.set(m_services.m_loadAIWorkflowAPIKey().m_key);
    reloadAll(d, v.aiWorkflowChatGPTShortcutNamePref, v.aiWorkflowChatGPTShortcutInstalledPref);

    // The folders of the Screenshots & Downloads shelf.
    resolveFolder(d, settingkeys::screenshotsDirectory, settingkeys::customScreenshotsDirectory,
                  QStringLiteral("Desktop"), v.screenshotsFolderURL);
    resolveSmartFolder(d, settingkeys::screenshotsSmartFolderPathPref, v.screenshotsSmartFolderURL);
    resolveFolder(d, settingkeys::downloadsDirectory, settingkeys::customDownloadsDirectory,
                  QStringLiteral("Downloads"), v.downloadsFolderURL);
    resolveSmartFolder(d, settingkeys::downloadsSmartFolderPathPref, v.downloadsSmartFolderURL);

    // The Files folder, then the Clipboard History folder moves into it
    // and the Files shelf monitor mirrors the first area.
    resolveFolder(d, settingkeys::filesDirectory, settingkeys::customFilesDirectory,
                  QStringLiteral("Downloads"), v.filesFolderURL);
    if (m_services.m_clipboardHistoryMigration)
        m_services.m_clipboardHistoryMigration->migrateClipboardHistoryFolder(v.filesFolderURL.get());
    syncFilesMonitorFromAreaConfigs(v.filesShelfAreaMonitorConfigsPref.get(),
                                    v.filesShelfDragDropAreaActivesPref.get());

    // The monitors of the Screenshots & Downloads folders and its
    // application lists.
    reloadAll(d, v.screenshotsMonitorIncludeSubfoldersPref, v.screenshotsMonitorSubfolderDepthPref,
              v.screenshotsMonitorExcludedFilePatternsPref, v.screenshotsMonitorFilePatternsIncludeOnlyPref,
              v.screenshotsMonitorExcludedSubfolderPatternsPref, v.downloadsMonitorIncludeSubfoldersPref,
              v.downloadsMonitorSubfolderDepthPref, v.downloadsMonitorExcludedFilePatternsPref,
              v.downloadsMonitorFilePatternsIncludeOnlyPref, v.downloadsMonitorExcludedSubfolderPatternsPref,
              v.downloadsRecentsExcludedApplicationsPref, v.screenshotsShelfApplicationsPref,
              v.downloadsShelfApplicationsPref);

    // The notes folder.
    const std::optional<QString> notesChoice = d.stringForKey(QString(settingkeys::notesDirectory));
    if (!notesChoice) {
        v.notesFolderURL.set(v.filesFolderURL.get());
    } else if (isDefaultNotesDirectoryValue(notesChoice)) {
        d.remove(QString(settingkeys::notesDirectory));
        d.remove(QString(settingkeys::customNotesDirectory));
        v.notesFolderURL.set(v.filesFolderURL.get());
    } else if (isStandardFolderName(*notesChoice)) {
        const QUrl folder = standardFolder(*notesChoice);
        if (!folder.isEmpty())
            v.notesFolderURL.set(folder);
    } else {
        const std::optional<QString> custom = d.stringForKey(QString(settingkeys::customNotesDirectory));
        v.notesFolderURL.set(QUrl::fromLocalFile(custom.value_or(*notesChoice)));
    }

    // Older and hidden keys.
    reloadAll(d, v.addIconBackground, v.showCustomFileLabel, v.sectionLabelFontSize);
    v.shelfChromeTintAlphaFractionValue.set(
        shelfChromeTintAlphaFraction(v.shelfChromeTintAlphaPercentPref.get()));
    v.kestrupQuickNotesPrefix.reload(d);
    if (const std::optional<QString> olderExtension =
            d.stringForKey(QString(settingkeys::kestrupQuickNotesExtension)))
        v.kestrupNotesExtensionPref.set(*olderExtension);
    reloadAll(d, v.dropAreaActivationTriggerPref, v.showScreenshotsCountInSectionLabel,
              v.showDownloadsCountInSectionLabel);

    // Derived values and effects.
    v.hideModeInEffect.set(v.enableKestrupHideModePref.get());
    if (m_services.m_launchAtLogin)
        m_services.m_launchAtLogin->setEnabled(v.launchAppAtLoginPref.get());
    const bool clopInstalled = m_services.m_optimiser && m_services.m_optimiser->isClopAppInstalled();

    // The published properties. The drop shelves' look settings that
    // only this step reads are read just before they are shown.
    reloadAll(d, v.temporaryDropShelvesOpenCompactExpandedPref, v.temporaryDropShelvesLiquidGlassEnabledPref,
              v.temporaryDropShelvesLiquidGlassVariantPref, v.temporaryDropShelvesLiquidGlassTintHexPref);
    publishFromSettingValues();
    publishFoldersAndChoices();
    publishSelectedScreenFromLoader();
    setPublishedValue(storeproperties::isClopAppInstalled, clopInstalled);
    // The grid shelves' summaries are replaced only when they changed, so an
    // unchanged list does not redraw the settings window.
    if (m_services.m_dropShelfSummaries)
        setPublishedValueIfChanged(storeproperties::savedDestinationGridShelfSummariesValue,
                                   m_services.m_dropShelfSummaries->savedDestinationGridShelfSummaries());
    // `isLoading` clears when the pass ends (LoadingScope).
}

// The stored screen name resolved to a connected screen, whose display name
// is then shown and stored; a name that matches no screen is shown trimmed,
// and without a usable name the screen found for no name, if any.
void PreferencesStore::publishSelectedScreenFromLoader() {
    const SettingsScreens* screens = m_services.m_screens.get();
    Defaults& d = Defaults::standard();
    const std::optional<QString> stored = d.stringForKey(QString(settingkeys::defaultScreenName));
    const auto adopt = [&](const SettingsScreen& screen) {
        const QString name = screens->screenDisplayName(screen);
        setPublishedValue(storeproperties::selectedScreenName, name);
        d.set(QString(settingkeys::defaultScreenName), name);
    };
    if (screens) {
        if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(stored)) {
            adopt(*screen);
            return;
        }
    }
    const QString trimmed = stored.value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) {
        setPublishedValue(storeproperties::selectedScreenName, trimmed);
        return;
    }
    if (screens) {
        if (const std::optional<SettingsScreen> screen = screens->resolveStoredScreen(std::nullopt)) {
            adopt(*screen);
            return;
        }
    }
    setPublishedValue(storeproperties::selectedScreenName, QVariant());
}

} // namespace kestrup
