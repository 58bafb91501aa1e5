#pragma once

// What the Files shelf controller asks of the parts of the program around it
// (the settings store, the Dock, the areas and menus, the reveal engine, ...).
// Each call is a virtual whose default does nothing or answers "absent", so
// the controller runs, and tests record its calls, before those parts exist;
// their owners override them as they land.

#include "app/preferences/dock_position_provider.h"
#include "platform/screens/screens.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <qnamespace.h>

#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace kestrup {

class FilesShelfHideModeDelegate;
class FilesWindowController;
class IconImageView;
class NotificationCenter;
class SecondShelfFadeControl;

namespace input {
class LocalEventMonitors;
}

class FilesWindowServices {
public:
    virtual ~FilesWindowServices() = default;

    // --- where the controller registers ---
    // The notification centre of the settings and appearance announcements.
    virtual NotificationCenter& notificationCenter();
    // The registry of the shelf's local event monitors.
    virtual input::LocalEventMonitors& localEventMonitors();
    // Calls `handler` on the main thread whenever the screens change; the
    // answer removes it through `removeScreenParametersObserver`.
    virtual quint64 observeScreenParameters(std::function<void()> handler);
    virtual void removeScreenParametersObserver(quint64 token);
    // A new, unshown window for the shelf.
    virtual QWidget* makeShelfWindow();

    // --- facts of the process ---
    // Reloads every setting from the user defaults through the settings store.
    virtual void loadFromUserDefaults() {}
    // The launch count: launches so far plus this one, at most 100.
    virtual int launchCount() const { return 2; }
    // Whether the Dock hides itself automatically.
    virtual bool isDockAutoHiding() const { return false; }
    // Whether the program's own application delegate runs the process.
    virtual bool hasProgramDelegate() const { return false; }
    // The shelf edge in effect ("Left", "Right" or "Bottom") from the edge
    // settings and the Dock edge last known.
    virtual QString effectiveShelfEdge() const;
    // Whether the AI workflow can run, which completes AI-workflow drop zones.
    virtual bool isAIWorkflowConfigured() const { return false; }

