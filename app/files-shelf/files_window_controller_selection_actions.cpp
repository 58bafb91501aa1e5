// The selection as lists of URLs, and the commands on it: duplicating,
// sending it to a new drop shelf, grouping it into a stack, renaming and
// ungrouping a selected stack. Two URLs are the same item when their cleaned
// paths are equal, compared exactly.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_item_kinds.h"
#include "app/files-shelf/files_shelf_orderings.h"
#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"
#include "platform/screens/screens.h"

#include <QCursor>
#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

bool existsOnDisk(const QUrl& url) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    return !path.isEmpty() && QFileInfo::exists(path);
}

// `urls` without repeating the same item, the first kept.
QList<QUrl> withoutRepeats(const QList<QUrl>& urls) {
    QSet<QString> seen;
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        const QString key = stackMemberKey(url);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(url);
    }
    return result;
}

// Shows `text` once per user, then sets the flag under `key`.
void showOnce(FilesWindowController& controller, const char* key, const QString& text) {
    Defaults& defaults = Defaults::standard();
    const QString flag = QString::fromLatin1(key);
    if (defaults.boolForKey(flag))
        return;
    controller.showTemporaryMessage(text, 1.25);
    defaults.set(flag, true);
}

} // namespace

QList<QUrl> FilesWindowController::selectedItemURLs() const {
    QList<QUrl> urls;
    for (const QPointer<IconImageView>& icon : m_selectedIcons)
        if (icon && !icon->m_associatedFileURL.isEmpty())
            urls.append(icon->m_associatedFileURL);
    return withoutRepeats(urls);
}

QList<QUrl> FilesWindowController::selectedFileURLs() const {
    QList<QUrl> urls;
    for (const QUrl& url : selectedItemURLs()) {
        if (!isStackFile(url)) {
            urls.append(url);
            continue;
        }
        for (const QUrl& member : stackMemberURLs(url))
            if (existsOnDisk(member))
                urls.append(member);
    }
    return withoutRepeats(urls);
}

QList<QUrl> FilesWindowController::selectedStackableURLs() const {
    if (!settingValues().allowFilesStackCreationPref.get())
        return {};
    QList<QUrl> selected;
    for (const QPointer<IconImageView>& icon : m_selectedIcons)
        if (icon && !icon->m_associatedFileURL.isEmpty())
            selected.append(icon->m_associatedFileURL);
    if (selected.isEmpty())
        return {};
    QList<QUrl> result;
    for (const QUrl& stored : m_storedFiles)
        if (selected.contains(stored) && !result.contains(stored) && isStackableItem(stored))
            result.append(stored);
    return result;
}

bool FilesWindowController::canFormStackWithItem(const QUrl& target, const QList<QUrl>& urls) const {
    if (!settingValues().allowFilesStackCreationPref.get())
        return false;
    if (!isStackFile(target)) {
        if (isNoteFile(target) || QFileInfo(target.toLocalFile()).isDir() ||
            QFileInfo(target.path()).suffix().toLower() == QLatin1String("app"))
            return false;
    }
    if (!m_storedFiles.contains(target))
        return false;
    if (containsResolvedFileURL(target, urls))
        return false;
    return std::any_of(urls.cbegin(), urls.cend(), [this](const QUrl& url) { return isStackableItem(url); });
}

void FilesWindowController::duplicateShelfItem(const QUrl& url, std::optional<int> areaIndex) {
    QHash<QString, QList<int>> overrides;
    if (areaIndex)
        overrides.insert(stackMemberKey(url), normalizedFilesShelfAreaIndices({*areaIndex}, 0, true));
    duplicateShelfItems(duplicateSelectionItemsForURLs({url}, overrides));
}

void FilesWindowController::copySelectedFilesToNewTemporaryShelfFromMenu() {
    sendSelectionToTemporaryShelf(false);
}

void FilesWindowController::moveSelectedFilesToTemporaryShelfFromMenu() {
    sendSelectionToTemporaryShelf(true);
}

