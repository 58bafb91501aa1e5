#include "app/files-shelf/shelf_drop_geometry.h"

#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/files/files.h"
#include "platform/input/drag_modifiers.h"

#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

// The files not dragged, each once, in the icons' order.
QList<QUrl> candidates(const QList<DropIconFrame>& icons, const QSet<QUrl>& dragged) {
    QList<QUrl> result;
    for (const DropIconFrame& icon : icons) {
        if (!icon.m_url.isEmpty() && !dragged.contains(icon.m_url) && !result.contains(icon.m_url))
            result.append(icon.m_url);
    }
    return result;
}

// The first candidate the point lies before; none when it lies past all.
std::optional<QUrl> landingPlace(const QList<DropIconFrame>& icons, const QList<QUrl>& candidates,
                                 const QPointF& point, bool vertical) {
    for (const QUrl& candidate : candidates) {
        const auto icon = std::find_if(icons.begin(), icons.end(),
                                       [&](const DropIconFrame& i) { return i.m_url == candidate; });
        const QPointF middle = icon->m_frame.center();
        if (vertical ? point.y() > middle.y() : middle.x() > point.x())
            return candidate;
    }
    return std::nullopt;
}

qsizetype insertionIndexIn(const QList<DropIconFrame>& icons, const QSet<QUrl>& dragged,
                           const QList<QUrl>& order, const QPointF& point, bool vertical) {
    const QList<QUrl> found = candidates(icons, dragged);
    if (found.isEmpty())
        return order.size();
    if (const std::optional<QUrl> place = landingPlace(icons, found, point, vertical)) {
        const qsizetype index = order.indexOf(*place);
        return index < 0 ? 0 : index;
    }
    const qsizetype last = order.indexOf(found.last());
    return last < 0 ? order.size() : last + 1;
}

bool isApplication(const QUrl& url) {
    return QFileInfo(localPath(url)).suffix().toLower() == QLatin1String("desktop");
}

} // namespace

QList<DropIconFrame> iconFramesInReferenceView(const QList<IconImageView*>& icons, const QWidget* reference) {
    QList<DropIconFrame> frames;
    if (!reference)
        return frames;
    const double height = reference->height();
    for (const IconImageView* icon : icons) {
        if (!icon)
            continue;
        const QRectF inReference(QPointF(icon->mapTo(reference, QPoint(0, 0))), QSizeF(icon->size()));
        // Flip into the reference's y-up space.
        frames.append({icon->m_associatedFileURL, QRectF(inReference.x(), height - inReference.bottom(),
                                                         inReference.width(), inReference.height())});
    }
    return frames;
}

qsizetype internalDropInsertionIndex(const QList<DropIconFrame>& icons, const QSet<QUrl>& dragged,
                                     const QList<QUrl>& order, const QPointF& point, bool vertical) {
    return insertionIndexIn(icons, dragged, order, point, vertical);
}

std::optional<QList<QUrl>> reorderedURLsForInternalDrop(const QList<QUrl>& order, const QSet<QUrl>& dragged,
                                                        const QList<DropIconFrame>& icons,
                                                        const QPointF& point, bool vertical,
                                                        bool newestOnRight) {
    QList<QUrl> working = order;
    if (newestOnRight)
        std::reverse(working.begin(), working.end());
    QList<QUrl> moved;
    QList<QUrl> rest;
    for (const QUrl& url : working)
        (dragged.contains(url) ? moved : rest).append(url);
    if (moved.isEmpty())
        return std::nullopt;
    const qsizetype index =
        std::clamp<qsizetype>(insertionIndexIn(icons, dragged, rest, point, vertical), 0, rest.size());
    QList<QUrl> result = rest.mid(0, index) + moved + rest.mid(index);
    if (newestOnRight)
        std::reverse(result.begin(), result.end());
    return result;
}

bool isWithinFolder(const QUrl& url, const QUrl& folder) {
    const QString path = localPath(url);
    const QString folderPath = localPath(folder);
    if (path.isEmpty() || folderPath.isEmpty())
        return false;
    return files::isWithin(path, folderPath, files::Symlinks::resolve);
}

bool isValidFolderMoveDestination(const QUrl& folder, const QList<QUrl>& items) {
    const QString folderPath = files::cleanPath(localPath(folder));
    if (items.isEmpty() || folderPath.isEmpty() || !QFileInfo(folderPath).isDir())
        return false;
    for (const QUrl& item : items) {
        const QString itemPath = files::cleanPath(localPath(item));
        if (files::samePath(itemPath, folderPath, files::Symlinks::resolve))
            return false;
        if (QFileInfo(itemPath).isDir() && isWithinFolder(folder, item))
            return false;
    }
    return true;
}

bool shouldMoveDroppedItems(const QList<QUrl>& urls) {
    if (urls.isEmpty())
        return false;
    if (std::all_of(urls.begin(), urls.end(), isApplication))
        return false;
    if (input::currentDragModifiers().m_command)
        return true;
    const SettingValues& values = settingValues();
    if (values.MoveFilesOnDragInPref.get())
        return true;
    return values.moveOriginalItemToShelfPref.get();
}

std::optional<double> pagingScrollDelta(const QString& edge, double dx, double dy) {
    // A broken event's delta would page by a non-number.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    if (edge == QLatin1String("Left"))
        return std::abs(dy) > std::abs(dx) ? std::optional<double>(dy) : std::nullopt;
    if (edge == QLatin1String("Right"))
        return std::abs(dy) > std::abs(dx) ? std::optional<double>(-dy) : std::nullopt;
    if (edge == QLatin1String("Bottom"))
        return std::abs(dx) >= std::abs(dy) ? std::optional<double>(-dx) : std::nullopt;
    return std::abs(dy) <= std::abs(dx) ? dx : -dy;
}

bool isScrollViewAtEdge(const QScrollArea* scrollView, int direction) {
    if (!scrollView || !scrollView->widget())
        return true;
    const double y = scrollView->verticalScrollBar()->value();
    if (direction <= 0)
        return y <= 1.5;
    const double clipHeight = scrollView->viewport()->height();
    const double documentHeight = scrollView->widget()->height();
    return y >= std::max(documentHeight - clipHeight, 0.0) - 1.5;
}

} // namespace kestrup
