#pragma once

// The window controller of the Files shelf: one per Files shelf window. It
// holds the whole state of the shelf (its items and areas, its views and
// helper windows, drag and drop-zone state, paging, menus, timers, caches and
// the bookkeeping of trace lines); the operations that read and change that
// state live in topic files (files_window_controller_setup.cpp,
// files_window_controller_placement.cpp, ...), each next to its subject.
//
// Creation only gives every field its starting value: it builds no view,
// starts no timer, observer or monitor and reads no file. Of the outside world
// it reads two settings already loaded (the content mode and the utility
// button scale) and the list of screens.

#include "app/files-shelf/files_shelf_drop_services.h"
#include "app/files-shelf/files_shelf_drop_target.h"
#include "app/files-shelf/files_shelf_icon_metrics.h"
#include "app/files-shelf/files_shelf_menu_titles.h"
#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_shelf_types.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/log.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/shelf_support.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"
#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"
#include "platform/syslog/system_log.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

class QKeyEvent;

namespace kestrup {

class DockSeparatorView;
class Popover;
struct DuplicateSelectionItem;
class IconImageView;
class KestrupShelfAdaptiveGlassView;
class PowerPointMonitor;
struct ShelfMediaPlaybackState;
struct ShelfSystemInfoState;
class ThumbnailCache;

namespace dispatch {
class SerialQueue;
}

class FilesWindowController : public QObject {
public:
    // ---------------------------------------------------------------- types

    using LogMessageType = kestrup::LogMessageType;
    // A registration with an event monitor or a notification centre; the
    // owner removes it by this handle.
    using EventMonitorToken = quint64;
    using ObserverToken = quint64;
    // The identity of an object (a menu, a view): equal only for the same one.
    using ObjectId = const QObject*;

    // The nested value types live in files_shelf_types.h.
    using FilesShelfPagingSection = files_shelf::FilesShelfPagingSection;
    using ThemePreference = files_shelf::ThemePreference;
    using FilesFoldersDeferredMenuKind = files_shelf::FilesFoldersDeferredMenuKind;
    using FilesShelfClipboardContentType = files_shelf::FilesShelfClipboardContentType;
    using ShelfMouseResizeEdge = files_shelf::ShelfMouseResizeEdge;
    using DropZoneShelfLayout = files_shelf::DropZoneShelfLayout;
    using StackUngroupUndoOperation = files_shelf::StackUngroupUndoOperation;
    using ExternalFilesShelfAcceptedHoverState = files_shelf::ExternalFilesShelfAcceptedHoverState;
    using TemporaryDropShelfDragHoverState = files_shelf::TemporaryDropShelfDragHoverState;
    using ShelfAutomaticSnapBorderState = files_shelf::ShelfAutomaticSnapBorderState;
    using ShelfMouseResizeAxes = files_shelf::ShelfMouseResizeAxes;
    using ShelfMouseResizeState = files_shelf::ShelfMouseResizeState;
    using StackMemberActionPayload = files_shelf::StackMemberActionPayload;
    using FilesFoldersDestinationMenuContext = files_shelf::FilesFoldersDestinationMenuContext;
    using FilesFoldersMenuEntry = files_shelf::FilesFoldersMenuEntry;
    using FilesFoldersDirectoryCacheEntry = files_shelf::FilesFoldersDirectoryCacheEntry;
    using FilesShelfAreaMonitorRuntimeConfig = files_shelf::FilesShelfAreaMonitorRuntimeConfig;
    using DropZoneAutoTriggerMonitorRuntimeConfig = files_shelf::DropZoneAutoTriggerMonitorRuntimeConfig;
    using ClipboardMenuPayload = files_shelf::ClipboardMenuPayload;
    using ClipboardImportMenuRequest = files_shelf::ClipboardImportMenuRequest;
    using SingleFileQuickLookPreviewDataSource = files_shelf::SingleFileQuickLookPreviewDataSource;
    using DropZoneSharingDelegate = files_shelf::DropZoneSharingDelegate;
    using TemporarilyHiddenAreaTargetIconState = files_shelf::TemporarilyHiddenAreaTargetIconState;
    using HiddenViewState = files_shelf::HiddenViewState;
    using PagingSectionDirection = files_shelf::PagingSectionDirection;
    using PagingIconSlide = files_shelf::PagingIconSlide;
    // The theme a stored "KestrupTheme" text names; none for any other text.
    static std::optional<ThemePreference> themePreferenceFromStoredText(const QString& text);

    // ------------------------------------------------------------ creation

    explicit FilesWindowController(std::shared_ptr<FilesWindowServices> services = nullptr,
                                   QObject* parent = nullptr);
    // For a window that already exists; the controller owns it from now on.
    // The state starts exactly as with the other constructor.
    explicit FilesWindowController(QWidget* window, std::shared_ptr<FilesWindowServices> services = nullptr,
                                   QObject* parent = nullptr);
    ~FilesWindowController() override;
    FilesWindowController(const FilesWindowController&) = delete;
    FilesWindowController& operator=(const FilesWindowController&) = delete;

    FilesWindowServices& services() { return *m_services; }
    // The shelf window; none until set-up made it.
    QWidget* window() const { return m_window.data(); }

    // --------------------------------------------------------------- seams

    // The central relayout of the shelf's icons. `containerView` none means
    // the visible theme view; `source` names the caller in the trace line.
    void updateIconSizes(QWidget* containerView, const QString& source, bool overrideFlag);
    // One relayout request as a recorder sees it.
    struct RelayoutRequest {
        QPointer<QWidget> m_containerView;
        QString m_source;
        bool m_overrideFlag = false;
    };
    // Tests install a recorder to see every relayout request in order; none
    // removes it.
    void setRelayoutRecorder(std::function<void(const RelayoutRequest&)> recorder);

    // One log line of the Files shelf under the central log rules.
    void log(const QString& message, LogMessageType type = LogMessageType::debug) const;
    // A short message on the shelf; `duration` none keeps it until replaced.
    void showTemporaryMessage(const QString& text, std::optional<double> duration = 1.25,
                              bool isError = false);
    // Replaces the item store from the four stored keys and prunes it.
    void loadStoredFiles();

    // The persisted "hasLaunchedBefore" flag, read and written through the
    // user defaults on each access.
    bool hasLaunchedBefore() const;
    void setHasLaunchedBefore(bool value);

    // ---------------------------------------------------- window set-up

    // Turns the window into the shelf, once (see files_window_controller_setup.cpp).
    void windowDidLoad();
    // Gives the window `frame` (in the program's screen space, origin at the
    // lower left). A frame that is not finite or has no area never reaches
    // the window; false then.
    bool setShelfWindowFrame(const QRectF& frame);
    // The window's frame in the program's screen space; empty without one.
    QRectF shelfWindowFrame() const;
    // The view the shelf's chrome lives in: the window's own.
    QWidget* contentView() const;
    // The drag types the shelf window takes, by their pasteboard names
    // ("public.file-url" first, each once) and as MIME types.
    static QStringList filesShelfDragTypeNames();
    static QStringList filesShelfDragMimeTypes();
    // The MIME types the window was registered for.
    QStringList registeredDragTypes() const { return m_registeredDragTypes; }
    // The settings and appearance announcements set-up observes, in the
    // order they are registered (and so delivered).
    using ServiceAction = void (FilesWindowServices::*)(FilesWindowController&);
    static QList<std::pair<QString, ServiceAction>> settingsObserverTable();
    void removeLocalMouseMonitors();

    // --- header button actions ---
    void showPanel() { services().showPanel(*this); }
    void toggleFilesShelfSearch() { services().toggleFilesShelfSearch(*this); }
    void refreshKestrup() { services().refreshKestrup(*this); }
    void openPreferencesWithTabIndex(int tab) { services().openPreferencesWithTabIndex(*this, tab); }
    void handleFilesShelfClearButton() { services().handleFilesShelfClearButton(*this); }
    void applyExpandedWindow() { services().applyExpandedWindow(*this); }
    void updateAddButtonAppearance(double pointSize) {
        services().updateAddButtonAppearance(*this, pointSize);
    }

    // ------------------------ themes (files_window_controller_theme.cpp)
    // Which of the three theme views shows, and the window's appearance for
    // "AppTheme". The glass and border styling of a shown view goes through
    // the services.
    struct ThemeViews {
        QWidget* m_clear = nullptr;
        QWidget* m_dock = nullptr;
        QWidget* m_opaque = nullptr;
    };
    void applyTheme();
    void applyThemeWithoutChecks();
    void applyShelfAppearanceOnly();
    void applySpecificTheme(const QString& appTheme, ThemePreference theme, bool glassRefresh);
    void applyTemporaryDockThemeIfTransparent(const QString& appTheme);
    void applyTemporaryTransparentThemeUnlessOpaque(const QString& appTheme);
    void applyTemporaryDockTheme(const QString& appTheme);
    void restoreOriginalTheme();
    bool shouldUseTemporaryDockTheme() const;
    void applyTemporaryDockThemeForFilesShelfPagingIfNeeded();
    // The three theme views, or none (with a "Skipping" line) before they exist.
    std::optional<ThemeViews> themeViews(const QString& label);
    static void setNeedsDisplayRecursively(QWidget* view);
    // The stored theme through the mapping every apply uses (unknown texts
    // are the transparent theme), and through the one of the temporary Dock
    // theme (unknown texts are the Dock theme).
    static ThemePreference appliedThemePreference(const QString& stored);
    static ThemePreference temporaryThemePreference(const QString& stored);

    // ---------- corners and dressing (files_window_controller_corner_radius.cpp)
    // The shadow a look asks for under the shelf (drawn by the compositor's
    // window shadow where there is one; kept here as decided).
    struct ShelfLayerShadow {
        double m_colourAlpha = 1; // black at this alpha
        double m_opacity = 0;
        QPointF m_offset;
        double m_radius = 0;
        bool operator==(const ShelfLayerShadow&) const = default;
    };
    double shelfCornerRadius(const QRectF& frame);
    void updateThemeViewCornerRadius(const QRectF& frame);
    void applyContentCornerRadius(double radius);
    void syncDropZoneCornerRadius();
    void decorateDockThemeView(bool glassRefresh);
    void applyOpaqueBorder();
    // "ShelfOpaqueBorderColorHex" read as the border's colour: spaces and
    // every "#" dropped, the rest hexadecimal; none when it is not a number.
    static std::optional<QColor> opaqueBorderColor(const QString& hex);
    void refreshDockGlassLayout();
    bool targetsDockGlassVariant() const;
    QString dockGlassRefreshStateDescription() const;
    void handleDockLiquidGlassForceShelfRefresh();
    void forceDockLiquidGlassRefresh();
    double contentCornerRadius() const { return m_contentCornerRadius; }
    ShelfLayerShadow dockThemeViewShadow() const { return m_dockThemeViewShadow; }

    // ------------------------------------------------- placement (Dock)

    void positionWindowNextToDock(QWidget* window, const std::optional<Screen>& toScreen,
                                  bool overrideOtherFlags, const QString& source,
                                  bool preserveChromeWhenFrameUnchanged = false,
                                  std::optional<QSizeF> dockSizeOverride = std::nullopt,
                                  bool isDockSettled = true, bool appliesImmediately = false);
    std::optional<Screen> targetScreenForShelf() const;
    std::optional<QString> shelfScreenName(QWidget* window, const std::optional<Screen>& screen) const;
    bool shelfIsOnDockScreen(bool explicitTargetOffDockScreen) const;
    bool isTransientPagingCollapseSuppressed(const QString& source) const;
    void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool preserveChromeWhenFrameUnchanged,
                                 std::optional<QSizeF> dockSizeOverride, bool isDockSettled);
    void resetFilesShelfPagingChromeForRelayout(const QString& source);
    void applyShelfFrame(QWidget* window, const std::optional<QString>& previousEdge, const QString& edge,
                         const QRectF& targetFrame, bool immediate);
    void logScreenInfo(QWidget* window);

    // ------------------------------- relayout pass, icon metrics and paging
    // (files_window_controller_relayout.cpp; the arithmetic is in
    // files_shelf_icon_metrics.h, the header buttons' rules in
    // files_shelf_header_buttons.h). Layout rectangles are in the container's
    // own space: origin at its bottom left, y up.

