// Grouping shelf items into stacks and taking them apart again: grouping a
// target with other files, ungrouping (with its one-step undo), taking
// members out of a stack, and recognising incoming files that a stack on the
// shelf already holds. Member files are never moved, copied or deleted here;
// only files from outside reach the shelf first, through the add operation.

#include "app/files-shelf/files_shelf_add_rules.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

constexpr const char* hasShownGroupedStackMessageKey = "hasShownGroupedStackMessage";

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

QString lastPathComponent(const QUrl& url) {
    return QFileInfo(localPath(url)).fileName();
}

// A dangling symbolic link counts as missing: there is nothing to open.
bool fileExists(const QUrl& url) {
    const QString path = localPath(url);
    return !path.isEmpty() && QFileInfo::exists(path);
}

int firstAreaIndex(const QList<int>& areas) {
    return areas.isEmpty() ? 0 : areas.first();
}

// Inserts each URL not yet on the shelf from `position` on, each in `area`;
// URLs already there keep their place and do not advance the position.
void insertMissing(FilesWindowController& controller, const QList<QUrl>& urls, qsizetype position, int area) {
    for (const QUrl& url : urls) {
        if (controller.m_storedFiles.contains(url))
            continue;
        controller.m_storedFiles.insert(std::min(position, controller.m_storedFiles.size()), url);
        controller.assignFileToArea(area, url);
        ++position;
    }
}

} // namespace

bool FilesWindowController::groupFilesIntoStack(const QUrl& target, const QList<QUrl>& others) {
    if (!settingValues().allowFilesStackCreationPref.get())
        return false;
    if (!isStackableItem(target) || !m_storedFiles.contains(target))
        return false;
    // A file that is gone cannot be a member; grouping onto it is no success.
    if (!isStackFile(target) && !fileExists(target)) {
        log(QStringLiteral("Warning: not grouping onto a missing file: ") + localPath(target),
            LogMessageType::warning);
        return false;
    }
    const int targetArea = firstAreaIndex(areaIndicesForFile(target));

    QList<QUrl> consumed{target};
    QList<QUrl> members = isStackFile(target) ? stackMemberURLs(target) : QList<QUrl>{target};
    for (const QUrl& url : others) {
        if (url == target)
            continue;
        if (m_storedFiles.contains(url)) {
            // Only what really becomes a member leaves the shelf: a folder,
            // an application, a note or a missing file stays a single item.
            if (!isStackableItem(url) || (!isStackFile(url) && !fileExists(url)))
                continue;
            consumed.append(url);
            members += isStackFile(url) ? stackMemberURLs(url) : QList<QUrl>{url};
            continue;
        }
        if (!isStackableItem(url))
            continue;
        if (const std::optional<QUrl> added =
                addFileToShelf(url, QStringLiteral("dragOperation"), targetArea)) {
            consumed.append(*added);
            members.append(*added);
        }
    }

    QList<QUrl> usable;
    for (const QUrl& member : urlsExpandingStacks(members)) {
        if (isStackFile(member) || fileExists(member))
            usable.append(member);
        else
            log(QStringLiteral("Warning: leaving a missing file out of the stack: ") + localPath(member),
                LogMessageType::warning);
    }
    if (usable.size() < 2)
        return false;

    qsizetype insertionIndex = m_storedFiles.indexOf(target);
    if (insertionIndex < 0) {
        insertionIndex = m_storedFiles.size();
        for (const QUrl& url : std::as_const(consumed))
            if (const qsizetype index = m_storedFiles.indexOf(url); index >= 0)
                insertionIndex = std::min(insertionIndex, index);
        if (insertionIndex == m_storedFiles.size())
            insertionIndex = 0;
    }

    // The stack is written before the list changes, so a failed write leaves
    // every consumed item on the shelf.
    QUrl stackURL;
    if (isStackFile(target)) {
        std::optional<QString> name;
        if (const std::optional<FileStackPayload> payload = readStackPayload(target);
            payload && payload->m_displayName)
            name = normalizedStackDisplayName(*payload->m_displayName);
        if (!writeStackFile(usable, name, target))
            return false;
        stackURL = target;
    } else {
        const std::optional<QUrl> created = createStackFile(usable);
        if (!created)
            return false;
        stackURL = *created;
    }

    for (const QUrl& url : std::as_const(consumed))
        m_storedFiles.removeAll(url);
    m_storedFiles.insert(std::min(insertionIndex, m_storedFiles.size()), stackURL);
    assignFileToArea(targetArea, stackURL);
    for (const QUrl& url : std::as_const(consumed))
        if (url != stackURL && isStackFile(url))
            removeStackFile(url);

    saveStoredFiles();
    m_lastStackUngroupUndoOperation.reset();
    updateIconSizes(nullptr, QStringLiteral("groupFilesIntoStack"), true);
    return true;
}

