#pragma once

// One global keyboard shortcut: a key given by its Mac virtual key code and
// a set of Carbon modifier bits, the form the settings store under
// "shortcut.<name>" as the text {"carbonKeyCode": N, "carbonModifiers": M}
// (the Bool false stores "no shortcut"). Command is Qt's Ctrl, Option is Alt,
// Control is Meta.

#include <QString>
#include <QVariant>
#include <Qt>

#include <optional>

namespace kestrup {

inline constexpr quint32 kCarbonCommandKey = 0x100;
inline constexpr quint32 kCarbonShiftKey = 0x200;
inline constexpr quint32 kCarbonOptionKey = 0x800;
inline constexpr quint32 kCarbonControlKey = 0x1000;

struct GlobalShortcut {
    quint32 m_keyCode = 0;
    quint32 m_modifiers = 0;

    // The stored text; none unless it is a JSON object with both numbers,
    // whole, the key code within 0...65535 and the modifiers not negative.
    static std::optional<GlobalShortcut> fromJson(const QString& text);
    QString toJson() const;

    Qt::KeyboardModifiers qtModifiers() const;
    // The X keysym of the key; none when the key code is not in the table.
    std::optional<quint32> keysym() const;
    // "Ctrl+Alt+Meta+X", for the log.
    QString description() const;

    bool operator==(const GlobalShortcut& other) const = default;
};

// The X keysym of a Mac virtual key code: letters, digits, F1 to F20, the
// punctuation keys, the arrows and Space, Return, Escape, Tab, Delete,
// Forward Delete, Home, End, Page Up and Page Down.
std::optional<quint32> keysymForMacKeyCode(quint32 keyCode);
// The key's name on the keyboard ("X", "F5", "Space"); empty outside the table.
QString keyNameForMacKeyCode(quint32 keyCode);

// What a stored value says: nothing stored (or a value that is not a
// shortcut, which counts as nothing stored) gives `fallback`; the Bool false
// gives no shortcut.
std::optional<GlobalShortcut> storedShortcut(const QVariant& stored, const GlobalShortcut& fallback);

} // namespace kestrup
