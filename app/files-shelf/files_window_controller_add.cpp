// Adding one item to the Files shelf, the end of every road by which files
// reach it, and the background check of cloud placeholders.

#include "app/files-shelf/files_shelf_add_rules.h"
#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/thumbnail_cache.h"
#include "app/preferences/setting_values.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFileInfo>

namespace kestrup {

namespace {

QString lastPathComponent(const QUrl& url) {
    return QFileInfo(url.path()).fileName();
}

} // namespace

std::optional<QUrl> FilesWindowController::storedFileURL(const QUrl& fileURL) const {
    const QString path = fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path();
    for (const QUrl& stored : m_storedFiles)
        if (stored.isLocalFile() && files::samePath(stored.toLocalFile(), path, files::Symlinks::resolve))
            return stored;
    const QUrl standardised = fileURL.adjusted(QUrl::NormalizePathSegments);
    for (const QUrl& stored : m_storedFiles)
        if (stored.adjusted(QUrl::NormalizePathSegments) == standardised)
            return stored;
    return std::nullopt;
}

void FilesWindowController::forgetStoredFile(const QUrl& fileURL) {
    m_storedFiles.removeAll(fileURL);
    QList<QUrl> apps = FilesShelfStore::storedApps();
    if (apps.removeAll(fileURL) > 0)
        FilesShelfStore::setStoredApps(apps);
    m_lastDeletedFiles.removeAll(fileURL);
    m_fileShelfAreaAssignments.remove(filesShelfPathKey(fileURL));
}

void FilesWindowController::recordFileHistory(const QString& path) {
    for (const QUrl& entry : std::as_const(m_fileHistory))
        if (entry.toLocalFile() == path)
            return;
    services().loadFileHistory(*this);
    m_fileHistory.prepend(QUrl::fromLocalFile(path));
    while (m_fileHistory.size() > 15)
        m_fileHistory.removeLast();
    services().saveFileHistory(*this);
}

QString FilesWindowController::filesShelfAddTraceDetails(const QString& sourceTag, const QUrl& fileURL) {
    ThumbnailCache& cache =
        m_filesShelfThumbnailCache ? *m_filesShelfThumbnailCache : ThumbnailCache::shared();
    return QStringLiteral("source:") + sourceTag + QStringLiteral(" file:") + lastPathComponent(fileURL) +
           QStringLiteral(" files:") + QString::number(m_storedFiles.size()) + QStringLiteral(" apps:") +
           QString::number(FilesShelfStore::storedApps().size()) + QLatin1Char(' ') + cache.debugSummary();
}

std::optional<QUrl> FilesWindowController::addFileToShelf(const QUrl& fileURL, const QString& source,
                                                          std::optional<int> targetAreaIndex) {
    const QString areaText = targetAreaIndex ? QString::number(*targetAreaIndex) : QStringLiteral("nil");
    log(QStringLiteral("filesShelf.add.begin source:") + source + QStringLiteral(" files:") +
        QString::number(m_storedFiles.size()) + QStringLiteral(" apps:") +
        QString::number(FilesShelfStore::storedApps().size()) + QStringLiteral(" area:") + areaText);
    // A name that is not UTF-8 cannot be stored as text and found again.
    if (!fileURL.isLocalFile() || !hasValidUTF8Path(fileURL)) {
        log(QStringLiteral("Error: not adding a file whose path is not valid UTF-8 text: ") +
                fileURL.toString(QUrl::FullyEncoded),
            LogMessageType::error);
        return std::nullopt;
    }

    // A file that is not there would only be pruned again by the next sweep.
    if (!QFileInfo::exists(fileURL.toLocalFile())) {
        log(QStringLiteral("Error: cannot add ") + fileURL.toLocalFile() + QStringLiteral(": no such file"),
            LogMessageType::error);
        return std::nullopt;
    }

    handleCloudPlaceholder(fileURL, false);
    services().closeActivePreviews(*this);
    removeNonExistentFiles(QStringLiteral("addFileToShelf"));

    const bool isApp = isFilesShelfAppDrawerItem(fileURL);
    const QString name = lastPathComponent(fileURL);

    if (targetAreaIndex && !isApp && filesShelfActiveAreaCount() >= 2) {
        const std::optional<QUrl> stored = storedFileURL(fileURL);
        if (stored && !isNoteFile(*stored)) {
            const QList<int> before = areaIndicesForFile(*stored);
            addFileToArea(*targetAreaIndex, *stored);
            const QList<int> after = areaIndicesForFile(*stored);
            if (before != after) {
                log(QStringLiteral("Updated area membership for existing file: ") +
                    lastPathComponent(*stored) + QStringLiteral(" -> ") + filesShelfAreaListText(after));
                saveStoredFiles();
                updateIconSizes(nullptr, QStringLiteral("addFileExistingArea"), true);
                if (window())
                    adjustWindowForDockSize(false, false, false, std::nullopt, true);
                services().checkKestrupHideMode(*this);
            }
            return stored;
        }
    }

    // An earlier entry of the same URL is forgotten only once the item has
    // its new place, so a failed copy leaves the shelf as it was.
    const bool alreadyListed =
        m_storedFiles.contains(fileURL) || FilesShelfStore::storedApps().contains(fileURL);

    const FilesShelfAddPlacement placement =
        filesShelfAddPlacement(source, isApp, dragModifierIntent(services().currentKeyboardModifiers()));
    QUrl shelfURL = fileURL;
    if (placement != FilesShelfAddPlacement::keep) {
        const bool move = placement == FilesShelfAddPlacement::move;
        const QString folder = filesShelfStorageFolderPath();
        if (!QDir().mkpath(folder)) {
            log(QStringLiteral("Error: creating Kestrups directory: could not create ") + folder,
                LogMessageType::error);
            return std::nullopt;
        }
        const QString sourcePath = files::cleanPath(fileURL.toLocalFile());
        QString placedPath = QDir(folder).filePath(name);
        // A source that already is the stored file stays as it is; any other
        // file of that name keeps its place and the item takes a free name.
        if (!files::samePath(sourcePath, placedPath, files::Symlinks::resolve)) {
            const files::Result result =
                move ? files::moveToFolder(sourcePath, folder) : files::copyToFolder(sourcePath, folder);
            if (!result) {
                log(QStringLiteral("Error: ") +
                        (move ? QStringLiteral("moving") : QStringLiteral("copying")) +
                        QStringLiteral(" file to ") +
                        (isApp ? QStringLiteral("Apps") : QStringLiteral("Files")) +
                        QStringLiteral(" directory: ") + result.errorText,
                    LogMessageType::error);
                return std::nullopt;
            }
            placedPath = result.path;
        }
        shelfURL = QUrl::fromLocalFile(placedPath);
        if (source == QLatin1String("clipboard"))
            showTemporaryMessage(localized(QStringLiteral("Adding content from clipboard...")), 1.25);
        log(QStringLiteral("File ") + (move ? QStringLiteral("moved") : QStringLiteral("copied")) +
            QStringLiteral(" to ") + (isApp ? QStringLiteral("Apps") : QStringLiteral("Files")) +
            QStringLiteral(" directory: ") + shelfURL.toString(QUrl::FullyEncoded));
        if (move)
            showTemporaryMessage(name + QStringLiteral(" was moved to the shelf..."), 1.25);
    }

    if (alreadyListed) {
        forgetStoredFile(fileURL);
        log(QStringLiteral("File already exists, removing: ") + name);
    }

    if (isApp) {
        QList<QUrl> apps = FilesShelfStore::storedApps();
        apps.prepend(shelfURL);
        FilesShelfStore::setStoredApps(apps);
        showTemporaryMessage(localized(QStringLiteral("Added \"%@\" to App Drawer."),
                                       QFileInfo(shelfURL.path()).completeBaseName()),
                             1.25);
    } else {
        m_storedFiles.prepend(shelfURL);
        if (!isNoteFile(shelfURL))
            assignFileToArea(targetAreaIndex.value_or(0), shelfURL);
    }
    log(QStringLiteral("Added new file: ") + lastPathComponent(shelfURL));

    if (!isApp && !isNoteFile(shelfURL)) {
        m_pendingLastAddedFileBounceURLs.insert(shelfURL);
        m_animatedLastAddedFileURLs.remove(shelfURL);
    }
    log(QStringLiteral("filesShelf.add.stored ") + filesShelfAddTraceDetails(source, shelfURL));

    const SettingValues& values = settingValues();
    const bool historyOfCaller =
        values.storeFilesAsReferencePref.get() && source != QLatin1String("clipboard");
    recordFileHistory(historyOfCaller ? fileURL.toLocalFile() : shelfURL.toLocalFile());

    if (isApp) {
        const qint64 limit = values.maxFilesCount.get();
        QList<QUrl> apps = FilesShelfStore::storedApps();
        if (apps.size() > limit) {
            showTemporaryMessage(QString::number(limit) +
                                     QStringLiteral(" apps limit reached, retaining the most recent ones"),
                                 1.25);
            apps.removeLast();
            FilesShelfStore::setStoredApps(apps);
        }
    } else if (!m_suspendFileLimitEnforcement) {
        enforceFilesShelfLimits(QList<int>{targetAreaIndex.value_or(0)});
    }

    saveStoredFiles();

    // The optimiser and the WebP conversion work on the item the shelf now
    // holds (the storage copy when there is one), never on the original.
    const QString extension = QFileInfo(fileURL.path()).suffix().toLower();
    if (values.autoOptimisePref.get() && imageOptimiserExtensions().contains(extension)) {
        auto answer = std::make_shared<std::atomic<bool>>(false);
        auto answered = std::make_shared<dispatch::Semaphore>();
        std::shared_ptr<FilesWindowServices> outside = m_services;
        dispatch::concurrent([outside, answer, answered] {
            answer->store(outside->isImageOptimiserAvailable());
            answered->signal();
        });
        answered->wait(0.3);
        isImageOptimiserAvailable.store(answer->load());
        if (isImageOptimiserAvailable.load())
            services().optimiseFiles(*this, {shelfURL});
    }
    if (values.convertWebpPref.get() && extension == QLatin1String("webp"))
        services().convertWebPToPNG(*this, shelfURL);

    updateIconSizes(nullptr, QStringLiteral("addFile"), false);
    if (window())
        adjustWindowForDockSize(false, false, false, std::nullopt, true);
    services().checkKestrupHideMode(*this);
    return shelfURL;
}

// --- cloud placeholders -----------------------------------------------------------

void FilesWindowController::handleCloudPlaceholder(const QUrl& fileURL, bool reportFailure) {
    // Nothing is held by a system cloud here; only a provider's folder under
    // "/CloudStorage/" needs a read to fetch the file.
    if (!fileURL.isLocalFile() ||
        !files::cleanPath(fileURL.toLocalFile()).contains(QLatin1String("/CloudStorage/")))
        return;
    QPointer<FilesWindowController> self(this);
    std::shared_ptr<FilesWindowServices> outside = m_services;
    dispatch::concurrent([self, outside, fileURL, reportFailure] {
        const bool read = outside->readCloudItem(fileURL);
        dispatch::runSoon([self, fileURL, read, reportFailure] {
            if (!self)
                return;
            self->log(QStringLiteral("Cloud item read ") +
                      (read ? QStringLiteral("done: ") : QStringLiteral("failed: ")) + fileURL.toLocalFile());
            if (read) {
                const QString path = files::cleanPath(fileURL.toLocalFile());
                self->m_cloudDownloadFailureQueue->sync(
                    [&] { self->m_cloudDownloadFailureNotifiedPaths.remove(path); });
            } else if (reportFailure) {
                self->reportCloudDownloadFailure(fileURL);
            }
        });
    });
}

void FilesWindowController::reportCloudDownloadFailure(const QUrl& fileURL) {
    const QString path = files::cleanPath(fileURL.toLocalFile());
    bool isNew = false;
    m_cloudDownloadFailureQueue->sync([&] {
        isNew = !m_cloudDownloadFailureNotifiedPaths.contains(path);
        m_cloudDownloadFailureNotifiedPaths.insert(path);
    });
    if (!isNew)
        return;
    QPointer<FilesWindowController> self(this);
    const QString name = lastPathComponent(fileURL);
    dispatch::runSoon([self, name] {
        if (self)
            self->showTemporaryMessage(
                localized(
                    QStringLiteral(
                        "Couldn't download \"%@\" from iCloud. Check your connection or open in Finder."),
                    name),
                1.25);
    });
}

} // namespace kestrup
