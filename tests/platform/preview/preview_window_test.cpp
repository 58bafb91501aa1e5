#include "platform/preview/preview_window.h"

#include "tests/support/kestrup_test.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

namespace kestrup::preview {
namespace {

class PreviewWindowTest : public test::KestrupTest {
protected:
    // A picture with something to see in it: a gradient with a disc.
    QString writeImage(const QString& name, const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, QColor(40, 90, 200));
        gradient.setColorAt(1, QColor(240, 150, 40));
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(image.rect())
                                .adjusted(size.width() / 4.0, size.height() / 4.0, -size.width() / 4.0,
                                          -size.height() / 4.0));
        painter.end();
        const QString path = makePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A PDF of two pages, the first with a red band across its top.
    QString writePdf(const QString& name) {
        const QString path = makePath(name);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 4), Qt::red);
        painter.drawText(QPointF(40, writer.height() / 2.0), QStringLiteral("First page"));
        writer.newPage();
        painter.drawText(QPointF(40, 40), QStringLiteral("Second page"));
        return path;
    }

    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }
};

TEST_F(PreviewWindowTest, ChoosesWhatToShowByTheKindOfFile) {
    struct Case {
        const char* m_name;
        QString m_path;
        PreviewContentKind m_kind;
    };
    const Case cases[] = {
        {"a PNG", writeImage(QStringLiteral("photo.png"), QSize(40, 30)), PreviewContentKind::image},
        {"a JPEG named without extension",
         [&] {
             const QString path = writeImage(QStringLiteral("picture.jpg"), QSize(40, 30));
             const QString bare = makePath(QStringLiteral("picture"));
             QFile::rename(path, bare);
             return bare;
         }(),
         PreviewContentKind::image},
        {"a PDF", writePdf(QStringLiteral("paper.pdf")), PreviewContentKind::pdfPage},
        {"plain text", writeFile(QStringLiteral("notes.txt"), "hello\n"), PreviewContentKind::text},
        {"source code", writeFile(QStringLiteral("main.cpp"), "int main() {}\n"), PreviewContentKind::text},
        {"an archive",
         writeFile(QStringLiteral("bundle.zip"), QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0')),
         PreviewContentKind::iconAndName},
        {"a folder", makePath(QStringLiteral("Folder/")), PreviewContentKind::iconAndName},
        {"a missing file", home() + QStringLiteral("/missing.png"), PreviewContentKind::iconAndName},
    };
    QDir().mkpath(home() + QStringLiteral("/Folder"));
    for (const Case& c : cases)
        EXPECT_EQ(previewContentKind(c.m_path), c.m_kind) << c.m_name;
}

TEST_F(PreviewWindowTest, DecodesPicturesAtTheSizeShownAndNeverEnlargesThem) {
    PreviewWindow window;
    window.showFile(url(writeImage(QStringLiteral("wide.png"), QSize(2000, 1000))));
    EXPECT_EQ(window.contentKind(), PreviewContentKind::image);
    EXPECT_EQ(window.previewImage().size(), QSize(kPreviewMaximumWidth, kPreviewMaximumWidth / 2));

    window.showFile(url(writeImage(QStringLiteral("tall.png"), QSize(300, 1200))));
    EXPECT_EQ(window.previewImage().size(), QSize(kPreviewMaximumHeight / 4, kPreviewMaximumHeight));

    window.showFile(url(writeImage(QStringLiteral("small.png"), QSize(120, 60))));
    EXPECT_EQ(window.previewImage().size(), QSize(120, 60));
}

TEST_F(PreviewWindowTest, ShowsTheFirstPageOfAPdf) {
    PreviewWindow window;
    window.showFile(url(writePdf(QStringLiteral("paper.pdf"))));
    ASSERT_EQ(window.contentKind(), PreviewContentKind::pdfPage);
    const QImage page = window.previewImage();
    ASSERT_FALSE(page.isNull());
    // A5 is 420 × 595 points: it fits the height and keeps its proportions.
    EXPECT_EQ(page.height(), kPreviewMaximumHeight);
    EXPECT_NEAR(double(page.width()) / page.height(), 420.0 / 595.0, 0.01);
    // The first page's band is red; the paper below it is white.
    const QColor band = page.pixelColor(page.width() / 2, page.height() / 10);
    EXPECT_GT(band.red(), 200);
    EXPECT_LT(band.green(), 60);
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() * 9 / 10), QColor(Qt::white));
}

