#pragma once

// Saved web links (".webloc" files): the address a link holds, and starting
// the fetch of its site's icon (favicon) when favicons are wanted. The fetch
// itself belongs to the file-side workers, which install a
// WeblocFaviconFetcher; until one is installed, nothing is fetched.

#include "platform/dispatch/dispatch.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kestrup {

// The address held by a web link file: the text under "URL" of a property
// list (XML or binary) whose top level is a dictionary, when it is a valid
// address; otherwise, the first <string>...</string> element on one line of
// the file read as text, when that is a valid address. None when neither
// gives one. A file that cannot be read or parsed is logged (debug level).
std::optional<QUrl> weblocTargetURL(const QUrl& fileURL);

using WeblocFaviconCompletion = std::function<void()>;

// Fetches the favicon of a web link and stores it beside the link.
class WeblocFaviconFetcher {
public:
    virtual ~WeblocFaviconFetcher() = default;

    // The fetcher in use; the default fetches nothing.
    static WeblocFaviconFetcher& shared();
    // Installs `fetcher` (not owned); null puts the default back.
    static void setShared(WeblocFaviconFetcher* fetcher);

    // Reads the link's address (weblocTargetURL), fetches a favicon only for
    // "http" and "https", stores it as the link's sidecar
    // (weblocFaviconSidecarURL), then calls finishFaviconFetch; a link without
    // such an address ends with endFaviconFetch(key) and no completion.
    virtual void fetchWeblocFavicon(const QUrl& weblocURL, const QString& key,
                                    WeblocFaviconCompletion completion) = 0;
};

// The queue ("kestrup.webloc-favicon.state") that guards the set of favicon
// fetches in flight.
dispatch::SerialQueue& weblocFaviconStateQueue();
// Puts the key among the fetches in flight: true when it was not there yet,
// false when a fetch of it runs already. Any thread but the state queue.
bool beginFaviconFetch(const QString& key);
// Takes the key out of the fetches in flight, on the state queue, so the
// link can be fetched again. Any thread.
void endFaviconFetch(const QString& key);
// Ends a fetch: the key is taken out as endFaviconFetch does, then, only on
// success, `completion` (when there is one) runs on the main queue. Any thread.
void finishFaviconFetch(bool success, const QString& key, const WeblocFaviconCompletion& completion);

// Starts the favicon fetch of a web link when one is due: favicons are on
// ("fetchAndApplyFaviconsPref"), the extension in lower case is "webloc",
// the link has no favicon file yet, and no fetch of the same link (by its
// standardised path) is in flight. `completion` goes to the fetch. Main
// thread.
void weblocFaviconIfNeeded(const QUrl& fileURL, WeblocFaviconCompletion completion);

} // namespace kestrup
