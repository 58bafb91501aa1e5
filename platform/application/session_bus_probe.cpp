#include "platform/application/session_bus_probe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrup::instance {

namespace {

using Status = SessionBusProbe::Status;

struct UnixAddress {
    QByteArray name;
    bool abstract = false;
};

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The socket of one "unix:" entry of an address list; none for the other
// transports and for the keys only a server uses (tmpdir, dir, runtime).
std::optional<UnixAddress> unixAddress(const QString& entry) {
    if (!entry.startsWith(QLatin1String("unix:")))
        return std::nullopt;
    const QStringList pairs = entry.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringView key = QStringView(pair).left(equals);
        // Values of D-Bus addresses are percent-escaped.
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1).toUtf8());
        if (key == QLatin1String("path"))
            return UnixAddress{value, false};
        if (key == QLatin1String("abstract"))
            return UnixAddress{value, true};
    }
    return std::nullopt;
}

class Socket {
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

struct Outcome {
    Status status;
    QString error;
};

// Waits until the socket is ready for `events`; false when the deadline
// passed first. Errors and hang-ups count as ready: the next call reports them.
bool waitUntilReady(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return false;
        pollfd entry{fd, events, 0};
        const int n = ::poll(&entry, 1, int(qMin<qint64>(remaining, INT_MAX)));
        if (n > 0 || (n < 0 && errno != EINTR))
            return true;
    }
}

std::optional<Outcome> connectTo(int fd, const UnixAddress& address, const QDeadlineTimer& deadline) {
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    const qsizetype offset = address.abstract ? 1 : 0;
    if (address.name.isEmpty() || offset + address.name.size() >= qsizetype(sizeof socketAddress.sun_path))
        return Outcome{Status::unreachable, QStringLiteral("unusable socket address")};
    std::memcpy(socketAddress.sun_path + offset, address.name.constData(), size_t(address.name.size()));
    // An abstract name is exactly its bytes; a path ends with its zero byte.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + address.name.size() +
                                       (address.abstract ? 0 : 1));

    for (;;) {
        // A blocking connect waits for room in a full listen queue, at most
        // this long; it then fails with EAGAIN.
        const qint64 remaining = qMax<qint64>(1, deadline.remainingTime());
        timeval timeout{time_t(remaining / 1000), suseconds_t((remaining % 1000) * 1000)};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0)
            return std::nullopt;
        const int error = errno;
        if (error == EINTR && !deadline.hasExpired())
            continue;
        if (error == EAGAIN || error == EINTR)
            return Outcome{Status::noAnswer, QStringLiteral("the bus accepts no connection")};
        return Outcome{Status::unreachable, errnoText(error)};
    }
}

std::optional<Outcome> sendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitUntilReady(fd, POLLOUT, deadline))
                return Outcome{Status::noAnswer, QStringLiteral("the bus takes nothing in")};
            continue;
        }
        return Outcome{Status::unreachable, errnoText(errno)};
    }
    return std::nullopt;
}

// Reads into `buffer` until `complete` holds for it.
template <typename Complete>
std::optional<Outcome> receiveUntil(int fd, QByteArray& buffer, Complete complete,
                                    const QDeadlineTimer& deadline) {
    char chunk[512];
    while (!complete(buffer)) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, n);
            continue;
        }
        if (n == 0)
            return Outcome{Status::unreachable, QStringLiteral("the bus closed the connection")};
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Outcome{Status::unreachable, errnoText(errno)};
        if (!waitUntilReady(fd, POLLIN, deadline))
            return Outcome{Status::noAnswer, {}};
    }
    return std::nullopt;
}