void FilesWindowController::sendSelectionToTemporaryShelf(bool move) {
    QList<QUrl> files = selectedFileURLs();
    files.removeIf([](const QUrl& url) { return !existsOnDisk(url); });
    if (files.isEmpty()) {
        Prompter::shared().beep();
        return;
    }
    const QPointF pointer = m_dropPointerLocationProvider ? m_dropPointerLocationProvider()
                                                          : Screens::shared().fromQt(QPointF(QCursor::pos()));
    services().createShelfWithFiles(*this, files, pointer);
    QString message;
    if (move) {
        removeSelectedFiles();
        message = localized(QStringLiteral("Moved to Temporary Shelf"));
    } else {
        message = localized(QStringLiteral("Created Temporary Shelf"));
    }
    emptySelection();
    showTemporaryMessage(message, 1.25);
}

void FilesWindowController::groupSelectedFilesIntoStackFromMenu() {
    groupSelectedFilesIntoStack();
}

void FilesWindowController::groupSelectedFilesIntoStack() {
    if (!settingValues().allowFilesStackCreationPref.get()) {
        showTemporaryMessage(localized(QStringLiteral("Stack creation is disabled")), 1.25);
        return;
    }
    const QList<QUrl> items = selectedStackableURLs();
    if (items.size() < 2) {
        showTemporaryMessage(localized(QStringLiteral("Select at least two files to group")), 1.25);
        return;
    }
    if (!groupFilesIntoStack(items.first(), items.mid(1)))
        return;
    showOnce(*this, "hasShownGroupedStackMessage",
             localized(QStringLiteral("Grouped selected files into stack")));
    emptySelection();
    updateIconSizes(nullptr, QStringLiteral("groupSelectedFilesIntoStackFromMenu"), false);
}

void FilesWindowController::renameSelectedStackFromMenu() {
    renameSelectedStack();
}

void FilesWindowController::renameSelectedStack() {
    QList<QUrl> stacks = selectedItemURLs();
    stacks.removeIf([this](const QUrl& url) { return !isStackFile(url); });
    if (stacks.size() != 1) {
        Prompter::shared().beep();
        return;
    }
    const QUrl stack = stacks.first();
    const QList<QUrl> members = stackMemberURLs(stack);
    const QString automatic = members.size() == 1
                                  ? localized(QStringLiteral("1 file"))
                                  : localized(QStringLiteral("%d files"), int(members.size()));
    QString current;
    if (const std::optional<FileStackPayload> payload = readStackPayload(stack);
        payload && payload->m_displayName)
        current = payload->m_displayName->trimmed().left(maximumStackDisplayNameLength);
    if (current.isEmpty())
        current = automatic;

    Alert alert;
    alert.m_style = AlertStyle::informational;
    alert.m_messageText = localized(QStringLiteral("Rename Stack"));
    alert.m_informativeText = localized(QStringLiteral("Leave empty to use the automatic stack title."));
    alert.m_buttonTitles = {localized(QStringLiteral("Rename")), localized(QStringLiteral("Cancel"))};
    alert.m_textField = AlertTextField{automatic, current, QSizeF(280, 24)};
    const AlertResult answer = Prompter::shared().runModal(alert);
    if (!answer.isFirstButton())
        return;
    if (writeStackFile(members, answer.m_text, stack)) {
        updateIconSizes(nullptr, QStringLiteral("renameSelectedStackFromMenu"), false);
        showTemporaryMessage(localized(QStringLiteral("Stack renamed")), 1.25);
    } else {
        showTemporaryMessage(localized(QStringLiteral("Unable to rename stack")), 1.25);
    }
}

void FilesWindowController::unstackSelectedStackFromMenu() {
    unstackSelectedStack();
}

void FilesWindowController::unstackSelectedStack() {
    QList<QUrl> stacks = selectedItemURLs();
    stacks.removeIf([this](const QUrl& url) { return !isStackFile(url); });
    if (stacks.size() != 1 || !ungroupStack(stacks.first())) {
        Prompter::shared().beep();
        return;
    }
    emptySelection();
    showOnce(*this, "hasShownUngroupedStackMessage", localized(QStringLiteral("Ungrouped stack")));
}

} // namespace kestrup
