// The cloud badge of the Files shelf's icons: its place and size, the list of
// placeholders it keeps, the click that starts the download, and the answer
// of the placeholder test reaching the icon.

#include "app/files-shelf/files_window_controller.h"
#include "app/items/cloud_download_views.h"
#include "app/items/cloud_placeholder_state.h"
#include "app/items/icon_image_view.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"
#include "tests/support/recording_icon_outward_services.h"
#include "tests/support/recording_icon_shelf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

class FilesShelfCloudBadge : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        cloud::pendingCloudPlaceholderURLs().clear();
        m_container.resize(200, 80);
    }
    void TearDown() override {
        cloud::pendingCloudPlaceholderURLs().clear();
        KestrupTest::TearDown();
    }
    IconImageView* makeIcon(const QUrl& url, const QRect& frame) {
        auto* icon = new IconImageView(&m_container);
        icon->setGeometry(frame);
        icon->m_associatedFileURL = url;
        icon->m_filesWindowController = &m_shelf;
        return icon;
    }
    QWidget* badgeOf(IconImageView* icon) const {
        const QList<QWidget*> badges = icon->placeholderIndicatorViews();
        return badges.size() == 1 ? badges.first() : nullptr;
    }

    test::RecordingIconShelf m_shelf;
    test::RecordingIconOutwardServices m_outward;
    QWidget m_container;
};

TEST_F(FilesShelfCloudBadge, TheBadgeSitsAtTheLeadingEdgeAndFollowsTheIcon) {
    const QUrl url = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/plan.key"));
    IconImageView* icon = makeIcon(url, QRect(10, 10, 40, 30));
    FilesWindowController::applyCloudPlaceholderState(true, url, icon);
    EXPECT_TRUE(icon->m_isShowingPlaceholderIndicator);
    QWidget* badge = badgeOf(icon);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->objectName(), QStringLiteral("kestrup.placeholderIndicator"));
    EXPECT_EQ(badge->toolTip(), QStringLiteral("Download Now"));
    EXPECT_EQ(badge->size(), QSize(9, 9));
    EXPECT_EQ(badge->x(), 1);
    EXPECT_LE(std::abs(QRectF(badge->geometry()).center().y() - 15.0), 0.5);

    m_container.show();
    icon->resize(40, 60);
    EXPECT_EQ(badge->x(), 1);
    EXPECT_LE(std::abs(QRectF(badge->geometry()).center().y() - 30.0), 0.5) << "still centred";
    icon->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(badge->geometry().right(), 40 - 1 - 1) << "leading is the right edge from right to left";
}

TEST_F(FilesShelfCloudBadge, AnswersKeepOneListEntryPerFile) {
    const QString path = home() + QStringLiteral("/CloudStorage/Drive/plan.key");
    const QUrl url = QUrl::fromLocalFile(path);
    const QUrl other = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/notes.txt"));
    cloud::pendingCloudPlaceholderURLs() = {other};
    FilesWindowController::applyCloudPlaceholderState(true, url, makeIcon(url, QRect(0, 0, 40, 40)));
    FilesWindowController::applyCloudPlaceholderState(true, url, makeIcon(url, QRect(0, 0, 40, 40)));
    FilesWindowController::applyCloudPlaceholderState(true, QUrl::fromLocalFile(path + QStringLiteral("/")),
                                                      makeIcon(url, QRect(0, 0, 40, 40)));
    FilesWindowController::applyCloudPlaceholderState(
        true, QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/./Drive/plan.key")),
        makeIcon(url, QRect(0, 0, 40, 40)));
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs(), (QList<QUrl>{other, url}));

    IconImageView* fresh = makeIcon(url, QRect(0, 0, 40, 40));
    fresh->m_isShowingPlaceholderIndicator = true;
    FilesWindowController::applyCloudPlaceholderState(false, QUrl::fromLocalFile(path + QStringLiteral("/")),
                                                      fresh);
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs(), QList<QUrl>{other});
    EXPECT_FALSE(fresh->m_isShowingPlaceholderIndicator);
    EXPECT_TRUE(fresh->placeholderIndicatorViews().isEmpty());

    IconImageView* unlisted = makeIcon(url, QRect(0, 0, 40, 40));
    unlisted->m_isShowingPlaceholderIndicator = true;
    FilesWindowController::applyCloudPlaceholderState(false, url, unlisted);
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs(), QList<QUrl>{other}) << "only the flag changes";
    EXPECT_FALSE(unlisted->m_isShowingPlaceholderIndicator);
}

