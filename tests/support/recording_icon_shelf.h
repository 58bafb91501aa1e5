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

    QList<IconImageView*> allIconViews() const override { return m_icons; }
    void cancelAutoExpandShelf() override { m_hoverCalls.append(QStringLiteral("cancelAutoExpandShelf")); }
    void resetInactivityTimer() override { m_hoverCalls.append(QStringLiteral("resetInactivityTimer")); }
    void beginShelfAreaInfoPillSuspensionForIconInteraction() override { ++m_pillSuspensionCount; }
    void endShelfAreaInfoPillSuspensionForIconInteraction() override { --m_pillSuspensionCount; }
    void showTemporaryMessage(const QString& text, double seconds, bool persistent) override {
        m_messages.append({text, seconds, persistent});
    }
    void removeNonExistentFiles(const QString& caller) override {
        m_hoverCalls.append(QStringLiteral("removeNonExistentFiles:") + caller);
    }
    void addRecentlyModifiedNotes() override {
        m_hoverCalls.append(QStringLiteral("addRecentlyModifiedNotes"));
    }
    QList<QUrl> stackMemberURLs(const QUrl& stackURL) const override {
        return m_stackMembers.value(stackURL);
    }
    bool ungroupStack(const QUrl& stackURL) override {
        m_ungrouped.append(stackURL);
        return m_stackNames.contains(stackURL);
    }
    void toggleIconSelection(IconImageView* icon) override { m_selectionReports.append(icon); }
    QString filesShelfStorageFolderPath() const override { return m_storageFolderPath; }
    std::optional<int> primaryAreaIndexForFile(const QUrl&) const override { return m_primaryArea; }
    bool shouldDeleteStoredCopy(const QUrl& fileURL, std::optional<int> areaIndex) const override {
        m_deleteCopyQuestions.append({fileURL, areaIndex});
        return m_deletesStoredCopy;
    }
    bool isClipboardHistoryReference(const QUrl& fileURL) const override {
        return m_clipboardHistory.contains(fileURL);
    }

    ShelfKind m_kind;
    bool m_takesNavigatorDrags = true;
    QHash<QUrl, QString> m_stackNames;
    QList<IconImageView*> m_selection;
    QList<IconImageView*> m_icons;
    QHash<QUrl, QList<QUrl>> m_stackMembers;
    QString m_storageFolderPath;
    std::optional<int> m_primaryArea;
    bool m_deletesStoredCopy = false;
    QList<QUrl> m_clipboardHistory;

    struct Message {
        QString m_text;
        double m_seconds = 0;
        bool m_persistent = false;
    };
    QList<Message> m_messages;
    // What a hover asks of the shelf besides messages.
    QStringList m_hoverCalls;
    int m_pillSuspensionCount = 0;
    QList<QUrl> m_ungrouped;
    QList<IconImageView*> m_selectionReports;
    mutable QList<QPair<QUrl, std::optional<int>>> m_deleteCopyQuestions;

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
