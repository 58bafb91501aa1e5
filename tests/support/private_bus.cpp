#include "tests/support/private_bus.h"

#include "tests/support/kestrup_test.h"

namespace kestrup::test {

PrivateBus::~PrivateBus() {
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

bool PrivateBus::start(const QString& socketPath) {
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1"),
                                                   QStringLiteral("--address=unix:path=") + socketPath});
    if (!m_daemon.waitForStarted(5000))
        return false;
    if (!waitUntil([this] { return m_daemon.canReadLine(); }, 10)) {
        qWarning("%s", m_daemon.readAllStandardError().constData());
        return false;
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    return !m_address.isEmpty();
}

} // namespace kestrup::test
