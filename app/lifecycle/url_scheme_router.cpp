#include "app/lifecycle/url_scheme_router.h"

#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/surface/outside_surface.h"
#include "platform/syslog/system_log.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrlQuery>

namespace kestrup {

namespace {

const QString prefix = QStringLiteral("Kestrup Finder Sync Extension: ");

bool debugMode() {
    return settingValues().debugModeKey.get();
}

// These lines go to the system log itself, so the ones written always appear
// with debug mode off.
void writeAlways(const QString& message) {
    syslog::write(syslog::programSubsystem, QStringLiteral("requests"), message);
}

void writeInDebugMode(const QString& message) {
    if (debugMode())
        writeAlways(message);
}

// The scheme as the sender wrote it: QUrl would lower-case it, and only the
// exact spelling is the program's own.
QString rawScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QList<std::pair<QString, QString>> queryItems(const QUrl& url) {
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

std::optional<QString> firstValue(const QList<std::pair<QString, QString>>& items, const QString& name) {
    for (const auto& [key, value] : items) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

bool isWebLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

struct ExpectedCallbacks {
    QMutex mutex;
    QSet<QString> paths;
};

ExpectedCallbacks& expectedCallbacks() {
    static ExpectedCallbacks registry;
    return registry;
}

} // namespace

void expectUploadCallback(const QString& path) {
    ExpectedCallbacks& registry = expectedCallbacks();
    QMutexLocker lock(&registry.mutex);
    registry.paths.insert(path);
}

bool isUploadCallbackExpected(const QString& path) {
    ExpectedCallbacks& registry = expectedCallbacks();
    QMutexLocker lock(&registry.mutex);
    return registry.paths.contains(path);
}

UrlSchemeRouter::UrlSchemeRouter(UrlRouteActions& actions)
    : m_actions(actions), m_payloadReader(*this), m_lifetime(std::make_shared<int>(0)) {}

void UrlSchemeRouter::handleOpenedURLs(const QStringList& urls) {
    writeInDebugMode(prefix + QStringLiteral("AppDelegate 2: URLs: [") + urls.join(QStringLiteral(", ")) +
                     QLatin1Char(']'));
    for (const QString& text : urls) {
        const QString scheme = rawScheme(text);
        if (scheme == QLatin1StringView(surface::kUrlScheme)) {
            routeSchemeURL(text);
            continue;
        }
        const QUrl url(text);
        if (url.isValid() && url.isLocalFile()) {
            m_actions.addFileToFilesShelves(url);
            continue;
        }
        writeInDebugMode(prefix + QStringLiteral("Unsupported URL scheme: ") +
                         (scheme.isEmpty() ? QStringLiteral("unknown") : scheme));
    }
}

bool UrlSchemeRouter::openFile(const QString& fileName) {
    logMessage(QStringLiteral("application 1 called...filename: ") + fileName);
    writeInDebugMode(prefix + QStringLiteral("AppDelegate: filename: ") + fileName);
    handleOpenedURLs({QUrl::fromLocalFile(fileName).toString(QUrl::FullyEncoded)});
    return true;
}

void UrlSchemeRouter::routeSchemeURL(const QString& text) {
    writeInDebugMode(prefix + QStringLiteral("Received URL: ") + text);
    QString normalisedText = text;
    normalisedText.replace(QStringLiteral("kestrup://"), QStringLiteral("kestrup:///"));
    const QUrl url(normalisedText);
    if (!url.isValid()) {
        writeAlways(prefix + QStringLiteral("Failed to normalize URL: ") + text);
        return;
    }
    QString path = url.path(QUrl::FullyDecoded);
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString key = path.replace(QStringLiteral("//"), QStringLiteral("/")).trimmed();
    writeInDebugMode(QStringLiteral("KESTRUP_QUICK_ACTION_DEBUG | app.received path:%1 url:%2")
                         .arg(key, url.toString(QUrl::FullyEncoded)));

    if (key == QLatin1StringView(surface::kRouteClearFilesShelf)) {
        clearFilesShelves();
        writeInDebugMode(prefix + QStringLiteral("Executed clear-files-shelf action"));
    } else if (key == QLatin1StringView(surface::kRouteNewDropShelf)) {
        m_actions.openDefaultDropShelf();
        writeInDebugMode(prefix + QStringLiteral("Executed new-drop-shelf action"));
    } else if (key == QLatin1StringView(surface::kRouteClearDropShelf) ||
               key == QLatin1StringView(surface::kRouteClearDropShelves)) {
        m_actions.clearAllDropShelves();
        writeInDebugMode(prefix + QStringLiteral("Executed clear-drop-shelves action"));
    } else if (key == QLatin1StringView(surface::kRouteQuickActionPayload)) {
        m_payloadReader.readQuickActionPayloadFromURL(url);
    } else if (key == QLatin1StringView(surface::kRouteAdd)) {
        addFromQuery(url);
    } else if (key == QLatin1StringView(surface::kRouteAddToDropShelf) ||
               key == QLatin1StringView(surface::kRouteAddDropShelf) ||
               key == QLatin1StringView(surface::kRouteDropShelfAdd)) {
        addToDropShelfFromQuery(url);
    } else if (key == QLatin1StringView(surface::kRouteCallback)) {
        receiveCallback(url);
    } else {
        writeInDebugMode(prefix + QStringLiteral("Unknown path: ") + key);
    }
}

void UrlSchemeRouter::addFromQuery(const QUrl& url) {
    const QList<QUrl> files = fileURLsFromQuery(url);
    if (!files.isEmpty()) {
        for (const QUrl& file : files)
            addPathToFilesShelves(file.toLocalFile());
        writeInDebugMode(prefix + QStringLiteral("Executed add action for %1 file(s)").arg(files.size()));
        return;
    }
    const std::optional<QString> value = firstValue(queryItems(url), QLatin1StringView(surface::kQueryFile));
    if (value && !value->isEmpty()) {
        addPathToFilesShelves(*value);
        writeInDebugMode(prefix + QStringLiteral("Executed add action for file: ") + *value);
        return;
    }
    writeAlways(prefix + QStringLiteral("Missing or invalid file parameter for add action"));
}

void UrlSchemeRouter::addToDropShelfFromQuery(const QUrl& url) {
    const QList<QUrl> files = fileURLsFromQuery(url);
    if (files.isEmpty()) {
        writeAlways(prefix + QStringLiteral("Missing or invalid file parameter for Drop Shelf add action"));
        return;
    }
    m_actions.openDropShelfWithFiles(files);
    writeInDebugMode(prefix +
                     QStringLiteral("Executed add-to-drop-shelf action for %1 file(s)").arg(files.size()));
}

void UrlSchemeRouter::receiveCallback(const QUrl& url) {
    if (!url.hasQuery()) {
        writeAlways(prefix + QStringLiteral("Invalid callback URL - Missing query parameters"));
        return;
    }
    const auto items = queryItems(url);
    const std::optional<QString> file = firstValue(items, QLatin1StringView(surface::kQueryFile));
    const std::optional<QString> link = firstValue(items, QLatin1StringView(surface::kQueryUrl));
    if (!file || !link || file->isEmpty() || link->isEmpty()) {
        writeAlways(prefix + QStringLiteral("Missing file or URL in callback query parameters"));
        return;
    }
    // Any program may open a URL of the scheme: only an upload the program
    // started may answer, and only with a web link.
    if (!isUploadCallbackExpected(*file)) {
        writeAlways(prefix + QStringLiteral("Ignored callback for a file with no upload under way: ") +
                    *file);
        return;
    }
    if (!isWebLink(*link)) {
        writeAlways(prefix + QStringLiteral("Ignored callback whose link is not http or https, for file: ") +
                    *file);
        return;
    }
    storeUploadedLink(*file, *link);
    writeInDebugMode(prefix + QStringLiteral("Received callback - File: ") + *file +
                     QStringLiteral(", URL: ") + *link);
}

QList<QUrl> UrlSchemeRouter::fileURLsFromQuery(const QUrl& url) {
    QList<QUrl> files;
    if (!url.hasQuery())
        return files;
    QSet<QString> seen;
    for (const auto& [name, value] : queryItems(url)) {
        if (name != QLatin1StringView(surface::kQueryFile) && name != QLatin1StringView(surface::kQueryPath))
            continue;
        if (std::optional<QUrl> file = standardizedUniqueFileURL(value, seen))
            files.append(*file);
    }
    return files;
}

std::optional<QUrl> UrlSchemeRouter::standardizedUniqueFileURL(const QString& value, QSet<QString>& seen) {
    if (value.isEmpty())
        return std::nullopt;
    const QUrl parsed(value);
    const QUrl fileUrl = parsed.isValid() && parsed.isLocalFile() ? parsed : QUrl::fromLocalFile(value);
    const QString localPath = fileUrl.toLocalFile();
    if (localPath.isEmpty())
        return std::nullopt;
    const QString path = QDir::cleanPath(localPath);
    if (path.isEmpty() || seen.contains(path))
        return std::nullopt;
    seen.insert(path);
    return QUrl::fromLocalFile(path);
}

void UrlSchemeRouter::addPathToFilesShelves(const QString& path) {
    writeInDebugMode(prefix + QStringLiteral("Adding file at path: ") + path);
    m_actions.addFileToFilesShelves(QUrl::fromLocalFile(path));
}

void UrlSchemeRouter::clearFilesShelves() {
    writeInDebugMode(prefix + QStringLiteral("Clearing files shelf"));
    m_actions.clearAllFilesShelves();
}

void UrlSchemeRouter::storeUploadedLink(const QString& file, const QString& link) {
    RuntimeValues::shared().uploadedLinksByPath().insert(file, link);
    writeInDebugMode(prefix + QStringLiteral("Stored uploaded URL - File: ") + file +
                     QStringLiteral(", URL: ") + link);
    m_actions.uploadDidComplete(file, link);
    dispatch::runSoon([this, alive = std::weak_ptr<int>(m_lifetime), link]() {
        if (!alive.expired())
            copyUploadedLinkToClipboard(link);
    });
}

void UrlSchemeRouter::copyUploadedLinkToClipboard(const QString& link) {
    m_actions.setClipboardText(link);
    m_actions.showTemporaryMessage(localized(QStringLiteral("URL copied to clipboard")), 1.25);
}

} // namespace kestrup
