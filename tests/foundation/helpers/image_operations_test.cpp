#include "app/foundation/helpers/image_operations.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_workspace.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using namespace Qt::StringLiterals;

// --- resizing ------------------------------------------------------------------------

TEST(ResizedImage, DrawsTheWholeImageAtTheTargetSizeOfAtLeastOnePixel) {
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const struct {
        QSize target;
        QSize result;
    } sizes[] = {
        {{10, 20}, {10, 20}}, {{0, 0}, {1, 1}}, {{-5, 3}, {1, 3}}, {{3, -1}, {3, 1}}, {{80, 8}, {80, 8}}};
    for (const auto& size : sizes) {
        const QImage resized = resizedImage(red, size.target);
        EXPECT_EQ(resized.size(), size.result);
        EXPECT_EQ(resized.pixelColor(resized.width() - 1, resized.height() - 1), QColor(Qt::red));
    }

    // Shrinking averages: a fine checkerboard becomes an even grey, where
    // picking pixels would give black or white.
    QImage checkerboard(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    const QImage grey = resizedImage(checkerboard, {8, 8});
    EXPECT_NEAR(qGray(grey.pixel(4, 4)), 128, 8);

    const QImage fromNothing = resizedImage(QImage(), {0, 7});
    EXPECT_EQ(fromNothing.size(), QSize(1, 7));
    EXPECT_EQ(qAlpha(fromNothing.pixel(0, 0)), 0);
}

// --- favicons --------------------------------------------------------------------------

class FaviconTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().fetchAndApplyFaviconsPref.set(true);
        m_link = QUrl::fromLocalFile(writeFile(u"links/Site.webloc"_s, "<plist/>"));
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        debugModeEnabled = false;
        test::KestrupTest::TearDown();
    }

    // A solid blue favicon of 16 × 16 pixels beside the link.
    void writeFavicon(const QString& name = u"Site.png"_s) const {
        QImage favicon(16, 16, QImage::Format_ARGB32);
        favicon.fill(Qt::blue);
        ASSERT_TRUE(favicon.save(makePath(u"links/"_s + name)));
    }
    QString sidecar(const QString& name) const { return home() + u"/links/"_s + name; }

    QUrl m_link;
};

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

TEST_F(FaviconTest, AFaviconInThirtyTwoPointsIsTwentyThreePointsAtFourAndAHalf) {
    writeFavicon();
    const std::optional<QImage> image = weblocFaviconImage(m_link, {32, 32});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(32, 32));
    // Covered from 4.5 to 27.5: whole pixels 5...26, half of 4 and 27.
    for (const int at : {5, 16, 26}) {
        EXPECT_EQ(alphaAt(*image, at, 16), 255) << at;
        EXPECT_EQ(alphaAt(*image, 16, at), 255) << at;
    }
    for (const int at : {4, 27}) {
        EXPECT_NEAR(alphaAt(*image, at, 16), 128, 40) << at;
        EXPECT_NEAR(alphaAt(*image, 16, at), 128, 40) << at;
    }
    for (const int at : {0, 3, 28, 31}) {
        EXPECT_EQ(alphaAt(*image, at, 16), 0) << at;
        EXPECT_EQ(alphaAt(*image, 16, at), 0) << at;
    }
    EXPECT_EQ(image->pixelColor(16, 16), QColor(Qt::blue));
}

TEST_F(FaviconTest, AWideSizeClipsTheSquareAtTopAndBottom) {
    writeFavicon();
    const std::optional<QImage> image = weblocFaviconImage(m_link, {100, 40});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(100, 40));
    // 74 × 74 at (13, -17): every row from x = 13 to 86.
    for (const int y : {0, 20, 39}) {
        EXPECT_EQ(alphaAt(*image, 12, y), 0) << y;
        EXPECT_EQ(alphaAt(*image, 13, y), 255) << y;
        EXPECT_EQ(alphaAt(*image, 86, y), 255) << y;
        EXPECT_EQ(alphaAt(*image, 87, y), 0) << y;
    }
}

TEST_F(FaviconTest, NoFaviconOrOneThatCannotBeLoadedGivesNone) {
    EXPECT_FALSE(weblocFaviconImage(m_link, {32, 32}));
    // The first file found decides, even when it is no image.
    writeFile(u"links/Site.png"_s, "not an image");
    writeFavicon(u"Site.ico"_s);
    EXPECT_FALSE(weblocFaviconImage(m_link, {32, 32}));
    QFile::remove(sidecar(u"Site.png"_s));
    EXPECT_TRUE(weblocFaviconImage(m_link, {32, 32}));

    settingValues().fetchAndApplyFaviconsPref.set(false);
    EXPECT_FALSE(weblocFaviconImage(m_link, {32, 32}));
}

TEST_F(FaviconTest, RemovingDeletesEveryFaviconFileOfTheLink) {
    for (const QString& name : {u"Site.png"_s, u"Site.ico"_s, u"Site.svg"_s, u"Site.PNG"_s, u"Other.png"_s})
        writeFile(u"links/"_s + name, "image");
    // Whatever the favicon setting says.
    settingValues().fetchAndApplyFaviconsPref.set(false);
    EXPECT_EQ(removeFaviconSidecar(m_link), 2);
    EXPECT_FALSE(QFile::exists(sidecar(u"Site.png"_s)));
    EXPECT_FALSE(QFile::exists(sidecar(u"Site.ico"_s)));
    for (const QString& name : {u"Site.webloc"_s, u"Site.svg"_s, u"Site.PNG"_s, u"Other.png"_s})
        EXPECT_TRUE(QFile::exists(sidecar(name))) << name.toStdString();
    EXPECT_EQ(removeFaviconSidecar(m_link), 0);
}