    // --- steps of the window set-up that other parts of the shelf own ---
    virtual void installLocalKeyMonitor(FilesWindowController&) {}
    virtual void startMonitoringGlobalDragEvents(FilesWindowController&) {}
    virtual void connectContentModeControllers(FilesWindowController&) {}
    // The controller's own operations unless a test replaces them.
    virtual void loadFileHistory(FilesWindowController& controller);
    virtual void disableMenuBarPopupsForCustomisationApps(FilesWindowController& controller);
    // The controller's own corner and dressing operations unless a test
    // replaces them.
    virtual void applyContentCornerRadius(FilesWindowController& controller, double radius);
    // The controller's own theme operations unless a test replaces them.
    virtual void applyTheme(FilesWindowController& controller);
    virtual void applyThemeWithoutChecks(FilesWindowController& controller);
    virtual void decorateDockThemeView(FilesWindowController& controller, bool refresh);
    virtual void applyOpaqueBorder(FilesWindowController& controller);
    // Shows the automatic-snap cue again over a new border.
    virtual void showShelfAutomaticSnapBorderCue(FilesWindowController& controller);
    // Marks the screens as changed, as their own change would.
    virtual void markScreenParametersChanged(FilesWindowController& controller);
    // The controller's own tint and appearance refresh.
    virtual void tintShelfHeaderButtons(FilesWindowController& controller);
    virtual void applyAppearanceChange(FilesWindowController& controller);
    // The controller's own sweep of items whose files are gone.
    virtual void removeNonExistentFiles(FilesWindowController& controller, const QString& caller);
    virtual void updateThemeViewCornerRadius(FilesWindowController& controller);
    // Recolours the empty-shelf label (the controller's own operation).
    virtual void updateNoFilesLabelColor(FilesWindowController&);
    // The header buttons' actions.
    virtual void showPanel(FilesWindowController&) {}
    virtual void toggleFilesShelfSearch(FilesWindowController&) {}
    virtual void refreshKestrup(FilesWindowController&) {}
    virtual void openPreferencesWithTabIndex(FilesWindowController&, int tab) { Q_UNUSED(tab); }
    // The controller's own clear button routing unless a test replaces it.
    virtual void handleFilesShelfClearButton(FilesWindowController& controller);
    virtual void applyExpandedWindow(FilesWindowController&) {}
    // The content-mode cycle button; none while the content modes are absent.
    virtual QWidget* makeFilesShelfContentModeCycleButton(FilesWindowController&) { return nullptr; }
    virtual void updateAddButtonAppearance(FilesWindowController&, double pointSize) { Q_UNUSED(pointSize); }
    virtual void reloadKestrup(FilesWindowController&) {}
    virtual void updateDockGeometryMonitoring() {}
    // The controller's own operation unless a test replaces it.
    virtual void resetInactivityTimer(FilesWindowController& controller);
    virtual void monitorDirectoryForFiles(FilesWindowController&) {}
    virtual void monitorAutoTriggerSourcesForDropZones(FilesWindowController&) {}
    virtual void startClipboardMonitoring(FilesWindowController&) {}
    virtual void checkForNewFiles(FilesWindowController&) {}
    virtual void checkAppDrawerChange(FilesWindowController&) {}
    // Both run the controller's own operation of that name.
    virtual void startMonitoringDockSize(FilesWindowController& controller);
    virtual void checkKestrupHideMode(FilesWindowController& controller);
    // The reveal engine's side of the hide-mode re-evaluation; none while the
    // program's application delegate does not run the process.
    virtual FilesShelfHideModeDelegate* hideModeDelegate() { return nullptr; }
    // The controller's own operations unless a test replaces them.
    virtual void startAutoDeleteTimer(FilesWindowController& controller);
    virtual void enableOrDisableNotesButton(FilesWindowController& controller);
    virtual void applyShelfAppearanceOnly(FilesWindowController& controller);
    virtual void handleDockLiquidGlassForceShelfRefresh(FilesWindowController& controller);
    virtual void contextMenuWillOpen(FilesWindowController&) {}
    virtual void contextMenuDidClose(FilesWindowController&) {}
    virtual void contextMenuDidSendAction(FilesWindowController&) {}
    virtual void showWideDockWarningOnce(FilesWindowController&) {}
    virtual void showFirstLaunchWelcome(FilesWindowController&) {}
    // The controller's own tracking area and header chrome.
    virtual void addTrackingAreaToTheWindow(FilesWindowController& controller);
    virtual void updateShelfChromeVisibility(FilesWindowController& controller);
    // The first step of the first-launch introduction, with its three delays
    // (the controller's own steps unless a test replaces them).
    virtual void startIntroduction(FilesWindowController& controller, double first, double second,
                                   double third);
    // The introduction's closing step.
    virtual void finishIntroduction(FilesWindowController& controller);
    // Switches the Dock's auto-hide on or off.
    virtual void hideOrUnhideDock(bool hide) { Q_UNUSED(hide); }
    // The introduction's notice under the status item: shown 1.5 s later for
    // 4.5 s, when the program's delegate has a status item.
    virtual void presentMenuBarIntroduction(const QString& text) { Q_UNUSED(text); }
    // The onboarding pages, given what to call when the user finishes them
    // and when their preferred height changes.
    virtual QWidget* makeOnboardingView(std::function<void()> onboardingComplete,
                                        std::function<void(double)> onPreferredHeightChange);
    // Starts the crash-reporting client with the user's consent, else stops
    // it; each logged as a warning.
    virtual void startOrStopCrashReporting() {}
    // Queues tips not seen yet (the controller's own hints unless a test
    // replaces them).
    virtual void showHints(FilesWindowController& controller, const QStringList& hints, bool onlyFirst,
                           bool ignoreInterval, double delay);

