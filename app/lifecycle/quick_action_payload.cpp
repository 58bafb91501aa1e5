#include "app/lifecycle/quick_action_payload.h"

#include "app/lifecycle/url_scheme_router.h"
#include "app/preferences/setting_values.h"
#include "platform/paths/paths.h"
#include "platform/surface/outside_surface.h"
#include "platform/syslog/system_log.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace kestrup {

namespace {

const QString trace = QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | ");

void writeAlways(const QString& message, syslog::Type type = syslog::Type::defaultType) {
    syslog::write(syslog::programSubsystem, QStringLiteral("requests"), message, type);
}

void writeInDebugMode(const QString& message) {
    if (settingValues().debugModeKey.get())
        writeAlways(message);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

struct Payload {
    QString actionPath;
    QList<QUrl> files;
};

// Why a payload was not read. A refusal is a file that must not be read at
// all and is logged always; a plain failure (already gone, not a payload) is
// a trace line only.
struct ReadFailure {
    QString error;
    bool refused = false;
};

std::optional<Payload> decode(const QByteArray& data, QString& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    const QString wrongFormat =
        QStringLiteral("The data couldn't be read because it isn't in the correct format.");
    if (parseError.error != QJsonParseError::NoError) {
        error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = wrongFormat;
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue action = object.value(QLatin1StringView(surface::kPayloadActionPathMember));
    const QJsonValue files = object.value(QLatin1StringView(surface::kPayloadFilesMember));
    if (!action.isString() || !files.isArray()) {
        error = wrongFormat;
        return std::nullopt;
    }
    Payload payload{action.toString(), {}};
    for (const QJsonValue& entry : files.toArray()) {
        if (!entry.isString()) {
            error = wrongFormat;
            return std::nullopt;
        }
        payload.files.append(QUrl::fromLocalFile(QDir::cleanPath(entry.toString())));
    }
    return payload;
}

bool isDropShelfAction(const QString& action) {
    return action == QLatin1StringView(surface::kRouteAddToDropShelf) ||
           action == QLatin1StringView(surface::kRouteAddDropShelf) ||
           action == QLatin1StringView(surface::kRouteDropShelfAdd);
}

} // namespace

QuickActionPayloadReader::QuickActionPayloadReader(UrlSchemeRouter& router) : m_router(router) {}

QString QuickActionPayloadReader::payloadFolder() {
    return paths::runtime() + QLatin1Char('/') + QLatin1StringView(surface::kPayloadFolder);
}

void QuickActionPayloadReader::readQuickActionPayloadFromNotification(const QVariantMap& userInfo) {
    const QVariant value = userInfo.value(QLatin1StringView(surface::kPayloadArgumentKey));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
        writeInDebugMode(trace + QStringLiteral("app.notification.payload.missing"));
        return;
    }
    const QString path = value.toString();
    writeInDebugMode(trace + QStringLiteral("app.notification.received payload:") + path);
    processQuickActionPayloadFile(path, QStringLiteral("notification"));
}

void QuickActionPayloadReader::readQuickActionPayloadFromURL(const QUrl& url) {
    QString path;
    if (url.hasQuery()) {
        for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            if (name == QLatin1StringView(surface::kQueryPayload)) {
                path = value;
                break;
            }
        }
    }
    if (path.isEmpty()) {
        writeInDebugMode(trace + QStringLiteral("app.payload.missing"));
        return;
    }
    processQuickActionPayloadFile(path, QStringLiteral("url"));
}

void QuickActionPayloadReader::processQuickActionPayloadFile(const QString& path, const QString& source) {
    const auto fail = [&path](const ReadFailure& failure) {
        if (failure.refused)
            writeAlways(QStringLiteral("Refused the quick-action payload %1: %2").arg(path, failure.error),
                        syslog::Type::error);
        writeInDebugMode(trace +
                         QStringLiteral("app.payload.failed path:%1 error:%2").arg(path, failure.error));
    };

    // The payload names a file of the payload folder and nothing else: the
    // folder is checked first, then the file is opened inside it without
    // following a link and without waiting on a pipe.
    const QFileInfo info(path);
    const QString folder = QFileInfo(payloadFolder()).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!info.isAbsolute() || folder.isEmpty() || parent != folder) {
        fail({QStringLiteral("the file is not in the payload folder"), true});
        return;
    }
    const Descriptor folderFd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat folderStat {};
    if (!folderFd.isOpen() || ::fstat(folderFd.get(), &folderStat) != 0 || folderStat.st_uid != ::geteuid() ||
        (folderStat.st_mode & 07777) != surface::kPayloadFolderMode) {
        fail({QStringLiteral("the payload folder is not private to the user"), true});
        return;
    }
    const QByteArray name = QFile::encodeName(info.fileName());
    const Descriptor fileFd(
        ::openat(folderFd.get(), name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fileFd.isOpen()) {
        const int error = errno;
        fail({QString::fromLocal8Bit(std::strerror(error)), error != ENOENT});
        return;
    }
    struct stat fileStat {};
    if (::fstat(fileFd.get(), &fileStat) != 0 || !S_ISREG(fileStat.st_mode)) {
        fail({QStringLiteral("not a regular file"), true});
        return;
    }
    if (fileStat.st_uid != ::geteuid()) {
        fail({QStringLiteral("not owned by the user"), true});
        return;
    }
    if (fileStat.st_size > surface::kPayloadMaxBytes) {
        fail({QStringLiteral("larger than %1 bytes").arg(surface::kPayloadMaxBytes), true});
        return;
    }
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fileFd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            fail({QString::fromLocal8Bit(std::strerror(errno)), false});
            return;
        }
        if (count == 0)
            break;
        data.append(buffer, count);
        if (data.size() > surface::kPayloadMaxBytes) {
            fail({QStringLiteral("larger than %1 bytes").arg(surface::kPayloadMaxBytes), true});
            return;
        }
    }

    QString error;
    const std::optional<Payload> payload = decode(data, error);
    if (!payload) {
        fail({error, false});
        return;
    }
    writeInDebugMode(trace + QStringLiteral("app.payload.loaded source:%1 action:%2 files:%3")
                                 .arg(source, payload->actionPath)
                                 .arg(payload->files.size()));
    if (payload->actionPath == QLatin1StringView(surface::kRouteAdd)) {
        for (const QUrl& file : payload->files)
            m_router.addPathToFilesShelves(file.toLocalFile());
        writeInDebugMode(trace +
                         QStringLiteral("app.payload.add.completed files:%1").arg(payload->files.size()));
    } else if (isDropShelfAction(payload->actionPath)) {
        if (payload->files.isEmpty()) {
            writeInDebugMode(trace + QStringLiteral("app.payload.dropShelf.empty"));
        } else {
            m_router.actions().openDropShelfWithFiles(payload->files);
            writeInDebugMode(
                trace +
                QStringLiteral("app.payload.dropShelf.completed files:%1").arg(payload->files.size()));
        }
    } else {
        writeInDebugMode(trace + QStringLiteral("app.payload.unknown action:") + payload->actionPath);
    }
    // A failure to delete changes nothing for the user.
    ::unlinkat(folderFd.get(), name.constData(), 0);
}

} // namespace kestrup
