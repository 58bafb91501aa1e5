#pragma once

// The view of one shelf item (file, folder, application, note, web link or
// stack): its image with a soft shadow, the age bar, the tag tint and the
// hover lift, all painted by the view; its overlay controls (the selection
// and delete checkboxes, the copy and file-manager buttons, the stack ungroup
// button); the running-application dot beside it; and the bookkeeping that
// keeps hover previews and its context menu consistent. The class spans
// several topic files: icon_image_view.cpp (state, image, layout,
// indicators), icon_image_view_hover.cpp (lift, pointer tracking, preview
// scheduling, menu marks), icon_image_view_overlays.cpp (the overlay
// buttons, selection, copy, reveal, ungroup), icon_image_view_mouse.cpp
// (clicks, drag-out, hit test, scroll wheel), icon_image_view_tags.cpp
// (colour tags, tag scope and archive results), icon_image_view_services.cpp
// (what the shelves and previews call) and icon_image_view_stack_drag.cpp.
// The guards that hold previews back are in pointer_hover_guards.h.

#include "app/foundation/log.h"
#include "app/foundation/views/shelf_view.h"
#include "platform/dispatch/dispatch.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAbstractScrollArea;
class QMenu;
class QMouseEvent;
class QWheelEvent;

namespace kestrup {

class FilenameLabel;
class IconShelfContext;
class OverlayActionButton;
class PassthroughOverlayView;
class Popover;
class PopoverCloseButton;

namespace menus {
class MenuModel;
}
namespace thumbnails {
class Generator;
}

// Slack around an overlay control's frame within which a point counts as on it.
inline constexpr double kOverlayControlSlack = 8.0;
// Slack around the icon's bounds within which a point counts as near it.
inline constexpr double kIconNearSlack = 24.0;

// Identifiers (object names) of the ornaments the shelves put beside an icon.
inline constexpr const char* kRecentIndicatorIdentifier = "kestrup.recentIndicator";
inline constexpr const char* kOverflowCountIndicatorIdentifier = "kestrup.overflowCountIndicator";
inline constexpr const char* kRunningAppIndicatorIdentifier = "kestrup.runningAppIndicator";
inline constexpr const char* kPlaceholderIndicatorIdentifier = "kestrup.placeholderIndicator";

// Animation keys of the icon.
inline constexpr const char* kHoverScaleKey = "kestrup.hover.scale";
inline constexpr const char* kDoubleClickFeedbackKey = "kestrup.doubleClick.openFeedback";

// An event monitor installed for an icon; the monitors themselves belong to
// the pointer engine, the icon only keeps and drops its handle.
struct EventMonitorHandle {
    quint64 m_id = 0;
};

// A video preview's asset while it loads.
class VideoPreviewAsset {
public:
    virtual ~VideoPreviewAsset() = default;
    virtual QUrl url() const = 0;
    virtual void cancelLoading() = 0;
};

// The age bar, painted in the icon's own (y-up) space.
struct ShelfAgeIndicator {
    QRectF m_frame; // y up, origin at the icon's bottom left
    QColor m_color;
    double m_cornerRadius = 0.0;
    double m_opacity = 0.98;
    bool m_hidden = false;
};

class IconImageView : public ShelfView {
    Q_OBJECT
    Q_PROPERTY(QTransform layerTransform READ layerTransform WRITE setLayerTransform)

public:
    // The mouse events of the original item view, in the form a list card
    // forwards them.
    enum class MouseEventKind { mouseDown, mouseUp, mouseDragged, rightMouseDown, rightMouseUp };
    Q_ENUM(MouseEventKind)

    // The overlay controls, in the order in which hit testing tries them.
    enum class OverlayControl {
        selectionCheckbox,
        deleteCheckbox,
        copyActionButton,
        finderActionButton,
        stackUngroupButton,
    };
    static constexpr int kOverlayControlCount = 5;

    // A destination submenu waiting to be filled with a folder's entries.
    struct DestinationMenuContext {
        QUrl m_folderURL;
        bool m_copies = false;
    };

    explicit IconImageView(QWidget* parent = nullptr);
    ~IconImageView() override;

    // --- overlay controls -------------------------------------------------------
    // The view makes its five controls (hidden) at creation; a shelf may put
    // others in their place. A control may be absent (null); the view does not
    // own a control it is given.
    void setOverlayControl(OverlayControl which, QAbstractButton* control);
    QAbstractButton* overlayControl(OverlayControl which) const;
    QAbstractButton* selectionCheckbox() const { return overlayControl(OverlayControl::selectionCheckbox); }
    QAbstractButton* deleteCheckbox() const { return overlayControl(OverlayControl::deleteCheckbox); }
    QAbstractButton* copyActionButton() const { return overlayControl(OverlayControl::copyActionButton); }
    QAbstractButton* finderActionButton() const { return overlayControl(OverlayControl::finderActionButton); }
    QAbstractButton* stackUngroupButton() const { return overlayControl(OverlayControl::stackUngroupButton); }

