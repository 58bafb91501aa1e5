// Taking items off the Files shelf (whole or from one area, with its two
// guards and confirmation), the Bin after a drag out, and the item limits.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

constexpr const char* removeFileDontAskAgainKey = "removeFileDontAskAgain";
constexpr double duplicateRemovalWindow = 0.2;

QString lastPathComponent(const QUrl& url) {
    return QFileInfo(url.path()).fileName();
}

} // namespace

bool FilesWindowController::removeFile(const QUrl& fileURL, std::optional<int> areaIndex,
                                       const QString& caller, bool dontWarn) {
    const int count = filesShelfActiveAreaCount();
    const QList<int> areas = areaIndicesForFile(fileURL);
    const QString key = filesShelfPathKey(fileURL);
    // Ages are measured on the monotonic clock.
    const double now = dispatch::uptime();
    const bool global = caller == QLatin1String("SystemGlobalRemoval");
    const bool user = caller == QLatin1String("None");
    const bool note = isNoteFile(fileURL);
    const QString name = lastPathComponent(fileURL);

    if (count >= 2 && !global && user && areas.size() == 1) {
        auto recent = m_recentAreaOnlyRemovalTimestamps.find(key);
        if (recent != m_recentAreaOnlyRemovalTimestamps.end() &&
            now - recent.value() <= duplicateRemovalWindow) {
            log(QStringLiteral(
                    "Ignoring likely duplicate full-removal request right after area-only removal for '") +
                name + QStringLiteral("'."));
            m_recentAreaOnlyRemovalTimestamps.erase(recent);
            return false;
        }
    }
    if (count >= 2 && !global && areaIndex && !note && !areas.isEmpty() && !areas.contains(*areaIndex)) {
        log(QStringLiteral("Ignoring stale area-removal request for '") + name +
            QStringLiteral("'. requested area: ") + QString::number(*areaIndex) +
            QStringLiteral(", current assignments: ") + filesShelfAreaListText(areas));
        return false;
    }
    const bool areaOnly = count >= 2 && !global && !note && areas.size() >= 2;
    const int target = areaIndex && areas.contains(*areaIndex) ? *areaIndex : areas.value(0, 0);

    log(QStringLiteral("Removing file from Kestrup but not deleting from filesystem: ") +
        fileURL.toLocalFile());

    Defaults& defaults = Defaults::standard();
    if (!dontWarn && !defaults.boolForKey(QString::fromLatin1(removeFileDontAskAgainKey))) {
        Alert alert;
        alert.m_style = AlertStyle::warning;
        alert.m_messageText = localized(QStringLiteral("Remove '%@' from shelf?"), name);
        alert.m_informativeText =
            localized(QStringLiteral("This will only remove the file from the shelf. The original file is "
                                     "not affected by this action."));
        alert.m_buttonTitles = {localized(QStringLiteral("OK")), localized(QStringLiteral("Cancel"))};
        alert.m_checkbox = AlertCheckbox{localized(QStringLiteral("Don't ask me again")), false};
        const AlertResult answer = Prompter::shared().runModal(alert);
        if (answer.buttonIndex() == 1)
            return false;
        if (answer.buttonIndex() == 0 && answer.m_checked)
            defaults.set(QString::fromLatin1(removeFileDontAskAgainKey), true);
    }

    if (user)
        m_lastDeletedFiles = areaOnly ? QList<QUrl>{} : QList<QUrl>{fileURL};

    if (!areaOnly) {
        m_recentAreaOnlyRemovalTimestamps.remove(key);
        removeStoredFileWithFileURL(fileURL);
        saveStoredFiles();
        if (settingValues().generateThumbnailsPref.get())
            services().removeThumbnail(fileURL);
        services().suppressIconPreviewsAfterClick(*this);
        updateIconSizes(nullptr, QStringLiteral("removeFile"), false);
        services().checkKestrupHideMode(*this);
        return true;
    }

    const QList<int> remaining = removeFileFromArea(target, fileURL);
    m_recentAreaOnlyRemovalTimestamps.insert(key, now);
    log(QStringLiteral("Removed '") + name + QStringLiteral("' from files shelf area ") +
        QString::number(target) + QStringLiteral(". Remaining areas: ") + filesShelfAreaListText(remaining));
    saveStoredFiles();
    services().suppressIconPreviewsAfterClick(*this);
    updateIconSizes(nullptr, QStringLiteral("removeFileAreaOnly"), true);
    services().checkKestrupHideMode(*this);
    return false;
}

void FilesWindowController::removeFileWithFileURL(const QUrl& fileURL, const QString& caller, bool dontWarn) {
    removeFile(fileURL, std::nullopt, caller, dontWarn);
}

