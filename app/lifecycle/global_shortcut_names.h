#pragma once

// The names of the two system-wide shortcuts and their keys when the user
// has set none. Command is Qt's Control, Option is Alt, Control is Meta.

#include <QKeySequence>
#include <QLatin1String>

namespace kestrup::globalshortcuts {

// The registry's names; the settings keep each under "shortcut." and its name.
inline constexpr QLatin1String appKsShowHideKestrup{"appKsShowHideKestrup"};
inline constexpr QLatin1String appKsExpandCollapseKestrup{"appKsExpandCollapseKestrup"};

// Stored as {"carbonKeyCode": <code>, "carbonModifiers": <mask>}: Command,
// Option and Control together are 0x1900.
inline constexpr int kShortcutCommandOptionControlModifiers = 0x1900;
inline constexpr int kShowHideKestrupDefaultKeyCode = 7;        // X
inline constexpr int kExpandCollapseKestrupDefaultKeyCode = 14; // E

inline QKeySequence showHideKestrupDefaultKeys() {
    return QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::Key_X);
}
inline QKeySequence expandCollapseKestrupDefaultKeys() {
    return QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::Key_E);
}

} // namespace kestrup::globalshortcuts
