#include "app/foundation/helpers/terminal_choice.h"

#include "app/foundation/helpers/known_terminals.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/workspace/applications.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace kestrup {

namespace {

constexpr QLatin1String kTerminalsListName("xdg-terminals.list");

bool isInstalled(const QString& bundleIdentifier) {
    return Workspace::shared().urlForApplicationWithBundleIdentifier(bundleIdentifier).has_value();
}

QStringList configFolders() {
    QStringList folders;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    folders.append(configHome);
    QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (configDirs.isEmpty())
        configDirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : configDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            folders.append(dir);
    }
    return folders;
}

// The list files in the order they are read: per folder, the desktops' own
// lists before the general one.
QStringList terminalListFiles() {
    QStringList names;
    for (const QString& desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names.append(desktop.toLower() + QLatin1Char('-') + kTerminalsListName);
    names.append(kTerminalsListName);
    QStringList files;
    for (const QString& folder : configFolders()) {
        for (const QString& name : std::as_const(names))
            files.append(QDir(folder).filePath(name));
    }
    return files;
}

// The desktop-file id a line names; empty for comments and blank lines.
QString identifierOfLine(const QString& line) {
    QString id = line.trimmed();
    if (id.startsWith(QLatin1Char('#')))
        return {};
    // "id.desktop:action" names one of the entry's actions, "id.desktop/..."
    // arguments for it: either way the terminal is the entry itself.
    for (qsizetype i = 0; i < id.size(); ++i) {
        if (id.at(i) == QLatin1Char(':') || id.at(i) == QLatin1Char('/')) {
            id.truncate(i);
            break;
        }
    }
    return bundleIdentifierOf(id.trimmed());
}

} // namespace

QStringList configuredTerminalIdentifiers() {
    QStringList identifiers;
    for (const QString& path : terminalListFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A list of terminal names is tiny; anything huge is not one.
        const QString text = QString::fromUtf8(file.read(64 * 1024));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString id = identifierOfLine(line);
            if (!id.isEmpty())
                identifiers.append(id);
        }
    }
    return identifiers;
}

std::optional<QString> detectTerminalFromLaunchServices() {
    const QStringList configured = configuredTerminalIdentifiers();
    if (configured.isEmpty())
        return std::nullopt;
    const QSet<QString> listed(configured.cbegin(), configured.cend());
    // The known list's order decides, not the order of the settings.
    for (const QString& identifier : knownTerminalBundleIdentifiers()) {
        if (listed.contains(identifier) && isInstalled(identifier))
            return identifier;
    }
    return std::nullopt;
}

QString resolveTerminalBundleIdentifier() {
    const std::optional<QString> chosen =
        Defaults::standard().stringForKey(settingkeys::kestrupOpenInTerminalBundleIdentifier);
    if (chosen && !chosen->trimmed().isEmpty() && isInstalled(*chosen))
        return *chosen;
    if (std::optional<QString> detected = detectTerminalFromLaunchServices())
        return *detected;
    return systemTerminalIdentifier;
}

} // namespace kestrup
