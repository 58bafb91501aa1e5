#pragma once

// The global keyboard-shortcut registry: the program's named shortcuts, each
// with a default key combination, the combination the user stored under
// "shortcut.<name>" in the program's defaults, and a handler called when the
// shortcut is released anywhere on the desktop. On X11 a shortcut is a key
// grab on the root window; where it cannot be had (another program holds
// it, no X11) one "not available" line says so and the program goes on.
//
// Code reaches it through `GlobalShortcutRegistry::shared()`, which tests
// replace with a fake (tests/support/fake_global_shortcuts.h). Main thread
// only.

#include "platform/hotkeys/global_shortcut.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

inline constexpr QLatin1StringView kShowHideShortcutName{"appKsShowHideKestrup"};
inline constexpr QLatin1StringView kExpandCollapseShortcutName{"appKsExpandCollapseKestrup"};

class GlobalShortcutRegistry {
public:
    using Handler = std::function<void()>;

    // The registry in use: the system's, or the one installed for tests.
    static GlobalShortcutRegistry& shared();
    // Installs `registry` (not owned) in place of the system's; null puts
    // the system's back.
    static void setSharedForTesting(GlobalShortcutRegistry* registry);

    // Every name of the program's shortcuts, in order.
    static QStringList names();
    // A name's default combination; none for a name not in `names()`.
    static std::optional<GlobalShortcut> defaultShortcut(const QString& name);
    // The defaults key of a name's stored combination.
    static QString settingsKey(const QString& name);

    virtual ~GlobalShortcutRegistry() = default;

    // The handler called on the release of the shortcut; a null handler
    // removes it (and with it the grab).
    virtual void setHandler(const QString& name, Handler handler) = 0;
    // A disabled shortcut is not grabbed and calls nothing. Names start enabled.
    virtual void setEnabled(const QString& name, bool enabled) = 0;
    virtual bool isEnabled(const QString& name) const = 0;
    // The combination in use: the stored one, else the default; none when
    // the user removed it.
    virtual std::optional<GlobalShortcut> shortcut(const QString& name) const = 0;
    // Reads the stored combinations again and grabs what changed.
    virtual void reload() = 0;
};

// The system's registry: X11 key grabs when Qt runs on xcb, otherwise one
// that only says its shortcuts are not available.
std::unique_ptr<GlobalShortcutRegistry> createSystemGlobalShortcutRegistry();

} // namespace kestrup
