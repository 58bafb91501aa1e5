#include "app/items/shelf_tag_store.h"

#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "platform/defaults/defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QVariantMap>

namespace kestrup {

namespace {

struct TagColour {
    int m_tag;
    const char* m_name;
    float m_red, m_green, m_blue;
};

constexpr TagColour kTagColours[] = {
    {1, "Gray", 0.61f, 0.61f, 0.64f},  {2, "Green", 0.31f, 0.84f, 0.45f},  {3, "Purple", 0.82f, 0.29f, 0.92f},
    {4, "Blue", 0.18f, 0.61f, 0.98f},  {5, "Yellow", 0.99f, 0.84f, 0.23f}, {6, "Red", 1.0f, 0.36f, 0.38f},
    {7, "Orange", 1.0f, 0.61f, 0.27f},
};

const TagColour* tagColour(int tag) {
    for (const TagColour& colour : kTagColours) {
        if (colour.m_tag == tag)
            return &colour;
    }
    return nullptr;
}

bool isValidTag(int tag) {
    return tagColour(tag) != nullptr;
}

bool isStoredInteger(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The stored dictionary as it is (not a dictionary: empty). Entries that are
// not integers stay in it, so a write keeps them; readers skip them.
QVariantMap storedTags() {
    const QVariant stored = Defaults::standard().object(QString::fromLatin1(kShelfLocalTagColorsKey));
    if (stored.metaType().id() != QMetaType::QVariantMap)
        return {};
    return stored.toMap();
}

void writeTags(const QVariantMap& tags) {
    Defaults::standard().set(QString::fromLatin1(kShelfLocalTagColorsKey), tags);
}

} // namespace

const QList<int>& shelfTagColorMenuOrder() {
    static const QList<int> order{6, 7, 5, 2, 4, 3, 1};
    return order;
}

const QList<int>& shelfTagColorOrder() {
    return shelfTagColorMenuOrder();
}

std::optional<QColor> shelfTagColor(int tag) {
    const TagColour* colour = tagColour(tag);
    if (!colour)
        return std::nullopt;
    return QColor::fromRgbF(colour->m_red, colour->m_green, colour->m_blue, 1.0f);
}

QString shelfTagColorName(int tag) {
    const TagColour* colour = tagColour(tag);
    return localized(colour ? QString::fromLatin1(colour->m_name) : QStringLiteral("Tag"));
}

QImage shelfTagColorSwatchImage(int tag, double scale) {
    const std::optional<QColor> colour = shelfTagColor(tag);
    if (!colour)
        return {};
    const int side = static_cast<int>(std::ceil(11 * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF oval = QRectF(0, 0, 11, 11).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(*colour);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.2f), 1.0));
    painter.drawEllipse(oval);
    return image;
}

QString shelfTagEntryKey(const QUrl& fileURL, const QString& scopeKey) {
    const QString path = QDir::cleanPath(fileURL.toLocalFile());
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return scopeKey + QLatin1Char('|') + (resolved.isEmpty() ? path : resolved);
}

std::optional<int> shelfLocalTagNumber(const QUrl& fileURL, const std::optional<QString>& scopeKey) {
    if (!scopeKey || fileURL.isEmpty())
        return std::nullopt;
    const QVariantMap tags = storedTags();
    // Resolving the path costs file-system calls for every icon of a pass;
    // a scope without any tag needs none.
    const QString scopePrefix = *scopeKey + QLatin1Char('|');
    const auto first = tags.lowerBound(scopePrefix);
    if (first == tags.cend() || !first.key().startsWith(scopePrefix))
        return std::nullopt;
    const QVariant value = tags.value(shelfTagEntryKey(fileURL, *scopeKey));
    if (!isStoredInteger(value))
        return std::nullopt;
    const qint64 tag = value.toLongLong();
    if (tag < 1 || tag > 7)
        return std::nullopt;
    return static_cast<int>(tag);
}

void setShelfLocalTagNumber(int tag, const QUrl& fileURL, const std::optional<QString>& scopeKey) {
    if (!scopeKey || fileURL.isEmpty())
        return;
    const QString key = shelfTagEntryKey(fileURL, *scopeKey);
    QVariantMap tags = storedTags();
    if (isValidTag(tag))
        tags.insert(key, tag);
    else
        tags.remove(key);
    writeTags(tags);
}

bool shelfTagEntrySurvivesPruning(const QString& key, const QSet<QString>& keysToKeep,
                                  const QStringList& prefixes) {
    for (const QString& prefix : prefixes) {
        if (key.startsWith(prefix))
            return keysToKeep.contains(key);
    }
    return true;
}

void removeShelfLocalTagColors(const QSet<QString>& keysToKeep, const QStringList& scopeKeys) {
    if (scopeKeys.isEmpty())
        return;
    const QVariant stored = Defaults::standard().object(QString::fromLatin1(kShelfLocalTagColorsKey));
    if (stored.metaType().id() != QMetaType::QVariantMap)
        return;
    QStringList prefixes;
    for (const QString& scope : scopeKeys)
        prefixes.append(scope + QLatin1Char('|'));
    QVariantMap kept;
    const QVariantMap tags = stored.toMap();
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (shelfTagEntrySurvivesPruning(it.key(), keysToKeep, prefixes))
            kept.insert(it.key(), it.value());
    }
    writeTags(kept);
}

CommonShelfTag commonShelfTagNumber(const QList<IconImageView*>& icons) {
    QSet<int> values; // 0 stands for none
    for (const IconImageView* icon : icons) {
        if (!icon)
            continue;
        const std::optional<int> tag =
            icon->m_associatedFileURL.isEmpty()
                ? std::nullopt
                : shelfLocalTagNumber(icon->m_associatedFileURL, icon->m_associatedShelfTagScopeKey);
        values.insert(tag.value_or(0));
    }
    if (values.size() == 1) {
        const int tag = *values.begin();
        return CommonShelfTag{tag, tag == 0};
    }
    return CommonShelfTag{0, true};
}

std::optional<int> commonShelfLocalTagNumber(const QList<IconImageView*>& icons) {
    const CommonShelfTag common = commonShelfTagNumber(icons);
    if (common.m_mixed)
        return std::nullopt;
    return common.m_tag;
}

} // namespace kestrup
