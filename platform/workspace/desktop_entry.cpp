#include "platform/workspace/desktop_entry.h"

#include <QFile>

namespace kestrup {

namespace {

// The escapes of the desktop-entry standard's string type: \s, \n, \t, \r and \\.
QString unescapeStringValue(const QString& value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result.append(QLatin1Char(' '));
            break;
        case 'n':
            result.append(QLatin1Char('\n'));
            break;
        case 't':
            result.append(QLatin1Char('\t'));
            break;
        case 'r':
            result.append(QLatin1Char('\r'));
            break;
        case '\\':
            result.append(QLatin1Char('\\'));
            break;
        default:
            // Not a string escape: left for the Exec quoting rules.
            result.append(QLatin1Char('\\'));
            result.append(next);
            break;
        }
    }
    return result;
}

bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The items of one program start in the two forms the field codes give,
// built once per start: an Exec line may hold many codes.
struct ExpansionItems {
    QStringList paths; // the local files, as paths
    QStringList uris;  // every item, as encoded URL text

    explicit ExpansionItems(const QList<QUrl>& urls) {
        uris.reserve(urls.size());
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
            uris.append(QString::fromUtf8(url.toEncoded()));
        }
    }
};

// One Exec argument with its field codes replaced for the items. The argument
// is dropped (none) when it consisted of field codes that gave nothing.
void expandArgument(const QString& argument, const ExpansionItems& items, QStringList& out) {
    if (argument == QLatin1String("%F")) {
        out.append(items.paths);
        return;
    }
    if (argument == QLatin1String("%U")) {
        out.append(items.uris);
        return;
    }
    QString result;
    bool hadFieldCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c != QLatin1Char('%')) {
            result.append(c);
            continue;
        }
        if (i + 1 == argument.size()) {
            hadFieldCode = true; // a lone percent sign at the end names no code
            break;
        }
        const QChar code = argument.at(++i);
        if (code == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
            continue;
        }
        hadFieldCode = true;
        if (code == QLatin1Char('f')) {
            if (!items.paths.isEmpty())
                result.append(items.paths.constFirst());
        } else if (code == QLatin1Char('u')) {
            if (!items.uris.isEmpty())
                result.append(items.uris.constFirst());
        }
        // %F and %U inside a longer argument, and every other code, give nothing.
    }
    if (hadFieldCode && result.isEmpty())
        return;
    out.append(result);
}

bool containsCode(const QStringList& arguments, QChar code) {
    const QString needle = QStringLiteral("%") + code;
    for (const QString& argument : arguments) {
        for (qsizetype i = 0; i + 1 < argument.size(); ++i) {
            if (argument.at(i) != QLatin1Char('%'))
                continue;
            if (argument.at(i + 1) == code)
                return true;
            ++i; // skip the code (or the second percent sign of "%%")
        }
    }
    return false;
}

} // namespace

std::optional<DesktopEntry> parseDesktopEntry(const QString& text) {
    DesktopEntry entry;
    bool inGroup = false;
    bool foundGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            inGroup = trimmed == QLatin1String("[Desktop Entry]");
            foundGroup = foundGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeStringValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            entry.m_type = value;
        else if (key == QLatin1String("Name"))
            entry.m_name = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.m_localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == QLatin1String("Exec"))
            entry.m_exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.m_tryExec = value;
        else if (key == QLatin1String("Path"))
            entry.m_workingDirectory = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.m_startupWMClass = value;
        else if (key == QLatin1String("Hidden"))
            entry.m_hidden = value == QLatin1String("true");
    }
    if (!foundGroup)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> readDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Desktop entries are small; a huge file is not one.
    const QByteArray bytes = file.read(1024 * 1024);
    return parseDesktopEntry(QString::fromUtf8(bytes));
}

QString desktopEntryLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        if (value == QLatin1String("C") || value.startsWith(QLatin1String("C.")) ||
            value == QLatin1String("POSIX"))
            return {};
        return value;
    }
    return {};
}

std::optional<QString> localizedName(const DesktopEntry& entry, const QString& locale) {
    if (locale.isEmpty() || entry.m_localizedNames.isEmpty())
        return std::nullopt;
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
        rest.truncate(dot);
    QString language = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(QLatin1Char('_')); underscore >= 0) {
        language = rest.left(underscore);
        country = rest.mid(underscore + 1);
    }
    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates.append(language + QLatin1Char('_') + country + QLatin1Char('@') + modifier);
    if (!country.isEmpty())
        candidates.append(language + QLatin1Char('_') + country);
    if (!modifier.isEmpty())
        candidates.append(language + QLatin1Char('@') + modifier);
    candidates.append(language);
    for (const QString& candidate : candidates) {
        const auto found = entry.m_localizedNames.constFind(candidate);
        if (found != entry.m_localizedNames.cend())
            return *found;
    }
    return std::nullopt;
}

std::optional<QStringList> splitExecLine(const QString& exec) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (isSeparator(c)) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"')) {
            // Inside double quotes a backslash escapes only " ` $ and itself.
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                const QChar q = exec.at(i);
                if (q == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (q == QLatin1Char('\\') && i + 1 < exec.size()) {
                    const QChar next = exec.at(i + 1);
                    if (next == QLatin1Char('"') || next == QLatin1Char('`') || next == QLatin1Char('$') ||
                        next == QLatin1Char('\\')) {
                        current.append(next);
                        ++i;
                        continue;
                    }
                }
                current.append(q);
            }
            if (!closed)
                return std::nullopt;
        } else if (c == QLatin1Char('\'')) {
            // Single quotes, which many entries use although the
            // standard does not: everything literal up to the next one.
            const qsizetype end = exec.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                return std::nullopt;
            current.append(exec.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 == exec.size())
                return std::nullopt;
            current.append(exec.at(++i));
        } else {
            current.append(c);
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

std::optional<QList<QStringList>> desktopEntryCommandLines(const QString& exec, const QList<QUrl>& urls) {
    const std::optional<QStringList> arguments = splitExecLine(exec);
    if (!arguments || arguments->isEmpty())
        return std::nullopt;

    const bool listCode =
        arguments->contains(QStringLiteral("%F")) || arguments->contains(QStringLiteral("%U"));
    const bool fileCode = containsCode(*arguments, QLatin1Char('f'));
    const bool urlCode = containsCode(*arguments, QLatin1Char('u'));

    // Groups of items, one program start each.
    QList<QList<QUrl>> starts;
    if (!listCode && (fileCode || urlCode) && urls.size() > 1) {
        for (const QUrl& url : urls) {
            // A %f-only line cannot take an item that is not a local file.
            if (!urlCode && !url.isLocalFile())
                continue;
            starts.append(QList<QUrl>{url});
        }
    }
    if (starts.isEmpty())
        starts.append(urls);

    QList<QStringList> commandLines;
    for (const QList<QUrl>& startUrls : starts) {
        const ExpansionItems items(startUrls);
        QStringList commandLine;
        for (const QString& argument : *arguments)
            expandArgument(argument, items, commandLine);
        if (commandLine.isEmpty() || commandLine.constFirst().isEmpty())
            return std::nullopt;
        commandLines.append(commandLine);
    }
    return commandLines;
}

} // namespace kestrup