    // What the icon grid (the notes section, the separators, the areas and
    // their icons) is given by a pass.
    struct IconGridLayoutRequest {
        QPointer<QWidget> m_container;
        QRectF m_rect;
        QString m_source;
        QString m_edge;
        bool m_vertical = false;
        bool m_aroundDock = false;
        bool m_expanded = false;
        bool m_swipe = false;
        // Icons that moved slide from where they were (an in-shelf reorder).
        bool m_isInternalReorder = false;
        bool m_dropPresentationActive = false;
        FilesShelfIconMetrics m_metrics;
        int m_units = 0;
        QList<QUrl> m_notes;
        QList<QUrl> m_otherItems;
        SectionPage m_notesPage;
        QList<QUrl> m_visibleNotes;
        QList<int> m_layoutAreaIndices;
        QHash<QUrl, QRectF> m_previousIconFrames;
        std::optional<PagingIconSlide> m_slideHint;
    };
    // What it reports back: the icons it drew and each laid-out area's page
    // (`areaSectionPage`).
    struct IconGridLayoutResult {
        int m_shownIconCount = 0;
        QMap<int, SectionPage> m_areaPages;
    };
    // Replaces the shelf's own icon grid (tests); none: the shelf's own.
    std::function<IconGridLayoutResult(const IconGridLayoutRequest&)> m_iconGridLayout;
    // Never shown: holds the views a pass removed until they are deleted, so
    // none of them can turn into a window of its own meanwhile.
    std::unique_ptr<QWidget> m_removedShelfContentHolder;

    // The visible theme view: the clear one, else the opaque one, else the
    // Dock-style one.
    QWidget* activeThemeView() const;
    // Removes what a pass drew from a theme view; buttons, separators and the
    // glass parts stay. Removed views go at the next turn of the event loop,
    // so a pass started by a view's own handler never deletes that view.
    void clearShelfContentSubviews(QWidget* themeView);
    bool isFilesShelfOnTargetScreen() const;
    // Dispatched after the header-button constraints change.
    void refreshShelfChromeAfterConstraintChange();
    // The shelf edge and orientation now.
    QString relayoutShelfEdge() const;

    // Per-section paging state.
    bool isMouseInsideContentView() const;
    void setPagingPageIndex(int pageIndex, const FilesShelfPagingSection& section);
    void setPagingPageCount(int pageCount, const FilesShelfPagingSection& section);
    int pagingSectionItemCount(const FilesShelfPagingSection& section);
    bool isPagingSectionPageable(const FilesShelfPagingSection& section);

    // The metrics of a pass, by the names its steps use.
    double adjustedShelfThickness(bool vertical, double height) const;
    int notesCurrentPageIndex(bool expanded, bool swipe) const;
    int notesPageStart(bool expanded, int pageIndex, int perPage, bool swipe) const;
    int areaCurrentPageIndex(bool expanded, int area, bool swipe) const;
    // An area's page for its capacity, its stored index held to the pages.
    SectionPage areaSectionPage(int area, int itemCount, int areaCapacity, bool expanded, bool swipe) const;
    // The settings the metrics read, for the rectangle and items of a pass.
    FilesShelfMetricsInput filesShelfMetricsInput(const QRectF& rect, bool vertical, bool aroundDock,
                                                  bool labelsWanted, const QList<QUrl>& notes,
                                                  const QList<QUrl>& otherItems);
    // --------------------------------------- ornaments and layout memory
    // The separators kept between passes and which of them the last layout
    // placed (files_window_controller_ornaments.cpp).

    // The identifiers by which the placeholder label of an empty area and the
    // hidden-items indicator are found among the container's subviews.
    static constexpr const char* filesAreaPlaceholderLabelIdentifier = "kestrup.filesAreaPlaceholderLabel";
    static constexpr const char* filesHiddenItemsIndicatorIdentifier = "kestrup.filesHiddenItemsIndicator";
    // The separators placed by a layout cycle.
    struct SeparatorParticipants {
        bool m_notesFilesSeparator = false;
        QSet<int> m_areaSeparators;
        friend bool operator==(const SeparatorParticipants&, const SeparatorParticipants&) = default;
    };
    // Opens a separator cycle; with `hideAll` opens none, forgets the last
    // participants and hides every separator.
    void beginSeparatorLayout(bool hideAll);
    // Closes the open cycle, if any, and answers the last completed cycle's
    // participants.
    SeparatorParticipants separatorLayoutParticipants();
    void hideNonParticipatingSeparators(const SeparatorParticipants& participants);
    // The notes/files separator or an area's separator, made on first use,
    // moved into `container`, recorded as taking part; the caller frames it.
    DockSeparatorView* placeNotesFilesSeparator(QWidget* container, bool isHorizontal);
    DockSeparatorView* placeFilesAreaSeparator(QWidget* container, int areaIndex, bool isHorizontal);
    // One "FILES_SHELF_ORNAMENT_DEBUG" trace line.
    void logShelfOrnamentEvent(const QString& event, const QString& detail);

    // ----------------------------------------------------- item icon views
    // The factory of the shelf's icon views (files_window_controller_icon_views.cpp).

    // A ready icon view of `url`, size `iconSize` at (x, y) in its future
    // container's bottom-left space, not yet in any view. Its image comes at
    // once (stack, favicon, cached thumbnail or placeholder); a thumbnail
    // still being made replaces it later.
    IconImageView* makeFilesShelfIconView(const QUrl& url, bool decorateAsRecentNote, bool compactHoverScale,
                                          std::optional<int> areaIndex, double iconSize, double x, double y);
    // Sets `image` on the icon only while it exists and still shows `url`.
    static void applyThumbnailIfCurrent(const QPointer<IconImageView>& icon, const QUrl& url,
                                        const QImage& image);
    // The same for a completion that may expect no URL at all: two absent
    // URLs count as equal. Setting the image re-applies the tag display.
    static void applyThumbnailIfStillCurrent(const QPointer<IconImageView>& icon,
                                             const std::optional<QUrl>& expectedURL, const QImage& image);
    // During an in-shelf reorder, slides an icon whose horizontal position
    // moved by half a point or more from its previous frame to `newFrame`.
    void slideIconFromPreviousFrame(IconImageView* icon, const QUrl& url,
                                    const QHash<QUrl, QRectF>& previousFrames, bool animate,
                                    const QRectF& newFrame);
    // The thumbnail cache the icon views ask; none: the program's shared one.
    ThumbnailCache* m_filesShelfThumbnailCache = nullptr;
    // ------------------------------ icon grid sections and the grid's seams
    // (files_window_controller_grid_sections.cpp)

    // The room the paging chrome took at the ends of a bottom shelf's
    // sections, remembered before the chrome went: answered on a bottom shelf
    // with units to show, else 0; forgotten in every case.
    double consumeBottomPagingSeparatorReserve(bool vertical, bool hasUnits);
    // Points the grid's questions of the services (stacks, areas) at this
    // controller's own operations; done once, when the controller is made.
    void bindIconGridOperations();
    // ------------------------------------------------ drop-target rules
    // The rules over the current settings, asked afresh at each call
    // (files_window_controller_drop_targets.cpp); `urls` none means any
    // dragged files.
    FilesShelfDropTargetRules dropTargetRules() const;
    QList<FilesShelfDropZoneEntry>
    filesShelfDropZoneEntries(const std::optional<QList<QUrl>>& urls = std::nullopt) const;
    bool hasShelfDropZone() const;
    bool hasMultipleFilesShelfAreas() const;
    bool hasMultipleFilesShelfDropTargets() const;
    bool isFilesShelfAreaDropTarget(qint64 areaIndex) const;
    QList<int> filesShelfAreaDropTargetIndices(const QSet<int>& excluded = {}) const;
    std::optional<int> validatedFilesShelfAreaIndex(std::optional<FilesShelfDropTargetIndex> index) const;
    QStringList filesShelfBuiltInDropTargets() const;
    int dropTargetTileCount(const std::optional<QList<QUrl>>& urls = std::nullopt) const;
    std::optional<DropTargetGridLayout>
    dropTargetGridLayout(const std::optional<QList<QUrl>>& urls = std::nullopt) const;
    double dropTargetStripWidth(const std::optional<QList<QUrl>>& urls = std::nullopt) const;
    double compactDropTargetStripWidth(const std::optional<QList<QUrl>>& urls = std::nullopt) const;
    // ------------- names, titles, menu pieces and small rules (files_window_controller_rules.cpp)

