// The factory of the Files shelf's icon views: every layout, the paging list
// and the item helpers ask it for a ready view of an item, and it never waits
// for a thumbnail (a placeholder shows until the cache answers).

#include "app/files-shelf/files_window_controller.h"

#include "app/files-shelf/files_shelf_icon_context.h"
#include "app/files-shelf/files_shelf_item_images.h"
#include "app/foundation/helpers/image_operations.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/helpers/webloc_links.h"
#include "app/foundation/memory_trace.h"
#include "app/items/icon_image_view.h"
#include "app/items/thumbnail_cache.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"

#include <QFileInfo>

#include <cmath>

namespace kestrup {

namespace {

constexpr const char* kReorderSlideKey = "kestrup.filesShelfReorderSlide";

bool isWebLink(const QUrl& url) {
    return QFileInfo(url.path()).suffix().compare(QLatin1String("webloc"), Qt::CaseInsensitive) == 0;
}

// Details are only built while advanced logging keeps the lines.
void traceThumbnail(const char* event, const QUrl& url, ThumbnailCache& cache) {
    if (debugModeEnabled.load())
        logMemoryTrace(QString::fromLatin1(event), QStringLiteral("file:") +
                                                       QFileInfo(url.path()).fileName() + QLatin1Char(' ') +
                                                       cache.debugSummary());
}

} // namespace

// Moves its icon sideways, so the animator can slide an icon by a number.
class IconHorizontalSlide : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE setX)

public:
    explicit IconHorizontalSlide(QWidget* icon) : QObject(icon), m_icon(icon) {}
    double x() const { return m_icon->x(); }
    void setX(double x) { m_icon->move(int(std::lround(x)), m_icon->y()); }

private:
    QWidget* m_icon;
};

IconImageView* FilesWindowController::makeFilesShelfIconView(const QUrl& url, bool decorateAsRecentNote,
                                                             bool compactHoverScale,
                                                             std::optional<int> areaIndex, double iconSize,
                                                             double x, double y) {
    SettingValues& values = settingValues();
    const int side = std::max(1, int(std::lround(iconSize)));
    auto* icon = new IconImageView();
    // The origin stays as given; the layout places the icon in its container.
    icon->setGeometry(int(std::lround(x)), int(std::lround(y)), side, side);

    icon->m_associatedFileURL = url;
    icon->m_associatedFilesShelfAreaIndex = areaIndex;
    // The icon reports its selection to this shelf and asks it about stacks.
    icon->m_filesWindowController = &FilesShelfIconContext::of(*this);
    icon->m_associatedShelfTagScopeKey =
        areaIndex ? std::optional<QString>(QStringLiteral("filesShelf.area.") + QString::number(*areaIndex))
                  : std::nullopt;
    icon->m_isNote = isNoteFile(url);
    const auto added = m_filesShelfAddedDatesByURLString.constFind(url.toString());
    if (added != m_filesShelfAddedDatesByURLString.cend())
        icon->m_shelfAddedDate = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*added * 1000)));
    icon->m_useCompactHoverScale = compactHoverScale;

    const bool isStack = services().isStackFile(url);
    QString displayName = QFileInfo(url.path()).fileName();
    if (isStack) {
        displayName = services().stackDisplayName(url);
    } else if (isApplicationEntryURL(url)) {
        displayName = applicationEntryDisplayName(url);
        icon->m_displayNameOverride = displayName;
    }
    if (!values.showCustomFileLabel.get())
        icon->setToolTip(displayName);

    const QPointer<IconImageView> weakIcon(icon);
    if (isStack) {
        icon->setImage(makeStackCompositeImage(services().stackMemberURLs(url), side));
    } else if (std::optional<QImage> favicon = weblocFaviconImage(url, QSize(side, side))) {
        icon->setImage(*favicon);
    } else if (values.generateThumbnailsPref.get()) {
        ThumbnailCache& cache =
            m_filesShelfThumbnailCache ? *m_filesShelfThumbnailCache : ThumbnailCache::shared();
        const int thumbnailSide = filesShelfThumbnailSide(iconSize);
        const bool preserveCanvas = values.preserveShelfThumbnailAspectRatioPref.get();
        if (debugModeEnabled.load())
            logMemoryTrace(QStringLiteral("filesShelf.thumbnail.request"),
                           QStringLiteral("file:%1 size:%2x%2 preserveCanvas:%3")
                               .arg(QFileInfo(url.path()).fileName())
                               .arg(thumbnailSide)
                               .arg(preserveCanvas ? QLatin1String("true") : QLatin1String("false")));
        if (isWebLink(url)) {
            const int linkSide = std::max(thumbnailSide, 1);
            // The favicon was looked for above; the link's own icon stands in.
            traceThumbnail("filesShelf.thumbnail.cached", url, cache);
            applyThumbnailIfCurrent(weakIcon, url, workspaceIconImage(url.toLocalFile(), linkSide));
        } else {
            const ThumbnailCache::RequestContext context =
                cache.makeRequestContext(url, QSizeF(thumbnailSide, thumbnailSide), preserveCanvas);
            if (std::optional<QImage> cached = cache.cachedImage(context.cacheKey)) {
                traceThumbnail("filesShelf.thumbnail.cached", url, cache);
                applyThumbnailIfCurrent(weakIcon, url, *cached);
            } else {
                applyThumbnailIfCurrent(weakIcon, url, workspaceIconImage(url.toLocalFile(), thumbnailSide));
                ThumbnailCache* cachePointer = &cache;
                cache.requestThumbnail(context, [weakIcon, url, cachePointer](std::optional<QImage> image) {
                    if (!image || image->isNull())
                        return;
                    traceThumbnail("filesShelf.thumbnail.async", url, *cachePointer);
                    applyThumbnailIfCurrent(weakIcon, url, *image);
                });
            }
        }
    } else {
        icon->setImage(workspaceIconImage(url.toLocalFile(), side));
    }

    const QPointer<FilesWindowController> weakController(this);
    weblocFaviconIfNeeded(url, [weakController] {
        if (weakController)
            weakController->updateIconSizes(nullptr, QStringLiteral("faviconFetched"), true);
    });

    icon->m_trackingArea = QRectF(icon->rect());
    icon->applyShelfTagDisplay();
    if (icon->m_isNote && decorateAsRecentNote)
        services().highlightRecentShelfIcon(*this, icon, 0.25 * side);
    return icon;
}

