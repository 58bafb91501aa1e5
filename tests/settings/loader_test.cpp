// One loader pass over a fixture of stored settings, checked from a table:
// the process-wide values, the store's published properties and what the
// pass wrote back to the user defaults.

#include "app/foundation/log.h"
#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "platform/paths/paths.h"
#include "tests/settings/settings_test_support.h"
#include "tests/settings/value_text.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrup::test {
namespace {

struct LoaderCase {
    const char* name;
    QVariantMap stored;    // keys stored before the pass
    QVariantMap values;    // key: the process-wide value after the pass
    QVariantMap published; // property: the store's value after the pass
    QVariantMap written;   // key: what the user defaults hold after the pass (invalid: absent)
    // When not empty, a second pass runs after these keys are stored (an
    // invalid value removes the key), and the checks apply to that pass: how
    // a pass treats a key that was there before and is gone now.
    QVariantMap changedBeforeSecondPass{};
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QVariantList bools(std::initializer_list<bool> flags) {
    QVariantList list;
    for (bool flag : flags)
        list.append(flag);
    return list;
}

QVariantList ints(std::initializer_list<int> numbers) {
    QVariantList list;
    for (int number : numbers)
        list.append(number);
    return list;
}

const LoaderCase kCases[] = {
    {"an empty store",
     {},
     {{"kestrupShelfEdgeModePref", "Automatic"},
      {"filesShelfDragDropAreaActivesPref", bools({true, false, false})},
      {"filesShelfDragDropAreaCountPref", 1},
      {"showFilesAreaPref", true},
      {"maxFilesCount", 15}},
     {{storeproperties::appThemeValue, "System"},
      {storeproperties::kestrupShelfEdgeValue, "Automatic"},
      {storeproperties::filesDirectorySelectionValue, "Downloads"},
      {storeproperties::filesDirectoryPath, "$HOME/Downloads"},
      {storeproperties::notesDirectorySelectionValue, "Default"},
      {storeproperties::notesDirectoryPath, "$HOME/Downloads"},
      {storeproperties::screenshotsDirectoryPath, "$HOME/Desktop"},
      {storeproperties::screenshotsSmartFolderPathValue, ""},
      {storeproperties::selectedScreenName, QVariant()},
      {storeproperties::launchAtLoginValue, true},
      {storeproperties::showAppIconInDockValue, true},
      {storeproperties::isClopAppInstalled, false},
      {storeproperties::aiWorkflowGeminiAPIKeyValue, "test-key"},
      {storeproperties::dragActivationExcludedApplicationsTextValue, ""},
      {storeproperties::screenshotsShelfPrimaryAreaModesValue, QStringList{"screenshots"}},
      {storeproperties::screenshotsShelfSecondaryAreaModesValue, QStringList{"downloads"}}},
     {{"filesShelfDragDropAreaSymbolsRepairVersionPref", 1},
      {"kestrupShelfEdgeModePref", "Automatic"},
      {"filesShelfFavoriteFolderPathsPref", QVariantList()},
      {"folderNavigationExcludedRootPathsPref", QVariantList()},
      {"enableReverseHideModePref", QVariant()},
      {"filesShelfDragDropAreaSymbolsPref", QVariant()},
      {"notesDirectory", QVariant()},
      {"defaultScreenName", QVariant()}}},

    // Reveal and hide.
    {"hide mode and reverse hide mode both on",
     {{"enableKestrupHideModePref", true}, {"enableReverseHideModePref", true}},
     {{"enableKestrupHideModePref", true}, {"enableReverseHideModePref", false}},
     {{storeproperties::enableReverseHideModeValue, false},
      {storeproperties::enableKestrupHideModeValue, true}},
     {{"enableReverseHideModePref", false}}},
    {"reverse hide mode alone stays on",
     {{"enableReverseHideModePref", true}},
     {{"enableReverseHideModePref", true}},
     {},
     {{"enableReverseHideModePref", true}}},
    {"reveal values are limited",
     {{"mouseSensitivitySettingPref", -3},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 10},
      {"kestrupHiddenModeDetectThresholdPref", 0},
      {"kestrupHideModeHotAreaThicknessPref", 400},
      {"reverseHideEdgeContactThicknessPref", 40}},
     {{"mouseSensitivitySettingPref", 0.0},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 25.0},
      {"kestrupHiddenModeDetectThresholdPref", 1.0},
      {"kestrupHideModeHotAreaThicknessPref", 160.0},
      {"reverseHideEdgeContactThicknessPref", 32.0}},
     {{storeproperties::mouseSensitivityValue, 0.0}},
     {{"mouseSensitivitySettingPref", -3}}},
    {"reveal values above their ranges",
     {{"mouseSensitivitySettingPref", 250},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 500},
      {"kestrupHideModeHotAreaThicknessPref", 1}},
     {{"mouseSensitivitySettingPref", 100.0},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 200.0},
      {"kestrupHideModeHotAreaThicknessPref", 2.0}},
     {},
     {}},

    // The drag-and-drop areas.
    {"active areas (false, true, false) give two areas whatever the count says",
     {{"filesShelfDragDropAreaActivesPref", bools({false, true, false})},
      {"filesShelfDragDropAreaCountPref", 3}},
     {{"filesShelfDragDropAreaActivesPref", bools({true, true, false})},
      {"filesShelfDragDropAreaCountPref", 2}},
     {{storeproperties::filesShelfDragDropAreaActivesValue, bools({true, true, false})},
      {storeproperties::filesShelfDragDropAreaCountValue, 2}},
     {{"filesShelfDragDropAreaActivesPref", bools({false, true, false})}}},
    {"no active flags and a count of 3 activate every area",
     {{"filesShelfDragDropAreaCountPref", 3}},
     {{"filesShelfDragDropAreaActivesPref", bools({true, true, true})},
      {"filesShelfDragDropAreaCountPref", 3}},
     {},
     {}},
    {"an empty flag list and a count of 7 activate three areas",
     {{"filesShelfDragDropAreaActivesPref", QVariantList()}, {"filesShelfDragDropAreaCountPref", 7}},
     {{"filesShelfDragDropAreaActivesPref", bools({true, true, true})},
      {"filesShelfDragDropAreaCountPref", 3}},
     {},
     {}},
    {"flags that are not all Booleans count as none",
     {{"filesShelfDragDropAreaActivesPref", QVariantList{true, "yes"}},
      {"filesShelfDragDropAreaCountPref", 2}},
     {{"filesShelfDragDropAreaActivesPref", bools({true, true, false})},
      {"filesShelfDragDropAreaCountPref", 2}},
     {},
     {}},
    {"one custom area name",
     {{"filesShelfDragDropAreaNamesPref", QStringList{"Mine"}}},
     {{"filesShelfDragDropAreaNamesPref", QStringList{"Mine", "Area 2", "Area 3"}}},
     {{storeproperties::filesShelfDragDropAreaNamesValue, QStringList{"Mine", "Area 2", "Area 3"}}},
     {}},
    {"older default symbols are upgraded and written back",
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"tray.and.arrow.down", "tray", "tray"}}},
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"doc.on.doc", "tray", "tray"}}},
     {},
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"doc.on.doc", "tray", "tray"}},
      {"filesShelfDragDropAreaSymbolsRepairVersionPref", 1}}},
    {"a custom symbol is padded but not written back",
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"star"}}},
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"star", "tray", "tray"}}},
     {},
     {{"filesShelfDragDropAreaSymbolsPref", QStringList{"star"}}}},

    // Theme and glass.
    {"a glass variant's case name gives the default; a raw value stays",
     {{"ShelfLiquidGlassVariant", "blur"},
      {"ShelfLiquidGlassLightVariant", "clear"},
      {"ShelfLiquidGlassDarkVariant", "dockDark"}},
     {{"ShelfLiquidGlassVariant", "dockClean"},
      {"ShelfLiquidGlassLightVariant", "clear"},
      {"ShelfLiquidGlassDarkVariant", "dockDarkGlass"}},
     {{storeproperties::shelfLiquidGlassVariantValue, "dockClean"}},
     {{"ShelfLiquidGlassVariant", "blur"}}},
    {"glass blur percentages",
     {{"ShelfDockGlassBlurPercent", -5}, {"DropShelfDockGlassBlurPercent", 250}},
     {{"ShelfDockGlassBlurPercent", 0.0}, {"DropShelfDockGlassBlurPercent", 200.0}},
     {},
     {}},
    {"removed glass blur percentages go back to full blur",
     {{"ShelfDockGlassBlurPercent", 40}, {"DropShelfDockGlassBlurPercent", 60}},
     {{"ShelfDockGlassBlurPercent", 100.0}, {"DropShelfDockGlassBlurPercent", 100.0}},
     {{storeproperties::shelfDockGlassBlurPercentValue, 100.0},
      {storeproperties::dropShelfDockGlassBlurPercentValue, 100.0}},
     {{"ShelfDockGlassBlurPercent", QVariant()}},
     {{"ShelfDockGlassBlurPercent", QVariant()}, {"DropShelfDockGlassBlurPercent", "lots"}}},
    {"the app theme is shown as stored",
     {{"AppTheme", "Dark"}},
     {},
     {{storeproperties::appThemeValue, "Dark"}},
     {}},

    // Notes.
    {"notes \"same as files\" in lower case removes both notes keys",
     {{"notesDirectory", "same as files"}, {"customNotesDirectory", "$HOME/elsewhere"}},
     {},
     {{storeproperties::notesDirectoryPath, "$HOME/Downloads"},
      {storeproperties::notesDirectorySelectionValue, "Default"}},
     {{"notesDirectory", QVariant()}, {"customNotesDirectory", QVariant()}}},
    {"notes at a plain path without a custom path",
     {{"notesDirectory", "$HOME/notes-here"}},
     {},
     {{storeproperties::notesDirectoryPath, "$HOME/notes-here"},
      {storeproperties::notesDirectorySelectionValue, "$HOME/notes-here"}},
     {{"notesDirectory", "$HOME/notes-here"}}},
    {"notes in a standard folder",
     {{"notesDirectory", "Documents"}, {"customNotesDirectory", "$HOME/ignored"}},
     {},
     {{storeproperties::notesDirectoryPath, "$HOME/Documents"}},
     {{"customNotesDirectory", "$HOME/ignored"}}},
    {"the older notes extension wins",
     {{"kestrupNotesExtensionPref", "md"}, {"kestrupQuickNotesExtension", "txt"}},
     {{"kestrupNotesExtensionPref", "txt"}},
     {{storeproperties::notesExtensionValue, "txt"},
      {storeproperties::customNotesExtensionDraftValue, "txt"}},
     {}},

    // Forced and older keys.
    {"the files area is always shown",
     {{"showFilesAreaPref", false}},
     {{"showFilesAreaPref", true}},
     {{storeproperties::showFilesAreaValue, true}},
     {{"showFilesAreaPref", false}}},
    {"the newer thumbnail key wins",
     {{"generateThumbnails", true}, {"generateThumbnailsPref", false}},
     {{"generateThumbnailsPref", false}},
     {{storeproperties::generateThumbnailsValue, false}},
     {}},
    {"the older thumbnail key alone",
     {{"generateThumbnails", true}},
     {{"generateThumbnailsPref", true}},
     {},
     {}},
    {"a stored edge without an edge mode means the manual edge",
     {{"kestrupShelfEdgePref", ""}},
     {{"kestrupShelfEdgeModePref", "Manual"}},
     {{storeproperties::kestrupShelfEdgeModeValue, "Manual"}},
     {{"kestrupShelfEdgeModePref", "Manual"}}},
    {"a number under the edge also means the manual edge",
     {{"kestrupShelfEdgePref", 3}},
     {{"kestrupShelfEdgeModePref", "Manual"}},
     {},
     {{"kestrupShelfEdgeModePref", "Manual"}}},
    {"a stored automatic edge mode shows the edge as Automatic",
     {{"kestrupShelfEdgeModePref", "Automatic"}, {"kestrupShelfEdgePref", "Left"}},
     {{"kestrupShelfEdgeModePref", "Automatic"}, {"kestrupShelfEdgePref", "Left"}},
     {{storeproperties::kestrupShelfEdgeValue, "Automatic"}},
     {}},
    {"a manual edge mode shows the saved edge",
     {{"kestrupShelfEdgeModePref", "Manual"}, {"kestrupShelfEdgePref", "Right"}},
     {},
     {{storeproperties::kestrupShelfEdgeValue, "Right"}},
     {}},
    {"hover settings fall back to the shared older keys",
     {{"expandShelfOnMouseHoverPref", true}, {"shelfHoverExpandModePref", " paginationExpand\n"}},
     {{"filesExpandShelfOnMouseHoverPref", true},
      {"screenshotsExpandShelfOnMouseHoverPref", true},
      {"filesShelfHoverExpandModePref", "paginationExpand"},
      {"screenshotsShelfHoverExpandModePref", "paginationExpand"}},
     {},
     {}},
    {"a hover mode in another letter case gives the default",
     {{"filesShelfHoverExpandModePref", "PaginationExpand"}},
     {{"filesShelfHoverExpandModePref", "normalExpand"}},
     {},
     {}},
    {"stack creation falls back to the older shared key",
     {{"allowStackCreationPref", false}},
     {{"allowFilesStackCreationPref", false}, {"allowScreenshotsDownloadsStackCreationPref", false}},
     {},
     {}},

    // Counts, clamps and the "take as" test.
    {"item counts are limited",
     {{"maxFilesCount", 0},
      {"maxNotesCount", 250},
      {"maxScreenshotsCount", 500},
      {"maxRecentsCount", 40},
      {"maxClipboardHistoryFiles", 37}},
     {{"maxFilesCount", 1},
      {"maxNotesCount", 100},
      {"maxScreenshotsCount", 100},
      {"maxRecentsCount", 30},
      {"maxClipboardHistoryFiles", 25}},
     {{storeproperties::maxFilesCountValue, 1}},
     {{"maxFilesCount", 0}}},
    {"more count snapping",
     {{"maxFilesCount", 500}, {"maxRecentsCount", 62}, {"maxClipboardHistoryFiles", 38}},
     {{"maxFilesCount", 100}, {"maxRecentsCount", 50}, {"maxClipboardHistoryFiles", 50}},
     {},
     {}},
    {"an integer under a Bool key is taken as a Bool",
     {{"showFilesShelfPref", 0}, {"enableSoundEffectsPref", 1}},
     {{"showFilesShelfPref", false}, {"enableSoundEffectsPref", true}},
     {{storeproperties::showFilesShelfValue, false}},
     {}},
    {"a Bool under an Int key is taken as a number",
     {{"maxFilesCount", true}, {"maxNotesCount", false}},
     {{"maxFilesCount", 1}, {"maxNotesCount", 1}},
     {},
     {}},
    {"a real under an Int key is cut toward zero",
     {{"maxFilesCount", 42.7}, {"autoDeleteScreenshotsIntervalPref", 0.9}},
     {{"maxFilesCount", 42}, {"autoDeleteScreenshotsIntervalPref", 1}},
     {},
     {}},
    {"a string under Bool, Int and Double keys counts as absent",
     {{"showFilesShelfPref", "no"},
      {"maxFilesCount", "50"},
      {"mouseSensitivitySettingPref", "20"},
      {"showAppIconInDockPref", "yes"},
      {"compactShelfListCardsPref", "yes"}},
     {{"showFilesShelfPref", true},
      {"maxFilesCount", 15},
      {"mouseSensitivitySettingPref", 100.0},
      {"showAppIconInDockPref", true},
      {"compactShelfListCardsPref", false}},
     {},
     {{"maxFilesCount", "50"}}},
    {"NaN gives the lower bound; a blur that is not finite its default",
     {{"mouseSensitivitySettingPref", kNaN},
      {"shelfFilenameFontSizePref", kNaN},
      {"ShelfDockGlassBlurPercent", kInfinity},
      {"DropShelfDockGlassBlurPercent", kNaN}},
     {{"mouseSensitivitySettingPref", 0.0},
      {"shelfFilenameFontSizePref", 7.0},
      {"ShelfDockGlassBlurPercent", 100.0},
      {"DropShelfDockGlassBlurPercent", 100.0}},
     {},
     {}},
    {"huge numbers are held to their ranges",
     {{"maxFilesCount", 1e300},
      {"maxNotesCount", -1e300},
      {"filesShelfEdgeOffsetPref", 9e18},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 1e308},
      {"autoDeleteDownloadsIntervalPref", std::numeric_limits<qint64>::max()}},
     {{"maxFilesCount", 100},
      {"maxNotesCount", 1},
      // Without a screen a quarter of the manual height (69) at the bottom.
      {"filesShelfEdgeOffsetPref", 17},
      {"hiddenEdgeRevealMovementTolerancePercentPref", 200.0},
      {"autoDeleteDownloadsIntervalPref", 999}},
     {},
     {}},
    {"an edge offset below the minimum",
     {{"filesShelfEdgeOffsetPref", -20}, {"screenshotsDownloadsShelfEdgeOffsetPref", -5}},
     {{"filesShelfEdgeOffsetPref", -4}, {"screenshotsDownloadsShelfEdgeOffsetPref", -4}},
     {{storeproperties::filesShelfEdgeOffsetValue, -4}},
     {}},

    // Strings with a value set.
    {"strings outside their sets",
     {{"filesShelfContentModePref", "calendar"},
      {"screenshotsDownloadsShelfContentModePref", "systemToggles"},
      {"filesShelfTextDropFormatPref", "pdf"},
      {"filesShelfTextDragOutBehaviorPref", "File"},
      {"shelfFilenameFontWeightPref", "Bold"},
      {"shelfAnimationSpeedPref", "warp"},
      {"screenshotsClipboardCaptureScopePref", "ScreenshotsOnly"},
      {"temporaryDropShelvesStylePref", "expanded"}},
     {{"filesShelfContentModePref", "files"},
      {"screenshotsDownloadsShelfContentModePref", "screenshotsDownloads"},
      {"filesShelfTextDropFormatPref", "textClipping"},
      {"filesShelfTextDragOutBehaviorPref", "plainText"},
      {"shelfFilenameFontWeightPref", "regular"},
      {"shelfAnimationSpeedPref", "normal"},
      {"screenshotsClipboardCaptureScopePref", "history"},
      {"temporaryDropShelvesStylePref", "compact"}},
     {{storeproperties::shelfFilenameFontWeightValue, "regular"}},
     {{"filesShelfContentModePref", "calendar"}}},
    {"trimmed and lower-cased choices",
     {{"screenshotsShelfMediaProviderPreferencePref", " spotify "},
      {"autoDeleteDownloadsUnitPref", "HOURS"},
      {"aiWorkflowProviderPref", " chatGPTShortcut "},
      {"autoDeleteScreenshotsIntervalPref", 0}},
     {{"screenshotsShelfMediaProviderPreferencePref", "spotify"},
      {"autoDeleteDownloadsUnitPref", "hours"},
      {"aiWorkflowProviderPref", "chatGPTShortcut"},
      {"autoDeleteScreenshotsIntervalPref", 1}},
     {},
     {}},
    {"a media provider in another letter case gives the default",
     {{"screenshotsShelfMediaProviderPreferencePref", "Spotify"}},
     {{"screenshotsShelfMediaProviderPreferencePref", "automatic"}},
     {},
     {}},

    // The Screenshots & Downloads areas.
    {"without lists, the older single source names the first area's mode",
     {{"screenshotsShelfPrimaryAreaModePref", " images "}},
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{"images"}}},
     {{storeproperties::screenshotsShelfPrimaryAreaModesValue, QStringList{"images"}},
      {storeproperties::screenshotsShelfPrimaryAreaModeValue, "images"}},
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{"images"}},
      {"screenshotsShelfPrimaryAreaModePref", "images"}}},
    {"without any area keys, showing recents makes the second area's mode",
     {{"showRecentsPref", true}},
     {{"screenshotsShelfSecondaryAreaModesPref", QStringList{"recents"}}},
     {{storeproperties::screenshotsShelfSecondaryAreaModeValue, "recents"}},
     {}},
    {"a list of only off entries gives an empty area",
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{"off"}}},
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{}}},
     {{storeproperties::screenshotsShelfPrimaryAreaModeValue, "off"}},
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{}}}},
    {"repeats and unknown modes are dropped",
     {{"screenshotsShelfSecondaryAreaModesPref",
       QStringList{"downloads", "downloads", "recents", "nothing"}}},
     {{"screenshotsShelfSecondaryAreaModesPref", QStringList{"downloads", "recents"}}},
     {},
     {}},
    {"the first clipboard history turns on automatic deletion once",
     {{"screenshotsShelfPrimaryAreaModesPref", QStringList{"clipboardHistory"}},
      {"autoDeleteScreenshotsFilesPref", false},
      {"autoDeleteScreenshotsIntervalPref", 5}},
     {{"autoDeleteScreenshotsFilesPref", true},
      {"autoDeleteScreenshotsIntervalPref", 30},
      {"autoDeleteScreenshotsUnitPref", "days"}},
     {{storeproperties::autoDeleteScreenshotsFilesValue, true}},
     {{"autoDeleteScreenshotsFilesPref", true},
      {"autoDeleteScreenshotsIntervalPref", 30},
      {"autoDeleteScreenshotsUnitPref", "days"},
      {"clipboardHistoryAutoDeleteDefaultsAppliedPref", true}}},
    {"after the clipboard-history defaults were applied the user's choice stays",
     {{"screenshotsShelfSecondaryAreaModesPref", QStringList{"clipboardHistory"}},
      {"clipboardHistoryAutoDeleteDefaultsAppliedPref", true},
      {"autoDeleteScreenshotsFilesPref", false}},
     {{"autoDeleteScreenshotsFilesPref", false}},
     {},
     {{"autoDeleteScreenshotsFilesPref", false}}},
    {"area tag filters",
     {{"screenshotsAreaTagFilterPref", ints({1, 6, 6, 9})}, {"downloadsAreaTagFilterPref", 4}},
     {{"screenshotsAreaTagFilterPref", ints({6, 1})}, {"downloadsAreaTagFilterPref", ints({4})}},
     {{storeproperties::screenshotsAreaTagFilterValue, ints({6, 1})}},
     {}},
    {"a single zero tag gives no filter",
     {{"downloadsAreaTagFilterPref", 0}},
     {{"downloadsAreaTagFilterPref", QVariantList()}},
     {},
     {}},

    // Lists.
    {"lists edited as text are trimmed and shown one entry a line",
     {{"dragActivationExcludedApplicationsPref", QStringList{" Mail ", "", "Notes", "Mail"}},
      {"screenshotsShelfIgnoreListPref", QStringList{"*.tmp", "draft*"}}},
     {{"dragActivationExcludedApplicationsPref", QStringList{"Mail", "Notes"}}},
     {{storeproperties::dragActivationExcludedApplicationsTextValue, "Mail\nNotes"},
      {storeproperties::screenshotsShelfIgnoreListText, "*.tmp\ndraft*"}},
     {{"dragActivationExcludedApplicationsPref", QStringList{" Mail ", "", "Notes", "Mail"}}}},
    {"excluded folders are written back in their canonical form",
     {{"folderNavigationExcludedRootPathsPref", QStringList{" ~/work/ ", "$HOME/work", ""}}},
     {{"folderNavigationExcludedRootPathsPref", QStringList{"$HOME/work"}}},
     {},
     {{"folderNavigationExcludedRootPathsPref", QStringList{"$HOME/work"}}}},
    {"a stored empty exclusion list stays empty",
     {{"screenshotsClipboardExcludedApplicationsPref", QStringList{}}},
     {{"screenshotsClipboardExcludedApplicationsPref", QStringList{}}},
     {{storeproperties::screenshotsClipboardExcludedApplicationsTextValue, ""}},
     {{"screenshotsClipboardExcludedApplicationsPref", QStringList{}}}},
    {"subfolder depths",
     {{"downloadsMonitorSubfolderDepthPref", 12}, {"screenshotsMonitorSubfolderDepthPref", -3}},
     {{"downloadsMonitorSubfolderDepthPref", 5}, {"screenshotsMonitorSubfolderDepthPref", 1}},
     {},
     {}},

    // Drop shelves.
    {"moving on drag-out rules out removing after it",
     {{"temporaryDropShelvesMoveFilesOnDragOutPref", true},
      {"temporaryDropShelvesRemoveFilesAfterDraggingOutPref", true}},
     {{"temporaryDropShelvesRemoveFilesAfterDraggingOutPref", false}},
     {},
     {{"temporaryDropShelvesRemoveFilesAfterDraggingOutPref", true}}},
    {"closing empty drop shelves falls back to the older key",
     {{"temporaryDropShelvesDismissWhenEmptyAfterDragOutPref", false}},
     {{"temporaryDropShelvesCloseWhenEmptyPref", false}},
     {},
     {}},

    // Folders.
    {"the Files folder in Documents",
     {{"filesDirectory", "Documents"}},
     {},
     {{storeproperties::filesDirectorySelectionValue, "Documents"},
      {storeproperties::filesDirectoryPath, "$HOME/Documents"}},
     {}},
    {"a custom Files folder",
     {{"filesDirectory", "Other..."}, {"customFilesDirectory", "$HOME/shelf"}},
     {},
     {{storeproperties::filesDirectorySelectionValue, "Other..."},
      {storeproperties::filesDirectoryPath, "$HOME/shelf"}},
     {}},
    {"a custom Files choice without a path keeps the folder",
     {{"filesDirectory", "Other..."}},
     {},
     {{storeproperties::filesDirectoryPath, "$HOME/Downloads"}},
     {}},
    {"an empty Files choice is shown as stored",
     {{"filesDirectory", ""}},
     {},
     {{storeproperties::filesDirectorySelectionValue, ""}},
     {}},
    {"the Screenshots & Downloads folders",
     {{"downloadsDirectory", "Documents"},
      {"screenshotsDirectory", "Other"},
      {"customScreenshotsDirectory", "$HOME/shots"},
      {"downloadsSmartFolderPathPref", "   "},
      {"screenshotsSmartFolderPathPref", "$HOME/Smart.savedSearch"}},
     {},
     {{storeproperties::downloadsDirectoryPath, "$HOME/Documents"},
      {storeproperties::screenshotsDirectoryPath, "$HOME/shots"},
      {storeproperties::screenshotsDirectorySelectionValue, "Other"},
      {storeproperties::downloadsSmartFolderPathValue, ""},
      {storeproperties::screenshotsSmartFolderPathValue, "$HOME/Smart.savedSearch"}},
     {}},
    {"the folder monitor mirrors the first area",
     {{"filesMonitorDirectory", "Documents"}, {"enableFilesMonitorInFilesShelfPref", true}},
     {{"enableFilesMonitorInFilesShelfPref", true}},
     {{storeproperties::enableFilesMonitorValue, true},
      {storeproperties::filesMonitorDirectorySelectionValue, "Documents"},
      {storeproperties::filesMonitorDirectoryPath, "$HOME/Documents"}},
     {{"enableFilesMonitorInFilesShelfPref", true},
      {"filesMonitorDirectory", "Documents"},
      {"customFilesMonitorDirectory", QVariant()}}},
    {"a monitored path is kept as the custom monitor folder",
     {{"filesMonitorDirectory", "$HOME/watched"}},
     {},
     {{storeproperties::filesMonitorDirectoryPath, "$HOME/watched"}},
     {{"customFilesMonitorDirectory", "$HOME/watched"}}},

    // Application.
    {"advanced logging",
     {{"debugModeKey", true}},
     {{"debugModeKey", true}},
     {{storeproperties::advancedLoggingModeValue, true}},
     {}},
};

