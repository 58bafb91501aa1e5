// Taking items off the Files shelf in bulk: the clear button with its choice
// between the whole shelf and one area, clear-all in its three forms, the
// removal of all notes and of the selection, and the empty-note test. Every
// one of them only takes items off the shelf; the files stay on disk.

#include "app/files-shelf/files_shelf_area_modes.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/helpers/note_files.h"
#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace kestrup {

namespace {

const QString shelfTargetValue = QStringLiteral("shelf");
const QString areaTargetPrefix = QStringLiteral("area:");

// "area:" followed by decimal digits only (no sign, no blanks); none for
// anything else.
std::optional<int> areaIndexOfTargetValue(const QString& value) {
    if (!value.startsWith(areaTargetPrefix))
        return std::nullopt;
    const QString digits = value.mid(areaTargetPrefix.size());
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toInt();
}

QString targetValue(const FilesWindowController::FilesShelfClearTarget& target) {
    return target.m_areaIndex ? areaTargetPrefix + QString::number(*target.m_areaIndex) : shelfTargetValue;
}

// The area's configured name, else "Files" for the first and "Area n".
QString areaTitle(int index) {
    const QStringList titles = filesShelfAreaTitles();
    if (index >= 0 && index < titles.size() && !titles.at(index).trimmed().isEmpty())
        return titles.at(index);
    return index == 0 ? localized(QStringLiteral("Files")) : localized(QStringLiteral("Area %d"), index + 1);
}

QString rememberedTargetKey() {
    return QString::fromLatin1(FilesWindowController::filesShelfClearButtonRememberedTargetDefaultsKey);
}

} // namespace

void FilesWindowController::routeFilesShelfClearButton() {
    if (!m_selectedIcons.isEmpty()) {
        clearAllFiles();
        return;
    }
    const int count = filesShelfActiveAreaCount();
    if (count >= 2) {
        QList<int> nonEmpty;
        for (int area = 0; area < count; ++area)
            if (!storedFilesOfArea(area).isEmpty())
                nonEmpty.append(area);
        if (nonEmpty.size() >= 2) {
            if (const std::optional<FilesShelfClearTarget> target = rememberedFilesShelfClearTarget(nonEmpty))
                performFilesShelfClear(*target);
            else
                askFilesShelfClearTarget(nonEmpty);
            return;
        }
    }
    clearAllFiles();
}

std::optional<FilesWindowController::FilesShelfClearTarget>
FilesWindowController::rememberedFilesShelfClearTarget(const QList<int>& nonEmptyAreas) {
    Defaults& defaults = Defaults::standard();
    const QString key = rememberedTargetKey();
    if (defaults.object(key).isNull())
        return std::nullopt;
    const std::optional<QString> value = defaults.stringForKey(key);
    if (value && *value == shelfTargetValue)
        return FilesShelfClearTarget{};
    if (value) {
        const std::optional<int> area = areaIndexOfTargetValue(*value);
        if (area && nonEmptyAreas.contains(*area))
            return FilesShelfClearTarget{*area};
    }
    defaults.remove(key);
    return std::nullopt;
}

void FilesWindowController::askFilesShelfClearTarget(const QList<int>& nonEmptyAreas) {
    // The pop-up's items: title and value.
    QList<std::pair<QString, QString>> items{{localized(QStringLiteral("All of Shelf")), shelfTargetValue}};
    for (int area : nonEmptyAreas) {
        const int files = static_cast<int>(storedFilesOfArea(area).size());
        items.append({localized(QStringLiteral("%@ Area (%d files)"), areaTitle(area), files),
                      areaTargetPrefix + QString::number(area)});
    }
    auto chosen = std::make_shared<QString>(shelfTargetValue);

    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText = localized(QStringLiteral("Clear Files Shelf?"));
    alert.m_informativeText = localized(QStringLiteral(
        "Choose whether to remove all items from the shelf or only items from one configured area."));
    alert.m_buttonTitles = {localized(QStringLiteral("Continue")), localized(QStringLiteral("Cancel"))};
    alert.m_checkbox = AlertCheckbox{localized(QStringLiteral("Don't ask me again")), false};
    alert.m_accessoryView = [items, chosen](AlertSession&) -> QWidget* {
        auto* popUp = new QComboBox;
        popUp->setObjectName(QStringLiteral("filesShelfClearTargetPopUp"));
        popUp->setFixedSize(330, 28);
        for (const auto& [title, value] : items)
            popUp->addItem(title, value);
        QObject::connect(popUp, &QComboBox::currentIndexChanged, popUp,
                         [popUp, chosen](int) { *chosen = popUp->currentData().toString(); });
        return popUp;
    };
    const AlertResult answer = Prompter::shared().runModal(alert);
    if (answer.buttonIndex() != 0)
        return;
    FilesShelfClearTarget target;
    if (*chosen != shelfTargetValue)
        target.m_areaIndex = areaIndexOfTargetValue(*chosen);
    if (answer.m_checked)
        Defaults::standard().set(rememberedTargetKey(), targetValue(target));
    performFilesShelfClear(target);
}

