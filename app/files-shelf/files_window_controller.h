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

#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_window_services.h"
#include "app/foundation/log.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/shelf_support.h"
#include "platform/dispatch/dispatch.h"
#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"

#include <QColor>
#include <QDateTime>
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
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

namespace kestrup {

class DockSeparatorView;
class IconImageView;
class KestrupShelfAdaptiveGlassView;
class PowerPointMonitor;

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

    // A section of the shelf that pages on its own: one file area or the
    // notes.
    struct FilesShelfPagingSection {
        enum class Kind { area, notes };
        Kind m_kind = Kind::area;
        int m_areaIndex = 0; // only for `area`

        static FilesShelfPagingSection area(int index) { return {Kind::area, index}; }
        static FilesShelfPagingSection notes() { return {Kind::notes, 0}; }
        friend bool operator==(const FilesShelfPagingSection& a, const FilesShelfPagingSection& b) {
            return a.m_kind == b.m_kind && (a.m_kind == Kind::notes || a.m_areaIndex == b.m_areaIndex);
        }
    };

    enum class ThemePreference { transparent, dockInspired, opaque };
    // The theme a stored "KestrupTheme" text names; none for any other text.
    static std::optional<ThemePreference> themePreferenceFromStoredText(const QString& text);

    // What a deferred Files & Folders submenu lists once it opens.
    struct FilesFoldersDeferredMenuKind {
        enum class Kind { sharing, appDrawer, shelfRecents, macOSRecents };
        Kind m_kind = Kind::appDrawer;
        QUrl m_sharingURL; // only for `sharing`
        friend bool operator==(const FilesFoldersDeferredMenuKind&,
                               const FilesFoldersDeferredMenuKind&) = default;
    };

    enum class FilesShelfClipboardContentType { images, text, links, files };
    enum class ShelfMouseResizeEdge { left, right, top, bottom };

    struct DropZoneShelfLayout {
        double m_horizontalPadding = 0;
        double m_spacing = 0;
        bool m_compact = false;
        bool m_isVertical = false;
        int m_rowCount = 0;
        // Paddings and spacings within half a point count as equal.
        bool operator==(const DropZoneShelfLayout& other) const;
    };

    struct StackUngroupUndoOperation {
        QList<QUrl> m_members;
        int m_preferredInsertionIndex = 0;
        friend bool operator==(const StackUngroupUndoOperation&, const StackUngroupUndoOperation&) = default;
    };

    struct ExternalFilesShelfAcceptedHoverState {
        int m_changeCount = 0;
        std::optional<QString> m_signature;
        QPointF m_contentPoint;
        int m_targetAreaIndex = 0;
        Qt::DropActions m_operation;
        double m_updatedAt = 0;
        friend bool operator==(const ExternalFilesShelfAcceptedHoverState&,
                               const ExternalFilesShelfAcceptedHoverState&) = default;
    };

    struct TemporaryDropShelfDragHoverState {
        int m_changeCount = 0;
        QPointF m_contentPoint;
        double m_updatedAt = 0;
        friend bool operator==(const TemporaryDropShelfDragHoverState&,
                               const TemporaryDropShelfDragHoverState&) = default;
    };

    // A view showing the snap cue of a mouse resize, with the border it had
    // before, put back when the cue ends.
    struct ShelfAutomaticSnapBorderState {
        QPointer<QWidget> m_layer;
        double m_borderWidth = 0;
        std::optional<QColor> m_borderColor;
    };

    // Bit value 1 the width, 2 the height.
    struct ShelfMouseResizeAxes {
        int m_rawValue = 0;
        static constexpr int width = 1;
        static constexpr int height = 2;
        bool contains(int bits) const { return (m_rawValue & bits) == bits; }
        friend bool operator==(const ShelfMouseResizeAxes&, const ShelfMouseResizeAxes&) = default;
    };

