#pragma once

// The program's one observable model of its settings. The settings window
// binds to its published properties; setters keep each setting's published
// property, process-wide value (setting_values.h) and user-defaults key in
// step and announce the change with one process-wide notification,
// "PreferencesChanged", batched while several settings change together.
//
// The published properties are data: one entry per property name, most of
// them named after a row of the settings table, so the store never spells a
// setting twice; code names them through the constants of
// store_properties.h. Observers connect to `publishedValueChanged`.
//
// The class spans several source files, one per topic:
//   preferences_store.cpp               shared instance, published values, construction
//   preferences_store_announcements.cpp change announcement, batches, debounces, profile auto-save
//   preferences_store_loader.cpp        the pass that re-reads every setting
//   preferences_store_profiles.cpp      the stored settings profiles
//   preferences_store_shelf_sizes.cpp   the per-orientation shelf sizes, their offsets and modes
//   preferences_store_screen_selection.cpp the position mode and the screen of the shelves
//   preferences_store_files_shelf.cpp   the Files shelf's settings: areas, monitors, drop zones, notes
//   preferences_store_screenshots.cpp   the Screenshots & Downloads shelf's settings
//   preferences_store_system.cpp        screens, Dock probes, system application names
//   preferences_store_catalog.cpp       the settings catalog and its CSV export
//   preferences_store_theme.cpp         the shelf edge, shelf theme and app theme
//   preferences_store_maintenance.cpp   clearing the Clipboard History, folders and lists added
//                                       from the settings, storage requests, background refreshes
//   preferences_store_setters.cpp       setters of single settings the operations above call
//   preferences_store_support_mail.cpp  the support mail
//   preferences_store_debug_mode.cpp    advanced logging and the time it was switched on
//   preferences_store_debug_log_export.cpp the diagnostics archive
//   preferences_store_backup_document.cpp the settings backup document
//   preferences_store_hover_gestures.cpp  hover-expand, swipe and pagination modes of the Dock shelves
//   preferences_store_chrome_tint.cpp     the shelves' chrome tint and filename font
//   preferences_store_dock_tuning.cpp     the Dock's auto-hide timing and enhanced resizing
//   preferences_store_full_screen_apps.cpp the full-screen application ignore list
//   preferences_store_appearance.cpp      the shelves' glass, Dock-inspired and opaque looks
//   preferences_store_behaviour.cpp       hide modes, hover, icons, desktop, clipboard capture, folders
//   preferences_store_folders.cpp         the shelves' folders, smart folders, notes accessors
//   preferences_store_drop_shelves.cpp    the drop shelves' activation, look, tucking, files and text
//   preferences_store_drop_shelf_monitors.cpp the drop shelves' background monitors
//   preferences_store_file_manager_apps.cpp the file managers that reveal items instead of the default
//   preferences_store_ai_workflow.cpp     the AI workflow's provider, key and shortcut
//   preferences_store_area_monitors.cpp   the Files shelf's area monitors and drag activation lists
//   preferences_store_diagnostics_actions.cpp the diagnostics log window, export clean-up, release notes
//   preferences_store_clipboard_screenshots.cpp the Clipboard History's screenshots moved to the Trash
//
// Everything runs on the main thread.

#include "app/preferences/settings_backup_failure.h"
#include "app/preferences/settings_profile.h"
#include "app/settings/debug_log_export.h"
#include "app/settings/settings_catalog.h"
#include "app/settings/settings_services.h"
#include "app/settings/store_properties.h"
#include "platform/dispatch/dispatch.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QIcon;

namespace kestrup {

class Defaults;
class PreferencesStore;
struct FilesShelfAreaMonitorConfig;
struct FinderReplacementAppConfig;
enum class FinderReplacementRevealMode;
struct FilesShelfDropZoneConfig;
struct SettingsStorageRequest;
struct TemporaryDropShelfFolderMonitorConfig;
enum class ScreenshotsShelfAreaMode;
enum class SettingsStorageKind;

class StoreOnBackgroundQueue;

inline constexpr char preferencesChangedNotification[] = "PreferencesChanged";

// The edge offsets a shelf allows now, both ends included.
struct ShelfEdgeOffsetRange {
    qint64 m_lower = 0;
    qint64 m_upper = 0;
    bool operator==(const ShelfEdgeOffsetRange& other) const = default;
};

class PreferencesStore : public QObject {
    Q_OBJECT

public:
    // The one store of the program, created on first use with the services
    // the program runs with; it lives until the process ends.
    static PreferencesStore& shared();
    // Makes the shared store with `services` unless it exists already, and
    // returns it; the application frame calls it before the store's first use.
    static PreferencesStore& installShared(SettingsServices services);

    // Builds a store (the construction runs the loader). Tests build their
    // own with fakes; the program only ever uses `shared`.
    explicit PreferencesStore(SettingsServices services, QObject* parent = nullptr);
    ~PreferencesStore() override;

    const SettingsServices& services() const { return m_services; }

    // --- published properties ------------------------------------------------

