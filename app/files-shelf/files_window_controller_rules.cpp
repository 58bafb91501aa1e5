// The Files shelf controller's names, titles, menu pieces and small rules:
// each forwards to the plain function of the same name, so the layout, drag
// and menu code can ask the controller as the rest of the shelf does.

#include "app/files-shelf/files_shelf_names.h"
#include "app/files-shelf/files_shelf_placement_pieces.h"
#include "app/files-shelf/files_shelf_rules.h"
#include "app/files-shelf/files_window_controller.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"

#include <QLabel>
#include <QPalette>

namespace kestrup {

QString FilesWindowController::folderDisplayName(const QUrl& url) {
    return kestrup::folderDisplayName(url);
}

QString FilesWindowController::localizedShelfSectionTitle(const QString& title) {
    return kestrup::localizedShelfSectionTitle(title);
}

QString FilesWindowController::filesShelfAreaMenuTitle(std::optional<int> index) {
    return kestrup::filesShelfAreaMenuTitle(index);
}

bool FilesWindowController::isSingleDistinctFile(const QList<QUrl>& urls) {
    return kestrup::isSingleDistinctFile(urls);
}

QString FilesWindowController::createFolderFromSelectionMenuTitle(qsizetype selectedCount, bool convert) {
    return kestrup::createFolderFromSelectionMenuTitle(selectedCount, convert);
}

QString FilesWindowController::duplicateSelectionMenuTitle(qsizetype count) {
    return kestrup::duplicateSelectionMenuTitle(count);
}

QList<FilesShelfContentModeMenuEntry> FilesWindowController::filesShelfContentModeMenuEntries() {
    return kestrup::filesShelfContentModeMenuEntries();
}

std::optional<QChar> FilesWindowController::keyEquivalentForKeyCode(qint64 keyCode) {
    return kestrup::keyEquivalentForKeyCode(keyCode);
}

std::optional<MenuKeyEquivalent> FilesWindowController::menuKeyEquivalentForShortcut(const QString& name) {
    return kestrup::menuKeyEquivalentForShortcut(name);
}

bool FilesWindowController::isContinuityCameraMenuItem(const menus::MenuEntry& entry) {
    return kestrup::isContinuityCameraMenuItem(entry);
}

void FilesWindowController::showWideDockWarningOnce() {
    Defaults& defaults = Defaults::standard();
    const QString key = QString::fromLatin1(hasShownWideDockWarningKey);
    if (defaults.boolForKey(key))
        return;
    // Stored first, so a program that quits while the alert is open does not
    // show it again.
    defaults.set(key, true);
    defaults.flush();
    Prompter::shared().runModal(wideDockWarningAlert());
}

void FilesWindowController::prewarmSharingServicePicker() {
    services().makeDummySharingServicePicker();
}

std::optional<QString> FilesWindowController::sanitizedFolderName(const QString& text) {
    return kestrup::sanitizedFolderName(text);
}

bool FilesWindowController::isInsideFilesShelfStorageFolder(const QUrl& url) {
    return kestrup::isInsideFilesShelfStorageFolder(url);
}

QList<QUrl> FilesWindowController::filesShelfAreaURLsMatchingTagFilter(const QList<QUrl>& files,
                                                                       int areaIndex) {
    return kestrup::filesShelfAreaURLsMatchingTagFilter(files, areaIndex);
}

void FilesWindowController::updateNoFilesLabelColor() {
    QWidget* label = m_noFilesLabel.data();
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, noFilesLabelColor());
    label->setPalette(palette);
}

QRectF FilesWindowController::filesShelfFrameOnEdge(const QString& edge, const std::optional<Screen>& screen,
                                                    bool keepPosition, const QRectF& automaticFrame,
                                                    double maximumWidth, double maximumHeight) {
    services().reloadOrientationDependentShelfSizes(edge);
    return kestrup::filesShelfFrameOnEdge(edge, screen, keepPosition, automaticFrame, maximumWidth,
                                          maximumHeight);
}

} // namespace kestrup