    // The first overlay control, in the order above, that is visible (not
    // hidden, alpha above 0.01) and whose frame grown by 8 points on every side
    // contains `pointInSuperview` (a point in the coordinates of this view's
    // parent); none without a parent or a match.
    QAbstractButton* overlayControlAtPoint(const QPointF& pointInSuperview) const;
    // False without a parent; true when this view's bounds grown by 24 points
    // contain the point or a visible overlay control's frame grown by 8 does.
    bool containsInteractionPoint(const QPointF& pointInSuperview) const;
    bool isPointNearIconOrControls(const QPointF& pointInSuperview) const {
        return containsInteractionPoint(pointInSuperview);
    }

    // --- image ----------------------------------------------------------------
    // Stores the image shown. An image from outside becomes the untinted base
    // and gets the tag tint again; the view's own tinted image does not.
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // The stub's names, kept for the list cards.
    void setIconImage(const QImage& image) { setImage(image); }
    QImage iconImage() const { return m_image; }
    // The shown image as a bitmap: the image itself, or (for an image without
    // pixels) a blank bitmap of at least the bounds' size; null without one.
    QImage currentCGImage() const;
    // Where the image is drawn in the bounds (aspect fit, centred).
    QRectF imageRect() const;
    bool representsFolder() const;

    // --- layout and indicators --------------------------------------------------
    // The layout pass: shadow, tracking area, tint and age bar frames, the
    // running dot and accessibility. Runs on resize and move.
    void layoutPass();
    void setShelfRelativeAgeProgress(std::optional<double> progress);
    std::optional<double> shelfRelativeAgeProgress() const { return m_shelfRelativeAgeProgress; }
    void updateSelectionCheckbox();
    void updateRunningAppIndicator(bool visible);
    void layoutRunningAppIndicator();
    void applyRunningAppIndicatorColor(QWidget* dot) const;
    void updateShelfAgeIndicator();
    void layoutShelfAgeIndicator();
    ShelfAgeIndicator* ensureShelfAgeIndicatorLayer();
    // Where a shelf puts the recently-added dot of this icon (dot frame size
    // `width` × `height`, nominal size `size`), in the icon's own y-up space.
    QPointF recentIndicatorOrigin(double width, double height, double size) const;
    void updateAccessibility();
    // The shadow painted under the image (while "addIconBackground" is off).
    bool paintsShadow() const { return m_paintsShadow; }

    // --- hover lift, previews and the context menu ------------------------------
    QTransform layerTransform() const { return m_layerTransform; }
    void setLayerTransform(const QTransform& transform);
    double zPosition() const { return m_zPosition; }
    // Paints the icon's layer (image, shadow, age bar, under its transform)
    // in the icon's own coordinates. While the lift grows the icon past its
    // bounds, a sibling above the icon paints it through this.
    void paintLayer(QPainter& painter) const;
    QWidget* liftOverlay() const { return m_liftOverlay; }
    void applyHoverScale(bool hovering);
    void playDoubleClickOpenFeedback();
    quint64 markMouseOutside(bool clear);
    void dismissExternalPreview();
    void cancelVideoPreviewLoad();
    std::optional<QString> previewRejectionReason(quint64 generation, const std::optional<QUrl>& url) const;
    bool isPreviewStillValid(quint64 generation, const std::optional<QUrl>& url) const;
    void schedulePreviewValidation(quint64 generation, const std::optional<QUrl>& url);
    void scheduleInteractivePreviewHoverReset();
    bool isPointerInPreviewPopover() const;
    void closeAllPreviewPopovers();
    void closePreviewPopover(QWidget* popover);
    static void releasePreviewContent(QWidget* view);
    void forceClosePreview();
    QString externalPreviewTraceDetails() const;
    void installContextMenuLifecycleMonitor(QMenu* menu);
    void removeContextMenuLifecycleMonitor();
    // The icon's menus tell it when they open and close: while one is open no
    // hover preview starts. `shown` is the rendered menu, when there is one.
    void menuWillOpen(menus::MenuModel& menu, QMenu* shown = nullptr);
    // Tears the closed menu down on the next turn, once its chosen action ran.
    void menuDidClose(menus::MenuModel& menu);
    // Lets the shelf fill a destination submenu registered in
    // m_destinationMenuFolderURLs with its folder's entries.
    void menuNeedsUpdate(menus::MenuModel& menu);
    // Empties a menu and its submenus, dropping their actions and objects so
    // nothing the menu captured outlives it.
    static void tearDownMenu(menus::MenuModel& menu);
    bool suppressSelectionAndDeleteButtons() const { return m_suppressSelectionAndDeleteButtons; }
    void setSuppressSelectionAndDeleteButtons(bool suppress) {
        m_suppressSelectionAndDeleteButtons = suppress;
    }
    void toggleQuickLookPreview();
    // Whether a text-like file's delayed preview window is pending.
    bool hasPendingQuickLook() const {
        return m_pendingQuickLook.isValid() && !m_pendingQuickLook.isFinished();
    }
    void updateTrackingAreas();
    // Where the pointer is on screen; tests put their own source in place.
    static std::function<QPointF()>& pointerLocationSource();

