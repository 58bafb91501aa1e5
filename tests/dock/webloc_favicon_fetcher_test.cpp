#include "app/dock/webloc_favicon_fetcher.h"

#include "app/foundation/helpers/webloc_favicon.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/environment_override.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/recording_workspace.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>
#include <string_view>

namespace kestrup {
namespace {

const QByteArray kPNG = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
const QByteArray kICO = QByteArray("\x00\x00\x01\x00\x01\x00", 6) + QByteArray(64, 'i');
const QByteArray kGIF = QByteArray("GIF89a") + QByteArray(32, 'g');

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WeblocFaviconFetcherTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().fetchAndApplyFaviconsPref.set(true);
        m_log.emplace();
        m_workspace.install();
        // A proxy of the machine's must not stand between the fetcher and the
        // loopback server.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            m_environment.unset(name);
        m_server = std::make_unique<test::LoopbackHttpServer>();
        // Room for a whole mebibyte on a loaded machine; the tests of a
        // server that never answers use a short time-out instead.
        useFetcher(5.0);
    }
    void useFetcher(double requestTimeout) {
        m_fetcher = std::make_unique<NetworkWeblocFaviconFetcher>(requestTimeout);
        WeblocFaviconFetcher::setShared(m_fetcher.get());
    }
    void TearDown() override {
        WeblocFaviconFetcher::setShared(nullptr);
        m_fetcher.reset();
        m_server.reset();
        m_workspace.uninstall();
        m_log.reset();
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    // A web link in the "links" folder pointing at `target`.
    QUrl link(const QString& name, const QString& target) const {
        return QUrl::fromLocalFile(
            writeFile(QStringLiteral("links/") + name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                                       "version=\"1.0\"><dict><key>URL</key><string>" +
                                                           target.toUtf8() + "</string></dict></plist>\n"));
    }
    QUrl siteLink(const QString& page = QStringLiteral("/page")) const {
        return link(QStringLiteral("Site.webloc"), m_server->url(page).toString());
    }
    QString linksPath(const QString& name = {}) const { return home() + QStringLiteral("/links/") + name; }

    // Starts the fetch as the shelves do and waits until it has ended; true
    // when it reported a stored icon.
    bool fetch(const QUrl& weblocURL) {
        bool stored = false;
        weblocFaviconIfNeeded(weblocURL, [&stored] { stored = true; });
        return finished(stored);
    }
    bool finished(const bool& stored) {
        EXPECT_TRUE(test::waitUntil([this] { return m_fetcher->fetchesInFlight() == 0; }, 30.0));
        test::processEvents();
        return stored;
    }

    // The files of the links folder other than the links themselves.
    QStringList otherFiles() const {
        QStringList names = QDir(linksPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".webloc")); });
        return names;
    }

    test::EnvironmentOverride m_environment;
    std::optional<test::DebugLogCapture> m_log;
    test::RecordingWorkspace m_workspace;
    std::unique_ptr<test::LoopbackHttpServer> m_server;
    std::unique_ptr<NetworkWeblocFaviconFetcher> m_fetcher;
};

TEST_F(WeblocFaviconFetcherTest, TheRootIconIsStoredHiddenBesideTheLink) {
    m_server->route(QStringLiteral("/favicon.ico"), 200, "image/x-icon", kICO);
    const QUrl site = siteLink(QStringLiteral("/deep/page?q=1#top"));
    writeFile(QStringLiteral("links/.hidden"), "other");

    EXPECT_TRUE(fetch(site));
    EXPECT_EQ(m_server->requests(), QStringList{QStringLiteral("/favicon.ico")});
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral("Site.ico"))), kICO);
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral(".hidden"))), "other\nSite.ico\n");
    EXPECT_EQ(otherFiles(), (QStringList{QStringLiteral(".hidden"), QStringLiteral("Site.ico")}))
        << "no temporary file is left";
    EXPECT_EQ(weblocFaviconSidecarURL(site), QUrl::fromLocalFile(linksPath(QStringLiteral("Site.ico"))));

    fetch(site);
    EXPECT_EQ(m_server->requests().size(), 1) << "a link with its icon is not fetched again";
}

