#include "app/dock/webloc_favicon_fetcher.h"

#include "app/foundation/helpers/image_operations.h"
#include "app/foundation/helpers/webloc_favicon.h"
#include "app/foundation/log.h"
#include "app/preferences/drop_zone_config.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/files.h"
#include "platform/files/hidden_entries.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <array>

namespace kestrup {

namespace detail {

struct NetworkFaviconFetcherState {
    explicit NetworkFaviconFetcherState(double timeout) : requestTimeout(timeout) {}

    // Made on first use, on the main thread, where its replies are handled.
    QNetworkAccessManager& network() {
        if (!manager) {
            manager = std::make_unique<QNetworkAccessManager>();
            manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *manager;
    }

    const double requestTimeout;
    std::unique_ptr<QNetworkAccessManager> manager;
    // The keys of the fetches running here; main thread.
    QSet<QString> keysInFlight;
};

} // namespace detail

namespace {

using State = detail::NetworkFaviconFetcherState;

constexpr int kMaximumRedirects = 5;

// What one request brought back.
struct Response {
    int status = 0; // the HTTP status; 0 without an HTTP answer
    std::optional<QString> mimeType;
    QByteArray body;
    QString error; // why the request gave no complete answer; empty when it did
};

// What a body larger than the limit means: a failed request, or the first
// bytes are enough.
enum class SizeLimit { fail, truncate };

// One favicon fetch, passed from step to step. Steps on the main thread run
// only while the fetcher lives; when it is gone, it has released the key.
struct Fetch {
    std::weak_ptr<State> state;
    QUrl weblocURL;
    QString key;
    QString linkName;
    QUrl pageURL;
    WeblocFaviconCompletion completion;
};
using FetchPointer = std::shared_ptr<const Fetch>;

using Continuation = std::function<void(bool)>;

// Runs `step` on the main queue when the fetcher still lives.
void onMain(const FetchPointer& fetch, std::function<void()> step) {
    dispatch::runSoon([fetch, step = std::move(step)] {
        if (fetch->state.lock())
            step();
    });
}

void finish(const FetchPointer& fetch, bool success) {
    const std::shared_ptr<State> state = fetch->state.lock();
    if (!state)
        return;
    state->keysInFlight.remove(fetch->key);
    finishFaviconFetch(success, fetch->key, fetch->completion);
}

// Errors that come with the server's own answer: its status says it all.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

std::optional<QString> mimeTypeOf(const QNetworkReply& reply) {
    const QString header = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    const QString type = header.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type.isEmpty())
        return std::nullopt;
    return type;
}

// Requests `url` and hands the response to `done` on the main thread. Only
// http and https are asked for: a page must not make the program read local
// files or other schemes.
void get(State& state, const QUrl& url, qint64 limit, SizeLimit rule, std::function<void(Response)> done) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        dispatch::runSoon([done = std::move(done)] {
            Response response;
            response.error = QStringLiteral("unsupported URL");
            done(std::move(response));
        });
        return;
    }

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    QNetworkReply* reply = state.network().get(request);