void FilesWindowController::applyThumbnailIfCurrent(const QPointer<IconImageView>& icon, const QUrl& url,
                                                    const QImage& image) {
    applyThumbnailIfStillCurrent(icon, url, image);
}

void FilesWindowController::applyThumbnailIfStillCurrent(const QPointer<IconImageView>& icon,
                                                         const std::optional<QUrl>& expectedURL,
                                                         const QImage& image) {
    // An icon removed or re-used for another item since the request keeps
    // what it shows.
    if (!icon)
        return;
    const QUrl& shown = icon->m_associatedFileURL;
    const bool current = expectedURL ? shown == *expectedURL : shown.isEmpty();
    if (current)
        icon->setImage(image);
}

void FilesWindowController::slideIconFromPreviousFrame(IconImageView* icon, const QUrl& url,
                                                       const QHash<QUrl, QRectF>& previousFrames,
                                                       bool animate, const QRectF& newFrame) {
    if (!icon || !animate)
        return;
    const auto previous = previousFrames.constFind(url);
    if (previous == previousFrames.cend() || std::abs(previous->left() - newFrame.left()) < 0.5)
        return;
    // Only the horizontal position moves, so the flip of the y axis plays no
    // part here.
    icon->move(int(std::lround(previous->left())), icon->y());
    auto* slide = icon->findChild<IconHorizontalSlide*>(QString(), Qt::FindDirectChildrenOnly);
    if (!slide)
        slide = new IconHorizontalSlide(icon);
    Animation animation;
    animation.m_key = QString::fromLatin1(kReorderSlideKey);
    animation.m_property = "x";
    animation.m_from = previous->left();
    animation.m_to = newFrame.left();
    animation.m_duration = 0.1;
    animation.m_timing = TimingFunction::easeOut;
    Animator::shared().animate(slide, animation);
}

} // namespace kestrup

#include "files_window_controller_icon_views.moc"