    // Reads the shelf size settings of `edge` into the setting values (the
    // settings store's).
    virtual void reloadOrientationDependentShelfSizes(const QString& edge) { Q_UNUSED(edge); }

    // --- reactions to the observers set-up installs ---
    // The controller's own handlers unless a test replaces them.
    virtual void screenParametersChanged(FilesWindowController& controller);
    virtual void dockThemeViewAppearanceChanged(FilesWindowController& controller);
    virtual void dockThemeViewFrameChanged(FilesWindowController& controller);

    // --- local mouse monitors: each handler sees the event and passes it on ---
    virtual void handleLocalLeftMouseDown(FilesWindowController&, QEvent*) {}
    virtual void handleLocalLeftMouseUp(FilesWindowController&, QEvent*) {}
    virtual void handleLocalRightMouse(FilesWindowController&, QEvent*) {}
    // The event to pass on; none passes the original on.
    virtual QEvent* handleFilesShelfPagingScrollWheel(FilesWindowController&, QEvent* event) { return event; }

    // --- the relayout pass: what the store, the areas, paging, drag and drop
    // and the chrome give it (files_window_controller_relayout.cpp) ---
    // The process-wide drag flags the pass reads.
    virtual bool isDragZoomActive() const { return false; }
    virtual bool isDropPresentationActive(FilesWindowController&) { return false; }
    // The area drop targets drawn in the drop-zone container, refreshed in
    // place of a relayout.
    virtual bool isShowingInternalAreaDropTargets(FilesWindowController&) { return false; }
    virtual void refreshInternalAreaDropTargets(FilesWindowController&) {}
    // Holds icon previews back in the shelf's window after it changed its icons.
    virtual void suppressIconPreviewsAfterClick(FilesWindowController& controller);
    // The standardised paths of the selected icons' files, and putting the
    // selection back on the new icon views.
    virtual QStringList selectedFilePathKeys(FilesWindowController& controller);
    virtual void restoreIconSelection(FilesWindowController& controller, QWidget* container,
                                      const QStringList& keys);
    // The App Drawer's stored applications.
    // The App Drawer's list and an item's areas, from the item store.
    virtual QList<QUrl> storedApps(FilesWindowController&);
    virtual void refreshFilesShelfAddedDates(FilesWindowController&) {}
    virtual void refreshDragZoomPresentation(FilesWindowController&, const QString& source) {
        Q_UNUSED(source);
    }
    // URL → frame of the icons now shown in the clear and Dock-style theme views.
    virtual QHash<QUrl, QRectF> currentIconFramesByURL(FilesWindowController& controller);
    // The open Screenshots & Downloads shelves a new item wakes; none until
    // that shelf exists.
    virtual QList<SecondShelfFadeControl*> screenshotsDownloadsShelves() { return {}; }
    virtual void beginSeparatorLayout(FilesWindowController&, bool hideSeparators) {
        Q_UNUSED(hideSeparators);
    }
    virtual void reassertParticipatingSeparators(FilesWindowController&, QWidget* container) {
        Q_UNUSED(container);
    }
    // Search, areas and stored items.
    virtual QList<QUrl> filterFilesBySearchQuery(FilesWindowController&, const QList<QUrl>& urls) {
        return urls;
    }
    virtual void updateAreaMembership(FilesWindowController&) {}
    // The areas an item is assigned to; an unassigned item lies in the first.
    virtual QList<int> areaIndicesForFile(FilesWindowController& controller, const QUrl& url);
    // One URL list per area: the shelf's items other than notes, as the
    // in-shelf search leaves them, by the areas the item store assigns.
    virtual QList<QList<QUrl>> itemsPerArea(FilesWindowController& controller);
    // Paging state and chrome.
    virtual void resetFilesShelfPagingDecorationsForEdgeChange(FilesWindowController&) {}
    virtual void resetFilesShelfExpandedPaging(FilesWindowController&) {}
    virtual void resetFilesShelfVisiblePaging(FilesWindowController&) {}
    // The controller's own slide hint.
    virtual void preparePagingIconSlideHint(FilesWindowController& controller, bool vertical,
                                            const QString& edge);
    virtual bool canLayoutPagingList(FilesWindowController&, const QList<QUrl>& otherItems,
                                     const QList<QUrl>& notes, bool vertical, const QRectF& rect) {
        Q_UNUSED(otherItems);
        Q_UNUSED(notes);
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
        return false;
    }
    virtual void layoutPagingList(FilesWindowController&, QWidget* container, const QList<QUrl>& otherItems,
                                  const QList<QUrl>& notes, bool vertical, const QString& edge,
                                  const QRectF& rect) {
        Q_UNUSED(container);
        Q_UNUSED(otherItems);
        Q_UNUSED(notes);
        Q_UNUSED(vertical);
        Q_UNUSED(edge);
        Q_UNUSED(rect);
    }
    // The controller's own paging hint line.
    virtual void layoutPagingAffordance(FilesWindowController& controller, QWidget* container, bool vertical,
                                        bool shows, const QString& edge, const QRectF& rect);
    // A click on the paging hint: the next page of the section (paging).
    virtual void pagingAffordanceClicked(FilesWindowController&) {}
    virtual void layoutExpandedPagingButtons(FilesWindowController&, QWidget* contentView, bool vertical,
                                             const QRectF& rect) {
        Q_UNUSED(contentView);
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
    }
    virtual void layoutPagingVisibleIndicator(FilesWindowController&, bool vertical, const QRectF& rect) {
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
    }
    // The widget content views.
    // Writes the content mode through the settings store, which announces it.
    virtual void setFilesShelfContentMode(FilesWindowController&, const QString& mode);
    // Shows the view of the content mode now set (the content-mode code).
    virtual void applyFilesShelfContentMode(FilesWindowController&) {}
    virtual void layoutFilesShelfMediaControls(FilesWindowController&, QWidget* container, bool vertical,
                                               const QRectF& rect) {
        Q_UNUSED(container);
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
    }
    virtual void layoutFilesShelfSystemInfo(FilesWindowController&, QWidget* container, bool vertical,
                                            const QRectF& rect) {
        Q_UNUSED(container);
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
    }
    // The header chrome.
    // The controller's own header button layout.
    virtual void layoutShelfChromeButtons(FilesWindowController& controller, bool vertical,
                                          const QString& edge);
    virtual bool isMouseInsideShelf(FilesWindowController& controller);
    virtual void showShelfChromeButtons(FilesWindowController& controller);
    virtual void updateAppDrawerButton(FilesWindowController&, double pointSize) { Q_UNUSED(pointSize); }
    virtual void placeContentModeCycleButton(FilesWindowController&, QWidget* container, bool vertical,
                                             const QRectF& rect) {
        Q_UNUSED(container);
        Q_UNUSED(vertical);
        Q_UNUSED(rect);
    }
    // The controller's own search symbol.
    virtual void updateSearchButtonImage(FilesWindowController& controller, double symbolSize);
    virtual void updateAreaInfoPills(FilesWindowController&, QWidget* container, bool vertical,
                                     const QString& edge) {
        Q_UNUSED(container);
        Q_UNUSED(vertical);
        Q_UNUSED(edge);
    }
    // --- the item store, adding and removal ---
    // The modifier keys held now (platform input); the add operation maps
    // them as a drop: Shift is the Command (move), Ctrl the Option (copy).
    virtual Qt::KeyboardModifiers currentKeyboardModifiers() const;
    virtual void saveFileHistory(FilesWindowController& controller);
    // The controller's own preview closing.
    virtual void closeActivePreviews(FilesWindowController& controller);
    virtual void clearSelectedIcons(FilesWindowController& controller);
    virtual void removeThumbnail(const QUrl& url) { Q_UNUSED(url); }
    // Repairs or dissolves the shelf's stack files after a sweep; whether the
    // shelf changed.
    virtual bool repairStackFilesAfterSweep(FilesWindowController&) { return false; }
    // The outside image optimiser: whether it answers (asked off the main
    // thread, waited for at most 0.3 s), and the hand-over of a file.
    virtual bool isImageOptimiserAvailable() { return false; }
    virtual void optimiseFiles(FilesWindowController&, const QList<QUrl>& urls) { Q_UNUSED(urls); }
    // Writes a PNG beside the WebP image and puts it on the shelf in its place.
    virtual void convertWebPToPNG(FilesWindowController&, const QUrl& url) { Q_UNUSED(url); }
    // Whether the item can be read now (a file under "/CloudStorage/" is
    // fetched by reading its first byte). Called off the main thread.
    virtual bool readCloudItem(const QUrl& url);