    struct Transfer {
        QByteArray body;
        bool overLimit = false;
        bool timedOut = false;
        dispatch::WorkItem timer;
    };
    auto transfer = std::make_shared<Transfer>();
    const QPointer<QNetworkReply> guarded(reply);
    transfer->timer = dispatch::runAfter(state.requestTimeout, [guarded, transfer] {
        if (guarded && guarded->isRunning()) {
            transfer->timedOut = true;
            guarded->abort();
        }
    });
    // The body is read as it arrives, so that a large one is dropped as soon
    // as it passes the limit instead of being held in memory whole.
    const auto take = [reply, transfer, limit] {
        if (transfer->overLimit || transfer->timedOut)
            return;
        transfer->body += reply->read(limit + 1 - transfer->body.size());
        if (transfer->body.size() > limit) {
            transfer->overLimit = true;
            transfer->body.truncate(limit);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, limit, rule] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (rule == SizeLimit::fail && known && length > limit && !transfer->overLimit) {
            transfer->overLimit = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, transfer, take, limit, rule, done = std::move(done)] {
            transfer->timer.cancel();
            take();
            Response response;
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.mimeType = mimeTypeOf(*reply);
            if (transfer->timedOut) {
                response.error = QStringLiteral("The request timed out.");
            } else if (transfer->overLimit) {
                if (rule == SizeLimit::fail)
                    response.error = QStringLiteral("The response is larger than %1 bytes.").arg(limit);
            } else if (reply->error() != QNetworkReply::NoError &&
                       !(response.status > 0 && isStatusError(reply->error()))) {
                response.error = reply->errorString();
            }
            if (response.error.isEmpty())
                response.body = std::move(transfer->body);
            reply->deleteLater();
            done(std::move(response));
        });
}

// Writes the icon under a hidden temporary name in the link's folder, then
// moves it to the sidecar name without replacing anything there. Off the
// main thread.
bool storeFavicon(const Fetch& fetch, const QUrl& iconURL, const Response& response) {
    const QFileInfo link(fetch.weblocURL.toLocalFile());
    if (!link.exists())
        return false;
    const QString folder = link.absolutePath();
    const QString name =
        link.completeBaseName() + QLatin1Char('.') +
        faviconFileExtension(pathExtension(iconURL.path()).toLower(), response.mimeType, response.body);
    removeFaviconSidecar(fetch.weblocURL);

    const auto failed = [&fetch](const QString& description) {
        logMessage(QStringLiteral("Error saving favicon for ") + fetch.linkName + QStringLiteral(": ") +
                   description);
        return false;
    };
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".kestrup-favicon-XXXXXX")));
    if (!temporary.open() || temporary.write(response.body) != response.body.size() || !temporary.flush())
        return failed(temporary.errorString());
    const files::Result moved = files::moveItem(temporary.fileName(), QDir(folder).filePath(name));
    if (!moved)
        return failed(moved.errorText);
    temporary.setAutoRemove(false);
    // A folder whose list cannot be written keeps the icon visible; the icon
    // is stored all the same.
    files::addHiddenFileName(folder, name);
    return true;
}

bool isImage(const Response& response) {
    if (response.body.isEmpty())
        return false;
    if (response.mimeType && response.mimeType->startsWith(QLatin1String("image/")))
        return true;
    return faviconExtensionForData(response.body).has_value();
}

// Downloads the icon at `iconURL` and stores it; `done` learns whether it was
// stored.
void downloadFavicon(const FetchPointer& fetch, const QUrl& iconURL, Continuation done) {
    const std::shared_ptr<State> state = fetch->state.lock();
    if (!state)
        return;
    get(*state, iconURL, NetworkWeblocFaviconFetcher::kMaximumFaviconSize, SizeLimit::fail,
        [fetch, iconURL, done = std::move(done)](Response response) {
            if (!fetch->state.lock())
                return;
            if (!response.error.isEmpty() || response.status != 200) {
                logMessage(QStringLiteral("Error: Could not download favicon for ") + fetch->linkName +
                           QStringLiteral(": ") +
                           (response.error.isEmpty()
                                ? QStringLiteral("HTTP status code: %1").arg(response.status)
                                : response.error));
                done(false);
                return;
            }
            if (!isImage(response)) {
                logMessage(QStringLiteral("Warning: Ignoring non-image favicon response for ") +
                           fetch->linkName + QStringLiteral(": ") +
                           response.mimeType.value_or(QStringLiteral("unknown mime type")));
                done(false);
                return;
            }
            dispatch::concurrent([fetch, iconURL, response = std::move(response), done]() {
                const bool stored = storeFavicon(*fetch, iconURL, response);
                onMain(fetch, [done, stored] { done(stored); });
            });
        });
}