// The test's name already gives the case's description, so its parameter is
// shown by size only, keeping each line of the test listing short.
void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.stored.size() << " stored, " << c.values.size() + c.published.size() + c.written.size()
        << " checked";
}

QVariant withHome(const QVariant& value, const QString& home) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().replace(QStringLiteral("$HOME"), home);
    case QMetaType::QStringList: {
        QStringList list = value.toStringList();
        for (QString& entry : list)
            entry.replace(QStringLiteral("$HOME"), home);
        return list;
    }
    default:
        return value;
    }
}

class LoaderTest : public SettingsStoreTest {
protected:
    void storeAll(const QVariantMap& entries) {
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            defaults().set(it.key(), withHome(it.value(), home()));
    }
    QVariant expected(const QVariant& value) { return withHome(value, home()); }
};

class LoaderTableTest : public LoaderTest, public ::testing::WithParamInterface<LoaderCase> {};

// One pass (two where the case changes keys in between) gives the case's
// values, published properties and stored keys.
TEST_P(LoaderTableTest, OnePass) {
    const LoaderCase& c = GetParam();
    storeAll(c.stored);
    PreferencesStore& store = makeStore();
    if (!c.changedBeforeSecondPass.isEmpty()) {
        for (auto it = c.changedBeforeSecondPass.constBegin(); it != c.changedBeforeSecondPass.constEnd();
             ++it) {
            if (it.value().isValid())
                defaults().set(it.key(), withHome(it.value(), home()));
            else
                defaults().remove(it.key());
        }
        store.loadFromUserDefaults();
    }

    for (auto it = c.values.constBegin(); it != c.values.constEnd(); ++it)
        EXPECT_TRUE(sameValueText(settingValueVariant(it.key()), expected(it.value())))
            << "value " << it.key().toStdString();
    for (auto it = c.published.constBegin(); it != c.published.constEnd(); ++it) {
        EXPECT_TRUE(store.hasPublishedValue(it.key())) << "property " << it.key().toStdString();
        EXPECT_TRUE(sameValueText(store.publishedValue(it.key()), expected(it.value())))
            << "property " << it.key().toStdString();
    }
    for (auto it = c.written.constBegin(); it != c.written.constEnd(); ++it)
        EXPECT_TRUE(sameValueText(defaults().object(it.key()), expected(it.value())))
            << "stored " << it.key().toStdString();
    EXPECT_FALSE(store.isLoading());
}