    // --- steps with nothing to do on this system ---
    // Asks the outside image optimiser to drop the requests it still has.
    virtual void cancelOutstandingOptimisationRequests() {}
    // The slide-show monitor of the presentation program.
    virtual void startPowerPointMonitor(FilesWindowController&) {}
    // Warms the sharing services up by making a picker and dropping it.
    virtual void makeDummySharingServicePicker() {}

    // --- what the icon grid asks of the areas, stacks, paging and badges ---
    // The controller's own stack operations, which the controller binds when
    // it is made (`bindIconGridOperations`); the three defaults below answer
    // with them. Unbound, a stack is known by its extension alone and has no
    // members.
    struct StackOperations {
        std::function<bool(const QUrl&)> m_isStackFile;
        std::function<QList<QUrl>(const QUrl&)> m_stackMemberURLs;
        std::function<QString(const QUrl&)> m_stackDisplayName;
    };
    void bindStackOperations(StackOperations operations) { m_stackOperations = std::move(operations); }
    // Stack files: the test, the shown name and the members in stored order.
    virtual bool isStackFile(const QUrl& url) const;
    virtual QString stackDisplayName(const QUrl& url) const;
    virtual QList<QUrl> stackMemberURLs(const QUrl& stackURL) const;
    // The items of each of `areaCount` areas, by area index, from the areas
    // the item store assigns them to.
    virtual QList<QList<QUrl>> itemsPerArea(FilesWindowController& controller, const QList<QUrl>& items,
                                            int areaCount);
    virtual void drawAreaFilterMarkers(FilesWindowController&, QWidget* container, const QList<int>& filter,
                                       bool vertical, const QRectF& slot) {
        Q_UNUSED(container);
        Q_UNUSED(filter);
        Q_UNUSED(vertical);
        Q_UNUSED(slot);
    }
    // The width an area's information pill needs for `title`.
    virtual double shelfAreaInfoPillWidth(const QString& title) const {
        Q_UNUSED(title);
        return 0;
    }
    // The "+n" badge of the last icon of a section with hidden items.
    virtual void applyOverflowCountIndicator(FilesWindowController& controller, IconImageView* icon,
                                             int hiddenCount, bool newItemsOnLeft);
    // The badge counting hidden items, drawn over `frame` (bottom-left space).
    virtual void showHiddenItemsIndicator(FilesWindowController& controller, QWidget* container,
                                          const QRectF& frame, int count);
    // The slide and fade of an icon after a page turn.
    virtual void animatePagingIconSlide(FilesWindowController& controller, IconImageView* icon,
                                        const QString& keyPath, double startOffset);
    // The recently-added decoration of a note's icon, without the pop-in.
    virtual void highlightRecentShelfIcon(FilesWindowController& controller, IconImageView* icon,
                                          double decorationSize);
    // Asks the cloud-placeholder test about `url` and puts its answer on the icon.
    virtual void applyCloudPlaceholderState(FilesWindowController& controller, IconImageView* icon,
                                            const QUrl& url);