// The icon named by the page, searched off the main thread.
std::optional<QUrl> iconURLFromPage(const Fetch& fetch, const Response& page) {
    std::optional<QString> text;
    if (!page.body.isEmpty()) {
        // Stateful, so that a character cut off by the size limit is no error.
        QStringDecoder decoder(QStringConverter::Utf8);
        QString decoded = decoder.decode(page.body);
        if (!decoder.hasError())
            text = std::move(decoded);
    }
    if (!text) {
        logMessage(QStringLiteral("Warning: Unable to fetch HTML content for favicon lookup on ") +
                   fetch.linkName + QStringLiteral(": ") +
                   (page.error.isEmpty() ? QStringLiteral("unknown error") : page.error));
        return std::nullopt;
    }
    static const std::array<QString, 4> relWords{QStringLiteral("shortcut icon"), QStringLiteral("icon"),
                                                 QStringLiteral("apple-touch-icon"),
                                                 QStringLiteral("apple-touch-icon-precomposed")};
    for (const QString& word : relWords) {
        if (std::optional<QUrl> icon = faviconLinkURL(*text, word, fetch.pageURL))
            return icon;
    }
    logMessage(QStringLiteral("Warning: No favicon link tags found for ") + fetch.linkName);
    return std::nullopt;
}

// Looks for an icon link on the link's page and downloads that icon; the
// fetch ends with its result.
void searchPage(const FetchPointer& fetch) {
    const std::shared_ptr<State> state = fetch->state.lock();
    if (!state)
        return;
    // The page's status does not matter: an error page may name the icon too.
    get(*state, fetch->pageURL, NetworkWeblocFaviconFetcher::kMaximumPageSize, SizeLimit::truncate,
        [fetch](Response page) {
            dispatch::concurrent([fetch, page = std::move(page)] {
                const std::optional<QUrl> icon = iconURLFromPage(*fetch, page);
                onMain(fetch, [fetch, icon] {
                    if (!icon)
                        finish(fetch, false);
                    else
                        downloadFavicon(fetch, *icon, [fetch](bool stored) { finish(fetch, stored); });
                });
            });
        });
}

void start(const FetchPointer& fetch) {
    const std::optional<QUrl> root = rootFaviconURL(fetch->pageURL);
    if (!root) {
        searchPage(fetch);
        return;
    }
    downloadFavicon(fetch, *root, [fetch](bool stored) {
        if (stored)
            finish(fetch, true);
        else
            searchPage(fetch);
    });
}

} // namespace

NetworkWeblocFaviconFetcher::NetworkWeblocFaviconFetcher(double requestTimeoutSeconds)
    : m_state(std::make_shared<State>(requestTimeoutSeconds)) {}

NetworkWeblocFaviconFetcher::~NetworkWeblocFaviconFetcher() {
    for (const QString& key : std::as_const(m_state->keysInFlight))
        endFaviconFetch(key);
}

void NetworkWeblocFaviconFetcher::fetchWeblocFavicon(const QUrl& weblocURL, const QString& key,
                                                     WeblocFaviconCompletion completion) {
    if (!dispatch::isMainThread()) {
        dispatch::runSoon([weakState = std::weak_ptr<State>(m_state), this, weblocURL, key,
                           completion = std::move(completion)]() mutable {
            if (weakState.lock())
                fetchWeblocFavicon(weblocURL, key, std::move(completion));
            else
                endFaviconFetch(key);
        });
        return;
    }
    const std::optional<QUrl> target = weblocURL.isLocalFile() ? weblocTargetURL(weblocURL) : std::nullopt;
    const QString scheme = target ? target->scheme().toLower() : QString();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        endFaviconFetch(key);
        return;
    }
    m_state->keysInFlight.insert(key);
    auto fetch = std::make_shared<Fetch>();
    fetch->state = m_state;
    fetch->weblocURL = weblocURL;
    fetch->key = key;
    fetch->linkName = weblocURL.fileName();
    fetch->pageURL = *target;
    fetch->completion = std::move(completion);
    start(fetch);
}

