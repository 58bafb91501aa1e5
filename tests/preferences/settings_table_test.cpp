#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"

#include "platform/defaults/defaults.h"
#include "tests/preferences/preferences_test_support.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace kestrup {
namespace {

class SettingsTableTest : public test::FreshSettingValuesTest {};

// How a key's default is checked.
enum class Check {
    exact,        // the default equals the expected value
    prefix,       // the default list begins with the expected entries
    none,         // the key has no default of its own (or one computed from other settings)
    derived,      // the default is computed from other settings or the system
    emptyRecords, // a list of records, empty by default
};

struct GoldenRow {
    const char* key;
    const char* type;
    QVariant expected;
    Check check;
};

// Every key of the settings tables with its type and default, as the tables
// give them.
const GoldenRow kGolden[] = {
    // general and application
    {"launchAppAtLoginPref", "Bool", QVariant(true), Check::exact},
    {"showAppIconInDockPref", "Bool", QVariant(true), Check::exact},
    {"hideMenuBarIconPref", "Bool", QVariant(false), Check::exact},
    {"disableMenuBarPopupsPref", "Bool", QVariant(false), Check::exact},
    {"updateAutomticallyPref", "Bool", QVariant(true), Check::exact},
    {"enableSoundEffectsPref", "Bool", QVariant(false), Check::exact},
    {"disableDesktopFeaturesPref", "Bool", QVariant(false), Check::exact},
    {"sendCrashReportToDeveloperPref", "Bool", QVariant(false), Check::exact},
    {"debugModeKey", "Bool", QVariant(false), Check::exact},
    {"enableShowHideKestrupShortcutPref", "Bool", QVariant(true), Check::exact},
    {"enableExpandCollapseShortcutPref", "Bool", QVariant(true), Check::exact},
    {"enableRevealKestrupTempHotkeyPref", "Bool", QVariant(true), Check::exact},
    {"convertWebpPref", "Bool", QVariant(true), Check::exact},
    {"autoOptimisePref", "Bool", QVariant(false), Check::exact},
    {"disableFilePreviewsPref", "Bool", QVariant(false), Check::exact},
    {"useLegacyPDFKitPreviewerPref", "Bool", QVariant(false), Check::exact},
    {"previewNeighbourIconDimmingPref", "Bool", QVariant(true), Check::exact},
    {"iconPreviewDelayInSecondsPref", "Double", QVariant(0.2), Check::exact},
    {"previewSizeMultiplierPref", "Double", QVariant(1.0), Check::exact},
    {"generateThumbnailsPref", "Bool", QVariant(false), Check::exact},
    {"generateThumbnails", "Bool", QVariant(false), Check::exact},
    {"preserveShelfThumbnailAspectRatioPref", "Bool", QVariant(false), Check::exact},
    {"fetchAndApplyFaviconsPref", "Bool", QVariant(false), Check::exact},
    {"addIconBackground", "Bool", QVariant(false), Check::exact},
    {"showCustomFileLabel", "Bool", QVariant(true), Check::exact},
    {"dropAreaActivationTriggerPref", "String",
     QVariant(QStringLiteral("when dragging is near the shelf...")), Check::exact},
    {"disableDragActivationPref", "Bool", QVariant(false), Check::exact},
    {"enableShelfPeekOnDragStartPref", "Bool", QVariant(true), Check::exact},
    {"dragAndDropDetectionDelayPref", "Double", QVariant(0.2), Check::exact},
    {"dragActivationExcludedApplicationsPref", "string list", QVariant(QStringList()), Check::exact},
    {"folderNavigationExcludedRootPathsPref", "string list", QVariant(QStringList()), Check::exact},
    {"systemAppNames", "string list",
     QVariant(QStringList{"Dock",
                          "Kestrup",
                          "loginwindow",
                          "Wallpaper",
                          "Window Server",
                          "Control Center",
                          "Control Centre",
                          "Notification Centre",
                          "Notification Center",
                          "Finder",
                          "Logi Options+",
                          "Logi Options",
                          "Magnet",
                          "Screenshot",
                          "screencapture",
                          "CleanShot X",
                          "HazeOver",
                          "Highlight",
                          "MacWhisper",
                          "Muffle"}),
     Check::exact},
    // appearance and glass
    {"KestrupTheme", "String", QVariant(QStringLiteral("dockInspired")), Check::exact},
    {"DockInspiredStylePref", "String", QVariant(QStringLiteral("default")), Check::exact},
    {"AppTheme", "String", QVariant(QStringLiteral("System")), Check::exact},
    {"alwaysPreferDarkModePref", "Bool", QVariant(false), Check::exact},
    {"ShelfLiquidGlassEnabled", "Bool", QVariant(), Check::derived},
    {"ShelfLiquidGlassVariant", "String", QVariant(QStringLiteral("dockClean")), Check::exact},
    {"ShelfLiquidGlassLightVariant", "String", QVariant(QStringLiteral("dockLightGlass")), Check::exact},
    {"ShelfLiquidGlassDarkVariant", "String", QVariant(QStringLiteral("dockDarkGlass")), Check::exact},
    {"ShelfLiquidGlassTintHex", "String", QVariant(QStringLiteral("#0A84FF")), Check::exact},
    {"ShelfDockGlassBlurPercent", "Double", QVariant(100.0), Check::exact},
    {"AppleDockGlassFillAlpha", "Double", QVariant(0.1), Check::exact},
    {"AppleDockGlassBlack", "Double", QVariant(0.22), Check::exact},
    {"AppleDockGlassWhite", "Double", QVariant(0.95), Check::exact},
    {"AppleDockGlassBlur", "Double", QVariant(4.0), Check::exact},
    {"AppleDockGlassBleed", "Double", QVariant(14.0), Check::exact},
    {"AppleDockGlassBleedBlack", "Double", QVariant(0.88), Check::exact},
    {"AppleDockGlassBleedSat", "Double", QVariant(1.2), Check::exact},
    {"ShelfOpaqueColorHex", "String", QVariant(QStringLiteral("#2C2C2E")), Check::exact},
    {"ShelfOpaqueShowBorder", "Bool", QVariant(true), Check::exact},
    {"ShelfOpaqueBorderColorHex", "String", QVariant(QStringLiteral("#505050")), Check::exact},
    {"iconSizeSliderGlobalValuePref", "Double", QVariant(0.72), Check::exact},
    {"shelfFilenameFontSizePref", "Double", QVariant(8.5), Check::exact},
    {"shelfFilenameFontWeightPref", "String", QVariant(QStringLiteral("regular")), Check::exact},
    {"shelfFilenameAlphaPercentPref", "Double", QVariant(75.0), Check::exact},
    {"shelfFilenameShadowEnabledPref", "Bool", QVariant(false), Check::exact},
    {"filesShelfBottomIconSpacingPercentPref", "Double", QVariant(100.0), Check::exact},
    {"filesShelfVerticalIconSpacingPercentPref", "Double", QVariant(100.0), Check::exact},
    {"compactShelfListCardsPref", "Bool", QVariant(false), Check::exact},
    {"shelfUtilityButtonScalePercentPref", "Double", QVariant(100.0), Check::exact},
    {"shelfChromeTintColorHexPref", "String", QVariant(QString()), Check::exact},
    {"shelfChromeTintAlphaPercentPref", "Double", QVariant(60.0), Check::exact},
    {"shelfEmptyStateAlphaMultiplierPercentPref", "Double", QVariant(60.0), Check::exact},
    {"shelfChromeHideWhenIdlePref", "Bool", QVariant(true), Check::exact},
    {"reduceMotionForShelvesPref", "Bool", QVariant(false), Check::exact},
    {"shelfAnimationSpeedPref", "String", QVariant(QStringLiteral("normal")), Check::exact},
    // reveal, hide and Dock behaviour
    {"enableKestrupHideModePref", "Bool", QVariant(false), Check::exact},
    {"enableReverseHideModePref", "Bool", QVariant(false), Check::exact},
    {"reverseHideEdgeContactThicknessPref", "Double", QVariant(2.0), Check::exact},
    {"enableAutoFadePref", "Bool", QVariant(true), Check::exact},
    {"followDockAutoHideForKestrupPref", "Bool", QVariant(true), Check::exact},
    {"revealKestrupWithDockPref", "Bool", QVariant(true), Check::exact},
    {"revealAllShelvesPref", "Bool", QVariant(true), Check::exact},
    {"mouseSensitivitySettingPref", "Double", QVariant(100.0), Check::exact},
    {"requirePointerStillnessForHiddenEdgeRevealPref", "Bool", QVariant(true), Check::exact},
    {"hiddenEdgeRevealMovementTolerancePercentPref", "Double", QVariant(50.0), Check::exact},
    {"useDockRevealDelayForHiddenEdgeRevealPref", "Bool", QVariant(true), Check::exact},
    {"kestrupHiddenModeDetectThresholdPref", "Double", QVariant(4.0), Check::exact},
    {"kestrupHideModeHotAreaThicknessPref", "Double", QVariant(100.0), Check::exact},
    {"kestrupAutoHideDelayOffsetPref", "Double", QVariant(0.5), Check::exact},
    {"disableDockAutoHideDelayPref", "Bool", QVariant(false), Check::exact},
    {"dockAutoHideTimeModifierPref", "Double", QVariant(0.5), Check::exact},
    {"dynamicResizingPref", "Bool", QVariant(true), Check::exact},
    {"ignoreDockMagnificationForEnhancedResizingPref", "Bool", QVariant(true), Check::exact},
    {"zoomWindowMultiplierPref", "Double", QVariant(8.0), Check::exact},
    {"kestrupPositionModePref", "String", QVariant(QStringLiteral("Automatic")), Check::exact},
    {"kestrupPositionPlacementPref", "String", QVariant(QStringLiteral("Bottom")), Check::exact},
    {"defaultScreenName", "String", QVariant(), Check::none},
    {"kestrupShelfEdgeModePref", "String", QVariant(QStringLiteral("Automatic")), Check::exact},
    {"kestrupShelfEdgePref", "String", QVariant(QStringLiteral("Bottom")), Check::exact},
    {"moveShelfToCurrentScreenOnDraggingPref", "Bool", QVariant(true), Check::exact},
    {"showShelvesPerDisplayPref", "Bool", QVariant(false), Check::exact},
    // Files shelf content, storage and items
    {"showFilesShelfPref", "Bool", QVariant(true), Check::exact},
    {"filesShelfContentModePref", "String", QVariant(QStringLiteral("files")), Check::exact},
    {"maxFilesCount", "Int", QVariant(qlonglong(15)), Check::exact},
    {"keepUnhiddenWhenFilesShelfHasItemsPref", "Bool", QVariant(false), Check::exact},
    {"showNewestItemOnRightFilesShelfPref", "Bool", QVariant(false), Check::exact},
    {"filesDirectory", "String", QVariant(), Check::none},
    {"customFilesDirectory", "String", QVariant(), Check::none},
    {"storeFilesAsReferencePref", "Bool", QVariant(true), Check::exact},
    {"moveOriginalItemToShelfPref", "Bool", QVariant(false), Check::exact},
    {"deleteCopiesAfterRemovalPref", "Bool", QVariant(false), Check::exact},
    {"autoDeleteFilesPref", "Bool", QVariant(true), Check::exact},
    {"MoveFilesOnDragInPref", "Bool", QVariant(false), Check::exact},
    {"MoveFilesOnDragOutPref", "Bool", QVariant(false), Check::exact},
    {"RemoveFileOnDragOutPref", "Bool", QVariant(false), Check::exact},
    {"filesShelfTextDropFormatPref", "String", QVariant(QStringLiteral("textClipping")), Check::exact},
    {"filesShelfTextDragOutBehaviorPref", "String", QVariant(QStringLiteral("plainText")), Check::exact},
    {"ignorePlainTextDropsPref", "Bool", QVariant(false), Check::exact},
    {"expandShelfOnMouseHoverPref", "Bool", QVariant(false), Check::exact},
    {"shelfHoverExpandModePref", "String", QVariant(QStringLiteral("normalExpand")), Check::exact},
    {"filesExpandShelfOnMouseHoverPref", "Bool", QVariant(false), Check::exact},
    {"filesShelfHoverExpandModePref", "String", QVariant(QStringLiteral("normalExpand")), Check::exact},
    {"filesShelfPaginationExpansionLayoutPref", "String", QVariant(QStringLiteral("listView")), Check::exact},
    {"filesShelfSwipeGestureModePref", "String", QVariant(QStringLiteral("currentDefault")), Check::exact},
    {"navigateFoldersOnHoverInFilesShelfPref", "Bool", QVariant(true), Check::exact},
    {"allowStackCreationPref", "Bool", QVariant(), Check::none},
    {"allowFilesStackCreationPref", "Bool", QVariant(true), Check::exact},
    {"enableAutoStackFilesPref", "Bool", QVariant(true), Check::exact},
    {"showLabelFilesShelfPref", "Bool", QVariant(true), Check::exact},
    {"showHintsFilesShelfPref", "Bool", QVariant(true), Check::exact},
    {"disableHintsPref", "Bool", QVariant(false), Check::exact},
    {"showShelfOrnamentFilesShelfPref", "Bool", QVariant(false), Check::exact},
    {"showFilesShelfIconDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showFilesShelfRecentDotDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showFilesShelfOptimizedBadgeDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showFilesShelfAgeBarDecoratorPref", "Bool", QVariant(false), Check::exact},
    {"showCopyAndFinderButtonsFilesShelfPref", "Bool", QVariant(true), Check::exact},
    {"filesShelfEdgeOffsetPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"filesShelfOuterEdgeOffsetPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"filesShelfDockGapPref", "Int", QVariant(qlonglong(0)), Check::exact},
    // Files shelf areas, drop zones and notes
    {"showFilesAreaPref", "Bool", QVariant(true), Check::exact},
    {"showNotesAreaPref", "Bool", QVariant(true), Check::exact},
    {"filesShelfDragDropAreasEnabledPref", "Bool", QVariant(true), Check::exact},
    {"filesShelfDragDropAreaCountPref", "Int", QVariant(qlonglong(1)), Check::exact},
    {"filesShelfDragDropAreaActivesPref", "Bool list", QVariant(QVariantList{true, false, false}),
     Check::exact},
    {"filesShelfDragDropAreaNamesPref", "string list", QVariant(QStringList{"Files", "Area 2", "Area 3"}),
     Check::exact},
    {"filesShelfDragDropAreaSymbolsPref", "string list", QVariant(QStringList{"doc.on.doc", "tray", "tray"}),
     Check::exact},
    {"filesShelfDragDropAreaSymbolsRepairVersionPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"filesShelfAreaTagFiltersPref", "list of Int lists", QVariant(), Check::none},
    {"filesShelfAreaMonitorConfigsPref", "data (JSON)", QVariant(), Check::derived},
    {"filesShelfDropZonesEnabledPref", "Bool", QVariant(true), Check::exact},
    {"filesShelfDropZonesPref", "data (JSON)", QVariant(), Check::emptyRecords},
    {"enableAppDrawerPref", "Bool", QVariant(false), Check::exact},
    {"filesShelfFavoriteFolderPathsPref", "string list", QVariant(QStringList()), Check::exact},
    {"filesShelfAdditionalClipboardNamesPref", "string list", QVariant(QStringList()), Check::exact},
    {"notesDirectory", "String", QVariant(), Check::none},
    {"customNotesDirectory", "String", QVariant(), Check::none},
    {"maxNotesCount", "Int", QVariant(qlonglong(5)), Check::exact},
    {"autoDeleteNotesPref", "Bool", QVariant(true), Check::exact},
    {"kestrupNotesExtensionPref", "String", QVariant(QStringLiteral("txt")), Check::exact},
    {"kestrupQuickNotesExtension", "String", QVariant(), Check::none},
    {"kestrupQuickNotesPrefix", "String", QVariant(QStringLiteral("K")), Check::exact},
    {"kestrupNotesAppPathPref", "String", QVariant(QString()), Check::exact},
    // drop shelves
    {"temporaryDropShelvesEnabledPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesShakeActivationEnabledPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesModifierActivationEnabledPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesEmptyModifierShakeEnabledPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesModifierKeyPref", "String", QVariant(QStringLiteral("shift")), Check::exact},
    {"temporaryDropShelvesShakeSensitivityPref", "String", QVariant(QStringLiteral("normal")), Check::exact},
    {"temporaryDropShelvesGestureExcludedApplicationsPref", "string list", QVariant(QStringList()),
     Check::exact},
    {"temporaryDropShelvesDefaultLocationPref", "String", QVariant(QStringLiteral("topRight")), Check::exact},
    {"temporaryDropShelvesAddingFilesBehaviorPref", "String", QVariant(QStringLiteral("sameShelf")),
     Check::exact},
    {"temporaryDropShelvesStylePref", "String", QVariant(QStringLiteral("compact")), Check::exact},
    {"temporaryDropShelvesOpenCompactExpandedPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesShowThumbnailsPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesShowIconLabelsPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesShowAgeBarDecoratorPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesFadeElementsWhenIdlePref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesIdleElementsAlphaPercentPref", "Double", QVariant(20.0), Check::exact},
    {"temporaryDropShelvesCompactCollapsedSizePref", "Double", QVariant(100.0), Check::exact},
    {"temporaryDropShelvesCompactExpandedSizePref", "Double", QVariant(100.0), Check::exact},
    {"temporaryDropShelvesCornerRadiusPref", "Double", QVariant(100.0), Check::exact},
    {"temporaryDropShelvesLiquidGlassEnabledPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesLiquidGlassVariantPref", "String", QVariant(QStringLiteral("dockDarkGlass")),
     Check::exact},
    {"temporaryDropShelvesLiquidGlassTintHexPref", "String", QVariant(QStringLiteral("#0A84FF")),
     Check::exact},
    {"DropShelfDockGlassBlurPercent", "Double", QVariant(100.0), Check::exact},
    {"temporaryDropShelvesCloseDetailAutomaticallyPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesSnapIntoPlacePref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesAutomaticallyRetractPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesMoveFilesOnDragInPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesMoveFilesOnDragOutPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesRemoveFilesAfterDraggingOutPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesTextDropFormatPref", "String", QVariant(QStringLiteral("textClipping")),
     Check::exact},
    {"temporaryDropShelvesTextDragOutBehaviorPref", "String", QVariant(QStringLiteral("plainText")),
     Check::exact},
    {"temporaryDropShelvesCloseWhenEmptyPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesDismissWhenEmptyAfterDragOutPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesShelfManagerAllowsIncomingFileDropsPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesAutoTuckOnEdgeDragPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesForgetFloatingPositionAfterTuckPref", "Bool", QVariant(true), Check::exact},
    {"temporaryDropShelvesTuckTargetPref", "String", QVariant(QStringLiteral("screenEdge")), Check::exact},
    {"temporaryDropShelvesDestinationGridAutoUntuckOnDragPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesRestoreTuckedOnRelaunchPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesDiscardOnRelaunchPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesMonitorClipboardForScreenshotsPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesMonitorScreenshotsFolderPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesScreenshotsDirectory", "String", QVariant(QStringLiteral("Desktop")), Check::exact},
    {"temporaryDropShelvesScreenshotsBackgroundBehaviorPref", "String",
     QVariant(QStringLiteral("appendSameShelf")), Check::exact},
    {"temporaryDropShelvesScreenshotsDefaultLocationPref", "String", QVariant(QStringLiteral("topRight")),
     Check::exact},
    {"temporaryDropShelvesScreenshotsAutoDismissSecondsPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"temporaryDropShelvesMonitorDownloadsFolderPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesDownloadsDirectory", "String", QVariant(QStringLiteral("Downloads")), Check::exact},
    {"customTemporaryDropShelvesScreenshotsDirectory", "String", QVariant(), Check::none},
    {"customTemporaryDropShelvesScreenshotsDirectories", "string list", QVariant(QStringList()),
     Check::exact},
    {"customTemporaryDropShelvesDownloadsDirectory", "String", QVariant(), Check::none},
    {"customTemporaryDropShelvesDownloadsDirectories", "string list", QVariant(QStringList()), Check::exact},
    {"temporaryDropShelvesDownloadsBackgroundBehaviorPref", "String",
     QVariant(QStringLiteral("appendSameShelf")), Check::exact},
    {"temporaryDropShelvesDownloadsDefaultLocationPref", "String", QVariant(QStringLiteral("topRight")),
     Check::exact},
    {"temporaryDropShelvesDownloadsAutoDismissSecondsPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"temporaryDropShelvesFolderMonitorConfigsPref", "data (JSON)", QVariant(), Check::emptyRecords},
    {"temporaryDropShelvesFolderMonitorBackgroundBehaviorPref", "String",
     QVariant(QStringLiteral("appendSameShelf")), Check::exact},
    {"temporaryDropShelvesFolderMonitorDefaultLocationPref", "String", QVariant(QStringLiteral("topRight")),
     Check::exact},
    {"temporaryDropShelvesFolderMonitorAutoDismissSecondsPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"temporaryDropShelvesMonitorIncludeSubfoldersPref", "Bool", QVariant(false), Check::exact},
    {"temporaryDropShelvesMonitorSubfolderDepthPref", "Int", QVariant(qlonglong(1)), Check::exact},
    {"temporaryDropShelvesMonitorExcludedFilePatternsPref", "string list", QVariant(QStringList()),
     Check::exact},
    {"temporaryDropShelvesMonitorExcludedSubfolderPatternsPref", "string list", QVariant(QStringList()),
     Check::exact},
    // Screenshots & Downloads shelf
    {"dontShowScreenshotsShelfPref", "Bool", QVariant(true), Check::exact},
    {"showScreenshotsAreaPref", "Bool", QVariant(true), Check::exact},
    {"showDownloadsAreaPref", "Bool", QVariant(true), Check::exact},
    {"screenshotsWidthPercentage", "Double", QVariant(0.5), Check::exact},
    {"screenshotsShelfPrimaryAreaModesPref", "string list", QVariant(QStringList{"screenshots"}),
     Check::exact},
    {"screenshotsShelfSecondaryAreaModesPref", "string list", QVariant(QStringList{"downloads"}),
     Check::exact},
    {"screenshotsShelfPrimaryAreaModePref", "String", QVariant(), Check::none},
    {"screenshotsShelfSecondaryAreaModePref", "String", QVariant(), Check::none},
    {"filterByScreenshotsPref", "Bool", QVariant(true), Check::exact},
    {"filterByImagesPref", "Bool", QVariant(true), Check::exact},
    {"showRecentsPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsShelfPrimaryCycleSourcesIndividuallyPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsShelfSecondaryCycleSourcesIndividuallyPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsShelfCycleSourcesIndividuallyPref", "Bool", QVariant(), Check::none},
    {"screenshotsDownloadsShelfContentModePref", "String", QVariant(QStringLiteral("screenshotsDownloads")),
     Check::exact},
    {"maxScreenshotsCount", "Int", QVariant(qlonglong(10)), Check::exact},
    {"maxDownloadsCount", "Int", QVariant(qlonglong(10)), Check::exact},
    {"maxRecentsCount", "Int", QVariant(qlonglong(50)), Check::exact},
    {"screenshotsAreaTagFilterPref", "Int list", QVariant(QVariantList()), Check::exact},
    {"downloadsAreaTagFilterPref", "Int list", QVariant(QVariantList()), Check::exact},
    {"screenshotsShelfIgnoreListPref", "string list", QVariant(QStringList()), Check::exact},
    {"screenshotsShelfIgnoreListIncludeOnlyPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsShelfIgnoreListOnlyDeletesPref", "Bool", QVariant(false), Check::exact},
    {"autoDeleteScreenshotsFilesPref", "Bool", QVariant(false), Check::exact},
    {"autoDeleteScreenshotsIntervalPref", "Int", QVariant(qlonglong(30)), Check::exact},
    {"autoDeleteScreenshotsUnitPref", "String", QVariant(QStringLiteral("days")), Check::exact},
    {"autoDeleteDownloadsFilesPref", "Bool", QVariant(false), Check::exact},
    {"autoDeleteDownloadsIntervalPref", "Int", QVariant(qlonglong(30)), Check::exact},
    {"autoDeleteDownloadsUnitPref", "String", QVariant(QStringLiteral("days")), Check::exact},
    {"screenshotsShelfMediaProviderPreferencePref", "String", QVariant(QStringLiteral("automatic")),
     Check::exact},
    {"screenshotsShelfCustomMediaAppPathPref", "String", QVariant(QString()), Check::exact},
    {"screenshotsShelfToggleItemIDsPref", "string list",
     QVariant(QStringList{"darkMode", "muteAudio", "dockAutoHide", "dockMagnification", "recentDockApps",
                          "screenshotPreview", "desktopIcons", "hiddenFiles", "fileExtensions",
                          "finderPathBar"}),
     Check::exact},
    {"screenshotsShelfInfoItemIDsPref", "string list",
     QVariant(QStringList{"cpuUsage", "memoryUsage", "diskFree", "thermalState"}), Check::exact},
    {"screenshotsShelfApplicationsPref", "string list", QVariant(QStringList()), Check::exact},
    {"downloadsShelfApplicationsPref", "string list", QVariant(QStringList()), Check::exact},
    {"showLabelScreenshotsShelfPref", "Bool", QVariant(true), Check::exact},
    {"showHintsScreenshotsShelfPref", "Bool", QVariant(true), Check::exact},
    {"showShelfOrnamentScreenshotsShelfPref", "Bool", QVariant(false), Check::exact},
    {"showScreenshotsShelfIconDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showScreenshotsShelfRecentDotDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showScreenshotsShelfOptimizedBadgeDecoratorPref", "Bool", QVariant(true), Check::exact},
    {"showScreenshotsShelfAgeBarDecoratorPref", "Bool", QVariant(false), Check::exact},
    {"showCopyAndFinderButtonsScreenshotsShelfPref", "Bool", QVariant(true), Check::exact},
    {"showNewestItemOnRightScreenshotsShelfPref", "Bool", QVariant(false), Check::exact},
    {"sectionLabelFontSize", "Double", QVariant(9.0), Check::exact},
    {"showScreenshotsCountInSectionLabel", "Bool", QVariant(true), Check::exact},
    {"showDownloadsCountInSectionLabel", "Bool", QVariant(true), Check::exact},
    {"screenshotsExpandShelfOnMouseHoverPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsShelfHoverExpandModePref", "String", QVariant(QStringLiteral("normalExpand")), Check::exact},
    {"screenshotsShelfPaginationExpansionLayoutPref", "String", QVariant(QStringLiteral("listView")),
     Check::exact},
    {"screenshotsShelfSwipeGestureModePref", "String", QVariant(QStringLiteral("currentDefault")),
     Check::exact},
    {"enableAutoStackScreenshotsDownloadsPref", "Bool", QVariant(true), Check::exact},
    {"allowScreenshotsDownloadsStackCreationPref", "Bool", QVariant(true), Check::exact},
    {"screenshotsDownloadsShelfEdgeOffsetPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"screenshotsDownloadsShelfOuterEdgeOffsetPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"screenshotsDownloadsShelfDockGapPref", "Int", QVariant(qlonglong(0)), Check::exact},
    {"screenshotsDownloadsShelfWidthModePref", "String", QVariant(QStringLiteral("automatic")), Check::exact},
    {"screenshotsDownloadsShelfManualWidthPref", "Int", QVariant(qlonglong(320)), Check::exact},
    {"screenshotsDownloadsShelfHeightModePref", "String", QVariant(QStringLiteral("automatic")),
     Check::exact},
    {"screenshotsDownloadsShelfManualHeightPref", "Int", QVariant(qlonglong(69)), Check::exact},
    // folder sources and monitors
    {"screenshotsDirectory", "String", QVariant(QStringLiteral("Desktop")), Check::exact},
    {"customScreenshotsDirectory", "String", QVariant(), Check::none},
    {"screenshotsSmartFolderPathPref", "String", QVariant(), Check::none},
    {"downloadsDirectory", "String", QVariant(QStringLiteral("Downloads")), Check::exact},
    {"customDownloadsDirectory", "String", QVariant(), Check::none},
    {"downloadsSmartFolderPathPref", "String", QVariant(), Check::none},
    {"customScreenshotsDirectories", "string list", QVariant(QStringList()), Check::exact},
    {"customDownloadsDirectories", "string list", QVariant(QStringList()), Check::exact},
    {"screenshotsMonitorIncludeSubfoldersPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsMonitorSubfolderDepthPref", "Int", QVariant(qlonglong(1)), Check::exact},
    {"screenshotsMonitorExcludedFilePatternsPref", "string list", QVariant(QStringList()), Check::exact},
    {"screenshotsMonitorFilePatternsIncludeOnlyPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsMonitorExcludedSubfolderPatternsPref", "string list", QVariant(QStringList()), Check::exact},
    {"downloadsMonitorIncludeSubfoldersPref", "Bool", QVariant(false), Check::exact},
    {"downloadsMonitorSubfolderDepthPref", "Int", QVariant(qlonglong(1)), Check::exact},
    {"downloadsMonitorExcludedFilePatternsPref", "string list", QVariant(QStringList()), Check::exact},
    {"downloadsMonitorFilePatternsIncludeOnlyPref", "Bool", QVariant(false), Check::exact},
    {"downloadsMonitorExcludedSubfolderPatternsPref", "string list", QVariant(QStringList()), Check::exact},
    {"downloadsRecentsExcludedApplicationsPref", "string list", QVariant(QStringList()), Check::exact},
    {"enableFilesMonitorInFilesShelfPref", "Bool", QVariant(false), Check::exact},
    {"filesMonitorDirectory", "String", QVariant(QStringLiteral("Downloads")), Check::exact},
    {"customFilesMonitorDirectory", "String", QVariant(), Check::none},
    {"customFilesMonitorDirectories", "string list", QVariant(QStringList()), Check::exact},
    {"filesMonitorIncludeSubfoldersPref", "Bool", QVariant(false), Check::exact},
    {"filesMonitorSubfolderDepthPref", "Int", QVariant(qlonglong(1)), Check::exact},
    {"filesMonitorExcludedFilePatternsPref", "string list", QVariant(QStringList()), Check::exact},
    {"filesMonitorFilePatternsIncludeOnlyPref", "Bool", QVariant(false), Check::exact},
    {"filesMonitorExcludedSubfolderPatternsPref", "string list", QVariant(QStringList()), Check::exact},
    // clipboard capture and history
    {"monitorClipboardForScreenshotsPref", "Bool", QVariant(false), Check::exact},
    {"screenshotsClipboardCaptureScopePref", "String", QVariant(QStringLiteral("history")), Check::exact},
    {"screenshotsClipboardIncludeImagesPref", "Bool", QVariant(true), Check::exact},
    {"screenshotsClipboardIncludeTextPref", "Bool", QVariant(true), Check::exact},
    {"screenshotsClipboardIncludeLinksPref", "Bool", QVariant(true), Check::exact},
    {"screenshotsClipboardIncludeFilesPref", "Bool", QVariant(true), Check::exact},
    {"clipboardHistoryStoreFilesAsReferencePref", "Bool", QVariant(true), Check::exact},
    {"maxClipboardHistoryFiles", "Int", QVariant(qlonglong(50)), Check::exact},
    {"screenshotsClipboardExcludedApplicationsPref", "string list",
     QVariant(QStringList{"com.agilebits.onepassword", "com.agilebits.onepassword7",
                          "com.agilebits.onepassword8", "net.antelle.keeweb", "com.typeit4me.clipping"}),
     Check::prefix},
    {"screenshotsClipboardExcludedPasteboardTypesPref", "string list",
     QVariant(QStringList{"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                          "org.nspasteboard.AutoGeneratedType", "com.agilebits.onepassword",
                          "de.petermaurer.TransientPasteboardType", "net.antelle.keeweb",
                          "com.typeit4me.clipping"}),
     Check::exact},
    {"screenshotsClipboardExcludedRegexPatternsPref", "string list",
     QVariant(QStringList{R"(^\s*otpauth://)",
                          R"(-----BEGIN (?:(?:RSA|EC|OPENSSH|PGP) )?PRIVATE KEY(?: BLOCK)?-----)"}),
     Check::exact},
    // AI workflow and file-manager alternatives
    {"aiWorkflowEnabledPref", "Bool", QVariant(false), Check::exact},
    {"aiWorkflowProviderPref", "String", QVariant(QStringLiteral("gemini")), Check::exact},
    {"aiWorkflowChatGPTShortcutNamePref", "String", QVariant(QStringLiteral("askChatGPT")), Check::exact},
    {"aiWorkflowChatGPTShortcutInstalledPref", "Bool", QVariant(false), Check::exact},
    {"finderReplacementAppsPref", "data (JSON)", QVariant(), Check::emptyRecords},
};

// The default as the program holds it: the process-wide value's default where
// there is one, else the table's own default.
QVariant defaultOf(const SettingDefinition& row) {
    if (const SettingValueBase* value = findSettingValue(row.key.toString()))
        return value->defaultVariant();
    return staticDefaultValue(row);
}

TEST_F(SettingsTableTest, everyKeyOfTheTablesHasItsTypeAndDefault) {
    QSet<QString> keys;
    for (const GoldenRow& golden : kGolden) {
        SCOPED_TRACE(golden.key);
        keys.insert(QString::fromLatin1(golden.key));
        const SettingDefinition* row = findSetting(QString::fromLatin1(golden.key));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(settingTypeName(row->type), QString::fromLatin1(golden.type));
        EXPECT_EQ(row->storage, SettingStorage::userDefaults);
        switch (golden.check) {
        case Check::exact:
            EXPECT_EQ(defaultOf(*row), golden.expected);
            break;
        case Check::prefix: {
            const QStringList expected = golden.expected.toStringList();
            EXPECT_EQ(defaultOf(*row).toStringList().mid(0, expected.size()), expected);
            break;
        }
        case Check::none:
            EXPECT_TRUE(row->defaultValue.form == SettingDefault::Form::none ||
                        row->defaultValue.form == SettingDefault::Form::derived);
            break;
        case Check::derived:
        case Check::emptyRecords:
            EXPECT_EQ(row->defaultValue.form, SettingDefault::Form::derived);
            break;
        }
    }
    EXPECT_EQ(keys.size(), 322);
}

TEST_F(SettingsTableTest, countsOfTheTablesByType) {
    QHash<QString, int> counts;
    for (const GoldenRow& golden : kGolden)
        ++counts[QString::fromLatin1(golden.type)];
    EXPECT_EQ(counts.value("Bool"), 147);
    EXPECT_EQ(counts.value("Int"), 25);
    EXPECT_EQ(counts.value("Double"), 34);
    EXPECT_EQ(counts.value("String"), 76);
    EXPECT_EQ(counts.value("string list"), 32);
    EXPECT_EQ(counts.value("Bool list"), 1);
    EXPECT_EQ(counts.value("Int list"), 2);
    EXPECT_EQ(counts.value("data (JSON)"), 4);
    EXPECT_EQ(counts.value("list of Int lists"), 1);
    // The whole table: those keys, the per-orientation keys, the keys of other
    // topics and the secret.
    EXPECT_EQ(settingsTable().size(), 389u);
    EXPECT_EQ(userDefaultsKeys().size(), 388);
}

// A row's default must itself be an accepted value, or its normalisation
// would change a value nobody set.
TEST_F(SettingsTableTest, everyDefaultIsAcceptedByItsOwnRow) {
    for (const SettingDefinition& row : settingsTable()) {
        SCOPED_TRACE(row.key.toString().toStdString());
        if (row.rule == SettingRule::clamp || row.rule == SettingRule::screenClamp ||
            row.rule == SettingRule::dockGlassBlur) {
            EXPECT_LT(row.minimum, row.maximum);
            const double fallback = staticDefaultValue(row).toDouble();
            EXPECT_GE(fallback, row.minimum);
            EXPECT_LE(fallback, row.maximum);
        }
        if (row.rule == SettingRule::oneOf || row.rule == SettingRule::oneOfTrimmed ||
            row.rule == SettingRule::oneOfLowercased || row.rule == SettingRule::alwaysDefault) {
            EXPECT_TRUE(acceptedValues(row).contains(staticDefaultValue(row).toString()));
        }
        if (SettingValueBase* value = findSettingValue(row.key.toString())) {
            EXPECT_TRUE(row.hasValue);
            if (row.defaultValue.form != SettingDefault::Form::derived) {
                EXPECT_TRUE(value->setVariant(value->defaultVariant()));
                EXPECT_EQ(value->variant(), value->defaultVariant());
            }
        }
        // Keys that only their readers understand have no process-wide value.
        if (row.type == SettingType::data || row.type == SettingType::dictionary ||
            row.type == SettingType::shortcut) {
            EXPECT_FALSE(row.hasValue);
        }
        if (row.storage == SettingStorage::secretStore) {
            EXPECT_EQ(row.backupKind, std::nullopt);
        }
    }
}

TEST_F(SettingsTableTest, typedDefaultsOfRecordLists) {
    SettingValues& values = settingValues();
    EXPECT_TRUE(values.filesShelfDropZonesPref.defaultValue().isEmpty());
    EXPECT_TRUE(values.temporaryDropShelvesFolderMonitorConfigsPref.defaultValue().isEmpty());
    EXPECT_TRUE(values.finderReplacementAppsPref.defaultValue().isEmpty());
    // Three unconfigured areas.
    EXPECT_EQ(values.filesShelfAreaMonitorConfigsPref.defaultValue().size(), 3);
    EXPECT_EQ(values.filesShelfAreaTagFiltersPref.defaultValue(), (QList<QList<int>>{{}, {}, {}}));
}

TEST_F(SettingsTableTest, keysAreSpeltAsStored) {
    // Odd spellings are the stored names and must survive.
    EXPECT_EQ(settingkeys::updateAutomticallyPref, QLatin1String("updateAutomticallyPref"));
    EXPECT_EQ(settingkeys::debugModeKey, QLatin1String("debugModeKey"));
    EXPECT_EQ(settingkeys::KestrupTheme, QLatin1String("KestrupTheme"));
    EXPECT_EQ(settingkeys::appKsShowHideKestrup, QLatin1String("shortcut.appKsShowHideKestrup"));
    EXPECT_EQ(settingkeys::kestrupShelfLocalTagColors, QLatin1String("kestrup.shelfLocalTagColors"));
    // True means the shelf is shown, whatever the name says.
    EXPECT_EQ(settingValues().dontShowScreenshotsShelfPref.defaultValue(), true);
    EXPECT_EQ(storePropertyName(u"dontShowScreenshotsShelfPref"), "showScreenshotsShelfValue");
    EXPECT_EQ(&settingDefinition(SettingId::maxFilesCount), findSetting(u"maxFilesCount"));
}

TEST_F(SettingsTableTest, storePropertyNames) {
    const struct {
        const char* key;
        QStringList properties;
    } cases[] = {
        // The rule, with and without the "Pref" suffix.
        {"ShelfOpaqueColorHex", {"shelfOpaqueColorHexValue"}},
        {"maxFilesCount", {"maxFilesCountValue"}},
        {"MoveFilesOnDragInPref", {"moveFilesOnDragInValue"}},
        {"DropShelfDockGlassBlurPercent", {"dropShelfDockGlassBlurPercentValue"}},
        {"AppTheme", {"appThemeValue"}},
        // The exceptions.
        {"debugModeKey", {"advancedLoggingModeValue"}},
        {"launchAppAtLoginPref", {"launchAtLoginValue"}},
        {"updateAutomticallyPref", {"updateAutomaticallyValue"}},
        {"mouseSensitivitySettingPref", {"mouseSensitivityValue"}},
        {"iconSizeSliderGlobalValuePref", {"iconSizeValue"}},
        {"iconPreviewDelayInSecondsPref", {"iconPreviewDelayValue"}},
        {"kestrupNotesExtensionPref", {"notesExtensionValue", "customNotesExtensionDraftValue"}},
        {"kestrupNotesAppPathPref", {"notesAppPathValue"}},
        {"filesDirectory", {"filesDirectorySelectionValue", "filesDirectoryPath"}},
        {"notesDirectory", {"notesDirectorySelectionValue", "notesDirectoryPath"}},
        {"defaultScreenName", {"selectedScreenName"}},
        {"dontShowScreenshotsShelfPref", {"showScreenshotsShelfValue"}},
        {"enableFilesMonitorInFilesShelfPref", {"enableFilesMonitorValue"}},
        {"dragActivationExcludedApplicationsPref", {"dragActivationExcludedApplicationsTextValue"}},
        {"filesShelfAdditionalClipboardNamesPref", {"filesShelfAdditionalClipboardNamesTextValue"}},
        {"screenshotsShelfIgnoreListPref", {"screenshotsShelfIgnoreListText"}},
        {"screenshotsShelfApplicationsPref", {"screenshotsApplicationsValue"}},
        {"com.wrenfold.Kestrup.aiWorkflowGeminiAPIKey", {"aiWorkflowGeminiAPIKeyValue"}},
        // Keys the store does not show.
        {"generateThumbnails", {}},
        {"allowStackCreationPref", {}},
        {"sectionLabelFontSize", {}},
        {"filesShelfDockGapBottomPref", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const SettingDefinition* row = findSetting(QString::fromLatin1(c.key));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(storePropertyNames(*row), c.properties);
        for (const QString& property : c.properties)
            EXPECT_EQ(findSettingByStoreProperty(property), row);
    }
}

// The settings store's published properties that mirror settings, in its
// catalogue order: each is fed by exactly one row, and no row feeds another.
TEST_F(SettingsTableTest, storePropertiesMatchTheStoreCatalogue) {
    const QStringList catalogue{
        "kestrupThemeValue",
        "dockInspiredStyleValue",
        "shelfLiquidGlassVariantValue",
        "shelfLiquidGlassLightVariantValue",
        "shelfLiquidGlassDarkVariantValue",
        "shelfLiquidGlassTintHexValue",
        "shelfOpaqueColorHexValue",
        "shelfOpaqueBorderColorHexValue",
        "appThemeValue",
        "shelfLiquidGlassEnabledValue",
        "shelfOpaqueShowBorderValue",
        "alwaysPreferDarkModeValue",
        "shelfDockGlassBlurPercentValue",
        "dropShelfDockGlassBlurPercentValue",
        "appleDockGlassFillAlphaValue",
        "appleDockGlassBlackValue",
        "appleDockGlassWhiteValue",
        "appleDockGlassBlurValue",
        "appleDockGlassBleedValue",
        "appleDockGlassBleedBlackValue",
        "appleDockGlassBleedSatValue",
        "enableKestrupHideModeValue",
        "enableAutoFadeValue",
        "revealKestrupWithDockValue",
        "followDockAutoHideForKestrupValue",
        "expandShelfOnMouseHoverValue",
        "requirePointerStillnessForHiddenEdgeRevealValue",
        "enableReverseHideModeValue",
        "useDockRevealDelayForHiddenEdgeRevealValue",
        "shelfHoverExpandModeValue",
        "mouseSensitivityValue",
        "hiddenEdgeRevealMovementTolerancePercentValue",
        "kestrupHiddenModeDetectThresholdValue",
        "kestrupHideModeHotAreaThicknessValue",
        "reverseHideEdgeContactThicknessValue",
        "launchAtLoginValue",
        "showAppIconInDockValue",
        "updateAutomaticallyValue",
        "enableSoundEffectsValue",
        "hideMenuBarIconValue",
        "disableMenuBarPopupsValue",
        "disableDesktopFeaturesValue",
        "monitorClipboardForScreenshotsValue",
        "screenshotsClipboardCaptureScopeValue",
        "screenshotsClipboardExcludedApplicationsTextValue",
        "screenshotsClipboardExcludedPasteboardTypesTextValue",
        "screenshotsClipboardExcludedRegexPatternsTextValue",
        "screenshotsClipboardIncludeImagesValue",
        "screenshotsClipboardIncludeTextValue",
        "screenshotsClipboardIncludeLinksValue",
        "screenshotsClipboardIncludeFilesValue",
        "clipboardHistoryStoreFilesAsReferenceValue",
        "enableAppDrawerValue",
        "filesShelfFavoriteFolderPathsValue",
        "folderNavigationExcludedRootPathsValue",
        "kestrupPositionModeValue",
        "kestrupPositionPlacementValue",
        "kestrupShelfEdgeModeValue",
        "kestrupShelfEdgeValue",
        "moveShelfToCurrentScreenOnDraggingValue",
        "showShelvesPerDisplayValue",
        "selectedScreenName",
        "maxFilesCountValue",
        "showFilesShelfValue",
        "enableAutoStackFilesValue",
        "allowFilesStackCreationValue",
        "keepUnhiddenWhenFilesShelfHasItemsValue",
        "showNewestItemOnRightFilesShelfValue",
        "filesDirectoryPath",
        "filesDirectorySelectionValue",
        "filesMonitorDirectoryPath",
        "filesMonitorDirectorySelectionValue",
        "filesMonitorExcludedFilePatternsTextValue",
        "filesMonitorExcludedSubfolderPatternsTextValue",
        "enableFilesMonitorValue",
        "filesMonitorIncludeSubfoldersValue",
        "filesMonitorFilePatternsIncludeOnlyValue",
        "filesMonitorSubfolderDepthValue",
        "showLabelFilesShelfValue",
        "showFilesShelfIconDecoratorValue",
        "showFilesShelfRecentDotDecoratorValue",
        "showFilesShelfOptimizedBadgeDecoratorValue",
        "showFilesShelfAgeBarDecoratorValue",
        "showCopyAndFinderButtonsFilesShelfValue",
        "filesShelfSwipeGestureModeValue",
        "filesShelfHoverExpandModeValue",
        "filesShelfPaginationExpansionLayoutValue",
        "filesExpandShelfOnMouseHoverValue",
        "autoDeleteFilesValue",
        "storeFilesAsReferenceValue",
        "moveOriginalItemToShelfValue",
        "deleteCopiesAfterRemovalValue",
        "removeFileOnDragOutValue",
        "moveFilesOnDragInValue",
        "moveFilesOnDragOutValue",
        "filesShelfTextDropFormatValue",
        "filesShelfTextDragOutBehaviorValue",
        "filesShelfDropZonesValue",
        "filesShelfWidthModeValue",
        "filesShelfHeightModeValue",
        "filesShelfContentModeValue",
        "filesShelfManualWidthValue",
        "filesShelfManualHeightValue",
        "filesShelfEdgeOffsetValue",
        "filesShelfOuterEdgeOffsetValue",
        "filesShelfDockGapValue",
        "filesShelfDragDropAreaCountValue",
        "filesShelfDragDropAreaActivesValue",
        "filesShelfDragDropAreaNamesValue",
        "filesShelfDragDropAreaSymbolsValue",
        "filesShelfAreaTagFiltersValue",
        "filesShelfAreaMonitorConfigsValue",
        "showFilesAreaValue",
        "showNotesAreaValue",
        "filesShelfDragDropAreasEnabledValue",
        "filesShelfDropZonesEnabledValue",
        "notesDirectoryPath",
        "notesDirectorySelectionValue",
        "notesExtensionValue",
        "customNotesExtensionDraftValue",
        "notesAppPathValue",
        "maxNotesCountValue",
        "autoDeleteNotesValue",
        "showScreenshotsShelfValue",
        "screenshotsShelfPrimaryCycleSourcesIndividuallyValue",
        "screenshotsShelfSecondaryCycleSourcesIndividuallyValue",
        "showNewestItemOnRightScreenshotsShelfValue",
        "enableAutoStackScreenshotsDownloadsValue",
        "allowScreenshotsDownloadsStackCreationValue",
        "showScreenshotsAreaValue",
        "showDownloadsAreaValue",
        "screenshotsDownloadsShelfContentModeValue",
        "screenshotsShelfMediaProviderPreferenceValue",
        "screenshotsShelfCustomMediaAppPathValue",
        "screenshotsShelfPrimaryAreaModeValue",
        "screenshotsShelfSecondaryAreaModeValue",
        "screenshotsShelfPrimaryAreaModesValue",
        "screenshotsShelfSecondaryAreaModesValue",
        "screenshotsShelfToggleItemIDsValue",
        "screenshotsShelfInfoItemIDsValue",
        "screenshotsApplicationsValue",
        "downloadsApplicationsValue",
        "screenshotsAreaTagFilterValue",
        "downloadsAreaTagFilterValue",
        "maxScreenshotsCountValue",
        "maxClipboardHistoryFilesValue",
        "maxDownloadsCountValue",
        "maxRecentsCountValue",
        "autoDeleteScreenshotsIntervalValue",
        "autoDeleteDownloadsIntervalValue",
        "autoDeleteScreenshotsFilesValue",
        "autoDeleteDownloadsFilesValue",
        "autoDeleteScreenshotsUnitValue",
        "autoDeleteDownloadsUnitValue",
        "screenshotsDownloadsShelfWidthModeValue",
        "screenshotsDownloadsShelfHeightModeValue",
        "screenshotsDownloadsShelfManualWidthValue",
        "screenshotsDownloadsShelfManualHeightValue",
        "screenshotsDownloadsShelfEdgeOffsetValue",
        "screenshotsDownloadsShelfOuterEdgeOffsetValue",
        "screenshotsDownloadsShelfDockGapValue",
        "screenshotsWidthPercentageValue",
        "screenshotsDirectoryPath",
        "screenshotsDirectorySelectionValue",
        "screenshotsMonitorExcludedFilePatternsTextValue",
        "screenshotsMonitorExcludedSubfolderPatternsTextValue",
        "screenshotsSmartFolderPathValue",
        "downloadsDirectoryPath",
        "downloadsDirectorySelectionValue",
        "downloadsMonitorExcludedFilePatternsTextValue",
        "downloadsMonitorExcludedSubfolderPatternsTextValue",
        "downloadsSmartFolderPathValue",
        "downloadsRecentsExcludedApplicationsTextValue",
        "screenshotsMonitorIncludeSubfoldersValue",
        "screenshotsMonitorFilePatternsIncludeOnlyValue",
        "downloadsMonitorIncludeSubfoldersValue",
        "downloadsMonitorFilePatternsIncludeOnlyValue",
        "screenshotsMonitorSubfolderDepthValue",
        "downloadsMonitorSubfolderDepthValue",
        "showRecentsValue",
        "filterByScreenshotsValue",
        "filterByImagesValue",
        "screenshotsShelfIgnoreListIncludeOnlyValue",
        "screenshotsShelfIgnoreListOnlyDeletesValue",
        "screenshotsShelfIgnoreListText",
        "showScreenshotsShelfIconDecoratorValue",
        "showScreenshotsShelfRecentDotDecoratorValue",
        "showScreenshotsShelfOptimizedBadgeDecoratorValue",
        "showScreenshotsShelfAgeBarDecoratorValue",
        "showLabelScreenshotsShelfValue",
        "showCopyAndFinderButtonsScreenshotsShelfValue",
        "screenshotsExpandShelfOnMouseHoverValue",
        "screenshotsShelfSwipeGestureModeValue",
        "screenshotsShelfHoverExpandModeValue",
        "screenshotsShelfPaginationExpansionLayoutValue",
        "advancedLoggingModeValue",
        "reduceMotionForShelvesValue",
        "sendCrashReportToDeveloperValue",
        "dynamicResizingValue",
        "ignoreDockMagnificationForEnhancedResizingValue",
        "disableFilePreviewsValue",
        "useLegacyPDFKitPreviewerValue",
        "previewNeighbourIconDimmingValue",
        "navigateFoldersOnHoverInFilesShelfValue",
        "disableDragActivationValue",
        "shelfAnimationSpeedValue",
        "iconPreviewDelayValue",
        "previewSizeMultiplierValue",
        "dragAndDropDetectionDelayValue",
        "zoomWindowMultiplierValue",
        "finderReplacementAppsValue",
        "temporaryDropShelvesEnabledValue",
        "temporaryDropShelvesShakeActivationEnabledValue",
        "temporaryDropShelvesModifierActivationEnabledValue",
        "temporaryDropShelvesEmptyModifierShakeEnabledValue",
        "temporaryDropShelvesModifierKeyValue",
        "temporaryDropShelvesShakeSensitivityValue",
        "temporaryDropShelvesDefaultLocationValue",
        "temporaryDropShelvesAddingFilesBehaviorValue",
        "temporaryDropShelvesStyleValue",
        "temporaryDropShelvesLiquidGlassVariantValue",
        "temporaryDropShelvesLiquidGlassTintHexValue",
        "temporaryDropShelvesOpenCompactExpandedValue",
        "temporaryDropShelvesShowThumbnailsValue",
        "temporaryDropShelvesShowIconLabelsValue",
        "temporaryDropShelvesShowAgeBarDecoratorValue",
        "temporaryDropShelvesFadeElementsWhenIdleValue",
        "temporaryDropShelvesLiquidGlassEnabledValue",
        "temporaryDropShelvesIdleElementsAlphaPercentValue",
        "temporaryDropShelvesCompactCollapsedSizeValue",
        "temporaryDropShelvesCompactExpandedSizeValue",
        "temporaryDropShelvesCornerRadiusValue",
        "temporaryDropShelvesCloseDetailAutomaticallyValue",
        "temporaryDropShelvesSnapIntoPlaceValue",
        "temporaryDropShelvesAutomaticallyRetractValue",
        "temporaryDropShelvesCloseWhenEmptyValue",
        "temporaryDropShelvesAutoTuckOnEdgeDragValue",
        "temporaryDropShelvesForgetFloatingPositionAfterTuckValue",
        "temporaryDropShelvesDestinationGridAutoUntuckOnDragValue",
        "temporaryDropShelvesRestoreTuckedOnRelaunchValue",
        "temporaryDropShelvesTuckTargetValue",
        "temporaryDropShelvesDiscardOnRelaunchValue",
        "temporaryDropShelvesRemoveFilesAfterDraggingOutValue",
        "temporaryDropShelvesMoveFilesOnDragInValue",
        "temporaryDropShelvesMoveFilesOnDragOutValue",
        "temporaryDropShelvesDismissWhenEmptyAfterDragOutValue",
        "temporaryDropShelvesTextDropFormatValue",
        "temporaryDropShelvesTextDragOutBehaviorValue",
        "temporaryDropShelvesMonitorIncludeSubfoldersValue",
        "temporaryDropShelvesMonitorClipboardForScreenshotsValue",
        "temporaryDropShelvesMonitorScreenshotsFolderValue",
        "temporaryDropShelvesMonitorDownloadsFolderValue",
        "temporaryDropShelvesMonitorSubfolderDepthValue",
        "temporaryDropShelvesScreenshotsAutoDismissSecondsValue",
        "temporaryDropShelvesDownloadsAutoDismissSecondsValue",
        "temporaryDropShelvesFolderMonitorAutoDismissSecondsValue",
        "temporaryDropShelvesScreenshotsBackgroundBehaviorValue",
        "temporaryDropShelvesScreenshotsDefaultLocationValue",
        "temporaryDropShelvesScreenshotsDirectorySelectionValue",
        "temporaryDropShelvesScreenshotsDirectoryPathValue",
        "temporaryDropShelvesDownloadsBackgroundBehaviorValue",
        "temporaryDropShelvesDownloadsDefaultLocationValue",
        "temporaryDropShelvesDownloadsDirectorySelectionValue",
        "temporaryDropShelvesDownloadsDirectoryPathValue",
        "temporaryDropShelvesFolderMonitorBackgroundBehaviorValue",
        "temporaryDropShelvesFolderMonitorDefaultLocationValue",
        "temporaryDropShelvesMonitorExcludedFilePatternsTextValue",
        "temporaryDropShelvesMonitorExcludedSubfolderPatternsTextValue",
        "temporaryDropShelvesFolderMonitorConfigsValue",
        "dropAreaActivationTriggerValue",
        "dragActivationExcludedApplicationsTextValue",
        "temporaryDropShelvesGestureExcludedApplicationsTextValue",
        "filesShelfAdditionalClipboardNamesTextValue",
        "aiWorkflowEnabledValue",
        "aiWorkflowChatGPTShortcutInstalledValue",
        "aiWorkflowProviderValue",
        "aiWorkflowGeminiAPIKeyValue",
        "aiWorkflowChatGPTShortcutNameValue",
        "ignorePlainTextDropsValue",
        "enableShelfPeekOnDragStartValue",
        "generateThumbnailsValue",
        "preserveShelfThumbnailAspectRatioValue",
        "fetchAndApplyFaviconsValue",
        "shelfFilenameShadowEnabledValue",
        "compactShelfListCardsValue",
        "shelfChromeHideWhenIdleValue",
        "iconSizeValue",
        "shelfUtilityButtonScalePercentValue",
        "shelfFilenameFontSizeValue",
        "shelfFilenameAlphaPercentValue",
        "filesShelfBottomIconSpacingPercentValue",
        "filesShelfVerticalIconSpacingPercentValue",
        "shelfChromeTintAlphaPercentValue",
        "shelfEmptyStateAlphaMultiplierPercentValue",
        "shelfFilenameFontWeightValue",
        "shelfChromeTintColorHexValue",
        "kestrupAutoHideDelayOffsetValue",
        "dockAutoHideTimeModifierValue",
        "disableDockAutoHideDelayValue",
        "convertWebpValue",
        "autoOptimiseValue",
        "showHintsScreenshotsShelfValue",
        "showHintsFilesShelfValue",
        "showShelfOrnamentScreenshotsShelfValue",
        "showShelfOrnamentFilesShelfValue",
        "disableHintsValue",
        "revealAllShelvesValue",
        "enableShowHideKestrupShortcutValue",
        "enableExpandCollapseShortcutValue",
        "enableRevealKestrupTempHotkeyValue",
    };
    QSet<QString> fromTable;
    for (const SettingDefinition& row : settingsTable()) {
        for (const QString& property : storePropertyNames(row)) {
            EXPECT_FALSE(fromTable.contains(property)) << property.toStdString();
            fromTable.insert(property);
        }
    }
    EXPECT_EQ(fromTable, QSet<QString>(catalogue.begin(), catalogue.end()));
    for (const QString& property : catalogue)
        EXPECT_NE(findSettingByStoreProperty(property), nullptr) << property.toStdString();
}

TEST_F(SettingsTableTest, keyListsByKind) {
    EXPECT_TRUE(settingKeysOfType(SettingType::boolean).contains("debugModeKey"));
    EXPECT_FALSE(settingKeysOfType(SettingType::boolean).contains("maxFilesCount"));
    EXPECT_EQ(settingKeysOfType(SettingType::boolList), QStringList{"filesShelfDragDropAreaActivesPref"});
    // Keys whose readers read them directly have no process-wide value.
    EXPECT_FALSE(keysWithValues().contains("AppTheme"));
    EXPECT_FALSE(keysWithValues().contains("filesShelfDockGapBottomPref"));
    EXPECT_TRUE(keysWithValues().contains("filesShelfDockGapPref"));
    EXPECT_EQ(findSettingValue(u"AppTheme"), nullptr);
    EXPECT_EQ(keysWithValues().size(), allSettingValues().size());
    EXPECT_TRUE(keysWithStoreProperties().contains("AppTheme"));
}

TEST_F(SettingsTableTest, theApiKeyLivesOnlyInTheSecretStore) {
    const SettingDefinition* row = findSetting(u"com.wrenfold.Kestrup.aiWorkflowGeminiAPIKey");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->storage, SettingStorage::secretStore);
    EXPECT_EQ(row->backupKind, std::nullopt);
    EXPECT_FALSE(userDefaultsKeys().contains(row->key.toString()));
    EXPECT_FALSE(SettingsBackup::managedSettingKinds().contains(row->key.toString()));

    Defaults& defaults = Defaults::standard();
    SettingValue<QString>& apiKey = settingValues().aiWorkflowGeminiAPIKey;
    apiKey.set("sk-secret");
    apiKey.writeTo(defaults);
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    // Something stored under the same name in the defaults is never taken.
    defaults.set(row->key.toString(), "from-the-defaults");
    apiKey.reload(defaults);
    EXPECT_EQ(apiKey.get(), "sk-secret");
    EXPECT_EQ(apiKey.read(defaults), std::nullopt);
}

TEST_F(SettingsTableTest, defaultExclusionLists) {
    SettingValues& values = settingValues();
    const QStringList applications = values.screenshotsClipboardExcludedApplicationsPref.defaultValue();
    const QStringList pasteboardTypes = values.screenshotsClipboardExcludedPasteboardTypesPref.defaultValue();
    // The original entries first and unchanged, so that imported settings
    // compare equal; then the password managers of this desktop.
    EXPECT_EQ(applications, (QStringList{"com.agilebits.onepassword", "com.agilebits.onepassword7",
                                         "com.agilebits.onepassword8", "net.antelle.keeweb",
                                         "com.typeit4me.clipping", "1password", "keeweb",
                                         "org.keepassxc.KeePassXC", "com.bitwarden.desktop", "bitwarden"}));
    EXPECT_EQ(pasteboardTypes.size(), 7);
    // The desktop's secret hint is checked by the capture code, not listed.
    EXPECT_FALSE(applications.contains("x-kde-passwordManagerHint"));
    EXPECT_FALSE(pasteboardTypes.contains("x-kde-passwordManagerHint"));
}

} // namespace
} // namespace kestrup
