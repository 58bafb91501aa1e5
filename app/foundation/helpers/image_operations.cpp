#include "app/foundation/helpers/image_operations.h"

#include "app/foundation/helpers/webloc_favicon.h"
#include "app/foundation/log.h"
#include "platform/mime/content_types.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A path's element and the two data elements that follow a cubic curve.
bool isCubicAt(const QPainterPath& path, int index) {
    return path.elementAt(index).type == QPainterPath::CurveToElement && index + 2 < path.elementCount() &&
           path.elementAt(index + 1).type == QPainterPath::CurveToDataElement &&
           path.elementAt(index + 2).type == QPainterPath::CurveToDataElement;
}

} // namespace

QImage resizedImage(const QImage& image, QSize targetSize) {
    const QSize target(std::max(targetSize.width(), 1), std::max(targetSize.height(), 1));
    if (image.isNull())
        return transparentImage(target);
    // Qt's smooth scaling averages every source pixel when it shrinks, which
    // a painter's bilinear filter does not.
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> weblocFaviconImage(const QUrl& weblocURL, QSize size) {
    const std::optional<QUrl> sidecar = weblocFaviconSidecarURL(weblocURL);
    if (!sidecar)
        return std::nullopt;
    QImageReader reader(sidecar->toLocalFile());
    reader.setAutoTransform(true);
    const QImage favicon = reader.read();
    if (favicon.isNull())
        return std::nullopt;

    QImage image = transparentImage(size);
    if (image.isNull())
        return std::nullopt;
    const double side = std::max(1.0, std::floor(0.74 * std::max(size.width(), size.height())));
    const QRectF target((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(target, favicon, QRectF(favicon.rect()));
    painter.end();
    return image;
}

int removeFaviconSidecar(const QUrl& weblocURL) {
    const QFileInfo link(weblocURL.toLocalFile());
    if (!weblocURL.isLocalFile() || link.suffix().toLower() != QLatin1String("webloc"))
        return 0;
    const QDir folder = link.dir();
    int removed = 0;
    for (const QString& extension : weblocFaviconSidecarExtensions()) {
        // A file of that name may also be the user's own picture, so it goes to
        // the Trash rather than away for good; a folder of that name is no
        // favicon.
        const QFileInfo sidecar(folder.filePath(link.completeBaseName() + QLatin1Char('.') + extension));
        if (!sidecar.isFile())
            continue;
        const Workspace::TrashResult result =
            Workspace::shared().recycleURL(QUrl::fromLocalFile(sidecar.absoluteFilePath()));
        if (result.m_ok)
            ++removed;
        else
            logMessage(QStringLiteral("Error removing favicon sidecar for ") + link.fileName() +
                           QStringLiteral(": ") + result.m_error,
                       LogMessageType::debug);
    }
    return removed;
}

QPainterPath cgPathFromBezierPath(const QPainterPath& bezierPath) {
    QPainterPath path;
    QPointF subpathStart;
    const int count = bezierPath.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = bezierPath.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            path.moveTo(element);
            subpathStart = element;
            break;
        case QPainterPath::LineToElement:
            path.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            if (isCubicAt(bezierPath, i)) {
                path.cubicTo(element, bezierPath.elementAt(i + 1), bezierPath.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            // Only ever read as part of the curve before it.
            break;
        }
        // Qt keeps no closing element: a subpath that ends where it began,
        // before the next move or the end, was closed.
        const bool subpathEnds =
            i + 1 >= count || bezierPath.elementAt(i + 1).type == QPainterPath::MoveToElement;
        if (subpathEnds && element.type != QPainterPath::MoveToElement &&
            path.currentPosition() == subpathStart)
            path.closeSubpath();
    }
    // Set last: on an empty path it would add a move to the origin.
    if (!path.isEmpty())
        path.setFillRule(bezierPath.fillRule());
    return path;
}

const QStringList& imagePasteboardTypes() {
    static const QStringList types{
        QString(mime::pasteboardTypePNG),
        QString(mime::pasteboardTypeTIFF),
        QStringLiteral("public.jpeg"),
        QStringLiteral("public.jpg"),
        QStringLiteral("public.heic"),
        QStringLiteral("public.heif"),
        QStringLiteral("Apple PNG pasteboard type"),
        QStringLiteral("Apple TIFF pasteboard type"),
        QStringLiteral("NeXT TIFF v4.0 pasteboard type"),
    };
    return types;
}

const QStringList& pdfPasteboardTypes() {
    // The named PDF type is "com.adobe.pdf" itself, so the list names it twice.
    static const QStringList types{
        QString(mime::pasteboardTypePDF),
        QStringLiteral("com.adobe.pdf"),
        QStringLiteral("Apple PDF pasteboard type"),
    };
    return types;
}

const QStringList& imagePasteboardMimeTypes() {
    static const QStringList types = mime::mimeTypesForNames(imagePasteboardTypes());
    return types;
}

const QStringList& pdfPasteboardMimeTypes() {
    static const QStringList types = mime::mimeTypesForNames(pdfPasteboardTypes());
    return types;
}

} // namespace kestrup