    struct ShelfMouseResizeState {
        ShelfMouseResizeAxes m_axes;
        std::optional<ShelfMouseResizeEdge> m_widthEdge;
        std::optional<ShelfMouseResizeEdge> m_heightEdge;
        std::optional<ShelfMouseResizeEdge> m_outerOffsetEdge;
        int m_initialOuterEdgeOffset = 0;
        bool m_usesDirectionalDockGapWidthHandle = false;
        int m_initialDockGap = 0;
        QString m_initialWidthMode;
        int m_initialManualWidth = 0;
        double m_manualWidthOuterTrim = 0;
        double m_manualHeightOuterTrim = 0;
        QPointF m_initialMouseScreenPoint;
        double m_initialWidth = 0;
        double m_initialHeight = 0;
        std::optional<double> m_automaticWidth;
        std::optional<double> m_automaticHeight;
        bool m_widthDidLeaveAutomaticZone = false;
        bool m_heightDidLeaveAutomaticZone = false;
        friend bool operator==(const ShelfMouseResizeState&, const ShelfMouseResizeState&) = default;
    };

    struct StackMemberActionPayload {
        QUrl m_stackURL;
        QUrl m_memberURL;
        friend bool operator==(const StackMemberActionPayload&, const StackMemberActionPayload&) = default;
    };

    struct FilesFoldersDestinationMenuContext {
        QUrl m_folderURL;
        bool m_isMove = false;
        friend bool operator==(const FilesFoldersDestinationMenuContext&,
                               const FilesFoldersDestinationMenuContext&) = default;
    };

    struct FilesFoldersMenuEntry {
        QUrl m_url;
        QString m_displayName;
        bool m_isNavigableFolder = false;
        friend bool operator==(const FilesFoldersMenuEntry&, const FilesFoldersMenuEntry&) = default;
    };

    struct FilesFoldersDirectoryCacheEntry {
        QDateTime m_modifiedDate;
        QList<FilesFoldersMenuEntry> m_entries;
        friend bool operator==(const FilesFoldersDirectoryCacheEntry&,
                               const FilesFoldersDirectoryCacheEntry&) = default;
    };

    // The effective watch settings of a file area that mirrors a folder;
    // patterns compare in order.
    struct FilesShelfAreaMonitorRuntimeConfig {
        int m_areaIndex = 0;
        QUrl m_rootURL;
        bool m_includeSubfolders = false;
        int m_subfolderDepth = 0;
        QStringList m_excludedFilePatterns;
        bool m_filePatternsIncludeOnly = false;
        QStringList m_excludedSubfolderPatterns;
        friend bool operator==(const FilesShelfAreaMonitorRuntimeConfig&,
                               const FilesShelfAreaMonitorRuntimeConfig&) = default;
    };

    struct DropZoneAutoTriggerMonitorRuntimeConfig {
        FilesShelfDropZoneConfig::AutoTriggerSource m_source =
            FilesShelfDropZoneConfig::AutoTriggerSource::none;
        QUrl m_rootURL;
        bool m_includeSubfolders = false;
        int m_subfolderDepth = 0;
        QStringList m_excludedFilePatterns;
        bool m_filePatternsIncludeOnly = false;
        QStringList m_excludedSubfolderPatterns;
        friend bool operator==(const DropZoneAutoTriggerMonitorRuntimeConfig&,
                               const DropZoneAutoTriggerMonitorRuntimeConfig&) = default;
    };

    // The represented object of a clipboard entry in the shelf's menus.
    class ClipboardMenuPayload : public QObject {
    public:
        struct FileURLs {
            QList<QUrl> m_urls;
        };
        struct Image {
            QImage m_image;
        };
        struct Url {
            QUrl m_url;
        };
        struct Text {
            QString m_text;
        };
        using Kind = std::variant<FileURLs, Image, Url, Text>;

        ClipboardMenuPayload(Kind kind, QString summary, std::optional<QString> sourcePasteboardNameRaw,
                             QString sourceDisplayName, std::optional<QUrl> previewURL = std::nullopt)
            : m_kind(std::move(kind)), m_summary(std::move(summary)),
              m_sourcePasteboardNameRaw(std::move(sourcePasteboardNameRaw)),
              m_sourceDisplayName(std::move(sourceDisplayName)), m_previewURL(std::move(previewURL)) {}

        const Kind m_kind;
        const QString m_summary;
        const std::optional<QString> m_sourcePasteboardNameRaw;
        const QString m_sourceDisplayName;
        std::optional<QUrl> m_previewURL;
    };

