// What the Files shelf's small types do beyond holding values: the preview
// file of a clipboard entry, the pasteboard an import reads and the preview
// of one file.

#include "app/files-shelf/files_shelf_types.h"

#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using files_shelf::ClipboardImportMenuRequest;
using files_shelf::ClipboardMenuPayload;

class FilesShelfTypesTest : public test::KestrupTest {
protected:
    QString folder() const { return QDir::home().filePath(QStringLiteral("previews")); }

    static QByteArray contents(const std::optional<QUrl>& url) {
        QFile file(url ? url->toLocalFile() : QString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(FilesShelfTypesTest, AClipboardEntryPreviewsItsFileOrAFileMadeFromItsContent) {
    const QUrl first = QUrl::fromLocalFile(QStringLiteral("/data/a.pdf"));
    const QUrl second = QUrl::fromLocalFile(QStringLiteral("/data/b.pdf"));
    using Payload = ClipboardMenuPayload;

    Payload files(Payload::FileURLs{{first, second}}, "2 files", std::nullopt, "Clipboard");
    EXPECT_EQ(files.previewFileURL(folder()), first);
    Payload noFiles(Payload::FileURLs{}, "nothing", std::nullopt, "Clipboard");
    EXPECT_EQ(noFiles.previewFileURL(folder()), std::nullopt);

    Payload text(Payload::Text{QStringLiteral("grüße")}, "text", std::nullopt, "Clipboard");
    const std::optional<QUrl> textFile = text.previewFileURL(folder());
    EXPECT_EQ(contents(textFile), QStringLiteral("grüße").toUtf8());
    EXPECT_TRUE(textFile->toLocalFile().endsWith(".txt"));
    EXPECT_EQ(text.previewFileURL(folder()), textFile) << "made once, then remembered";

    Payload link(Payload::Url{QUrl(QStringLiteral("https://example.org/a b"))}, "link", std::nullopt,
                 "Clipboard");
    EXPECT_EQ(contents(link.previewFileURL(folder())), "https://example.org/a%20b");

    QImage picture(12, 7, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    Payload image(Payload::Image{picture}, "image", std::nullopt, "Clipboard");
    const std::optional<QUrl> png = image.previewFileURL(folder());
    ASSERT_TRUE(png.has_value());
    QImageReader reader(png->toLocalFile());
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(12, 7));
    EXPECT_EQ(QFile::permissions(folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0)
        << "previews stay private";

    Payload empty(Payload::Image{QImage()}, "image", std::nullopt, "Clipboard");
    EXPECT_EQ(empty.previewFileURL(folder()), std::nullopt);
    Payload given(Payload::Text{QStringLiteral("x")}, "text", std::nullopt, "Clipboard", second);
    EXPECT_EQ(given.previewFileURL(folder()), second);
}

TEST_F(FilesShelfTypesTest, AnImportReadsTheNamedPasteboardOrTheGeneralOne) {
    const struct {
        std::optional<QString> m_raw;
        std::optional<QString> m_name;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(" \n\t"), std::nullopt},
        {QStringLiteral(" primary\n"), QStringLiteral("primary")},
        {QStringLiteral("Find"), QStringLiteral("Find")},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ClipboardImportMenuRequest(row.m_raw, 1).pasteboardName(), row.m_name)
            << row.m_raw.value_or("absent").toStdString();
}

TEST_F(FilesShelfTypesTest, TheQuickLookSourceShowsItsFileInThePreviewWindow) {
    const QString path = QDir::home().filePath(QStringLiteral("note.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();

    preview::PreviewWindow window;
    auto source =
        std::make_shared<files_shelf::SingleFileQuickLookPreviewDataSource>(QUrl::fromLocalFile(path));
    EXPECT_EQ(source->numberOfPreviewItems(), 1);
    EXPECT_EQ(source->previewItemAt(3), QUrl::fromLocalFile(path));
    files_shelf::openQuickLookPreview(source, &window);
    EXPECT_EQ(window.currentURL(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.previewText(), "hello");
    files_shelf::openQuickLookPreview(nullptr, &window); // nothing to show: left alone
    EXPECT_EQ(window.currentURL(), QUrl::fromLocalFile(path));
    window.close();
}

} // namespace
} // namespace kestrup
