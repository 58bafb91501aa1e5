#include "app/items/workspace_icon.h"

#include "platform/symbols/symbols.h"

#include <QColor>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

#include <algorithm>

namespace kestrup {

QImage workspaceIconImage(const QString& path, int side) {
    side = std::max(side, 1);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (!icon.isNull()) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        if (!image.isNull())
            return image;
    }
    return symbols::symbolImage(QFileInfo(path).isDir() ? QStringLiteral("folder") : QStringLiteral("doc"),
                                QSize(side, side), QColor(150, 150, 156), 1.0);
}

} // namespace kestrup