bool FilesWindowController::ungroupStack(const QUrl& stack) {
    const qsizetype index = isStackFile(stack) ? m_storedFiles.indexOf(stack) : -1;
    if (index < 0)
        return false;
    const int area = firstAreaIndex(areaIndicesForFile(stack));

    QList<QUrl> members;
    for (const QUrl& member : urlsExpandingStacks(stackMemberURLs(stack))) {
        if (fileExists(member))
            members.append(member);
        else
            log(QStringLiteral("Warning: stack member no longer exists: ") + localPath(member),
                LogMessageType::warning);
    }

    m_storedFiles.removeAll(stack);
    m_fileShelfAreaAssignments.remove(filesShelfPathKey(stack));
    removeStackFile(stack);

    if (members.isEmpty()) {
        m_lastStackUngroupUndoOperation.reset();
    } else {
        m_lastStackUngroupUndoOperation = StackUngroupUndoOperation{members, int(index)};
        insertMissing(*this, members, index, area);
    }

    saveStoredFiles();
    updateIconSizes(nullptr, QStringLiteral("ungroupStack"), false);
    return true;
}

bool FilesWindowController::undoLastStackUngroup() {
    if (!m_lastStackUngroupUndoOperation)
        return false;
    const StackUngroupUndoOperation record = *m_lastStackUngroupUndoOperation;
    // Every call ends the record, whatever it achieves.
    m_lastStackUngroupUndoOperation.reset();

    QList<QUrl> present;
    for (const QUrl& member : record.m_members)
        if (m_storedFiles.contains(member))
            present.append(member);
    if (present.size() < 2)
        return false;
    // Read before grouping: the first member leaves the shelf with it.
    const int area = firstAreaIndex(areaIndicesForFile(present.first()));
    if (!groupFilesIntoStack(present.first(), present.mid(1)))
        return false;

    if (const std::optional<QUrl> stack = existingStackWithMembers(present);
        stack && m_storedFiles.contains(*stack)) {
        m_storedFiles.removeAll(*stack);
        const qsizetype position =
            std::clamp<qsizetype>(record.m_preferredInsertionIndex, 0, m_storedFiles.size());
        m_storedFiles.insert(position, *stack);
        assignFileToArea(area, *stack);
    }

    saveStoredFiles();
    updateIconSizes(nullptr, QStringLiteral("undoLastStackUngroup"), true);

    Defaults& defaults = Defaults::standard();
    if (!defaults.boolForKey(QString::fromLatin1(hasShownGroupedStackMessageKey))) {
        showTemporaryMessage(localized(QStringLiteral("Grouped selected files into stack")), 1.25);
        defaults.set(QString::fromLatin1(hasShownGroupedStackMessageKey), true);
    }
    return true;
}