    // The property's value; invalid for a name the store does not publish.
    QVariant publishedValue(const QString& name) const;
    bool hasPublishedValue(const QString& name) const { return m_published.contains(name); }
    const QVariantMap& publishedValues() const { return m_published; }
    // Tells observers, then sets the property.
    void setPublishedValue(const QString& name, const QVariant& value);
    // Sets it only when it differs (the background probes do this).
    void setPublishedValueIfChanged(const QString& name, const QVariant& value);

    // Typed views of the properties the code itself reads.
    bool publishedBool(const QString& name) const { return publishedValue(name).toBool(); }
    qint64 publishedInt(const QString& name) const { return publishedValue(name).toLongLong(); }
    double publishedDouble(const QString& name) const { return publishedValue(name).toDouble(); }
    QString publishedString(const QString& name) const { return publishedValue(name).toString(); }
    QStringList publishedStringList(const QString& name) const { return publishedValue(name).toStringList(); }
    std::optional<QString> selectedScreenName() const;
    bool isClopAppInstalled() const { return publishedBool(storeproperties::isClopAppInstalled); }

    // --- state ------------------------------------------------------------------

    // True exactly while the loader runs.
    bool isLoading() const { return m_isLoading; }
    bool isApplyingSettingsProfile() const { return m_isApplyingSettingsProfile; }
    int preferencesChangedBatchDepth() const { return m_preferencesChangedBatchDepth; }
    bool hasPendingPreferencesChangedNotification() const {
        return m_hasPendingPreferencesChangedNotification;
    }
    bool shouldDispatchPendingPreferencesChangedAsync() const {
        return m_shouldDispatchPendingPreferencesChangedAsync;
    }

    // --- change announcement ----------------------------------------------------

    // Announces that settings changed, or, inside a batch, records that an
    // announcement is owed.
    void postPreferencesChanged();
    // Runs `body` as one change batch: however many announcements it asks
    // for, the outermost batch delivers at most one, on the main queue when
    // any batch asked for `async`.
    void performPreferencesChangeBatch(bool async, const std::function<void()>& body);
    // The two debounced announcements.
    enum class DebouncedAnnouncement { shelfChromeTint, filesShelfDropZones };
    // Announces once after `delaySeconds`, replacing an announcement still
    // pending in the same slot.
    void schedulePreferencesChangedAfterDelay(DebouncedAnnouncement slot, double delaySeconds);
    bool hasPendingDebouncedAnnouncement(DebouncedAnnouncement slot) const;
    static constexpr double shelfChromeTintPreferencesChangedDebounceSeconds = 0.08;
    static constexpr double filesShelfDropZonesPreferencesChangedDebounceSeconds = 0.22;
    // Writes the current values into the active profile when they differ.
    void autoSaveActiveSettingsProfile();

    // --- the loader ----------------------------------------------------------------

    // Brings every setting back in step with the user defaults. Announces nothing.
    void loadFromUserDefaults();

    // --- settings profiles -----------------------------------------------------------

    const QList<SettingsProfile>& settingsProfiles() const { return m_settingsProfiles; }
    std::optional<QUuid> activeSettingsProfileID() const { return m_activeSettingsProfileID; }
    void setSettingsProfiles(const QList<SettingsProfile>& profiles);
    void setActiveSettingsProfileID(const std::optional<QUuid>& id);
    void loadSettingsProfiles();
    void saveSettingsProfiles();
    std::optional<SettingsProfile> activeSettingsProfile() const;
    std::optional<QUuid> previousActiveSettingsProfileID() const;
    void storePreviousActiveSettingsProfileID(const std::optional<QUuid>& id);
    std::optional<QUuid> settingsProfileExternalDisplayFallbackID() const;
    void storeSettingsProfileExternalDisplayFallbackID(const std::optional<QUuid>& id);
    std::optional<QMap<QString, SettingsProfileValue>> captureCurrentSettingsProfileValues() const;
    bool activeSettingsProfileHasUnsavedChanges() const;

    // --- shelf sizes, areas and screens ------------------------------------------------

    // Reads the per-orientation sizes of both shelves for `side` into their
    // values and published properties. Writes and announces nothing.
    void reloadOrientationDependentShelfSizes(const QString& side);
    // Mirrors the first area's monitor into the single folder-monitor
    // settings (values, properties, keys). Announces nothing.
    void syncFilesMonitorFromAreaConfigs(const QList<FilesShelfAreaMonitorConfig>& configs,
                                         const std::optional<QList<bool>>& activeFlags);
    // Writes both areas' source lists and their first modes. Announces nothing.
    void applyScreenshotsShelfAreaModes(const QList<ScreenshotsShelfAreaMode>& primary,
                                        const QList<ScreenshotsShelfAreaMode>& secondary);
    // Turns on the first area's automatic deletion (30 days) the first time
    // the clipboard history is shown; true when it did so now.
    bool applyClipboardHistoryAutoDeleteDefaultsIfNeeded(bool announce);
    // The stored screen name resolved to a connected screen's name.
    std::optional<QString> resolvedDefaultScreenName() const;

    // --- shelf sizes and offsets, position mode and screen selection ---------------------
    // None of the size and offset operations announces: a change takes effect
    // by refreshing the shelf windows.

