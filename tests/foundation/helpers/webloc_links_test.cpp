#include "app/foundation/helpers/webloc_links.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/binary_plist.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrup {
namespace {

QByteArray xmlPlist(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

QByteArray binaryPlistWithURL(const QByteArray& address) {
    test::BinaryPlist plist;
    const quint64 dictionary = plist.add(QByteArray());
    const quint64 key = plist.addAscii("URL");
    const quint64 value = plist.addAscii(address);
    plist.replace(dictionary,
                  test::binaryMarker(0xD, 1) + test::bigEndianBytes(key, 1) + test::bigEndianBytes(value, 1));
    return plist.bytes();
}

class WeblocLinksTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        m_log.emplace();
    }
    void TearDown() override {
        m_log.reset();
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    QUrl link(const QString& name, const QByteArray& contents) const {
        return QUrl::fromLocalFile(writeFile(QStringLiteral("links/") + name, contents));
    }
    QStringList extractionErrors() {
        return m_log->linesContaining(QStringLiteral("Error extracting URL from .webloc: "));
    }

    std::optional<test::DebugLogCapture> m_log;
};

TEST_F(WeblocLinksTest, TheAddressIsReadFromEveryFormOfLink) {
    const struct {
        const char* label;
        QByteArray contents;
        std::optional<QUrl> address;
    } cases[] = {
        {"XML property list",
         xmlPlist("<dict><key>Title</key><string>Home</string>"
                  "<key>URL</key><string>https://example.com/a?b=c</string></dict>"),
         QUrl("https://example.com/a?b=c")},
        {"binary property list", binaryPlistWithURL("https://example.org/"), QUrl("https://example.org/")},
        {"no property list, one string element", "junk <string>https://example.net/x</string> junk",
         QUrl("https://example.net/x")},
        {"no property list, the first of two elements",
         "<string>https://first.example/</string><string>https://second.example/</string>",
         QUrl("https://first.example/")},
        {"an element across lines", "<string>https://example.net/\n</string>", std::nullopt},
        {"no element at all", "https://example.net/", std::nullopt},
        // The text scan takes the first element, the title, which is no address.
        {"a property list without URL",
         xmlPlist("<dict><key>Title</key><string>My Site</string><key>Link</key>"
                  "<string>https://example.com/</string></dict>"),
         std::nullopt},
        {"an invalid address falls through to the same invalid text",
         xmlPlist("<dict><key>URL</key><string>not an address</string></dict>"), std::nullopt},
        {"a URL that is no text", xmlPlist("<dict><key>URL</key><integer>4</integer></dict>"), std::nullopt},
        {"an empty file", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weblocTargetURL(link(QStringLiteral("Site.webloc"), c.contents)), c.address) << c.label;
}

TEST_F(WeblocLinksTest, OnlyUnreadableOrUnparsableFilesAreLogged) {
    EXPECT_FALSE(weblocTargetURL(QUrl::fromLocalFile(home() + "/links/Gone.webloc")).has_value());
    EXPECT_EQ(extractionErrors().size(), 1) << "the failed read is logged once, the text read not at all";

    weblocTargetURL(
        link(QStringLiteral("Text.webloc"), "[InternetShortcut] <string>https://example.net/</string>"));
    EXPECT_EQ(extractionErrors().size(), 2) << "no property list";

    weblocTargetURL(link(QStringLiteral("Plist.webloc"), xmlPlist("<dict/>")));
    EXPECT_EQ(extractionErrors().size(), 2) << "a property list without an address is no error";
}

// Records the fetches started, and finishes none of them on its own.
class RecordingFetcher : public WeblocFaviconFetcher {
public:
    RecordingFetcher() { setShared(this); }
    ~RecordingFetcher() override {
        for (const QString& key : std::as_const(m_keys))
            endFaviconFetch(key);
        setShared(nullptr);
    }
    void fetchWeblocFavicon(const QUrl& weblocURL, const QString& key,
                            WeblocFaviconCompletion completion) override {
        m_links.append(weblocURL);
        m_keys.append(key);
        m_completions.append(std::move(completion));
    }
    QList<QUrl> m_links;
    QStringList m_keys;
    QList<WeblocFaviconCompletion> m_completions;
};

TEST_F(WeblocLinksTest, OneFaviconFetchPerLinkAtATime) {
    settingValues().fetchAndApplyFaviconsPref.set(true);
    RecordingFetcher fetcher;
    const QUrl site = link(QStringLiteral("Site.webloc"), "");
    int completed = 0;
    weblocFaviconIfNeeded(site, [&completed] { ++completed; });
    weblocFaviconIfNeeded(site, [] {});
    ASSERT_EQ(fetcher.m_links, QList<QUrl>{site});
    EXPECT_EQ(fetcher.m_keys, QStringList{home() + "/links/Site.webloc"});
    fetcher.m_completions[0]();
    EXPECT_EQ(completed, 1) << "the caller's completion goes to the fetch";

    // The same link spelt another way is the same fetch.
    weblocFaviconIfNeeded(QUrl::fromLocalFile(home() + "/links/./Site.webloc"), [] {});
    EXPECT_EQ(fetcher.m_links.size(), 1);

    endFaviconFetch(fetcher.m_keys[0]);
    weblocFaviconIfNeeded(site, [] {});
    EXPECT_EQ(fetcher.m_links.size(), 2) << "a finished fetch lets the link be fetched again";
}

TEST_F(WeblocLinksTest, NoFetchWhenFaviconsAreOffForOtherFilesOrWithAnIcon) {
    RecordingFetcher fetcher;
    const QUrl site = link(QStringLiteral("Site.WebLoc"), "");
    weblocFaviconIfNeeded(site, [] {});
    EXPECT_TRUE(fetcher.m_links.isEmpty()) << "favicons are off";

    settingValues().fetchAndApplyFaviconsPref.set(true);
    weblocFaviconIfNeeded(link(QStringLiteral("Other.url"), ""), [] {});
    EXPECT_TRUE(fetcher.m_links.isEmpty()) << "no web link";

    writeFile(QStringLiteral("links/Site.png"), "image");
    weblocFaviconIfNeeded(site, [] {});
    EXPECT_TRUE(fetcher.m_links.isEmpty()) << "the icon is there already";

    QFile::remove(home() + "/links/Site.png");
    weblocFaviconIfNeeded(site, [] {});
    EXPECT_EQ(fetcher.m_links, QList<QUrl>{site}) << "the extension in any letter case";
}

TEST_F(WeblocLinksTest, WithoutAFetcherNothingIsFetchedAndNothingStaysInFlight) {
    settingValues().fetchAndApplyFaviconsPref.set(true);
    const QUrl site = link(QStringLiteral("Site.webloc"), "");
    weblocFaviconIfNeeded(site, [] { ADD_FAILURE() << "nothing was fetched"; });
    RecordingFetcher fetcher;
    weblocFaviconIfNeeded(site, [] {});
    EXPECT_EQ(fetcher.m_links, QList<QUrl>{site});
}

} // namespace
} // namespace kestrup
