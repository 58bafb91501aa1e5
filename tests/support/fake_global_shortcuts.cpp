#include "tests/support/fake_global_shortcuts.h"

namespace kestrup::test {

FakeGlobalShortcuts::~FakeGlobalShortcuts() {
    uninstall();
}

void FakeGlobalShortcuts::install() {
    GlobalShortcutRegistry::setSharedForTesting(this);
    m_installed = true;
}

void FakeGlobalShortcuts::uninstall() {
    if (!m_installed)
        return;
    GlobalShortcutRegistry::setSharedForTesting(nullptr);
    m_installed = false;
}

bool FakeGlobalShortcuts::press(const QString& name) {
    const Handler handler = m_handlers.value(name);
    if (!handler || !isEnabled(name))
        return false;
    handler();
    return true;
}

void FakeGlobalShortcuts::setShortcut(const QString& name, const std::optional<GlobalShortcut>& shortcut) {
    m_shortcuts.insert(name, shortcut);
}

void FakeGlobalShortcuts::setHandler(const QString& name, Handler handler) {
    m_handlers.insert(name, std::move(handler));
}

void FakeGlobalShortcuts::setEnabled(const QString& name, bool enabled) {
    if (enabled)
        m_disabled.remove(name);
    else
        m_disabled.insert(name);
}

std::optional<GlobalShortcut> FakeGlobalShortcuts::shortcut(const QString& name) const {
    const auto found = m_shortcuts.constFind(name);
    return found != m_shortcuts.cend() ? *found : defaultShortcut(name);
}

} // namespace kestrup::test