    // --- cloud placeholders and downloads
    // What the icon's outward services run by default: the download of a
    // cloud placeholder from a hover, a badge click or a menu (true when the
    // shelf was asked for it), and the hover's quiet first request.
    bool performPlaceholderDownloadTrigger(const QUrl& url, const QString& reason, bool force,
                                           bool showMessage);
    void performPlaceholderDownloadOnHover(const QUrl& url);
    // The placeholder badge was clicked: a forced download with its message.
    void handlePlaceholderIndicatorClick();
    // The short menu shown in place of the item menu for a placeholder.
    std::shared_ptr<menus::MenuModel> placeholderContextMenu(const QUrl& url);
    // Background work on the item (downloads, uploads, shares): the activity
    // overlay shows while one runs. Any thread; the work hops to the main one.
    void beginActivity(const QString& identifier);
    void beginActivity(const QString& identifier, double timeout, bool noTimeout);
    void endActivity(const QString& identifier);
    struct ActivityOverlayMetrics {
        double m_diameter = 0.0;
        double m_indicatorSide = 0.0;
        double m_cornerRadius = 0.0;
    };
    ActivityOverlayMetrics activityOverlayMetrics() const;
    void showActivityOverlay();
    void hideActivityOverlay();
    void layoutActivityOverlay();
    // The icon's placeholder badges (views named kPlaceholderIndicatorIdentifier).
    QList<QWidget*> placeholderIndicatorViews() const;
    // A followed download is checked once a second, this many times at most.
    static constexpr int kPlaceholderDownloadCheckRounds = 30;
    static constexpr double kPlaceholderDownloadFailureMessageSeconds = 4.0;
    int m_placeholderDownloadCheckRound = 0;
    dispatch::WorkItem m_placeholderDownloadCheckWorkItem;
    // The persistent "Downloading" message this icon put on its shelf.
    std::optional<QString> m_placeholderDownloadMessage;
    quint64 m_dropshareUploadObserverToken = 0;
    void observeDropshareUploads();
    void scheduleCloudDownloadCheck(const QUrl& url);
    void runCloudDownloadCheck(const QUrl& url);
    void followPlaceholderDownload(const QUrl& url);
    // --- end of cloud placeholders and downloads

    // --- colour tags ------------------------------------------------------------
    void applyShelfTagDisplay();
    static void refreshShelfTagDisplays(QWidget* root, const QUrl& fileURL, const QString& scopeKey);
    void refreshShelfTagDisplayOfSameFile();
    QImage makeShelfTagTintedImage(const QImage& image, const QColor& color) const;
    void applyShelfTagColor(int tag);
    void removeShelfTagColor();
    void applyShelfTagColorToSelectedIcons(int tag);
    void removeShelfTagColorFromSelectedIcons();
    void notifyShelfColorTagged(const QList<QUrl>& files);

    // --- what the shelves and previews call ----------------------------------------
    QWidget* passthroughTarget(const QPointF& screenPoint) const;
    bool forwardPassthroughMouseEvent(QMouseEvent* event, QWidget* sourceView);
    void restoreTemporarilyHiddenRecentIndicators();
    bool isStackItem(const QUrl& fileURL) const;
    QString stackItemDisplayName(const QUrl& fileURL) const;
    QList<IconImageView*> shelfTagTargetIcons() const;
    bool hoverRegionContainsPoint(const QPointF& point) const;
    void beginHover(bool forceImmediateFolderHoverNavigator = false);
    void resetHoverState();
    void updateSelectionControlsVisibility();
    void applySelectionCheckboxTitle(const QColor& color);
    void closeFileNamePopover();
    void hidePreview();
    void hideQuickLookPanelIfOwned();
    void suppressIconPreviewsAfterClick(QWidget* window);
    void log(const QString& message, LogMessageType level = LogMessageType::debug) const;
    // The shelf that shows the icon, from its fields, else the program's Files
    // shelf for tag notifications; none outside the shelves.
    IconShelfContext* shelfContext() const;

