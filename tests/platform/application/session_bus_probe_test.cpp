#include "platform/application/session_bus_probe.h"

#include "tests/support/kestrup_test.h"

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace kestrup {
namespace {

using Status = instance::SessionBusProbe::Status;

// A bus that takes one client and plays a part: answers its first line with
// `reply` (nothing when empty) and then stays silent until the client goes,
// or hangs up at once.
class ScriptedBus {
public:
    ScriptedBus(const QString& path, const QByteArray& reply, bool hangUp = false) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << std::strerror(errno);
        EXPECT_EQ(::listen(m_listener, 4), 0);
        m_thread = std::thread([listener = m_listener, reply, hangUp]() {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            if (!hangUp) {
                QByteArray received;
                char chunk[256];
                ssize_t n = 0;
                while (!received.contains("\r\n") && (n = ::recv(client, chunk, sizeof chunk, 0)) > 0)
                    received.append(chunk, n);
                if (!reply.isEmpty())
                    ::send(client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
                while (::recv(client, chunk, sizeof chunk, 0) > 0) {
                }
            }
            ::close(client);
        });
    }
    ~ScriptedBus() {
        ::shutdown(m_listener, SHUT_RDWR); // ends an accept still waiting
        m_thread.join();
        ::close(m_listener);
    }

private:
    int m_listener = -1;
    std::thread m_thread;
};

class SessionBusProbeTest : public test::KestrupTest {
protected:
    QString socketPath() { return makePath(QStringLiteral("a bus/socket")); }
    static QString addressOf(const QString& path) {
        return QStringLiteral("unix:path=") +
               QString::fromLatin1(QFile::encodeName(path).toPercentEncoding("/"));
    }
};

TEST_F(SessionBusProbeTest, BusThatDoesNotFinishTheGreetingIsGivenUpAtTheDeadline) {
    const struct {
        const char* name;
        QByteArray reply;
        bool hangUp;
        Status expected;
    } cases[] = {
        {"never answers", {}, false, Status::noAnswer},
        {"authenticates, never answers Hello", "OK 0123456789abcdef0123456789abcdef\r\n", false,
         Status::noAnswer},
        {"turns the mechanism down", "REJECTED DBUS_COOKIE_SHA1\r\n", false, Status::answered},
        {"hangs up", {}, true, Status::unreachable},
    };
    for (const auto& c : cases) {
        const QString path = socketPath();
        QFile::remove(path);
        const ScriptedBus bus(path, c.reply, c.hangUp);
        // Where the bus does answer, the probe ends with its answer, long
        // before this deadline.
        const int timeoutMs = c.expected == Status::noAnswer ? 300 : 10000;
        const instance::SessionBusProbe probe = instance::probeBusAddress(addressOf(path), timeoutMs);
        EXPECT_EQ(probe.status, c.expected) << c.name << ": " << probe.error.toStdString();
        if (c.expected == Status::noAnswer) {
            EXPECT_TRUE(probe.error.startsWith(QLatin1String("no answer within 0.3 seconds"))) << c.name;
        }
    }
}

TEST_F(SessionBusProbeTest, AddressesAreTriedInOrderWhileTheyAreUnixSockets) {
    const QString missing = addressOf(makePath(QStringLiteral("nothing/here")));
    EXPECT_EQ(instance::probeBusAddress(missing, 300).status, Status::unreachable);
    EXPECT_EQ(instance::probeBusAddress(QStringLiteral("tcp:host=localhost,port=1"), 300).status,
              Status::notProbed);
    EXPECT_EQ(instance::probeBusAddress(missing + QStringLiteral(";tcp:host=localhost,port=1"), 300).status,
              Status::notProbed);
    EXPECT_EQ(instance::probeBusAddress(QString(), 300).status, Status::notProbed);

    const QString path = socketPath();
    const ScriptedBus silent(path, {});
    EXPECT_EQ(instance::probeBusAddress(
                  missing + QStringLiteral(";unix:guid=1,path=") + addressOf(path).mid(10), 300)
                  .status,
              Status::noAnswer);
}

TEST_F(SessionBusProbeTest, RealBusAnswers) {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        GTEST_SKIP() << "no session bus";
    const instance::SessionBusProbe probe = instance::probeSessionBus(5000);
    EXPECT_EQ(probe.status, Status::answered) << probe.error.toStdString();
}

TEST_F(SessionBusProbeTest, WithoutAnAddressTheBusInTheRuntimeFolderIsAsked) {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const Status withoutSocket = instance::probeSessionBus(300).status;
    Status silent = Status::answered;
    {
        const ScriptedBus bus(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"), {});
        silent = instance::probeSessionBus(300).status;
    }
    if (!saved.isNull())
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    EXPECT_EQ(withoutSocket, Status::notProbed);
    EXPECT_EQ(silent, Status::noAnswer);
}

} // namespace
} // namespace kestrup