    // The shelf's length along its edge for the current side (its width at
    // the bottom, its height at a side): the override, else the manual size,
    // else in automatic mode its window's; none without a window.
    std::optional<double>
    filesShelfLengthAlongEdge(std::optional<qint64> widthOverride = std::nullopt,
                              std::optional<qint64> heightOverride = std::nullopt) const;
    std::optional<double>
    screenshotsDownloadsShelfLengthAlongEdge(std::optional<qint64> widthOverride = std::nullopt,
                                             std::optional<qint64> heightOverride = std::nullopt) const;
    // From -4 to the largest edge offset of the shelf's length, screen and side.
    ShelfEdgeOffsetRange filesShelfEdgeOffsetRange() const;
    ShelfEdgeOffsetRange screenshotsDownloadsShelfEdgeOffsetRange() const;
    ShelfEdgeOffsetRange shelfEdgeOffsetRange(ShelfWindowKind shelf) const;

    // Commits: re-clamp the current published value, store it (value, key)
    // when it changed and refresh the shelf when asked. The edge offset has
    // its plain key only; the outer-edge offset and the Dock gap are written
    // for the current orientation and under the plain key. A Dock gap
    // refreshes both shelves.
    void setFilesShelfEdgeOffset(std::optional<qint64> widthOverride, std::optional<qint64> heightOverride,
                                 bool refresh);
    void setScreenshotsDownloadsShelfEdgeOffset(std::optional<qint64> widthOverride,
                                                std::optional<qint64> heightOverride, bool refresh);
    void setFilesShelfOuterEdgeOffset(bool refresh);
    void setScreenshotsDownloadsShelfOuterEdgeOffset(bool refresh);
    void setFilesShelfDockGap(bool refresh);
    void setScreenshotsDownloadsShelfDockGap(bool refresh);
    // Clamps a requested edge offset, stores it even when unchanged and
    // always refreshes the Files shelf.
    void updateFilesShelfEdgeOffset(qint64 requested);
    // "manual" or "automatic" (any other text). Switching to manual seeds the
    // manual size from the shelf's window; then the offsets and the gap are
    // re-clamped and the shelf refreshed (both shelves for a height mode).
    void setFilesShelfWidthMode(const QString& mode);
    void setFilesShelfHeightMode(const QString& mode);
    void setScreenshotsDownloadsShelfWidthMode(const QString& mode);
    void setScreenshotsDownloadsShelfHeightMode(const QString& mode);
    // Every window of the shelf re-applies its size and position now.
    void applyLiveSizingToShelfWindows(ShelfWindowKind shelf);

    // Stores the mode as given and announces; "Automatic" also puts the
    // placement back to "Bottom" and forgets the chosen screen, "Manual"
    // keeps the chosen screen or adopts the one that shows the shelves.
    void setKestrupPositionMode(const QString& mode);
    // Stores the canonical form of the name (a blank name clears the choice)
    // and moves the shelves to that screen when it is connected. Does not
    // announce.
    void setSelectedScreen(const std::optional<QString>& name);
    // The display name of the connected screen the name stands for, else the
    // name trimmed; none for none or a blank name.
    std::optional<QString> canonicalScreenName(const std::optional<QString>& name) const;
    // The display name of the chosen screen, else of the screen that shows
    // the shelves; none when there is neither.
    std::optional<QString> currentSelectedScreenName() const;

    // --- system probes ------------------------------------------------------------------

    void probeDockAndScreenshotSettings();
    void probeDockAutoHideTiming();
    // Whether work started on a background queue has not reported back yet.
    bool hasPendingProbes() const { return m_pendingProbes > 0; }
    // Lists the ignored and the full-screen applications, sorted; with
    // `showAlert`, shows the full-screen ones half a second later.
    void refreshSystemAppNames(bool showAlert);

    // --- the settings catalog and its CSV export ------------------------------------------

    // Every row of the settings catalog, built now from the user defaults,
    // the process-wide values, the store's application lists and the screens.
    QList<SettingsExportRow> settingsExportRows() const;
    // The catalog's rows of real settings, as settings profiles capture them.
    QList<SettingsExportRow> settingsProfileManagedRows() const;
    // The CSV text of the whole catalog, after the application lists were
    // refreshed. Never fails.
    QString settingsCSVText() const;
    // Asks where to save the CSV text (built first, so the file holds the
    // settings of this moment) and replaces the chosen file atomically; a
    // failed write is only logged.
    void exportSettingsCSV();
    // --- theme, maintenance and support (settings operations) ----------------------------
    // Each keeps the published property, the process-wide value and the key of
    // what it changes in step, in this order, and announces the change once.

    // "Automatic", or the manual edge "Bottom", "Left" or "Right".
    void setShelfEdge(const QString& edge);
    // "transparent", "dockInspired" or "opaque".
    void setShelfTheme(const QString& theme);
    // "System", "Light" or "Dark"; not checked.
    void setAppTheme(const QString& theme);
    // The "always prefer dark mode" switch and the app theme that follows.
    void applyAppTheme(bool alwaysPreferDark);

