#include "app/files-shelf/files_shelf_drag_content.h"

#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QMimeData>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::KestrupTest;

std::unique_ptr<QMimeData> drag(const QList<std::pair<const char*, QByteArray>>& formats) {
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : formats)
        data->setData(QString::fromLatin1(format), bytes);
    return data;
}

TEST(DragContent, AcceptsWhatTheShelfCanTakeInItsOrder) {
    const QByteArray fileList = "file:///tmp/a.txt\r\n";
    const struct {
        const char* m_what;
        QList<std::pair<const char*, QByteArray>> m_formats;
        bool m_ignorePlainText;
        bool m_promises;
        bool m_accepted;
    } cases[] = {
        {"nothing", {}, false, false, false},
        {"a sidebar item alone", {{"com.apple.finder.sidebarItem", "x"}}, false, false, false},
        {"a sidebar item with its file",
         {{"com.apple.finder.sidebarItem", "x"}, {"text/uri-list", fileList}},
         false,
         false,
         true},
        {"plain text", {{"text/plain;charset=utf-8", "hello"}}, false, false, true},
        {"plain text while text drops are off", {{"text/plain;charset=utf-8", "hello"}}, true, false, false},
        {"white space and line breaks", {{"text/plain;charset=utf-8", " \n\t\r\n "}}, false, false, false},
        {"a browser link while text drops are off",
         {{"text/x-moz-url", "https://example.org/page\nTitle"}, {"text/plain;charset=utf-8", "x"}},
         true,
         false,
         true},
        {"a web link in a URI list", {{"text/uri-list", "https://example.org/\r\n"}}, true, false, true},
        {"PNG data alone", {{"image/png", "\x89PNG"}}, true, false, true},
        {"PDF data alone", {{"application/pdf", "%PDF"}}, true, false, true},
        {"a promised file URL",
         {{"com.apple.pasteboard.promised-file-url", "file:///tmp/b"}},
         true,
         false,
         true},
        {"a file promise", {{"XdndDirectSave0", "b.txt"}}, true, true, true},
        {"an unknown type alone", {{"application/x-private", "z"}}, false, false, false},
    };
    for (const auto& row : cases) {
        const auto data = drag(row.m_formats);
        EXPECT_EQ(pasteboardHasAcceptableContent(data.get(), row.m_ignorePlainText, row.m_promises),
                  row.m_accepted)
            << row.m_what;
    }
    EXPECT_FALSE(pasteboardHasAcceptableContent(nullptr, false, false));
}

TEST(DragContent, TellsTheScreenshotsShelfAndInternalDragsByTheirMarkers) {
    const auto screenshots = drag({{"com.wrenfold.kestrup.screenshots-downloads-drag-source", "1"},
                                   {"com.wrenfold.kestrup.files.internal-reorder", "x"}});
    EXPECT_TRUE(isScreenshotsShelfDrag(screenshots.get()));
    EXPECT_TRUE(hasInternalReorderString(screenshots.get()));
    const auto other = drag({{"com.wrenfold.kestrup.screenshots-downloads-drag-source", "0"}});
    EXPECT_FALSE(isScreenshotsShelfDrag(other.get()));
    EXPECT_FALSE(hasInternalReorderString(other.get()));
}

TEST(DragContent, GlobalDragsCountOnlyWithATrackedTypeAndAReadablePayload) {
    const QStringList tracked{QStringLiteral("public.file-url"), QStringLiteral("public.utf8-plain-text")};
    const auto files = drag({{"text/uri-list", "file:///tmp/a\r\n"}});
    EXPECT_TRUE(hasReadableGlobalDragPayload(files.get(), tracked, false, false));
    const auto advertisedOnly = drag({{"text/uri-list", "\r\n"}});
    EXPECT_FALSE(hasReadableGlobalDragPayload(advertisedOnly.get(), tracked, false, false));
    const auto text = drag({{"text/plain;charset=utf-8", "note"}});
    EXPECT_TRUE(hasReadableGlobalDragPayload(text.get(), tracked, false, false));
    EXPECT_FALSE(hasReadableGlobalDragPayload(text.get(), tracked, true, false));
    const auto untracked = drag({{"image/png", "\x89PNG"}});
    EXPECT_FALSE(hasReadableGlobalDragPayload(untracked.get(), tracked, false, true));
}

