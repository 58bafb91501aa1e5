#pragma once

// Launch at login. The desktop starts the program at login when an XDG
// autostart entry for it exists: "$XDG_CONFIG_HOME/autostart/<desktop-file
// id>.desktop". The settings make that entry match their switch on every
// pass, so the file is written or removed only when it differs from what the
// switch asks for.

#include <QByteArray>
#include <QString>

namespace kestrup {

class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;
    // Whether the program is registered to start at login.
    virtual bool isEnabled() const = 0;
    // Makes the registration match `enabled`. False when the entry could not
    // be written or removed (an "Error:" line says why).
    virtual bool setEnabled(bool enabled) = 0;
};

class XdgAutostartEntry : public LaunchAtLogin {
public:
    // `executable` is the program the entry starts; empty means the running
    // executable.
    explicit XdgAutostartEntry(const QString& executable = {});

    // The entry's path, from the environment at each call.
    static QString entryPath();
    // The entry's exact contents.
    QByteArray contents() const;

    // True when the entry exists, whatever it holds: the desktop starts the
    // program from any entry of that name.
    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;

    // How many times this object wrote or removed the entry.
    int changeCount() const { return m_changeCount; }

private:
    QString m_executable;
    int m_changeCount = 0;
};

// The registration the program uses.
LaunchAtLogin& launchAtLogin();

// The Exec value that runs `program` with no arguments: quoted and escaped as
// the desktop-entry rules ask, so any path survives.
QString desktopEntryExecValue(const QString& program);

} // namespace kestrup