TEST_F(WeblocFaviconFetcherTest, AMissingRootIconFallsBackToTheIconThePageNames) {
    m_server->route(QStringLiteral("/dir/page"), 404, "text/html",
                    "<html><head><link rel=\"icon\" href=\"/other.gif\">"
                    "<LINK HREF='img/fav.png' REL='Shortcut Icon'></head></html>");
    m_server->route(QStringLiteral("/dir/img/fav.png"), 200, "image/png", kPNG);
    m_server->route(QStringLiteral("/other.gif"), 200, "image/gif", kGIF);

    EXPECT_TRUE(fetch(siteLink(QStringLiteral("/dir/page"))));
    EXPECT_EQ(m_server->requests(), (QStringList{QStringLiteral("/favicon.ico"), QStringLiteral("/dir/page"),
                                                 QStringLiteral("/dir/img/fav.png")}))
        << "the root's 404 leads to the page (whose own status does not matter), and shortcut icon wins";
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral("Site.png"))), kPNG);
    EXPECT_EQ(m_log
                  ->linesContaining(
                      QStringLiteral("Could not download favicon for Site.webloc: HTTP status code: 404"))
                  .size(),
              1);
}

// Only an image of at most 1 MiB that arrives within the time-out becomes the
// icon; anything else sends the fetch on to the page.
TEST_F(WeblocFaviconFetcherTest, OnlyAnImageWithinTheLimitsIsStored) {
    const qint64 limit = NetworkWeblocFaviconFetcher::kMaximumFaviconSize;
    const QByteArray hugePNG = kPNG + QByteArray(limit + 1 - kPNG.size(), 'p');
    const QByteArray fullPNG = kPNG + QByteArray(limit - kPNG.size(), 'p');
    using Route = test::LoopbackHttpServer::Route;
    const struct {
        const char* name;
        Route root;
        std::optional<QString> sidecar; // else the page's icon is taken
        const char* logged;
    } cases[] = {
        {"an HTML page served as .ico", Route{200, "text/html", "<html><body>Moved</body></html>"},
         std::nullopt, "Ignoring non-image favicon response for Site.webloc: text/html"},
        {"an empty image", Route{200, "image/x-icon", ""}, std::nullopt,
         "Ignoring non-image favicon response"},
        {"an image known by its bytes", Route{200, "application/octet-stream", kICO},
         QStringLiteral("Site.ico"), nullptr},
        {"exactly the limit", Route{200, "image/png", fullPNG}, QStringLiteral("Site.ico"), nullptr},
        {"a huge announced body", Route{200, "image/png", hugePNG}, std::nullopt,
         "is larger than 1048576 bytes"},
        {"a huge body without its length", Route{200, "image/png", hugePNG, false}, std::nullopt,
         "is larger than 1048576 bytes"},
        {"a server that never answers", Route{200, "image/png", kPNG, true, true}, std::nullopt,
         "The request timed out."},
    };
    int index = 0;
    for (const auto& c : cases) {
        m_log->clear();
        useFetcher(std::string_view(c.name) == "a server that never answers" ? 0.5 : 5.0);
        m_server = std::make_unique<test::LoopbackHttpServer>();
        m_server->route(QStringLiteral("/favicon.ico"), c.root);
        m_server->route(QStringLiteral("/page"), 200, "text/html", "<link rel=\"icon\" href=\"/icon.gif\">");
        m_server->route(QStringLiteral("/icon.gif"), 200, "image/gif", kGIF);
        const QString name = QStringLiteral("case%1/Site").arg(index++);
        const QUrl site =
            link(name + QStringLiteral(".webloc"), m_server->url(QStringLiteral("/page")).toString());

        EXPECT_TRUE(fetch(site)) << c.name;
        const QString sidecar = linksPath(name.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') +
                                          c.sidecar.value_or(QStringLiteral("Site.gif")));
        EXPECT_TRUE(QFileInfo(sidecar).isFile()) << c.name;
        if (c.sidecar) {
            EXPECT_EQ(contentsOf(sidecar), c.root.body) << c.name;
        }
        if (c.logged) {
            EXPECT_EQ(m_log->linesContaining(QString::fromUtf8(c.logged)).size(), 1) << c.name;
        }
    }
}

TEST_F(WeblocFaviconFetcherTest, ASlowServerEndsTheFetchWithoutAnIcon) {
    useFetcher(0.5);
    m_server->route(QStringLiteral("/favicon.ico"), test::LoopbackHttpServer::Route{200, {}, {}, true, true});
    m_server->route(QStringLiteral("/page"), test::LoopbackHttpServer::Route{200, {}, {}, true, true});
    const QUrl site = siteLink();

    EXPECT_FALSE(fetch(site));
    EXPECT_TRUE(otherFiles().isEmpty());
    EXPECT_EQ(m_log->linesContaining(QStringLiteral("The request timed out.")).size(), 2);
    EXPECT_EQ(m_server->requests(), (QStringList{QStringLiteral("/favicon.ico"), QStringLiteral("/page")}));

    fetch(site);
    EXPECT_EQ(m_server->requests().size(), 4) << "a failed fetch leaves no trace: the link is tried again";
}

