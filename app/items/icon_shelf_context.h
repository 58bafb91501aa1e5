#pragma once

// What an item view asks of the shelf that shows it. The two shelf window
// controllers implement it; the item views only hold it, never own it (a
// shelf outlives its icons and clears their pointer before it goes).

#include <QList>
#include <QString>
#include <QUrl>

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

    // The Files shelf of the program, when the icon's own fields name none.
    static IconShelfContext* applicationFilesShelf();
    static void setApplicationFilesShelf(IconShelfContext* shelf);
};

} // namespace kestrup
