#pragma once

// The modifier keys of drags and drops. The shelves' rules name the keys of
// the original keyboard; in drags Linux conventions hold instead, and this
// is the one place that maps them: Command (move) is Shift, Option (copy) is
// Ctrl, Control is Alt.

#include <QFlags>
#include <Qt>

#include <optional>

namespace kestrup::input {

struct DragModifiers {
    bool m_command = false; // move
    bool m_option = false;  // copy
    bool m_control = false;
    bool operator==(const DragModifiers&) const = default;
};

DragModifiers dragModifiers(Qt::KeyboardModifiers modifiers);

// The keys held now, as a drag reads them.
DragModifiers currentDragModifiers();

// Tests set the keys held; none reads the keyboard again.
void setKeyboardModifiersForTesting(std::optional<Qt::KeyboardModifiers> modifiers);

} // namespace kestrup::input