bool FilesWindowController::shouldDeleteStoredCopyOnRemoval(const QUrl& fileURL,
                                                            std::optional<int> areaIndex) {
    if (!settingValues().deleteCopiesAfterRemovalPref.get())
        return false;
    if (!isInShelfStorageFolder(fileURL) || isNoteFile(fileURL))
        return false;
    if (filesShelfActiveAreaCount() < 2)
        return true;
    const QList<int> areas = areaIndicesForFile(fileURL);
    if (areas.size() >= 2)
        return false;
    if (areas.isEmpty() || !areaIndex)
        return true;
    return areas.first() == *areaIndex;
}

int FilesWindowController::moveDroppedFilesToBin(const QList<QUrl>& urls) {
    QSet<QString> seen;
    QList<QUrl> candidates;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || isNoteFile(url))
            continue;
        const QString path = files::cleanPath(url.toLocalFile());
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            candidates.append(QUrl::fromLocalFile(path));
    }
    int moved = 0;
    int failed = 0;
    for (const QUrl& url : std::as_const(candidates)) {
        const Workspace::TrashResult result = Workspace::shared().recycleURL(url);
        if (result.m_ok) {
            removeFile(url, std::nullopt, QStringLiteral("SystemGlobalRemoval"), true);
            ++moved;
        } else {
            ++failed;
            log(QStringLiteral("FILES_DRAG_OUT_DEBUG | dragToBin.failed file:") + lastPathComponent(url) +
                QStringLiteral(" error:") + result.m_error);
        }
    }
    if (failed == 0 && moved > 0)
        showTemporaryMessage(localized(QStringLiteral("Post-drop moved %d file(s) to Bin."), moved), 1.25);
    else if (failed > 0)
        showTemporaryMessage(
            localized(QStringLiteral("Post-drop moved %d file(s) to Bin. Failed: %d."), moved, failed), 1.25);
    return moved;
}

void FilesWindowController::clearFileHistory() {
    m_fileHistory.clear();
    services().saveFileHistory(*this);
}

// --- item limits -------------------------------------------------------------------

void FilesWindowController::enforceFilesShelfLimits(const std::optional<QList<int>>& areaIndices) {
    const int count = filesShelfActiveAreaCount();
    if (count < 2) {
        trimFilesShelfToLimit(std::nullopt);
        return;
    }
    QList<int> areas;
    if (areaIndices && !areaIndices->isEmpty()) {
        areas = normalizedFilesShelfAreaIndices(*areaIndices, count, false);
    } else {
        for (int area = 0; area < count; ++area)
            areas.append(area);
    }
    for (int area : std::as_const(areas))
        trimFilesShelfToLimit(area);
}

void FilesWindowController::enforceFilesShelfLimitsInArea(std::optional<int> areaIndex) {
    if (areaIndex) {
        enforceFilesShelfLimits(QList<int>{*areaIndex});
        return;
    }
    enforceFilesShelfLimits(std::nullopt);
}

void FilesWindowController::trimFilesShelfToLimit(std::optional<int> areaIndex) {
    const qint64 limit = settingValues().maxFilesCount.get();
    const int count = filesShelfActiveAreaCount();
    const bool perArea = areaIndex && settingValues().filesShelfDragDropAreasEnabledPref.get() &&
                         filesShelfAreaEnabledFlags().count(true) > 1;
    const auto counts = [&](const QUrl& url) {
        return !isNoteFile(url) && (!perArea || areaIndicesForFile(url).contains(*areaIndex));
    };
    bool removedAny = false;
    while (true) {
        const qsizetype counted = std::count_if(m_storedFiles.cbegin(), m_storedFiles.cend(), counts);
        if (counted <= limit)
            break;
        qsizetype victimIndex = -1;
        for (qsizetype index = m_storedFiles.size() - 1; index >= 0; --index) {
            if (counts(m_storedFiles.at(index))) {
                victimIndex = index;
                break;
            }
        }
        if (victimIndex < 0)
            break;
        const QUrl victim = m_storedFiles.at(victimIndex);
        const QList<int> areas = areaIndicesForFile(victim);
        if (!areaIndex || count < 2 || areas.size() < 2) {
            m_storedFiles.removeAt(victimIndex);
            m_fileShelfAreaAssignments.remove(filesShelfPathKey(victim));
            removeFilesShelfOwnStackFile(victim);
            log(QStringLiteral("Files shelf limit removed item: ") +
                (areaIndex ? QStringLiteral("area=") + QString::number(*areaIndex)
                           : QStringLiteral("global")) +
                QStringLiteral(" file=") + victim.toLocalFile());
        } else {
            const QList<int> remaining = removeFileFromArea(*areaIndex, victim);
            log(QStringLiteral("Files shelf area limit trimmed area membership: area=") +
                QString::number(*areaIndex) + QStringLiteral(" remainingAreas=") +
                filesShelfAreaListText(remaining) + QStringLiteral(" file=") + victim.toLocalFile());
        }
        removedAny = true;
    }
    if (!removedAny)
        return;
    saveStoredFiles();
    showTemporaryMessage(QString::number(limit) +
                             QStringLiteral(" files limit reached, retaining the most recent ones"),
                         1.25);
}

} // namespace kestrup