// org.freedesktop.DBus.Hello as a little-endian message with serial 1.
QByteArray helloMessage() {
    QByteArray m;
    const auto align = [&m](qsizetype n) {
        while (m.size() % n)
            m.append('\0');
    };
    const auto uint32 = [&m, &align](quint32 value) {
        align(4);
        char bytes[4];
        qToLittleEndian(value, bytes);
        m.append(bytes, 4);
    };
    const auto field = [&m, &align, &uint32](char code, char signature, const QByteArray& value) {
        align(8);
        m.append(code);
        m.append('\1');
        m.append(signature);
        m.append('\0');
        uint32(quint32(value.size()));
        m.append(value);
        m.append('\0');
    };
    m.append('l');  // little endian
    m.append('\1'); // method call
    m.append('\0'); // no flags
    m.append('\1'); // protocol version
    uint32(0);      // no body
    uint32(1);      // serial
    const qsizetype lengthAt = m.size();
    uint32(0); // length of the header fields, filled in below
    const qsizetype fieldsStart = m.size();
    field(1, 'o', QByteArrayLiteral("/org/freedesktop/DBus"));
    field(6, 's', QByteArrayLiteral("org.freedesktop.DBus"));
    field(2, 's', QByteArrayLiteral("org.freedesktop.DBus"));
    field(3, 's', QByteArrayLiteral("Hello"));
    qToLittleEndian(quint32(m.size() - fieldsStart), m.data() + lengthAt);
    align(8);
    return m;
}

Outcome probe(const UnixAddress& address, const QDeadlineTimer& deadline) {
    const Socket socket;
    if (socket.fd() < 0)
        return {Status::unreachable, errnoText(errno)};
    if (const auto failed = connectTo(socket.fd(), address, deadline))
        return *failed;
    ::fcntl(socket.fd(), F_SETFL, ::fcntl(socket.fd(), F_GETFL) | O_NONBLOCK);

    const QByteArray uid = QByteArray::number(uint(::geteuid())).toHex();
    if (const auto failed =
            sendAll(socket.fd(), QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", deadline))
        return *failed;
    QByteArray line;
    if (const auto failed = receiveUntil(
            socket.fd(), line, [](const QByteArray& b) { return b.contains("\r\n"); }, deadline))
        return *failed;
    // A bus that turns this mechanism down still answers; the D-Bus library
    // may know another one.
    if (!line.startsWith("OK "))
        return {Status::answered, {}};

    if (const auto failed = sendAll(socket.fd(), QByteArrayLiteral("BEGIN\r\n") + helloMessage(), deadline))
        return *failed;
    // The first message the bus sends is its reply to Hello; its fixed
    // header is enough to know that the bus works.
    QByteArray reply;
    if (const auto failed = receiveUntil(
            socket.fd(), reply, [](const QByteArray& b) { return b.size() >= 16; }, deadline))
        return *failed;
    return {Status::answered, {}};
}

} // namespace

SessionBusProbe probeBusAddress(const QString& address, int timeoutMs) {
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    SessionBusProbe result;
    // Tried in order, as the D-Bus library does, while the entries are ones
    // this probe understands.
    const QStringList entries = address.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const std::optional<UnixAddress> socketAddress = unixAddress(entry);
        if (!socketAddress)
            return {Status::notProbed, {}};
        const Outcome outcome = probe(*socketAddress, deadline);
        result.status = outcome.status;
        result.error = outcome.error;
        if (outcome.status != Status::unreachable)
            break;
    }
    if (result.status == Status::noAnswer)
        result.error = QStringLiteral("no answer within %1 seconds%2")
                           .arg(double(timeoutMs) / 1000.0)
                           .arg(result.error.isEmpty() ? QString() : QStringLiteral(": ") + result.error);
    return result;
}

SessionBusProbe probeSessionBus(int timeoutMs) {
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString socket = QDir(runtime).filePath(QStringLiteral("bus"));
        if (runtime.isEmpty() || !QFileInfo(socket).exists())
            return {};
        address =
            QStringLiteral("unix:path=") + QString::fromLatin1(QFile::encodeName(socket).toPercentEncoding());
    }
    return probeBusAddress(address, timeoutMs);
}

} // namespace kestrup::instance