// The case's description in UpperCamelCase: "an empty store" runs as
// "Cases/LoaderTableTest.OnePass/AnEmptyStore".
std::string caseName(const ::testing::TestParamInfo<LoaderCase>& caseInfo) {
    std::string name;
    bool upper = true;
    for (const char* p = caseInfo.param.name; *p; ++p) {
        const char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderTableTest, ::testing::ValuesIn(kCases), caseName);

} // namespace
} // namespace kestrup::test

namespace kestrup::test {
namespace {

TEST_F(LoaderTest, AnEmptyStoreLeavesEveryValueAtItsDefault) {
    makeStore();
    // Values the pass derives rather than reads: the built-in drop zones
    // (stored on first start) and the key from the Secret Service.
    const QSet<QString> derived{QStringLiteral("filesShelfDropZonesPref"),
                                QStringLiteral("com.wrenfold.Kestrup.aiWorkflowGeminiAPIKey")};
    for (SettingValueBase* value : allSettingValues()) {
        if (derived.contains(value->key()))
            continue;
        EXPECT_TRUE(sameValueText(value->variant(), value->defaultVariant())) << value->key().toStdString();
    }
    EXPECT_EQ(values().filesShelfDropZonesPref.get().size(), FilesShelfDropZoneConfig::builtInZones().size());
    EXPECT_EQ(values().aiWorkflowGeminiAPIKey.get(), QStringLiteral("test-key"));
    EXPECT_TRUE(values().hideModeInEffect.get() == false);
    EXPECT_TRUE(values().animationsEnabled.get());
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaFractionValue.get(), 0.6);
}

TEST_F(LoaderTest, TheAPIKeyNeverReachesTheUserDefaults) {
    m_apiKey = QStringLiteral("secret-123");
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.publishedString(storeproperties::aiWorkflowGeminiAPIKeyValue), m_apiKey);
    ASSERT_TRUE(defaults().flush());
    QFile file(defaults().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret-123"));
}

TEST_F(LoaderTest, AbsentKeysKeepTheirValueExceptWhereTheyReset) {
    defaults().set(QStringLiteral("maxFilesCount"), 50);
    defaults().set(QStringLiteral("showAppIconInDockPref"), false);
    defaults().set(QStringLiteral("compactShelfListCardsPref"), true);
    defaults().set(QStringLiteral("reduceMotionForShelvesPref"), true);
    defaults().set(QStringLiteral("shelfChromeTintColorHexPref"), QStringLiteral("#FF0000"));
    defaults().set(QStringLiteral("shelfAnimationSpeedPref"), QStringLiteral("fast"));
    defaults().set(QStringLiteral("filesShelfSwipeGestureModePref"),
                   QStringLiteral("swipeThroughVisibleItems"));
    PreferencesStore& store = makeStore();
    EXPECT_FALSE(values().animationsEnabled.get());

    for (const char* key :
         {"maxFilesCount", "showAppIconInDockPref", "compactShelfListCardsPref", "reduceMotionForShelvesPref",
          "shelfChromeTintColorHexPref", "shelfAnimationSpeedPref", "filesShelfSwipeGestureModePref"})
        defaults().remove(QString::fromLatin1(key));
    store.loadFromUserDefaults();

    EXPECT_EQ(values().maxFilesCount.get(), 50);
    EXPECT_TRUE(values().showAppIconInDockPref.get());
    EXPECT_FALSE(values().compactShelfListCardsPref.get());
    EXPECT_FALSE(values().reduceMotionForShelvesPref.get());
    EXPECT_TRUE(values().animationsEnabled.get());
    EXPECT_EQ(values().shelfChromeTintColorHexPref.get(), QString());
    EXPECT_EQ(values().shelfAnimationSpeedPref.get(), QStringLiteral("normal"));
    EXPECT_EQ(values().filesShelfSwipeGestureModePref.get(), QStringLiteral("currentDefault"));
    EXPECT_EQ(store.publishedInt(storeproperties::maxFilesCountValue), 50);
}

TEST_F(LoaderTest, IsLoadingHoldsForTheWholePassWhichAnnouncesNothing) {
    PreferencesChangedCounter announcements;
    PreferencesStore& store = makeStore();
    QList<bool> loadingWhileChanging;
    QObject::connect(&store, &PreferencesStore::publishedValueChanged, [&](const QString&, const QVariant&) {
        loadingWhileChanging.append(store.isLoading());
    });
    store.loadFromUserDefaults();
    ASSERT_FALSE(loadingWhileChanging.isEmpty());
    EXPECT_FALSE(loadingWhileChanging.contains(false));
    EXPECT_FALSE(store.isLoading());
    processEvents();
    EXPECT_EQ(announcements.count(), 0);
}

TEST_F(LoaderTest, DerivedValuesFollowTheirSettings) {
    defaults().set(QStringLiteral("shelfChromeTintAlphaPercentPref"), 1);
    defaults().set(QStringLiteral("enableKestrupHideModePref"), true);
    defaults().set(QStringLiteral("debugModeKey"), true);
    makeStore();
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaPercentPref.get(), 5);
    EXPECT_DOUBLE_EQ(values().shelfChromeTintAlphaFractionValue.get(), 0.05);
    EXPECT_TRUE(values().hideModeInEffect.get());
    EXPECT_TRUE(debugModeEnabled.load());
    defaults().set(QStringLiteral("debugModeKey"), false);
    m_store->loadFromUserDefaults();
    EXPECT_FALSE(debugModeEnabled.load());
}

