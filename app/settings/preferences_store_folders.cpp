#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/area_monitor_config.h"
#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/folder_path_helpers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_support.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/paths/paths.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/applications.h"
#include "platform/workspace/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

namespace kestrup {

namespace {

// Folders chosen with "Other..." that a folder menu keeps offering.
constexpr qsizetype kMaximumRecentFolders = 5;

const QString kOther = QStringLiteral("Other...");
const QString kStorageFolderName = QStringLiteral(".Kestrup");
const QString kClipboardHistoryFolderName = QStringLiteral("Clipboard History");

// The keys of one folder setting and the title of its folder dialog.
struct FolderKeys {
    QLatin1StringView selection;
    QLatin1StringView custom;
    QLatin1StringView recents;
    const char* panelTitle;
};

bool isStandardFolderName(const QString& selection) {
    return paths::standardFolder(selection).has_value();
}

// The user's folder of that kind; none when the system names none or it does
// not exist (a user-dirs file may name a folder that was removed).
std::optional<QString> existingStandardFolder(const QString& name) {
    const std::optional<QString> folder = paths::standardFolder(name);
    if (!folder || folder->isEmpty() || !QFileInfo(*folder).isDir())
        return std::nullopt;
    return *folder;
}

// The remembered folders in their canonical form, each once; a stored value
// that is not a list of texts counts as none.
QStringList recentFolders(QLatin1StringView key) {
    return normalizedDirectoryPathSet(
        Defaults::standard().stringArrayForKey(QString(key)).value_or(QStringList()));
}

// Asks for a folder; none when cancelled.
std::optional<QString> askForFolder(const char* title) {
    OpenPanel panel;
    panel.m_title = localized(QString::fromLatin1(title));
    panel.m_canChooseFiles = false;
    panel.m_canChooseDirectories = true;
    panel.m_allowsMultipleSelection = false;
    const PanelResult result = Prompter::shared().runOpenPanel(panel);
    if (!result.isOK())
        return std::nullopt;
    return normalizedDirectoryPath(result.m_paths.first());
}

// The most recent folder goes last; beyond five the oldest is dropped.
QStringList rememberFolder(QStringList recents, const QString& path) {
    if (!recents.contains(path))
        recents.append(path);
    while (recents.size() > kMaximumRecentFolders)
        recents.removeFirst();
    return recents;
}

enum class CustomPathRule { rememberedOnly, rememberedOrExisting };

// The common part of the folder choosers: records the selection and returns
// the folder's path, or none when nothing more is to be done.
std::optional<QString> applyFolderSelection(PreferencesStore& store, QLatin1StringView selectionProperty,
                                            const FolderKeys& keys, const QString& selection,
                                            CustomPathRule rule) {
    Defaults& defaults = Defaults::standard();
    QStringList recents = recentFolders(keys.recents);
    if (isStandardFolderName(selection)) {
        defaults.set(QString(keys.selection), selection);
        defaults.remove(QString(keys.custom));
        store.setPublishedValue(selectionProperty, selection);
        return existingStandardFolder(selection);
    }
    std::optional<QString> path;
    if (selection == kOther) {
        path = askForFolder(keys.panelTitle);
        if (!path)
            return std::nullopt;
        recents = rememberFolder(recents, *path);
        defaults.set(QString(keys.recents), recents);
    } else {
        path = normalizedDirectoryPath(selection);
        if (!path)
            return std::nullopt;
        const bool remembered = recents.contains(*path);
        const bool acceptedUnremembered =
            rule == CustomPathRule::rememberedOrExisting && QFileInfo::exists(*path);
        if (!remembered && !acceptedUnremembered)
            return std::nullopt;
    }
    defaults.set(QString(keys.selection), *path);
    defaults.set(QString(keys.custom), *path);
    store.setPublishedValue(selectionProperty, *path);
    return path;
}

QUrl folderURL(const QString& path) {
    return QUrl::fromLocalFile(files::cleanPath(path));
}

QString standardizedPath(const QUrl& url) {
    return url.isEmpty() ? QString() : files::cleanPath(url.toLocalFile());
}

// The places an earlier version or an earlier storage folder kept the
// Clipboard History in, in the order they are tried.
QStringList clipboardHistoryCandidates(const QList<QUrl>& folders) {
    QStringList candidates;
    for (const QUrl& folder : folders) {
        const QString root = standardizedPath(folder);
        if (root.isEmpty())
            continue;
        const QDir dir(root);
        for (const QString& relative :
             {kStorageFolderName + QLatin1Char('/') + kClipboardHistoryFolderName,
              kClipboardHistoryFolderName, QLatin1Char('.') + kClipboardHistoryFolderName}) {
            const QString candidate = files::cleanPath(dir.filePath(relative));
            if (!candidates.contains(candidate))
                candidates.append(candidate);
        }
    }
    return candidates;
}

// Moves each entry of `source` into `destination` unless its name is taken
// there; removes `source` when it is empty afterwards.
void mergeClipboardHistory(const QString& source, const QString& destination) {
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int merged = 0;
    for (const QFileInfo& entry : entries) {
        const files::Result moved =
            files::moveItem(entry.absoluteFilePath(), QDir(destination).filePath(entry.fileName()));
        if (moved) {
            ++merged;
            continue;
        }
        logMessage(QStringLiteral("Clipboard History migration skipped: ") + entry.absoluteFilePath() +
                       QStringLiteral(" (") + moved.errorText + QLatin1Char(')'),
                   LogMessageType::error);
    }
    QDir().rmdir(source);
    logMessage(QStringLiteral("Clipboard History migration merged %1 of %2 items from ")
                       .arg(merged)
                       .arg(entries.size()) +
                   source + QStringLiteral(" into ") + destination,
               LogMessageType::debug);
}

} // namespace

// --- the folder choosers ------------------------------------------------------------------

void PreferencesStore::chooseScreenshotsDirectory(const QString& selection) {
    static const FolderKeys keys{settingkeys::screenshotsDirectory, settingkeys::customScreenshotsDirectory,
                                 settingkeys::customScreenshotsDirectories,
                                 "Choose a folder for screenshots"};
    const std::optional<QString> path =
        applyFolderSelection(*this, storeproperties::screenshotsDirectorySelectionValue, keys, selection,
                             CustomPathRule::rememberedOnly);
    if (!path)
        return;
    setPublishedValue(storeproperties::screenshotsDirectoryPath, *path);
    settingValues().screenshotsFolderURL.set(folderURL(*path));
    postPreferencesChanged();
}

void PreferencesStore::chooseDownloadsDirectory(const QString& selection) {
    static const FolderKeys keys{settingkeys::downloadsDirectory, settingkeys::customDownloadsDirectory,
                                 settingkeys::customDownloadsDirectories, "Choose a folder..."};
    const std::optional<QString> path =
        applyFolderSelection(*this, storeproperties::downloadsDirectorySelectionValue, keys, selection,
                             CustomPathRule::rememberedOnly);
    if (!path)
        return;
    setPublishedValue(storeproperties::downloadsDirectoryPath, *path);
    settingValues().downloadsFolderURL.set(folderURL(*path));
    postPreferencesChanged();
}

void PreferencesStore::chooseDropShelfScreenshotsDirectory(const QString& selection) {
    static const FolderKeys keys{settingkeys::temporaryDropShelvesScreenshotsDirectory,
                                 settingkeys::customTemporaryDropShelvesScreenshotsDirectory,
                                 settingkeys::customTemporaryDropShelvesScreenshotsDirectories,
                                 "Choose a folder for screenshots"};
    const std::optional<QString> path =
        applyFolderSelection(*this, storeproperties::temporaryDropShelvesScreenshotsDirectorySelectionValue,
                             keys, selection, CustomPathRule::rememberedOrExisting);
    if (!path)
        return;
    settingValues().temporaryDropShelvesScreenshotsDirectory.set(
        publishedString(storeproperties::temporaryDropShelvesScreenshotsDirectorySelectionValue));
    setPublishedValue(storeproperties::temporaryDropShelvesScreenshotsDirectoryPathValue, *path);
    reloadDropShelves();
    postPreferencesChanged();
}

void PreferencesStore::chooseDropShelfDownloadsDirectory(const QString& selection) {
    static const FolderKeys keys{settingkeys::temporaryDropShelvesDownloadsDirectory,
                                 settingkeys::customTemporaryDropShelvesDownloadsDirectory,
                                 settingkeys::customTemporaryDropShelvesDownloadsDirectories,
                                 "Choose a folder for downloads"};
    const std::optional<QString> path =
        applyFolderSelection(*this, storeproperties::temporaryDropShelvesDownloadsDirectorySelectionValue,
                             keys, selection, CustomPathRule::rememberedOrExisting);
    if (!path)
        return;
    settingValues().temporaryDropShelvesDownloadsDirectory.set(
        publishedString(storeproperties::temporaryDropShelvesDownloadsDirectorySelectionValue));
    setPublishedValue(storeproperties::temporaryDropShelvesDownloadsDirectoryPathValue, *path);
    reloadDropShelves();
    postPreferencesChanged();
}

void PreferencesStore::chooseFilesDirectory(const QString& selection) {
    static const FolderKeys keys{settingkeys::filesDirectory, settingkeys::customFilesDirectory,
                                 settingkeys::customFilesDirectories, "Choose a folder for files"};
    const std::optional<QString> path =
        applyFolderSelection(*this, storeproperties::filesDirectorySelectionValue, keys, selection,
                             CustomPathRule::rememberedOnly);
    if (!path)
        return;
    SettingValues& v = settingValues();
    const QUrl oldFolder = v.filesFolderURL.get();
    const QUrl newFolder = folderURL(*path);
    setPublishedValue(storeproperties::filesDirectoryPath, *path);
    v.filesFolderURL.set(newFolder);
    if (isDefaultNotesDirectoryValue(
            Defaults::standard().stringForKey(QString(settingkeys::notesDirectory)))) {
        v.notesFolderURL.set(newFolder);
        setPublishedValue(storeproperties::notesDirectoryPath, *path);
    }
    QList<QUrl> earlier;
    if (!oldFolder.isEmpty() && standardizedPath(oldFolder) != standardizedPath(newFolder))
        earlier.append(oldFolder);
    if (!v.screenshotsFolderURL.get().isEmpty())
        earlier.append(v.screenshotsFolderURL.get());
    migrateClipboardHistoryFolder(newFolder, earlier);
    postPreferencesChanged();
}

void PreferencesStore::chooseNotesDirectory(const QString& selection) {
    SettingValues& v = settingValues();
    std::optional<QString> path;
    if (selection == QLatin1String("Default") || selection == QLatin1String("Same as Files")) {
        Defaults& defaults = Defaults::standard();
        defaults.remove(QString(settingkeys::notesDirectory));
        defaults.remove(QString(settingkeys::customNotesDirectory));
        setPublishedValue(storeproperties::notesDirectorySelectionValue, QStringLiteral("Default"));
        path = standardizedPath(v.filesFolderURL.get());
    } else {
        static const FolderKeys keys{settingkeys::notesDirectory, settingkeys::customNotesDirectory,
                                     settingkeys::customNotesDirectories, "Choose a folder for notes"};
        path = applyFolderSelection(*this, storeproperties::notesDirectorySelectionValue, keys, selection,
                                    CustomPathRule::rememberedOnly);
    }
    if (!path)
        return;
    setPublishedValue(storeproperties::notesDirectoryPath, *path);
    v.notesFolderURL.set(folderURL(*path));
    postPreferencesChanged();
}

void PreferencesStore::chooseFilesAreaMonitorDirectory(qint64 area, const QString& selection) {
    if (area < 0 || area > 2)
        return;
    QString chosen = selection;
    if (!isStandardFolderName(selection)) {
        QStringList recents = recentFolders(settingkeys::customFilesMonitorDirectories);
        std::optional<QString> path;
        if (selection == kOther) {
            path = askForFolder("Choose a folder for files");
            if (!path)
                return;
            recents = rememberFolder(recents, *path);
            Defaults::standard().set(QString(settingkeys::customFilesMonitorDirectories), recents);
        } else {
            path = normalizedDirectoryPath(selection);
            if (!path || !recents.contains(*path))
                return;
        }
        chosen = *path;
    }
    SettingValues& v = settingValues();
    QList<FilesShelfAreaMonitorConfig> configs =
        monitoredDirectoryURLs(v.filesShelfAreaMonitorConfigsPref.get());
    configs[area].m_directorySelection = chosen;
    if (configs == v.filesShelfAreaMonitorConfigsPref.get())
        return;
    setFilesShelfAreaMonitorConfigs(configs, std::nullopt, true);
}

// --- resets -----------------------------------------------------------------------------

namespace {

// Asks before a folder goes back to its standard location; the folder's path
// when the user agreed and the folder exists.
std::optional<QString> confirmReset(const char* format, const QString& standardName) {
    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(QStringLiteral("Are you sure?"));
    alert.m_informativeText = localized(QString::fromLatin1(format), localized(standardName));
    alert.m_buttonTitles = {localized(QStringLiteral("OK")), localized(QStringLiteral("Cancel"))};
    if (!Prompter::shared().runModal(alert).isFirstButton())
        return std::nullopt;
    return existingStandardFolder(standardName);
}

} // namespace

void PreferencesStore::resetScreenshotsDirectory() {
    const std::optional<QString> path =
        confirmReset("This will reset the Screenshots location to \"%@\"", QStringLiteral("Desktop"));
    if (!path)
        return;
    Defaults& defaults = Defaults::standard();
    defaults.set(QString(settingkeys::screenshotsDirectory), QStringLiteral("Desktop"));
    defaults.remove(QString(settingkeys::customScreenshotsDirectory));
    setPublishedValue(storeproperties::screenshotsDirectoryPath, *path);
    settingValues().screenshotsFolderURL.set(folderURL(*path));
    postPreferencesChanged();
}

void PreferencesStore::resetDownloadsDirectory() {
    const std::optional<QString> path =
        confirmReset("This will reset the Downloads location to \"%@\"", QStringLiteral("Downloads"));
    if (!path)
        return;
    Defaults& defaults = Defaults::standard();
    defaults.set(QString(settingkeys::downloadsDirectory), QStringLiteral("Downloads"));
    defaults.remove(QString(settingkeys::customDownloadsDirectory));
    setPublishedValue(storeproperties::downloadsDirectoryPath, *path);
    settingValues().downloadsFolderURL.set(folderURL(*path));
    postPreferencesChanged();
}

// --- smart folders ------------------------------------------------------------------------

void PreferencesStore::chooseSmartFolder(bool screenshots) {
    OpenPanel panel;
    panel.m_title = localized(QStringLiteral("Choose a Smart Folder"));
    panel.m_canChooseFiles = true;
    panel.m_canChooseDirectories = false;
    panel.m_allowsMultipleSelection = false;
    // Saved searches have no MIME type of their own on Linux: any file may be one.
    const QString savedSearches = paths::home() + QStringLiteral("/Library/Saved Searches");
    if (QFileInfo(savedSearches).isDir())
        panel.m_directory = savedSearches;
    const PanelResult result = Prompter::shared().runOpenPanel(panel);
    if (!result.isOK())
        return;
    setSmartFolder(QUrl::fromLocalFile(result.m_paths.first()), screenshots);
}

void PreferencesStore::setSmartFolder(const std::optional<QUrl>& url, bool screenshots) {
    const QString path = url ? url->toLocalFile() : QString();
    SettingValues& v = settingValues();
    (screenshots ? v.screenshotsSmartFolderURL : v.downloadsSmartFolderURL).set(url.value_or(QUrl()));
    setPublishedValue(screenshots ? storeproperties::screenshotsSmartFolderPathValue
                                  : storeproperties::downloadsSmartFolderPathValue,
                      path);
    const QString key(screenshots ? settingkeys::screenshotsSmartFolderPathPref
                                  : settingkeys::downloadsSmartFolderPathPref);
    if (path.isEmpty())
        Defaults::standard().remove(key);
    else
        Defaults::standard().set(key, path);
    postPreferencesChanged();
}

// --- the notes application and extension ----------------------------------------------------

std::optional<QUrl> PreferencesStore::notesAppURL() const {
    const QString path = publishedString(storeproperties::notesAppPathValue).trimmed();
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

QIcon PreferencesStore::notesAppIcon() const {
    const std::optional<QUrl> url = notesAppURL();
    if (!url)
        return QIcon();
    // The desktop entry names its icon; a theme name or a file.
    QFile file(url->toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    bool inEntryGroup = false;
    for (const QString& rawLine : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
        else if (inEntryGroup && line.startsWith(QLatin1String("Icon="))) {
            const QString name = line.mid(5).trimmed();
            return QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
        }
    }
    return QIcon();
}

bool PreferencesStore::isNotesAppUnset() const {
    return publishedString(storeproperties::notesAppPathValue).trimmed().isEmpty();
}

QString PreferencesStore::notesExtensionChoice() const {
    QString extension = publishedString(storeproperties::notesExtensionValue).trimmed();
    qsizetype start = 0;
    qsizetype end = extension.size();
    while (start < end && extension.at(start) == QLatin1Char('.'))
        ++start;
    while (end > start && extension.at(end - 1) == QLatin1Char('.'))
        --end;
    extension = extension.mid(start, end - start).toLower();
    for (const char* known : {"txt", "rtf", "md", "bike"}) {
        if (extension == QLatin1String(known))
            return extension;
    }
    return QStringLiteral("__custom__");
}

// --- the Clipboard History's folder -------------------------------------------------------------

void PreferencesStore::migrateClipboardHistoryFolder(const QUrl& filesFolder,
                                                     const QList<QUrl>& earlierFolders) {
    const QString root = standardizedPath(filesFolder);
    if (root.isEmpty())
        return;
    const QString destination = files::cleanPath(
        QDir(root).filePath(kStorageFolderName + QLatin1Char('/') + kClipboardHistoryFolderName));
    for (const QString& source : clipboardHistoryCandidates(earlierFolders)) {
        if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
            continue;
        if (files::isWithin(destination, source) || files::isWithin(source, destination)) {
            logMessage(QStringLiteral("Clipboard History migration skipped: ") + source +
                           QStringLiteral(" is the new folder or holds it"),
                       LogMessageType::debug);
            continue;
        }
        if (QFileInfo::exists(destination)) {
            mergeClipboardHistory(source, destination);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(destination).path())) {
            logMessage(QStringLiteral("Clipboard History migration failed from ") + source +
                           QStringLiteral(": cannot create ") + QFileInfo(destination).path(),
                       LogMessageType::error);
            continue;
        }
        const files::Result moved = files::moveItem(source, destination);
        if (moved)
            logMessage(QStringLiteral("Clipboard History migration moved ") + source +
                           QStringLiteral(" to ") + destination,
                       LogMessageType::debug);
        else
            logMessage(QStringLiteral("Clipboard History migration failed from ") + source +
                           QStringLiteral(": ") + moved.errorText,
                       LogMessageType::error);
    }
}

} // namespace kestrup