    // --- preview support, text previews and framing
    // The text of a plain text file (read off the main thread, at most
    // kTextPreviewByteLimit bytes) or of a text clipping, in a small
    // monospaced, scrollable view; the thumbnail preview when there is no
    // text to show.
    void showTextFilePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    void showTextClippingPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    void showTextPreview(const QString& text, const QUrl& fileURL, QWidget* positioningView,
                         quint64 generation);
    // The text preview's content: a read-only monospaced text view of
    // 300 × 350 points times the preview multiplier (limited to 0.75...2),
    // dark or light like the shelf.
    static QWidget* makeTextPreviewContent(const QString& text, bool dark);
    static QSizeF textPreviewSize();
    // `name` cut in the middle to at most `maxLength` characters (from 10 on).
    QString shortenFileName(const QString& name, int maxLength) const;
    void handleScrollEventWithNotification(QObject* sender) { Q_UNUSED(sender); }
    // The thumbnail preview the text previews fall back to.
    void requestQuickLookThumbnailPreview(QWidget* positioningView, quint64 generation, const QUrl& fileURL);
    // --- end of preview support, text previews and framing

    // --- preview routing and content builders
    // Picks the preview for the item's kind (folder, text, clipping, image,
    // video, spreadsheet, PDF or thumbnail) and starts it.
    void routePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    // The file type's icon from the theme, in a square with a margin.
    void showWorkspaceIconPreview(QWidget* positioningView, quint64 generation, const QUrl& fileURL);
    // The picture itself, decoded off the main thread at the size shown.
    void showImagePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    // No live spreadsheet view exists here: the thumbnail preview stands in.
    void showSpreadsheetPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    // The document's pages, continuous, fitted to the width.
    void showPDFKitPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    // The preview multiplier limited to 0.75...2.
    static double clampedPreviewMultiplier();
    // The pixels per point of the icon's screen (2 without one).
    double previewBackingScale() const;
    // Where the thumbnail preview asks for thumbnails; tests put their own
    // generator in place.
    static std::function<thumbnails::Generator&()>& previewThumbnailGeneratorSource();
    // --- end of preview routing and content builders

    // --- rich previews and cloud placeholders
    // What the routing hands on for videos, folders and stacks, and the check
    // that holds a cloud placeholder's preview back (true: the preview stops).
    void showVideoPreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation);
    void showFolderContentsPreview(const QUrl& folderURL, QWidget* positioningView, quint64 generation);
    void showStackMemberPreview(const QList<QUrl>& memberURLs, QWidget* positioningView, quint64 generation,
                                const QUrl& stackURL);
    bool holdPreviewForCloudPlaceholder(quint64 generation, const QUrl& url);
    // --- end of rich previews and cloud placeholders

    // --- folder, stack and video previews, destination menus
    // The list previews of a folder's entries (newest first) and of a stack's
    // members (in member order, each with a remove button).
    struct MemberListMetrics {
        double m_s = 1.0; // the multiplier limited to 0.85...1.2
        double m_t = 1.0; // the multiplier limited to 0.75...2
        double m_padding = 0.0;
        double m_gap = 0.0;
        double m_rowSpacing = 0.0;
        double m_rowHeight = 0.0;
        double m_iconSize = 0.0;
        double m_nameFontSize = 0.0;
        double m_detailFontSize = 0.0;
        double m_nameColumn = 0.0;
        double m_detailColumn = 0.0;
        double m_maximumListHeight = 0.0;
        double m_contentHeight = 0.0;
        double m_contentWidth = 0.0;
        double m_listWidth = 0.0;
        double m_listHeight = 0.0;
        double m_detailShare = 0.0;
    };
    // The list's sizes for `itemCount` rows whose widest name and detail
    // measure as given, on a screen `screenHeight` points high.
    static MemberListMetrics memberListMetrics(bool stack, double multiplier, qsizetype itemCount,
                                               double widestName, double widestDetail, double screenHeight);
    // The width of a row's detail column for a detail measuring `detailWidth`.
    static double memberRowDetailWidth(double detailWidth, double rowWidth, double share);
    // A folder preview lists at most this many of the newest entries; its
    // title still counts them all.
    static constexpr qsizetype kFolderPreviewRowLimit = 500;
    struct FolderPreviewListing {
        QList<QUrl> m_entries;      // newest first, at most the limit
        QStringList m_details;      // the size-and-date line of each
        qsizetype m_totalCount = 0; // every visible entry
    };
    // Lists the visible entries of `path` with their details (any thread);
    // none when the folder cannot be read.
    static std::optional<FolderPreviewListing> listFolderForPreview(const QString& path,
                                                                    qsizetype limit = kFolderPreviewRowLimit);
    // Shows a listing read off the main thread, when the hover still wants it.
    void presentFolderContentsPreview(const QUrl& folderURL, QWidget* positioningView, quint64 generation,
                                      const std::optional<FolderPreviewListing>& listing);
    // The scrolling list of `items`; a stack's list gets remove buttons.
    QWidget* makeMemberListContent(const QList<QUrl>& items, const QStringList& details,
                                   const std::optional<QUrl>& stackURL, QWidget* positioningView,
                                   QSizeF* listSize);
    // The height of the usable area of the screen the preview opens on.
    double previewScreenHeight(QWidget* positioningView) const;
    // A remove button of a stack's list was clicked.
    void removeStackMemberFromPreview(QObject* sender);

