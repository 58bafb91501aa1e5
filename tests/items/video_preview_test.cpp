#include "app/items/icon_image_view.h"
#include "app/items/video_preview_player.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_shelf.h"

#include <QProcess>
#include <QStandardPaths>

namespace kestrup {
namespace {

TEST(VideoPreviewSizeTest, FitsTheVideoBetweenItsBounds) {
    struct Case {
        QSizeF m_video;
        double m_multiplier;
        QSizeF m_expected;
    };
    for (const Case& c :
         {Case{{1920, 1080}, 1.0, {520, 292.5}}, Case{{1080, 1920}, 1.0, {260, 340}},
          Case{{16, 9}, 1.0, {260, 180}}, Case{{0, 0}, 1.0, {260, 180}}, Case{{320, 180}, 1.0, {320, 180}},
          Case{{1920, 1080}, 3.0, {1040, 585}}, Case{{1920, 1080}, 0.5, {390, 219.375}},
          Case{{500, 1}, 1.0, {500, 180}}, Case{{10, 1000}, 1.0, {260, 340}}}) {
        EXPECT_EQ(IconImageView::videoPreviewSize(c.m_video, c.m_multiplier), c.m_expected)
            << c.m_video.width() << "×" << c.m_video.height() << " at " << c.m_multiplier;
    }
}

// A hovered icon in a shown shelf view, and clips made by the GStreamer tools.
class VideoPreviewTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
            GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools): no clips to play";
        m_shelf.resize(400, 300);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 150, 64, 64);
        m_icon->m_filesWindowController = &m_context;
        m_savedPointer = IconImageView::pointerLocationSource();
        IconImageView::pointerLocationSource() = [this] { return m_icon->mapToGlobal(QPointF(32, 32)); };
        iconviews::isMouseInsideIcon = true;
        iconviews::previewsTemporarilyDisabled = false;
        m_shelf.show();
    }
    void TearDown() override {
        if (m_icon) {
            m_icon->hidePreview();
            m_icon->cancelVideoPreviewLoad();
            IconImageView::pointerLocationSource() = m_savedPointer;
        }
        iconviews::isMouseInsideIcon = false;
        KestrupTest::TearDown();
    }

    // A VP8 Matroska clip of `width` × `height` with a few frames.
    QUrl clip(const QString& name, int width, int height) {
        const QString path = makePath(QStringLiteral("Movies/") + name);
        QProcess gst;
        gst.start(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=8"),
                   QStringLiteral("!"),
                   QStringLiteral("video/x-raw,width=%1,height=%2,framerate=8/1").arg(width).arg(height),
                   QStringLiteral("!"), QStringLiteral("vp8enc"), QStringLiteral("deadline=1"),
                   QStringLiteral("!"), QStringLiteral("matroskamux"), QStringLiteral("!"),
                   QStringLiteral("filesink"), QStringLiteral("location=") + path});
        EXPECT_TRUE(gst.waitForFinished(60000));
        EXPECT_EQ(gst.exitCode(), 0) << gst.readAllStandardError().toStdString();
        return QUrl::fromLocalFile(path);
    }
    void hover(const QUrl& url) {
        m_icon->m_associatedFileURL = url;
        m_icon->showVideoPreview(url, m_icon, m_icon->m_previewGeneration);
    }
    QWidget* playerView() const {
        return m_icon->m_previewPopover ? m_icon->m_previewPopover->findChild<QWidget*>(
                                              QStringLiteral("kestrup.preview.video.player"))
                                        : nullptr;
    }
    std::shared_ptr<IconImageView::VideoPreviewPlayer> activePlayer() const {
        return std::dynamic_pointer_cast<IconImageView::VideoPreviewPlayer>(
            m_icon->m_activeVideoPreviewAsset);
    }
    // Waits until the load has ended (its task dropped).
    bool waitForLoadEnd() {
        return test::waitUntil([this] { return !m_icon->m_activeVideoPreviewTask.isValid(); }, 30);
    }

    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    std::function<QPointF()> m_savedPointer;
};

