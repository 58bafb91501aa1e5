#pragma once

// A D-Bus daemon of the test's own, with its socket below the test's HOME,
// for the services a test fakes (a system bus, a screen saver). It stops
// when the object goes.

#include <QProcess>
#include <QString>

namespace kestrup::test {

class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon listening at `socketPath`; false when it cannot run.
    bool start(const QString& socketPath);
    // The address clients connect to; empty until started.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace kestrup::test