    // A video preview's asset with its muted player (video_preview_player.h).
    class VideoPreviewPlayer;
    // The video preview's size for a video of `videoSize` at the preview
    // multiplier (limited to 0.75...2).
    static QSizeF videoPreviewSize(const QSizeF& videoSize, double multiplier);
    // Ends a load: clears its fields unless a player from it is shown.
    static void scheduleVideoPreviewCleanup(QPointer<IconImageView> icon, std::optional<QUuid> token,
                                            std::shared_ptr<std::atomic_bool> presented);
    // Plays a shown player when its load is still the icon's and the preview
    // still wanted; otherwise stops it for good.
    static void startVideoPreviewPlayback(QPointer<IconImageView> icon, QUuid token, quint64 generation,
                                          const QUrl& fileURL, std::shared_ptr<VideoPreviewPlayer> player);

    // Destination and folder menus.
    struct FilesFoldersMenuEntry {
        QUrl m_url;
        QString m_displayName;
        bool m_isNavigableFolder = false;
    };
    struct DestinationMenuDirectoryCacheEntry {
        QDateTime m_modifiedDate;
        QList<FilesFoldersMenuEntry> m_entries;
    };
    // A folder's name in a menu: the file name ("/" for the root).
    static QString menuDisplayName(const QUrl& url);
    static bool isUserDownloadsFolder(const QUrl& url);
    static QImage menuFolderIcon(const QUrl& url);
    // The 16 × 16 menu icon of `url`, made once per path (at most 200 kept).
    static QImage cachedMenuIcon(const QUrl& url);
    // Folder listings of the menus by standard path, bounded by the trim.
    static QHash<QString, DestinationMenuDirectoryCacheEntry>& destinationMenuDirectoryCache();
    static constexpr qsizetype kDestinationMenuDirectoryCacheLimit = 128;
    static void trimDestinationMenuDirectoryCache();
    // The folder-menu order: navigable folders first, then names in natural
    // order.
    static bool precedesInFolderMenu(const FilesFoldersMenuEntry& a, const FilesFoldersMenuEntry& b);
    // --- end of folder, stack and video previews, destination menus

    // --- stack member drags -------------------------------------------------------
    void prepareForStackMemberDrag();
    void finishStackMemberDrag();

    // --- hover, previews, overlays and selection
    // The pointer entered, moved over (both in window coordinates) or left
    // the icon; the view's hover events call these.
    void mouseEntered(const QPointF& windowPoint);
    void mouseMoved(const QPointF& windowPoint);
    void mouseExited();
    // The right button went down or up on the icon (before and after the
    // view's own handling of the press and release).
    void rightMouseDown();
    void rightMouseUp();
    // The icon is leaving its window (`newWindow` none) or moving to another.
    void viewWillMoveToWindow(QWidget* newWindow);
    // Clears a context-menu state whose menu went away without notice.
    void recoverStaleContextMenuState();
    bool closeContextMenuOfOtherIcon();
    bool shouldOpenFolderNavigatorImmediately(bool force) const;
    // The body of the scheduled hover preview.
    void runHoverPreviewWorkItem(const QUuid& token, quint64 generation, const QUrl& url);
    void prepareForContextMenuPresentation();
    void setSuppressesShelfOrnamentsForHoverInteraction(bool on);
    void hideRecentIndicatorsForHover();
    void restoreRecentIndicators();
    void hideOverflowCountIndicatorsForHover();
    void restoreOverflowCountIndicators();
    void installLocalKeyMonitor();
    void removeLocalKeyMonitor();
    // The last checks before the icon's hover preview shows (the left button,
    // an open menu, the generation, a cloud placeholder, the item still being
    // this one), then the stack's members or the routing by kind. The hover
    // reaches it through the icon's outward services.
    void showPreview(QWidget* positioningView, quint64 generation, const QUrl& url);
    // The file-name popover and cloud downloads, through the icon's outward
    // services.
    void showFileNamePopover(quint64 generation, const QUrl& url);
    void beginPlaceholderDownloadOnHover(const QUrl& url);
    void triggerPlaceholderDownload(const QUrl& url, const QString& reason, bool force, bool showMessage);
    // The mouse buttons held now; tests put their own source in place.
    static std::function<Qt::MouseButtons()>& pressedMouseButtonsSource();

