#include "platform/input/drag_modifiers.h"

#include <QGuiApplication>

namespace kestrup::input {

namespace {

std::optional<Qt::KeyboardModifiers>& testModifiers() {
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}

} // namespace

DragModifiers dragModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

DragModifiers currentDragModifiers() {
    if (testModifiers())
        return dragModifiers(*testModifiers());
    // The keys as they are now, not as the last event delivered left them:
    // a drop may come long after the last key event this program saw.
    return dragModifiers(QGuiApplication::queryKeyboardModifiers());
}

void setKeyboardModifiersForTesting(std::optional<Qt::KeyboardModifiers> modifiers) {
    testModifiers() = modifiers;
}

} // namespace kestrup::input
