#include "app/files-shelf/files_shelf_stack_file.h"

#include "platform/files/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace kestrup {

namespace {

const QString kMembersKey = QStringLiteral("members");
const QString kDisplayNameKey = QStringLiteral("displayName");

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

QByteArray encodeStackPayload(const FileStackPayload& payload) {
    QJsonObject object;
    object.insert(kMembersKey, QJsonArray::fromStringList(payload.m_members));
    if (payload.m_displayName)
        object.insert(kDisplayNameKey, *payload.m_displayName);
    // Compact JSON has "/" only inside strings, so escaping every one keeps
    // the text the form both shelves have always written.
    QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Compact);
    data.replace("/", "\\/");
    return data;
}

std::optional<FileStackPayload> decodeStackPayload(const QByteArray& data, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, parseError.errorString() + QStringLiteral(" at offset ") +
                            QString::number(parseError.offset));
        return std::nullopt;
    }
    if (!document.isObject()) {
        setError(error, QStringLiteral("the data is not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue members = object.value(kMembersKey);
    if (!members.isArray()) {
        setError(error, members.isUndefined() ? QStringLiteral("the key \"members\" is missing")
                                              : QStringLiteral("\"members\" is not an array"));
        return std::nullopt;
    }
    FileStackPayload payload;
    for (const QJsonValue& member : members.toArray()) {
        if (!member.isString()) {
            setError(error, QStringLiteral("a member of \"members\" is not a string"));
            return std::nullopt;
        }
        payload.m_members.append(member.toString());
    }
    const QJsonValue name = object.value(kDisplayNameKey);
    if (name.isString())
        payload.m_displayName = name.toString();
    else if (!name.isUndefined() && !name.isNull()) {
        setError(error, QStringLiteral("\"displayName\" is not a string"));
        return std::nullopt;
    }
    return payload;
}

std::optional<QString> normalizedStackDisplayName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A user-perceived character may be several code points (an emoji with a
    // skin tone, a letter with combining marks): count grapheme clusters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int clusters = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++clusters == maximumStackDisplayNameLength)
            return trimmed.left(finder.position());
    }
    return trimmed;
}

QString stackMemberKey(const QUrl& url) {
    return files::cleanPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

QString stacksDirectoryPath(const QUrl& filesShelfBaseFolder) {
    const QString base =
        filesShelfBaseFolder.isLocalFile() ? filesShelfBaseFolder.toLocalFile() : filesShelfBaseFolder.path();
    return files::cleanPath(QDir(base).filePath(QStringLiteral(".Kestrup/Stacks")));
}

bool writeStackFileData(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.write(data) != data.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

QList<QList<QUrl>> splitFilesByArea(const QList<QUrl>& urls, int areaCount,
                                    const std::function<QList<int>(const QUrl&)>& areaIndices) {
    const int count = std::max(areaCount, 1);
    QList<QList<QUrl>> areas(count);
    for (const QUrl& url : urls) {
        for (const int index : areaIndices(url))
            areas[std::clamp(index, 0, count - 1)].append(url);
    }
    return areas;
}

} // namespace kestrup