    // --- notes, file history and old items ---
    // Opens a note with the notes application (free function of the note
    // helpers unless a test replaces it).
    virtual void openNoteFile(const QUrl& url);
    // Takes every note off the shelf after the user confirmed; the files stay.
    virtual void removeAllNotes(FilesWindowController& controller);
    virtual void refreshAddButtonImageAndTooltip(FilesWindowController&) {}
    // Moves an item to the Trash; the reason when it could not. Called off
    // the main thread.
    virtual std::optional<QString> moveItemToTrash(const QString& path);

    // Opens a new drop shelf holding `files` at `location` (program space);
    // nothing while the drop shelves are absent.
    virtual void createShelfWithFiles(FilesWindowController&, const QList<QUrl>& files,
                                      const QPointF& location) {
        Q_UNUSED(files);
        Q_UNUSED(location);
    }
    // Ends the drop-zone action a drop shelf runs through this shelf.
    virtual void finishDropShelfDropZoneAction(FilesWindowController&) {}

    // --- the inactivity fade ---
    // Shows the separators again after a fade or a drag hid them.
    virtual void restoreSeparatorVisibility(FilesWindowController& controller);

    // --- hide mode and Dock moves ---
    // The Dock's edge now.
    virtual DockPosition currentDockPosition();
    // The Files shelf controllers of the program's windows (this one alone
    // unless the program holds more).
    virtual QList<FilesWindowController*> filesShelfControllers(FilesWindowController& controller) {
        return {&controller};
    }

