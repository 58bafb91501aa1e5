// Putting files on the shelf without a drag (the add dialog and the path
// dialog, which also shows hidden files), bringing back the items removed
// last, and opening the shelf's Files and Notes folders in the file manager.

#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace kestrup {

namespace {

OpenPanel addPanel() {
    OpenPanel panel;
    panel.m_canChooseFiles = true;
    panel.m_canChooseDirectories = true;
    panel.m_allowsMultipleSelection = true;
    return panel;
}

} // namespace

std::optional<int> FilesWindowController::menuTargetArea(const QVariant& representedObject) {
    switch (representedObject.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        bool ok = false;
        const qlonglong value = representedObject.toLongLong(&ok);
        if (ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void FilesWindowController::addFiles() {
    presentAddFilesPanel(std::nullopt);
}

void FilesWindowController::addFilesFromMenu(const QVariant& representedObject) {
    presentAddFilesPanel(menuTargetArea(representedObject));
}

void FilesWindowController::addFromPathFromMenu(const QVariant& representedObject) {
    presentAddFromPathPanel(menuTargetArea(representedObject));
}

void FilesWindowController::presentAddFilesPanel(std::optional<int> targetArea) {
    const PanelResult result = Prompter::shared().runOpenPanel(addPanel());
    if (!result.isOK())
        return;
    for (const QString& path : result.m_paths)
        addFileToShelf(QUrl::fromLocalFile(path), QStringLiteral("dragOperation"), targetArea);
}

void FilesWindowController::presentAddFromPathPanel(std::optional<int> targetArea) {
    OpenPanel panel = addPanel();
    panel.m_title = localized(QStringLiteral("Add from Path"));
    panel.m_prompt = localized(QStringLiteral("Add"));
    panel.m_showsHiddenFiles = true;
    QPointer<FilesWindowController> self(this);
    const PanelResult result = Prompter::shared().runOpenPanel(panel);
    if (!self || !result.isOK())
        return;
    for (const QString& path : result.m_paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (addFileToShelf(url, QStringLiteral("addFromPath"), targetArea))
            showTemporaryMessage(localized(QStringLiteral("Added \"%@\" to the shelf."), url.fileName()),
                                 1.25);
    }
}

void FilesWindowController::restoreRemovedFiles() {
    if (undoLastStackUngroup())
        return;
    const QList<QUrl> removed = m_lastDeletedFiles;
    for (const QUrl& url : removed)
        addFileToShelf(url, QStringLiteral("dragOperation"), std::nullopt);
    m_lastDeletedFiles.clear();
}

void FilesWindowController::showKestrupFilesDirectory() {
    const QString folder = filesShelfStorageFolderPath();
    if (!QFileInfo::exists(folder)) {
        log(QStringLiteral("Error: 'Files' directory does not exist."), LogMessageType::error);
        return;
    }
    Workspace::shared().openURL(QUrl::fromLocalFile(folder));
    log(QStringLiteral("Opened 'Files' directory in Finder."));
}

void FilesWindowController::showKestrupNotesDirectory() {
    const SettingValues& values = settingValues();
    const QUrl folder =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get());
    if (!QFileInfo::exists(folder.toLocalFile()))
        QDir().mkpath(folder.toLocalFile());
    Workspace::shared().openURL(folder);
    log(QStringLiteral("Opened 'Notes' directory in Finder."));
}

} // namespace kestrup
