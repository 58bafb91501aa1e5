#include "platform/files/hidden_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dirent.h>

namespace kestrup::files {

namespace {

// A list of names has no business being larger; anything else is not read.
constexpr qint64 kMaximumHiddenFileSize = 1024 * 1024;

QString hiddenFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".hidden"));
}

// The lines of a ".hidden" file, without their line ends.
QList<QByteArray> hiddenFileLines(const QByteArray& contents) {
    QList<QByteArray> lines = contents.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

QSet<QString> hiddenFileNames(const QString& folder) {
    QSet<QString> names;
    const QString path = hiddenFilePath(folder);
    const QFileInfo info(path);
    // A FIFO or device under that name must not stall or flood the listing.
    if (!info.isFile() || info.size() > kMaximumHiddenFileSize)
        return names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : hiddenFileLines(file.read(kMaximumHiddenFileSize))) {
        if (!line.isEmpty())
            names.insert(QFile::decodeName(line));
    }
    return names;
}

bool addHiddenFileName(const QString& folder, const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')))
        return false;
    const QByteArray line = QFile::encodeName(name);
    const QString path = hiddenFilePath(folder);
    const QFileInfo info(path);
    QByteArray contents;
    if (info.exists() || info.isSymLink()) {
        if (info.isSymLink() || !info.isFile() || info.size() > kMaximumHiddenFileSize)
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
        if (hiddenFileLines(contents).contains(line))
            return true;
    }
    if (!contents.isEmpty() && !contents.endsWith('\n'))
        contents += '\n';
    contents += line + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
}

bool removeHiddenFileName(const QString& folder, const QString& name) {
    const QString path = hiddenFilePath(folder);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isFile() || info.size() > kMaximumHiddenFileSize)
        return false;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contents = source.readAll();
    const QByteArray line = QFile::encodeName(name);
    QList<QByteArray> lines = contents.split('\n');
    const qsizetype before = lines.size();
    lines.removeIf([&line](const QByteArray& each) { return each == line || each == line + '\r'; });
    if (lines.size() == before)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join('\n'));
    return file.commit();
}

bool isHiddenEntry(const QString& name, const QSet<QString>& hiddenNames) {
    return name.startsWith(QLatin1Char('.')) || hiddenNames.contains(name);
}

std::optional<QStringList> visibleEntryNames(const QString& folder) {
    // QDir cannot tell an unreadable folder from an empty one.
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return std::nullopt;
    QStringList names;
    const QSet<QString> hidden = hiddenFileNames(folder);
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isHiddenEntry(name, hidden))
            names.append(name);
    }
    ::closedir(directory);
    names.sort();
    return names;
}

} // namespace kestrup::files