    // --- hover tracking, the header chrome and the pointer utilities: the
    // process-wide states they read and the steps other parts own
    // (files_window_controller_hover.cpp) ---
    // A file drag is under way (the reveal values' drag flag).
    virtual bool isDraggingDetected() const;
    virtual bool isMultiSelectionPopoverShown() const { return false; }
    // A context menu of the shelf is open.
    virtual bool isContextMenuTracking(FilesWindowController& controller);
    // The pointer rests on an icon of a shelf.
    virtual bool isShelfIconHoverActive() const { return false; }
    // The application delegate's hide-mode decision for the pointer's
    // interaction; none while no delegate answers (the flags decide then).
    virtual std::optional<bool> hideModeDecisionForInteraction() { return std::nullopt; }
    // The delegate's full-screen suppression of the shelf; the default falls
    // back on the hide-mode, hidden-Dock and full-screen flags.
    virtual bool isShelfSuppressedByFullScreen(FilesWindowController& controller);
    // The widget modes' own header (hides the Files-mode controls).
    virtual void applyWidgetModeChrome(FilesWindowController&) {}
    virtual void removeExpandedWindow(FilesWindowController&, const QString& caller) { Q_UNUSED(caller); }

    // --- areas, element visibility and the selection ---
    // Opens a new temporary drop shelf holding `urls` at the pointer.
    virtual void createDropShelfWithFiles(FilesWindowController&, const QList<QUrl>& urls) { Q_UNUSED(urls); }
    // Hides or shows the shelf's content for the drag zoom and the drop
    // presentation, remembering what was hidden before when asked.
    virtual void setZoomDragViewsHidden(FilesWindowController&, bool hidden, bool remember) {
        Q_UNUSED(hidden);
        Q_UNUSED(remember);
    }
    // Shows or re-anchors the multi-selection actions popover.
    virtual void showMultiSelectionActionsPopover(FilesWindowController&) {}
    // Whether the search popover holds the keys of `event`.
    virtual bool isSearchPopoverActive(FilesWindowController&, const QKeyEvent& event) {
        Q_UNUSED(event);
        return false;
    }
    // The icon's own "move to Bin" action and its delete overlay.
    virtual void deleteIconFile(FilesWindowController&, IconImageView* icon);
    virtual void pressIconDeleteOverlay(FilesWindowController&, IconImageView* icon);
    // Whether paging names a section with more than one page to expand, and
    // the expansion of the paging view.
    virtual bool hasPagingSectionToExpand(FilesWindowController&) { return false; }
    virtual void expandFilesShelfPaging(FilesWindowController&, const QString& source) { Q_UNUSED(source); }
    // The cursor of the resize handles at `point` (window coordinates), or
    // of the resize that runs; the arrow elsewhere.
    virtual Qt::CursorShape shelfResizeCursor(FilesWindowController&, const QPointF& point) {
        Q_UNUSED(point);
        return Qt::ArrowCursor;
    }
    // The mouse buttons held now.
    virtual Qt::MouseButtons pressedMouseButtons() const;
    // The pointer entered or left the shelf's tracking area; until the full
    // entry and exit handling lands, entering shows the header chrome and
    // leaving asks whether it should stay.
    virtual void handleShelfMouseEntered(FilesWindowController& controller);
    virtual void handleShelfMouseExited(FilesWindowController& controller);
    // Drops the popovers no longer shown and closes the others.
    virtual void closeActivePopovers(FilesWindowController& controller, bool pruneFirst);
    // Starts the drag of a stack member from the navigator with `event`.
    virtual void beginNavigatorMemberDrag(FilesWindowController&, const QUrl& url, QWidget* view,
                                          QEvent* event) {
        Q_UNUSED(url);
        Q_UNUSED(view);
        Q_UNUSED(event);
    }

