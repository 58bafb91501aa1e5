#pragma once

// Small pieces of the Files shelf's menus: the titles of the items that make
// a folder from the selection and duplicate it, the shelf's content modes,
// the key a recorded global shortcut shows beside its menu item, and the
// test for the camera-import items a system may add to a menu.

#include "platform/menus/menu_model.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kestrup {

// "Convert to Folder..." when converting, else "Create a New Folder from
// selected (%d) files..." with the count; translated.
QString createFolderFromSelectionMenuTitle(qsizetype selectedCount, bool convert);
// "Duplicate" for exactly one item, else "Duplicate selected (%d) items".
QString duplicateSelectionMenuTitle(qsizetype count);

struct FilesShelfContentModeMenuEntry {
    QString m_title; // translated
    QString m_identifier;
    QString m_symbolName;
    friend bool operator==(const FilesShelfContentModeMenuEntry&,
                           const FilesShelfContentModeMenuEntry&) = default;
};
// Default ("files"), Media ("mediaControls") and Info ("systemInfo"), in
// menu order.
QList<FilesShelfContentModeMenuEntry> filesShelfContentModeMenuEntries();

// The modifier bits of a menu key equivalent.
inline constexpr quint64 kMenuCommandModifier = quint64(1) << 20;
inline constexpr quint64 kMenuOptionModifier = quint64(1) << 19;
inline constexpr quint64 kMenuControlModifier = quint64(1) << 18;
inline constexpr quint64 kMenuShiftModifier = quint64(1) << 17;

// The character the US keyboard gives for a recorded virtual key code 0...53
// ("a" for 0, a carriage return for 36, escape for 53); none for 10, 50, 52
// and every other code.
std::optional<QChar> keyEquivalentForKeyCode(qint64 keyCode);

struct MenuKeyEquivalent {
    // The character of the key; empty when the key has none.
    QString m_keyEquivalent;
    // Command, option, control and shift bits only.
    quint64 m_modifierMask = 0;
    // What a menu here shows: the shortcut as Qt names it (Command is Ctrl);
    // empty for a key Qt cannot name.
    QKeySequence m_keySequence;
    friend bool operator==(const MenuKeyEquivalent&, const MenuKeyEquivalent&) = default;
};
// The key equivalent of the global shortcut recorded under `name`; none when
// none is recorded.
std::optional<MenuKeyEquivalent> menuKeyEquivalentForShortcut(const QString& name);

// The identifier a system gives its import-from-device menu item.
inline constexpr const char* kImportFromDeviceMenuItemIdentifier = "NSMenuItemImportFromDeviceIdentifier";
// Whether `entry` is one of the camera-import items: that identifier, a
// phone or tablet named in its title or its represented object, or the
// titles "Take Photo", "Scan Documents" and "Add Sketch" in any letter case.
// No menu built here holds such items.
bool isContinuityCameraMenuItem(const menus::MenuEntry& entry);

} // namespace kestrup
