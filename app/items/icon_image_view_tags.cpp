// Colour tags on an icon: the shelf area its tags belong to, showing its tag
// as a tint over its image, the commands that tag one icon or a selection,
// and where the results of the item's archive actions go.

#include "app/foundation/helpers/note_files.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/shelf_tag_store.h"

#include <QDir>
#include <QPainter>

namespace kestrup {

namespace {

constexpr double kFolderTintAlpha = 0.68;
constexpr double kTintAlpha = 0.58;

const QString kScreenshotsScope = QStringLiteral("screenshotsShelf.area.screenshots");
const QString kDownloadsScope = QStringLiteral("screenshotsShelf.area.downloads");

} // namespace

// --- the shelf area of the icon ----------------------------------------------------------------

void IconImageView::shelfTagScopeKey() {
    if (m_associatedShelfTagScopeKey || m_associatedFileURL.isEmpty())
        return;
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return;
    if (shelf->shelfKind() == IconShelfContext::ShelfKind::files) {
        if (isNoteFile(m_associatedFileURL))
            return;
        const int area = m_associatedFilesShelfAreaIndex
                             ? *m_associatedFilesShelfAreaIndex
                             : shelf->primaryAreaIndexForFile(m_associatedFileURL).value_or(0);
        m_associatedFilesShelfAreaIndex = area;
        m_associatedShelfTagScopeKey = QStringLiteral("filesShelf.area.") + QString::number(area);
        return;
    }
    if (shelf->storedScreenshots().contains(m_associatedFileURL))
        m_associatedShelfTagScopeKey = kScreenshotsScope;
    else if (shelf->storedDownloads().contains(m_associatedFileURL))
        m_associatedShelfTagScopeKey = kDownloadsScope;
}

QList<IconImageView*> IconImageView::selectedIconsForShelfTagging() const {
    const IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return {};
    QList<IconImageView*> targets;
    for (IconImageView* icon : shelf->selectedIcons()) {
        if (!icon)
            continue;
        icon->shelfTagScopeKey();
        if (targets.contains(icon) || icon->m_associatedFileURL.isEmpty() ||
            !icon->m_associatedShelfTagScopeKey)
            continue;
        targets.append(icon);
    }
    return targets;
}

// --- archive results ---------------------------------------------------------------------------

IconImageView::ArchiveResultDestination IconImageView::archiveResultDestination(const QUrl& url) const {
    using Kind = ArchiveResultDestination::Kind;
    const IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return {};
    if (shelf->shelfKind() == IconShelfContext::ShelfKind::files) {
        const std::optional<int> area = m_associatedFilesShelfAreaIndex ? m_associatedFilesShelfAreaIndex
                                                                        : shelf->primaryAreaIndexForFile(url);
        return {Kind::filesShelfArea, area};
    }
    if (m_associatedShelfTagScopeKey == kScreenshotsScope || shelf->storedScreenshots().contains(url))
        return {Kind::screenshots, std::nullopt};
    if (m_associatedShelfTagScopeKey == kDownloadsScope || shelf->storedDownloads().contains(url))
        return {Kind::downloads, std::nullopt};
    return {};
}

void IconImageView::addArchiveResultToShelf(const QList<QUrl>& results,
                                            const ArchiveResultDestination& destination) {
    using Kind = ArchiveResultDestination::Kind;
    IconShelfContext* shelf = shelfContext();
    if (!shelf)
        return;
    if (shelf->shelfKind() == IconShelfContext::ShelfKind::screenshotsAndDownloads) {
        // The areas pick the new files up from their folders.
        if (destination.m_kind == Kind::screenshots || destination.m_kind == Kind::unknown)
            shelf->reloadShelfAreaItems(false, QStringLiteral("screenshots"));
        if (destination.m_kind == Kind::downloads || destination.m_kind == Kind::unknown)
            shelf->reloadShelfAreaItems(true, QStringLiteral("downloads"));
        return;
    }
    if (destination.m_kind != Kind::filesShelfArea)
        return;
    for (const QUrl& result : results)
        shelf->addFileToShelf(result, QStringLiteral("archiveOperation"), destination.m_areaIndex);
}

QImage IconImageView::makeShelfTagTintedImage(const QImage& image, const QColor& color) const {
    const QImage mask = !image.isNull() ? image : currentCGImage();
    if (mask.isNull())
        return {};
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(mask.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    if (!painter.isActive())
        return {};
    const QRectF whole(QPointF(0, 0), mask.deviceIndependentSize());
    painter.drawImage(whole, mask);
    // Only the opaque parts of the icon take the colour.
    QImage wash(tinted.size(), QImage::Format_ARGB32_Premultiplied);
    wash.setDevicePixelRatio(mask.devicePixelRatio());
    wash.fill(Qt::transparent);
    {
        QPainter washPainter(&wash);
        QColor fill = color;
        fill.setAlphaF(static_cast<float>(representsFolder() ? kFolderTintAlpha : kTintAlpha));
        washPainter.fillRect(whole, fill);
        washPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        washPainter.drawImage(whole, mask);
    }
    painter.drawImage(whole, wash);
    return tinted;
}

void IconImageView::applyShelfTagDisplay() {
    const int tag = m_associatedFileURL.isEmpty()
                        ? 0
                        : shelfLocalTagNumber(m_associatedFileURL, m_associatedShelfTagScopeKey).value_or(0);
    m_currentShelfTagLabelNumber = tag;
    m_shelfTagTintLayer.reset();
    m_shelfTagTintMaskLayer.reset();
    if (m_baseShelfTagImage.isNull())
        return;
    if (tag > 0) {
        if (const std::optional<QColor> color = shelfTagColor(tag)) {
            const QImage tinted = makeShelfTagTintedImage(m_baseShelfTagImage, *color);
            if (!tinted.isNull()) {
                m_isApplyingShelfTagDisplayImage = true;
                setImage(tinted);
                m_isApplyingShelfTagDisplayImage = false;
                return;
            }
        }
    }
    if (m_image.cacheKey() != m_baseShelfTagImage.cacheKey()) {
        m_isApplyingShelfTagDisplayImage = true;
        setImage(m_baseShelfTagImage);
        m_isApplyingShelfTagDisplayImage = false;
    }
}

void IconImageView::refreshShelfTagDisplays(QWidget* root, const QUrl& fileURL, const QString& scopeKey) {
    if (!root)
        return;
    auto apply = [&](QWidget* view) {
        auto* icon = qobject_cast<IconImageView*>(view);
        if (icon && !icon->m_associatedFileURL.isEmpty() && icon->m_associatedFileURL == fileURL &&
            icon->m_associatedShelfTagScopeKey == scopeKey)
            icon->applyShelfTagDisplay();
    };
    apply(root);
    for (QWidget* view : root->findChildren<QWidget*>())
        apply(view);
}

void IconImageView::refreshShelfTagDisplayOfSameFile() {
    if (m_associatedFileURL.isEmpty() || !m_associatedShelfTagScopeKey)
        return;
    // The shelf window's content: every icon there that shows the same file
    // in the same area.
    if (QWidget* content = window(); content && content != this)
        refreshShelfTagDisplays(content, m_associatedFileURL, *m_associatedShelfTagScopeKey);
    else
        applyShelfTagDisplay();
}

void IconImageView::applyShelfTagColor(int tag) {
    shelfTagScopeKey();
    if (m_associatedFileURL.isEmpty())
        return;
    // Choosing the colour the file has already takes it off.
    if (shelfLocalTagNumber(m_associatedFileURL, m_associatedShelfTagScopeKey) == tag)
        tag = 0;
    setShelfLocalTagNumber(tag, m_associatedFileURL, m_associatedShelfTagScopeKey);
    m_currentShelfTagLabelNumber = tag;
    refreshShelfTagDisplayOfSameFile();
    notifyShelfColorTagged(tag >= 1 ? QList<QUrl>{m_associatedFileURL} : QList<QUrl>{});
}

void IconImageView::removeShelfTagColor() {
    shelfTagScopeKey();
    if (m_associatedFileURL.isEmpty())
        return;
    setShelfLocalTagNumber(0, m_associatedFileURL, m_associatedShelfTagScopeKey);
    m_currentShelfTagLabelNumber = 0;
    refreshShelfTagDisplayOfSameFile();
}

namespace {

void refreshTarget(IconImageView* target) {
    if (!target->m_associatedShelfTagScopeKey)
        return;
    QWidget* content = target->window();
    if (content && content != target)
        IconImageView::refreshShelfTagDisplays(content, target->m_associatedFileURL,
                                               *target->m_associatedShelfTagScopeKey);
    else
        target->applyShelfTagDisplay();
}

} // namespace

void IconImageView::applyShelfTagColorToSelectedIcons(int tag) {
    const QList<IconImageView*> targets = shelfTagTargetIcons();
    if (targets.isEmpty())
        return;
    const CommonShelfTag common = commonShelfTagNumber(targets);
    if (!common.m_mixed && common.m_tag == tag)
        tag = 0;
    QList<QUrl> tagged;
    for (IconImageView* target : targets) {
        if (target->m_associatedFileURL.isEmpty())
            continue;
        setShelfLocalTagNumber(tag, target->m_associatedFileURL, target->m_associatedShelfTagScopeKey);
        target->m_currentShelfTagLabelNumber = tag;
        refreshTarget(target);
        if (tag >= 1)
            tagged.append(target->m_associatedFileURL);
    }
    notifyShelfColorTagged(tagged);
}

void IconImageView::removeShelfTagColorFromSelectedIcons() {
    for (IconImageView* target : shelfTagTargetIcons()) {
        if (target->m_associatedFileURL.isEmpty())
            continue;
        setShelfLocalTagNumber(0, target->m_associatedFileURL, target->m_associatedShelfTagScopeKey);
        target->m_currentShelfTagLabelNumber = 0;
        refreshTarget(target);
    }
}

void IconImageView::notifyShelfColorTagged(const QList<QUrl>& files) {
    if (!m_associatedShelfTagScopeKey ||
        !m_associatedShelfTagScopeKey->startsWith(QStringLiteral("filesShelf.")))
        return;
    QList<QUrl> unique;
    QSet<QString> seen;
    for (const QUrl& file : files) {
        if (!file.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(file.toLocalFile());
        if (seen.contains(path))
            continue;
        seen.insert(path);
        unique.append(file);
    }
    if (unique.isEmpty())
        return;
    IconShelfContext* shelf =
        m_filesWindowController ? m_filesWindowController : IconShelfContext::applicationFilesShelf();
    if (shelf)
        shelf->handleShelfColorTagTrigger(unique);
}

} // namespace kestrup