TEST_F(LoaderTest, EveryPassSetsLaunchAtLoginAndAsksTheOptimiser) {
    m_optimiser->m_installed = true;
    PreferencesStore& store = makeStore();
    EXPECT_EQ(m_launchAtLogin->m_calls, QList<bool>{true});
    EXPECT_TRUE(store.isClopAppInstalled());
    defaults().set(QStringLiteral("launchAppAtLoginPref"), false);
    store.loadFromUserDefaults();
    EXPECT_EQ(m_launchAtLogin->m_calls, (QList<bool>{true, false}));
    EXPECT_FALSE(store.publishedBool(storeproperties::launchAtLoginValue));
}

TEST_F(LoaderTest, TheClipboardHistoryFolderMovesIntoTheFilesFolder) {
    defaults().set(QStringLiteral("filesDirectory"), QStringLiteral("Documents"));
    makeStore();
    ASSERT_EQ(m_migration->m_folders.size(), 1);
    EXPECT_EQ(m_migration->m_folders.first(), QUrl::fromLocalFile(paths::documents()));
    EXPECT_EQ(values().filesFolderURL.get(), QUrl::fromLocalFile(paths::documents()));
}

TEST_F(LoaderTest, FavouriteFoldersThatDoNotExistDropOutAndTheListIsWrittenBack) {
    const QString a = makePath(QStringLiteral("favourites/a"));
    const QString b = makePath(QStringLiteral("favourites/b"));
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    defaults().set(QStringLiteral("filesShelfFavoriteFolderPathsPref"),
                   QStringList{a, QStringLiteral("  ") + a + QStringLiteral(" "), QString(),
                               home() + QStringLiteral("/favourites/missing"), b + QStringLiteral("/")});
    PreferencesStore& store = makeStore();
    EXPECT_EQ(values().filesShelfFavoriteFolderPathsPref.get(), (QStringList{a, b}));
    EXPECT_TRUE(sameValueText(defaults().object(QStringLiteral("filesShelfFavoriteFolderPathsPref")),
                              QStringList{a, b}));
    EXPECT_EQ(store.publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue),
              (QStringList{a, b}));

    // A folder that goes away leaves the list at the next pass.
    ASSERT_TRUE(QDir(b).removeRecursively());
    store.loadFromUserDefaults();
    EXPECT_EQ(values().filesShelfFavoriteFolderPathsPref.get(), QStringList{a});
}

