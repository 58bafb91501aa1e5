#pragma once

// A shelf for item-view tests: it records every call an icon makes into its
// shelf and answers the stack and selection questions from its fields.

#include "app/items/icon_shelf_context.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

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
    void registerActivePopover(QWidget* popover) override { m_registeredPopovers.append(popover); }
    bool isMultiSelectionActionsPopoverShown() const override { return m_multiSelectionPopoverShown; }
    std::optional<QString> itemSourceLabel(const QUrl& fileURL,
                                           const std::optional<QString>&) const override {
        if (m_onItemSourceLabel)
            m_onItemSourceLabel();
        return m_sourceLabels.contains(fileURL) ? std::optional(m_sourceLabels.value(fileURL)) : std::nullopt;
    }
    void showFolderNavigatorMenu(IconImageView*, const QUrl& folderURL) override {
        m_navigatorMenus.append(QStringLiteral("folder:") + folderURL.fileName());
    }
    void showStackNavigatorMenu(IconImageView*, const QList<QUrl>& memberURLs) override {
        QStringList names;
        for (const QUrl& member : memberURLs)
            names.append(member.fileName());
        m_navigatorMenus.append(QStringLiteral("stack:") + names.join(QLatin1Char(',')));
    }
    bool isScreenshotsShelfExpanded() const override { return m_screenshotsShelfExpanded; }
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
    // A stack the shelf ungroups is a stack no more.
    bool ungroupStack(const QUrl& stackURL) override {
        m_ungrouped.append(stackURL);
        return m_stackNames.remove(stackURL) > 0;
    }
    // Records the removal; answers m_removesStackMembers.
    bool removeMembersFromStack(const QList<QUrl>& members, const QUrl& stack, bool returnToShelf) override {
        m_stackMemberRemovals.append({members, stack, returnToShelf});
        return m_removesStackMembers;
    }
    void toggleIconSelection(IconImageView* icon) override { m_selectionReports.append(icon); }
    QString filesShelfStorageFolderPath() const override { return m_storageFolderPath; }
    // The file's own area when the test gave one, else the common one.
    std::optional<int> primaryAreaIndexForFile(const QUrl& fileURL) const override {
        return m_primaryAreas.contains(fileURL) ? std::optional<int>(m_primaryAreas.value(fileURL))
                                                : m_primaryArea;
    }
    bool shouldDeleteStoredCopy(const QUrl& fileURL, std::optional<int> areaIndex) const override {
        m_deleteCopyQuestions.append({fileURL, areaIndex});
        return m_deletesStoredCopy;
    }
    bool isClipboardHistoryReference(const QUrl& fileURL) const override {
        return m_clipboardHistory.contains(fileURL);
    }
    void notePagingSectionForClickedIcon(IconImageView* icon) override {
        record(QStringLiteral("notePagingSectionForClickedIcon"), {icon});
    }
    void setActiveAreaFromClickedIcon(IconImageView* icon) override {
        record(QStringLiteral("setActiveAreaFromClickedIcon"), {icon});
    }
    void beginFilesShelfItemDrag(IconImageView* icon, QMouseEvent*) override {
        record(QStringLiteral("beginFilesShelfItemDrag"), {icon});
    }
    void beginFilesShelfSelectionDrag(const QList<IconImageView*>& icons, QMouseEvent*) override {
        record(QStringLiteral("beginFilesShelfSelectionDrag"), icons);
    }
    void beginShelfItemDrag(IconImageView* icon, QMouseEvent*) override {
        record(QStringLiteral("beginShelfItemDrag"), {icon});
    }
    void beginShelfSelectionDrag(const QList<IconImageView*>& icons, QMouseEvent*) override {
        record(QStringLiteral("beginShelfSelectionDrag"), icons);
    }
    // Empties the selection as the shelves do.
    void clearSelectedIcons() override {
        record(QStringLiteral("clearSelectedIcons"), m_selection);
        m_selection.clear();
    }
    void openFile(IconImageView* icon) override {
        record(QStringLiteral("openFile"), {icon});
        if (m_onOpenFile)
            m_onOpenFile(icon);
    }
    void addFileToShelf(const QUrl& fileURL, const QString& caller, std::optional<int> areaIndex) override {
        m_addedFiles.append({fileURL, caller, areaIndex});
    }
    QList<QUrl> storedScreenshots() const override { return m_storedScreenshots; }
    QList<QUrl> storedDownloads() const override { return m_storedDownloads; }
    void reloadShelfAreaItems(bool secondary, const QString& reason) override {
        m_reloads.append({secondary, reason});
    }

    // --- cloud placeholders and downloads
    void triggerCloudDownload(const QUrl& fileURL, bool showMessage) override {
        m_cloudDownloads.append({fileURL, showMessage});
    }
    void dismissTemporaryMessageIfShown(const QString& text) override { m_dismissedMessages.append(text); }
    void handleCloudPlaceholderCheckResult(bool isPlaceholder, const QUrl& fileURL) override {
        m_placeholderCheckResults.append({isPlaceholder, fileURL});
    }
    QList<QPair<QUrl, bool>> m_cloudDownloads;
    QStringList m_dismissedMessages;
    QList<QPair<bool, QUrl>> m_placeholderCheckResults;

    void record(const QString& call, const QList<IconImageView*>& icons) {
        m_calls.append(call);
        m_iconCalls.append({call, icons});
    }

    ShelfKind m_kind;
    bool m_takesNavigatorDrags = true;
    QHash<QUrl, int> m_primaryAreas;
    QList<QUrl> m_storedScreenshots;
    QList<QUrl> m_storedDownloads;
    std::function<void(IconImageView*)> m_onOpenFile;
    // The calls that name icons, with their icons.
    QList<QPair<QString, QList<IconImageView*>>> m_iconCalls;
    struct AddedFile {
        QUrl m_url;
        QString m_caller;
        std::optional<int> m_areaIndex;
        bool operator==(const AddedFile&) const = default;
    };
    QList<AddedFile> m_addedFiles;
    QList<QPair<bool, QString>> m_reloads;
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
    struct StackMemberRemoval {
        QList<QUrl> m_members;
        QUrl m_stack;
        bool m_returnToShelf = false;
        bool operator==(const StackMemberRemoval&) const = default;
    };
    QList<StackMemberRemoval> m_stackMemberRemovals;
    bool m_removesStackMembers = true;
    QList<IconImageView*> m_selectionReports;
    mutable QList<QPair<QUrl, std::optional<int>>> m_deleteCopyQuestions;

    QList<QList<QUrl>> m_colorTagTriggers;
    QList<QPair<QUrl, QUrl>> m_navigatorDrags;
    QList<QWidget*> m_unregisteredPopovers;
    QList<QWidget*> m_registeredPopovers;
    bool m_multiSelectionPopoverShown = false;
    bool m_screenshotsShelfExpanded = false;
    // "folder:<name>" or "stack:<member names>", one per navigator menu.
    QStringList m_navigatorMenus;
    QHash<QUrl, QString> m_sourceLabels;
    // Runs while an icon asks for a source label (while it builds a preview).
    std::function<void()> m_onItemSourceLabel;
    QStringList m_calls;
    struct FilledDestinationMenu {
        const menus::MenuModel* m_menu;
        QUrl m_folderURL;
        bool m_copies;
    };
    QList<FilledDestinationMenu> m_filledDestinationMenus;
};

} // namespace kestrup::test
