#include "app/foundation/helpers/known_terminals.h"

namespace kestrup {

const QStringList& knownTerminalBundleIdentifiers() {
    static const QStringList identifiers{
        QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("kitty"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("Alacritty"),
        QStringLiteral("foot"),
        QStringLiteral("org.gnome.Console"),
        QStringLiteral("org.gnome.Terminal"),
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("xfce4-terminal"),
        systemTerminalIdentifier,
    };
    return identifiers;
}

} // namespace kestrup
