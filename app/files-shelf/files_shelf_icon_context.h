#pragma once

// The Files shelf as its icon views see it: an icon reports its selection to
// the shelf and asks it about stacks and its neighbours. The controller
// answers; what the shelf does not offer yet stays undone.

#include "app/items/icon_shelf_context.h"

#include <QObject>

namespace kestrup {

class FilesWindowController;

class FilesShelfIconContext final : public QObject, public IconShelfContext {
public:
    // The controller's one context, made on first use and owned by it.
    static FilesShelfIconContext& of(FilesWindowController& controller);

    ShelfKind shelfKind() const override { return ShelfKind::files; }
    void handleShelfColorTagTrigger(const QList<QUrl>& files) override { Q_UNUSED(files); }
    bool beginNavigatorMemberDragSession(const QUrl& memberURL, const QUrl& stackURL,
                                         IconImageView* ownerIcon, QMouseEvent* event) override;
    void unregisterActivePopover(QWidget* popover) override { Q_UNUSED(popover); }
    void closeActivePreviews() override {}
    void closeAllPopoversAndPreviews() override {}
    void presentQuickLook(IconImageView* icon) override { Q_UNUSED(icon); }
    bool isStackFile(const QUrl& fileURL) const override;
    QString stackDisplayName(const QUrl& fileURL) const override;
    QList<QUrl> stackMemberURLs(const QUrl& stackURL) const override;
    QList<IconImageView*> selectedIcons() const override;
    QList<IconImageView*> allIconViews() const override;
    void clearSelectedIcons() override;
    void toggleIconSelection(IconImageView* icon) override;

private:
    explicit FilesShelfIconContext(FilesWindowController& controller);
    FilesWindowController& m_controller;
};

} // namespace kestrup
