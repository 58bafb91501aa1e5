#include "app/foundation/helpers/menu_payload_support.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <optional>

#include <unistd.h>

namespace kestrup {

namespace {

const QString kNil = QStringLiteral("<nil>");

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<QVariantMap> dictionary(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    return value.toMap();
}

// A file name's extension: the part after its last dot, when that dot is
// neither its first nor its last character.
QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == fileName.size() - 1)
        return {};
    return fileName.mid(dot + 1);
}

QString contentType(const QFileInfo& info) {
    if (info.filePath().isEmpty() || !info.exists())
        return kNil;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    return type.isValid() ? type.name() : kNil;
}

QString extensionType(const QString& path) {
    const QString extension = extensionOf(QFileInfo(path).fileName());
    if (extension.isEmpty())
        return kNil;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault() || type.name().startsWith(QLatin1String("inode/")))
        return kNil;
    return type.name();
}

} // namespace

QStringList workflowAcceptedTypes(const QVariantMap& entry) {
    const std::optional<QVariantMap> action = dictionary(entry.value(QStringLiteral("action")));
    if (!action)
        return {};
    const std::optional<QVariantMap> accepts = dictionary(action->value(QStringLiteral("AMAccepts")));
    if (!accepts)
        return {};
    const QVariant types = accepts->value(QStringLiteral("Types"));
    if (types.metaType() == QMetaType::fromType<QStringList>())
        return types.toStringList();
    if (types.metaType() != QMetaType::fromType<QVariantList>())
        return {};
    QStringList result;
    for (const QVariant& type : types.toList()) {
        if (type.metaType() != QMetaType::fromType<QString>())
            return {};
        result.append(type.toString());
    }
    return result;
}

QString fileStateDescription(const QUrl& url) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const QFileInfo info(path);
    const bool exists = !path.isEmpty() && info.exists();
    const bool isFolder = exists && info.isDir();
    const bool readable = !path.isEmpty() && ::access(QFile::encodeName(path).constData(), R_OK) == 0;
    // Only local files can be reached here; anything else counts as a failed test.
    const bool reachable = url.isLocalFile() && exists;
    return path + QStringLiteral(" [exists:") + boolText(exists) + QStringLiteral(" dir:") +
           boolText(isFolder) + QStringLiteral(" readable:") + boolText(readable) +
           QStringLiteral(" reachable:") + boolText(reachable) + QStringLiteral(" contentType:") +
           contentType(info) + QStringLiteral(" extensionType:") + extensionType(path) + QLatin1Char(']');
}

} // namespace kestrup
