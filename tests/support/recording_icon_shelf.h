#pragma once

// A shelf for item-view tests: it records every call an icon makes into its
// shelf and answers the stack and selection questions from its fields.

#include "app/items/icon_shelf_context.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace kestrup::test {

class RecordingIconShelf : public IconShelfContext {
public:
    explicit RecordingIconShelf(ShelfKind kind = ShelfKind::files) : m_kind(kind) {}

    ShelfKind shelfKind() const override { return m_kind; }
    void handleShelfColorTagTrigger(const QList<QUrl>& files) override { m_colorTagTriggers.append(files); }
    bool beginNavigatorMemberDragSession(const QUrl& memberURL, const QUrl& stackURL, IconImageView*,
                                         QMouseEvent*) override {
        m_navigatorDrags.append({memberURL, stackURL});
        return m_takesNavigatorDrags;
    }
    void unregisterActivePopover(QWidget* popover) override { m_unregisteredPopovers.append(popover); }
    void closeActivePreviews() override { m_calls.append(QStringLiteral("closeActivePreviews")); }
    void closeAllPopoversAndPreviews() override {
        m_calls.append(QStringLiteral("closeAllPopoversAndPreviews"));
    }
    void presentQuickLook(IconImageView*) override { m_calls.append(QStringLiteral("presentQuickLook")); }
    bool isStackFile(const QUrl& fileURL) const override { return m_stackNames.contains(fileURL); }
    QString stackDisplayName(const QUrl& fileURL) const override { return m_stackNames.value(fileURL); }
    QList<IconImageView*> selectedIcons() const override { return m_selection; }
    void fillDestinationMenu(menus::MenuModel& menu, const QUrl& folderURL, bool copies,
                             IconImageView*) override {
        m_filledDestinationMenus.append({&menu, folderURL, copies});
    }

    ShelfKind m_kind;
    bool m_takesNavigatorDrags = true;
    QHash<QUrl, QString> m_stackNames;
    QList<IconImageView*> m_selection;

    QList<QList<QUrl>> m_colorTagTriggers;
    QList<QPair<QUrl, QUrl>> m_navigatorDrags;
    QList<QWidget*> m_unregisteredPopovers;
    QStringList m_calls;
    struct FilledDestinationMenu {
        const menus::MenuModel* m_menu;
        QUrl m_folderURL;
        bool m_copies;
    };
    QList<FilledDestinationMenu> m_filledDestinationMenus;
};

} // namespace kestrup::test
