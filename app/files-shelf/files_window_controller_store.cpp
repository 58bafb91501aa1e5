// The Files shelf's item store as operations of its window controller: thin
// members over FilesShelfStore, and the sweep of items whose files are gone.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"

#include <QFileInfo>

namespace kestrup {

namespace {

bool fileExists(const QUrl& url) {
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

} // namespace

FilesShelfStore& FilesWindowController::store() {
    if (!m_store) {
        m_store = std::make_unique<FilesShelfStore>(FilesShelfStore::Fields{
            m_storedFiles, m_fileShelfAreaAssignments, m_filesShelfAddedDatesByURLString,
            m_hasBootstrappedFilesShelfAddedDates, m_existingIconsURLs, m_lastAddedFiles,
            m_animatedLastAddedFileURLs, m_pendingLastAddedFileBounceURLs, m_activeLastAddedFileBounceURLs});
        m_store->m_removeStackFile = removeFilesShelfOwnStackFile;
    }
    return *m_store;
}

void FilesWindowController::loadStoredFiles() {
    store().load();
}

void FilesWindowController::saveStoredFiles() {
    store().save();
}

QList<int> FilesWindowController::areaIndicesForFile(const QUrl& url) {
    return store().areaIndicesForFile(url);
}

std::optional<int> FilesWindowController::primaryAreaIndexForFile(const IconImageView* iconView,
                                                                  const QUrl& url) {
    if (isNoteFile(url) || !settingValues().filesShelfDragDropAreasEnabledPref.get())
        return std::nullopt;
    if (filesShelfAreaEnabledFlags().count(true) < 2)
        return std::nullopt;
    const QList<int> areas = areaIndicesForFile(url);
    if (iconView && iconView->m_associatedFilesShelfAreaIndex &&
        areas.contains(*iconView->m_associatedFilesShelfAreaIndex))
        return iconView->m_associatedFilesShelfAreaIndex;
    return areas.value(0, 0);
}

void FilesWindowController::assignFileToArea(int area, const QUrl& url) {
    store().assignFileToArea(area, url);
}

void FilesWindowController::addFileToArea(int area, const QUrl& url) {
    store().addFileToArea(area, url);
}

QList<int> FilesWindowController::removeFileFromArea(int area, const QUrl& url) {
    return store().removeFileFromArea(area, url);
}

void FilesWindowController::pruneFileAreaAssignments() {
    store().pruneFileAreaAssignments();
}

void FilesWindowController::pruneFilesShelfLocalTagColors() {
    store().pruneLocalTagColors();
}

void FilesWindowController::loadFilesShelfAddedDates() {
    store().loadAddedDates();
}

void FilesWindowController::pruneFilesShelfAddedDates() {
    store().pruneAddedDates();
}

void FilesWindowController::syncFilesShelfAddedDates() {
    store().syncAddedDates();
}

void FilesWindowController::reconcileExistingIconURLs() {
    store().reconcileExistingIconURLs();
}

void FilesWindowController::removeStoredFileWithFileURL(const QUrl& url) {
    store().removeStoredFile(url);
}

void FilesWindowController::removeNonExistentFiles(const QString& caller) {
    Q_UNUSED(caller);
    FilesWindowServices& s = services();
    s.closeActivePreviews(*this);
    const bool thumbnails = settingValues().generateThumbnailsPref.get();
    bool changed = false;
    const auto sweep = [&](const QList<QUrl>& urls, const QString& what) {
        for (qsizetype index = urls.size() - 1; index >= 0; --index) {
            const QUrl& url = urls.at(index);
            log(what + url.toLocalFile());
            if (fileExists(url))
                continue;
            removeStoredFileWithFileURL(url);
            if (thumbnails)
                s.removeThumbnail(url);
            changed = true;
        }
    };
    sweep(QList<QUrl>(m_storedFiles), QStringLiteral("Checking file for existence: "));
    sweep(FilesShelfStore::storedApps(), QStringLiteral("Checking app for existence: "));
    if (s.repairStackFilesAfterSweep(*this))
        changed = true;
    if (changed) {
        pruneFilesShelfLocalTagColors();
        s.suppressIconPreviewsAfterClick(*this);
        if (m_dockThemeView && m_clearThemeView)
            updateIconSizes(nullptr, QStringLiteral("removeNonExistentFiles"), true);
    }
    s.clearSelectedIcons(*this);
}

} // namespace kestrup