TEST_F(LoaderTest, UndecodableJSONLoadsAsAnEmptyListAndStaysStored) {
    const QByteArray garbage("{ not json");
    for (const char* key :
         {"filesShelfDropZonesPref", "temporaryDropShelvesFolderMonitorConfigsPref",
          "finderReplacementAppsPref", "filesShelfAreaMonitorConfigsPref", "settingsProfilesPref"})
        defaults().set(QString::fromLatin1(key), garbage);
    defaults().set(QStringLiteral("enableFilesMonitorInFilesShelfPref"), true);
    PreferencesStore& store = makeStore();

    EXPECT_TRUE(values().filesShelfDropZonesPref.get().isEmpty());
    EXPECT_TRUE(values().temporaryDropShelvesFolderMonitorConfigsPref.get().isEmpty());
    EXPECT_TRUE(values().finderReplacementAppsPref.get().isEmpty());
    EXPECT_TRUE(store.settingsProfiles().isEmpty());
    // The area monitors fall back to the older single-folder settings.
    const QList<FilesShelfAreaMonitorConfig> monitors = values().filesShelfAreaMonitorConfigsPref.get();
    ASSERT_EQ(monitors.size(), 3);
    EXPECT_TRUE(monitors.first().m_isEnabled);

    store.loadFromUserDefaults();
    for (const char* key :
         {"filesShelfDropZonesPref", "temporaryDropShelvesFolderMonitorConfigsPref",
          "finderReplacementAppsPref", "filesShelfAreaMonitorConfigsPref", "settingsProfilesPref"})
        EXPECT_EQ(defaults().object(QString::fromLatin1(key)).toByteArray(), garbage) << key;
}

