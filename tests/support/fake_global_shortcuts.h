#pragma once

// A global shortcut registry for tests: it records handlers, enabled states
// and reloads, and `press(name)` calls a name's handler as a release of its
// keys would. Install it with `install()`; the destructor puts the system's
// registry back.

#include "platform/hotkeys/global_shortcut_registry.h"

#include <QHash>
#include <QSet>

namespace kestrup::test {

class FakeGlobalShortcuts : public GlobalShortcutRegistry {
public:
    ~FakeGlobalShortcuts() override;
    void install();
    void uninstall();

    // Calls the handler of `name` when it has one and is enabled; returns
    // whether it did.
    bool press(const QString& name);
    bool hasHandler(const QString& name) const { return bool(m_handlers.value(name)); }
    int reloadCount() const { return m_reloads; }
    // The combination `shortcut(name)` answers; by default the name's default.
    void setShortcut(const QString& name, const std::optional<GlobalShortcut>& shortcut);

    void setHandler(const QString& name, Handler handler) override;
    void setEnabled(const QString& name, bool enabled) override;
    bool isEnabled(const QString& name) const override { return !m_disabled.contains(name); }
    std::optional<GlobalShortcut> shortcut(const QString& name) const override;
    void reload() override { ++m_reloads; }

private:
    bool m_installed = false;
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_disabled;
    QHash<QString, std::optional<GlobalShortcut>> m_shortcuts;
    int m_reloads = 0;
};

} // namespace kestrup::test