    static QString folderDisplayName(const QUrl& url);
    static QString localizedShelfSectionTitle(const QString& title);
    static QString filesShelfAreaMenuTitle(std::optional<int> index);
    static bool isSingleDistinctFile(const QList<QUrl>& urls);
    static QString createFolderFromSelectionMenuTitle(qsizetype selectedCount, bool convert);
    static QString duplicateSelectionMenuTitle(qsizetype count);
    static QList<FilesShelfContentModeMenuEntry> filesShelfContentModeMenuEntries();
    static std::optional<QChar> keyEquivalentForKeyCode(qint64 keyCode);
    static std::optional<MenuKeyEquivalent> menuKeyEquivalentForShortcut(const QString& name);
    static bool isContinuityCameraMenuItem(const menus::MenuEntry& entry);
    // Tells the user once, ever, that the Dock leaves little room: the flag
    // is stored before the alert shows.
    void showWideDockWarningOnce();
    void prewarmSharingServicePicker();
    static std::optional<QString> sanitizedFolderName(const QString& text);
    static bool isInsideFilesShelfStorageFolder(const QUrl& url);
    static QList<QUrl> filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files, int areaIndex);
    // Gives the empty-shelf label the chrome tint at the hint alpha; nothing
    // before the label exists.
    void updateNoFilesLabelColor();
    // The automatic frame with the user's sizes and offsets for `edge`, after
    // the edge's size settings are reloaded.
    QRectF filesShelfFrameOnEdge(const QString& edge, const std::optional<Screen>& screen, bool keepPosition,
                                 const QRectF& automaticFrame, double maximumWidth, double maximumHeight);
    // ------------------------ item store, adding, removal and item limits
    // (files_window_controller_store.cpp, _add.cpp, _removal.cpp; the model
    // itself is files_shelf_store.h, working on the fields below.)

    // The store over this controller's item fields, made on first use.
    FilesShelfStore& store();
    // Prunes, then writes "KestrupFiles", "KestrupApps", the area assignments
    // and the added dates, in that order.
    void saveStoredFiles();
    QList<int> areaIndicesForFile(const QUrl& url);
    // The area in which `iconView` stands for the item; none for notes and
    // while fewer than two areas are in use.
    std::optional<int> primaryAreaIndexForFile(const IconImageView* iconView, const QUrl& url);
    void assignFileToArea(int area, const QUrl& url);
    void addFileToArea(int area, const QUrl& url);
    QList<int> removeFileFromArea(int area, const QUrl& url);
    void pruneFileAreaAssignments();
    void pruneFilesShelfLocalTagColors();
    void loadFilesShelfAddedDates();
    void pruneFilesShelfAddedDates();
    void syncFilesShelfAddedDates();
    void reconcileExistingIconURLs();
    // When each item was first seen on the shelf (seconds since 1970, by the
    // URL's text), and the items the last reconciliation found new.
    const QHash<QString, double>& filesShelfAddedDatesByURLString() const {
        return m_filesShelfAddedDatesByURLString;
    }
    const QList<QUrl>& lastAddedFiles() const { return m_lastAddedFiles; }
    // Forgets one item everywhere in the store; neither saves nor relayouts.
    void removeStoredFileWithFileURL(const QUrl& url);
    // Takes the items whose files are gone off the shelf and the App Drawer.
    void removeNonExistentFiles(const QString& caller);

    // The one entry through which items reach the shelf: the URL under which
    // the item is on the shelf now, or none when it could not be placed.
    std::optional<QUrl> addFileToShelf(const QUrl& fileURL, const QString& source,
                                       std::optional<int> targetAreaIndex = std::nullopt);
    // The stored entry for the URL: by resolved path, else by equal URL.
    std::optional<QUrl> storedFileURL(const QUrl& fileURL) const;
    // Forgets an entry before it is added again (store, deleted files, areas).
    void forgetStoredFile(const QUrl& fileURL);
    void recordFileHistory(const QString& path);
    // Starts the cloud check of the item in the background; returns at once.
    void handleCloudPlaceholder(const QUrl& fileURL, bool reportFailure);
    // Tells the user of a failed download, once per path.
    void reportCloudDownloadFailure(const QUrl& fileURL);
    // --- cloud placeholders and downloads
    // Puts the cloud badge on the icon of a file found to be a placeholder and
    // lists the file once, or takes the file off the list and the flag off
    // the icon. Main thread.
    static void applyCloudPlaceholderState(bool isPlaceholder, const QUrl& url, IconImageView* icon);
    // Takes the shelf's message down when `text` is the one still shown.
    void dismissTemporaryMessageIfShown(const QString& text);
    // --- end of cloud placeholders and downloads

    // True exactly when the item left the shelf completely.
    bool removeFile(const QUrl& fileURL, std::optional<int> areaIndex, const QString& caller, bool dontWarn);
    void removeFileWithFileURL(const QUrl& fileURL, const QString& caller, bool dontWarn);
    bool shouldDeleteStoredCopyOnRemoval(const QUrl& fileURL, std::optional<int> areaIndex);
    // Moves dropped shelf items to the Trash; the number moved.
    int moveDroppedFilesToBin(const QList<QUrl>& urls);
    void clearFileHistory();

    void enforceFilesShelfLimits(const std::optional<QList<int>>& areaIndices);
    void enforceFilesShelfLimitsInArea(std::optional<int> areaIndex);
    void trimFilesShelfToLimit(std::optional<int> areaIndex);

    std::unique_ptr<FilesShelfStore> m_store;
    // The image optimiser answered that it is available (asked at most 0.3 s).
    static inline std::atomic<bool> isImageOptimiserAvailable{false};
    // ------------------------------------------------------ stack files
    // (files_window_controller_stacks.cpp; the format is files_shelf_stack_file.h)

    // The stacks folder: "<Files shelf base>/.Kestrup/Stacks".
    QString stacksDirectoryPath() const;
    // A URL with the stack extension (any letter case) directly in the
    // stacks folder.
    bool isStackFile(const QUrl& url) const;
    // A stack file, or anything but a note, an existing folder or an
    // application entry (".desktop", any letter case).
    bool isStackableItem(const QUrl& url) const;
    // Creates the stacks folder with its missing parents; logs a failure.
    bool ensureStacksDirectory() const;
    std::optional<FileStackPayload> readStackPayload(const QUrl& url) const;
    // The members in stored order; strings that are not URLs are skipped.
    QList<QUrl> stackMemberURLs(const QUrl& url) const;
    // Stacks replaced by their members (one level), items that cannot be
    // stacked dropped, each member key once (the first wins).
    QList<QUrl> urlsExpandingStacks(const QList<QUrl>& urls) const;
    // False, writing nothing, with fewer than two usable members.
    bool writeStackFile(const QList<QUrl>& members, const std::optional<QString>& displayName,
                        const QUrl& fileURL) const;
    // A new stack file under a fresh upper-case UUID name; none when nothing
    // was written.
    std::optional<QUrl> createStackFile(const QList<QUrl>& members) const;
    // Deletes a stack file at once (stack files are the shelf's own).
    void removeStackFile(const QUrl& url) const;
    // The title of a shelf item: a stack's name, else "1 file" / "%d files";
    // any other item's file name.
    QString stackDisplayName(const QUrl& url) const;
    // The items split by file area for the layout, over `areaCount` areas
    // (none: the active area count).
    QList<QList<QUrl>> filesByArea(const QList<QUrl>& urls,
                                   std::optional<int> areaCount = std::nullopt) const;
    // The areas of an item as the item store knows them; [0] until set.
    std::function<QList<int>(const QUrl&)> m_areaIndicesForFileProvider;

    // ------------------------------------- grouping and ungrouping stacks
    // (files_window_controller_stacks_grouping.cpp). Every change saves the
    // store and relays out; member files stay where they are on disk.

    // Groups `target` (a stackable shelf item) and `others` into one stack at
    // the target's place; files from outside are added first. A stack target
    // keeps its file and name; other stacks grouped in are deleted. False,
    // the shelf as it was, with fewer than two members whose files exist.
    bool groupFilesIntoStack(const QUrl& target, const QList<QUrl>& others);
    // Replaces a stack on the shelf by its members whose files exist, from
    // its place on and in its area; members already on the shelf stay put.
    bool ungroupStack(const QUrl& stack);
    // Regroups the members of the last ungrouped stack still on the shelf at
    // the stack's former place; true when a stack was made.
    bool undoLastStackUngroup();
    // Takes members out of a stack; with `returnToShelf` they become single
    // items after it, else they leave the shelf. A stack left with fewer than
    // two members dissolves.
    bool removeMembersFromStack(const QList<QUrl>& members, const QUrl& stack, bool returnToShelf);
    QSet<QString> stackMemberKeys(const QList<QUrl>& urls) const;
    // The first stack on the shelf whose members are exactly these.
    std::optional<QUrl> existingStackWithMembers(const QList<QUrl>& urls) const;
    // Where the add operation will hold `url` for `caller`, by its own rule.
    QUrl expectedShelfURL(const QUrl& url, const QString& caller) const;
    // A stack on the shelf that already holds these incoming files, as given
    // or as the add would store them.
    std::optional<QUrl> existingStackMatchingIncomingFiles(const QList<QUrl>& urls,
                                                           const QString& caller) const;
    void reportDuplicateStack(const QUrl& stack, const QString& caller);

    // --------------------------------------------- duplicating shelf items
    // (files_window_controller_duplicate.cpp)

    using DuplicateSelectionItem = kestrup::DuplicateSelectionItem;
    // One record per distinct shelf file the views show (notes, stacks and
    // missing files left out), in the area the view shows it.
    QList<DuplicateSelectionItem> duplicateSelectionItems(const QList<IconImageView*>& iconViews);
    // The same for shelf URLs; `areaOverrides` (by member key) replaces an
    // item's own areas.
    QList<DuplicateSelectionItem>
    duplicateSelectionItemsForURLs(const QList<QUrl>& urls, const QHash<QString, QList<int>>& areaOverrides);
    // Copies each item beside its file under a free name and puts the copy
    // right after it on the shelf, in the record's areas.
    void duplicateShelfItems(QList<DuplicateSelectionItem> items);
    void duplicateSelectedFilesFromMenu();
    // The first free "name Copy.ext", "name Copy 2.ext", ... beside `source`;
    // only a hint: the copy itself is created exclusively.
    static std::optional<QUrl> duplicateDestinationURL(const QUrl& source);

    // ------------------------------------- clipboard history from the menu
    // (files_window_controller_clipboard_history.cpp)

    menus::MenuEntry makeDeleteClipboardHistoryMenuItem();
    void clearClipboardHistoryFromFilesShelfContextMenu();
    // Clears the clipboard history; none: the program's settings store does.
    std::function<void()> m_clearClipboardHistory;

    // The detail text of the "filesShelf.add.stored" trace (_add.cpp).
    QString filesShelfAddTraceDetails(const QString& sourceTag, const QUrl& fileURL);

    // ---------------------------------------- drop-zone resolution
    // (files_window_controller_drop_resolution.cpp)

    // The zone a drop belongs to: `zoneIndex` when it carries one, else what
    // the folder browser and the hover handling recorded near the pointer.
    std::optional<qint64> resolvedDropZoneIndex(std::optional<qint64> zoneIndex) const;
    // Where the pointer is (program space); tests replace it.
    std::function<QPointF()> m_dropPointerLocationProvider;

    // ---------------------------------------------- hide-mode re-evaluation
    // (files_window_controller_hide_mode.cpp)

    // After a programmatic refresh or a change of the stored items: shows,
    // keeps or hides the shelves as the hide rules say now.
    void checkKestrupHideMode();
    // After a drop was processed; `source` names the drop path in the log.
    void reevaluateHideModeAfterDrop(const QString& source);
    // Starts or stops the Dock geometry monitor as the settings say.
    void startMonitoringDockSize();

    // --- areas, element visibility and the selection
    // (files_window_controller_areas.cpp, _element_visibility.cpp,
    // _selection.cpp and _keys.cpp). Area frames are read as the relayout
    // recorded them: in the visible theme view's bottom-left, y-up space.

    // The area whose frame holds `point` (the window content view's own
    // coordinates); frames are tried by ascending index and hold their
    // minimum edges but not their maximum edges.
    std::optional<int> areaIndexAtPoint(const QPointF& point) const;
    int areaIndexAtPointOrZero(const QPointF& point) const;
    // The area a drop at `point` goes to: the area under it when that one
    // takes drops (never another), else with no area under it the first area
    // that takes drops.
    std::optional<int> dropTargetAreaIndexAtPoint(const QPointF& point) const;
    // The area's items in shelf order, notes left out.
    QList<QUrl> storedFilesOfArea(int area);
    // The shown icons of the visible theme view recorded for the area.
    QList<IconImageView*> visibleIconViewsInArea(int area) const;
    // The area's files to hand on: stacks replaced by their members, each
    // path once (exactly as written), missing files left out.
    QList<QUrl> transferURLsOfArea(int area);
    // The titles of the areas holding items, joined by " • ".
    QString nonEmptyFilesShelfAreasSummary();
    // What the area's clipboard capture added (not the watched folder's).
    QList<QUrl> clipboardHistoryItemsInArea(int area);
    QList<QUrl> filesPassingAreaTagFilter(const QList<QUrl>& urls, int area) const;
    // "Tag Filter for <title>" with its submenu; every entry carries the area
    // as its represented object.
    menus::MenuEntry makeAreaTagFilterMenuItem(int area, const QString& title);
    // `tag` 0 clears the filter; a colour in it leaves, any other joins.
    void toggleFilesShelfAreaTagFilterFromMenu(const menus::MenuEntry& sender, int tag);
    void selectAllFilesInArea(const menus::MenuEntry& sender);
    void copyFilesShelfAreaToTemporaryShelf(const menus::MenuEntry& sender);
    void moveFilesShelfAreaToTemporaryShelf(const menus::MenuEntry& sender);
    void sendAreaToTemporaryShelf(int area, bool move);
    void removeAllFilesFromArea(const menus::MenuEntry& sender);
    // False when the area is empty or the confirmation was declined.
    bool removeAllItemsFromArea(int area, const QString& caller, bool confirm);
    // Moves items between areas after an in-shelf drag; saves nothing.
    bool moveFilesToArea(const QList<QUrl>& urls, int target);

    // Every icon view under `view`, depth first; icons inside icons are not
    // searched.
    static QList<IconImageView*> collectIconViews(QWidget* view);
    // Takes the item views and their ornaments out of `view`; header
    // buttons, the settings button and the hidden-items indicator stay.
    void removeShelfItemViews(QWidget* view);
    void hideThemeViewContent(bool remember);
    void unhideThemeViewContent();
    void hideShelfElements();
    bool shouldHideShelfElementsForDropZones() const;
    void hideShelfElementsForDropZones();
    // The zone the pointer hovered last, with its view's screen frame.
    void recordLastHoveredDropZone(qint64 zoneIndex, QWidget* anchorView);

    // The selection: the selected icons in the order they were selected.
    QList<IconImageView*> selectedIcons() const;
    // Every icon view of the three theme views: Dock-style, clear, opaque.
    QList<IconImageView*> allIconViews() const;
    // Called by an icon right after it flipped its own selected state.
    void toggleIconSelection(IconImageView* icon);
    // Selects again, on the icons now in `container`, the files selected
    // before a relayout (one icon per file, the first in view order).
    void restoreIconSelection(QWidget* container, const QList<QUrl>& fileURLs);
    void clearSelectedIcons();
    // Selects or deselects through the icon's own operation; an icon that
    // reports to no shelf is entered into the selection here.
    void setIconViewSelected(IconImageView* icon, bool selected);
    // The standardised paths of the selected icons' files, each once, in
    // selection order.
    QStringList selectedFilePathKeys() const;
    // Bumps the refresh token; on a later turn of the event loop, only when
    // no newer refresh was asked, shows the multi-selection popover for more
    // than one selected icon and closes it otherwise.
    void scheduleMultiSelectionActionsPopoverRefresh();
    void closeMultiSelectionActionsPopover();

    // Keys: Ctrl+Backspace presses the delete overlays, Ctrl+C copies; true
    // when the event was used.
    bool performKeyEquivalent(const QKeyEvent& event);
    // Routes the shelf window's key presses through performKeyEquivalent.
    void installKeyEquivalentHandling();
    // The selected files on the clipboard as file URLs ("Copied N files to
    // Clipboard"); nothing selected leaves the clipboard empty.
    void copyFilesToClipboard();
    void deleteSelectedFiles();
    void performSelectedDeleteOverlayAction();
    void selectAllFiles();
    void deSelectAllFiles();
    IconImageView* iconViewUnderPointer() const;
    // Where the pointer is on the screen (global coordinates); tests
    // replace it.
    std::function<QPoint()> m_selectionPointerLocationProvider;

    // ------------------------------------------------------------ fields
    // Constants keep the specified names; changing state is `m_` + name.

    // Trace rate limits and the external drag lifecycle.
    double m_lastDropShelfDragUpdateDebugAt = 0;
    double m_lastFilesShelfDropAcceptanceDebugAt = 0;
    double m_lastExternalFilesShelfDragSessionDebugAt = 0;
    double m_lastIgnoredStaleExternalFilesShelfDragSessionAt = 0;
    double m_lastExternalFilesShelfDragLifecycleUpdateDebugAt = 0;
    int m_nextExternalFilesShelfDragLifecycleID = 1;
    std::optional<int> m_activeExternalFilesShelfDragLifecycleID;
    std::optional<int> m_activeExternalFilesShelfDragChangeCount;
    std::optional<QString> m_activeExternalFilesShelfDragSignature;
    std::optional<ExternalFilesShelfAcceptedHoverState> m_lastExternalFilesShelfAcceptedHoverState;
    bool m_activeExternalFilesShelfDidPerformDrop = false;
    std::optional<TemporaryDropShelfDragHoverState> m_lastTemporaryDropShelfDragHoverState;
    std::optional<int> m_lastTemporaryDropShelfFallbackCommitChangeCount;

    // Hand-off from a drop shelf.
    std::function<void(const QString&, std::optional<double>, bool)> m_dropShelfMessageBannerHandler;
    std::function<void()> m_dropShelfDropZoneCompletionHandler;
    dispatch::WorkItem m_dropShelfDropZoneCompletionWorkItem;

    // Camera import.
    static constexpr bool enableContinuityCameraImport = true;
    std::optional<int> m_continuityImportTargetAreaIndex;
    int m_continuityRightClickTraceCounter = 0;
    std::optional<int> m_activeContinuityRightClickTraceID;
    QPointer<QWidget> m_continuityMenuReceiverView;
    QPointer<QWidget> m_continuityImportReceiverPanel;
    dispatch::WorkItem m_continuityImportReceiverPanelRetireWorkItem;

    // Pasteboard types, stack files and drag sources.
    static constexpr const char* internalReorderPasteboardType =
        "com.wrenfold.kestrup.files.internal-reorder";
    static constexpr const char* screenshotsDownloadsDragSourcePasteboardType =
        "com.wrenfold.kestrup.screenshots-downloads-drag-source";
    static constexpr const char* stackFileExtension = "kestrupstack";
    std::optional<QList<QUrl>> m_internalReorderPreviewFiles;
    QSet<QUrl> m_internalReorderPreviewDraggedURLs;
    std::optional<QList<QUrl>> m_internalReorderLastStablePreviewFiles;
    QSet<QUrl> m_internalReorderLastStablePreviewDraggedURLs;
    QList<QUrl> m_activeDragSourceShelfURLs;
    QHash<QString, QSet<int>> m_activeDragSourceAreaIndicesByURL;
    bool m_dragStartedWithCommandModifier = false;
    bool m_dragStartedWithOptionModifier = false;
    std::optional<StackMemberActionPayload> m_activeDragSourceStackMember;
    static QSet<QString> ignorableTypes() { return {QStringLiteral("com.apple.finder.sidebarItem")}; }
    std::optional<QString> m_ignoredNextGlobalDragPasteboardSignature;

    // Cloud downloads: the set is read and changed only on the queue.
    QSet<QString> m_cloudDownloadFailureNotifiedPaths;
    static constexpr const char* cloudDownloadFailureQueueLabel =
        "com.wrenfold.kestrup.cloudDownloadFailureQueue.files";
    std::unique_ptr<dispatch::SerialQueue> m_cloudDownloadFailureQueue;

    // Stacks.
    QPointer<IconImageView> m_internalStackDropTargetIcon;
    std::optional<QTransform> m_internalStackDropTargetOriginalTransform;
    double m_internalStackDropTargetOriginalZPosition = 0;
    std::optional<StackUngroupUndoOperation> m_lastStackUngroupUndoOperation;

    // First launch (`hasLaunchedBefore` is the persisted accessor above).
    static constexpr const char* hasLaunchedBeforeKey = "hasLaunchedBefore";
    bool m_hasCompletedFirstLaunchWelcomeAnimation = false;
    bool m_shouldShowFirstLaunchWelcomeLabel = false;
    bool m_isDockHiddenOnFirstLaunch = false;
    QPointer<QWidget> m_onboardingWindow;

    // Observers and screen bookkeeping.
    std::optional<ObserverToken> m_dockObserver;
    // The appearance observation and the frame observation of the Dock-style
    // theme view (an event filter stands for the latter).
    QPointer<QObject> m_appearanceObserver;
    QPointer<QObject> m_frameObserver;
    std::optional<KestrupPhysicalScreenConfiguration> m_lastPhysicalScreenConfiguration;
    std::optional<QString> m_lastScreenParametersEffectiveShelfEdge;
    bool m_didTheDockSizeChange = false;
    bool m_ignoreCallToAdjustWindowForDocksizeOnce = false;
    QHash<QString, QSizeF> m_lastDockSizeForScreen;
    QHash<QString, QString> m_lastKestrupShelfEdgeForScreen;
    std::optional<QString> m_lastScreenWithDockLocalizedName;
    // The first screen at creation; none only when the system reports none.
    std::optional<Screen> m_macDockScreen;
    bool m_manualScreenChanged = false;
    std::optional<Screen> m_selectedScreen;
    static constexpr const char* selectedScreenKey = "defaultScreenName";
    QRectF m_kestrupPositionRect;
    std::optional<Screen> m_lastKnownFilesWindowScreen;

    // Stored items and their history.
    static constexpr const char* storedFilesKey = "KestrupFiles";
    QList<QUrl> m_storedFiles;
    QList<QUrl> m_storedFilesPostIconUpdates;
    QList<QUrl> m_storedAppsPostIconUpdates;
    static constexpr const char* filesShelfAddedDatesDefaultsKey = "KestrupFilesShelfAddedDates";
    QHash<QString, double> m_filesShelfAddedDatesByURLString;
    bool m_hasBootstrappedFilesShelfAddedDates = false;
    QList<QUrl> m_fileHistory;
    QList<QUrl> m_lastDeletedFiles;
    QSet<QString> m_existingIconsURLs;
    QList<QUrl> m_lastAddedFiles;
    std::optional<QUrl> m_latestFilesURL;
    bool m_suspendFileLimitEnforcement = false;

    // Themes.
    QPointer<KestrupShelfAdaptiveGlassView> m_dockThemeView;
    QPointer<KestrupShelfAdaptiveGlassView> m_opaqueThemeView;
    QPointer<QWidget> m_clearThemeView;
    std::optional<QString> m_originalAppTheme;
    std::optional<ThemePreference> m_originalThemePreference;
    bool m_filesShelfPagingTemporarilyUsesDockTheme = false;

    // Shelf chrome: labels, buttons and separators.
    QPointer<QWidget> m_noFilesLabel;
    QPointer<QWidget> m_dottedBorderLayer;
    QPointer<QWidget> m_dropIconView;
    QPointer<QWidget> m_clearKestrupButton;
    QPointer<QWidget> m_expandKestrupButton;
    QPointer<QWidget> m_refreshKestrupButton;
    QPointer<QWidget> m_searchKestrupButton;
    QPointer<QWidget> m_addButton;
    bool m_forceHideAddButtonForTightFileShelfHeight = false;
    QPointer<QWidget> m_filesShelfContentModeCycleButton;
    bool m_isShelfChromeInitialized = false;
    QPointer<DockSeparatorView> m_separatorView;
    QPointer<DockSeparatorView> m_notesFilesSeparatorView;
    QMap<int, QPointer<DockSeparatorView>> m_filesAreaSeparatorViews;
    bool m_notesFilesSeparatorParticipatedInLastLayout = false;
    QSet<int> m_filesAreaSeparatorsParticipatedInLastLayout;
    bool m_isPreparingFilesShelfSeparatorLayout = false;
    bool m_pendingNotesFilesSeparatorParticipatedInLayout = false;
    QSet<int> m_pendingFilesAreaSeparatorLayoutParticipants;
    static constexpr const char* appPanelOpenIcon = "circle.grid.3x3";
    static constexpr const char* appPanelCloseIcon = "circle.grid.3x3.fill";

    // Drop-zone presentation.
    QPointer<QWidget> m_fullShelfDropView;
    QPointer<QWidget> m_dropZonesContainerView;
    QList<QPointer<QWidget>> m_dropZoneViews;
    static constexpr qint64 shelfAreaDropZoneIndexBase = FilesShelfDropTarget::areaIndexBase;
    static constexpr qint64 defaultShelfDropZoneSignatureIndex = FilesShelfDropTarget::defaultTile;
    QList<qint64> m_lastVisibleDropZoneIndices;
    bool m_isShowingDropZoneFallbackOnly = false;
    std::optional<DropZoneShelfLayout> m_lastDropZoneShelfLayout;
    bool m_lastDropZoneIconOnlyMode = false;
    bool m_lastDropZoneInternalAreaStyleMode = false;
    bool m_isNearCursorWrappedDropZonePresentationActive = false;
    static constexpr double nearCursorWrappedDropZonePanelCornerRadius = 18;
    static constexpr double nearCursorWrappedDropZoneCellCornerRadius = 10;
    bool m_isInternalAreaDropTargetPresentationActive = false;
    QSet<int> m_internalAreaDragSourceAreaIndices;
    bool m_wasAddButtonHiddenBeforeInternalAreaDropTargets = false;
    bool m_wereAreaPlaceholdersHiddenBeforeInternalAreaDropTargets = false;
    QHash<ObjectId, TemporarilyHiddenAreaTargetIconState> m_temporarilyHiddenAreaTargetIconStates;
    bool m_isAppDrawerDropPresentationActive = false;
    double m_lastAppDrawerDropDebugAt = 0;

    // Drop zones while dragging out of the shelf.
    QPointer<QWidget> m_dropZonesDragOutContainerView;
    QList<QPointer<QWidget>> m_dropZonesDragOutViews;
    QPointer<QWidget> m_dropZonesDragOutHostWindow;
    QPointer<QWidget> m_dropZonesDragOutFloatingWindow;
    QPointer<QWidget> m_dropZonesDragOutHoverTitleWindow;
    QPointer<QWidget> m_dropZonesDragOutHoveredView;

    // Drop-zone hover and the destination folder browser.
    static constexpr qint64 internalFolderDropBrowserZoneIndex = FilesShelfDropTarget::internalFolder;
    static constexpr double dropZoneFolderBrowserRevealDelay = 0.78;
    static constexpr double dropZoneFolderBrowserNavigateDelay = 0.58;
    static constexpr double dropZoneFolderBrowserBackNavigateExtraDelay = 0.18;
    static constexpr double dropZoneFolderBrowserDismissDelay = 0.35;
    dispatch::WorkItem m_dropZoneFolderBrowserRevealTimer;
    dispatch::WorkItem m_dropZoneFolderBrowserNavigateTimer;
    dispatch::WorkItem m_dropZoneFolderBrowserDismissTimer;
    std::optional<qint64> m_pendingDropZoneHoverIndex;
    std::optional<FilesShelfDropZoneConfig> m_pendingDropZoneHoverConfig;
    QPointer<QWidget> m_pendingDropZoneHoverAnchorView;
    std::optional<qint64> m_lastHoveredDropZoneIndex;
    QPointer<QWidget> m_lastHoveredDropZoneAnchorView;
    std::optional<QRectF> m_lastHoveredDropZoneScreenFrame;
    double m_lastHoveredDropZoneTimestamp = 0;
    QPointer<QWidget> m_dropZoneFolderBrowserWindow;
    QPointer<QWidget> m_dropZoneFolderBrowserView;
    std::optional<qint64> m_dropZoneFolderBrowserZoneIndex;
    std::optional<QUrl> m_dropZoneFolderBrowserRootURL;
    std::optional<QUrl> m_dropZoneFolderBrowserCurrentURL;
    std::optional<FilesShelfDropZoneConfig::ActionType> m_dropZoneFolderBrowserActionType;
    // The row under the pointer: its folder URL.
    std::optional<QUrl> m_dropZoneFolderBrowserLastHoveredEntry;
    QHash<QString, bool> m_dropZoneFolderBrowserChildPresenceCache;
    QHash<qint64, QUrl> m_dropZoneDestinationOverrides;
    QPointer<IconImageView> m_internalFolderDropBrowserAnchorIcon;
    std::optional<QUrl> m_internalFolderDropTargetURL;

    // Drop-zone sharing: kept alive until each share ends.
    QHash<QUuid, std::shared_ptr<DropZoneSharingDelegate>> m_activeDropZoneSharingDelegates;
    // The name of each share's chosen service.
    QHash<QUuid, QString> m_activeDropZoneSharingServices;

    // Areas and area information pills.
    static constexpr const char* fileShelfAreaAssignmentsDefaultsKey = "KestrupFileAreaAssignments";
    static constexpr const char* filesShelfClearButtonRememberedTargetDefaultsKey =
        "filesShelfClearButtonRememberedTargetPref";
    static constexpr const char* filesShelfAreaRemovalConfirmationDontAskAgainDefaultsKey =
        "filesShelfAreaRemovalConfirmationDontAskAgainPref";
    QHash<QString, QList<int>> m_fileShelfAreaAssignments;
    QHash<QString, double> m_recentAreaOnlyRemovalTimestamps;
    QMap<int, QRectF> m_filesShelfAreaFrames;
    QMap<int, QPointer<QWidget>> m_filesAreaInfoPillWindows;
    QMap<int, QPointer<QWidget>> m_filesAreaInfoPillViews;
    QMap<int, bool> m_filesAreaInfoPillShouldShowByArea;
    bool m_isFilesShelfHoveredForAreaInfoPills = false;
    int m_filesAreaInfoPillSuspensionCount = 0;
    static constexpr double filesAreaInfoPillFadeDuration = 0.14;

    // Clipboard capture.
    dispatch::WorkItem m_clipboardTimer;
    int m_lastChangeCount = 0;
    static constexpr const char* filesShelfClipboardManagedItemPrefix = "Clipboard Clip";

    // Search.
    QPointer<QWidget> m_filesShelfSearchPopover;
    QPointer<QObject> m_filesShelfSearchPopoverController;
    QString m_filesShelfSearchQuery;
    QString m_lastRenderedFilesShelfSearchQuery;

    // Window geometry and layout caches.
    std::optional<double> m_originalWindowHeight;
    std::optional<double> m_originalWindowOriginY;
    std::optional<double> m_originalWindowWidth;
    std::optional<double> m_originalWindowOriginX;
    std::optional<double> m_e_originalWindowHeight;
    std::optional<double> m_e_originalWindowOriginY;
    std::optional<double> m_e_originalWindowWidth;
    std::optional<double> m_e_originalWindowOriginX;
    std::optional<bool> m_lastButtonConstraintsVerticalMode;
    std::optional<QString> m_lastButtonConstraintShelfEdge;
    QSizeF m_lastShelfLayoutBoundsSize{0, 0};
    QSizeF m_lastButtonConstraintContentSize{0, 0};
    double m_lastButtonConstraintScaleFactor = 1;
    QString m_lastRenderedFilesShelfContentMode = QStringLiteral("files");
    int m_lastRenderedShelfItemsCountForPreviewSuppression = -1;
    QList<QList<int>> m_lastRenderedFilesShelfAreaTagFilters;
    int m_updateIconSizeCounter = 0;
    int m_maxNormalNotesCount = 0;
    int m_maxNormalFilesCount = 0;
    double m_filesShelfIconSize = 64;
    KestrupShelfIconUpdateBatch m_autoHideRevealIconUpdateBatch;
    int m_suppressFrameObserverIconRefreshDepth = 0;
    double m_lastLiveDockResizeFrameObserverIconRefreshAt = 0;
    dispatch::WorkItem m_pendingLiveDockResizeFrameObserverIconRefreshWorkItem;
    bool m_isKestrupFilesShelfExpandedEarlyCheck = false;
    bool m_legacyExpandStartedWhilePagingExpanded = false;
    int m_filesShelfExpandedStateGeneration = 0;

    // Selection, popovers and previews.
    QList<QPointer<IconImageView>> m_selectedIcons;
    QPointer<QWidget> m_multiSelectionActionsPopover;
    QPointer<QObject> m_multiSelectionActionsPopoverController;
    int m_multiSelectionPopoverRefreshToken = 0;
    QPointer<QWidget> m_selectionRectangle;
    std::optional<QPointF> m_initialPoint;
    dispatch::WorkItem m_shelfMouseDownFrameVerificationWorkItem;
    QPointer<QWidget> m_popover;
    // The first-launch popover (its window is `m_popover`).
    std::unique_ptr<Popover> m_shelfPopover;
    QList<QPointer<QWidget>> m_activePreviews;
    QList<QPointer<QWidget>> m_activePopovers;

    // Event monitors.
    std::optional<EventMonitorToken> m_localKeyMonitorInFiles;
    std::optional<EventMonitorToken> m_localLeftMouseDownMonitorInFiles;
    std::optional<EventMonitorToken> m_localLeftMouseMonitorInFiles;
    std::optional<EventMonitorToken> m_localRightMouseMonitorInFiles;
    std::optional<EventMonitorToken> m_localScrollWheelMonitorInFiles;
    std::optional<EventMonitorToken> m_globalScrollWheelMonitorInFiles;
    std::optional<EventMonitorToken> m_globalStartMouseMonitor;
    std::optional<EventMonitorToken> m_globalStartMouseDragMonitor;
    std::optional<EventMonitorToken> m_globalStopMouseMonitor;
    QHash<ObjectId, HiddenViewState> m_zoomDragHiddenViewStates;

    // Content modes and widgets. The two widget models are owned by the
    // shelf; none until the widgets exist.
    std::shared_ptr<QObject> m_filesShelfMediaPlaybackController;
    std::shared_ptr<QObject> m_filesShelfSystemInfoController;
    QPointer<QWidget> m_filesShelfMediaControlsView;
    QPointer<QWidget> m_filesShelfSystemInfoView;
    bool m_isFilesShelfModeCycleActionInFlight = false;
    std::optional<QString> m_filesShelfContentModeBeforeDragZoom;

    // Paging.
    QPointer<QWidget> m_filesShelfPagingAffordanceButton;
    QPointer<QWidget> m_filesShelfPagingAffordanceLineView;
    bool m_filesShelfPagingAffordanceHovered = false;
    QPointer<QWidget> m_filesShelfPagingControlsContainerView;
    QPointer<QWidget> m_filesShelfPagingPrevButton;
    QPointer<QWidget> m_filesShelfPagingNextButton;
    QList<QPointer<QWidget>> m_filesShelfPagingDotViews;
    bool m_filesShelfPagingControlsDimmed = true;
    bool m_isFilesShelfPagingExpanded = false;
    std::optional<QRectF> m_filesShelfPagingOriginalFrame;
    std::optional<int> m_filesShelfPagingOriginalLevel;
    std::optional<double> m_filesShelfPagingLockedCornerRadius;
    std::optional<double> m_filesShelfPagingLockedIconSize;
    double m_filesShelfPagingSuppressTransientCollapseUntil = 0;
    static constexpr double filesShelfPagingTransientCollapseGrace = 0.45;
    std::optional<QString> m_lastFilesShelfPagingDecorationsEdge;
    std::optional<double> m_pendingBottomPagingSeparatorReserveSnapshot;
    FilesShelfPagingSection m_filesShelfPagingActiveSection = FilesShelfPagingSection::area(0);
    QRectF m_notesPagingAreaFrame;
    int m_notesPagingPageIndex = 0;
    int m_notesPagingPageCount = 1;
    QMap<int, int> m_filesAreaPagingPageIndices;
    QMap<int, int> m_filesAreaPagingPageCounts;
    FilesShelfPagingSection m_filesShelfVisibleActiveSection = FilesShelfPagingSection::area(0);
    int m_notesVisiblePageIndex = 0;
    int m_notesVisiblePageCount = 1;
    QMap<int, int> m_filesAreaVisiblePageIndices;
    QMap<int, int> m_filesAreaVisiblePageCounts;
    std::optional<FilesShelfPagingSection> m_filesShelfVisibleGestureSection;
    std::optional<FilesShelfPagingSection> m_filesShelfPagingGestureSection;
    double m_filesShelfVisibleScrollAccumulator = 0;
    double m_filesShelfPagingScrollAccumulator = 0;
    bool m_filesShelfVisibleDidAdvanceInCurrentGesture = false;
    bool m_filesShelfPagingDidAdvanceInCurrentGesture = false;
    double m_filesShelfVisibleNextPageGestureAllowedAt = 0;
    double m_filesShelfPagingNextPageGestureAllowedAt = 0;
    static constexpr double filesShelfPagingScrollThreshold = 18;
    QList<QPointer<QWidget>> m_filesShelfVisibleIndicatorDotViews;
    QPointer<QWidget> m_filesShelfVisibleIndicatorWindow;
    std::optional<FilesShelfPagingSection> m_filesShelfVisibleIndicatorSection;
    double m_filesShelfVisibleIndicatorVisibleUntil = 0;
    dispatch::WorkItem m_filesShelfVisibleIndicatorHideWorkItem;
    double m_lastFilesShelfPagingScrollDebugAt = 0;
    std::optional<PagingSectionDirection> m_filesShelfPagingBoundaryCloseArm;
    bool m_filesShelfPagingListBoundaryGestureStartedAtEdge = false;
    std::optional<int> m_filesShelfPagingListBoundaryCloseArmDirection;
    std::optional<PagingSectionDirection> m_pendingFilesShelfPagingTransition;
    std::optional<PagingIconSlide> m_pendingFilesShelfPagingIconSlideOverride;
    std::optional<PagingIconSlide> m_pendingFilesShelfPagingIconSlideHint;
    double m_filesShelfLegacyExpandSwipeAccumulator = 0;
    bool m_filesShelfLegacyExpandDidTriggerInCurrentGesture = false;
    static constexpr double filesShelfLegacyExpandSwipeThreshold = 18;
    static constexpr double filesShelfPagingExpansionMultiplier = 3;
    static constexpr int filesShelfPagingTargetRows = 3;

    // Drag zoom, lift and drop feedback.
    std::optional<QPointF> m_initialDragPoint;
    std::optional<double> m_activeFilesShelfDragDetectedAt;
    std::optional<double> m_lastFilesShelfDragZoomAppliedAt;
    bool m_lastFilesShelfDragZoomWasQuickSuppressed = false;
    int m_filesShelfDragZoomFrameAnimationToken = 0;
    double m_filesShelfDragZoomFrameAnimationEndsAt = 0;
    bool m_isLiftDetected = false;
    dispatch::WorkItem m_liftDelayTimer;
    std::optional<QDateTime> m_dragStartTime;
    dispatch::WorkItem m_dragWorkItem;
    dispatch::WorkItem m_nearShelfDragTimer;

    // Temporary moves of the shelf during a drag.
    bool m_shelfMovedToCurrentScreenTemporarily = false;
    bool m_isFilesShelfTemporarilyHiddenForNearShelfDrag = false;
    std::optional<Screen> m_currentFilesWindowScreen;
    std::optional<Screen> m_temporarilyMovedFilesShelfOriginalScreen;
    int m_temporaryFilesShelfScreenMoveLifecycleCounter = 0;
    std::optional<int> m_activeTemporaryFilesShelfScreenMoveLifecycleID;

    // New items.
    QSet<QUrl> m_animatedLastAddedFileURLs;
    QSet<QUrl> m_pendingLastAddedFileBounceURLs;
    QSet<QUrl> m_activeLastAddedFileBounceURLs;
    static constexpr double filesShelfNewItemBounceCleanupDelay = 0.62;

    // Inactivity, fading and preview purge.
    dispatch::WorkItem m_inactivityTimer;
    static constexpr double inactivityThreshold = 180;
    static constexpr double fadeDuration = 2;
    dispatch::WorkItem m_previewPurgeTimer;
    static constexpr double idlePreviewPurgeDelay = 12;
    dispatch::WorkItem m_autoDeleteFilesAndNotesTimer;

    // Hover tracking, expansion and mouse resizing.
    QPointer<QObject> m_existingTrackingArea;
    std::optional<QRectF> m_existingTrackingAreaRect;
    std::optional<QString> m_existingTrackingAreaShelfEdge;
    static constexpr double verticalAroundDockExpandedHoverGraceWidth = 15;
    static constexpr double bottomAroundDockExpandedHoverGraceHeight = 15;
    dispatch::WorkItem m_expandedHoverGraceCollapseTimer;
    dispatch::WorkItem m_autoExpandShelfDispatchWorkItem;
    std::optional<ShelfMouseResizeState> m_shelfMouseResizeState;
    std::optional<QSizeF> m_lastAutomaticShelfSize;
    QList<ShelfAutomaticSnapBorderState> m_activeShelfAutomaticSnapBorderStates;
    static constexpr double shelfMouseResizeHandleThickness = 6;
    static constexpr double shelfMouseResizeAutomaticSnapTolerance = 6;
    static constexpr double shelfMouseResizeAutomaticSnapCueHoldDuration = 0.35;
    static constexpr double shelfMouseResizeHideSuppressionDuration = 0.9;
    double m_shelfAutomaticSnapBorderCueVisibleUntil = 0;
    double m_shelfMouseResizeHideSuppressionUntil = 0;

    // Folder monitors of the areas and of the drop zones' automatic triggers.
    std::optional<QString> m_previousFilesMonitorConfigurationSignature;
    QHash<QString, std::shared_ptr<QObject>> m_filesLocationDirectoryMonitors;
    QMap<int, QSet<QUrl>> m_monitoredFilesSnapshotByArea;
    dispatch::WorkItem m_pendingFilesMonitorRefreshWorkItem;
    std::optional<QString> m_previousDropZoneAutoTriggerConfigurationSignature;
    QHash<QString, std::shared_ptr<QObject>> m_dropZoneAutoTriggerDirectoryMonitors;
    QMap<FilesShelfDropZoneConfig::AutoTriggerSource, QSet<QUrl>> m_dropZoneAutoTriggerSnapshotBySource;
    dispatch::WorkItem m_pendingDropZoneAutoTriggerRefreshWorkItem;
    dispatch::WorkItem m_pendingDropZoneAutoTriggerBaselineSyncWorkItem;
    std::shared_ptr<PowerPointMonitor> m_powerPointMonitor;

    // App Drawer panel and the Files & Folders menus.
    QPointer<QWidget> m_appPanel;
    std::optional<ObserverToken> m_appPanelResignKeyObserver;
    QPointer<IconImageView> m_filesFoldersBrowserPreviewHost;
    QPointer<QWidget> m_filesFoldersPreviewAnchorView;
    QPointer<QWidget> m_filesFoldersPreviewAnchorPanel;
    QHash<ObjectId, QUrl> m_filesFoldersMenuFolderURLs;
    QSet<ObjectId> m_filesFoldersRootMenusPendingPopulation;
    QHash<ObjectId, int> m_filesFoldersRootMenuTargetAreaIndices;
    QHash<ObjectId, FilesFoldersDeferredMenuKind> m_filesFoldersDeferredMenuKinds;
    QHash<ObjectId, std::function<QList<QObject*>(const QUrl&)>> m_filesFoldersAdditionalMenuActionsByMenuID;
    QHash<ObjectId, FilesFoldersDestinationMenuContext> m_filesFoldersDestinationMenuFolderURLs;
    std::shared_ptr<QObject> m_filesFoldersMacOSRecentsQuery;
    std::shared_ptr<QObject> m_addMenuMacOSRecentsQuery;
    QPointer<QObject> m_filesFoldersMacOSRecentsMenu;
    QPointer<QObject> m_addMenuMacOSRecentsMenu;
    std::optional<int> m_addMenuMacOSRecentsTargetAreaIndex;
    std::shared_ptr<SingleFileQuickLookPreviewDataSource> m_filesFoldersQuickLookDataSource;
    dispatch::WorkItem m_filesFoldersInlinePreviewCloseWorkItem;

    // Folder hover menus of shelf items.
    QPointer<QObject> m_activeShelfFolderHoverMenu;
    QPointer<IconImageView> m_activeShelfFolderHoverOwnerIcon;
    dispatch::WorkItem m_activeShelfFolderHoverValidationTimer;
    std::optional<EventMonitorToken> m_activeShelfFolderHoverClickMonitor;
    std::optional<QDateTime> m_activeShelfFolderHoverMenuGraceDeadline;
    bool m_activeShelfFolderHoverDismissedForOwnerDragOut = false;
    bool m_activeShelfFolderHoverDismissedForOwnerContextClick = false;
    std::optional<QUrl> m_activeShelfFolderHoverDraggedItemURL;
    std::optional<QDateTime> m_suppressGlobalDragActivationForFolderHoverUntil;

    // Context menus.
    QSet<ObjectId> m_trackingContextMenus;
    dispatch::WorkItem m_contextMenuHideReleaseWorkItem;

    // Permission alerts and diagnostics.
    static constexpr int permissionAlertRestartInDebugModeResponse = 1401;
    static constexpr int permissionAlertDownloadDebugLogResponse = 1402;
    std::optional<QString> m_activePermissionAlertKindForDiagnostics;
    bool m_isPermissionDiagnosticsExportInProgress = false;
    static constexpr int permissionDiagnosticsThreshold = 3;
    static constexpr const char* accessibilityPermissionConfirmationCountKey =
        "permissionDiagnosticsAccessibilityConfirmationCountPref";
    static constexpr const char* appleEventsPermissionConfirmationCountKey =
        "permissionDiagnosticsAppleEventsConfirmationCountPref";
    bool m_alertPopUpMovedLeft = false;

    // Upload application.
    int m_dropshareVersionNum = 5;
    int m_dropshareURLSchemeVersionNum = 5;

    // Hints and short messages.
    QStringList m_hintMessageQueue;
    bool m_isDisplayingHint = false;
    QPointer<QWidget> m_temporaryHintWindow;
    static constexpr const char* shownHintsKey = "ShownHints9";
    static constexpr double hintDisplayInterval = 86400;
    double m_lastHintTimestamp = 0;
    QPointer<QWidget> m_temporaryMessageWindow;
    dispatch::WorkItem m_temporaryMessageDismissWorkItem;
    dispatch::WorkItem m_pendingMessagePresentationWorkItem;

    // Logging: the category of the shelf's lines.
    static constexpr const char* loggerCategory = "files";
    // The handle through which the shelf's lines reach the system log.
    const syslog::Logger m_logger{syslog::programSubsystem, QString::fromLatin1(loggerCategory)};

    // ------------------------- header buttons, badges, paging hint, new items
    // (files_window_controller_chrome_buttons.cpp, _badges.cpp,
    // _paging_affordance.cpp, _new_items.cpp, _widget_modes.cpp)

    // Places the header buttons for a side shelf (`verticalMode`) or a
    // bottom shelf on `edge` (none: the edge in effect).
    void layoutShelfChromeButtons(bool verticalMode, const std::optional<QString>& edge = std::nullopt);

    // The "+n" badge on the last shown icon of a section; `rightSide` says the
    // hidden items continue to the right (a side shelf centres it).
    void attachOverflowCountIndicator(IconImageView* icon, int hiddenCount, bool rightSide);
    // The hidden-items symbol with its count, centred in `rect` (y-up).
    void addHiddenItemsIndicator(QWidget* container, const QRectF& rect, int count);
    // The recently-added dot for an indicator base size: max(5, 0.88 × base).
    static double recentIndicatorDiameter(double base);
    // Puts the dot on the icon when the decorator settings ask for it and it
    // has none yet; whether it did.
    bool addRecentIndicatorIfWanted(IconImageView* icon, double base);

    // The paging hint: the line and its button at the shelf's inner side or
    // top, shown or hidden; the slide hint a page change leaves for the next
    // layout, and the slide and fade of a new page's icon (none while the
    // desktop asks for less motion).
    void layoutFilesShelfPagingAffordanceLine(QWidget* shelfView, bool sideEdge, bool show,
                                              const QString& edge, const QRectF& layoutBounds);
    void preparePagingIconSlideHint(bool sideEdge, const QString& edge);
    void animatePagingIconSlide(IconImageView* icon, const QString& keyPath, double startOffset);
    // What the line was last laid out for, so a hover can lay it out again.
    struct AffordanceLayout {
        QPointer<QWidget> m_shelfView;
        bool m_sideEdge = false;
        QString m_edge;
        QRectF m_layoutBounds;
    };
    AffordanceLayout m_lastFilesShelfPagingAffordanceLayout;

    // New items: the notes written in the Notes folder a moment ago (from 15 s
    // before now to 2 s after it) go on the shelf; a new icon is greeted (the
    // shelves' fades restart, a pop-in while `bounce`, the recently-added dot
    // for a quarter of the icon's width as `indicatorBase`), and a refresh
    // asked for while a bounce runs waits 0.62 s.
    static bool isRecentNoteModificationTime(double modified, double now);
    void addRecentlyModifiedNotes();
    void presentNewItem(IconImageView* icon, bool bounce, double indicatorBase);
    // Takes the URL out of the pending bounces: true when it was not pending.
    bool removePendingBounceURL(const std::optional<QUrl>& url);
    void deferPostAddRefresh(const QString& source, std::function<void()> action);
    // URL → frame (y-up) of the icons in the clear and the Dock-style theme
    // view, the Dock-style view's frame winning.
    QHash<QUrl, QRectF> currentIconFramesByURL() const;
    // The 0.1 s ease-out glide of a moved icon to `frame` (its parent's space).
    static void animateIconFrameChange(QWidget* view, const QRectF& frame);

    // Widget content modes: a fresh state goes to its widget view (or asks
    // for one relayout while the view does not exist yet); a drag zoom turns
    // a widget mode into the files, kept after a drop, given back after a
    // cancel.
    void applyFilesShelfMediaPlaybackState(const ShelfMediaPlaybackState& state);
    void applyFilesShelfSystemInfoStates(const QList<ShelfSystemInfoState>& states);
    void resetFilesShelfContentModeForDragZoom(const QString& reason, bool relayout);
    void keepDefaultFilesShelfContentModeAfterDrop(const QString& reason);
    void restoreFilesShelfContentModeAfterCancelledDragZoom(const QString& reason);
    // The edge in effect, recorded as the process-wide current edge.
    QString resolveWidgetShelfEdge();

    // The utility button scale factor for a scale setting in percent.
    static double buttonScaleFactor(double percent);
    // The content mode a stored setting names ("files" for unknown texts).
    static QString normalizedContentMode(const QString& stored);

    // Notes, file history and cloud placeholders; note creation; the notes
    // switch, the menu-bar customisation check and the auto-delete of old
    // items (files_window_controller_notes.cpp, _note_creation.cpp,
    // _auto_delete.cpp; the deletion pass itself is files_shelf_auto_delete.h).
    // Puts a note first among the notes, dropping the oldest beyond the
    // maximum (its file stays), then saves and relayouts.
    void addNote(const QUrl& url);
    // The stored items become the other files followed by `notes`; saved.
    void updateStoredNotes(const QList<QUrl>& notes);
    void refreshAfterNotesChange(const QString& source);
    // "FileHistory": absolute URL texts in order; the key goes when empty.
    void saveFileHistory();
    void loadFileHistory();
    void removeFromFileHistory(const QList<QUrl>& urls);
    const QList<QUrl>& fileHistory() const { return m_fileHistory; }
    void handleCloudPlaceholderCheckResult(bool isPlaceholder, const QUrl& url);
    void traceNoteCreation(const QString& event, const QString& details);
    // A new empty note with the next free number, put on the shelf and opened.
    void createNewNote();
    // Writes the empty note for `extension` at `url`, which must not exist
    // yet; an existing file is never replaced.
    bool writeEmptyNoteFile(const QUrl& url, const QString& extension);
    void enableOrDisableNotesButton();
    void disableMenuBarPopupsForCustomisationApps();
    void startAutoDeleteTimer();
    bool hasAutoDeleteTimer() const { return m_autoDeleteFilesAndNotesTimer.isValid(); }
    // One deletion pass in the background; `finished` (tests) runs on the
    // main thread after its log lines.
    void deleteExpiredShelfItems(std::function<void()> finished = {});

    // Hide mode's entry points and Dock moves
    // (files_window_controller_dock_position.cpp).
    void appDelegateHandleMouseExitedBottom();
    void applyKestrupHideMode(bool overrideFlag, const std::optional<Screen>& screen);
    void removeKestrupHideMode();
    void handleDockPositionChange();
    void setExpandButtonForDockPosition(DockPosition position);
    // The temporary expanded look while it applies, else the stored theme.
    void refreshThemeForDockPosition();
    // The Files shelf stays unhidden: it is shown, set to stay unhidden with
    // items, and its saved item list is not empty.
    bool filesShelfHasStoredItems() const;
    std::optional<DockPosition> m_previousDockPosition;
    QString m_lastKnownDockPosition = QStringLiteral("bottom");

    // The inactivity fade (files_window_controller_fade.cpp).
    // Hide mode, a hidden Dock the shelves follow, or a full-screen window:
    // the shelf is then not on screen the usual way, and fades wait.
    static bool shelvesHiddenByOtherRules();
    void resetInactivityTimer();
    void startFadingWindow();
    void startRestoringWindowFade();
    void schedulePreviewPurge();
    void purgeIdlePreviewResources();
    // The window's kept alpha (1 without a window).
    double windowAlphaValue() const;

    // The log's error echo and the short messages
    // (files_window_controller_messages.cpp).
    // Whether a drop-shelf message ends the drop zone's action: errors and
    // timed messages that report no work under way.
    static bool isFinalDropShelfMessage(const QString& message, std::optional<double> duration, bool isError);
    // In debug mode an error line is also shown on the shelf 0.5 s later.
    void echoLoggedError(const QString& message) const;
    void showLoggedErrorMessage(const QString& text);
    // A blocker defers a message: the shelf is expanded, zoomed for a drag
    // or moved to the pointer.
    bool isTemporaryMessagePresentationBlocked() const;
    void presentPendingTemporaryMessage(int attempt, bool scheduleOnly);
    void buildTemporaryMessageWindow();
    QRectF temporaryMessageAnchorRect() const;
    static double temporaryMessageWidth(const QString& text, const QFont& font);
    // The message window's frame for a width, the shelf edge, the screen's
    // usable area and the anchor (all in the program's screen space).
    static QRectF temporaryMessageFrame(double width, const QString& edge, const QRectF& screenArea,
                                        const QRectF& anchor);
    void scheduleTemporaryMessageDismiss(double delay);
    void fadeOutTemporaryMessage(QWidget* window);
    void dismissTemporaryMessage();
    struct TemporaryMessage {
        QString m_text;
        std::optional<double> m_duration;
        bool m_isError = false;
    };
    std::optional<TemporaryMessage> m_temporaryMessage;

    // Hints (files_window_controller_hints.cpp).
    // Queues the hints not seen yet: the first only with `onlyFirst`, at
    // most one batch a day unless `ignoreInterval`, shown after `delay`.
    void showHints(const QStringList& hints, bool onlyFirst, bool ignoreInterval, double delay);
    void displayNextHint();
    void autoCloseHint();
    // The "Got it!" button: fades the hint out and shows the next.
    void closeHintWindow();
    void finishHintWindow();
    // Drops the queue and closes the hint window at once.
    void resetHints();
    // The hint window's width for a text, and its frame above a shelf frame,
    // kept inside the visible frame when there is one.
    static double hintWindowWidth(const QString& hint);
    static QRectF hintWindowFrame(double width, const QRectF& shelfFrame,
                                  const std::optional<QRectF>& visibleFrame);

    // ------------ the first-launch introduction and the onboarding window
    // (files_window_controller_introduction.cpp)

    // The introduction's steps on the first launch, each scheduling the next:
    // the Dock shown and the shelves revealed, the shelf's popover after
    // `first` seconds for `second` seconds, the menu-bar notice `third`
    // seconds after it closes.
    void startIntroduction(double first, double second, double third);
    void showIntroductionPopovers(double second, double third);
    void closeIntroductionPopovers(double third);
    void showMenuBarIntroduction();
    // The closing step (11.2 s after set-up): the onboarding window, and a
    // Dock that auto-hid hides again.
    void finishIntroduction();
    // Shows the shelf's popover above the whole content view, or closes it
    // when it is shown.
    void togglePopover();
    void showOnboardingWindow();
    // The onboarding pages are done: the window closes, the launch is
    // remembered and crash reporting follows the user's choice.
    void finishOnboarding();
    // Ends the process at once with a fatal error; no menu sends it.
    [[noreturn]] void generateFakeError();
    // The onboarding window's content size on a visible frame, or on
    // 1280 x 800 without a screen.
    static QSizeF onboardingWindowSize(const std::optional<QRectF>& visibleFrame);

    // ------------ chrome tint, appearance refresh, drag types and the tests
    // beside a side Dock (files_window_controller_tint.cpp)

    // The header buttons in the chrome tint at the chrome alpha, the search
    // button in the accent colour while a search is typed.
    void updateShelfChromeButtonTints();
    // The search button's symbol for the search state, at `pointSize`.
    void updateSearchButtonImage(double pointSize);
    void handleAppearanceChange();
    void registerShelfDraggedTypes();
    bool isShelfBesideVerticalDock(const std::optional<Screen>& screen);
    // The zoom height beside a side Dock: at least a quarter of the screen,
    // at most its usable height less 10, never below `height`.
    double zoomedHeight(const std::optional<Screen>& screen, bool atCursor, double height);
    // The search symbols and the property names the header buttons keep
    // their look in (their symbol is drawn afresh in their tint).
    static constexpr const char* searchSymbolName = "magnifyingglass";
    static constexpr const char* activeSearchSymbolName = "1.magnifyingglass";

    // ------------------ header fades, separator restore and two layout tools
    // (files_window_controller_fades.cpp)

    // Fades a header control in, or out to the idle level, over 0.75 s; a
    // control already within 0.001 of its target is left alone.
    void fadeShelfChromeButton(QWidget* view, bool fadeIn);
    // 0, or 0.1 while "shelfChromeHideWhenIdlePref" is off.
    static double shelfChromeIdleOpacity();
    // A view's layer opacity: what its whole painting is multiplied by (the
    // value it has or is animating to). None for a view whose painting
    // already goes through another effect: it has no layer to fade.
    static std::optional<double> layerOpacity(const QWidget* view);
    static void setLayerOpacity(QWidget* view, double opacity);
    // Shows the separators the last layout placed and hides the others,
    // unless a drag, the drag zoom or the expanded paging view is on.
    void restoreSeparatorVisibility();
    // Drops the placement rules that tie `view` to its superview and its
    // subviews to it, so it can be placed by frame.
    static void deactivateConstraintsReferencingView(QWidget* view);
    // Rows lower..upper−1 (horizontal, centred, `spacing` apart) added to the
    // container's vertical stack, in index order.
    static QList<QWidget*> makeDropZoneRowStackViews(int lower, int upper, QWidget* container,
                                                     double spacing);

    // ------------------------- hover tracking and the header chrome
    // (files_window_controller_hover.cpp). Screen rectangles and the pointer
    // are in the program's screen space.

    void addTrackingAreaToTheWindow();
    void removeShelfTrackingArea();
    // After the system woke: places the shelf again, re-installs the area and,
    // with the pointer on the shelf, brings the chrome back.
    void repairInteractionAfterWake(const QString& source);
    // Over the content view, a shown area info pill or a shown popover of the
    // shelf's own.
    bool isMouseInsideShelf();
    bool isMouseInsideShelfContent();
    void updateShelfChromeVisibility();
    void showShelfChromeButtons();
    bool shouldAdjustShelfOnHoverEnter();
    bool shouldAdjustWindowOnHoverEnter() { return shouldAdjustShelfOnHoverEnter(); }
    // The pointer moved over the shelf: cursor, and the expand button's
    // delayed expansion. `point` is in the content view's coordinates.
    void mouseMoved(const QPointF& point);
    void expandShelfOnMouseHover();
    // The check 0.5 s after the pointer entered, and the one 0.2 s after it
    // came to rest on the expand button.
    void autoExpandShelfOnHover();
    void autoExpandShelfFromExpandButton();
    std::optional<QRectF> expandedHoverGraceZone();
    std::optional<QRectF> expandedHoverGraceRect() { return expandedHoverGraceZone(); }
    void startExpandedHoverGraceTimer();
    void expandedHoverGraceTimerTick();
    bool isMouseInExpandedHoverRegion();
    bool isExpandedShelfAroundBottomDock(const std::optional<Screen>& screen);
    bool isShelfAroundVerticalDock(const std::optional<Screen>& screen);
    bool isShelfOverlayShowing();
    // Ordered in: a shelf window counts as shown while its frame lies off
    // screen and X has unmapped it.
    static bool isShelfWindowShown(const QWidget* window);
    bool isFolderHoverUIOpen() const;
    bool isShelfOwnPopover(const QWidget* popover) const;
    QList<QWidget*> shownShelfPopoverWindows() const;
    QList<QWidget*> shownPopoverWindows() const { return shownShelfPopoverWindows(); }
    // Whether hide mode governs the pointer's interaction now.
    bool hideModeGovernsInteraction();
    // The area's rectangle in the content view's coordinates, while one is
    // installed.
    std::optional<QRectF> installedTrackingRect() const;
    static constexpr double autoExpandOnEnterDelay = 0.5;
    static constexpr double autoExpandOnExpandButtonDelay = 0.2;
    static constexpr double expandedHoverGraceTimerInterval = 0.05;

    // -------------- preview closing and pointer utilities
    // (files_window_controller_pointer_utilities.cpp)

    // Closes the shelf's preview windows and popovers, unless a folder hover
    // menu (or a context menu over the Files & Folders preview) is open.
    void closeActivePreviews();
    // The search text holds more than white space.
    bool isFilesShelfSearchActive() const;
    IconImageView* iconViewUnderMouse();
    bool isHoverNavigableFolderIcon(const IconImageView* icon) const;
    void removeFolderHoverClickMonitor();
    // Sends `view` a left-button drag at the pointer, so a drag can start from
    // a menu; false, changing nothing, without the left button held.
    bool forwardSyntheticMouseDrag(QWidget* view);
    void beginNavigatorMemberDragAtMouse(const QUrl& url, QWidget* view);

    // ------------- pointer entry and exit, mouse resizing, and the reactions
    // to the screens and the Dock-style view
    // (files_window_controller_pointer_entry.cpp, _resize_handles.cpp,
    // _reactions.cpp; the side rules are in files_shelf_resize_edges.h).
    // Points "in window coordinates" are the shelf window's own (Qt, y down);
    // screen points are in the program's screen space.

    // The pointer came onto the shelf, and left it.
    void handleShelfMouseEntered();
    void handleShelfMouseExited();
    // Whether hovering opens the paging view, from the two gesture settings.
    static bool usesPaginationHoverExpand();

    bool isPointOnPagingAffordanceButton(const QPointF& windowPoint) const;
    // The axes the handle under the point changes; none while resizing,
    // expanded, on the paging hint button or off the shelf.
    ShelfMouseResizeAxes shelfResizeHandleAxes(const QPointF& windowPoint) const;
    void beginShelfMouseResize(const QPointF& windowPoint, const QPointF& screenPoint,
                               ShelfMouseResizeAxes axes);
    void endShelfMouseResize();
    void showAutomaticSnapBorderCue();
    void removeAutomaticSnapBorderCue();
    // Sets the cursor on the shelf window.
    void setShelfCursor(Qt::CursorShape shape);
    // The press, drag and release of the shelf as far as a resize goes: a
    // press without Control on a handle brings the window forward and begins
    // a resize (true: the press is taken); a drag while resizing goes to the
    // resize drag; the release ends the resize.
    bool handleShelfMouseResizePress(const QPointF& windowPoint, const QPointF& screenPoint,
                                     Qt::KeyboardModifiers modifiers);
    bool handleShelfMouseResizeDrag(const QPointF& screenPoint);
    bool handleShelfMouseResizeRelease();
    // Routes the shelf window's own presses, drags and releases to the three
    // above; once per window.
    void installShelfMouseResizeEvents();

    // The three observers set-up installs.
    void handleScreenParametersChanged();
    void handleDockThemeViewAppearanceChanged();
    void handleDockThemeViewFrameChanged();
    // The relayout that follows the last frame change of a live Dock resize.
    void runLiveDockResizeSettlingPass();
    // The edge in effect for the frame handler: the Dock's position asked
    // now (unknown counts as the bottom).
    static QString frameHandlerShelfEdge();

    // --- dropping onto the shelf
    // The external drag session and its lifecycle trace
    // (files_window_controller_drag_session.cpp), the drag destination
    // (_drop_destination.cpp), storing dropped files (_drop_store.cpp) and
    // carrying out a drop (_drop_perform.cpp). What a drag carries is read by
    // files_shelf_drag_content.h; the parts around a drop answer through
    // files_shelf_drop_services.h. Drag operations are Qt's drop actions:
    // Qt::IgnoreAction is none.

    FilesShelfDropServices& dropServices();
    void setDropServices(std::shared_ptr<FilesShelfDropServices> services);
    // The drag pasteboard's change count now.
    static int dragPasteboardChangeCount();

    bool beginOrRefreshExternalDragSession(const FilesShelfDragInfo& info, const QString& source);
    bool matchesActiveExternalDragSession(const QMimeData* data);
    // `data` none: any live session counts.
    bool isActiveExternalDragSession(const QMimeData* data);
    bool isAwaitingAppKitPerform(const QMimeData* data, double now);
    void endExternalDragSession(const QString& reason);
    int externalDragLifecycleID(int changeCount, const std::optional<QString>& signature, bool assignNew);
    void traceExternalDragLifecycle(const QString& event, const QMimeData* data,
                                    const FilesShelfDragInfo* info, std::optional<Qt::DropAction> operation,
                                    std::optional<bool> result, const QString& reason, bool force);
    static QString pasteboardItemDescription(int index, const QMimeData* data);

    Qt::DropAction draggingEntered(const FilesShelfDragInfo& info);
    Qt::DropAction draggingUpdated(const FilesShelfDragInfo& info);
    // `info` none: a drag that left without telling which.
    void draggingExited(const FilesShelfDragInfo* info);
    bool isDraggingLocationWithinShelf(const FilesShelfDragInfo& info);
    void rememberAcceptedExternalHover(const FilesShelfDragInfo& info, Qt::DropAction operation,
                                       const QString& reason);
    void rememberTemporaryDropShelfDragHover(const FilesShelfDragInfo& info, bool remember);
    bool hasReadableGlobalDragPayload(const QMimeData* data, const QStringList& trackedTypes);
    void traceFilesShelfDropAcceptance(const QString& event, const FilesShelfDragInfo* info,
                                       std::optional<Qt::DropAction> operation, std::optional<bool> result,
                                       const QString& reason, std::optional<qint64> zoneIndex,
                                       const QList<QUrl>& urls = {});
    // The file area under a point of the content view (bottom-left space):
    // the first area whose frame holds it, else the first that takes drops;
    // `m_noDrop` when that area takes no drops or there is none.
    struct DropAreaAtPoint {
        int m_area = 0;
        bool m_noDrop = false;
    };
    DropAreaAtPoint filesShelfAreaIndexAtDropPoint(const QPointF& contentPoint) const;
    // Routes the window's Qt drag events to the callbacks above; once.
    void installShelfDropHandling();
    void setDropIconSymbol(const QString& symbolName);

    QList<QUrl> storeDroppedFileURLs(const QList<QUrl>& urls, int areaIndex, const QString& sourceTag,
                                     bool skipAutomaticStacking, bool forceIconRefresh);
    void commitTemporaryDropShelfFallback(const QList<QUrl>& urls, int areaIndex, int changeCount);
    void refreshIconsAfterStore(const QString& source, bool forced);

    bool performDragOperation(const FilesShelfDragInfo& info, std::optional<qint64> zoneIndex);
    void performDragOperationCleanup(bool reevaluateHide, bool refreshAfterZoomCollapse);
    void handleAsyncMaterializationResult(const QList<QUrl>& urls, std::optional<qint64> zoneIndex,
                                          int areaIndex);

    std::shared_ptr<FilesShelfDropServices> m_dropServices;
    QString m_dropIconSymbolName;
    bool m_isShelfDropHandlingInstalled = false;
    // The operation answered last, given to a Qt drop that is accepted.
    Qt::DropAction m_lastAnsweredDropAction = Qt::IgnoreAction;
    static constexpr double finalReleaseCallbackWindow = 0.75;
    static constexpr double externalDragSessionDebugThrottle = 0.5;
    static constexpr double externalDragLifecycleUpdateThrottle = 0.35;
    static constexpr double nearCursorDropHandOverDelay = 0.01;
    static constexpr double dropHideReevaluationDelay = 0.05;
    // --- end of dropping onto the shelf

    // --- clearing, restoring and selection commands
    // (files_window_controller_clearing.cpp, _restore.cpp,
    // _selection_actions.cpp, _folder_from_selection.cpp). Taking items off
    // the shelf never touches their files on disk.

    // What the clear button clears: the whole shelf, or one area.
    struct FilesShelfClearTarget {
        std::optional<int> m_areaIndex; // none: the whole shelf
        friend bool operator==(const FilesShelfClearTarget&, const FilesShelfClearTarget&) = default;
    };
    static constexpr const char* clearAllFilesDontAskAgainKey = "clearAllFilesDontAskAgain";
    // The clear button's decision between the whole shelf and one area (the
    // button's action reaches it through the services).
    void routeFilesShelfClearButton();
    // The stored choice when it names the shelf or one of `nonEmptyAreas`;
    // any other stored value is forgotten. None: ask.
    std::optional<FilesShelfClearTarget> rememberedFilesShelfClearTarget(const QList<int>& nonEmptyAreas);
    void askFilesShelfClearTarget(const QList<int>& nonEmptyAreas);
    void performFilesShelfClear(const FilesShelfClearTarget& target);
    void clearAllFiles();
    void performClearAllFiles();
    void removeAllNotes();
    void removeSelectedFiles();
    bool hasEmptyQuickNote() const;

    // Adding through the open dialogs, restoring the items removed last and
    // opening the shelf's folders in the file manager.
    void addFiles();
    void addFilesFromMenu(const QVariant& representedObject);
    void addFromPathFromMenu(const QVariant& representedObject);
    void presentAddFilesPanel(std::optional<int> targetArea);
    void presentAddFromPathPanel(std::optional<int> targetArea);
    void restoreRemovedFiles();
    void showKestrupFilesDirectory();
    void showKestrupNotesDirectory();
    // The area a menu item names: its represented object when that is an
    // integer, else none.
    static std::optional<int> menuTargetArea(const QVariant& representedObject);

    // The selection as URLs, and the commands on it.
    QList<QUrl> selectedItemURLs() const;
    // The selected items' files: stacks replaced by their members still on
    // disk, each once; other items are not looked up on disk.
    QList<QUrl> selectedFileURLs() const;
    QList<QUrl> selectedStackableURLs() const;
    bool canFormStackWithItem(const QUrl& target, const QList<QUrl>& urls) const;
    void duplicateShelfItem(const QUrl& url, std::optional<int> areaIndex);
    void copySelectedFilesToNewTemporaryShelfFromMenu();
    void moveSelectedFilesToTemporaryShelfFromMenu();
    void sendSelectionToTemporaryShelf(bool move);
    void groupSelectedFilesIntoStackFromMenu();
    void groupSelectedFilesIntoStack();
    void renameSelectedStackFromMenu();
    void renameSelectedStack();
    void unstackSelectedStackFromMenu();
    void unstackSelectedStack();
    // Empties the selection and deselects every icon.
    void emptySelection();

    // A folder made from the selection.
    struct FolderCreationSelectionPlan {
        QList<QUrl> m_selectedShelfURLs;
        QList<QUrl> m_resolvedItemURLs;
        int m_insertionIndex = 0;
        QList<int> m_areaIndices;
        bool m_isSingleStackSelection = false;
    };
    struct FolderTransferRecord {
        enum class Operation { copy, move };
        QUrl m_sourceURL;
        QUrl m_destinationURL;
        Operation m_operation = Operation::copy;
    };
    std::optional<FolderCreationSelectionPlan> folderCreationSelectionPlan() const;
    std::optional<QUrl> chooseFolderDestination(bool isSingleStackSelection);
    // The record, or the file system's failure.
    std::variant<FolderTransferRecord, files::Result> transferItemIntoFolder(const QUrl& item,
                                                                             const QUrl& folder);
    // Undoes the transfers, last first; deletes the folder only when nothing
    // is left in it, so an item that could not be moved back is never lost.
    void rollBackFolderTransfers(const QList<FolderTransferRecord>& records, const QUrl& folder);
    void createFolderFromSelection();
    void createFolderFromSelectionFromMenu() { createFolderFromSelection(); }
    // The move or copy of one item into the new folder; tests replace it.
    std::function<files::Result(const QString& source, const QString& destination,
                                FolderTransferRecord::Operation operation)>
        m_folderTransferOperation;
    // --- end of clearing, restoring and selection commands