void FilesWindowController::performFilesShelfClear(const FilesShelfClearTarget& target) {
    if (!target.m_areaIndex) {
        clearAllFiles();
        return;
    }
    if (storedFilesOfArea(*target.m_areaIndex).isEmpty()) {
        Defaults::standard().remove(rememberedTargetKey());
        showTemporaryMessage(localized(QStringLiteral("No files")), 1.25);
        return;
    }
    removeAllItemsFromArea(*target.m_areaIndex, QStringLiteral("filesShelfClearButtonAreaRemoval"), false);
}

void FilesWindowController::clearAllFiles() {
    services().removeExpandedWindow(*this, QStringLiteral("clearAllFiles"));
    if (!m_selectedIcons.isEmpty()) {
        removeSelectedFiles();
        emptySelection();
        return;
    }
    Defaults& defaults = Defaults::standard();
    const QString dontAskKey = QString::fromLatin1(clearAllFilesDontAskAgainKey);
    if (defaults.boolForKey(dontAskKey)) {
        performClearAllFiles();
        return;
    }
    if (m_storedFiles.isEmpty()) {
        showTemporaryMessage(localized(QStringLiteral("No files")), 1.25);
        return;
    }
    const bool anyFile = std::any_of(m_storedFiles.cbegin(), m_storedFiles.cend(),
                                     [](const QUrl& url) { return !isNoteFile(url); });
    const bool anyNote = std::any_of(m_storedFiles.cbegin(), m_storedFiles.cend(),
                                     [](const QUrl& url) { return isNoteFile(url); });

    const QString removeFiles = localized(QStringLiteral("Remove Files"));
    const QString removeBoth = localized(QStringLiteral("Remove Files & Notes"));
    const QString removeNotes = localized(QStringLiteral("Remove Notes"));
    const QString cancel = localized(QStringLiteral("Cancel"));
    Alert alert;
    alert.m_style = AlertStyle::warning;
    if (anyFile) {
        alert.m_messageText =
            localized(QStringLiteral("Are you sure you want to remove all files from the Kestrup?"));
        if (anyNote) {
            alert.m_informativeText = localized(QStringLiteral(
                "This will offload all files from the Kestrup, except for your Quick Notes. The "
                "actual files will remain on your disk."));
            alert.m_buttonTitles = {removeFiles, removeBoth, cancel};
        } else {
            alert.m_informativeText = localized(QStringLiteral(
                "This will offload all files from the Kestrup. The actual files will remain on your disk."));
            alert.m_buttonTitles = {removeFiles, cancel};
        }
    } else {
        alert.m_messageText =
            localized(QStringLiteral("Are you sure you want to remove all notes from the Kestrup?"));
        alert.m_informativeText = localized(QStringLiteral(
            "This will offload all notes from the Kestrup. The actual files will remain on your disk."));
        alert.m_buttonTitles = {removeNotes, cancel};
    }
    alert.m_checkbox = AlertCheckbox{localized(QStringLiteral("Don't ask me again")), false};
    const AlertResult answer = Prompter::shared().runModal(alert);
    // Stored whichever button closed the alert.
    if (answer.m_checked)
        defaults.set(dontAskKey, true);

    const int index = answer.buttonIndex();
    const QString pressed =
        index >= 0 && index < alert.m_buttonTitles.size() ? alert.m_buttonTitles.at(index) : cancel;
    const bool thumbnails = settingValues().generateThumbnailsPref.get();
    const auto removeWhere = [&](bool notes) {
        QList<QUrl> kept;
        for (const QUrl& url : std::as_const(m_storedFiles)) {
            if (isNoteFile(url) != notes) {
                kept.append(url);
                continue;
            }
            if (thumbnails)
                services().removeThumbnail(url);
        }
        m_storedFiles = kept;
    };
    QString source;
    if (pressed == removeFiles && anyFile) {
        removeWhere(false);
        source = QStringLiteral("clearAllFiles");
    } else if (pressed == removeNotes && !anyFile) {
        removeWhere(true);
        source = QStringLiteral("clearAllFiles2");
    } else if (pressed == removeBoth && anyFile && anyNote) {
        removeWhere(false);
        removeWhere(true);
        source = QStringLiteral("clearAllFiles3");
    } else {
        log(QStringLiteral("Clear operation canceled by the user."));
        return;
    }
    saveStoredFiles();
    updateIconSizes(nullptr, source, false);
}

