// The last checks before an icon's hover preview shows, and the choice of
// preview by the item's kind.

#include "app/foundation/log.h"
#include "app/foundation/memory_trace.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_image_view_geometry.h"
#include "app/items/icon_outward_services.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/preview_support.h"
#include "app/preferences/setting_values.h"

#include <QFileInfo>
#include <QMenu>
#include <QSet>

#include <initializer_list>

namespace kestrup {

namespace {

QSet<QString> extensionSet(std::initializer_list<const char*> entries) {
    QSet<QString> set;
    for (const char* entry : entries)
        set.insert(QLatin1String(entry));
    return set;
}

const QSet<QString>& imageExtensions() {
    static const QSet<QString> list =
        extensionSet({"jpg", "jpeg", "png", "gif", "tiff", "bmp", "webp", "svg", "ico", "cr2", "nef", "orf",
                      "sr2", "arw", "dng", "raf", "k25", "heic"});
    return list;
}

const QSet<QString>& videoExtensions() {
    static const QSet<QString> list = extensionSet({"mp4", "mov", "avi", "mkv", "flv", "wmv"});
    return list;
}

const QSet<QString>& spreadsheetExtensions() {
    static const QSet<QString> list = extensionSet({"xls", "xlsx", "ods", "numbers"});
    return list;
}

// The extension as the routing compares it: the text after the name's last
// dot, lower-cased ("" for a name without a dot).
QString routingExtension(const QUrl& url) {
    return QFileInfo(url.fileName()).suffix().toLower();
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PreviewKind previewKindForFile(const QUrl& fileURL) {
    const QFileInfo info(fileURL.toLocalFile());
    if (info.exists() && info.isDir())
        return PreviewKind::folder;
    const QString extension = routingExtension(fileURL);
    if (extension.isEmpty())
        return PreviewKind::textNoExtension;
    if (extension == QLatin1String("textclipping"))
        return PreviewKind::textClipping;
    if (imageExtensions().contains(extension))
        return PreviewKind::image;
    if (videoExtensions().contains(extension))
        return PreviewKind::video;
    if (spreadsheetExtensions().contains(extension))
        return PreviewKind::spreadsheet;
    if (extension == QLatin1String("pdf"))
        return PreviewKind::pdf;
    if (!iconlayout::isTextLikeExtension(extension))
        return PreviewKind::quickLook;
    return PreviewKind::text;
}

QString previewKindName(PreviewKind kind) {
    switch (kind) {
    case PreviewKind::folder:
        return QStringLiteral("folder");
    case PreviewKind::textNoExtension:
        return QStringLiteral("textNoExtension");
    case PreviewKind::textClipping:
        return QStringLiteral("textclipping");
    case PreviewKind::image:
        return QStringLiteral("image");
    case PreviewKind::video:
        return QStringLiteral("video");
    case PreviewKind::spreadsheet:
        return QStringLiteral("spreadsheet");
    case PreviewKind::pdf:
        return QStringLiteral("pdf");
    case PreviewKind::quickLook:
        return QStringLiteral("quickLook");
    case PreviewKind::text:
        return QStringLiteral("text");
    }
    return {};
}

void IconOutwardServices::showPreview(IconImageView& icon, QWidget* positioningView, quint64 generation,
                                      const QUrl& url) {
    icon.showPreview(positioningView, generation, url);
}

void IconImageView::showPreview(QWidget* positioningView, quint64 generation, const QUrl& url) {
    const QString name = url.fileName();
    if (pressedMouseButtonsSource()() & Qt::LeftButton)
        return;
    if (m_isContextMenuActive || m_activeContextMenu) {
        log(QStringLiteral("🚫 showPreview BLOCKED: isContextMenuActive=") + boolText(m_isContextMenuActive) +
            QStringLiteral(", activeContextMenu=") +
            (m_activeContextMenu ? QStringLiteral("exists") : QStringLiteral("nil")) +
            QStringLiteral(", file=") + name);
        hidePreview();
        return;
    }
    if (previewRejectionReason(generation, url)) {
        log(QStringLiteral("🚫 showPreview BLOCKED: canPresentPreview=false, file=") + name);
        return;
    }
    log(QStringLiteral("✅ showPreview ALLOWED: showing preview, file=") + name +
        QStringLiteral(", generation=") + QString::number(generation));
    if (debugModeEnabled.load())
        logMemoryTrace(QStringLiteral("iconPreview.show.allowed"), QStringLiteral("file:") + name +
                                                                       QStringLiteral(" generation:") +
                                                                       QString::number(generation));
    closeFileNamePopover();

    if (!m_associatedFileURL.isEmpty() && holdPreviewForCloudPlaceholder(generation, m_associatedFileURL))
        return;
    if (m_associatedFileURL.isEmpty() || m_associatedFileURL != url)
        return;

    IconShelfContext* shelf = shelfContext();
    const bool navigates = settingValues().navigateFoldersOnHoverInFilesShelfPref.get();
    if (isStackFile(url)) {
        QList<QUrl> members;
        for (const QUrl& member : stackMemberURLs(url)) {
            if (QFileInfo::exists(member.toLocalFile()))
                members.append(member);
        }
        if (shelf && navigates)
            shelf->showStackNavigatorMenu(this, members);
        else
            showStackMemberPreview(members, positioningView, generation, url);
        return;
    }
    routePreview(url, positioningView, generation);
}

void IconImageView::routePreview(const QUrl& fileURL, QWidget* positioningView, quint64 generation) {
    const PreviewKind kind = previewKindForFile(fileURL);
    if (kind == PreviewKind::folder) {
        IconShelfContext* shelf = shelfContext();
        if (shelf && settingValues().navigateFoldersOnHoverInFilesShelfPref.get())
            shelf->showFolderNavigatorMenu(this, fileURL);
        else
            showFolderContentsPreview(fileURL, positioningView, generation);
        return;
    }
    if (debugModeEnabled.load()) {
        const QString tail = QStringLiteral(" file:") + fileURL.fileName() + QStringLiteral(" generation:") +
                             QString::number(generation);
        const QString detail = kind == PreviewKind::textNoExtension || kind == PreviewKind::textClipping
                                   ? QStringLiteral("kind:") + previewKindName(kind) + tail
                                   : QStringLiteral("kind:") + previewKindName(kind) +
                                         QStringLiteral(" ext:") + routingExtension(fileURL) + tail;
        logMemoryTrace(QStringLiteral("iconPreview.route"), detail);
    }
    switch (kind) {
    case PreviewKind::folder:
        break;
    case PreviewKind::textNoExtension:
    case PreviewKind::text:
        showTextFilePreview(fileURL, positioningView, generation);
        break;
    case PreviewKind::textClipping:
        showTextClippingPreview(fileURL, positioningView, generation);
        break;
    case PreviewKind::image:
        showImagePreview(fileURL, positioningView, generation);
        break;
    case PreviewKind::video:
        showVideoPreview(fileURL, positioningView, generation);
        break;
    case PreviewKind::spreadsheet:
        showSpreadsheetPreview(fileURL, positioningView, generation);
        break;
    case PreviewKind::pdf:
        if (previewRejectionReason(generation, fileURL))
            break;
        if (settingValues().useLegacyPDFKitPreviewerPref.get())
            showPDFKitPreview(fileURL, positioningView, generation);
        else
            requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
        break;
    case PreviewKind::quickLook: {
        // The thumbnail asks for the icon's item; for the routed file it is
        // this one for as long as the request is made.
        const QUrl saved = m_associatedFileURL;
        m_associatedFileURL = fileURL;
        requestQuickLookThumbnailPreview(positioningView, generation, fileURL);
        m_associatedFileURL = saved;
        break;
    }
    }
}

} // namespace kestrup
