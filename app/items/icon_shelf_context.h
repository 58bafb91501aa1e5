#pragma once

// What an item view asks of the shelf that shows it. The two shelf window
// controllers implement it; the item views only hold it, never own it (a
// shelf outlives its icons and clears their pointer before it goes).

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMouseEvent;
class QWidget;

namespace kestrup {

class IconImageView;

namespace menus {
class MenuModel;
}

class IconShelfContext {
public:
    enum class ShelfKind { files, screenshotsAndDownloads };

    virtual ~IconShelfContext() = default;

    virtual ShelfKind shelfKind() const = 0;

    // Files shelf: runs the drop zones that react to colour tags on `files`.
    virtual void handleShelfColorTagTrigger(const QList<QUrl>& files) = 0;
    // Files shelf: takes over the drag of a stack member out of a preview;
    // false when it does not.
    virtual bool beginNavigatorMemberDragSession(const QUrl& memberURL, const QUrl& stackURL,
                                                 IconImageView* ownerIcon, QMouseEvent* event) = 0;
    // Drops a closing popover from the shelf's list of open popovers.
    virtual void unregisterActivePopover(QWidget* popover) = 0;
    // Lists a popover an icon showed, so the shelf closes it with its own;
    // a hover never activates the shelf for it.
    virtual void registerActivePopover(QWidget* popover) { Q_UNUSED(popover); }
    // Files shelf: its multi-selection actions popover is shown.
    virtual bool isMultiSelectionActionsPopoverShown() const { return false; }
    // Screenshots & Downloads shelf: the label of the sources that supplied
    // an item; none for an item from one source or none.
    virtual std::optional<QString> itemSourceLabel(const QUrl& fileURL,
                                                   const std::optional<QString>& scopeKey) const {
        Q_UNUSED(fileURL);
        Q_UNUSED(scopeKey);
        return std::nullopt;
    }
    // The shelf's navigator menus, which a hovered folder or stack opens in
    // place of its preview while folder navigation on hover is on.
    virtual void showFolderNavigatorMenu(IconImageView* icon, const QUrl& folderURL) {
        Q_UNUSED(icon);
        Q_UNUSED(folderURL);
    }
    virtual void showStackNavigatorMenu(IconImageView* icon, const QList<QUrl>& memberURLs) {
        Q_UNUSED(icon);
        Q_UNUSED(memberURLs);
    }
    // Whether the Screenshots & Downloads shelf is expanded: popovers then
    // appear without their fade.
    virtual bool isScreenshotsShelfExpanded() const { return false; }
    // Files shelf: closes its previews.
    virtual void closeActivePreviews() = 0;
    // The other shelf: closes its popovers and previews.
    virtual void closeAllPopoversAndPreviews() = 0;
    // Shows the preview window for the icon's item.
    virtual void presentQuickLook(IconImageView* icon) = 0;
    // Whether `fileURL` is one of the shelf's stack files, and the name it shows
    // for a stack (its stored name or a file count).
    virtual bool isStackFile(const QUrl& fileURL) const = 0;
    virtual QString stackDisplayName(const QUrl& fileURL) const = 0;
    // The shelf's selected icons, in the shelf's order.
    virtual QList<IconImageView*> selectedIcons() const = 0;
    // Fills a move (`copies` false) or copy destination submenu of `icon` with
    // the entries of `folderURL`; a shelf without such menus leaves it as is.
    virtual void fillDestinationMenu(menus::MenuModel& menu, const QUrl& folderURL, bool copies,
                                     IconImageView* icon) {
        Q_UNUSED(menu);
        Q_UNUSED(folderURL);
        Q_UNUSED(copies);
        Q_UNUSED(icon);
    }

