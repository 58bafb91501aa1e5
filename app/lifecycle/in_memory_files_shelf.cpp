#include "app/lifecycle/in_memory_files_shelf.h"

#include "app/foundation/log.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QFileInfo>

namespace kestrup {

std::optional<QUrl> InMemoryFilesShelf::addFileToShelf(const QUrl& file, const QString& caller,
                                                       std::optional<int> area) {
    Q_UNUSED(area);
    const QString path = file.toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        logMessage(QStringLiteral("Error: cannot add %1 to the Files shelf: no such file").arg(path));
        return std::nullopt;
    }
    if (!m_storedFiles.contains(file))
        m_storedFiles.append(file);
    logMessage(QStringLiteral("Files shelf: added %1 (%2)").arg(path, caller));
    return file;
}

void InMemoryFilesShelf::addTextItem(const QString& text) {
    logMessage(QStringLiteral("Files shelf: a text clipping of %1 characters is not kept").arg(text.size()));
}

void InMemoryFilesShelf::clearAllFiles() {
    Defaults& defaults = Defaults::standard();
    const QString dontAskKey = QString(settingkeys::clearAllFilesDontAskAgain);
    if (defaults.boolObject(dontAskKey).value_or(false)) {
        performClearAllFiles();
        return;
    }
    if (m_storedFiles.isEmpty()) {
        showTemporaryMessage(QStringLiteral("No files"), 1.25);
        return;
    }
    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = QStringLiteral("Are you sure you want to remove all files from the Kestrup?");
    alert.m_informativeText = QStringLiteral(
        "This will offload all files from the Kestrup. The actual files will remain on your disk.");
    alert.m_buttonTitles = {QStringLiteral("Remove Files"), QStringLiteral("Cancel")};
    alert.m_checkbox = AlertCheckbox{QStringLiteral("Don't ask me again"), false};
    const AlertResult answer = Prompter::shared().runModal(alert);
    if (answer.m_checked)
        defaults.set(dontAskKey, true);
    if (answer.isFirstButton()) {
        m_storedFiles.clear();
        logMessage(QStringLiteral("Files shelf: removed all files"));
    } else {
        logMessage(QStringLiteral("Clear operation canceled by the user."));
    }
}

void InMemoryFilesShelf::performClearAllFiles() {
    logMessage(QStringLiteral("Clear all files from the files shelf..."));
    m_lastDeletedFiles = m_storedFiles;
    m_storedFiles.clear();
}

bool InMemoryFilesShelf::addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area,
                                              const QString& caller, const QString& callerName) {
    Q_UNUSED(callerName);
    bool added = false;
    for (const QUrl& file : files)
        added = addFileToShelf(file, caller, area).has_value() || added;
    return added;
}

void InMemoryFilesShelf::showTemporaryMessage(const QString& text, double seconds) {
    logMessage(QStringLiteral("Files shelf message (%1 s): %2").arg(seconds).arg(text));
}

} // namespace kestrup
