// The shelf context menu's "Delete Clipboard History" entry and what it
// runs: the settings store clears the history (it asks the user first), then
// the shelf lets go of the items whose files went with it.

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/theme_colours.h"
#include "app/settings/preferences_store.h"

#include <QPointer>

namespace kestrup {

menus::MenuEntry FilesWindowController::makeDeleteClipboardHistoryMenuItem() {
    const QString title = localized(QStringLiteral("Delete Clipboard History"));
    QPointer<FilesWindowController> self(this);
    menus::MenuEntry entry = menus::MenuEntry::item(title, [self](const menus::MenuEntry&) {
        if (self)
            self->clearClipboardHistoryFromFilesShelfContextMenu();
    });
    // A QMenu gives one action no text colour of its own; the orange symbol
    // carries the warning.
    entry.m_image = menus::MenuImage{QStringLiteral("trash"), title,
                                     systemColor(SystemColor::orange, effectiveAppearance(window()))};
    return entry;
}

void FilesWindowController::clearClipboardHistoryFromFilesShelfContextMenu() {
    if (m_clearClipboardHistory)
        m_clearClipboardHistory();
    else
        PreferencesStore::shared().clearClipboardHistory();
    removeNonExistentFiles(QStringLiteral("clearFilesShelfClipboardHistory"));
    updateIconSizes(nullptr, QStringLiteral("clearClipboardHistoryFromFilesShelfContextMenu"), true);
}

} // namespace kestrup