bool FilesWindowController::removeMembersFromStack(const QList<QUrl>& members, const QUrl& stack,
                                                   bool returnToShelf) {
    const qsizetype index = isStackFile(stack) ? m_storedFiles.indexOf(stack) : -1;
    if (index < 0)
        return false;
    QSet<QString> removeKeys;
    for (const QUrl& member : members)
        removeKeys.insert(stackMemberKey(member));
    if (removeKeys.isEmpty())
        return false;
    const int area = firstAreaIndex(areaIndicesForFile(stack));

    const QList<QUrl> current = urlsExpandingStacks(stackMemberURLs(stack));
    QList<QUrl> removed;
    QList<QUrl> remaining;
    for (const QUrl& member : current)
        (removeKeys.contains(stackMemberKey(member)) ? removed : remaining).append(member);
    if (removed.isEmpty())
        return false;

    if (remaining.size() < 2) {
        m_storedFiles.removeAll(stack);
        m_fileShelfAreaAssignments.remove(filesShelfPathKey(stack));
        removeStackFile(stack);
        insertMissing(*this, returnToShelf ? current : remaining, index, area);
    } else {
        std::optional<QString> name;
        if (const std::optional<FileStackPayload> payload = readStackPayload(stack);
            payload && payload->m_displayName)
            name = normalizedStackDisplayName(*payload->m_displayName);
        if (!writeStackFile(remaining, name, stack))
            return false;
        if (returnToShelf)
            insertMissing(*this, removed, index + 1, area);
    }

    saveStoredFiles();
    m_lastStackUngroupUndoOperation.reset();
    services().suppressIconPreviewsAfterClick(*this);
    updateIconSizes(nullptr, QStringLiteral("removeMembersFromStack"), true);
    if (returnToShelf)
        showTemporaryMessage(
            localized(QStringLiteral("Removed \"%@\" from stack"), lastPathComponent(members.first())), 1.25);
    else
        showTemporaryMessage(localized(QStringLiteral("Removed %d items from shelf"), int(removed.size())),
                             1.25);
    return true;
}

QSet<QString> FilesWindowController::stackMemberKeys(const QList<QUrl>& urls) const {
    QSet<QString> keys;
    for (const QUrl& url : urlsExpandingStacks(urls))
        keys.insert(stackMemberKey(url));
    return keys;
}

std::optional<QUrl> FilesWindowController::existingStackWithMembers(const QList<QUrl>& urls) const {
    const QSet<QString> keys = stackMemberKeys(urls);
    if (keys.isEmpty())
        return std::nullopt;
    for (const QUrl& stored : m_storedFiles)
        if (isStackFile(stored) && stackMemberKeys(stackMemberURLs(stored)) == keys)
            return stored;
    return std::nullopt;
}

QUrl FilesWindowController::expectedShelfURL(const QUrl& url, const QString& caller) const {
    // The add operation's own rule decides, so the guess and the add agree.
    const FilesShelfAddPlacement placement = filesShelfAddPlacement(
        caller, isFilesShelfAppDrawerItem(url), dragModifierIntent(m_services->currentKeyboardModifiers()));
    if (placement == FilesShelfAddPlacement::keep)
        return url;
    return QUrl::fromLocalFile(QDir(filesShelfStorageFolderPath()).filePath(lastPathComponent(url)));
}

std::optional<QUrl> FilesWindowController::existingStackMatchingIncomingFiles(const QList<QUrl>& urls,
                                                                              const QString& caller) const {
    QList<QUrl> candidates;
    for (const QUrl& url : urls)
        if (isStackableItem(url))
            candidates.append(url);
    if (candidates.size() < 2)
        return std::nullopt;
    QList<QUrl> expected;
    for (const QUrl& url : std::as_const(candidates))
        expected.append(expectedShelfURL(url, caller));
    const QSet<QString> asGiven = stackMemberKeys(candidates);
    const QSet<QString> asStored = stackMemberKeys(expected);
    for (const QUrl& stored : m_storedFiles) {
        if (!isStackFile(stored))
            continue;
        const QSet<QString> keys = stackMemberKeys(stackMemberURLs(stored));
        if ((!asGiven.isEmpty() && keys == asGiven) || (!asStored.isEmpty() && keys == asStored))
            return stored;
    }
    return std::nullopt;
}

void FilesWindowController::reportDuplicateStack(const QUrl& stack, const QString& caller) {
    log(QStringLiteral("Skipping duplicate stack from ") + caller + QStringLiteral(": ") +
        lastPathComponent(stack));
    showTemporaryMessage(localized(QStringLiteral("Stack already exists")), 1.25);
}

} // namespace kestrup
