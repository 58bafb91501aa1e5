#include "platform/capabilities/capabilities.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QList>

#include <array>
#include <cstdlib>
#include <mutex>

#include <xcb/xcb.h>

// After xcb: the Qt header only declares the connection type.
#include <QtGui/qguiapplication_platform.h>

namespace kestrup::capabilities {

namespace {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

std::array<std::optional<bool>, 4>& overrides() {
    static std::array<std::optional<bool>, 4> values;
    return values;
}

QString& osReleaseFile() {
    static QString path;
    return path;
}

std::optional<bool> overrideFor(Capability capability) {
    std::lock_guard guard(lock());
    return overrides()[size_t(capability)];
}

// Asks the X server whether the compositing manager selection of the default
// screen has an owner, on the connection Qt already has.
bool compositingManagerRunning() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return false;
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);

    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atomReply)
        return false;
    const xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    // An atom nobody ever interned cannot name an owned selection.
    if (atom == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* ownerReply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
    if (!ownerReply)
        return false;
    const bool owned = ownerReply->owner != XCB_NONE;
    std::free(ownerReply);
    return owned;
}

// One os-release value: double quotes with backslash escapes, single quotes
// taken literally, or a bare word.
QString unquote(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    QByteArray out;
    char quote = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote != '\'' && c == '\\' && i + 1 < value.size()) {
            out += value.at(++i);
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

QByteArray readOsRelease() {
    QString custom;
    {
        std::lock_guard guard(lock());
        custom = osReleaseFile();
    }
    const QStringList candidates = custom.isEmpty() ? QStringList{QStringLiteral("/etc/os-release"),
                                                                  QStringLiteral("/usr/lib/os-release")}
                                                    : QStringList{custom};
    for (const QString& path : candidates) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return QByteArray();
}

} // namespace

bool isAvailable(Capability capability) {
    if (const std::optional<bool> forced = overrideFor(capability))
        return *forced;
    switch (capability) {
    case Capability::glassView:
        return compositingManagerRunning();
    case Capability::dockEffectView:
    case Capability::dockFilterPasses:
    case Capability::menuItemImages:
        return false;
    }
    return false;
}

bool glassViewAvailable() {
    return isAvailable(Capability::glassView);
}

bool dockEffectViewAvailable() {
    return isAvailable(Capability::dockEffectView);
}

bool dockFilterPassesAvailable() {
    return isAvailable(Capability::dockFilterPasses);
}

bool menuItemImagesAvailable() {
    return isAvailable(Capability::menuItemImages);
}

void setOverride(Capability capability, std::optional<bool> value) {
    std::lock_guard guard(lock());
    overrides()[size_t(capability)] = value;
}

void clearOverrides() {
    std::lock_guard guard(lock());
    overrides().fill(std::nullopt);
}

QString SystemVersion::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

SystemVersion parseVersion(const QString& text) {
    int parts[3] = {0, 0, 0};
    const QStringList pieces = text.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < pieces.size() && i < 3; ++i) {
        const QString& piece = pieces.at(i);
        qsizetype digits = 0;
        while (digits < piece.size() && piece.at(digits).isDigit() && piece.at(digits).unicode() < 128)
            ++digits;
        bool ok = false;
        const int value = piece.left(digits).toInt(&ok);
        parts[i] = ok ? value : 0;
    }
    return SystemVersion{parts[0], parts[1], parts[2]};
}

OsRelease parseOsRelease(const QByteArray& contents) {
    QHash<QByteArray, QString> values;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        values.insert(line.left(equals).trimmed(), unquote(line.mid(equals + 1)));
    }
    OsRelease release;
    release.version = parseVersion(values.value("VERSION_ID"));
    release.prettyName = values.value("PRETTY_NAME");
    if (release.prettyName.isEmpty())
        release.prettyName = QStringLiteral("Linux");
    return release;
}

OsRelease osRelease() {
    return parseOsRelease(readOsRelease());
}

SystemVersion systemVersion() {
    return osRelease().version;
}

QString systemPrettyName() {
    return osRelease().prettyName;
}

void setOsReleaseFile(const QString& path) {
    std::lock_guard guard(lock());
    osReleaseFile() = path;
}

} // namespace kestrup::capabilities
