// Small duties of the shelf that its set-up starts and the settings trigger
// again: the notes switch, the menu-bar customisation check and the auto-delete
// of old items.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_shelf_auto_delete.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/workspace/applications.h"
#include "platform/workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace kestrup {

namespace {

// Applications that take over the top panel, whose own pop-ups would clash
// with the program's.
const QStringList& menuBarCustomisationApps() {
    static const QStringList names{QStringLiteral("Ice"), QStringLiteral("Bartender 5")};
    return names;
}

constexpr double autoDeleteInterval = 2592000; // 30 days
constexpr int autoDeleteLimitDays = 30;

bool isInstalledDesktopEntry(const QString& name) {
    const QString fileName = name + QStringLiteral(".desktop");
    for (const QString& folder : applicationFolders())
        if (QFileInfo::exists(QDir(folder).filePath(fileName)))
            return true;
    return false;
}

} // namespace

void FilesWindowController::enableOrDisableNotesButton() {
    const bool showNotes = settingValues().showNotesAreaPref.get();
    log(QStringLiteral("Show notes area: ") + (showNotes ? QStringLiteral("true") : QStringLiteral("false")) +
        QStringLiteral(" - apps count: ") + QString::number(FilesShelfStore::storedApps().size()) +
        QStringLiteral(" - add button mode: filesAndFoldersMenu"));
    if (isFilesShelfWidgetContentMode()) {
        services().applyWidgetModeChrome(*this);
        return;
    }
    const auto removeNotesWhenOff = [&] {
        if (showNotes)
            return;
        log(QStringLiteral("Removing all notes from shelf..."));
        services().removeAllNotes(*this);
    };
    if (m_forceHideAddButtonForTightFileShelfHeight) {
        if (m_addButton)
            m_addButton->setHidden(true);
        removeNotesWhenOff();
        return;
    }
    if (m_addButton)
        m_addButton->setHidden(false);
    removeNotesWhenOff();
    services().refreshAddButtonImageAndTooltip(*this);
}

void FilesWindowController::disableMenuBarPopupsForCustomisationApps() {
    log(QStringLiteral("Checking for full menu bar customisation apps..."));
    for (const QString& name : menuBarCustomisationApps()) {
        if (!isInstalledDesktopEntry(name))
            continue;
        log(QStringLiteral("Found ") + name + QStringLiteral(".app (a menu bar customisation app)..."));
        log(QStringLiteral(
            "Warning: Auto-detected menu bar customisation apps in the system, disabling menu bar "
            "info popups..."));
        settingValues().disableMenuBarPopupsPref.set(true);
        Defaults::standard().set(QStringLiteral("disableMenuBarPopupsPref"), true);
        return;
    }
}

void FilesWindowController::startAutoDeleteTimer() {
    const SettingValues& values = settingValues();
    if (values.autoDeleteFilesPref.get() || values.autoDeleteNotesPref.get()) {
        if (m_autoDeleteFilesAndNotesTimer.isValid())
            return;
        QPointer<FilesWindowController> weak(this);
        m_autoDeleteFilesAndNotesTimer = dispatch::runRepeating(autoDeleteInterval, [weak] {
            if (weak)
                weak->deleteExpiredShelfItems();
        });
        log(QStringLiteral("Auto-delete (files/notes) 30-day timer started..."));
        return;
    }
    m_autoDeleteFilesAndNotesTimer.cancel();
    m_autoDeleteFilesAndNotesTimer = {};
    log(QStringLiteral("Timer invalidated, none of the auto-delete options are active..."));
}

void FilesWindowController::deleteExpiredShelfItems(std::function<void()> finished) {
    // Everything the pass needs is read here, on the main thread.
    const SettingValues& values = settingValues();
    ExpiredItemsPlan plan;
    if (values.autoDeleteFilesPref.get())
        plan.m_filesFolder = filesShelfStorageFolderPath();
    if (values.autoDeleteNotesPref.get())
        plan.m_notesFolder =
            notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get())
                .toLocalFile();
    plan.m_notesExtension = values.kestrupNotesExtensionPref.get();
    for (auto it = m_filesShelfAddedDatesByURLString.cbegin(); it != m_filesShelfAddedDatesByURLString.cend();
         ++it) {
        const QUrl url(it.key());
        if (url.isLocalFile())
            plan.m_addedAtByPath.insert(files::cleanPath(url.toLocalFile()), it.value());
    }
    plan.m_now = dispatch::now() + dispatch::kReferenceDateOffset;
    plan.m_limitDays = autoDeleteLimitDays;

    // The log lines go back to the main thread in order, and only while the
    // shelf still exists.
    QPointer<FilesWindowController> weak(this);
    const std::shared_ptr<FilesWindowServices> services = m_services;
    dispatch::concurrent([plan, weak, services, finished = std::move(finished)] {
        ExpiredItemsCallbacks callbacks;
        callbacks.m_moveToTrash = [&services](const QString& path) {
            return services->moveItemToTrash(path);
        };
        callbacks.m_log = [weak](const QString& line) {
            dispatch::runSoon([weak, line] {
                if (weak)
                    weak->log(line);
            });
        };
        deleteExpiredItems(plan, callbacks);
        if (finished)
            dispatch::runSoon(finished);
    });
}

void FilesWindowServices::disableMenuBarPopupsForCustomisationApps(FilesWindowController& controller) {
    controller.disableMenuBarPopupsForCustomisationApps();
}

void FilesWindowServices::startAutoDeleteTimer(FilesWindowController& controller) {
    controller.startAutoDeleteTimer();
}

void FilesWindowServices::enableOrDisableNotesButton(FilesWindowController& controller) {
    controller.enableOrDisableNotesButton();
}

std::optional<QString> FilesWindowServices::moveItemToTrash(const QString& path) {
    const Workspace::TrashResult result = Workspace::shared().recycleURL(QUrl::fromLocalFile(path));
    if (result.m_ok)
        return std::nullopt;
    return result.m_error;
}

} // namespace kestrup