    // --- pointer entry and exit, mouse resizing, and the reactions to the
    // screens, the appearance and the frame of the Dock-style view
    // (files_window_controller_pointer_entry.cpp, _resize_handles.cpp,
    // _reactions.cpp): what the hover code, the expanded window, the reveal
    // engine and the application frame answer ---
    // Whether the user resized the Dock by dragging within the last `seconds`
    // (the application frame's).
    virtual bool hadRecentInteractiveDockResize(double seconds) {
        Q_UNUSED(seconds);
        return false;
    }
    // The reveal engine's check of the pointer's place on `screen`.
    virtual void checkMousePosition(const std::optional<Screen>& screen) { Q_UNUSED(screen); }
    // The shelf's move to a new Dock edge without a restart (the
    // controller's own unless a test replaces it).
    virtual void handleDockPositionChange(FilesWindowController& controller);
    // Hands the Dock-style view's appearance to the settings store, which
    // records whether it is dark.
    virtual void recordEffectiveDarkAppearance(bool dark) { Q_UNUSED(dark); }
    // The process-wide icon hover flag, the shelf popover flag and the shelf
    // window the user last touched.
    virtual bool isIconHoverActive() const { return false; }
    virtual void setIconHoverActive(bool active) { Q_UNUSED(active); }
    virtual bool isShelfPopoverShown() const { return false; }
    virtual void setLastActiveShelfWindow(QWidget* window) { Q_UNUSED(window); }
    // Hover: whether entering should fit the shelf to the Dock first, the
    // auto-expansion check, the end of icon hovering, the grace zone of an
    // expanded shelf and its timer, the folder hover menu.
    // (The controller's own hover operations unless a test replaces them.)
    virtual bool shouldAdjustWindowOnHoverEnter(FilesWindowController& controller);
    virtual void autoExpandShelfOnHover(FilesWindowController& controller);
    virtual void resetHoverState(FilesWindowController&, const QString& source) { Q_UNUSED(source); }
    virtual void closeHoverPreviewsAndPopovers(FilesWindowController&) {}
    virtual std::optional<QRectF> expandedHoverGraceRect(FilesWindowController& controller);
    virtual void startExpandedHoverGraceTimer(FilesWindowController& controller);
    virtual bool isHideModeInEffect(FilesWindowController&) { return false; }
    virtual bool isFolderHoverUIOpen(FilesWindowController& controller);
    // Fits every open Screenshots & Downloads shelf to the Dock.
    virtual void adjustScreenshotsShelvesForDockSize() {}
    virtual void closeAppDrawerPanel(FilesWindowController&) {}
    // The mouse resize drag: the new size for the pointer at `screenPoint`
    // (program space) from the state captured at the press.
    virtual void updateShelfMouseResize(FilesWindowController&, const QPointF& screenPoint) {
        Q_UNUSED(screenPoint);
    }

private:
    StackOperations m_stackOperations;
};

} // namespace kestrup
