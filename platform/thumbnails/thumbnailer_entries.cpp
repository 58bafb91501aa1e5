#include "platform/thumbnails/thumbnailer_entries.h"

#include "platform/paths/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeType>
#include <QSet>
#include <QStandardPaths>

namespace kestrup::thumbnails {

namespace {

// The keys of the "[Thumbnailer Entry]" group; other groups are skipped.
std::optional<ThumbnailerEntry> readEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    ThumbnailerEntry entry;
    entry.path = path;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Thumbnailer Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals < 1)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    if (entry.exec.isEmpty() || entry.mimeTypes.isEmpty())
        return std::nullopt;
    return entry;
}

bool programExists(const QString& program) {
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

QStringList thumbnailerFolders() {
    QStringList folders{paths::data()};
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    const QStringList system =
        dirs.isEmpty() ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}
                       : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders += system;
    for (QString& folder : folders)
        folder = QDir(folder).filePath(QStringLiteral("thumbnailers"));
    folders.removeDuplicates();
    return folders;
}

QList<ThumbnailerEntry> readThumbnailerEntries(const QStringList& folders) {
    QList<ThumbnailerEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.thumbnailer")},
                                                         QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            if (std::optional<ThumbnailerEntry> entry = readEntry(QDir(folder).filePath(name)))
                entries.append(std::move(*entry));
        }
    }
    return entries;
}

std::optional<ThumbnailerEntry> thumbnailerForType(const QList<ThumbnailerEntry>& entries,
                                                   const QMimeType& type) {
    QStringList names{type.name()};
    names += type.aliases();
    for (const ThumbnailerEntry& entry : entries) {
        bool matches = false;
        for (const QString& name : std::as_const(names))
            matches = matches || entry.mimeTypes.contains(name);
        if (matches && (entry.tryExec.isEmpty() || programExists(entry.tryExec)))
            return entry;
    }
    return std::nullopt;
}

std::optional<QStringList> thumbnailerArguments(const QString& exec, const ThumbnailerFields& fields) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
                current += c; // a literal percent sign inside quotes too
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c.isSpace()) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // An argument made only of codes thumbnailers do not use is left out.
            const char16_t code = exec.at(++i).unicode();
            inArgument = inArgument || QStringLiteral("iuos%").contains(QChar(code));
            switch (code) {
            case 'i':
                current += fields.inputPath;
                break;
            case 'u':
                current += fields.inputURI;
                break;
            case 'o':
                current += fields.outputPath;
                break;
            case 's':
                current += QString::number(fields.size);
                break;
            case '%':
                current += QLatin1Char('%');
                break;
            default:
                break; // codes thumbnailers do not use stand for nothing
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

} // namespace kestrup::thumbnails
