#include "app/lifecycle/url_scheme_router.h"

#include "app/preferences/runtime_values.h"
#include "tests/lifecycle/url_route_fixture.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

struct RouteCase {
    const char* name;
    const char* url;
    QStringList calls;
    // A line that must be written ("" for none).
    const char* line = "";
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class UrlSchemeRouterTest : public test::UrlRouteTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(UrlSchemeRouterTest, RoutesTheRawText) {
    const RouteCase& c = GetParam();
    m_router.handleOpenedURLs({QString::fromUtf8(c.url)});
    EXPECT_EQ(m_actions.calls, c.calls);
    if (*c.line) {
        EXPECT_TRUE(logged(QString::fromUtf8(c.line))) << messages().join('\n').toStdString();
    }
}

const QString addA = QStringLiteral("add /tmp/a.txt");

INSTANTIATE_TEST_SUITE_P(
    Routes, UrlSchemeRouterTest,
    ::testing::Values(
        RouteCase{
            "HostForm", "kestrup://action/add?file=/tmp/a.txt", {addA}, "Executed add action for 1 file(s)"},
        RouteCase{"EmptyHostForm",
                  "kestrup:///action/add?file=/tmp/a.txt",
                  {addA},
                  "app.received path:/action/add"},
        RouteCase{"DoubleSlashCollapses", "kestrup:///action//add?file=/tmp/a.txt", {addA}},
        RouteCase{"TrailingSlashDropped", "kestrup:///action/add/?file=/tmp/a.txt", {addA}},
        RouteCase{"EncodedPathIsDecoded", "kestrup:///action/%61dd?file=/tmp/a.txt", {addA}},
        RouteCase{"CapitalisedPathIsUnknown",
                  "kestrup:///Action/Add?file=/tmp/a.txt",
                  {},
                  "Unknown path: /Action/Add"},
        RouteCase{"CapitalisedSchemeIsIgnored",
                  "KESTRUP:///action/add?file=/tmp/a.txt",
                  {},
                  "Unsupported URL scheme: KESTRUP"},
        RouteCase{"OtherScheme",
                  "https://example.com/action/add?file=/tmp/a.txt",
                  {},
                  "Unsupported URL scheme: https"},
        RouteCase{"NoScheme", "/tmp/a.txt", {}, "Unsupported URL scheme: unknown"},
        RouteCase{"FileUrlGoesStraightToTheShelves", "file:///tmp/c%20d.txt", {"add /tmp/c d.txt"}},
        RouteCase{"FileUrlValueWithEscape",
                  "kestrup:///action/add?file=file:///tmp/a%2520b.txt",
                  {"add /tmp/a b.txt"}},
        RouteCase{
            "PlainValueWithEscapedSpace", "kestrup:///action/add?file=/tmp/a%20b.txt", {"add /tmp/a b.txt"}},
        RouteCase{"DotDotResolved", "kestrup:///action/add?file=/tmp/x/../a.txt", {addA}},
        RouteCase{"MixedNamesAndDuplicates",
                  "kestrup:///action/add?file=/tmp/a.txt&path=/tmp/b.txt&file=/tmp/a.txt",
                  {addA, "add /tmp/b.txt"},
                  "Executed add action for 2 file(s)"},
        RouteCase{"PathWithoutValue",
                  "kestrup:///action/add?path",
                  {},
                  "Missing or invalid file parameter for add action"},
        RouteCase{"EmptyFileValue",
                  "kestrup:///action/add?file=",
                  {},
                  "Missing or invalid file parameter for add action"},
        RouteCase{"AddWithoutQuery",
                  "kestrup:///action/add",
                  {},
                  "Missing or invalid file parameter for add action"},
        RouteCase{"ClearFilesShelf",
                  "kestrup:///action/clear-files-shelf",
                  {"clear files"},
                  "Executed clear-files-shelf action"},
        RouteCase{"NewDropShelf", "kestrup://action/new-drop-shelf", {"new drop shelf"}},
        RouteCase{"ClearDropShelf", "kestrup:///action/clear-drop-shelf", {"clear drop shelves"}},
        RouteCase{"ClearDropShelves",
                  "kestrup:///action/clear-drop-shelves",
                  {"clear drop shelves"},
                  "Executed clear-drop-shelves action"},
        RouteCase{"AddToDropShelf",
                  "kestrup:///action/add-to-drop-shelf?file=/tmp/a.txt&path=/tmp/b.txt",
                  {"drop shelf /tmp/a.txt,/tmp/b.txt"},
                  "Executed add-to-drop-shelf action for 2 file(s)"},
        RouteCase{
            "AddDropShelf", "kestrup:///action/add-drop-shelf?path=/tmp/a.txt", {"drop shelf /tmp/a.txt"}},
        RouteCase{"DropShelfAdd",
                  "kestrup:///action/drop-shelf/add?file=/tmp/a.txt&file=/tmp/a.txt",
                  {"drop shelf /tmp/a.txt"}},
        RouteCase{"DropShelfWithoutFiles",
                  "kestrup:///action/add-to-drop-shelf?file=",
                  {},
                  "Missing or invalid file parameter for Drop Shelf add action"},
        RouteCase{"UnknownRoute", "kestrup:///action/nothing", {}, "Unknown path: /action/nothing"}),
    [](const ::testing::TestParamInfo<RouteCase>& param) { return std::string(param.param.name); });

class UrlSchemeRouterLogTest : public test::UrlRouteTest {};

TEST_F(UrlSchemeRouterLogTest, AlwaysLinesAppearWithDebugModeOff) {
    settingValues().debugModeKey.set(false);
    m_router.handleOpenedURLs({QStringLiteral("kestrup:///action/add?file="), QStringLiteral("KESTRUP:///x"),
                               QStringLiteral("kestrup:///action/add?file=/tmp/a.txt")});
    EXPECT_EQ(m_actions.calls, QStringList{addA});
    EXPECT_EQ(messages(),
              QStringList{"Kestrup Finder Sync Extension: Missing or invalid file parameter for add action"});
}

TEST_F(UrlSchemeRouterLogTest, OpenedFileSkipsTheAddTraces) {
    EXPECT_TRUE(m_router.openFile(QStringLiteral("/tmp/a file#1.txt")));
    EXPECT_EQ(m_actions.calls, QStringList{"add /tmp/a file#1.txt"});
    EXPECT_FALSE(logged(QStringLiteral("Adding file at path")));
}

class UploadCallbackTest : public test::UrlRouteTest {
protected:
    // A path of this test alone: the registry lives for the whole process.
    QString expectedFile() {
        const QString file = home() + QStringLiteral("/upload.png");
        expectUploadCallback(file);
        return file;
    }
    void open(const QString& query) {
        m_router.handleOpenedURLs({QStringLiteral("kestrup://callback?") + query});
    }
    QString storedLink(const QString& file) {
        return RuntimeValues::shared().uploadedLinksByPath().value(file);
    }
};

TEST_F(UploadCallbackTest, EitherOrderStoresTheLinkAndCopiesItLater) {
    const QString file = expectedFile();
    for (const QString& query :
         {"file=" + file + "&url=https://x.example/1", "url=https://x.example/2&file=" + file}) {
        m_actions.calls.clear();
        open(query);
        const QString link = query.contains("/1") ? "https://x.example/1" : "https://x.example/2";
        EXPECT_EQ(storedLink(file), link);
        EXPECT_EQ(m_actions.calls, QStringList{"uploaded " + file + " " + link});
        test::processEvents();
        EXPECT_EQ(m_actions.calls, (QStringList{"uploaded " + file + " " + link, "clipboard " + link,
                                                "message URL copied to clipboard 1.25"}));
    }
}

TEST_F(UploadCallbackTest, RefusedCallbacksChangeNothing) {
    const QString file = expectedFile();
    const QString stranger = home() + QStringLiteral("/never-uploaded.png");
    const struct {
        QString query;
        const char* line;
    } cases[] = {
        {"file=" + file, "Missing file or URL in callback query parameters"},
        {"url=https://x.example/1", "Missing file or URL in callback query parameters"},
        {"file=" + file + "&url=", "Missing file or URL in callback query parameters"},
        {"file=" + stranger + "&url=https://x.example/1",
         "Ignored callback for a file with no upload under way"},
        {"file=" + file + "&url=javascript:alert(1)", "Ignored callback whose link is not http or https"},
        {"file=" + file + "&url=file:///etc/passwd", "Ignored callback whose link is not http or https"},
        {"file=" + file + "&url=https:nohost", "Ignored callback whose link is not http or https"},
    };
    settingValues().debugModeKey.set(false);
    for (const auto& c : cases) {
        m_syslog->clear();
        open(c.query);
        test::processEvents();
        EXPECT_TRUE(logged(QString::fromUtf8(c.line))) << c.query.toStdString();
        EXPECT_TRUE(m_actions.calls.isEmpty()) << c.query.toStdString();
    }
    m_router.handleOpenedURLs({QStringLiteral("kestrup:///callback")});
    EXPECT_TRUE(logged(QStringLiteral("Invalid callback URL - Missing query parameters")));
    EXPECT_FALSE(RuntimeValues::shared().uploadedLinksByPath().contains(file));
    EXPECT_FALSE(RuntimeValues::shared().uploadedLinksByPath().contains(stranger));
}

TEST_F(UploadCallbackTest, TwoCallbacksKeepTheLaterLink) {
    const QString file = expectedFile();
    open("file=" + file + "&url=http://x.example/old");
    open("file=" + file + "&url=http://x.example/new");
    EXPECT_EQ(storedLink(file), QStringLiteral("http://x.example/new"));
}

} // namespace
} // namespace kestrup