TEST_F(VideoPreviewTest, PlaysMutedAtTheSizeOfItsPicture) {
    struct Case {
        const char* m_name;
        int m_width, m_height;
        QSize m_expected;
    };
    for (const Case& c :
         {Case{"landscape.mkv", 1920, 1080, {520, 293}}, Case{"portrait.mkv", 1080, 1920, {260, 340}},
          Case{"tiny.mkv", 32, 18, {260, 180}}}) {
        SCOPED_TRACE(c.m_name);
        const QUrl url = clip(QString::fromLatin1(c.m_name), c.m_width, c.m_height);
        hover(url);
        ASSERT_TRUE(test::waitUntil([this] { return playerView() != nullptr; }, 30));
        // The popover's content (player and header) takes the computed size,
        // grown by the 3-point inset on each side.
        auto* container =
            m_icon->m_previewPopover->findChild<QWidget*>(QStringLiteral("kestrup.preview.container"));
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->size(), c.m_expected + QSize(6, 6));
        const std::shared_ptr<IconImageView::VideoPreviewPlayer> player = activePlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->url(), url);
        EXPECT_TRUE(test::waitUntil([&] { return player->m_asset->framesDelivered() > 0; }, 30));
        // A shown player keeps its asset and token; the task is done.
        EXPECT_TRUE(waitForLoadEnd());
        EXPECT_TRUE(m_icon->m_activeVideoPreviewLoadToken.has_value());
        if (c.m_width == 1920)
            test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), QStringLiteral("video-preview"));
        // Closing the preview stops the player, whoever still holds it.
        m_icon->hidePreview();
        test::processEvents();
        EXPECT_FALSE(player->m_asset->isPlaying());
    }
}

TEST_F(VideoPreviewTest, AFileThatIsNoMovieFallsBackToTheThumbnail) {
    const QUrl url =
        QUrl::fromLocalFile(writeFile(QStringLiteral("Movies/garbage.mp4"), QByteArray(4096, 'g')));
    test::DebugLogCapture logs;
    hover(url);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return !logs.linesContaining(QStringLiteral("🎞️ Video asset not playable for garbage.mp4"))
                        .isEmpty();
        },
        30))
        << logs.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(logs.linesContaining(QStringLiteral("Falling back to Quick Look preview.")).isEmpty());
    EXPECT_TRUE(test::waitUntil([this] { return !m_icon->m_activeVideoPreviewLoadToken.has_value(); }));
    EXPECT_EQ(m_icon->m_activeVideoPreviewAsset, nullptr);
    EXPECT_EQ(playerView(), nullptr);
}

TEST_F(VideoPreviewTest, ALoadOvertakenByAnotherHoverShowsAndPlaysNothing) {
    const QUrl first = clip(QStringLiteral("first.mkv"), 320, 180);
    const QUrl second = clip(QStringLiteral("second.mkv"), 1080, 1920);
    hover(first);
    const std::shared_ptr<IconImageView::VideoPreviewPlayer> overtaken = activePlayer();
    test::processEvents(); // the first load is under way
    ASSERT_TRUE(overtaken->m_asset->isLoading());
    hover(second);
    EXPECT_FALSE(overtaken->m_asset->isLoading());

    ASSERT_TRUE(test::waitUntil([this] { return playerView() != nullptr; }, 30));
    EXPECT_EQ(activePlayer()->url(), second);
    EXPECT_FALSE(overtaken->m_asset->isPlaying());
    EXPECT_EQ(overtaken->m_asset->framesDelivered(), 0);
    EXPECT_EQ(
        m_icon->m_previewPopover->findChild<QWidget*>(QStringLiteral("kestrup.preview.container"))->height(),
        340 + 6);
}

TEST_F(VideoPreviewTest, AHoverThatEndsBeforeTheLoadShowsNothing) {
    hover(clip(QStringLiteral("left.mkv"), 320, 180));
    test::processEvents();
    ++m_icon->m_previewGeneration; // the pointer moved on
    ASSERT_TRUE(test::waitUntil([this] { return !m_icon->m_activeVideoPreviewLoadToken.has_value(); }, 30));
    EXPECT_EQ(m_icon->m_previewPopover, nullptr);
    EXPECT_EQ(m_icon->m_activeVideoPreviewAsset, nullptr);
}

TEST_F(VideoPreviewTest, APlayerWhosePreviewWentStaleStopsForGood) {
    const QUrl url = clip(QStringLiteral("stale.mkv"), 320, 180);
    hover(url);
    ASSERT_TRUE(test::waitUntil([this] { return playerView() != nullptr; }, 30));
    const std::shared_ptr<IconImageView::VideoPreviewPlayer> player = activePlayer();
    ASSERT_TRUE(test::waitUntil([&] { return player->m_asset->isPlaying(); }, 10));

    IconImageView::startVideoPreviewPlayback(m_icon, QUuid::createUuid(), m_icon->m_previewGeneration, url,
                                             player);
    EXPECT_FALSE(player->m_asset->isPlaying());
}

} // namespace
} // namespace kestrup