    // Sizes, styles and places the five overlay buttons from the icon's
    // smaller side; runs once, when the icon first gets a size.
    void setUpOverlayButtons();
    bool overlayButtonsAreSetUp() const { return m_overlayButtonSide > 0; }
    // Keeps each button on its corner, 1 point past it, at its set-up size.
    void positionOverlayButtons();
    // The smaller side of the icon when the buttons were set up (0 before).
    double m_overlayButtonSide = 0.0;
    void updateHoverActionButtons();
    void updateStackUngroupButtonVisibility();
    // The overlay button under `point` (icon coordinates) in the order
    // ungroup, file manager, copy, delete, selection, within 4 points of a
    // visible button's frame; none elsewhere.
    QAbstractButton* overlayControl(const QPointF& point) const;
    void toggleSelection();
    void toggleSelectionToTrue() { setSelected(true); }
    void toggleSelectionToFalse() { setSelected(false); }
    void setSelected(bool selected);
    bool toggleDeleteCheckbox();
    void copyItemFromOverlay();
    void revealInFinderFromOverlay();
    void ungroupStackFromIconOverlay();
    QString deleteCheckboxSymbol() const;
    QString deleteCheckboxToolTip() const;
    void applyDeleteCheckboxTitle(const QString& symbol);
    QList<QUrl> overlayActionURLs() const;
    bool isStackFile(const QUrl& fileURL) const { return isStackItem(fileURL); }
    QList<QUrl> stackMemberURLs(const QUrl& fileURL) const;
    QList<IconImageView*> shelfSelectedIcons() const;
    QString stackDisplayName(const QUrl& fileURL) const { return stackItemDisplayName(fileURL); }
    void showShelfMessage(const QString& text, double seconds, bool persistent);
    // The item actions the delete checkbox runs.
    void deleteFile();
    void removeFile();
    // --- mouse input, drag-out and tags
    // Darkens the icon while the button is down (on) or puts the saved image
    // back (off).
    void applyClickShade(bool on);
    // `image` with black at alpha 0.32 laid over its opaque parts; null when
    // there is nothing to shade.
    QImage makeClickShadeImage(const QImage& image) const;
    // What a press at `pointInSuperview` (this view's parent's coordinates)
    // reaches: nothing while the view is hidden or at alpha 0.01 or less, else
    // an overlay control within 4 points of the point, else the view itself
    // when the point is inside it.
    QWidget* hitTest(const QPointF& pointInSuperview) const;
    // Opens the item with its default application, through the shelf.
    void openFile();
    // The first scroll area below `view` (depth first, in child order), and
    // the first PDF view at or below it.
    static QAbstractScrollArea* firstScrollView(QWidget* view);
    static QWidget* firstPDFView(QWidget* view);
    // The scroll wheel: a scrollable preview of the icon takes it, else it
    // goes up to the parent.
    void wheelEvent(QWheelEvent* event) override;
    // Whether the nearest scroll area around the icon is a shelf's paging
    // list by its exact name.
    bool isInsidePagingListScrollView() const;
    // Names the icon's shelf area (once) in m_associatedShelfTagScopeKey.
    void shelfTagScopeKey();
    // The shelf's selected icons that a tag colour applies to, in order.
    QList<IconImageView*> selectedIconsForShelfTagging() const;
    // Where the results of the item's compress or uncompress action belong.
    struct ArchiveResultDestination {
        enum class Kind { filesShelfArea, screenshots, downloads, unknown };
        Kind m_kind = Kind::unknown;
        std::optional<int> m_areaIndex; // Files shelf only; none: no area
        bool operator==(const ArchiveResultDestination&) const = default;
    };
    ArchiveResultDestination archiveResultDestination(const QUrl& url) const;
    void addArchiveResultToShelf(const QList<QUrl>& results, const ArchiveResultDestination& destination);
    // How long a double click keeps hover previews quiet.
    static constexpr double kDoubleClickPreviewPause = 2.0;
    // When a drag-out's delayed preview close runs.
    static constexpr double kDragOutPreviewCloseDelay = 0.5;
    // The control that a press within its slack went to; it gets the rest of
    // the click.
    QPointer<QAbstractButton> m_mouseControlTarget;
    // The current press already handed its drag to the shelf.
    bool m_dragOutStarted = false;
    // Steps of the mouse handlers.
    void leftMouseDown(QMouseEvent* event, int clickCount);
    void leftMouseDragged(QMouseEvent* event);
    void leftMouseUp(QMouseEvent* event);
    void beginDragOut(QMouseEvent* event);
    void sendToMouseControl(QMouseEvent* event);

