#include "app/dock/permission_check_flags.h"

#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

bool storedFlag(const char* key) {
    return Defaults::standard().boolObject(QString::fromLatin1(key)).value_or(false);
}

} // namespace

PermissionCheckState& permissionCheckState() {
    static PermissionCheckState state;
    return state;
}

bool storedAccessibilityCheckPassed() {
    return storedFlag(kPermsAccessibilityCheckPassedPref);
}

bool storedAppleEventsCheckPassed() {
    return storedFlag(kPermsAppleEventsCheckPassedPref);
}

void markAccessibilityCheckPassed() {
    permissionCheckState().m_permsAccessibilityCheckPassed = true;
    Defaults::standard().set(QString::fromLatin1(kPermsAccessibilityCheckPassedPref), true);
}

void markAppleEventsCheckPassed() {
    permissionCheckState().m_permsAppleEventsCheckPassed = true;
    Defaults::standard().set(QString::fromLatin1(kPermsAppleEventsCheckPassedPref), true);
}

} // namespace kestrup
