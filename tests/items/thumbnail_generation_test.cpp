// The shared cache with the real generator: framed thumbnails of real files,
// shown in a window and saved as artefacts, and files that give nothing.

#include "app/items/thumbnail_cache.h"

#include "platform/paths/paths.h"
#include "platform/thumbnails/desktop_thumbnail_generator.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"
#include "tests/support/thumbnail_fixtures.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrup {
namespace {

class ThumbnailGenerationTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        thumbnails::GeneratorOptions options;
        options.thumbnailerFolders = {makePath("thumbnailers/x").section('/', 0, -2)};
        m_generator = std::make_unique<thumbnails::DesktopThumbnailGenerator>(options);
        m_cache = std::make_unique<ThumbnailCache>(*m_generator);
    }
    void TearDown() override {
        m_cache.reset();
        m_generator.reset();
        KestrupTest::TearDown();
    }

    // What the cache delivers for the file, waiting for it.
    std::optional<QImage> thumbnail(const QUrl& url, QSizeF size, bool natural, bool* delivered = nullptr) {
        const auto context = m_cache->makeRequestContext(url, size, natural);
        bool done = false;
        std::optional<QImage> result;
        m_cache->requestThumbnail(context, [&](std::optional<QImage> image) {
            result = std::move(image);
            done = true;
        });
        const bool arrived = test::waitUntil([&] { return done; }, 20);
        if (delivered)
            *delivered = arrived;
        else
            EXPECT_TRUE(arrived);
        return result;
    }

    std::unique_ptr<thumbnails::DesktopThumbnailGenerator> m_generator;
    std::unique_ptr<ThumbnailCache> m_cache;
};

TEST_F(ThumbnailGenerationTest, FramedThumbnailsOfFixturesShownInAWindow) {
    test::writePdf(makePath("fixtures/page.pdf"));
    const struct {
        const char* label;
        QString path;
    } fixtures[] = {
        {"PNG", writeFile("fixtures/wide.png", test::encodedImage(QSize(300, 150), QColor(200, 60, 60)))},
        {"JPEG, EXIF 6", writeFile("fixtures/turned.jpg", test::rotatedJpegBytes(QSize(300, 150)))},
        {"SVG", writeFile("fixtures/drawing.svg", test::svgBytes())},
        {"PDF", home() + "/fixtures/page.pdf"},
    };

    QWidget window;
    window.setAutoFillBackground(true);
    window.setStyleSheet(QStringLiteral("background: #2b2d31; color: white;"));
    auto* grid = new QGridLayout(&window);
    int column = 0;
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.label);
        const QUrl url = QUrl::fromLocalFile(fixture.path);
        int row = 0;
        grid->addWidget(new QLabel(QString::fromUtf8(fixture.label)), row++, column);
        for (const bool natural : {false, true}) {
            const std::optional<QImage> image = thumbnail(url, QSizeF(96, 96), natural);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->deviceIndependentSize().toSize(),
                      natural ? image->deviceIndependentSize().toSize() : QSize(96, 96));
            // Stored, and found again by a new context for the same request.
            EXPECT_TRUE(
                m_cache->cachedImage(m_cache->makeRequestContext(url, QSizeF(96, 96), natural).cacheKey));
            auto* label = new QLabel;
            label->setPixmap(QPixmap::fromImage(*image));
            grid->addWidget(label, row++, column);
        }
        ++column;
    }
    // The turned JPEG is taller than wide in its natural frame.
    const std::optional<QImage> turned =
        thumbnail(QUrl::fromLocalFile(fixtures[1].path), QSizeF(96, 96), true);
    ASSERT_TRUE(turned);
    EXPECT_GT(turned->height(), turned->width());

    window.adjustSize();
    window.show();
    test::saveArtefact(window.grab().toImage(), QStringLiteral("thumbnail_cache_framed_fixtures"));
    window.close();

    // Each fixture's thumbnail is in the desktop's cache now.
    EXPECT_EQ(QDir(paths::cache() + "/thumbnails/normal").entryList(QDir::Files).size(), 4);
}

TEST_F(ThumbnailGenerationTest, BadInputsGiveNothingQuietlyAndLeaveNoTemporaryFiles) {
    const QString folder = makePath("bad/x").section('/', 0, -2);
    const QByteArray png = test::encodedImage(QSize(64, 64), Qt::red);
    QByteArray hugeJpeg = QByteArray::fromHex("FFD8FFC0000B08EA60EA60010111"
                                              "00FFDA0008010100003F00");
    hugeJpeg.append(QByteArray(64, '\x55'));

    writeFile(
        "thumbnailers/missing.thumbnailer",
        "[Thumbnailer Entry]\nExec=/nonexistent/thumbnailer %i %o\nMimeType=application/octet-stream;\n");

    const QString fifo = folder + "/pipe.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = folder + "/loop.png";
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
    const QByteArray rawName = QFile::encodeName(folder) + "/bad\xff\xfe name.png";
    {
        const int fd = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, png.constData(), size_t(png.size())), png.size());
        ::close(fd);
    }

    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", folder + "/missing.png"},
        {"below a file", writeFile("bad/file.png", png) + "/inner.png"},
        {"empty", writeFile("bad/empty.png")},
        {"truncated png", writeFile("bad/truncated.png", png.left(png.size() / 2))},
        {"corrupt jpeg", writeFile("bad/corrupt.jpg", "\xFF\xD8\xFF\xE0 not a picture at all")},
        {"header claiming 60000 x 60000", writeFile("bad/huge.jpg", hugeJpeg)},
        {"newline in name", writeFile("bad/line\nbreak.txt", "text")},
        {"non-UTF-8 name", QFile::decodeName(rawName)},
        {"bar in name", writeFile("bad/a|b.txt", "text")},
        {"symlink loop", loop},
        {"fifo", fifo},
        {"device node", QStringLiteral("/dev/null")},
        {"thumbnailer program missing", writeFile("bad/data.bin", QByteArray("\x00\x01\x02\xff", 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SyslogCapture log;
        bool delivered = false;
        const std::optional<QImage> image =
            thumbnail(QUrl::fromLocalFile(c.path), QSizeF(64, 64), false, &delivered);
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(image);
        EXPECT_LE(log.lines().size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(QDir(paths::privateTemporary())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
    EXPECT_EQ(m_cache->debugSummary(),
              "thumbnailURLs:0 thumbnailKeys:0 thumbnailInFlight:0 thumbnailURLVersions:0");
}

} // namespace
} // namespace kestrup
