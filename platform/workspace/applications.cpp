#include "platform/workspace/applications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace kestrup {

namespace {

constexpr QLatin1String kDesktopSuffix(".desktop");

// The program a command names: a path as it stands, a bare name looked up in
// PATH; empty when there is none.
QString programFile(const QString& program) {
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')))
        return program;
    return QStandardPaths::findExecutable(program);
}

bool isInstalledApplication(const DesktopEntry& entry) {
    if (entry.m_hidden || entry.m_type != QLatin1String("Application"))
        return false;
    if (entry.m_tryExec.isEmpty())
        return true;
    const QString tryExec = programFile(entry.m_tryExec);
    return !tryExec.isEmpty() && QFileInfo(tryExec).isExecutable();
}

// The entry file with the desktop-file id `id` below `folder`: the file
// "<id>.desktop" itself, else, for each "-" of the id, the rest of the id in
// the sub-folder named by what stands before it ("kde-konsole" is also
// "kde/konsole.desktop"). Only existing folders are visited, so this costs a
// few file checks, not a walk of the folder.
std::optional<QString> findEntryFile(const QString& folder, const QString& id) {
    const QString direct = folder + QLatin1Char('/') + id + kDesktopSuffix;
    if (QFileInfo(direct).isFile())
        return direct;
    for (qsizetype i = id.indexOf(QLatin1Char('-')); i > 0; i = id.indexOf(QLatin1Char('-'), i + 1)) {
        const QString prefix = id.left(i);
        // "." and ".." would leave the folder.
        if (prefix == QLatin1String(".") || prefix == QLatin1String(".."))
            continue;
        const QString subfolder = folder + QLatin1Char('/') + prefix;
        if (!QFileInfo(subfolder).isDir())
            continue;
        if (std::optional<QString> found = findEntryFile(subfolder, id.mid(i + 1)))
            return found;
    }
    return std::nullopt;
}

// The entry files below one folder as (desktop-file id, path), by path.
QList<std::pair<QString, QString>> entryFilesBelow(const QString& folder) {
    QList<std::pair<QString, QString>> files;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = root.relativeFilePath(path);
        relative.chop(kDesktopSuffix.size());
        files.append({relative.replace(QLatin1Char('/'), QLatin1Char('-')), path});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return files;
}

// The executable a process runs, with links resolved; empty when it cannot be
// read (a process of another user, or one that has ended).
QString processExecutable(qint64 processId) {
    if (processId <= 0)
        return {};
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId));
    // An executable replaced on disk while running (an update) is still the same program.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    if (target.isEmpty())
        return {};
    const QString canonical = QFileInfo(target).canonicalFilePath();
    return canonical.isEmpty() ? target : canonical;
}

QString execProgram(const DesktopEntry& entry) {
    const std::optional<QStringList> arguments = splitExecLine(entry.m_exec);
    if (!arguments || arguments->isEmpty())
        return {};
    const QString file = programFile(arguments->constFirst());
    return file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
}

} // namespace

QStringList applicationFolders() {
    QStringList bases;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    bases.append(dataHome);
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            bases.append(dir);
    }
    QStringList folders;
    for (const QString& base : std::as_const(bases)) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString bundleIdentifierOf(const QString& desktopFileId) {
    if (desktopFileId.endsWith(kDesktopSuffix))
        return desktopFileId.chopped(kDesktopSuffix.size());
    return desktopFileId;
}

std::optional<InstalledApplication> installedApplication(const QString& bundleIdentifier) {
    const QString id = bundleIdentifierOf(bundleIdentifier);
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& folder : applicationFolders()) {
        const std::optional<QString> path = findEntryFile(folder, id);
        if (!path)
            continue;
        const std::optional<DesktopEntry> entry = readDesktopEntry(*path);
        if (!entry || !isInstalledApplication(*entry))
            return std::nullopt;
        return InstalledApplication{id, *path, *entry};
    }
    return std::nullopt;
}

QList<InstalledApplication> installedApplications() {
    QList<InstalledApplication> applications;
    QSet<QString> seen;
    for (const QString& folder : applicationFolders()) {
        for (const auto& [id, path] : entryFilesBelow(folder)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const std::optional<DesktopEntry> entry = readDesktopEntry(path);
            if (entry && isInstalledApplication(*entry))
                applications.append({id, path, *entry});
        }
    }
    return applications;
}

std::optional<QUrl> applicationURLForBundleIdentifier(const QString& bundleIdentifier) {
    if (bundleIdentifier == systemTerminalCommand) {
        const QString command = QStandardPaths::findExecutable(systemTerminalCommand);
        if (command.isEmpty())
            return std::nullopt;
        return QUrl::fromLocalFile(command);
    }
    if (const std::optional<InstalledApplication> application = installedApplication(bundleIdentifier))
        return application->url();
    return std::nullopt;
}

QString applicationName(const DesktopEntry& entry) {
    const std::optional<QString> localized = localizedName(entry);
    if (localized && !localized->isEmpty())
        return *localized;
    return entry.m_name;
}

std::optional<InstalledApplication> applicationOfWindow(const WindowClass& windowClass, qint64 processId) {
    const QList<InstalledApplication> applications = installedApplications();
    const QStringList classNames = [&] {
        QStringList names;
        for (const QString& name : {windowClass.m_className, windowClass.m_instanceName}) {
            if (!name.isEmpty())
                names.append(name);
        }
        return names;
    }();
    for (const QString& name : classNames) {
        for (const InstalledApplication& application : applications) {
            if (application.m_entry.m_startupWMClass == name)
                return application;
        }
    }
    for (const QString& name : classNames) {
        for (const InstalledApplication& application : applications) {
            if (application.m_bundleIdentifier == name)
                return application;
        }
    }
    const QString executable = processExecutable(processId);
    if (executable.isEmpty())
        return std::nullopt;
    for (const InstalledApplication& application : applications) {
        if (execProgram(application.m_entry) == executable)
            return application;
    }
    return std::nullopt;
}

QString applicationNameOfWindow(const WindowClass& windowClass, qint64 processId) {
    if (const std::optional<InstalledApplication> application = applicationOfWindow(windowClass, processId)) {
        const QString name = applicationName(application->m_entry);
        if (!name.isEmpty())
            return name;
    }
    return windowClass.m_className.isEmpty() ? windowClass.m_instanceName : windowClass.m_className;
}

} // namespace kestrup
