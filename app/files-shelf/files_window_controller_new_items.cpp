// New items on the Files shelf: notes just written in the Notes folder, the
// greeting of a new icon (pop-in, recently-added dot, waking faded shelves),
// the refresh that waits for a running bounce, and the glide of moved icons.

#include "app/files-shelf/files_shelf_badges.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/second_shelf_fade.h"

#include "app/foundation/helpers/note_files.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kestrup {

namespace {

constexpr double kBounceDuration = 0.5;
constexpr double kBounceHeight = 7;
constexpr double kBounceRunningTime = 0.6;
constexpr double kRecentNoteWindow = 15;
// A note dated a little ahead (a clock that differs from the file system's)
// still counts; one dated further ahead would come back on every hover after
// the user removed it.
constexpr double kRecentNoteFutureTolerance = 2;
constexpr double kSecondShelfWakeDuration = 4.0 / 3.0;
constexpr double kSecondShelfInactivity = 180;

} // namespace

bool FilesWindowController::isRecentNoteModificationTime(double modified, double now) {
    return modified >= now - kRecentNoteWindow && modified <= now + kRecentNoteFutureTolerance;
}

void FilesWindowController::addRecentlyModifiedNotes() {
    const double now = dispatch::now();
    const SettingValues& values = settingValues();
    const QUrl folder =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get());
    const QFileInfoList entries = QDir(folder.toLocalFile()).entryInfoList(QDir::Files | QDir::Hidden);
    bool added = false;
    for (const QFileInfo& entry : entries) {
        const QUrl url = QUrl::fromLocalFile(entry.absoluteFilePath());
        if (!isNoteFile(url))
            continue;
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid()) {
            log(u"Error retrieving attributes for file "_s + entry.absoluteFilePath() +
                u": the modification date cannot be read"_s);
            continue;
        }
        const double modifiedAt =
            double(modified.toMSecsSinceEpoch()) / 1000.0 - dispatch::kReferenceDateOffset;
        if (!isRecentNoteModificationTime(modifiedAt, now))
            continue;
        if (m_storedFiles.contains(url)) {
            log(u"File already in Kestrup: "_s + entry.fileName());
            continue;
        }
        addFileToShelf(url, u"dragOperation"_s);
        added = true;
    }
    if (added)
        reconcileExistingIconURLs();
}

void FilesWindowController::presentNewItem(IconImageView* icon, bool bounce, double indicatorBase) {
    services().resetInactivityTimer(*this);
    for (SecondShelfFadeControl* shelf : services().screenshotsDownloadsShelves()) {
        if (!shelf || shelf->isHideModeOn() || shelf->isDockHidden() || shelf->fullScreenWindowFound())
            continue;
        shelf->animateWindowAlpha(1.0, kSecondShelfWakeDuration);
        shelf->cancelInactivityAndPreviewPurgeTimers();
        if (settingValues().enableAutoFadePref.get())
            shelf->startInactivityTimer(kSecondShelfInactivity);
    }
    if (!icon)
        return;
    if (bounce) {
        animateIconPopIn(icon, kBounceDuration, kBounceHeight);
        if (!icon->m_associatedFileURL.isEmpty()) {
            const QUrl url = icon->m_associatedFileURL;
            m_activeLastAddedFileBounceURLs.insert(url);
            const QPointer<FilesWindowController> weakSelf(this);
            dispatch::runAfter(kBounceRunningTime, [weakSelf, url] {
                if (!weakSelf)
                    return;
                weakSelf->m_pendingLastAddedFileBounceURLs.remove(url);
                weakSelf->m_activeLastAddedFileBounceURLs.remove(url);
            });
        }
    }
    addRecentIndicatorIfWanted(icon, indicatorBase);
}

bool FilesWindowController::removePendingBounceURL(const std::optional<QUrl>& url) {
    if (!url)
        return false;
    return !m_pendingLastAddedFileBounceURLs.remove(*url);
}

void FilesWindowController::deferPostAddRefresh(const QString& source, std::function<void()> action) {
    if (m_activeLastAddedFileBounceURLs.isEmpty()) {
        if (action)
            action();
        return;
    }
    log(u"FILES_NEW_ITEM_ANIMATION_DEBUG | event:deferPostAddRefresh source:"_s + source +
        u" activeBounces:"_s + QString::number(m_activeLastAddedFileBounceURLs.size()));
    const QPointer<FilesWindowController> weakSelf(this);
    dispatch::runAfter(filesShelfNewItemBounceCleanupDelay, [weakSelf, source, action = std::move(action)] {
        if (!weakSelf)
            return;
        weakSelf->log(u"FILES_NEW_ITEM_ANIMATION_DEBUG | event:runDeferredPostAddRefresh source:"_s + source);
        if (action)
            action();
    });
}

QHash<QUrl, QRectF> FilesWindowController::currentIconFramesByURL() const {
    QHash<QUrl, QRectF> frames;
    // The Dock-style view comes last, so its frame wins for a URL in both.
    for (QWidget* themeView : {m_clearThemeView.data(), static_cast<QWidget*>(m_dockThemeView.data())}) {
        if (!themeView)
            continue;
        const double height = themeView->height();
        for (auto* icon : themeView->findChildren<IconImageView*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (icon->m_associatedFileURL.isEmpty())
                continue;
            const QRectF frame(icon->geometry());
            // The relayout compares frames in its y-up space.
            frames.insert(icon->m_associatedFileURL, QRectF(frame.x(), height - frame.y() - frame.height(),
                                                            frame.width(), frame.height()));
        }
    }
    return frames;
}

void FilesWindowController::animateIconFrameChange(QWidget* view, const QRectF& frame) {
    if (!view)
        return;
    Animation glide;
    glide.m_key = u"kestrup.icon.frameChange"_s;
    glide.m_property = "geometry";
    glide.m_from = QRectF(view->geometry());
    glide.m_to = frame;
    glide.m_duration = 0.1;
    glide.m_timing = TimingFunction::easeOut;
    Animator::shared().animate(view, glide);
}

} // namespace kestrup