qsizetype NetworkWeblocFaviconFetcher::fetchesInFlight() const {
    return m_state->keysInFlight.size();
}

void installWeblocFaviconFetcher() {
    // Lives as long as the process: fetches may still finish while it exits.
    static auto* fetcher = new NetworkWeblocFaviconFetcher();
    WeblocFaviconFetcher::setShared(fetcher);
}

std::optional<QUrl> rootFaviconURL(const QUrl& pageURL) {
    if (pageURL.scheme().isEmpty() || pageURL.host().isEmpty())
        return std::nullopt;
    QUrl root = pageURL;
    root.setPath(QStringLiteral("/favicon.ico"));
    root.setQuery(QString());
    root.setFragment(QString());
    return root;
}

std::optional<QUrl> faviconLinkURL(const QString& html, const QString& relWord, const QUrl& pageURL) {
    const QString word = QRegularExpression::escape(relWord);
    const QString patterns[] = {
        QStringLiteral(R"(<link[^>]*href=["']?([^"'>\s]+)["']?[^>]*rel=["'][^"']*)") + word +
            QStringLiteral(R"([^"']*["'][^>]*>)"),
        QStringLiteral(R"(<link[^>]*rel=["'][^"']*)") + word +
            QStringLiteral(R"([^"']*["'][^>]*href=["']?([^"'>\s]+)["']?[^>]*>)"),
    };
    for (const QString& pattern : patterns) {
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(html);
        if (!match.hasMatch() || match.lastCapturedIndex() < 1 || match.captured(1).isEmpty())
            continue;
        const QUrl href(match.captured(1));
        if (!href.isValid())
            return std::nullopt;
        const QUrl resolved = pageURL.resolved(href);
        if (!resolved.isValid())
            return std::nullopt;
        return resolved;
    }
    return std::nullopt;
}

std::optional<QString> faviconExtensionForData(QByteArrayView data) {
    const auto startsWith = [data](QByteArrayView prefix, qsizetype offset = 0) {
        return data.size() >= offset + prefix.size() && data.sliced(offset, prefix.size()) == prefix;
    };
    if (startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (startsWith("GIF87a") || startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (startsWith(QByteArrayView("\x00\x00\x01\x00", 4)) && data.size() > 6)
        return QStringLiteral("ico");
    if (startsWith("RIFF") && startsWith("WEBP", 8))
        return QStringLiteral("webp");
    if (startsWith("icns"))
        return QStringLiteral("icns");
    if (startsWith(QByteArrayView("II*\x00", 4)) || startsWith(QByteArrayView("MM\x00*", 4)))
        return QStringLiteral("tiff");
    if (startsWith("BM") && data.size() >= 14)
        return QStringLiteral("bmp");
    return std::nullopt;
}

QString faviconFileExtension(const QString& urlExtension, const std::optional<QString>& mimeType,
                             QByteArrayView data) {
    if (weblocFaviconSidecarExtensions().contains(urlExtension))
        return urlExtension;
    if (mimeType) {
        static const QHash<QString, QString> byMimeType{
            {QStringLiteral("image/png"), QStringLiteral("png")},
            {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
            {QStringLiteral("image/gif"), QStringLiteral("gif")},
            {QStringLiteral("image/x-icon"), QStringLiteral("ico")},
            {QStringLiteral("image/vnd.microsoft.icon"), QStringLiteral("ico")},
            {QStringLiteral("image/webp"), QStringLiteral("webp")},
        };
        const auto known = byMimeType.constFind(*mimeType);
        if (known != byMimeType.cend())
            return *known;
    }
    return faviconExtensionForData(data).value_or(QStringLiteral("ico"));
}

} // namespace kestrup