TEST_F(LoaderTest, GridShelfSummariesAreReplacedOnlyWhenTheyChange) {
    const QString property = storeproperties::savedDestinationGridShelfSummariesValue;
    PreferencesStore& store = makeStore();
    int changes = 0;
    QObject::connect(&store, &PreferencesStore::publishedValueChanged,
                     [&](const QString& name, const QVariant&) {
                         if (name == property)
                             ++changes;
                     });
    store.loadFromUserDefaults();
    EXPECT_EQ(changes, 0);

    m_dropShelves->m_grids = {QStringLiteral("grid")};
    store.loadFromUserDefaults();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.publishedValue(property).toList(), m_dropShelves->m_grids);
    store.loadFromUserDefaults();
    EXPECT_EQ(changes, 1);
}

TEST_F(LoaderTest, AtMostEightDropZonesAreKept) {
    QList<FilesShelfDropZoneConfig> zones;
    for (int i = 0; i < 10; ++i) {
        FilesShelfDropZoneConfig zone = FilesShelfDropZoneConfig::newZone();
        zone.m_name = QStringLiteral("Zone %1").arg(i);
        zones.append(zone);
    }
    defaults().set(QStringLiteral("filesShelfDropZonesPref"), encodeDropZoneConfigs(zones));
    makeStore();
    const QList<FilesShelfDropZoneConfig> loaded = values().filesShelfDropZonesPref.get();
    ASSERT_EQ(loaded.size(), 8);
    EXPECT_EQ(loaded.last().m_name, QStringLiteral("Zone 7"));
}