    // --- hover preview and file-name popovers
    // Shows `contentView` (taken over) in a popover beside `positioningView`
    // with the item's header and a close button; checks the preview
    // generation before building and again before showing when one is given.
    void presentPreviewPopover(QWidget* contentView, QWidget* positioningView, Qt::Edge preferredEdge,
                               const std::optional<QSizeF>& contentSize, const std::optional<QString>& title,
                               bool showsHeader, bool keepsHoverAliveWhilePointerInside,
                               std::optional<quint64> expectedGeneration, const std::optional<QUrl>& fileURL);
    PopoverCloseButton* makePopoverCloseButton(QWidget* popover, double size);
    // The side of the icon on which its popovers open (Qt::TopEdge: above).
    Qt::Edge previewPreferredEdge(Qt::Edge defaultEdge) const;
    // The name popover itself (the outward services' default shows it).
    void presentFileNamePopover(quint64 generation, const QUrl& url);
    // The popover behind a popover window this view keeps, if any.
    static Popover* popoverOfWindow(const QWidget* window);
    // Closes a popover window and lets its popover and content go.
    static void tearDownPopover(QWidget* popover);
    // The edge of the anchor the last preview popover was shown at, and its
    // anchor in its superview's coordinates (Qt's orientation).
    std::optional<Qt::Edge> m_lastPreviewEdge;
    QRectF m_lastPreviewAnchor;
    // --- end of hover preview and file-name popovers