TEST_F(WeblocFaviconFetcherTest, ThePageIsReadOnlyUpToItsLimit) {
    const qint64 limit = NetworkWeblocFaviconFetcher::kMaximumPageSize;
    const QByteArray tag = "<link rel=\"icon\" href=\"/icon.png\">";
    m_server->route(QStringLiteral("/icon.png"), 200, "image/png", kPNG);

    // The tag past the limit is never seen.
    m_server->route(QStringLiteral("/late"), 200, "text/html", "<html>" + QByteArray(limit, ' ') + tag);
    EXPECT_FALSE(fetch(siteLink(QStringLiteral("/late"))));
    EXPECT_FALSE(m_server->requests().contains(QStringLiteral("/icon.png")));
    EXPECT_EQ(m_log->linesContaining(QStringLiteral("No favicon link tags found for Site.webloc")).size(), 1);

    // A tag before the limit is found, even when the limit cuts a character
    // in two.
    QByteArray head = "<html>" + tag;
    if ((limit - head.size()) % 2 == 0)
        head += ' ';
    QByteArray page = head;
    while (page.size() < limit + 4096)
        page += "\xc3\xa9"; // é
    m_server->route(QStringLiteral("/early"), 200, "text/html; charset=utf-8", page);
    QFile::remove(linksPath(QStringLiteral("Site.webloc")));
    EXPECT_TRUE(fetch(siteLink(QStringLiteral("/early"))));
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral("Site.png"))), kPNG);
}

TEST_F(WeblocFaviconFetcherTest, AnIconURLNeverNamesTheLinkItself) {
    m_server->route(QStringLiteral("/page"), 200, "text/html",
                    "<link rel=\"shortcut icon\" href=\"/files/Site.webloc\">");
    m_server->route(QStringLiteral("/files/Site.webloc"), 200, "image/png", kPNG);
    const QUrl site = siteLink();
    const QByteArray linkContents = contentsOf(site.toLocalFile());

    EXPECT_TRUE(fetch(site));
    EXPECT_EQ(contentsOf(site.toLocalFile()), linkContents);
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral("Site.png"))), kPNG) << "the MIME type names the extension";
}

TEST_F(WeblocFaviconFetcherTest, AFileWhereTheIconWouldGoIsNeverReplaced) {
    m_server->route(QStringLiteral("/favicon.ico"), 200, "image/x-icon", kICO);
    const QUrl site = siteLink();
    // The user's own picture appears after the fetch began; the Trash (here a
    // recording one) does not take it.
    const QString own = writeFile(QStringLiteral("links/Site.ico"), "my picture");
    bool stored = false;
    m_fetcher->fetchWeblocFavicon(site, site.toLocalFile(), [&stored] { stored = true; });

    EXPECT_FALSE(finished(stored));
    EXPECT_EQ(contentsOf(own), "my picture");
    EXPECT_EQ(otherFiles(), QStringList{QStringLiteral("Site.ico")}) << "no temporary file is left";
    EXPECT_EQ(m_workspace.recycledURLs(), QList<QUrl>{QUrl::fromLocalFile(own)});
    EXPECT_EQ(m_log->linesContaining(QStringLiteral("Error saving favicon for Site.webloc")).size(), 1);
}

TEST_F(WeblocFaviconFetcherTest, AnUnwritableHiddenListLeavesTheIconVisibleWithoutAnError) {
    m_server->route(QStringLiteral("/favicon.ico"), 200, "image/png", kPNG);
    const QUrl site = siteLink();
    QDir().mkpath(linksPath(QStringLiteral(".hidden")));

    EXPECT_TRUE(fetch(site));
    EXPECT_EQ(contentsOf(linksPath(QStringLiteral("Site.ico"))), kPNG) << "the URL's own extension";
    EXPECT_TRUE(m_log->linesContaining(QStringLiteral("Error")).isEmpty());
    EXPECT_TRUE(m_log->linesContaining(QStringLiteral("Warning")).isEmpty());
}

