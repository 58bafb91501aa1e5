// A real folder made from the selected items (or from one stack's members):
// the plan, the destination dialog, the transfer of each item (stored copies
// are moved in, anything else is copied) and the way back when a transfer
// fails. Nothing is ever replaced; a taken name gets " Copy", " Copy 2", ...

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_shelf_stack_file.h"
#include "app/files-shelf/files_shelf_store.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "platform/prompter/prompter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace kestrup {

namespace {

// Enough for any real folder; a bound keeps a pathological one from spinning.
constexpr int maximumCandidates = 10000;

bool isTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString fileName(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).fileName();
}

files::Result failure(int error, const QString& text) {
    files::Result result;
    result.error = error;
    result.errorText = text;
    return result;
}

// Removes `path` when it is a file, a link or an empty folder; a folder with
// anything left in it stays.
files::Result removeIfEmpty(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        if (QDir().rmdir(path))
            return {true, 0, {}, path};
        return failure(ENOTEMPTY,
                       QStringLiteral("The folder \u201c%1\u201d could not be removed: it is not empty.")
                           .arg(info.fileName()));
    }
    if (QFile::remove(path))
        return {true, 0, {}, path};
    return failure(EIO, QStringLiteral("\u201c%1\u201d could not be removed.").arg(info.fileName()));
}

// Removes a copy made into the new folder, whole.
files::Result removeCopy(const QString& path) {
    const QFileInfo info(path);
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (removed)
        return {true, 0, {}, path};
    return failure(EIO, QStringLiteral("\u201c%1\u201d could not be removed.").arg(info.fileName()));
}

} // namespace

std::optional<FilesWindowController::FolderCreationSelectionPlan>
FilesWindowController::folderCreationSelectionPlan() const {
    FolderCreationSelectionPlan plan;
    plan.m_selectedShelfURLs = selectedItemURLs();
    if (plan.m_selectedShelfURLs.isEmpty())
        return std::nullopt;
    QSet<QString> seen;
    const auto append = [&](const QUrl& url) {
        const QString key = stackMemberKey(url);
        if (seen.contains(key))
            return;
        seen.insert(key);
        plan.m_resolvedItemURLs.append(url);
    };
    for (const QUrl& url : std::as_const(plan.m_selectedShelfURLs)) {
        if (isNoteFile(url))
            return std::nullopt;
        if (isStackFile(url)) {
            for (const QUrl& member : stackMemberURLs(url))
                if (QFileInfo::exists(member.toLocalFile()))
                    append(member);
        } else {
            append(url);
        }
    }
    if (plan.m_resolvedItemURLs.size() < 2)
        return std::nullopt;

    plan.m_insertionIndex = static_cast<int>(m_storedFiles.size());
    QList<int> areas;
    for (const QUrl& url : std::as_const(plan.m_selectedShelfURLs)) {
        const qsizetype index = m_storedFiles.indexOf(url);
        if (index >= 0 && index < plan.m_insertionIndex)
            plan.m_insertionIndex = static_cast<int>(index);
        areas += const_cast<FilesWindowController*>(this)->areaIndicesForFile(url);
    }
    plan.m_areaIndices = normalizedFilesShelfAreaIndices(areas, 0, true);
    if (plan.m_areaIndices.isEmpty())
        plan.m_areaIndices = {0};
    plan.m_isSingleStackSelection =
        plan.m_selectedShelfURLs.size() == 1 && isStackFile(plan.m_selectedShelfURLs[0]);
    return plan;
}

std::optional<QUrl> FilesWindowController::chooseFolderDestination(bool isSingleStackSelection) {
    SavePanel panel;
    panel.m_title = isSingleStackSelection ? localized(QStringLiteral("Convert to Folder"))
                                           : localized(QStringLiteral("Create a New Folder"));
    panel.m_message =
        localized(QStringLiteral("Choose where to create the new folder for the selected shelf items."));
    panel.m_nameFieldLabel = localized(QStringLiteral("Folder name:"));
    panel.m_suggestedName = localized(QStringLiteral("New Folder"));
    panel.m_directory = filesShelfStorageFolderPath();
    panel.m_prompt =
        isSingleStackSelection ? localized(QStringLiteral("Convert")) : localized(QStringLiteral("Create"));
    const PanelResult result = Prompter::shared().runSavePanel(panel);
    if (!result.isOK())
        return std::nullopt;
    const QFileInfo chosen(result.m_paths.first());
    const std::optional<QString> name = sanitizedFolderName(chosen.fileName());
    if (!name || name->isEmpty()) {
        showTemporaryMessage(localized(QStringLiteral("Enter a valid folder name")), 1.25);
        return std::nullopt;
    }
    return QUrl::fromLocalFile(files::cleanPath(chosen.absolutePath() + QLatin1Char('/') + *name));
}

