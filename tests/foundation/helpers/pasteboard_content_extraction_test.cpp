// Readers of drag and clipboard data over QMimeData built by the tests, the
// names and time stamps made from it, and making a saved file visible.

#include "app/foundation/helpers/pasteboard_content_extraction.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/hidden_entries.h"
#include "tests/support/kestrup_test.h"

#include <QDateTime>
#include <QFile>
#include <QMimeData>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

class PasteboardExtraction : public test::KestrupTest {};

TEST_F(PasteboardExtraction, NamesItemsAfterTheirURLOrTheTime) {
    dispatch::VirtualClock& clock = virtualClock();
    const QString fallback = QStringLiteral("DropShelfItem_%1.png").arg(qint64(clock.now()));

    QMimeData browser;
    browser.setImageData(QImage(2, 2, QImage::Format_ARGB32));
    browser.setUrls({QUrl(QStringLiteral("https://example.com/images/photo.jpg?size=2"))});
    EXPECT_EQ(suggestedPasteboardItemName(&browser, QStringLiteral("png")), QStringLiteral("photo.jpg"));

    // A first URL without a name falls back to the time, not to later URLs.
    QMimeData site;
    site.setUrls({QUrl(QStringLiteral("https://example.com/")), QUrl(QStringLiteral("https://e.com/a.png"))});
    EXPECT_EQ(suggestedPasteboardItemName(&site, QStringLiteral("png")), fallback);

    QMimeData imageOnly;
    imageOnly.setImageData(QImage(2, 2, QImage::Format_ARGB32));
    EXPECT_EQ(suggestedPasteboardItemName(&imageOnly, QStringLiteral("png")), fallback);
    EXPECT_EQ(suggestedPasteboardItemName(nullptr, QStringLiteral("png")), fallback);

    clock.advance(0.75);
    EXPECT_EQ(suggestedPasteboardItemName(nullptr, QStringLiteral("png")), fallback) << "whole seconds";
}

TEST_F(PasteboardExtraction, StampsTheLocalTimeWithMilliseconds) {
    dispatch::VirtualClock& clock = virtualClock();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(clock.now() * 1000)).toLocalTime();
    clock.advance(0.042);
    const QString expected =
        local.addMSecs(42).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-")) +
        QStringLiteral("%1").arg(local.addMSecs(42).time().msec(), 3, 10, QLatin1Char('0'));
    EXPECT_EQ(pasteboardTimestamp(), expected);
    EXPECT_TRUE(pasteboardTimestamp().endsWith(QStringLiteral("-042")));
}

TEST(PasteboardImgurl, ReadsTheFirstImgurlItemWithAValue) {
    struct Case {
        const char* url;
        std::optional<QString> value;
    };
    for (const Case& c : {
             Case{"https://www.example.com/imgres?imgurl=https%3A%2F%2Fcdn.example.org%2Fa%20b.jpg&x=1",
                  QStringLiteral("https://cdn.example.org/a b.jpg")},
             Case{"https://example.com/imgres?imgurl&imgurl=second", QStringLiteral("second")},
             Case{"https://example.com/imgres?imgurl=", QString()},
             Case{"https://example.com/imgres?IMGURL=x", std::nullopt},
             Case{"https://example.com/imgres", std::nullopt},
         })
        EXPECT_EQ(imgurlQueryItemValue(QUrl(QString::fromLatin1(c.url))), c.value) << c.url;
}

TEST(PasteboardImages, CountsTheImageTypesOfTheTableOnly) {
    struct Case {
        const char* label;
        QString format;
        bool image;
    };
    for (const Case& c :
         {Case{"PNG", "image/png", true}, Case{"HEIC alone", "image/heic", true},
          Case{"WebP", "image/webp", true}, Case{"TIFF", "image/tiff", true},
          Case{"JPEG", "image/jpeg", true}, Case{"GIF is no pasteboard image type", "image/gif", false},
          Case{"text", "text/plain", false}}) {
        QMimeData data;
        data.setData(c.format, "x");
        EXPECT_EQ(pasteboardHasImageContent(&data), c.image) << c.label;
    }
    QMimeData empty;
    EXPECT_FALSE(pasteboardHasImageContent(&empty));
    EXPECT_FALSE(pasteboardHasImageContent(nullptr));
    EXPECT_EQ(imageContentPasteboardTypes().size(), 10);
}

TEST(PasteboardURLs, SplitsFilesFromLinksOnceEach) {
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a"));
    const QUrl web(QStringLiteral("https://example.com/x"));
    QMimeData data;
    data.setUrls({a, web, a, QUrl::fromLocalFile(QStringLiteral("/tmp/b")), web});
    EXPECT_EQ(fileURLs(&data), (PasteboardURLs{{a, QUrl::fromLocalFile(QStringLiteral("/tmp/b"))}, {web}}));
    QMimeData empty;
    EXPECT_EQ(fileURLs(&empty), PasteboardURLs{});
    EXPECT_EQ(fileURLs(nullptr), PasteboardURLs{});
}

TEST(PasteboardText, TrimsAndGivesNothingForBlanks) {
    QMimeData data;
    data.setText(QStringLiteral("  note \n"));
    EXPECT_EQ(pasteboardPlainText(&data), QStringLiteral("note"));
    data.setText(QStringLiteral(" \n\t "));
    EXPECT_EQ(pasteboardPlainText(&data), std::nullopt);
    QMimeData empty;
    EXPECT_EQ(pasteboardPlainText(&empty), std::nullopt);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a"))});
    EXPECT_EQ(pasteboardPlainText(&files), std::nullopt) << "a list of files is no text";
}

TEST_F(PasteboardExtraction, MakesASavedFileVisibleAgain) {
    const QString folder = makePath(QStringLiteral("Shelf"));
    writeFile(QStringLiteral("Shelf/clip.png"));
    writeFile(QStringLiteral("Shelf/.hidden"), "other\nclip.png\r\nkeep\nclip.png\n");
    makeFileVisible(QUrl::fromLocalFile(folder + QStringLiteral("/clip.png")));
    QFile hidden(folder + QStringLiteral("/.hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::ReadOnly));
    EXPECT_EQ(hidden.readAll(), QByteArray("other\nkeep\n"));
    EXPECT_FALSE(files::hiddenFileNames(folder).contains(QStringLiteral("clip.png")));

    // Nothing to do and nothing made where no list exists.
    makeFileVisible(QUrl::fromLocalFile(home() + QStringLiteral("/loose.png")));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/.hidden")));
}

} // namespace
} // namespace kestrup