    // Moves the Clipboard History's files to the Trash and forgets the items
    // kept by reference, after asking.
    void clearClipboardHistory();
    // Asks for a folder and adds it to the favourite folders.
    void chooseFavoriteFolder();
    // Adds a drop-shelf monitor of the folder unless one exists.
    void addDropShelfFolderMonitor(const QUrl& folder);
    // False for a blank entry or one the list holds already (any letter case).
    bool addScreenshotsShelfIgnoreListEntry(const QString& entry);
    // The folders of a storage kind and its count of items kept by reference.
    SettingsStorageRequest storageRequest(SettingsStorageKind kind) const;

    // Runs `body` on a background queue; it hands its results to the main
    // queue itself.
    void runOnBackgroundQueue(std::function<void(const StoreOnBackgroundQueue&)> body);
    void refreshSystemDefaultsInBackground();
    void refreshDockAutoHideInBackground();

    // Opens a new mail to support in the user's mail program.
    void composeSupportMail();
    // Whether the build names a support address; without one the action is hidden.
    static bool supportMailAvailable();

    // Setters of single settings.
    void setDropShelfFolderMonitorConfigs(const QList<TemporaryDropShelfFolderMonitorConfig>& configs);
    void setScreenshotsShelfIgnoreList(const QString& text);
    // The key lives in the Secret Service only.
    void setAIWorkflowGeminiAPIKey(const QString& key);
    // --- hover-expand, swipe and pagination modes of the Dock shelves ---
    // Each trims its text and announces, also when nothing changed. Swiping
    // through visible items forces the same shelf's hover mode to
    // "normalExpand".
    void setFilesShelfSwipeGestureMode(const QString& mode);
    void setScreenshotsShelfSwipeGestureMode(const QString& mode);
    void setFilesShelfHoverExpandMode(const QString& mode);
    void setScreenshotsShelfHoverExpandMode(const QString& mode);
    void setFilesShelfPaginationExpansionLayout(const QString& layout);
    void setScreenshotsShelfPaginationExpansionLayout(const QString& layout);

    // --- the shelves' chrome tint and filename font ---
    // "semibold" or "bold", else "regular"; announces at once.
    void setShelfFilenameFontWeight(const QString& weight);
    // The tint operations write nothing when nothing changes and announce
    // after the tint's debounce. Colours are "#RRGGBB", or empty for none.
    void setShelfChromeTintColorHex(const QString& hex);
    // Clamped to 5...100 (not a number: 5); sets the percentage and the
    // fraction the shelves read.
    void setShelfChromeTintAlphaPercent(double percent);
    void resetShelfChromeTint();
    void resetShelfChromeTintAlpha();

    // --- the Dock's auto-hide timing and enhanced resizing ---
    // Both write the Dock's settings (its simulated domain; without one they
    // are skipped). The delay switch then restarts the program.
    void setDisableDockAutoHideDelay(bool disabled);
    void setDockAutoHideTimeModifier(double modifier);
    void setDynamicResizing(bool enabled);
    void setIgnoreDockMagnificationForEnhancedResizing(bool ignored);

    // --- the full-screen application ignore list ---
    // The alert about applications found in full screen; it can add them.
    void showFullScreenAppsAlert(const QStringList& names);
    // Names as shown (a trailing " [X]" and "<None>" are dropped).
    void addDetectedFullScreenAppsToIgnoreList(const QStringList& names);
    // The built-in names stay.
    void removeAppsFromFullScreenIgnoreList(const QStringList& names);

    // --- the shelves' glass, Dock-inspired and opaque looks ---
    void setDockInspiredStyle(const QString& style);
    void setShelfLiquidGlassEnabled(bool enabled);
    void setShelfLiquidGlassLightVariant(const QString& variant);
    void setShelfLiquidGlassDarkVariant(const QString& variant);
    // 0...200 (not finite: 100); nothing happens when it is unchanged.
    void setShelfDockGlassBlurPercent(double percent);
    void setDropShelfDockGlassBlurPercent(double percent);
    void setShelfLiquidGlassTintHex(const QString& hex);
    void setShelfOpaqueColorHex(const QString& hex);
    void setShelfOpaqueBorderColorHex(const QString& hex);
    // Whether the Dock-inspired theme shows Liquid Glass with a Dock glass
    // variant among the two raw names.
    bool usesDockGlassVariant(const std::optional<QString>& first,
                              const std::optional<QString>& second) const;
    // Has the shelves rebuild their Dock glass (later, on the main queue)
    // when the variant in effect changed to or from a Dock glass variant.
    void refreshDockGlassIfNeeded(const QString& previous, const QString& current, bool isVariantInEffect);
    // The same when the appearance flipped between light and dark.
    void updateDockInspiredGlassVariant(bool wasDark, bool isDark);

