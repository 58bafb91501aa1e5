#pragma once

// What this system offers, as named capabilities in place of operating-system
// version tests, and the system version for the places that record or show it.
// Every capability can be switched in tests.

#include <QByteArray>
#include <QString>

#include <compare>
#include <optional>

namespace kestrup::capabilities {

enum class Capability {
    glassView,        // the system glass view: a compositing manager is running
    dockEffectView,   // never on this system
    dockFilterPasses, // never on this system
    menuItemImages,   // never on this system
};

// True when a compositing manager owns the _NET_WM_CM_S<n> selection of the
// default screen; false without an X11 display.
bool glassViewAvailable();
bool dockEffectViewAvailable();
bool dockFilterPassesAvailable();
bool menuItemImagesAvailable();
bool isAvailable(Capability capability);

// Tests force a capability on or off; std::nullopt returns it to the system's
// answer.
void setOverride(Capability capability, std::optional<bool> value);
void clearOverrides();

// --- the system version ---------------------------------------------------------

struct SystemVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    // "major.minor.patch"
    QString toString() const;
    auto operator<=>(const SystemVersion&) const = default;
};

struct OsRelease {
    SystemVersion version; // from VERSION_ID; 0.0.0 when absent
    QString prettyName;    // PRETTY_NAME; "Linux" when absent, as os-release defines
};

// VERSION_ID and PRETTY_NAME of os-release (/etc/os-release, else
// /usr/lib/os-release), read at each call.
SystemVersion systemVersion();
QString systemPrettyName();
OsRelease osRelease();

// "22.04" is 22.4.0, "12" is 12.0.0; each part is its leading digits, and a
// missing or non-numeric part is 0.
SystemVersion parseVersion(const QString& text);
// The KEY=value lines of an os-release file, with shell-style quoting.
OsRelease parseOsRelease(const QByteArray& contents);

// Tests read another file in place of the system's; empty restores the
// system's.
void setOsReleaseFile(const QString& path);

} // namespace kestrup::capabilities