private:
    bool themeOperationReady(const QString& label);
    void applyStoredTheme(const QString& label, bool overrideFlag);
    double m_contentCornerRadius = 0;
    ShelfLayerShadow m_dockThemeViewShadow;
    void showThemeViews(const ThemeViews& views, ThemePreference theme, bool glassRefresh);
    void recordThemesInForce(bool temporaryMapping);
    // Steps of the relayout pass.
    struct RelayoutPass;
    void runRelayoutPass(RelayoutPass& pass);
    bool rebuildHeaderButtonConstraintsIfStale(RelayoutPass& pass, bool compareContentSize);
    void layoutIconGridAndFinish(RelayoutPass& pass);
    // The shelf's own icon grid for a pass (files_window_controller_grid.cpp),
    // used while `m_iconGridLayout` is none.
    IconGridLayoutResult layoutShelfIconGrid(const IconGridLayoutRequest& request);
    void giveStartingValues();
    void installLocalMouseMonitors();
    void registerNotification(const QString& name, ServiceAction action);

    std::shared_ptr<FilesWindowServices> m_services;
    QPointer<QWidget> m_window;
    QList<quint64> m_notificationObservers;
    QStringList m_registeredDragTypes;
    dispatch::WorkItem m_introductionWorkItem;
    dispatch::WorkItem m_introductionEndWorkItem;
    std::function<void(const RelayoutRequest&)> m_relayoutRecorder;
    bool m_didLoadWindow = false;
};

} // namespace kestrup