TEST_F(WeblocFaviconFetcherTest, LinksToOtherSchemesEndAtOnceWithoutARequest) {
    for (const QString& target :
         {QStringLiteral("mailto:someone@example.com"), QStringLiteral("file:///etc/hosts"),
          QStringLiteral("ftp://127.0.0.1/favicon.ico")}) {
        const QUrl site = link(QStringLiteral("Other.webloc"), target);
        bool stored = false;
        weblocFaviconIfNeeded(site, [&stored] { stored = true; });
        EXPECT_EQ(m_fetcher->fetchesInFlight(), 0) << target.toStdString();
        test::processEvents();
        EXPECT_FALSE(stored);
    }
    EXPECT_TRUE(m_server->requests().isEmpty());
}

TEST_F(WeblocFaviconFetcherTest, APageCannotPointTheFetchAtLocalFiles) {
    const QString secret = writeFile(QStringLiteral("secret.png"), kPNG);
    m_server->route(QStringLiteral("/page"), 200, "text/html",
                    "<link rel=\"icon\" href=\"file://" + secret.toUtf8() + "\">");

    EXPECT_FALSE(fetch(siteLink()));
    EXPECT_TRUE(otherFiles().isEmpty());
}

TEST_F(WeblocFaviconFetcherTest, AFetcherThatGoesAwayReleasesItsLinks) {
    m_server->route(QStringLiteral("/favicon.ico"), test::LoopbackHttpServer::Route{200, {}, {}, true, true});
    const QUrl site = siteLink();
    weblocFaviconIfNeeded(site, [] { ADD_FAILURE() << "the fetch was abandoned"; });
    ASSERT_TRUE(test::waitUntil([this] { return m_server->requests().size() == 1; }));

    useFetcher(0.5);
    m_server->route(QStringLiteral("/favicon.ico"), 200, "image/png", kPNG);
    EXPECT_TRUE(fetch(site));
}

TEST(FaviconNames, TheExtensionComesFromTheSidecarListThenTheTypeThenTheBytes) {
    const struct {
        const char* name;
        QString urlExtension;
        std::optional<QString> mimeType;
        QByteArray data;
        QString extension;
    } cases[] = {
        {"a listed extension wins", QStringLiteral("gif"), QStringLiteral("image/png"), kPNG,
         QStringLiteral("gif")},
        {"webloc is no image name",
         QStringLiteral("webloc"),
         QStringLiteral("image/png"),
         {},
         QStringLiteral("png")},
        {"nor is a script's", QStringLiteral("php"), QStringLiteral("image/jpeg"), {}, QStringLiteral("jpg")},
        {"the bytes when the type says nothing", QStringLiteral("exe"),
         QStringLiteral("application/octet-stream"), kGIF, QStringLiteral("gif")},
        {"ico at last", QString(), QStringLiteral("image/svg+xml"), "<svg/>", QStringLiteral("ico")},
        {"no type at all", QString(), std::nullopt, kPNG, QStringLiteral("png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faviconFileExtension(c.urlExtension, c.mimeType, c.data), c.extension) << c.name;
}

TEST(FaviconNames, IconLinksAreFoundInEitherAttributeOrderAndResolved) {
    const QUrl page(QStringLiteral("https://example.com:8443/dir/page.html?x=1"));
    const struct {
        const char* name;
        QString html;
        QString rel;
        std::optional<QUrl> icon;
    } cases[] = {
        {"href first", QStringLiteral("<link href=\"/a.png\" rel=\"icon\">"), QStringLiteral("icon"),
         QUrl(QStringLiteral("https://example.com:8443/a.png"))},
        {"rel first, upper case", QStringLiteral("<LINK REL='SHORTCUT ICON' HREF=b.ico>"),
         QStringLiteral("shortcut icon"), QUrl(QStringLiteral("https://example.com:8443/dir/b.ico"))},
        {"icon inside apple-touch-icon",
         QStringLiteral("<link rel=\"apple-touch-icon\" href=\"//cdn.example/t.png\">"),
         QStringLiteral("icon"), QUrl(QStringLiteral("https://cdn.example/t.png"))},
        {"no such rel", QStringLiteral("<link rel=\"stylesheet\" href=\"s.css\">"), QStringLiteral("icon"),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faviconLinkURL(c.html, c.rel, page), c.icon) << c.name;

    EXPECT_EQ(rootFaviconURL(QUrl(QStringLiteral("http://user@example.com:81/a/b?q#f"))),
              QUrl(QStringLiteral("http://user@example.com:81/favicon.ico")));
    EXPECT_EQ(rootFaviconURL(QUrl(QStringLiteral("mailto:a@example.com"))), std::nullopt);
}

} // namespace
} // namespace kestrup