    // The represented object of a menu item that saves a pasteboard's
    // content to the shelf.
    class ClipboardImportMenuRequest : public QObject {
    public:
        ClipboardImportMenuRequest(std::optional<QString> pasteboardNameRaw,
                                   std::optional<int> targetAreaIndex)
            : m_pasteboardNameRaw(std::move(pasteboardNameRaw)), m_targetAreaIndex(targetAreaIndex) {}
        const std::optional<QString> m_pasteboardNameRaw;
        const std::optional<int> m_targetAreaIndex;
    };

    // The preview window's source for one file.
    class SingleFileQuickLookPreviewDataSource : public QObject {
    public:
        explicit SingleFileQuickLookPreviewDataSource(QUrl url) : m_url(std::move(url)) {}
        int numberOfPreviewItems() const { return 1; }
        QUrl previewItemAt(int) const { return m_url; }
        const QUrl m_url;
    };

    // Reports exactly one outcome of a share started by a drop zone: the
    // first report wins, later ones are ignored.
    class DropZoneSharingDelegate : public QObject {
    public:
        DropZoneSharingDelegate(std::function<void()> onShared,
                                std::function<void(const std::optional<QString>&)> onFailed,
                                std::function<void()> onFinished)
            : m_onShared(std::move(onShared)), m_onFailed(std::move(onFailed)),
              m_onFinished(std::move(onFinished)) {}

        // The picker closed; `chosen` tells whether a service was picked.
        void pickerDidClose(bool chosen);
        void serviceDidShare();
        void serviceDidFail(const std::optional<QString>& error);

        const std::function<void()> m_onShared;
        const std::function<void(const std::optional<QString>&)> m_onFailed;
        const std::function<void()> m_onFinished;
        bool m_didFinish = false;
    };

    // An icon and its label hidden while the area targets are shown, with
    // their earlier look.
    struct TemporarilyHiddenAreaTargetIconState {
        QPointer<QWidget> m_iconView;
        bool m_wasHidden = false;
        double m_alpha = 1;
        QPointer<QWidget> m_labelView;
        bool m_labelWasHidden = false;
        double m_labelAlpha = 1;
    };

    struct HiddenViewState {
        QPointer<QWidget> m_view;
        bool m_wasHidden = false;
    };

    // A section and a scroll direction (-1 or 1).
    struct PagingSectionDirection {
        FilesShelfPagingSection m_section;
        int m_direction = 0;
        friend bool operator==(const PagingSectionDirection&, const PagingSectionDirection&) = default;
    };

    // The icon slide the next layout applies for a page turn.
    struct PagingIconSlide {
        FilesShelfPagingSection m_section;
        QString m_keyPath;
        double m_startOffset = 0;
        friend bool operator==(const PagingIconSlide&, const PagingIconSlide&) = default;
    };

    // ------------------------------------------------------------ creation

    explicit FilesWindowController(std::shared_ptr<FilesWindowServices> services = nullptr,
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
    // Reads the stored items ("KestrupFiles", file URL strings) into
    // `storedFiles`.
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
    // The items split by file area for the layout.
    QList<QList<QUrl>> filesByArea(const QList<QUrl>& urls) const;
    // The areas of an item as the item store knows them; [0] until set.
    std::function<QList<int>(const QUrl&)> m_areaIndicesForFileProvider;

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
    static constexpr qint64 shelfAreaDropZoneIndexBase = 10000;
    static constexpr qint64 defaultShelfDropZoneSignatureIndex = std::numeric_limits<qint64>::max();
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
    static constexpr qint64 internalFolderDropBrowserZoneIndex = -9000;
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

    // The utility button scale factor for a scale setting in percent.
    static double buttonScaleFactor(double percent);
    // The content mode a stored setting names ("files" for unknown texts).
    static QString normalizedContentMode(const QString& stored);

private:
    void installLocalMouseMonitors();
    void registerNotification(const QString& name, ServiceAction action);

    std::shared_ptr<FilesWindowServices> m_services;
    QPointer<QWidget> m_window;
    std::unique_ptr<QWidget> m_ownedPopover;
    QList<quint64> m_notificationObservers;
    QStringList m_registeredDragTypes;
    dispatch::WorkItem m_introductionWorkItem;
    dispatch::WorkItem m_introductionEndWorkItem;
    std::function<void(const RelayoutRequest&)> m_relayoutRecorder;
    bool m_didLoadWindow = false;
};

} // namespace kestrup
