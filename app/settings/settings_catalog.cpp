#include "app/settings/settings_catalog.h"

#include "app/foundation/string_format.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/number_conversion.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace kestrup {

namespace {

using enum CatalogValue;

constexpr const char* kSystem = settingsCatalogSystemTab;
constexpr const char* kGeneral = "General";
constexpr const char* kDropShelf = "Drop Shelf";
constexpr const char* kFilesShelf = "Files Shelf";
constexpr const char* kScreenshotsShelf = "Screenshots & Downloads Shelf";
constexpr const char* kAdvanced = "Advanced";
constexpr const char* kShortcuts = "Shortcuts";

// The identifiers of the System rows.
constexpr QLatin1StringView kLanguageRow{"language"};
constexpr QLatin1StringView kVersionRow{"kestrupVersion"};
constexpr QLatin1StringView kSystemVersionRow{"macOSVersion"};
constexpr QLatin1StringView kMultipleScreensRow{"multipleScreens"};
constexpr QLatin1StringView kDisplayArrangementRow{"displayArrangement"};
constexpr QLatin1StringView kFullScreenAppsRow{"fullScreenAppsDetected"};
constexpr QLatin1StringView kIgnoredAppsRow{"fullScreenAppsIgnoredList"};

constexpr SettingsCatalogEntry entry(QLatin1StringView key, const char* displayName, const char* tab,
                                     CatalogValue value) {
    return {key, displayName, tab, value};
}

// The rows in the order the export writes them. Tabs follow the settings
// window, so one tab can come back further down.
constexpr SettingsCatalogEntry kCatalog[] = {
    entry(kLanguageRow, "Language", kSystem, language),
    entry(kVersionRow, "Kestrup version", kSystem, appVersion),
    entry(kSystemVersionRow, "macOS version", kSystem, systemVersion),
    entry(kMultipleScreensRow, "Multiple screens", kSystem, multipleScreens),
    entry(kDisplayArrangementRow, "Display arrangement (screen frames)", kSystem, displayArrangement),
    entry(kFullScreenAppsRow, "Detected full-screen apps", kSystem, fullScreenApps),
    entry(kIgnoredAppsRow, "Full-screen ignored apps list", kSystem, ignoredSystemApps),

    entry(settingkeys::KestrupTheme, "Theme", kGeneral, text),
    entry(settingkeys::DockInspiredStylePref, "Dock-style finish", kGeneral, text),
    entry(settingkeys::ShelfLiquidGlassEnabled, "Shelf Liquid Glass", kGeneral, boolean)
        .defaultFrom(CatalogDefault::liquidGlassForDefaultTheme),
    entry(settingkeys::ShelfLiquidGlassVariant, "Shelf Liquid Glass variant", kGeneral, text),
    entry(settingkeys::ShelfLiquidGlassLightVariant, "Shelf Liquid Glass light variant", kGeneral, text),
    entry(settingkeys::ShelfLiquidGlassDarkVariant, "Shelf Liquid Glass dark variant", kGeneral, text),
    entry(settingkeys::ShelfDockGlassBlurPercent, "Dock Glass Blur:", kGeneral, reading),

    entry(settingkeys::DropShelfDockGlassBlurPercent, "Dock Glass Blur:", kDropShelf, reading)
        .withLocalizedTab(),

    entry(settingkeys::ShelfLiquidGlassTintHex, "Shelf Liquid Glass tint", kGeneral, text),
    entry(settingkeys::ShelfOpaqueColorHex, "Shelf opaque color", kGeneral, text),
    entry(settingkeys::ShelfOpaqueShowBorder, "Shelf opaque show border", kGeneral, boolean),
    entry(settingkeys::ShelfOpaqueBorderColorHex, "Shelf opaque border color", kGeneral, text),
    entry(settingkeys::AppTheme, "App theme", kGeneral, textElse).orElse("System"),
    entry(settingkeys::alwaysPreferDarkModePref, "Always prefer dark mode", kGeneral, boolean),
    entry(settingkeys::enableKestrupHideModePref, "Kestrup hide mode", kGeneral, boolean),
    entry(settingkeys::enableAutoFadePref, "Auto fade", kGeneral, boolean),
    entry(settingkeys::mouseSensitivitySettingPref, "Mouse sensitivity", kGeneral, number),
    entry(settingkeys::requirePointerStillnessForHiddenEdgeRevealPref,
          "Require pointer stillness before reveal", kGeneral, boolean),
    entry(settingkeys::hiddenEdgeRevealMovementTolerancePercentPref, "Reveal movement tolerance", kGeneral,
          number),
    entry(settingkeys::enableReverseHideModePref, "Reverse hide mode", kGeneral, boolean),
    entry(settingkeys::useDockRevealDelayForHiddenEdgeRevealPref, "Use Dock reveal delay", kGeneral, boolean),
    entry(settingkeys::kestrupHiddenModeDetectThresholdPref, "Edge reveal threshold", kGeneral, number),
    entry(settingkeys::kestrupHideModeHotAreaThicknessPref, "Hide mode hot area size", kGeneral, number),
    entry(settingkeys::reverseHideEdgeContactThicknessPref, "Reverse hide threshold", kGeneral, number),
    entry(settingkeys::launchAppAtLoginPref, "Launch at login", kGeneral, boolean),
    entry(settingkeys::showAppIconInDockPref, "Show app icon in Dock", kGeneral, boolean),
    entry(settingkeys::shelfAnimationSpeedPref, "Shelf animation speed", kGeneral, reading),
    entry(settingkeys::updateAutomticallyPref, "Update automatically", kGeneral, boolean),
    entry(settingkeys::enableSoundEffectsPref, "Sound effects", kGeneral, boolean),
    entry(settingkeys::hideMenuBarIconPref, "Hide menu bar icon", kGeneral, boolean),
    entry(settingkeys::disableMenuBarPopupsPref, "Disable menu bar popups", kGeneral, boolean),
    entry(settingkeys::disableDesktopFeaturesPref, "Disable desktop features", kGeneral, boolean),
    entry(settingkeys::monitorClipboardForScreenshotsPref, "Monitor clipboard for screenshots", kGeneral,
          boolean),

    entry(settingkeys::screenshotsClipboardCaptureScopePref, "Clipboard capture scope", kScreenshotsShelf,
          text),
    entry(settingkeys::screenshotsClipboardIncludeImagesPref, "Clipboard history include images",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsClipboardIncludeTextPref, "Clipboard history include text",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsClipboardIncludeLinksPref, "Clipboard history include links",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsClipboardIncludeFilesPref, "Clipboard history include files",
          kScreenshotsShelf, boolean),
    entry(settingkeys::clipboardHistoryStoreFilesAsReferencePref, "Clipboard history store file references",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsClipboardExcludedApplicationsPref,
          "Clipboard history excluded applications", kScreenshotsShelf, list),
    entry(settingkeys::screenshotsClipboardExcludedPasteboardTypesPref,
          "Clipboard history excluded pasteboard types", kScreenshotsShelf, list),
    entry(settingkeys::screenshotsClipboardExcludedRegexPatternsPref,
          "Clipboard history excluded regex patterns", kScreenshotsShelf, list),

    entry(settingkeys::enableAppDrawerPref, "App drawer", kGeneral, boolean),

    entry(settingkeys::filesShelfFavoriteFolderPathsPref, "Files shelf favorite folders", kFilesShelf,
          barList),

    entry(settingkeys::kestrupPositionModePref, "Position mode", kGeneral, text),
    entry(settingkeys::kestrupPositionPlacementPref, "Position placement", kGeneral, text),
    entry(settingkeys::kestrupShelfEdgeModePref, "Shelf edge mode", kGeneral, text),
    entry(settingkeys::kestrupShelfEdgePref, "Shelf edge override", kGeneral, text),
    entry(settingkeys::moveShelfToCurrentScreenOnDraggingPref, "Move shelf to current screen on dragging",
          kGeneral, boolean),
    entry(settingkeys::defaultScreenName, "Selected screen", kGeneral, textElse).orElse(""),

    entry(settingkeys::maxFilesCount, "Files count", kFilesShelf, integer),
    entry(settingkeys::allowFilesStackCreationPref, "Allow stack creation (Files shelf)", kFilesShelf,
          boolean),
    entry(settingkeys::enableAutoStackFilesPref, "Auto stack files", kFilesShelf, boolean),
    entry(settingkeys::keepUnhiddenWhenFilesShelfHasItemsPref, "Keep unhidden when Files shelf has items",
          kFilesShelf, boolean),
    entry(settingkeys::showNewestItemOnRightFilesShelfPref, "Newest on right (Files shelf)", kFilesShelf,
          boolean),
    entry(settingkeys::filesDirectory, "Files work directory", kFilesShelf, textElse).orElse("Downloads"),
    entry(settingkeys::enableFilesMonitorInFilesShelfPref, "Monitor files directory", kFilesShelf, boolean),
    entry(settingkeys::filesMonitorDirectory, "Files monitor directory", kFilesShelf, textElse)
        .orElse("Downloads"),
    entry(settingkeys::filesMonitorIncludeSubfoldersPref, "Monitor files subfolders", kFilesShelf, boolean),
    entry(settingkeys::filesMonitorSubfolderDepthPref, "Monitor files subfolder depth", kFilesShelf, integer),
    entry(settingkeys::filesMonitorExcludedFilePatternsPref, "Monitor files excluded file patterns",
          kFilesShelf, list),
    entry(settingkeys::filesMonitorFilePatternsIncludeOnlyPref,
          "Monitor files include matching patterns only", kFilesShelf, boolean),
    entry(settingkeys::filesMonitorExcludedSubfolderPatternsPref, "Monitor files excluded subfolder patterns",
          kFilesShelf, list),
    entry(settingkeys::showLabelFilesShelfPref, "Show labels (Files shelf)", kFilesShelf, boolean),
    entry(settingkeys::showShelfOrnamentFilesShelfPref, "Shelf ornament (Files shelf)", kFilesShelf, boolean),
    entry(settingkeys::showFilesShelfIconDecoratorPref, "Icon decorators (Files shelf)", kFilesShelf,
          boolean),
    entry(settingkeys::showFilesShelfRecentDotDecoratorPref, "Recent dot decorator (Files shelf)",
          kFilesShelf, boolean),
    entry(settingkeys::showFilesShelfOptimizedBadgeDecoratorPref, "Optimized badge decorator (Files shelf)",
          kFilesShelf, boolean),
    entry(settingkeys::showFilesShelfAgeBarDecoratorPref, "Age bar decorator (Files shelf)", kFilesShelf,
          boolean),
    entry(settingkeys::showCopyAndFinderButtonsFilesShelfPref, "Show Utility Action Buttons (Files shelf)",
          kFilesShelf, boolean),
    entry(settingkeys::filesShelfSwipeGestureModePref, "Swipe gestures (Files shelf)", kFilesShelf, reading),
    entry(settingkeys::filesExpandShelfOnMouseHoverPref, "Expand shelf on hover (Files shelf)", kFilesShelf,
          boolean)
        .defaultFrom(CatalogDefault::olderKeyBoolean),
    entry(settingkeys::filesShelfHoverExpandModePref, "Hover expand style (Files shelf)", kFilesShelf,
          reading),
    entry(settingkeys::filesShelfPaginationExpansionLayoutPref, "Pagination layout (Files shelf)",
          kFilesShelf, reading),
    entry(settingkeys::filesShelfWidthModePref, "Files shelf width mode", kFilesShelf, text),
    entry(settingkeys::filesShelfManualWidthPref, "Files shelf manual width", kFilesShelf, integer),
    entry(settingkeys::filesShelfHeightModePref, "Files shelf height mode", kFilesShelf, text),
    entry(settingkeys::filesShelfManualHeightPref, "Files shelf manual height", kFilesShelf, integer),
    entry(settingkeys::filesShelfEdgeOffsetPref, "Files shelf screen-edge offset", kFilesShelf, integer),
    entry(settingkeys::filesShelfOuterEdgeOffsetPref, "Files shelf outer screen-edge offset", kFilesShelf,
          integer),
    entry(settingkeys::filesShelfDockGapPref, "Files shelf Dock/shelf gap", kFilesShelf, integer),
    entry(settingkeys::filesShelfDragDropAreaCountPref, "Files shelf drag & drop areas", kFilesShelf,
          integer),
    entry(settingkeys::filesShelfDragDropAreaNamesPref, "Files shelf drag & drop area names", kFilesShelf,
          barList),
    entry(settingkeys::filesShelfDragDropAreaSymbolsPref, "Files shelf drag & drop area symbols", kFilesShelf,
          barList),
    entry(settingkeys::filesShelfAreaTagFiltersPref, "Files shelf drag & drop area tag filters", kFilesShelf,
          areaTagFilters),
    entry(settingkeys::autoDeleteFilesPref, "Auto delete files", kFilesShelf, boolean),
    entry(settingkeys::storeFilesAsReferencePref, "Store only item references", kFilesShelf, boolean),
    entry(settingkeys::moveOriginalItemToShelfPref, "Move original to shelf", kFilesShelf, boolean),
    entry(settingkeys::deleteCopiesAfterRemovalPref, "Delete copies after removal", kFilesShelf, boolean),
    entry(settingkeys::RemoveFileOnDragOutPref, "Remove file on drag out", kFilesShelf, boolean),
    entry(settingkeys::MoveFilesOnDragInPref, "Move files on drag in", kFilesShelf, boolean),
    entry(settingkeys::MoveFilesOnDragOutPref, "Move files on drag out", kFilesShelf, boolean),
    entry(settingkeys::filesShelfTextDropFormatPref, "Files shelf text drop format", kFilesShelf, text),
    entry(settingkeys::filesShelfTextDragOutBehaviorPref, "Files shelf text drag out behavior", kFilesShelf,
          text),
    entry(settingkeys::showFilesAreaPref, "Show files area", kFilesShelf, alwaysTrue),
    entry(settingkeys::showNotesAreaPref, "Show notes area", kFilesShelf, boolean),
    entry(settingkeys::filesShelfDragDropAreasEnabledPref, "Files shelf drag & drop areas enabled",
          kFilesShelf, boolean),
    entry(settingkeys::filesShelfDropZonesEnabledPref, "Files shelf drop zones enabled", kFilesShelf,
          boolean),
    entry(settingkeys::notesDirectory, "Notes location", kFilesShelf, textElseWhenEmpty).orElse("Default"),
    entry(settingkeys::maxNotesCount, "Notes count", kFilesShelf, integer),
    entry(settingkeys::kestrupNotesExtensionPref, "Notes extension", kFilesShelf, readingElseInUse),
    entry(settingkeys::kestrupNotesAppPathPref, "Notes app", kFilesShelf, textElseWhenEmpty)
        .orElse("Default"),
    entry(settingkeys::autoDeleteNotesPref, "Auto delete notes", kFilesShelf, boolean),

    entry(settingkeys::dontShowScreenshotsShelfPref, "Show Screenshots & Downloads shelf", kScreenshotsShelf,
          boolean),
    entry(settingkeys::showNewestItemOnRightScreenshotsShelfPref, "Newest on right (Screenshots shelf)",
          kScreenshotsShelf, boolean),
    entry(settingkeys::allowScreenshotsDownloadsStackCreationPref,
          "Allow stack creation (Screenshots & Downloads shelf)", kScreenshotsShelf, boolean),
    entry(settingkeys::enableAutoStackScreenshotsDownloadsPref,
          "Auto stack files (Screenshots & Downloads shelf)", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfPrimaryCycleSourcesIndividuallyPref,
          "Cycle primary screenshots shelf sources individually", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfSecondaryCycleSourcesIndividuallyPref,
          "Cycle secondary screenshots shelf sources individually", kScreenshotsShelf, boolean),
    entry(settingkeys::showScreenshotsAreaPref, "Show Screenshots area", kScreenshotsShelf, boolean),
    entry(settingkeys::showDownloadsAreaPref, "Show Downloads area", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsAreaTagFilterPref, "Screenshots area tag filter", kScreenshotsShelf,
          tagFilter),
    entry(settingkeys::downloadsAreaTagFilterPref, "Downloads area tag filter", kScreenshotsShelf, tagFilter),
    entry(settingkeys::maxScreenshotsCount, "Screenshots count", kScreenshotsShelf, integer),
    entry(settingkeys::maxClipboardHistoryFiles, "Clipboard history count", kScreenshotsShelf, integer),
    entry(settingkeys::maxDownloadsCount, "Downloads count", kScreenshotsShelf, integer),
    entry(settingkeys::autoDeleteScreenshotsFilesPref, "Auto delete screenshots files", kScreenshotsShelf,
          boolean),
    entry(settingkeys::autoDeleteScreenshotsIntervalPref, "Auto delete screenshots interval",
          kScreenshotsShelf, integer),
    entry(settingkeys::autoDeleteScreenshotsUnitPref, "Auto delete screenshots unit", kScreenshotsShelf,
          text),
    entry(settingkeys::autoDeleteDownloadsFilesPref, "Auto delete downloads files", kScreenshotsShelf,
          boolean),
    entry(settingkeys::autoDeleteDownloadsIntervalPref, "Auto delete downloads interval", kScreenshotsShelf,
          integer),
    entry(settingkeys::autoDeleteDownloadsUnitPref, "Auto delete downloads unit", kScreenshotsShelf, text),
    entry(settingkeys::screenshotsDownloadsShelfWidthModePref, "Screenshots shelf width mode",
          kScreenshotsShelf, text),
    entry(settingkeys::screenshotsDownloadsShelfManualWidthPref, "Screenshots shelf manual width",
          kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsDownloadsShelfHeightModePref, "Screenshots shelf height mode",
          kScreenshotsShelf, text),
    entry(settingkeys::screenshotsDownloadsShelfManualHeightPref, "Screenshots shelf manual height",
          kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsDownloadsShelfEdgeOffsetPref, "Screenshots shelf screen-edge offset",
          kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsDownloadsShelfOuterEdgeOffsetPref,
          "Screenshots shelf outer screen-edge offset", kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsDownloadsShelfDockGapPref, "Screenshots shelf Dock/shelf gap",
          kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsWidthPercentage, "Screenshots area width %", kScreenshotsShelf, number),
    entry(settingkeys::screenshotsDirectory, "Screenshots location", kScreenshotsShelf, textElse)
        .orElse("Desktop"),
    entry(settingkeys::screenshotsMonitorIncludeSubfoldersPref, "Monitor screenshots subfolders",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsMonitorSubfolderDepthPref, "Monitor screenshots subfolder depth",
          kScreenshotsShelf, integer),
    entry(settingkeys::screenshotsMonitorExcludedFilePatternsPref,
          "Monitor screenshots excluded file patterns", kScreenshotsShelf, list),
    entry(settingkeys::screenshotsMonitorFilePatternsIncludeOnlyPref,
          "Monitor screenshots include matching patterns only", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsMonitorExcludedSubfolderPatternsPref,
          "Monitor screenshots excluded subfolder patterns", kScreenshotsShelf, list),
    entry(settingkeys::downloadsDirectory, "Downloads location", kScreenshotsShelf, textElse)
        .orElse("Downloads"),
    entry(settingkeys::downloadsMonitorIncludeSubfoldersPref, "Monitor downloads subfolders",
          kScreenshotsShelf, boolean),
    entry(settingkeys::downloadsMonitorSubfolderDepthPref, "Monitor downloads subfolder depth",
          kScreenshotsShelf, integer),
    entry(settingkeys::downloadsMonitorExcludedFilePatternsPref, "Monitor downloads excluded file patterns",
          kScreenshotsShelf, list),
    entry(settingkeys::downloadsMonitorFilePatternsIncludeOnlyPref,
          "Monitor downloads include matching patterns only", kScreenshotsShelf, boolean),
    entry(settingkeys::downloadsMonitorExcludedSubfolderPatternsPref,
          "Monitor downloads excluded subfolder patterns", kScreenshotsShelf, list),
    entry(settingkeys::downloadsRecentsExcludedApplicationsPref, "Recents excluded applications",
          kScreenshotsShelf, list),
    entry(settingkeys::showRecentsPref, "Show Recents", kScreenshotsShelf, boolean),
    entry(settingkeys::filterByScreenshotsPref, "Filter by screenshots only", kScreenshotsShelf, boolean),
    entry(settingkeys::filterByImagesPref, "Show only images", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfIgnoreListIncludeOnlyPref,
          "Shelf filter include matching patterns only", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfIgnoreListOnlyDeletesPref, "Exclusion list only for deletes",
          kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfIgnoreListPref, "Exclusion list", kScreenshotsShelf, list),
    entry(settingkeys::showScreenshotsShelfIconDecoratorPref, "Icon decorators (Screenshots shelf)",
          kScreenshotsShelf, boolean),
    entry(settingkeys::showScreenshotsShelfRecentDotDecoratorPref, "Recent dot decorator (Screenshots shelf)",
          kScreenshotsShelf, boolean),
    entry(settingkeys::showScreenshotsShelfOptimizedBadgeDecoratorPref,
          "Optimized badge decorator (Screenshots shelf)", kScreenshotsShelf, boolean),
    entry(settingkeys::showScreenshotsShelfAgeBarDecoratorPref, "Age bar decorator (Screenshots shelf)",
          kScreenshotsShelf, boolean),
    entry(settingkeys::showLabelScreenshotsShelfPref, "Show labels (Screenshots shelf)", kScreenshotsShelf,
          boolean),
    entry(settingkeys::showShelfOrnamentScreenshotsShelfPref, "Shelf ornament (Screenshots shelf)",
          kScreenshotsShelf, boolean),
    entry(settingkeys::showCopyAndFinderButtonsScreenshotsShelfPref,
          "Show Utility Action Buttons (Screenshots shelf)", kScreenshotsShelf, boolean),
    entry(settingkeys::screenshotsShelfSwipeGestureModePref, "Swipe gestures (Screenshots shelf)",
          kScreenshotsShelf, reading),
    entry(settingkeys::screenshotsExpandShelfOnMouseHoverPref, "Expand shelf on hover (Screenshots shelf)",
          kScreenshotsShelf, boolean)
        .defaultFrom(CatalogDefault::olderKeyBoolean),
    entry(settingkeys::screenshotsShelfHoverExpandModePref, "Hover expand style (Screenshots shelf)",
          kScreenshotsShelf, reading),
    entry(settingkeys::screenshotsShelfPaginationExpansionLayoutPref, "Pagination layout (Screenshots shelf)",
          kScreenshotsShelf, reading),

    entry(settingkeys::temporaryDropShelvesCornerRadiusPref, "Drop Shelf corner radius", kFilesShelf, number),
    entry(settingkeys::temporaryDropShelvesCompactCollapsedSizePref, "Drop Shelf compact collapsed size",
          kFilesShelf, number),
    entry(settingkeys::temporaryDropShelvesCompactExpandedSizePref, "Drop Shelf compact expanded size",
          kFilesShelf, number),
    entry(settingkeys::temporaryDropShelvesOpenCompactExpandedPref,
          "Drop Shelf open compact shelves expanded", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesShowThumbnailsPref, "Show thumbnails (Drop Shelf)", kFilesShelf,
          boolean),

    entry(settingkeys::temporaryDropShelvesShowIconLabelsPref, "Drop Shelf icon labels", kAdvanced, boolean),

    entry(settingkeys::temporaryDropShelvesShowAgeBarDecoratorPref, "Age bar decorator (Drop Shelf)",
          kFilesShelf, boolean),

    entry(settingkeys::debugModeKey, "Advanced logging", kAdvanced, boolean),
    entry(settingkeys::sendCrashReportToDeveloperPref, "Send crash reports", kAdvanced, boolean),
    entry(settingkeys::dynamicResizingPref, "Dynamic resizing", kAdvanced, boolean),
    entry(settingkeys::ignoreDockMagnificationForEnhancedResizingPref, "Ignore Dock magnification", kAdvanced,
          boolean),
    entry(settingkeys::disableFilePreviewsPref, "Disable file previews", kAdvanced, boolean),
    entry(settingkeys::useLegacyPDFKitPreviewerPref, "Use legacy PDFKit previewer", kAdvanced, boolean),
    entry(settingkeys::previewNeighbourIconDimmingPref, "Preview neighbour icon dimming", kAdvanced, boolean),
    entry(settingkeys::iconPreviewDelayInSecondsPref, "Icon preview delay", kAdvanced, number),
    entry(settingkeys::previewSizeMultiplierPref, "Preview size multiplier", kAdvanced, number),
    entry(settingkeys::navigateFoldersOnHoverInFilesShelfPref, "Navigate folders on hover", kAdvanced,
          boolean),
    entry(settingkeys::finderReplacementAppsPref, "Finder alternatives", kAdvanced, recordCount),
    entry(settingkeys::dragAndDropDetectionDelayPref, "Drag and drop delay", kAdvanced, number),
    entry(settingkeys::zoomWindowMultiplierPref, "Zoom window multiplier", kAdvanced, number),
    entry(settingkeys::disableDragActivationPref, "Disable drop area activation", kAdvanced, boolean),
    entry(settingkeys::enableShelfPeekOnDragStartPref, "Peek shelf when dragging starts (hide mode)",
          kAdvanced, boolean),
    entry(settingkeys::dropAreaActivationTriggerPref, "Drop area activation trigger", kAdvanced, text),

    entry(settingkeys::temporaryDropShelvesEmptyModifierShakeEnabledPref,
          "Modifier + shake creates empty temporary shelf", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesRemoveFilesAfterDraggingOutPref,
          "Drop Shelf remove files after dragging out", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesMoveFilesOnDragInPref, "Drop Shelf move files on drag in",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesMoveFilesOnDragOutPref, "Drop Shelf move files on drag out",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesTextDropFormatPref, "Drop Shelf text drop format", kFilesShelf,
          text),
    entry(settingkeys::temporaryDropShelvesTextDragOutBehaviorPref, "Drop Shelf text drag out behavior",
          kFilesShelf, text),
    entry(settingkeys::temporaryDropShelvesCloseWhenEmptyPref, "Drop Shelf close when empty", kFilesShelf,
          boolean),
    entry(settingkeys::temporaryDropShelvesDismissWhenEmptyAfterDragOutPref,
          "Drop Shelf dismiss when empty after drag out", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesAutomaticallyRetractPref,
          "Drop Shelf automatically hide after drop", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesAutoTuckOnEdgeDragPref, "Drop Shelf tuck when dragged past edge",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesForgetFloatingPositionAfterTuckPref,
          "Drop Shelf forget position after tuck", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesDestinationGridAutoUntuckOnDragPref,
          "Drop Shelf grid shelves automatically untuck on drag", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesRestoreTuckedOnRelaunchPref,
          "Drop Shelf restore tucked shelves on relaunch", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesMonitorIncludeSubfoldersPref, "Drop Shelf monitor subfolders",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesMonitorSubfolderDepthPref, "Drop Shelf monitor subfolder depth",
          kFilesShelf, integer),
    entry(settingkeys::temporaryDropShelvesMonitorClipboardForScreenshotsPref,
          "Drop Shelf monitor clipboard for screenshots", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesMonitorScreenshotsFolderPref,
          "Drop Shelf monitor screenshots folder", kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesScreenshotsBackgroundBehaviorPref,
          "Drop Shelf screenshots background behavior", kFilesShelf, text),
    entry(settingkeys::temporaryDropShelvesScreenshotsAutoDismissSecondsPref,
          "Drop Shelf screenshots auto dismiss", kFilesShelf, integerChecked),
    entry(settingkeys::temporaryDropShelvesScreenshotsDirectory, "Drop Shelf screenshots monitor location",
          kFilesShelf, text),
    entry(settingkeys::temporaryDropShelvesMonitorDownloadsFolderPref, "Drop Shelf monitor downloads folder",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesDownloadsBackgroundBehaviorPref,
          "Drop Shelf downloads background behavior", kFilesShelf, text),
    entry(settingkeys::temporaryDropShelvesDownloadsAutoDismissSecondsPref,
          "Drop Shelf downloads auto dismiss", kFilesShelf, integerChecked),
    entry(settingkeys::temporaryDropShelvesDownloadsDirectory, "Drop Shelf downloads monitor location",
          kFilesShelf, text),
    entry(settingkeys::temporaryDropShelvesMonitorExcludedFilePatternsPref,
          "Drop Shelf monitor excluded file patterns", kFilesShelf, list),
    entry(settingkeys::temporaryDropShelvesMonitorExcludedSubfolderPatternsPref,
          "Drop Shelf monitor excluded subfolder patterns", kFilesShelf, list),
    entry(settingkeys::temporaryDropShelvesFolderMonitorConfigsPref, "Drop Shelf monitored folders",
          kFilesShelf, recordCount),
    entry(settingkeys::temporaryDropShelvesFolderMonitorAutoDismissSecondsPref,
          "Drop Shelf folder monitor auto dismiss", kFilesShelf, integerChecked),
    entry(settingkeys::temporaryDropShelvesGestureExcludedApplicationsPref,
          "Drop Shelf gesture excluded applications", kFilesShelf, list),

    entry(settingkeys::dragActivationExcludedApplicationsPref, "Drag activation excluded applications",
          kAdvanced, list),

    entry(settingkeys::filesShelfAdditionalClipboardNamesPref, "Files shelf additional clipboards",
          kFilesShelf, list),

    entry(settingkeys::aiWorkflowEnabledPref, "Enable AI workflows", kAdvanced, boolean),
    entry(settingkeys::ignorePlainTextDropsPref, "Ignore plain text drops", kAdvanced, boolean),
    entry(settingkeys::generateThumbnailsPref, "Generate thumbnails", kAdvanced, boolean),
    entry(settingkeys::preserveShelfThumbnailAspectRatioPref, "Use natural shelf thumbnail shape", kAdvanced,
          boolean),
    entry(settingkeys::fetchAndApplyFaviconsPref, "Fetch favicons for web links", kAdvanced, boolean),
    entry(settingkeys::iconSizeSliderGlobalValuePref, "Icon size", kAdvanced, number),
    entry(settingkeys::shelfUtilityButtonScalePercentPref, "Shelf elements size", kAdvanced, numberLimited),
    entry(settingkeys::shelfFilenameFontSizePref, "Shelf filename font size", kAdvanced, numberLimited),
    entry(settingkeys::shelfFilenameFontWeightPref, "Shelf filename font weight", kAdvanced,
          readingElseInUse),
    entry(settingkeys::shelfFilenameAlphaPercentPref, "Shelf filename alpha", kAdvanced, numberLimited),
    entry(settingkeys::shelfFilenameShadowEnabledPref, "Shelf filename shadow", kAdvanced, boolean),
    entry(settingkeys::compactShelfListCardsPref, "Compact List Cards", kAdvanced, booleanElseFalse),
    entry(settingkeys::filesShelfBottomIconSpacingPercentPref, "Files shelf bottom icon spacing", kAdvanced,
          numberLimited),
    entry(settingkeys::filesShelfVerticalIconSpacingPercentPref, "Files shelf vertical icon spacing",
          kAdvanced, numberLimited),
    entry(settingkeys::shelfChromeTintColorHexPref, "Shelf button color", kAdvanced, text)
        .defaultShownAs("theme default"),
    entry(settingkeys::shelfChromeTintAlphaPercentPref, "Shelf button alpha", kAdvanced, numberLimited),
    entry(settingkeys::shelfEmptyStateAlphaMultiplierPercentPref, "Empty state elements alpha", kAdvanced,
          numberLimited),
    entry(settingkeys::shelfChromeHideWhenIdlePref, "Hide shelf elements when idle", kAdvanced, boolean),

    entry(settingkeys::temporaryDropShelvesFadeElementsWhenIdlePref, "Fade Drop Shelf elements when idle",
          kFilesShelf, boolean),
    entry(settingkeys::temporaryDropShelvesIdleElementsAlphaPercentPref, "Drop Shelf idle elements alpha",
          kFilesShelf, numberLimited),

    entry(settingkeys::revealKestrupWithDockPref, "Reveal with Dock", kAdvanced, boolean),
    entry(settingkeys::followDockAutoHideForKestrupPref, "Hide Kestrup when Dock auto-hides", kAdvanced,
          boolean),
    entry(settingkeys::kestrupAutoHideDelayOffsetPref, "Kestrup auto-hide delay offset", kAdvanced, number),
    entry(settingkeys::disableDockAutoHideDelayPref, "Disable Dock auto-hide delay", kAdvanced, boolean),
    entry(settingkeys::dockAutoHideTimeModifierPref, "Dock auto-hide time modifier", kAdvanced, number),
    entry(settingkeys::convertWebpPref, "Convert WebP to PNG", kAdvanced, boolean),
    entry(settingkeys::autoOptimisePref, "Auto optimise (Clop)", kAdvanced, boolean),
    entry(settingkeys::showHintsScreenshotsShelfPref, "Show hints (Screenshots shelf)", kAdvanced, boolean),
    entry(settingkeys::showHintsFilesShelfPref, "Show hints (Files shelf)", kAdvanced, boolean),
    entry(settingkeys::disableHintsPref, "Disable hints", kAdvanced, boolean),
    entry(settingkeys::revealAllShelvesPref, "Reveal all shelves", kAdvanced, boolean),

    entry(settingkeys::enableShowHideKestrupShortcutPref, "Show/hide Kestrup shortcut", kShortcuts, boolean),
    entry(settingkeys::enableExpandCollapseShortcutPref, "Expand/collapse shortcut", kShortcuts, boolean),
    entry(settingkeys::enableRevealKestrupTempHotkeyPref, "Reveal temporarily shortcut", kShortcuts, boolean),
};

// Keys that never stand for a setting of a profile, whatever tab their row has.
const QSet<QString>& unmanagedCatalogKeys() {
    static const QSet<QString> keys{
        QString(kLanguageRow),
        QString(kVersionRow),
        QString(kSystemVersionRow),
        QString(kMultipleScreensRow),
        QString(kDisplayArrangementRow),
        QString(kFullScreenAppsRow),
        QString(kIgnoredAppsRow),
        QString(settingkeys::settingsProfilesPref),
        QString(settingkeys::activeSettingsProfileIDPref),
        QString(settingkeys::previousActiveSettingsProfileIDPref),
        QString(settingkeys::settingsProfileExternalDisplayFallbackIDPref),
    };
    return keys;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString noneText() {
    return baseLocalizedString(QStringLiteral("<None>"));
}

QString joinedOrNone(const QStringList& names) {
    return names.isEmpty() ? noneText() : names.join(QStringLiteral(", "));
}

// A stored Boolean, or a stored number that is exactly 0 or 1.
std::optional<bool> exactBoolean(const QVariant& stored) {
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const std::optional<qint64> number = exactInteger(stored);
    if (number == 0 || number == 1)
        return *number == 1;
    return std::nullopt;
}

// A stored number that a double holds exactly: any real, or an integer within
// the doubles' exact range.
std::optional<double> exactDouble(const QVariant& stored) {
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float)
        return stored.toDouble();
    const std::optional<qint64> number = exactInteger(stored);
    if (!number)
        return std::nullopt;
    const double real = static_cast<double>(*number);
    if (real >= 9223372036854775808.0 || static_cast<qint64>(real) != *number)
        return std::nullopt;
    return real;
}

template <SettingType type> const SettingValueOf<type>* typedValue(const SettingDefinition& row) {
    if (row.type != type)
        return nullptr;
    return static_cast<const SettingValueOf<type>*>(findSettingValue(row.key.toString()));
}

// The value in use, or the table's default for a key that has no process-wide value.
QVariant valueInUse(const SettingDefinition& row) {
    if (const SettingValueBase* value = findSettingValue(row.key.toString()))
        return value->variant();
    return staticDefaultValue(row);
}

QVariant defaultOf(const SettingDefinition& row) {
    if (const SettingValueBase* value = findSettingValue(row.key.toString()))
        return value->defaultVariant();
    return staticDefaultValue(row);
}

// A value of the row's type written as the catalog writes that type.
QString typedText(const SettingDefinition& row, const QVariant& value) {
    switch (row.type) {
    case SettingType::boolean:
        return booleanText(value.toBool());
    case SettingType::integer:
        return QString::number(value.toLongLong());
    case SettingType::real:
        return plainDecimalText(value.toDouble());
    case SettingType::stringList:
        return value.toStringList().join(QStringLiteral(", "));
    default:
        return value.toString();
    }
}

// The table's own reading of the key (older key and normalisation included).
std::optional<QString> tableReading(const SettingDefinition& row, const Defaults& defaults) {
    if (const auto* value = typedValue<SettingType::string>(row))
        return value->read(defaults);
    if (const auto* value = typedValue<SettingType::real>(row)) {
        if (const std::optional<double> number = value->read(defaults))
            return plainDecimalText(*number);
        return std::nullopt;
    }
    if (const auto* value = typedValue<SettingType::integer>(row)) {
        if (const std::optional<qint64> number = value->read(defaults))
            return QString::number(*number);
        return std::nullopt;
    }
    if (const auto* value = typedValue<SettingType::boolean>(row)) {
        if (const std::optional<bool> flag = value->read(defaults))
            return booleanText(*flag);
        return std::nullopt;
    }
    return std::nullopt;
}

qint64 checkedInteger(const SettingDefinition& row, qint64 number) {
    if (const auto* value = typedValue<SettingType::integer>(row))
        return value->normalized(number);
    return number;
}

QString tagFiltersText(const QList<QList<int>>& filters) {
    return tagColorFilterDescriptions(normalizedDragDropAreaTagFilters(filters)).join(QStringLiteral(" | "));
}

qsizetype recordsInUse(const SettingDefinition& row, bool ofDefault) {
    const auto count = [ofDefault](const auto* value) -> qsizetype {
        if (!value)
            return 0;
        return ofDefault ? value->defaultValue().size() : value->get().size();
    };
    switch (row.type) {
    case SettingType::finderReplacementApps:
        return count(typedValue<SettingType::finderReplacementApps>(row));
    case SettingType::dropShelfFolderMonitors:
        return count(typedValue<SettingType::dropShelfFolderMonitors>(row));
    case SettingType::dropZones:
        return count(typedValue<SettingType::dropZones>(row));
    case SettingType::areaMonitors:
        return count(typedValue<SettingType::areaMonitors>(row));
    default:
        return 0;
    }
}

QString systemText(const SettingsCatalogEntry& entry, const Defaults& defaults,
                   const SettingsCatalogSystem& system) {
    switch (entry.m_value) {
    case language: {
        const QStringList languages =
            defaults.stringArrayForKey(QString(settingkeys::AppleLanguages)).value_or(QStringList());
        return languages.isEmpty() ? QLocale().name() : languages.constFirst();
    }
    case appVersion:
        return system.m_appVersion.isEmpty() ? QStringLiteral("-") : system.m_appVersion;
    case systemVersion:
        return system.m_systemVersion;
    case multipleScreens:
        return system.m_screenFrames.size() >= 2 ? QStringLiteral("Yes") : QStringLiteral("No");
    case displayArrangement: {
        const QString frames = screenFrameTexts(system.m_screenFrames).join(QStringLiteral("; "));
        return frames.isEmpty() ? noneText() : frames;
    }
    case fullScreenApps:
        return joinedOrNone(system.m_fullScreenApps);
    case ignoredSystemApps:
        return joinedOrNone(system.m_ignoredSystemApps);
    default:
        return {};
    }
}

QString currentText(const SettingsCatalogEntry& entry, const SettingDefinition& row,
                    const Defaults& defaults) {
    const QString key = row.key.toString();
    const QVariant stored = defaults.object(key);
    const QString orElse = QString::fromUtf8(entry.m_text ? entry.m_text : "");
    switch (entry.m_value) {
    case boolean:
        return booleanText(exactBoolean(stored).value_or(valueInUse(row).toBool()));
    case booleanElseFalse:
        return booleanText(exactBoolean(stored).value_or(false));
    case integer:
        return QString::number(exactInteger(stored).value_or(valueInUse(row).toLongLong()));
    case integerChecked:
        return QString::number(
            checkedInteger(row, exactInteger(stored).value_or(valueInUse(row).toLongLong())));
    case number:
        return plainDecimalText(exactDouble(stored).value_or(valueInUse(row).toDouble()));
    case numberLimited: {
        const double value = exactDouble(stored).value_or(valueInUse(row).toDouble());
        return plainDecimalText(std::clamp(value, row.minimum, row.maximum));
    }
    case text:
        return defaults.stringForKey(key).value_or(valueInUse(row).toString());
    case textElse:
        return defaults.stringForKey(key).value_or(orElse);
    case textElseWhenEmpty: {
        const QString value = defaults.stringForKey(key).value_or(valueInUse(row).toString());
        return value.isEmpty() ? orElse : value;
    }
    case list:
    case barList:
        return defaults.stringArrayForKey(key)
            .value_or(valueInUse(row).toStringList())
            .join(entry.m_value == list ? QStringLiteral(", ") : QStringLiteral(" | "));
    case reading:
        return tableReading(row, defaults).value_or(typedText(row, defaultOf(row)));
    case readingElseInUse:
        return tableReading(row, defaults).value_or(typedText(row, valueInUse(row)));
    case tagFilter: {
        const auto* value = typedValue<SettingType::tagFilter>(row);
        return tagColorFilterDescription(value ? value->read(defaults).value_or(QList<int>()) : QList<int>());
    }
    case areaTagFilters: {
        const auto* value = typedValue<SettingType::tagFilters>(row);
        return tagFiltersText(value ? value->get() : QList<QList<int>>());
    }
    case recordCount:
        return QString::number(recordsInUse(row, false));
    case alwaysTrue:
        return booleanText(true);
    default:
        return {};
    }
}

QString defaultText(const SettingsCatalogEntry& entry, const SettingDefinition& row,
                    const Defaults& defaults) {
    switch (entry.m_default) {
    case CatalogDefault::text:
        return QString::fromUtf8(entry.m_defaultText);
    case CatalogDefault::liquidGlassForDefaultTheme:
        return booleanText(defaultLiquidGlassEnabled(QStringLiteral("dockInspired"), std::nullopt));
    case CatalogDefault::olderKeyBoolean:
        return booleanText(exactBoolean(defaults.object(QString(olderKeyOf(row)))).value_or(false));
    case CatalogDefault::table:
        break;
    }
    const QVariant value = defaultOf(row);
    const QString orElse = QString::fromUtf8(entry.m_text ? entry.m_text : "");
    switch (entry.m_value) {
    case boolean:
    case booleanElseFalse:
    case alwaysTrue:
        return booleanText(value.toBool());
    case integer:
    case integerChecked:
        return QString::number(value.toLongLong());
    case number:
    case numberLimited:
        return plainDecimalText(value.toDouble());
    case text:
        return value.toString();
    case textElse:
        return value.typeId() == QMetaType::QString ? value.toString() : orElse;
    case textElseWhenEmpty:
        return value.toString().isEmpty() ? orElse : value.toString();
    case list:
    case barList:
        return value.toStringList().join(entry.m_value == list ? QStringLiteral(", ")
                                                               : QStringLiteral(" | "));
    case reading:
    case readingElseInUse:
        return typedText(row, value);
    case tagFilter: {
        const auto* filter = typedValue<SettingType::tagFilter>(row);
        return tagColorFilterDescription(filter ? filter->defaultValue() : QList<int>());
    }
    case areaTagFilters: {
        const auto* filters = typedValue<SettingType::tagFilters>(row);
        return tagFiltersText(filters ? filters->defaultValue() : QList<QList<int>>());
    }
    case recordCount:
        return QString::number(recordsInUse(row, true));
    default:
        return QStringLiteral("-");
    }
}

QString csvField(QString text) {
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

SettingsExportRow::SettingsExportRow(QString technicalKey, QString displayName, QString tab,
                                     QString currentValue, QString defaultValue)
    : m_technicalKey(std::move(technicalKey)), m_displayName(std::move(displayName)), m_tab(std::move(tab)),
      m_currentValue(std::move(currentValue)), m_defaultValue(std::move(defaultValue)),
      m_defaultChanged(m_currentValue != m_defaultValue) {}

std::span<const SettingsCatalogEntry> settingsCatalog() {
    return kCatalog;
}

QList<SettingsExportRow> settingsExportRows(const Defaults& defaults, const SettingsCatalogSystem& system) {
    QList<SettingsExportRow> rows;
    rows.reserve(static_cast<qsizetype>(std::size(kCatalog)));
    for (const SettingsCatalogEntry& entry : kCatalog) {
        const QString tab = QString::fromUtf8(entry.m_tab);
        const QString key(entry.m_key);
        QString current;
        QString defaultValue = QStringLiteral("-");
        if (const SettingDefinition* row = findSetting(key); row && tab != QLatin1String(kSystem)) {
            current = currentText(entry, *row, defaults);
            defaultValue = defaultText(entry, *row, defaults);
        } else {
            current = systemText(entry, defaults, system);
        }
        rows.append(SettingsExportRow(key, baseLocalizedString(QString::fromUtf8(entry.m_displayName)),
                                      entry.m_localizedTab ? baseLocalizedString(tab) : tab, current,
                                      defaultValue));
    }
    return rows;
}

QList<SettingsExportRow> settingsProfileManagedRows(const QList<SettingsExportRow>& rows) {
    QList<SettingsExportRow> managed;
    for (const SettingsExportRow& row : rows) {
        if (row.m_tab != QLatin1String(kSystem) && !row.m_technicalKey.isEmpty() &&
            !unmanagedCatalogKeys().contains(row.m_technicalKey))
            managed.append(row);
    }
    return managed;
}

QString settingsCSVText(const QList<SettingsExportRow>& rows) {
    QStringList lines{QString::fromLatin1(settingsCSVHeader)};
    for (const SettingsExportRow& row : rows) {
        lines.append(
            QStringList{csvField(row.m_technicalKey), csvField(row.m_displayName), csvField(row.m_tab),
                        csvField(row.m_currentValue), csvField(row.m_defaultValue),
                        csvField(row.m_defaultChanged ? QStringLiteral("Yes") : QStringLiteral("No"))}
                .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString settingsCSVFileName(const QDateTime& moment) {
    QString time = moment.toUTC().toString(Qt::ISODate);
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    return QStringLiteral("Kestrup-Settings-") + time + QStringLiteral(".csv");
}

} // namespace kestrup