    // --- fields ---------------------------------------------------------------
    QUrl m_associatedFileURL; // empty: none
    std::optional<int> m_associatedFilesShelfAreaIndex;
    std::optional<QString> m_associatedShelfTagScopeKey;
    QPointer<FilenameLabel> m_associatedFilenameLabel;
    bool m_isNote = false;
    std::optional<QDateTime> m_shelfAddedDate;
    QPointer<QWidget> m_previewWindow;
    QPointer<QWidget> m_fullFileNameLabel;
    std::optional<QRectF> m_trackingArea; // the rectangle the view tracks the pointer in
    dispatch::WorkItem m_previewDelayWorkItem;
    dispatch::WorkItem m_previewFileNameDelayWorkItem;
    dispatch::WorkItem m_previewValidationWorkItem;
    dispatch::WorkItem m_interactivePreviewHoverResetWorkItem;
    bool m_previewKeepsHoverAliveWhilePointerInside = false;
    std::optional<EventMonitorHandle> m_contextMenuLifecycleMonitor;
    dispatch::WorkItem m_contextMenuValidationTimer;
    QPointer<QMenu> m_activeContextMenu;
    QPointer<QWidget> m_runningAppIndicatorView;
    bool m_runningAppIndicatorDesiredVisible = false;
    bool m_isShowingPlaceholderIndicator = false;
    bool m_isPlaceholderDownloadActive = false;
    // Keyed by the menu model's address.
    QHash<const void*, DestinationMenuContext> m_destinationMenuFolderURLs;
    bool m_isContextMenuActive = false;
    QUuid m_hoverToken = QUuid::createUuid();
    quint64 m_previewGeneration = 0;
    bool m_allowsExternalPreviewPresentation = false;
    bool m_externalPreviewIgnoresDisabledState = false;
    QPointer<QWidget> m_previewAppearanceSourceView;
    std::optional<QRectF> m_externalPreviewAnchorRectInPositioningView;
    QList<QPointer<QWidget>> m_temporarilyHiddenRecentIndicatorViews;
    QList<QPointer<QWidget>> m_temporarilyHiddenOverflowCountIndicatorViews;
    QPointer<QObject> m_activeLinkMetadataProvider;
    dispatch::WorkItem m_activeVideoPreviewTask;
    std::shared_ptr<VideoPreviewAsset> m_activeVideoPreviewAsset;
    std::optional<QUuid> m_activeVideoPreviewLoadToken;
    QPointer<PassthroughOverlayView> m_activityOverlayView;
    QPointer<QWidget> m_activityIndicator;
    QSet<QString> m_activeBackgroundTaskIDs;
    QMetaObject::Connection m_dropshareUploadObserver;
    bool m_suppressesShelfOrnamentsForHoverInteraction = false;
    bool m_isHoveringIconView = false;
    std::optional<QRectF> m_shelfTagTintLayer;     // never made here; cleared by the tag display
    std::optional<QRectF> m_shelfTagTintMaskLayer; // likewise
    std::optional<ShelfAgeIndicator> m_shelfAgeIndicatorLayer;
    QImage m_baseShelfTagImage; // null: none
    bool m_isApplyingShelfTagDisplayImage = false;
    int m_currentShelfTagLabelNumber = 0;
    QImage m_clickShadeRestoreImage;
    // Set through setShelfRelativeAgeProgress, which clamps it to 0...1.
    std::optional<double> m_shelfRelativeAgeProgress;
    IconShelfContext* m_filesWindowController = nullptr;
    IconShelfContext* m_screenshotsAndDownloadsWindowController = nullptr;
    bool m_useCompactHoverScale = false;
    std::optional<QString> m_displayNameOverride;
    bool m_forceDisablePreviewsForIcon = false;
    bool m_suppressHoverActionButtons = false;
    bool m_suppressSelectionAndDeleteButtons = false;
    double m_previewAnchorYOffset = 10.0;
    std::optional<Qt::Edge> m_previewPreferredEdgeOverride;
    std::optional<double> m_hoverLiftYOffsetOverride;
    std::optional<EventMonitorHandle> m_localKeyMonitorInIcons;
    QPointer<QWidget> m_popover;
    bool m_isSelected = false;
    int m_selectedFilesCount = 0;
    static constexpr const char* kLoggerCategory = "icons";
    // Fields 65 to 69 are the overlay controls above.
    int m_dropshareVersionNum = 5;
    int m_dropshareURLSchemeVersionNum = 5;
    QPointer<QWidget> m_previewPopover;

Q_SIGNALS:
    // Every mouse event the view received: the kind, where (in this view's
    // coordinates) and the click count (2 for the second press of a double
    // click).
    void mouseEventReceived(IconImageView::MouseEventKind kind, QPointF position, int clickCount);

protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Hover, the right button and window changes (see the hover block).
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The visible controls with their frames grown by 8 points, in this view's
    // coordinates, in hit-testing order.
    QList<std::pair<QAbstractButton*, QRectF>> visibleControlHitFrames() const;
    void report(MouseEventKind kind, QMouseEvent* event, int clickCount);
    void presentPendingQuickLook();
    void updateLiftOverlay();

    std::array<QPointer<QAbstractButton>, kOverlayControlCount> m_overlayControls;
    QImage m_image;
    QTransform m_layerTransform;      // shown; y up, about the bounds' bottom-left corner
    QTransform m_modelLayerTransform; // where the running lift ends
    double m_zPosition = 0.0;
    bool m_paintsShadow = true;
    dispatch::WorkItem m_pendingQuickLook;
    QPointer<QWidget> m_liftOverlay;
    mutable QImage m_shadowCache;
    mutable qint64 m_shadowCacheKey = 0;
    mutable QSize m_shadowCacheSize;
};

// Module-wide state of the item views (main thread).
namespace iconviews {
// The pointer hovers some icon.
inline bool isMouseInsideIcon = false;
// A double click paused hover previews for a moment.
inline bool previewsTemporarilyDisabled = false;
// A drag hovers an icon as a drop target.
inline bool isDraggingOverIconView = false;
// Every open hover-preview popover.
QList<QPointer<QWidget>>& openPreviewPopovers();
// A drag-out from a shelf icon is running, and the shelf's mouse phase
// ("down", "up", "dragging"); the icon sets them when a drag starts, the
// shelf's drag tracking clears them.
inline bool isShelfDragInProgress = false;
inline QString shelfMousePhase;
} // namespace iconviews

// Whether a control counts as visible for hit testing: not hidden, and its
// "alpha" property (1 when it has none) above 0.01.
bool isVisibleOverlayControl(const QWidget* control);

// `widget`'s frame (its rectangle in its parent) in `view`'s coordinates; both
// are mapped through the screen, so they need not share a parent.
QRectF frameInView(const QWidget* widget, const QWidget* view);

} // namespace kestrup
