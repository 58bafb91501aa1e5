#include "app/foundation/helpers/webloc_links.h"

#include "app/foundation/helpers/webloc_favicon.h"
#include "app/foundation/log.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/property_list.h"
#include "platform/files/files.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QVariantMap>

#include <atomic>

namespace kestrup {

namespace {

void logExtractionError(const QString& description) {
    logMessage(QStringLiteral("Error extracting URL from .webloc: ") + description, LogMessageType::debug);
}

// An address only when the whole text parses strictly: a text with spaces or
// stray characters is no address.
std::optional<QUrl> validURL(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The file as text: the encoding its byte-order mark names, else UTF-8; none
// when the bytes are not text in that encoding.
std::optional<QString> decodedText(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

class IdleFaviconFetcher : public WeblocFaviconFetcher {
public:
    // Nothing is fetched; the key is released so a real fetcher installed
    // later can take the link.
    void fetchWeblocFavicon(const QUrl&, const QString& key, WeblocFaviconCompletion) override {
        endFaviconFetch(key);
    }
};

std::atomic<WeblocFaviconFetcher*> installedFetcher{nullptr};

// Only touched on the state queue.
QSet<QString>& faviconFetchesInFlight() {
    static QSet<QString> keys;
    return keys;
}

} // namespace

std::optional<QUrl> weblocTargetURL(const QUrl& fileURL) {
    const plist::FileRead read =
        plist::readFile(fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path());
    if (read.status != plist::FileRead::read) {
        switch (read.status) {
        case plist::FileRead::absent:
            logExtractionError(QStringLiteral("The file ") + fileURL.fileName() +
                               QStringLiteral(" doesn't exist."));
            break;
        case plist::FileRead::unreadable:
            logExtractionError(QStringLiteral("The file ") + fileURL.fileName() +
                               QStringLiteral(" is not a regular file or is too large."));
            break;
        default:
            logExtractionError(read.error);
            break;
        }
        // What cannot be read as bytes cannot be read as text either.
        return std::nullopt;
    }

    if (const std::optional<QVariant> root = plist::fromData(read.bytes)) {
        if (root->typeId() == QMetaType::QVariantMap) {
            const QVariant address = root->toMap().value(QStringLiteral("URL"));
            if (address.typeId() == QMetaType::QString) {
                if (std::optional<QUrl> url = validURL(address.toString()))
                    return url;
            }
        }
    } else {
        logExtractionError(QStringLiteral("The file ") + fileURL.fileName() +
                           QStringLiteral(" is not a property list."));
    }

    const std::optional<QString> text = decodedText(read.bytes);
    if (!text)
        return std::nullopt;
    static const QRegularExpression element(QStringLiteral("<string>(.*?)</string>"));
    const QRegularExpressionMatch match = element.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return validURL(match.captured(1));
}

WeblocFaviconFetcher& WeblocFaviconFetcher::shared() {
    static IdleFaviconFetcher idle;
    WeblocFaviconFetcher* fetcher = installedFetcher.load();
    return fetcher ? *fetcher : idle;
}

void WeblocFaviconFetcher::setShared(WeblocFaviconFetcher* fetcher) {
    installedFetcher.store(fetcher);
}

dispatch::SerialQueue& weblocFaviconStateQueue() {
    // Never destroyed: a fetch may still finish while the process exits.
    static auto* queue = new dispatch::SerialQueue(QStringLiteral("kestrup.webloc-favicon.state"));
    return *queue;
}

bool beginFaviconFetch(const QString& key) {
    bool inserted = false;
    weblocFaviconStateQueue().sync([&key, &inserted]() {
        QSet<QString>& keys = faviconFetchesInFlight();
        if (keys.contains(key))
            return;
        keys.insert(key);
        inserted = true;
    });
    return inserted;
}

void endFaviconFetch(const QString& key) {
    weblocFaviconStateQueue().async([key]() { faviconFetchesInFlight().remove(key); });
}

void finishFaviconFetch(bool success, const QString& key, const WeblocFaviconCompletion& completion) {
    endFaviconFetch(key);
    if (success && completion)
        dispatch::runSoon(completion);
}

void weblocFaviconIfNeeded(const QUrl& fileURL, WeblocFaviconCompletion completion) {
    if (!settingValues().fetchAndApplyFaviconsPref.get())
        return;
    if (pathExtension(fileURL.path()).toLower() != QLatin1String("webloc"))
        return;
    if (weblocFaviconSidecarURL(fileURL))
        return;
    const QString key = files::cleanPath(fileURL.isLocalFile() ? fileURL.toLocalFile() : fileURL.path());
    if (!beginFaviconFetch(key))
        return;
    WeblocFaviconFetcher::shared().fetchWeblocFavicon(fileURL, key, std::move(completion));
}

} // namespace kestrup