void FilesWindowController::performClearAllFiles() {
    log(QStringLiteral("Clear all files from the files shelf..."));
    m_lastDeletedFiles = m_storedFiles;
    if (settingValues().generateThumbnailsPref.get())
        for (const QUrl& url : std::as_const(m_storedFiles))
            services().removeThumbnail(url);
    m_storedFiles.clear();
    m_lastAddedFiles.clear();
    m_animatedLastAddedFileURLs.clear();
    m_pendingLastAddedFileBounceURLs.clear();
    m_activeLastAddedFileBounceURLs.clear();
    reconcileExistingIconURLs();
    saveStoredFiles();
    updateIconSizes(nullptr, QStringLiteral("performClearAllFiles"), false);
    services().checkKestrupHideMode(*this);
}

void FilesWindowController::removeAllNotes() {
    if (std::none_of(m_storedFiles.cbegin(), m_storedFiles.cend(),
                     [](const QUrl& url) { return isNoteFile(url); }))
        return;
    Alert alert;
    alert.m_style = AlertStyle::warning;
    alert.m_messageText =
        localized(QStringLiteral("Are you sure you want to remove all notes from the Kestrup?"));
    alert.m_informativeText = localized(QStringLiteral(
        "This will offload all notes from the Kestrup. The actual notes will remain on your disk."));
    alert.m_buttonTitles = {localized(QStringLiteral("Remove")), localized(QStringLiteral("Cancel"))};
    if (!Prompter::shared().runModal(alert).isFirstButton()) {
        log(QStringLiteral("Clear operation canceled by the user."));
        return;
    }
    m_storedFiles.removeIf([](const QUrl& url) { return isNoteFile(url); });
    saveStoredFiles();
    updateIconSizes(nullptr, QStringLiteral("removeAllNotes"), true);
}

void FilesWindowController::removeSelectedFiles() {
    m_lastDeletedFiles.clear();
    const bool thumbnails = settingValues().generateThumbnailsPref.get();
    // A copy: each removal relays the shelf out, which may touch the views.
    const QList<QPointer<IconImageView>> selection = m_selectedIcons;
    for (const QPointer<IconImageView>& icon : selection) {
        if (!icon || icon->m_associatedFileURL.isEmpty())
            continue;
        const QUrl url = icon->m_associatedFileURL;
        const bool stored = m_storedFiles.contains(url);
        const std::optional<int> area = primaryAreaIndexForFile(icon.data(), url);
        const bool left = removeFile(url, area, QStringLiteral("BulkRemoval"), true);
        if (stored && left && !m_lastDeletedFiles.contains(url))
            m_lastDeletedFiles.append(url);
        if (thumbnails)
            services().removeThumbnail(url);
    }
    if (!selection.isEmpty())
        m_selectedIcons.clear();
    if (m_multiSelectionActionsPopover)
        m_multiSelectionActionsPopover->close();
}

bool FilesWindowController::hasEmptyQuickNote() const {
    const SettingValues& values = settingValues();
    const QString folder =
        notesDirectoryURL(Defaults::standard(), values.filesFolderURL.get(), values.notesFolderURL.get())
            .toLocalFile();
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        log(QStringLiteral("Notes directory does not exist."));
        return false;
    }
    const QDir dir(folder);
    if (!dir.isReadable()) {
        log(QStringLiteral("Error: checking for empty quick notes: ") +
                QStringLiteral("The folder \u201c%1\u201d could not be listed.").arg(dir.dirName()),
            LogMessageType::error);
        return false;
    }
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const QUrl url = QUrl::fromLocalFile(dir.filePath(name));
        if (!isNoteFile(url))
            continue;
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        if (QString::fromUtf8(bytes).isEmpty())
            return true;
    }
    return false;
}

void FilesWindowController::emptySelection() {
    m_selectedIcons.clear();
    services().clearSelectedIcons(*this);
}

} // namespace kestrup
