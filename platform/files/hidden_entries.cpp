#include "platform/files/hidden_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace kestrup::files {

namespace {

// A list of names has no business being larger; anything else is not read.
constexpr qint64 kMaximumHiddenFileSize = 1024 * 1024;

} // namespace

QSet<QString> hiddenFileNames(const QString& folder) {
    QSet<QString> names;
    const QString path = QDir(folder).filePath(QStringLiteral(".hidden"));
    const QFileInfo info(path);
    // A FIFO or device under that name must not stall or flood the listing.
    if (!info.isFile() || info.size() > kMaximumHiddenFileSize)
        return names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QByteArray contents = file.read(kMaximumHiddenFileSize);
    for (QByteArray& line : contents.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            names.insert(QFile::decodeName(line));
    }
    return names;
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
