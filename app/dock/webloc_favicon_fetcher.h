#pragma once

// The favicon fetcher of saved web links: finds a site's icon over HTTP(S)
// and stores it, hidden, beside the link (see webloc_links.h for when a fetch
// starts and webloc_favicon.h for where the icon is found again).

#include "app/foundation/helpers/webloc_links.h"

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace kestrup {

namespace detail {
struct NetworkFaviconFetcherState;
}

// Fetches with Qt Network. First the site's root "/favicon.ico"; when that
// gives no image, the link's page is searched for an icon link tag and that
// icon is fetched. A response counts only when it is an image (by its MIME
// type or its first bytes), answered with status 200 within the time-out and
// no larger than kMaximumFaviconSize; a page is read up to kMaximumPageSize.
// The icon is written under a hidden temporary name in the link's folder and
// then moved to its sidecar name, never over an existing file, and listed in
// the folder's ".hidden" file.
class NetworkWeblocFaviconFetcher : public WeblocFaviconFetcher {
public:
    static constexpr double kDefaultRequestTimeout = 15.0;
    static constexpr qint64 kMaximumFaviconSize = 1024 * 1024;
    static constexpr qint64 kMaximumPageSize = 512 * 1024;

    // Each request (root icon, page, linked icon) is abandoned after
    // `requestTimeoutSeconds`.
    explicit NetworkWeblocFaviconFetcher(double requestTimeoutSeconds = kDefaultRequestTimeout);
    // Abandons the fetches in flight and releases their keys.
    ~NetworkWeblocFaviconFetcher() override;
    NetworkWeblocFaviconFetcher(const NetworkWeblocFaviconFetcher&) = delete;
    NetworkWeblocFaviconFetcher& operator=(const NetworkWeblocFaviconFetcher&) = delete;

    // The network work runs on the main thread (a call from another thread is
    // handed to it); the page search and the file writes run off it.
    void fetchWeblocFavicon(const QUrl& weblocURL, const QString& key,
                            WeblocFaviconCompletion completion) override;

    // The fetches started here that have not ended yet. Main thread.
    qsizetype fetchesInFlight() const;

private:
    std::shared_ptr<detail::NetworkFaviconFetcherState> m_state;
};

// Makes a NetworkWeblocFaviconFetcher the shared fetcher of the process
// (WeblocFaviconFetcher::setShared). The application calls it once at launch,
// on the main thread; later calls change nothing.
void installWeblocFaviconFetcher();

// The site's icon at its root: the page URL with the path "/favicon.ico" and
// no query or fragment (port and user information kept). None without a
// scheme or a host.
std::optional<QUrl> rootFaviconURL(const QUrl& pageURL);

// The absolute URL in the href of the first <link> tag whose rel value
// contains `relWord` (case-insensitive; href before or after rel), resolved
// against `pageURL`. None when no tag matches or the href is no valid URL.
std::optional<QUrl> faviconLinkURL(const QString& html, const QString& relWord, const QUrl& pageURL);

// The image type of `data` by its first bytes, as a sidecar extension ("png",
// "jpg", "gif", "ico", "bmp", "tiff", "webp", "icns"); none for anything else.
std::optional<QString> faviconExtensionForData(QByteArrayView data);

// The sidecar extension of a favicon: the icon URL's own extension (lower
// case) when it is one of weblocFaviconSidecarExtensions; otherwise the one the
// MIME type names, then the one the first bytes show, else "ico". So a URL
// never chooses a name other than an image's.
QString faviconFileExtension(const QString& urlExtension, const std::optional<QString>& mimeType,
                             QByteArrayView data = {});

} // namespace kestrup