TEST_F(LoaderTest, TheStoredScreenResolvesAndItsNameIsWrittenBack) {
    m_screens->m_screens = {{QStringLiteral("Studio Display"), QRectF(0, 0, 2560, 1440), {}, 1},
                            {QStringLiteral("Built-in"), QRectF(2560, 0, 1512, 982), {}, 2}};
    m_screens->m_mainIndex = 0;
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("Screen 2"));
    PreferencesStore& store = makeStore();
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Built-in"));
    EXPECT_EQ(defaults().object(QStringLiteral("defaultScreenName")).toString(), QStringLiteral("Built-in"));

    // A name that matches no screen is shown trimmed and not rewritten.
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("  Projector "));
    store.loadFromUserDefaults();
    EXPECT_EQ(store.selectedScreenName(), QStringLiteral("Projector"));
    EXPECT_EQ(defaults().object(QStringLiteral("defaultScreenName")).toString(),
              QStringLiteral("  Projector "));

    // A blank name selects no screen.
    defaults().set(QStringLiteral("defaultScreenName"), QStringLiteral("   "));
    store.loadFromUserDefaults();
    EXPECT_EQ(store.selectedScreenName(), std::nullopt);
}

TEST_F(LoaderTest, EdgeOffsetsAreLimitedForTheShelfsScreen) {
    // The main screen stands in while no shelf window is shown.
    m_screens->m_screens = {{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), {}, 1}};
    m_screens->m_mainIndex = 0;
    defaults().set(QStringLiteral("filesShelfEdgeOffsetPref"), 500);
    defaults().set(QStringLiteral("filesShelfDockGapPref"), 900);
    PreferencesStore& store = makeStore();
    EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), 225); // a quarter of 900 at the bottom
    EXPECT_EQ(values().filesShelfDockGapPref.get(), 360);    // a quarter of 1440 along the bottom
    EXPECT_EQ(store.publishedInt(storeproperties::filesShelfEdgeOffsetValue), 225);

    // On a side edge the limit is a quarter of the screen's width. A pass
    // takes the side from the values it starts with, so the edge read by one
    // pass places the shelf from the next.
    defaults().set(QStringLiteral("kestrupShelfEdgeModePref"), QStringLiteral("Manual"));
    defaults().set(QStringLiteral("kestrupShelfEdgePref"), QStringLiteral("Left"));
    store.loadFromUserDefaults();
    EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), 225);
    store.loadFromUserDefaults();
    EXPECT_EQ(values().filesShelfEdgeOffsetPref.get(), 360);
}