    // --- hover, overlays and selection: what the icon asks of its shelf; a
    // shelf that does not offer one leaves it undone.
    // Every icon of the shelf, in the shelf's order.
    virtual QList<IconImageView*> allIconViews() const { return {}; }
    // Cancels the pending automatic expansion of the shelf.
    virtual void cancelAutoExpandShelf() {}
    // Brings a faded shelf back and restarts its inactivity timer.
    virtual void resetInactivityTimer() {}
    // A hovered icon holds the area info pills back until it lets go.
    virtual void beginShelfAreaInfoPillSuspensionForIconInteraction() {}
    virtual void endShelfAreaInfoPillSuspensionForIconInteraction() {}
    // A short message on the shelf (`seconds` on screen, or until replaced
    // when `persistent`); never an error.
    virtual void showTemporaryMessage(const QString& text, double seconds, bool persistent) {
        Q_UNUSED(text);
        Q_UNUSED(seconds);
        Q_UNUSED(persistent);
    }
    // Drops the shelf's items whose files are gone, naming the caller.
    virtual void removeNonExistentFiles(const QString& caller) { Q_UNUSED(caller); }
    // Files shelf: adds the notes changed lately.
    virtual void addRecentlyModifiedNotes() {}
    // A stack's member files, in member order.
    virtual QList<QUrl> stackMemberURLs(const QUrl& stackURL) const {
        Q_UNUSED(stackURL);
        return {};
    }
    // --- mouse input, drag-out and tags
    // Files shelf: makes the paging section of a clicked icon the active one.
    virtual void notePagingSectionForClickedIcon(IconImageView* icon) { Q_UNUSED(icon); }
    // Screenshots & Downloads shelf: makes the area of a clicked icon the
    // active one.
    virtual void setActiveAreaFromClickedIcon(IconImageView* icon) { Q_UNUSED(icon); }
    // Drag-out sessions of one icon or of the whole selection; the shelf
    // begins the session from the icon and returns at once. The Files shelf
    // answers the first pair, the Screenshots & Downloads shelf the second.
    virtual void beginFilesShelfItemDrag(IconImageView* icon, QMouseEvent* event) {
        Q_UNUSED(icon);
        Q_UNUSED(event);
    }
    virtual void beginFilesShelfSelectionDrag(const QList<IconImageView*>& icons, QMouseEvent* event) {
        Q_UNUSED(icons);
        Q_UNUSED(event);
    }
    virtual void beginShelfItemDrag(IconImageView* icon, QMouseEvent* event) {
        Q_UNUSED(icon);
        Q_UNUSED(event);
    }
    virtual void beginShelfSelectionDrag(const QList<IconImageView*>& icons, QMouseEvent* event) {
        Q_UNUSED(icons);
        Q_UNUSED(event);
    }
    // Clears every selected icon's selection and empties the selection.
    virtual void clearSelectedIcons() {}
    // Opens the icon's item with its default application (a missing file is
    // reported and taken off the shelf).
    virtual void openFile(IconImageView* icon) { Q_UNUSED(icon); }
    // Splits a stack into its members; false when the shelf holds no such
    // stack or nothing was ungrouped.
    virtual bool ungroupStack(const QUrl& stackURL) {
        Q_UNUSED(stackURL);
        return false;
    }
    // Takes `members` out of the stack; with `returnToShelf` they go back on
    // the shelf beside it and the message names the first. False when the
    // shelf holds no such stack or removed nothing.
    virtual bool removeMembersFromStack(const QList<QUrl>& members, const QUrl& stack, bool returnToShelf) {
        Q_UNUSED(members);
        Q_UNUSED(stack);
        Q_UNUSED(returnToShelf);
        return false;
    }
    // Keeps the shelf's selection in step with the icon's.
    virtual void toggleIconSelection(IconImageView* icon) { Q_UNUSED(icon); }
    // Files shelf: the folder the shelf stores its copies in (empty: none),
    // the area a file shows in first, and whether removing the file from
    // `areaIndex` should also delete its stored copy.
    virtual QString filesShelfStorageFolderPath() const { return {}; }
    // Files shelf: the area that shows `fileURL` when several areas are
    // active; none with one area.
    virtual std::optional<int> primaryAreaIndexForFile(const QUrl& fileURL) const {
        Q_UNUSED(fileURL);
        return std::nullopt;
    }
    virtual bool shouldDeleteStoredCopy(const QUrl& fileURL, std::optional<int> areaIndex) const {
        Q_UNUSED(fileURL);
        Q_UNUSED(areaIndex);
        return false;
    }
    // Screenshots & Downloads shelf: the item came in from the clipboard history.
    virtual bool isClipboardHistoryReference(const QUrl& fileURL) const {
        Q_UNUSED(fileURL);
        return false;
    }
    // Files shelf: adds one file, in `areaIndex` when given.
    virtual void addFileToShelf(const QUrl& fileURL, const QString& caller, std::optional<int> areaIndex) {
        Q_UNUSED(fileURL);
        Q_UNUSED(caller);
        Q_UNUSED(areaIndex);
    }
    // Screenshots & Downloads shelf: the files of its two areas, and the
    // reload of one area (`secondary`: the downloads) from its folder.
    virtual QList<QUrl> storedScreenshots() const { return {}; }
    virtual QList<QUrl> storedDownloads() const { return {}; }
    virtual void reloadShelfAreaItems(bool secondary, const QString& reason) {
        Q_UNUSED(secondary);
        Q_UNUSED(reason);
    }

    // --- cloud placeholders and downloads
    // Asks for a cloud file's contents to be fetched; by default its first
    // byte is read off the main thread, which makes a sync client fetch it.
    virtual void triggerCloudDownload(const QUrl& fileURL, bool showMessage);
    // Takes the shelf's message down when `text` is still the one shown.
    virtual void dismissTemporaryMessageIfShown(const QString& text) { Q_UNUSED(text); }
    // The shelf's handler of a re-checked placeholder: a file no longer a
    // placeholder leaves the list and the shelf lays its icons out again.
    virtual void handleCloudPlaceholderCheckResult(bool isPlaceholder, const QUrl& fileURL) {
        Q_UNUSED(isPlaceholder);
        Q_UNUSED(fileURL);
    }
    // --- end of cloud placeholders and downloads

    // The Files shelf of the program, when the icon's own fields name none.
    static IconShelfContext* applicationFilesShelf();
    static void setApplicationFilesShelf(IconShelfContext* shelf);
    // The program's Screenshots & Downloads shelf, when it runs.
    static IconShelfContext* applicationScreenshotsShelf();
    static void setApplicationScreenshotsShelf(IconShelfContext* shelf);
};

} // namespace kestrup