TEST_F(FaviconTest, RemovingNeedsAWebLinkInAnyCase) {
    writeFile(u"links/Page.png"_s, "image");
    writeFile(u"links/LINK.gif"_s, "image");
    EXPECT_EQ(removeFaviconSidecar(QUrl::fromLocalFile(writeFile(u"links/Page.html"_s))), 0);
    EXPECT_TRUE(QFile::exists(sidecar(u"Page.png"_s)));
    EXPECT_EQ(removeFaviconSidecar(QUrl::fromLocalFile(writeFile(u"links/LINK.WebLoc"_s))), 1);
    EXPECT_FALSE(QFile::exists(sidecar(u"LINK.gif"_s)));
}

TEST_F(FaviconTest, RemovedFaviconsGoToTheTrash) {
    writeFile(u"links/Site.png"_s, "the user's own picture");
    ASSERT_TRUE(QDir().mkpath(sidecar(u"Site.ico"_s))); // a folder is no favicon
    EXPECT_EQ(removeFaviconSidecar(m_link), 1);
    EXPECT_FALSE(QFile::exists(sidecar(u"Site.png"_s)));
    EXPECT_TRUE(QFileInfo(sidecar(u"Site.ico"_s)).isDir());
    const QDir trash(qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s);
    EXPECT_EQ(trash.entryList(QDir::Files), QStringList{u"Site.png"_s});
}

TEST_F(FaviconTest, AFailedRemovalIsLoggedAndTheOthersGoOn) {
    writeFile(u"links/Site.png"_s, "image");
    writeFile(u"links/Site.bmp"_s, "image");
    test::RecordingWorkspace workspace;
    workspace.install();
    workspace.failRecycle(QUrl::fromLocalFile(sidecar(u"Site.png"_s)));
    debugModeEnabled = true;
    QStringList lines; // written on this thread
    syslog::setCaptureSink([&lines](const QString& line) { lines.append(line); });

    EXPECT_EQ(removeFaviconSidecar(m_link), 1);
    syslog::setCaptureSink(nullptr);
    EXPECT_EQ(workspace.recycledURLs(), (QList<QUrl>{QUrl::fromLocalFile(sidecar(u"Site.png"_s)),
                                                     QUrl::fromLocalFile(sidecar(u"Site.bmp"_s))}));
    EXPECT_EQ(lines.filter(u"Error removing favicon sidecar for Site.webloc: "_s).size(), 1)
        << lines.join(u'\n').toStdString();
}

// --- paths and pasteboard types -----------------------------------------------------------

TEST(CgPathFromBezierPath, KeepsEveryElementAndClosesWhatWasClosed) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(2, 3, 40, 30), 8, 8);

    QPainterPath mixed;
    mixed.setFillRule(Qt::WindingFill);
    mixed.moveTo(1, 1);
    mixed.lineTo(10, 1);
    mixed.cubicTo(12, 2, 14, 6, 10, 10); // open
    mixed.moveTo(20, 20);
    mixed.lineTo(30, 20);
    mixed.lineTo(25, 28);
    mixed.closeSubpath();
    mixed.moveTo(40, 40);
    mixed.quadTo(45, 50, 50, 40); // Qt stores it as a cubic curve

    for (const QPainterPath& path : {rounded, mixed, QPainterPath()}) {
        const QPainterPath converted = cgPathFromBezierPath(path);
        ASSERT_EQ(converted.elementCount(), path.elementCount());
        for (int i = 0; i < path.elementCount(); ++i) {
            EXPECT_EQ(converted.elementAt(i).type, path.elementAt(i).type) << i;
            EXPECT_EQ(QPointF(converted.elementAt(i)), QPointF(path.elementAt(i))) << i;
        }
        EXPECT_EQ(converted.fillRule(), path.fillRule());
    }

    // A closed subpath stays closed: a line drawn after it starts a new
    // subpath from its first point.
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(4, 0);
    triangle.lineTo(0, 4);
    triangle.closeSubpath();
    QPainterPath closed = cgPathFromBezierPath(triangle);
    closed.lineTo(9, 9);
    ASSERT_EQ(closed.elementCount(), 6);
    EXPECT_EQ(closed.elementAt(4).type, QPainterPath::MoveToElement);
    EXPECT_EQ(QPointF(closed.elementAt(4)), QPointF(0, 0));
}

TEST(PasteboardTypes, ImagesAndPDFsInTheirOrderWithTheirMIMETypes) {
    EXPECT_EQ(imagePasteboardTypes(),
              (QStringList{u"public.png"_s, u"public.tiff"_s, u"public.jpeg"_s, u"public.jpg"_s,
                           u"public.heic"_s, u"public.heif"_s, u"Apple PNG pasteboard type"_s,
                           u"Apple TIFF pasteboard type"_s, u"NeXT TIFF v4.0 pasteboard type"_s}));
    EXPECT_EQ(pdfPasteboardTypes(),
              (QStringList{u"com.adobe.pdf"_s, u"com.adobe.pdf"_s, u"Apple PDF pasteboard type"_s}));
    EXPECT_EQ(imagePasteboardMimeTypes(), (QStringList{u"image/png"_s, u"image/tiff"_s, u"image/jpeg"_s,
                                                       u"image/heic"_s, u"image/heif"_s}));
    EXPECT_EQ(pdfPasteboardMimeTypes(), QStringList{u"application/pdf"_s});
}

} // namespace
} // namespace kestrup