    // --- behaviour ---
    // The two hide modes exclude each other: switching one on switches the
    // other off.
    void setEnableKestrupHideMode(bool enabled);
    void setEnableReverseHideMode(bool enabled);
    void setFollowDockAutoHideForKestrup(bool follow);
    // The general flag and both shelves' flags.
    void setExpandShelfOnMouseHover(bool expand);
    void setShowAppIconInDock(bool show);
    void setUpdateAutomatically(bool update);
    // Hiding turns the menu-bar pop-ups on; showing again turns them off and
    // restarts the program. Announces nothing.
    void setHideMenuBarIcon(bool hidden);
    // Writes the file manager's "CreateDesktop" (its simulated domain).
    void setDisableDesktopFeatures(bool disabled);
    void setMonitorClipboardForScreenshots(bool monitor);
    // "history", "screenshotsOnly" or "imagesOnly"; anything else "history".
    void setScreenshotsClipboardCaptureScope(const QString& scope);
    // Texts of entries split at commas, semicolons and line feeds.
    void setScreenshotsClipboardExcludedApplicationsText(const QString& text);
    void setScreenshotsClipboardExcludedPasteboardTypesText(const QString& text);
    void setScreenshotsClipboardExcludedRegexPatternsText(const QString& text);
    // Existing folders only, each once, as standardised paths.
    void setFilesShelfFavoriteFolderPaths(const QStringList& paths);
    void removeFilesShelfFavoriteFolderPath(const QString& path);
    void setFolderNavigationExcludedRootPaths(const QStringList& paths);
    void addFolderNavigationExcludedRoots(const QList<QUrl>& folders);
    // Compared without regard to letter case.
    void removeFolderNavigationExcludedRoots(const QStringList& paths);

    // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---

    // Folder choosers. A selection is "Desktop", "Documents" or "Downloads"
    // (exact), "Other..." (asks for a folder; up to five folders chosen so
    // are remembered, oldest first) or the path of a remembered folder;
    // anything else changes nothing.
    void chooseScreenshotsDirectory(const QString& selection);
    void chooseDownloadsDirectory(const QString& selection);
    // These also take an existing folder that is not remembered, and reload
    // the drop shelves.
    void chooseDropShelfScreenshotsDirectory(const QString& selection);
    void chooseDropShelfDownloadsDirectory(const QString& selection);
    // Moves the Clipboard History into the new storage folder; the notes
    // follow while they use the default folder.
    void chooseFilesDirectory(const QString& selection);
    // Also "Default" or "Same as Files": the notes then follow the storage folder.
    void chooseNotesDirectory(const QString& selection);
    // Areas 0...2 (any other index does nothing); standard names stay names.
    void chooseFilesAreaMonitorDirectory(qint64 area, const QString& selection);
    // After the user confirmed; the remembered folders and the published
    // selection stay.
    void resetScreenshotsDirectory();
    void resetDownloadsDirectory();
    // Asks for a saved search (true: the screenshots one, false: downloads).
    void chooseSmartFolder(bool screenshots);
    // None clears the smart folder.
    void setSmartFolder(const std::optional<QUrl>& url, bool screenshots);
    std::optional<QUrl> notesAppURL() const;
    // The icon its desktop entry names; a null icon without an application.
    QIcon notesAppIcon() const;
    bool isNotesAppUnset() const;
    // "txt", "rtf", "md" or "bike", else "__custom__".
    QString notesExtensionChoice() const;
    // Moves the "Clipboard History" folder found in the earlier folders into
    // the storage folder's ".Kestrup", or item by item into the one already
    // there. Nothing is ever replaced: what cannot move stays where it was
    // and the log says so.
    void migrateClipboardHistoryFolder(const QUrl& filesFolder, const QList<QUrl>& earlierFolders);

    // Drop shelf settings. Each writes property, value and key, then has the
    // drop shelf manager reload; none announces.
    void setTemporaryDropShelvesModifierKey(const QString& key);
    void setTemporaryDropShelvesShakeSensitivity(const QString& sensitivity);
    void setTemporaryDropShelvesDefaultLocation(const QString& location);
    // Always "compact".
    void setTemporaryDropShelvesStyle(const QString& style);
    // Off empties the thumbnail cache first.
    void setTemporaryDropShelvesShowThumbnails(bool show);
    // The deep and the Dock's own glass, and unknown names, give "dockDarkGlass".
    void setTemporaryDropShelvesLiquidGlassVariant(const QString& variant);
    void setTemporaryDropShelvesLiquidGlassTintHex(const QString& hex);
    // Also the dismiss-after-drag-out flag.
    void setTemporaryDropShelvesCloseWhenEmpty(bool close);
    // "dock", else "screenEdge".
    void setTemporaryDropShelvesTuckTarget(const QString& target);
    // Stays off while moving on drag-out is on.
    void setTemporaryDropShelvesRemoveFilesAfterDraggingOut(bool remove);
    // On turns removing after dragging out off.
    void setTemporaryDropShelvesMoveFilesOnDragOut(bool move);
    // "txt", "md", "rtf" or "textClipping" (the default for anything else).
    void setTemporaryDropShelvesTextDropFormat(const QString& format);
    // "plainText" or "file" (the default is "plainText").
    void setTemporaryDropShelvesTextDragOutBehavior(const QString& behavior);
    void setTemporaryDropShelvesGestureExcludedApplicationsText(const QString& text);
    // Publishes the lists only when they changed.
    void refreshSavedDestinationGridShelfSummaries();
    void clearRecentDropShelves();