// --- every row that waits for the loader is read by it ----------------------------

// Rows that start at their default and take their stored value only when a
// pass reads it: a row the loader leaves out never shows what the user chose.
QList<SettingValueBase*> rowsThatWaitForTheLoader() {
    QList<SettingValueBase*> rows;
    for (SettingValueBase* value : allSettingValues()) {
        const SettingDefinition& row = value->definition();
        if (row.init == SettingInit::plain && row.storage == SettingStorage::userDefaults)
            rows.append(value);
    }
    return rows;
}

// Rows a pass sets from something other than their own key, with the reason.
const QHash<QString, const char*> kNotReadFromTheirKey{
    {QStringLiteral("showFilesAreaPref"), "the Files shelf always shows its files area"},
    {QStringLiteral("defaultScreenName"),
     "readers read the key itself; a pass shows and stores the screen it resolves to"},
};

QVariantList numbersBetween(const SettingDefinition& row, bool integral) {
    const double middle = (row.minimum + row.maximum) / 2;
    const QVariantList reals{row.minimum, row.maximum, middle, row.minimum + 1};
    if (!integral)
        return reals;
    QVariantList integers;
    for (const QVariant& real : reals)
        integers.append(qint64(std::floor(real.toDouble())));
    return integers;
}

// Stored values to try for a row, in order; the loader test stores them one
// after the other until the row's value moves away from `baseline`.
QVariantList candidatesFor(const SettingDefinition& row, const QVariant& baseline, const QString& home) {
    const bool ranged = row.minimum != 0 || row.maximum != 0;
    QVariantList candidates;
    switch (row.type) {
    case SettingType::boolean:
        candidates = {!baseline.toBool()};
        break;
    case SettingType::integer:
        if (!row.acceptedValues.empty()) {
            for (const QString& accepted : acceptedValues(row))
                candidates.append(accepted.toLongLong());
        } else {
            candidates = ranged ? numbersBetween(row, true)
                                : QVariantList{baseline.toLongLong() + 1, baseline.toLongLong() - 1};
        }
        break;
    case SettingType::real:
        candidates = ranged ? numbersBetween(row, false)
                            : QVariantList{baseline.toDouble() + 1.5, baseline.toDouble() / 2};
        break;
    case SettingType::string:
        for (const QString& accepted : acceptedValues(row))
            candidates.append(accepted);
        if (row.rule == SettingRule::glassVariant || row.rule == SettingRule::dropShelfGlassVariant) {
            for (const char* raw : EnumRawValues<ShelfLiquidGlassVariant>::rawValues)
                candidates.append(QString::fromLatin1(raw));
        }
        candidates.append(QStringLiteral("Loader probe"));
        break;
    case SettingType::stringList:
        if (row.rule == SettingRule::dragDropAreaNames)
            candidates = {QStringList{"First", "Second", "Third"}};
        else if (row.rule == SettingRule::dragDropAreaSymbols)
            candidates = {QStringList{"star", "star", "star"}};
        else
            candidates = {QStringList{"Loader probe"}, QStringList{home}};
        break;
    case SettingType::boolList:
        candidates = {QVariantList{false, true, true}, QVariantList{true, true, true}};
        break;
    default:
        break; // no plain row of this type yet: the test asks for candidates
    }
    QVariantList differing;
    for (const QVariant& candidate : candidates) {
        if (valueText(candidate) != valueText(baseline))
            differing.append(candidate);
    }
    return differing;
}

// Each row stores a value other than the one an empty store gives, and a pass
// must take it. Rows are tried in rounds, each storing only the rows not yet
// seen to move, so that rows that rule each other out (hide mode and reverse
// hide mode) are each seen alone, and a row whose first value normalises back
// gets its next one.
TEST_F(LoaderTest, EveryRowThatWaitsForTheLoaderIsRead) {
    PreferencesStore& store = makeStore();
    QHash<QString, QVariant> baseline;
    QHash<QString, QVariantList> candidates;
    QList<SettingValueBase*> pending;
    for (SettingValueBase* value : rowsThatWaitForTheLoader()) {
        const QString key = value->key();
        if (kNotReadFromTheirKey.contains(key))
            continue;
        baseline.insert(key, value->variant());
        candidates.insert(key, candidatesFor(value->definition(), value->variant(), home()));
        EXPECT_FALSE(candidates.value(key).isEmpty())
            << "no value to store under \"" << key.toStdString() << "\"";
        pending.append(value);
    }
    ASSERT_GT(pending.size(), 100);
    for (const QString& key : kNotReadFromTheirKey.keys()) {
        const SettingValueBase* value = findSettingValue(key);
        EXPECT_TRUE(value && rowsThatWaitForTheLoader().contains(value)) << key.toStdString();
    }

    // A row out of values keeps storing its last one: by then the rows it
    // rules out have moved and are no longer stored.
    qsizetype rounds = 0;
    for (const QVariantList& values : candidates)
        rounds = std::max(rounds, values.size() + 1);
    for (qsizetype round = 0; round < rounds && !pending.isEmpty(); ++round) {
        const QList<SettingValueBase*> stored = pending;
        resetSettingValuesForTesting();
        for (const QString& key : defaults().dictionaryRepresentation().keys())
            defaults().remove(key);
        for (SettingValueBase* value : stored) {
            const QVariantList& values = candidates[value->key()];
            if (!values.isEmpty())
                defaults().set(value->key(), values.at(std::min(round, values.size() - 1)));
        }
        store.loadFromUserDefaults();
        for (SettingValueBase* value : stored) {
            if (valueText(value->variant()) != valueText(baseline.value(value->key())))
                pending.removeOne(value);
        }
    }
    for (const SettingValueBase* value : pending) {
        QStringList tried;
        for (const QVariant& candidate : candidates.value(value->key()))
            tried.append(valueText(candidate));
        ADD_FAILURE() << "no pass reads \"" << value->key().toStdString() << "\": it stayed "
                      << valueText(baseline.value(value->key())).toStdString() << " with "
                      << tried.join(QStringLiteral(" or ")).toStdString() << " stored";
    }
}

} // namespace
} // namespace kestrup::test