class DragContentFiles : public KestrupTest {};

TEST_F(DragContentFiles, CollectsExistingFilesOncePerExactPath) {
    const QString a = writeFile("Work/a.txt");
    const QString upper = writeFile("Work/A.txt");
    const QString folder = home() + "/Work/Folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    QSet<QString> seen;
    QList<QUrl> result;
    appendExistingUniqueFileURLs({QUrl::fromLocalFile(a), QUrl::fromLocalFile(home() + "/Work/missing.txt"),
                                  QUrl::fromLocalFile(home() + "/Work/Folder/../a.txt"),
                                  QUrl::fromLocalFile(upper), QUrl::fromLocalFile(folder)},
                                 seen, result);
    // Letter case makes two files on Linux; a non-standard spelling of the
    // same path is the same file.
    EXPECT_EQ(result,
              (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(upper), QUrl::fromLocalFile(folder)}));
    appendExistingUniqueFileURLs({QUrl::fromLocalFile(a)}, seen, result);
    EXPECT_EQ(result.size(), 3) << "a path seen in an earlier call stays seen";
}

TEST(DragContent, KeepsTheRecognitionListsAsTheyStand) {
    EXPECT_EQ(droppedImageExtensions().size(), 18);
    EXPECT_EQ(directFileExtensions().size(), 247);
    EXPECT_EQ(directFileExtensions().first(), QStringLiteral("jpg"));
    EXPECT_EQ(directFileExtensions().last(), QStringLiteral("lnk"));
    EXPECT_EQ(directFileExtensions().count(QStringLiteral("dmg")), 3);
    EXPECT_TRUE(hasDroppedImageExtension(QUrl(QStringLiteral("https://x.org/a/Photo.HEIC"))));
    EXPECT_FALSE(hasDroppedImageExtension(QUrl(QStringLiteral("https://x.org/a/page"))));
    EXPECT_TRUE(hasDirectFileExtension(QUrl(QStringLiteral("https://x.org/report.PDF?x=1"))));
}

TEST(DragContent, NamesFilesMadeFromDraggedContentSafely) {
    EXPECT_EQ(webImageFileName(1734270000.123456, QStringLiteral("png")),
              QStringLiteral("web_img_1734270000.123456.png"));
    EXPECT_EQ(webImageFileName(1734270000, QStringLiteral("tiff")),
              QStringLiteral("web_img_1734270000.0.tiff"));
    const struct {
        const char* m_name;
        std::optional<QString> m_sanitised;
    } cases[] = {
        {"cat.png", QStringLiteral("cat.png")},
        {"../../etc/passwd", QStringLiteral("passwd")},
        {"a/b/../c.jpg", QStringLiteral("c.jpg")},
        {"..", std::nullopt},
        {"photos/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(sanitisedDroppedFileName(QString::fromUtf8(row.m_name)), row.m_sanitised) << row.m_name;
}

TEST(DragContent, ReadsSearchResultImageLinksAndShopHosts) {
    const QUrl result(
        QStringLiteral("https://www.google.com/imgres?imgurl=https%3A%2F%2Fcdn.example.org%2Fa.jpg&x=1"));
    EXPECT_TRUE(isGoogleSearchHost(result));
    EXPECT_EQ(googleImageResultURLString(result), QStringLiteral("https://cdn.example.org/a.jpg"));
    EXPECT_EQ(googleImageResultURLString(QUrl(QStringLiteral("https://www.google.com/search?q=x"))),
              std::nullopt);
    EXPECT_FALSE(isGoogleSearchHost(QUrl(QStringLiteral("https://google.org/x"))));
    EXPECT_TRUE(isAmazonShopHost(QUrl(QStringLiteral("https://www.amazon.de/dp/1"))));
    EXPECT_FALSE(isAmazonShopHost(QUrl(QStringLiteral("https://amazonia.org/"))));
}

} // namespace
} // namespace kestrup