    // The drop shelves' background monitors; each reloads the drop shelves.
    // Behaviour: "newShelf", else "appendSameShelf".
    void setTemporaryDropShelvesScreenshotsBackgroundBehavior(const QString& behavior);
    void setTemporaryDropShelvesDownloadsBackgroundBehavior(const QString& behavior);
    void setTemporaryDropShelvesFolderMonitorBackgroundBehavior(const QString& behavior);
    void setTemporaryDropShelvesScreenshotsDefaultLocation(const QString& location);
    void setTemporaryDropShelvesDownloadsDefaultLocation(const QString& location);
    void setTemporaryDropShelvesFolderMonitorDefaultLocation(const QString& location);
    void setTemporaryDropShelvesMonitorExcludedFilePatternsText(const QString& text);
    void setTemporaryDropShelvesMonitorExcludedSubfolderPatternsText(const QString& text);
    // An empty list removes the key.
    void
    setTemporaryDropShelvesFolderMonitorConfigs(const QList<TemporaryDropShelfFolderMonitorConfig>& configs);
    void removeTemporaryDropShelfFolderMonitor(const QString& id);
    // Replaces the watched folder with the same id, normalised; none: nothing.
    void updateTemporaryDropShelfFolderMonitor(const TemporaryDropShelfFolderMonitorConfig& config);

    // File managers that reveal items in place of the default one. Entries
    // without a name or an application path are dropped; none announces.
    void setFinderReplacementApps(const QList<FinderReplacementAppConfig>& apps);
    // `application` is a desktop entry; anything else is refused.
    void addFinderReplacementApp(const QUrl& application);
    void removeFinderReplacementApp(const QString& id);
    void setFinderReplacementRevealMode(const QString& id, FinderReplacementRevealMode mode);

    // The AI workflow. "chatGPTShortcut" (exact, trimmed), else "gemini".
    void setAIWorkflowProvider(const QString& provider);
    void setAIWorkflowChatGPTShortcutName(const QString& name);
    // Looks for the shortcut among the user's shortcuts in the background.
    void refreshAIWorkflowChatGPTShortcutInstalled();
    // Opens the installed shortcut, or installs the bundled one and looks
    // again 1.5 s and 4 s later.
    void installOrOpenAIWorkflowChatGPTShortcut();
    // --- Files shelf and Screenshots & Downloads shelf content settings ---
    // (preferences_store_area_monitors.cpp, preferences_store_diagnostics_actions.cpp,
    // preferences_store_clipboard_screenshots.cpp, preferences_store_screenshots.cpp,
    // preferences_store_files_shelf.cpp)

    // The three areas' monitors (padded to three). Nothing is written when
    // neither the list nor the monitor switch it gives would change; the
    // flags stand in for the stored active areas when given.
    void setFilesShelfAreaMonitorConfigs(const QList<FilesShelfAreaMonitorConfig>& configs,
                                         const std::optional<QList<bool>>& activeFlags, bool announce);
    // Any text, stored as given; announces nothing.
    void setDropAreaActivationTrigger(const QString& trigger);
    void setDragActivationExcludedApplicationsText(const QString& text);
    void setFilesShelfAdditionalClipboardNamesText(const QString& text);

    // Removes the three files an export left behind, each failure ignored.
    static void removeDebugLogExportTemporaryFiles(const QString& archive, const QString& csv,
                                                   const QString& plist);
    // Shows the diagnostics log window (made once, then reused).
    void showDiagnosticsLogWindow();
    // What's New when the program runs with its application frame, else the
    // releases page in the browser.
    void openReleaseNotes();

    // Moves the screenshot items of the Clipboard History to the Trash and
    // forgets the screenshot items kept by reference, after asking.
    void clearClipboardHistoryScreenshots();

    // The shelf shown or hidden; restarts the program.
    void setShowScreenshotsShelf(bool shown);
    // Guarded. Hiding the last shown area hides the shelf and restarts.
    void setShowScreenshotsArea(bool shown);
    void setShowDownloadsArea(bool shown);
    void setScreenshotsDownloadsShelfContentMode(const QString& mode);
    void setScreenshotsShelfMediaProviderPreference(const QString& provider);
    void setScreenshotsShelfCustomMediaAppPath(const std::optional<QUrl>& location);
    void chooseScreenshotsShelfCustomMediaApp();
    // Raw mode names; unknown ones and "off" are dropped. The announcement
    // comes on the main queue, after the calendar request when "calendar" is
    // new to the area.
    void setScreenshotsShelfPrimaryAreaModes(const QStringList& modes);
    void setScreenshotsShelfSecondaryAreaModes(const QStringList& modes);
    // Exchanges the areas' sources, visibility and tag filters.
    void swapScreenshotsShelfAreas();
    // The interval is clamped to 1...999; any unit but "hours" is "days".
    void setScreenshotsAutoDelete(bool enabled, qint64 interval, const QString& unit);
    void setDownloadsAutoDelete(bool enabled, qint64 interval, const QString& unit);
    void setScreenshotsApplications(const QStringList& paths);
    void setDownloadsApplications(const QStringList& paths);
    void setScreenshotsShelfInfoItemIDs(const QStringList& ids);
    void setScreenshotsAreaTagFilter(const QList<int>& colours);
    void setDownloadsAreaTagFilter(const QList<int>& colours);
    void setScreenshotsMonitorExcludedFilePatternsText(const QString& text);
    void setScreenshotsMonitorExcludedSubfolderPatternsText(const QString& text);
    void setDownloadsMonitorExcludedFilePatternsText(const QString& text);
    void setDownloadsMonitorExcludedSubfolderPatternsText(const QString& text);
    void setDownloadsRecentsExcludedApplicationsText(const QString& text);
    // The twin of updateFilesShelfEdgeOffset.
    void updateScreenshotsDownloadsShelfEdgeOffset(qint64 requested);