std::variant<FilesWindowController::FolderTransferRecord, files::Result>
FilesWindowController::transferItemIntoFolder(const QUrl& item, const QUrl& folder) {
    const QString source = files::cleanPath(item.toLocalFile());
    const QString name = QFileInfo(source).fileName();
    const QString folderPath = files::cleanPath(folder.toLocalFile());
    const FolderTransferRecord::Operation operation = isInShelfStorageFolder(item)
                                                          ? FolderTransferRecord::Operation::move
                                                          : FolderTransferRecord::Operation::copy;
    std::function<files::Result(const QString&, const QString&, FolderTransferRecord::Operation)> transfer =
        m_folderTransferOperation;
    if (!transfer)
        transfer = [](const QString& from, const QString& to, FolderTransferRecord::Operation op) {
            return op == FolderTransferRecord::Operation::move ? files::moveItem(from, to)
                                                               : files::copyItem(from, to);
        };
    files::Result last = failure(EEXIST, QStringLiteral("No free name for \u201c%1\u201d.").arg(name));
    for (int index = 0; index <= maximumCandidates; ++index) {
        const QString destination =
            folderPath + QLatin1Char('/') +
            files::candidateName(name, index, files::NamePattern::copyPattern(),
                                 QFileInfo(source).isDir() ? files::ItemKind::folder : files::ItemKind::file);
        if (files::samePath(destination, source) || isTaken(destination))
            continue;
        last = transfer(source, destination, operation);
        // Another process took the name first: try the next one.
        if (!last.ok && last.error == EEXIST)
            continue;
        if (!last.ok)
            return last;
        return FolderTransferRecord{item, QUrl::fromLocalFile(destination), operation};
    }
    return last;
}

void FilesWindowController::rollBackFolderTransfers(const QList<FolderTransferRecord>& records,
                                                    const QUrl& folder) {
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const FolderTransferRecord& record = records.at(i);
        const QString destination = record.m_destinationURL.toLocalFile();
        if (!isTaken(destination))
            continue;
        if (record.m_operation == FolderTransferRecord::Operation::move) {
            const QString source = record.m_sourceURL.toLocalFile();
            const files::Result back =
                m_folderTransferOperation
                    ? m_folderTransferOperation(destination, source, FolderTransferRecord::Operation::move)
                    : files::moveItem(destination, source);
            if (!back.ok)
                log(QStringLiteral("Warning: failed to roll back moved item ") +
                        fileName(record.m_destinationURL) + QStringLiteral(": ") + back.errorText,
                    LogMessageType::warning);
        } else {
            const files::Result removed = removeCopy(destination);
            if (!removed.ok)
                log(QStringLiteral("Warning: failed to roll back copied item ") +
                        fileName(record.m_destinationURL) + QStringLiteral(": ") + removed.errorText,
                    LogMessageType::warning);
        }
    }
    // Only an empty folder goes: whatever could not be moved back stays in it.
    const QString folderPath = folder.toLocalFile();
    if (!isTaken(folderPath))
        return;
    const files::Result removed = removeIfEmpty(folderPath);
    if (!removed.ok)
        log(QStringLiteral("Warning: failed to remove incomplete folder ") + fileName(folder) +
                QStringLiteral(": ") + removed.errorText,
            LogMessageType::warning);
}

void FilesWindowController::createFolderFromSelection() {
    const std::optional<FolderCreationSelectionPlan> plan = folderCreationSelectionPlan();
    if (!plan) {
        showTemporaryMessage(localized(QStringLiteral("Select at least two files to create a folder")), 1.25);
        return;
    }
    const std::optional<QUrl> chosen = chooseFolderDestination(plan->m_isSingleStackSelection);
    if (!chosen)
        return;
    const QString couldNotCreate = localized(QStringLiteral("Could not create the folder"));
    const QFileInfo chosenInfo(chosen->toLocalFile());
    const QString parent = chosenInfo.absolutePath();
    if (!QDir().mkpath(parent) || !QFileInfo(parent).isDir()) {
        log(QStringLiteral("Error: failed to ensure folder parent directory exists: ") +
                QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(parent),
            LogMessageType::error);
        showTemporaryMessage(couldNotCreate, 1.25);
        return;
    }
    // Made exclusively: a taken name moves on to " Copy", " Copy 2", ...
    const files::Result made =
        files::createFolder(parent, chosenInfo.fileName(), files::NamePattern::copyPattern());
    if (!made.ok) {
        log(QStringLiteral("Error: failed to create destination folder ") + chosenInfo.fileName() +
                QStringLiteral(": ") + made.errorText,
            LogMessageType::error);
        showTemporaryMessage(couldNotCreate, 1.25);
        return;
    }
    const QUrl folder = QUrl::fromLocalFile(made.path);

    QList<FolderTransferRecord> records;
    for (const QUrl& item : plan->m_resolvedItemURLs) {
        auto outcome = transferItemIntoFolder(item, folder);
        if (auto* record = std::get_if<FolderTransferRecord>(&outcome)) {
            records.append(*record);
            continue;
        }
        log(QStringLiteral("Error: failed while creating folder from selection: ") +
                std::get<files::Result>(outcome).errorText,
            LogMessageType::error);
        rollBackFolderTransfers(records, folder);
        showTemporaryMessage(couldNotCreate, 1.25);
        return;
    }

    for (const QUrl& url : plan->m_selectedShelfURLs)
        removeStoredFileWithFileURL(url);
    m_storedFiles.insert(std::min<qsizetype>(plan->m_insertionIndex, m_storedFiles.size()), folder);
    if (!isNoteFile(folder))
        m_fileShelfAreaAssignments.insert(filesShelfPathKey(folder),
                                          normalizedFilesShelfAreaIndices(plan->m_areaIndices, 0, true));
    m_lastStackUngroupUndoOperation.reset();
    m_pendingLastAddedFileBounceURLs.insert(folder);
    m_animatedLastAddedFileURLs.insert(folder);
    saveStoredFiles();
    emptySelection();
    services().suppressIconPreviewsAfterClick(*this);
    updateIconSizes(nullptr, QStringLiteral("createFolderFromSelectionFromMenu"), false);
    services().checkKestrupHideMode(*this);
    showTemporaryMessage(plan->m_isSingleStackSelection
                             ? localized(QStringLiteral("Converted stack to folder"))
                             : localized(QStringLiteral("Created a new folder")),
                         1.25);
}

} // namespace kestrup
