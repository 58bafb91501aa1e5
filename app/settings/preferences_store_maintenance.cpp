#include "app/settings/preferences_store.h"
#include "app/settings/storage_listing.h"

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/setting_normalizers.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_backup.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_support.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrup {

namespace {

// The Clipboard History's items kept by reference to files that lie elsewhere
// (dictionaries with "path" and "importedAt"), written by the clipboard
// history itself.
const QString kClipboardHistoryReferenceItemsKey = QStringLiteral("clipboardHistoryReferenceItemsPref");

const QString kStorageFolderName = QStringLiteral(".Kestrup");
const QString kClipboardHistoryFolderName = QStringLiteral("Clipboard History");

QUrl folderURL(const QString& path) {
    return QUrl::fromLocalFile(files::cleanPath(path));
}

QUrl childFolder(const QUrl& folder, const QString& name) {
    return folderURL(QDir(folder.toLocalFile()).filePath(name));
}

// The number of items kept by reference; a list with anything but
// dictionaries in it counts as none.
int clipboardHistoryReferenceCount(const Defaults& defaults) {
    const QVariant stored = defaults.object(kClipboardHistoryReferenceItemsKey);
    if (stored.typeId() != QMetaType::QVariantList)
        return 0;
    const QVariantList entries = stored.toList();
    const bool allDictionaries = std::all_of(entries.begin(), entries.end(), [](const QVariant& entry) {
        return entry.typeId() == QMetaType::QVariantMap;
    });
    return allDictionaries ? static_cast<int>(entries.size()) : 0;
}

Alert alertWithOK(AlertStyle style, const QString& message, const QString& information) {
    Alert alert;
    alert.m_style = style;
    alert.m_messageText = message;
    alert.m_informativeText = information;
    alert.m_buttonTitles = {localized(QStringLiteral("OK"))};
    return alert;
}

} // namespace

// --- the Clipboard History --------------------------------------------------------------

SettingsStorageRequest PreferencesStore::storageRequest(SettingsStorageKind kind) const {
    SettingValues& v = settingValues();
    const QUrl storageFolder = childFolder(v.filesFolderURL.get(), kStorageFolderName);
    SettingsStorageRequest request;
    switch (kind) {
    case SettingsStorageKind::files:
        request.m_directories = {childFolder(storageFolder, QStringLiteral("Files"))};
        break;
    case SettingsStorageKind::notes:
        request.m_directories = {
            notesDirectoryURL(Defaults::standard(), v.filesFolderURL.get(), v.notesFolderURL.get())};
        break;
    case SettingsStorageKind::clipboardHistory: {
        request.m_directories = {childFolder(storageFolder, kClipboardHistoryFolderName)};
        const QString screenshots = publishedString(storeproperties::screenshotsDirectoryPath).trimmed();
        if (!screenshots.isEmpty()) {
            // Older versions kept the history beside the screenshots.
            const QUrl root = folderURL(screenshots);
            request.m_directories.append(childFolder(root, kClipboardHistoryFolderName));
            request.m_directories.append(childFolder(root, QLatin1Char('.') + kClipboardHistoryFolderName));
        }
        const std::optional<QVariantList> references =
            Defaults::standard().arrayForKey(kClipboardHistoryReferenceItemsKey);
        request.m_referenceCount = references ? static_cast<int>(references->size()) : 0;
        break;
    }
    }
    return request;
}

void PreferencesStore::clearClipboardHistory() {
    Defaults& defaults = Defaults::standard();
    const QList<QUrl> requested = storageRequest(SettingsStorageKind::clipboardHistory).m_directories;
    QSet<QUrl> existing = existingDirectories(QSet<QUrl>(requested.cbegin(), requested.cend()));
    const int references = clipboardHistoryReferenceCount(defaults);
    // In the request's order, each folder once.
    QList<QUrl> items;
    for (const QUrl& folder : requested) {
        if (existing.remove(folder))
            items.append(directoryContents(folder, true));
    }

    Prompter& prompter = Prompter::shared();
    if (references == 0 && items.isEmpty()) {
        prompter.runModal(alertWithOK(
            AlertStyle::informational, localized(QStringLiteral("Clipboard History is already empty.")),
            localized(QStringLiteral("There are no clipboard history items to move to the Bin."))));
        return;
    }

    Alert confirmation;
    confirmation.m_style = AlertStyle::warning;
    confirmation.m_messageText = localized(QStringLiteral("Delete Clipboard History?"));
    if (references > 0) {
        confirmation.m_informativeText = localized(
            QStringLiteral("This will clear file references from Clipboard History and move stored Clipboard "
                           "History items to the Bin. Original referenced files will not be deleted."));
        confirmation.m_buttonTitles = {localized(QStringLiteral("Delete History")),
                                       localized(QStringLiteral("Cancel"))};
    } else {
        confirmation.m_informativeText = localized(
            QStringLiteral("This will move all items from the Clipboard History folder to the Bin. You "
                           "can recover them from the Bin if needed."));
        confirmation.m_buttonTitles = {localized(QStringLiteral("Move to Bin")),
                                       localized(QStringLiteral("Cancel"))};
    }
    if (!prompter.runModal(confirmation).isFirstButton())
        return;

    // The items go to the Trash, never deleted, so the user can get them back.
    int moved = 0;
    int failed = 0;
    for (const QUrl& item : items) {
        const Workspace::TrashResult result = Workspace::shared().recycleURL(item);
        if (result.m_ok) {
            ++moved;
            continue;
        }
        ++failed;
        logMessage(QStringLiteral("Error: Failed to move clipboard history item to Bin: ") + item.fileName() +
                       QStringLiteral(" - ") + result.m_error,
                   LogMessageType::error);
    }

    const auto showFailures = [&] {
        if (failed == 0)
            return;
        if (moved > 0) {
            prompter.runModal(alertWithOK(
                AlertStyle::warning, localized(QStringLiteral("Clipboard History cleared with some errors.")),
                localized(QStringLiteral(
                              "Moved %d Clipboard History item(s) to the Bin. Failed to move %d item(s)."),
                          moved, failed)));
        } else {
            prompter.runModal(alertWithOK(
                AlertStyle::warning, localized(QStringLiteral("Could not clear Clipboard History.")),
                localized(QStringLiteral("Kestrup couldn't move the Clipboard History items to the Bin."))));
        }
    };

    if (references == 0 && moved == 0) {
        showFailures();
        return;
    }
    if (references > 0)
        defaults.remove(kClipboardHistoryReferenceItemsKey);
    postPreferencesChanged();
    Q_EMIT clipboardHistoryCleared();
    showFailures();
}

// --- folders and lists added from the settings ----------------------------------------

void PreferencesStore::chooseFavoriteFolder() {
    OpenPanel panel;
    panel.m_title = localized(QStringLiteral("Choose a favorite folder"));
    panel.m_canChooseFiles = false;
    panel.m_canChooseDirectories = true;
    panel.m_allowsMultipleSelection = false;
    const PanelResult result = Prompter::shared().runOpenPanel(panel);
    if (!result.isOK())
        return;
    QStringList paths = publishedStringList(storeproperties::filesShelfFavoriteFolderPathsValue);
    paths.append(result.m_paths.first());
    setFilesShelfFavoriteFolderPaths(paths);
}

void PreferencesStore::addDropShelfFolderMonitor(const QUrl& folder) {
    const QString path = files::cleanPath(folder.toLocalFile());
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    QList<TemporaryDropShelfFolderMonitorConfig> configs =
        publishedValue(storeproperties::temporaryDropShelvesFolderMonitorConfigsValue)
            .value<QList<TemporaryDropShelfFolderMonitorConfig>>();
    for (const TemporaryDropShelfFolderMonitorConfig& config : configs) {
        if (files::samePath(config.m_folderPath, path))
            return;
    }
    const SettingValues& v = settingValues();
    TemporaryDropShelfFolderMonitorConfig config;
    config.m_id = uuidText(QUuid::createUuid());
    config.m_folderPath = path;
    config.m_enabled = true;
    config.m_includeSubfolders = v.temporaryDropShelvesMonitorIncludeSubfoldersPref.get();
    config.m_subfolderDepth =
        static_cast<int>(std::clamp<qint64>(v.temporaryDropShelvesMonitorSubfolderDepthPref.get(), 1, 5));
    config.m_excludedFilePatterns = v.temporaryDropShelvesMonitorExcludedFilePatternsPref.get();
    config.m_excludedSubfolderPatterns = v.temporaryDropShelvesMonitorExcludedSubfolderPatternsPref.get();
    configs.append(config);
    setDropShelfFolderMonitorConfigs(configs);
}

bool PreferencesStore::addScreenshotsShelfIgnoreListEntry(const QString& entry) {
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty())
        return false;
    QStringList entries =
        parseSettingsListText(publishedString(storeproperties::screenshotsShelfIgnoreListText));
    if (entries.contains(trimmed, Qt::CaseInsensitive))
        return false;
    entries.append(trimmed);
    setScreenshotsShelfIgnoreList(entries.join(QLatin1Char('\n')));
    return true;
}

} // namespace kestrup
