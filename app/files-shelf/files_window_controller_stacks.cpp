// The Files shelf's stack files: which URLs are stacks and which may become
// members, reading, writing, creating and deleting stack files, their titles,
// and the split of the items by file area. Member files are never moved,
// copied or deleted here. Nothing is cached: every answer reads the disk.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace kestrup {

namespace {

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

QString lowerExtension(const QUrl& url) {
    return QFileInfo(localPath(url)).suffix().toLower();
}

// Applications are desktop entries here; the test ignores letter case.
bool isApplicationEntry(const QUrl& url) {
    return lowerExtension(url) == QLatin1String("desktop");
}

bool isExistingFolder(const QUrl& url) {
    const QString path = localPath(url);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString FilesWindowController::stacksDirectoryPath() const {
    return kestrup::stacksDirectoryPath(settingValues().filesFolderURL.get());
}

bool FilesWindowController::isStackFile(const QUrl& url) const {
    const QString path = localPath(url);
    if (path.isEmpty() || lowerExtension(url) != QLatin1String(stackFileExtension))
        return false;
    return files::samePath(QFileInfo(files::cleanPath(path)).path(), stacksDirectoryPath());
}

bool FilesWindowController::isStackableItem(const QUrl& url) const {
    if (isStackFile(url))
        return true;
    if (isNoteFile(url) || isExistingFolder(url))
        return false;
    return !isApplicationEntry(url);
}

bool FilesWindowController::ensureStacksDirectory() const {
    const QString path = stacksDirectoryPath();
    if (QFileInfo(path).isDir())
        return true;
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return true;
    QString reason = QStringLiteral("cannot create ") + path;
    // The usual cause: a file stands where one of the folders should be.
    for (QString parent = path; !parent.isEmpty() && parent != QLatin1String("/");
         parent = QFileInfo(parent).path()) {
        if (QFileInfo(parent).exists() && !QFileInfo(parent).isDir()) {
            reason += QStringLiteral(" (") + parent + QStringLiteral(" is not a folder)");
            break;
        }
    }
    log(QStringLiteral("Error: failed to create stacks directory: ") + reason, LogMessageType::error);
    return false;
}

std::optional<FileStackPayload> FilesWindowController::readStackPayload(const QUrl& url) const {
    if (!isStackFile(url) || !QFileInfo(localPath(url)).isFile())
        return std::nullopt;
    QFile file(localPath(url));
    QString error;
    std::optional<FileStackPayload> payload;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        payload = decodeStackPayload(file.readAll(), &error);
    if (!payload) {
        log(QStringLiteral("Error: failed to parse stack ") + QFileInfo(file).fileName() +
                QStringLiteral(": ") + error,
            LogMessageType::error);
    }
    return payload;
}

QList<QUrl> FilesWindowController::stackMemberURLs(const QUrl& url) const {
    QList<QUrl> members;
    const std::optional<FileStackPayload> payload = readStackPayload(url);
    if (!payload)
        return members;
    for (const QString& text : payload->m_members) {
        const QUrl member(text, QUrl::StrictMode);
        if (!text.isEmpty() && member.isValid())
            members.append(member);
    }
    return members;
}

QList<QUrl> FilesWindowController::urlsExpandingStacks(const QList<QUrl>& urls) const {
    QList<QUrl> result;
    QSet<QString> seen;
    const auto take = [&](const QUrl& url) {
        const QString key = stackMemberKey(url);
        if (seen.contains(key))
            return;
        seen.insert(key);
        result.append(url);
    };
    for (const QUrl& url : urls) {
        if (!isStackFile(url)) {
            if (isStackableItem(url))
                take(url);
            continue;
        }
        // One level deep: a stack among the members stays a member reference.
        for (const QUrl& member : stackMemberURLs(url)) {
            if (isStackableItem(member))
                take(member);
        }
    }
    return result;
}

bool FilesWindowController::writeStackFile(const QList<QUrl>& members,
                                           const std::optional<QString>& displayName,
                                           const QUrl& fileURL) const {
    const QList<QUrl> expanded = urlsExpandingStacks(members);
    if (expanded.size() < 2)
        return false;
    FileStackPayload payload;
    for (const QUrl& member : expanded)
        payload.m_members.append(member.toString(QUrl::FullyEncoded));
    if (displayName)
        payload.m_displayName = normalizedStackDisplayName(*displayName);
    QString error;
    if (writeStackFileData(localPath(fileURL), encodeStackPayload(payload), &error))
        return true;
    log(QStringLiteral("Error: failed to write stack ") + QFileInfo(localPath(fileURL)).fileName() +
            QStringLiteral(": ") + error,
        LogMessageType::error);
    return false;
}

std::optional<QUrl> FilesWindowController::createStackFile(const QList<QUrl>& members) const {
    ensureStacksDirectory();
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') +
                         QLatin1String(stackFileExtension);
    const QUrl url = QUrl::fromLocalFile(QDir(stacksDirectoryPath()).filePath(name));
    if (!writeStackFile(members, std::nullopt, url))
        return std::nullopt;
    return url;
}

void FilesWindowController::removeStackFile(const QUrl& url) const {
    if (!isStackFile(url) || !QFileInfo::exists(localPath(url)))
        return;
    QFile file(localPath(url));
    if (file.remove())
        return;
    log(QStringLiteral("Warning: failed to remove stack metadata file ") + QFileInfo(file).fileName() +
            QStringLiteral(": ") + file.errorString(),
        LogMessageType::warning);
}

QString FilesWindowController::stackDisplayName(const QUrl& url) const {
    if (!isStackFile(url))
        return QFileInfo(localPath(url)).fileName();
    if (const std::optional<FileStackPayload> payload = readStackPayload(url);
        payload && payload->m_displayName) {
        if (const std::optional<QString> name = normalizedStackDisplayName(*payload->m_displayName))
            return *name;
    }
    const qsizetype count = stackMemberURLs(url).size();
    if (count == 1)
        return localized(QStringLiteral("1 file"));
    return localized(QStringLiteral("%d files"), int(count));
}

QList<QList<QUrl>> FilesWindowController::filesByArea(const QList<QUrl>& urls,
                                                      std::optional<int> areaCount) const {
    const int count = std::max(1, areaCount.value_or(filesShelfActiveAreaCount()));
    // One area holds every item, so no item's areas need looking up.
    if (count == 1)
        return {urls};
    const auto indices = [this](const QUrl& url) {
        return m_areaIndicesForFileProvider ? m_areaIndicesForFileProvider(url) : QList<int>{0};
    };
    return splitFilesByArea(urls, count, indices);
}

} // namespace kestrup
