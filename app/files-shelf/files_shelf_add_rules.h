#pragma once

// The decisions of adding one item to the Files shelf that depend only on the
// caller's tag, the settings and the keys held: whether the item is an App
// Drawer application, and whether it is kept where it is or copied or moved
// into the shelf's storage folder. Reads the process-wide setting values at
// every call.

#include <QSet>
#include <QString>
#include <QUrl>
#include <qnamespace.h>

namespace kestrup {

enum class FilesShelfAddPlacement { keep, copy, move };

// The drag-and-drop meaning of the keys held: Shift asks for a move (the
// Command key of the original keyboard), Ctrl for a copy (its Option key).
struct DragModifierIntent {
    bool m_command = false;
    bool m_option = false;
};
DragModifierIntent dragModifierIntent(Qt::KeyboardModifiers modifiers);

// An application entry (a ".desktop" file, extension exactly "desktop")
// while the App Drawer is on.
bool isFilesShelfAppDrawerItem(const QUrl& url);

// Keep, copy or move, from the tag ("dragOperation", "clipboard",
// "clipboardMonitor", "filesMonitor", "filesAndFoldersMenu"; others alike),
// "storeFilesAsReferencePref", "MoveFilesOnDragInPref",
// "moveOriginalItemToShelfPref" and the keys held.
FilesShelfAddPlacement filesShelfAddPlacement(const QString& source, bool isApp, DragModifierIntent keys);

// The lower-cased extensions handed to the image optimiser after adding.
const QSet<QString>& imageOptimiserExtensions();

} // namespace kestrup