TEST_F(FilesShelfCloudBadge, AClickOnTheBadgeAsksForTheDownload) {
    const QUrl url = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/plan.key"));
    IconImageView* icon = makeIcon(url, QRect(10, 10, 64, 64));
    FilesWindowController::applyCloudPlaceholderState(true, url, icon);
    m_container.show();
    QWidget* badge = badgeOf(icon);
    ASSERT_NE(badge, nullptr);
    QTest::mouseClick(badge, Qt::LeftButton, Qt::NoModifier, badge->rect().center());
    const auto triggers = m_outward.callsNamed(QStringLiteral("triggerPlaceholderDownload"));
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers.first().m_reason, QStringLiteral("placeholderIndicatorClick"));
    EXPECT_EQ(triggers.first().m_url, url);
    EXPECT_TRUE(m_outward.callsNamed(QStringLiteral("showPreview")).isEmpty());
}

TEST_F(FilesShelfCloudBadge, TheShelfsPlaceholderTestPutsTheBadgeOnTheNewIcon) {
    QDir().mkpath(home() + QStringLiteral("/CloudStorage/Drive"));
    const QString placeholder = writeFile(QStringLiteral("CloudStorage/Drive/empty.pages"));
    const QString whole = writeFile(QStringLiteral("CloudStorage/Drive/whole.txt"), QByteArray(8192, 'k'));
    auto* window = new KestrupShelfWindow;
    auto services = std::make_shared<test::RecordingFilesWindowServices>();
    FilesWindowController controller(window, services);
    IconImageView* cloudIcon = makeIcon(QUrl::fromLocalFile(placeholder), QRect(0, 0, 48, 48));
    IconImageView* wholeIcon = makeIcon(QUrl::fromLocalFile(whole), QRect(60, 0, 48, 48));
    wholeIcon->m_isShowingPlaceholderIndicator = true;
    services->FilesWindowServices::applyCloudPlaceholderState(controller, cloudIcon,
                                                              cloudIcon->m_associatedFileURL);
    services->FilesWindowServices::applyCloudPlaceholderState(controller, wholeIcon,
                                                              wholeIcon->m_associatedFileURL);
    QElapsedTimer waited;
    waited.start();
    while ((!cloudIcon->m_isShowingPlaceholderIndicator || wholeIcon->m_isShowingPlaceholderIndicator) &&
           waited.elapsed() < 5000)
        test::processEvents();
    EXPECT_TRUE(cloudIcon->m_isShowingPlaceholderIndicator);
    EXPECT_NE(badgeOf(cloudIcon), nullptr);
    EXPECT_FALSE(wholeIcon->m_isShowingPlaceholderIndicator);
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs(), QList<QUrl>{QUrl::fromLocalFile(placeholder)});
}

TEST_F(FilesShelfCloudBadge, TheBadgeDraws) {
    m_container.resize(160, 80);
    QPalette palette = m_container.palette();
    palette.setColor(QPalette::Window, QColor(58, 60, 66));
    m_container.setPalette(palette);
    m_container.setAutoFillBackground(true);
    QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(90, 130, 210));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(14, 6, 68, 84), 6, 6);
    }
    const QUrl first = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/a.key"));
    const QUrl second = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/b.key"));
    IconImageView* large = makeIcon(first, QRect(10, 8, 64, 64));
    IconImageView* small = makeIcon(second, QRect(100, 20, 40, 30));
    for (IconImageView* icon : {large, small})
        icon->setImage(picture);
    FilesWindowController::applyCloudPlaceholderState(true, first, large);
    FilesWindowController::applyCloudPlaceholderState(true, second, small);
    m_container.show();
    test::processEvents();
    const QImage grab = m_container.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("files-shelf-cloud-badge"));
    const QRect badge = badgeOf(large)->geometry().translated(large->pos());
    int red = 0;
    int white = 0;
    for (int y = badge.top(); y <= badge.bottom(); ++y) {
        for (int x = badge.left(); x <= badge.right(); ++x) {
            const QColor pixel = grab.pixelColor(x, y);
            red += pixel.red() > 200 && pixel.green() < 100 ? 1 : 0;
            white += pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20) << "a red cloud";
    EXPECT_GT(white, 2) << "with a white mark";
}

} // namespace
} // namespace kestrup
