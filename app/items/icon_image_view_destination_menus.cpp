// What the copy-to, move-to and folder-navigation menus share: a folder's
// name and small icon, the order of a folder's entries, and the bounds of
// the caches that keep reopening large folders cheap.

#include "app/foundation/helpers/image_operations.h"
#include "app/foundation/natural_order.h"
#include "app/items/icon_image_view.h"
#include "app/items/workspace_icon.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/paths/paths.h"
#include "platform/symbols/symbols.h"

#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>

namespace kestrup {

namespace {

constexpr int kMenuIconSide = 16;
constexpr int kMenuIconCacheLimit = 200;

QString standardPath(const QUrl& url) {
    return QDir::cleanPath(url.toLocalFile());
}

bool isExcludedFromNavigation(const QUrl& url) {
    return isFolderNavigationExcludedPath(url, settingValues().folderNavigationExcludedRootPathsPref.get());
}

// The desktop's plain folder picture, never one a folder chose for itself.
QImage genericFolderImage() {
    const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
    if (!icon.isNull()) {
        const QImage image = icon.pixmap(QSize(kMenuIconSide, kMenuIconSide)).toImage();
        if (!image.isNull())
            return image;
    }
    return symbols::symbolImage(QStringLiteral("folder"), QSize(kMenuIconSide, kMenuIconSide),
                                QColor(150, 150, 156), 1.0);
}

QCache<QString, QImage>& menuIconCache() {
    static QCache<QString, QImage> cache(kMenuIconCacheLimit);
    return cache;
}

} // namespace

QString IconImageView::menuDisplayName(const QUrl& url) {
    // A file has no localised display name here: its name is what the file
    // manager shows, inside excluded roots and out.
    const QString path = standardPath(url);
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

bool IconImageView::isUserDownloadsFolder(const QUrl& url) {
    const QString downloads = paths::downloads();
    if (downloads.isEmpty())
        return false;
    return QDir::cleanPath(downloads) == standardPath(url);
}

QImage IconImageView::menuFolderIcon(const QUrl& url) {
    if (isExcludedFromNavigation(url) || isUserDownloadsFolder(url))
        return genericFolderImage();
    return workspaceIconImage(standardPath(url), kMenuIconSide);
}

QImage IconImageView::cachedMenuIcon(const QUrl& url) {
    const QString key = standardPath(url);
    QCache<QString, QImage>& cache = menuIconCache();
    if (const QImage* cached = cache.object(key))
        return *cached;
    auto* image = new QImage(resizedImage(menuFolderIcon(url), QSize(kMenuIconSide, kMenuIconSide)));
    const QImage result = *image;
    cache.insert(key, image);
    return result;
}

QHash<QString, IconImageView::DestinationMenuDirectoryCacheEntry>&
IconImageView::destinationMenuDirectoryCache() {
    static QHash<QString, DestinationMenuDirectoryCacheEntry> cache;
    return cache;
}

void IconImageView::trimDestinationMenuDirectoryCache() {
    QHash<QString, DestinationMenuDirectoryCacheEntry>& cache = destinationMenuDirectoryCache();
    if (cache.size() <= kDestinationMenuDirectoryCacheLimit)
        return;
    // Which listings go depends on their paths alone.
    QStringList keys = cache.keys();
    std::sort(keys.begin(), keys.end());
    const qsizetype excess = keys.size() - kDestinationMenuDirectoryCacheLimit;
    for (qsizetype index = 0; index < excess; ++index)
        cache.remove(keys.at(index));
}

bool IconImageView::precedesInFolderMenu(const FilesFoldersMenuEntry& a, const FilesFoldersMenuEntry& b) {
    if (a.m_isNavigableFolder != b.m_isNavigableFolder)
        return a.m_isNavigableFolder;
    return naturalCompare(a.m_displayName, b.m_displayName) < 0;
}

} // namespace kestrup