    void setFilesShelfContentMode(const QString& mode);
    // Both reload the settings on the main queue after announcing.
    void setEnableAutoStackFiles(bool enabled);
    void setAllowFilesStackCreation(bool allowed);
    // Moving on drag-out rules out removing: while it is on, removing stays off.
    void setMoveFilesOnDragOut(bool move);
    void setRemoveFileOnDragOut(bool remove);
    void setFilesShelfTextDropFormat(const std::optional<QString>& format);
    void setFilesShelfTextDragOutBehavior(const QString& behavior);
    // The stored count is the number of active areas; guarded.
    void setFilesShelfDragDropAreas(qint64 count, const QStringList& names, const QStringList& symbols,
                                    const std::optional<QList<bool>>& activeFlags, bool announce);
    // Replaces older default symbols once per user-defaults domain; true when
    // it replaced them now.
    bool repairDragDropAreaSymbolsIfNeeded(bool announce);
    // The per-area edits: an area index outside 0...2 is ignored.
    void setFilesShelfAreaTagFilter(qint64 area, const QList<int>& colours);
    void setAreaMonitorEnabled(qint64 area, bool enabled);
    void setAreaClipboardMonitoringEnabled(qint64 area, bool enabled);
    void setAreaLinkedDropZoneID(qint64 area, const std::optional<QString>& id);
    void setAreaIncludeSubfolders(qint64 area, bool include);
    void setAreaExcludedFilePatternsText(qint64 area, const QString& text);
    void setAreaExcludedSubfolderPatternsText(qint64 area, const QString& text);
    void setAreaClipboardExcludedApplicationsText(qint64 area, const QString& text);
    void setAreaClipboardExcludedPasteboardTypesText(qint64 area, const QString& text);
    void setAreaClipboardExcludedRegexPatternsText(qint64 area, const QString& text);
    void resetAreaMonitorConfig(qint64 area, bool keepSwitches);
    // The first eight zones; announced 0.22 s after the last change.
    void setFilesShelfDropZones(const QList<FilesShelfDropZoneConfig>& zones);
    // Lower case, without dots at the ends; an empty result is ignored.
    // Announces nothing.
    void setNotesExtension(const QString& extension);
    void setCustomNotesExtensionDraft(const QString& draft);
    void setNotesAppPath(const std::optional<QUrl>& location);
    void chooseNotesApp();

    // --- advanced logging and the diagnostics export ---------------------------------

