#include "app/files-shelf/files_shelf_item_images.h"

#include "app/foundation/helpers/image_operations.h"
#include "app/foundation/views/system_font.h"

#include <QColor>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// Relative measures of the stack composite, as fractions of its side.
constexpr double kMemberSide = 0.86;
constexpr double kMemberStep = 0.07;
constexpr double kMemberDrop = 0.04;
constexpr double kShadowBlur = 0.05;

// A y-up rectangle of an image `side` high as the painter's y-down one.
QRectF flipped(const QRectF& frame, double side) {
    return QRectF(frame.x(), side - frame.y() - frame.height(), frame.width(), frame.height());
}

QImage memberPicture(const QUrl& url, int side) {
    if (std::optional<QImage> favicon = weblocFaviconImage(url, QSize(side, side)))
        return *favicon;
    return workspaceIconImage(url.toLocalFile(), side);
}

// The member's outline in black at the shadow's alpha, softened by drawing
// it small and back up smoothly.
QImage shadowOf(const QImage& picture, double blur) {
    QImage shadow = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), QColor(0, 0, 0, int(std::lround(0.35 * 255))));
    }
    const double factor = std::clamp(1.0 / std::max(blur, 1.0), 0.1, 1.0);
    const QSize small(std::max(1, int(shadow.width() * factor)), std::max(1, int(shadow.height() * factor)));
    return shadow.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(shadow.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool isApplicationEntryURL(const QUrl& url) {
    return QFileInfo(url.path()).suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

QString applicationEntryDisplayName(const QUrl& url) {
    const QString name = QFileInfo(url.path()).fileName();
    return name.left(name.size() - int(QStringLiteral(".desktop").size()));
}

int filesShelfThumbnailSide(double iconSize) {
    return int(std::round(0.75 * iconSize));
}

StackCompositeLayout stackCompositeLayout(const QList<QUrl>& memberURLs, double size) {
    QList<QUrl> members;
    for (const QUrl& url : memberURLs) {
        if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
            members.append(url);
    }
    if (members.isEmpty())
        members.append(QUrl::fromLocalFile(QStringLiteral("/")));

    StackCompositeLayout layout;
    const qsizetype drawn = std::min<qsizetype>(members.size(), 3);
    const double side = kMemberSide * size;
    const double margin = kMemberStep * size;
    for (qsizetype i = 0; i < drawn; ++i) {
        const double offset = double(drawn - 1 - i) * kMemberStep * size;
        layout.m_members.append({members[members.size() - drawn + i],
                                 QRectF(margin - offset, margin + offset - kMemberDrop * size, side, side)});
    }
    if (members.size() > 3) {
        layout.m_badgeCount = int(members.size());
        const double width = 0.34 * size;
        const double height = 0.24 * size;
        layout.m_badgeFrame = QRectF((size - width) / 2, (size - height) / 2 - 0.08 * size, width, height);
    }
    return layout;
}

QImage makeStackCompositeImage(const QList<QUrl>& memberURLs, double size) {
    const int side = std::max(1, int(std::lround(size)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const StackCompositeLayout layout = stackCompositeLayout(memberURLs, size);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (const StackCompositeLayout::Member& member : layout.m_members) {
        const QRectF frame = flipped(member.m_frame, size);
        const QImage picture = memberPicture(member.m_url, std::max(1, int(std::lround(frame.width()))));
        // The shadow falls one point right and one down.
        painter.drawImage(frame.translated(1, 1), shadowOf(picture, kShadowBlur * size));
        painter.drawImage(frame, picture);
    }
    if (layout.m_badgeCount) {
        const QRectF badge = flipped(layout.m_badgeFrame, size);
        QPainterPath path;
        path.addRoundedRect(badge, 0.12 * size, 0.12 * size);
        painter.fillPath(path, QColor(0, 0, 0, int(std::lround(0.65 * 255))));
        QFont font = systemFontOfSize(std::max(0.11 * size, 8.0), QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::number(*layout.m_badgeCount));
    }
    return image;
}

namespace {

QRectF itemLabelFrame(double iconX, double iconWidth, double labelY, double labelHeight, double wanted,
                      const QRectF& container, double inset) {
    const double trim = std::min(std::max(wanted - 8, 0.0), 4.0);
    const double width = std::max(wanted - trim, 1.0);
    double x = iconX + iconWidth / 2 - wanted / 2;
    x = std::max(x, container.left() + inset);
    x = std::min(x, std::max(container.left() + inset, container.right() - inset - wanted));
    x += trim / 2;
    const double left = std::floor(x);
    const double top = std::floor(labelY);
    return QRectF(left, top, std::ceil(x + width) - left, std::ceil(labelY + labelHeight) - top);
}

} // namespace

QRectF sideEdgeItemLabelFrame(double iconX, double iconWidth, double labelY, double labelHeight,
                              double extraWidth, const QRectF& container, double inset) {
    const double wanted =
        std::min(std::max(iconWidth, container.width() - 2 * inset), iconWidth + 26 + extraWidth);
    return itemLabelFrame(iconX, iconWidth, labelY, labelHeight, wanted, container, inset);
}

QRectF bottomEdgeItemLabelFrame(double iconX, double iconWidth, double labelY, double labelHeight,
                                double extraWidth, const QRectF& container, double inset, double spacing) {
    const double wanted =
        std::min(std::max(container.width() - 2 * inset, 1.0), iconWidth + 2 * spacing + extraWidth);
    return itemLabelFrame(iconX, iconWidth, labelY, labelHeight, wanted, container, inset);
}

} // namespace kestrup