TEST_F(PreviewWindowTest, ShowsTheStartOfATextFileAsUtf8) {
    // "é" is two bytes; the limit falls between them.
    QByteArray text(int(kPreviewTextLimit) - 1, 'a');
    text += "\xc3\xa9 and more after the limit";
    PreviewWindow window;
    window.showFile(url(writeFile(QStringLiteral("long.txt"), text)));
    ASSERT_EQ(window.contentKind(), PreviewContentKind::text);
    EXPECT_EQ(window.previewText(), QString(int(kPreviewTextLimit) - 1, u'a'));

    // A byte that is no UTF-8 shows as the replacement character.
    window.showFile(url(writeFile(QStringLiteral("mixed.txt"), "caf\xe9 ok\n")));
    EXPECT_EQ(window.previewText(), QStringLiteral("caf\uFFFD ok\n"));
}

TEST_F(PreviewWindowTest, UnreadableContentShowsIconAndName) {
    PreviewWindow window;
    window.showFile(url(writeFile(QStringLiteral("broken.png"), "not a picture at all")));
    EXPECT_EQ(window.contentKind(), PreviewContentKind::iconAndName);
    EXPECT_FALSE(window.previewImage().isNull());
    EXPECT_EQ(window.displayedName(), QStringLiteral("broken.png"));

    window.showFile(url(writeFile(QStringLiteral("empty.pdf"), "%PDF-1.4 truncated")));
    EXPECT_EQ(window.contentKind(), PreviewContentKind::iconAndName);
}

struct SingleItem : PreviewItemSource {
    explicit SingleItem(QUrl url) : m_url(std::move(url)) {}
    int numberOfPreviewItems() const override { return 1; }
    QUrl previewItemAt(int) const override { return m_url; }
    QUrl m_url;
};

TEST_F(PreviewWindowTest, ShowsTheDataSourcesItemAndClosesOnEscapeOrAClickOutside) {
    auto source = std::make_shared<SingleItem>(url(writeFile(QStringLiteral("a.txt"), "a")));
    PreviewWindow window;
    window.setDataSource(source);
    window.makeKeyAndOrderFront();
    window.reloadData();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentURL(), source->m_url);

    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    other.show();
    test::processEvents(); // the other window is active
    window.makeKeyAndOrderFront();
    test::processEvents(); // the preview takes the keyboard from it, and stays
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isActiveWindow());
    // A press inside the preview keeps it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(window.isVisible());

    // The window holds its source weakly: without it there is nothing to show.
    window.makeKeyAndOrderFront();
    source.reset();
    window.reloadData();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, LooksRightWithAPictureAndWithText) {
    PreviewWindow window;
    window.showFile(url(writeImage(QStringLiteral("Sunset over the bay.png"), QSize(1600, 1000))));
    window.show();
    test::saveArtefact(window.grab().toImage(), QStringLiteral("preview-window-image"));

    window.showFile(
        url(writeFile(QStringLiteral("Shopping list.txt"), "Apples\nBread\nCoffee beans (dark roast)\n\n"
                                                           "Remember: the bakery closes at six.\n")));
    test::saveArtefact(window.grab().toImage(), QStringLiteral("preview-window-text"));

    window.showFile(url(writeFile(QStringLiteral("Quarterly figures.zip"), QByteArray("PK\x03\x04", 4))));
    test::saveArtefact(window.grab().toImage(), QStringLiteral("preview-window-other"));
    EXPECT_EQ(window.contentKind(), PreviewContentKind::iconAndName);
}

} // namespace
} // namespace kestrup::preview