    // Switches advanced logging on or off: the published property, the log's
    // debug mode and "debugModeKey", and the time it was switched on. Announces
    // the change.
    void setDebugMode(bool enabled);
    // When advanced logging was switched on; none while it is off. A missing
    // start time is taken from the debug log file (else now) and stored.
    std::optional<QDateTime> debugModeEnabledAt();
    // The earlier of the debug log file's creation and modification dates.
    static std::optional<QDateTime> debugLogFileDate();
    // Whether advanced logging has been on for 48 hours and the user was not
    // reminded of it in this period, or not for 48 hours.
    bool isAdvancedLoggingReminderDue(const QDateTime& now);
    // Deletes the debug log, its archive and the settings export, removes
    // the log folder when nothing visible is left in it and switches advanced
    // logging off. True when every file that existed was removed; otherwise
    // the user is told which were not when `showAlertOnFailure` is set.
    bool disableAndDeleteLogs(bool showAlertOnFailure);
    // The neighbour-icon dimming setting; switching it off brings every
    // dimmed label and icon back at once.
    void setPreviewNeighbourIconDimming(bool enabled);
    // Packs the debug log, the settings (CSV and backup document) and the
    // newest crash reports into a ZIP archive, lets the user save it and then
    // switches advanced logging off. True only when the archive was saved
    // where the user chose. Blocks the main thread while it works.
    bool exportDebugLog(bool quitAfterSave);
    // The settings backup document of the current settings.
    SettingsBackup::Result<QByteArray> makeSettingsBackupDocument();
    // What the export asks of the rest of the program; tests replace it.
    DebugLogExportServices& debugLogExportServices() { return m_debugLogExportServices; }

Q_SIGNALS:
    // Emitted before and after a published property is set.
    void publishedValueWillChange(const QString& name);
    void publishedValueChanged(const QString& name, const QVariant& value);
    void settingsProfilesChanged();
    void activeSettingsProfileIDChanged();
    // The Clipboard History was cleared: the Screenshots & Downloads shelves
    // restart their first area's folder monitors and reload that area.
    void clipboardHistoryCleared();
    // A drop-shelf setting changed: the drop shelves re-read their settings
    // and restart their monitors.
    void dropShelfSettingsChanged();

private:
    void construct();
    void publishFromSettingValues();
    void publishFoldersAndChoices();
    void publishSelectedScreenFromLoader();
    void publishSettingsProfileState();
    dispatch::WorkItem& workItem(DebouncedAnnouncement slot);
    // The tint percentage in the published property and the process-wide
    // values (percentage and both fractions); the key is left alone.
    void publishShelfChromeTintAlphaPercent(double percent);
    void deliverPreferencesChanged();
    // --- shelf sizes and offsets ---
    std::optional<double> shelfLengthAlongEdge(ShelfWindowKind shelf, std::optional<qint64> widthOverride,
                                               std::optional<qint64> heightOverride) const;
    void commitShelfEdgeOffset(ShelfWindowKind shelf, std::optional<qint64> widthOverride,
                               std::optional<qint64> heightOverride, bool refresh);
    enum class AlongEdgeShift { outerEdgeOffset, dockGap };
    void commitShelfAlongEdgeShift(ShelfWindowKind shelf, AlongEdgeShift shift, bool refresh);
    enum class ShelfDimension { width, height };
    void setShelfSizeMode(ShelfWindowKind shelf, ShelfDimension dimension, const QString& mode);
    // applyLiveSizingToShelfWindows through performOnMainThread.
    void refreshShelfSizing(ShelfWindowKind shelf);
    // --- behaviour, Dock tuning and appearance setters ---
    // Saves the user defaults, then asks the frame to restart the program.
    void restartAppAfterSaving(const QString& reason);
    // The ignore list stored and the application lists shown again.
    void storeSystemAppNames(const QStringList& names);
    // The display name of the screen that shows the shelves (currentShelfScreen).
    std::optional<QString> shelfScreenName() const;
    // --- folders, drop shelves and their monitors, file-manager replacements, AI workflow ---
    // The drop shelf manager re-reads its settings (and, asked, refreshes the open shelves).
    void reloadDropShelves(bool refreshShelves = false);
    void applyAIWorkflowChatGPTShortcutInstalled(bool installed);
    // --- Files shelf and Screenshots & Downloads shelf content settings ---
    void updateShelfEdgeOffset(ShelfWindowKind shelf, qint64 requested);
    void setScreenshotsShelfAreaModes(bool primary, const QStringList& modes);
    void setScreenshotsShelfAreaShown(bool primary, bool shown);
    // Changes one area's monitor and stores the three; false for an index
    // outside the areas.
    bool editAreaMonitorConfig(qint64 area, const std::function<void(FilesShelfAreaMonitorConfig&)>& edit);
    // The references to screenshot items removed; how many there were.
    int removeClipboardHistoryScreenshotReferences();

    SettingsServices m_services;
    QVariantMap m_published;

    // Plain fields of the construction, in its order.
    qint64 m_settingsBackupScanGeneration = 0;
    dispatch::WorkItem m_shelfChromeTintPreferencesChangedWorkItem;
    dispatch::WorkItem m_filesShelfDropZonesPreferencesChangedWorkItem;
    int m_preferencesChangedBatchDepth = 0;
    bool m_hasPendingPreferencesChangedNotification = false;
    bool m_shouldDispatchPendingPreferencesChangedAsync = false;
    bool m_isApplyingSettingsProfile = false;
    bool m_isAutoSavingActiveSettingsProfile = false;
    dispatch::WorkItem m_settingsProfileStatusClearWorkItem;
    bool m_isLoading = false;
    int m_pendingProbes = 0;

    QList<SettingsProfile> m_settingsProfiles;
    std::optional<QUuid> m_activeSettingsProfileID;

    DebugLogExportServices m_debugLogExportServices = DebugLogExportServices::defaults();
    // --- Files shelf and Screenshots & Downloads shelf content settings ---
    std::shared_ptr<DiagnosticsLogWindow> m_logStreamWindowController;
};

// What work on a background queue may use of the store: its services, which
// never change, and a way back to the store on the main queue.
class StoreOnBackgroundQueue {
public:
    StoreOnBackgroundQueue(SettingsServices services, QPointer<PreferencesStore> store)
        : m_services(std::move(services)), m_store(std::move(store)) {}
    const SettingsServices& services() const { return m_services; }
    // Runs `apply` on the main queue with the store, unless it is gone by then.
    void onMainQueue(std::function<void(PreferencesStore&)> apply) const;

private:
    SettingsServices m_services;
    QPointer<PreferencesStore> m_store;
};

// Read on a background queue, applied on the main queue: the Dock's
// magnification and auto-hiding and the screenshot tool's thumbnail setting,
// and the Dock's auto-hide delay and time modifier.
void refreshSystemDefaultsMirror(const StoreOnBackgroundQueue& store);
void refreshDockAutoHideMirror(const StoreOnBackgroundQueue& store);

// One line per value ("key=" and its comparison text), sorted and joined with
// line feeds: two sets of values differ exactly when their texts differ.
QString settingsProfileValuesFingerprint(const QMap<QString, SettingsProfileValue>& values);

} // namespace kestrup
