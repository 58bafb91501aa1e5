// Cloud placeholders on the virtual clock with the cloud values from a table:
// which files still count as placeholders, starting and following a
// download, its messages, the placeholder menu and the activity overlay.

#include "app/items/cloud_download_views.h"
#include "app/items/cloud_placeholder_state.h"
#include "app/items/icon_image_view.h"
#include "platform/menus/menu_model.h"
#include "platform/notifications/notification_center.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_cloud_resource_values.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_outward_services.h"
#include "tests/support/recording_icon_shelf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

// --- which files count as placeholders ------------------------------------------------------------

struct PlaceholderCase {
    const char* m_label;
    bool m_listed;        // the file is on the list (as written below)
    const char* m_query;  // the path asked about, relative to the cloud folder
    const char* m_values; // "current", "pending0", "pending1", "pendingUnknown", "local", "none"
    bool m_inCloudStorage;
    bool m_resolves;      // resolvePendingCloudDownload answers true
    bool m_stillListed;   // the entry is on the list afterwards
    bool m_isPlaceholder; // isCloudPlaceholderFile on a fresh list
};

const PlaceholderCase kPlaceholderCases[] = {
    {"listed and current", true, "a.pdf", "current", true, true, false, false},
    {"listed and pending with no size", true, "a.pdf", "pending0", true, false, true, true},
    {"listed and pending with a size", true, "a.pdf", "pending1", true, true, false, false},
    {"listed outside cloud storage", true, "a.pdf", "pending0", false, true, false, false},
    {"listed with unreadable values", true, "a.pdf", "none", true, false, true, true},
    {"unlisted local file", false, "a.pdf", "local", true, false, false, false},
    {"unlisted pending of unknown size", false, "a.pdf", "pendingUnknown", true, false, false, true},
    {"trailing slash matches", true, "a.pdf/", "pending1", true, true, false, false},
    {"dot components match", true, "./sub/../a.pdf", "current", true, true, false, false},
};

class CloudPlaceholderTable : public test::KestrupTest,
                              public ::testing::WithParamInterface<PlaceholderCase> {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        cloud::pendingCloudPlaceholderURLs().clear();
    }
    void TearDown() override {
        cloud::pendingCloudPlaceholderURLs().clear();
        KestrupTest::TearDown();
    }
    // Lists the file and gives it its values; returns the URL asked about.
    QUrl prepare(const PlaceholderCase& c) {
        const QString folder =
            home() + (c.m_inCloudStorage ? QStringLiteral("/CloudStorage/Drive") : QStringLiteral("/Drive"));
        const QString path = folder + QStringLiteral("/a.pdf");
        cloud::pendingCloudPlaceholderURLs().clear();
        if (c.m_listed)
            cloud::pendingCloudPlaceholderURLs().append(QUrl::fromLocalFile(path));
        const QString values = QString::fromLatin1(c.m_values);
        m_values.forget(path);
        if (values == QLatin1String("current"))
            m_values.setCloudFile(path, true, 0);
        else if (values == QLatin1String("pending0"))
            m_values.setCloudFile(path, false, 0);
        else if (values == QLatin1String("pending1"))
            m_values.setCloudFile(path, false, 1);
        else if (values == QLatin1String("pendingUnknown"))
            m_values.setCloudFile(path, false, std::nullopt);
        else if (values == QLatin1String("local"))
            m_values.set(path, CloudResourceValues{false, std::nullopt, 0});
        return QUrl::fromLocalFile(folder + QLatin1Char('/') + QString::fromLatin1(c.m_query));
    }

    test::FakeCloudResourceValues m_values;
};

TEST_P(CloudPlaceholderTable, ListAndValuesDecide) {
    const PlaceholderCase& c = GetParam();
    const QUrl asked = prepare(c);
    EXPECT_EQ(cloud::resolvePendingCloudDownload(asked), c.m_resolves);
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs().size(), c.m_stillListed ? 1 : 0);
    prepare(c);
    EXPECT_EQ(cloud::isCloudPlaceholderFile(asked), c.m_isPlaceholder);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloudPlaceholderTable, ::testing::ValuesIn(kPlaceholderCases),
                         [](const auto& param) { return test::paramName(param.param.m_label); });

TEST(CloudResourceValuesReading, OnlyAFileInACloudStorageFolderIsACloudItem) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("CloudStorage/Drive"));
    const QString cloudFile = root.path() + QStringLiteral("/CloudStorage/Drive/empty.txt");
    const QString localFile = root.path() + QStringLiteral("/written.txt");
    for (const QString& path : {cloudFile, localFile}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (path == localFile)
            file.write(QByteArray(4096, 'x'));
    }
    CloudResourceValuesProvider& reading = CloudResourceValuesProvider::shared();
    const auto cloudValues = reading.resourceValues(QUrl::fromLocalFile(cloudFile));
    ASSERT_TRUE(cloudValues);
    EXPECT_TRUE(cloudValues->m_isUbiquitous);
    EXPECT_EQ(cloudValues->m_downloadingStatus, CloudDownloadingStatus::notDownloaded) << "no blocks yet";
    const auto localValues = reading.resourceValues(QUrl::fromLocalFile(localFile));
    ASSERT_TRUE(localValues);
    EXPECT_FALSE(localValues->m_isUbiquitous);
    EXPECT_EQ(localValues->m_fileSize, 4096);
    EXPECT_FALSE(reading.resourceValues(QUrl::fromLocalFile(root.path() + QStringLiteral("/gone"))));
}

TEST(PlaceholderDownloadCooldownTable, KeepsTheNewestAndDropsTheOld) {
    cloud::PlaceholderDownloadCooldowns table;
    for (int i = 0; i < 300; ++i)
        table.record(QStringLiteral("/c/%1").arg(i), 100.0 + i * 0.05);
    EXPECT_EQ(table.count(), 256);
    EXPECT_FALSE(table.contains(QStringLiteral("/c/43")));
    EXPECT_TRUE(table.contains(QStringLiteral("/c/44")));
    EXPECT_TRUE(table.contains(QStringLiteral("/c/299")));
    EXPECT_TRUE(table.isCoolingDown(QStringLiteral("/c/299"), 100.0 + 299 * 0.05 + 3.9));
    EXPECT_FALSE(table.isCoolingDown(QStringLiteral("/c/299"), 100.0 + 299 * 0.05 + 4.0));

    cloud::PlaceholderDownloadCooldowns aged;
    aged.record(QStringLiteral("/a"), 10.0);
    aged.record(QStringLiteral("/b"), 26.0);
    EXPECT_FALSE(aged.contains(QStringLiteral("/a"))) << "entries 16 seconds old go";
    aged.record(QStringLiteral("/c"), 41.75);
    EXPECT_TRUE(aged.contains(QStringLiteral("/b")));
    EXPECT_EQ(aged.count(), 2);
}

// --- the icon's download ----------------------------------------------------------------------------

class IconCloudDownload : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        cloud::pendingCloudPlaceholderURLs().clear();
        cloud::placeholderDownloadCooldowns().clear();
        m_outward.m_runsPlaceholderDownloads = true;
        m_path = home() + QStringLiteral("/CloudStorage/Drive/Quarterly report.pdf");
        m_url = QUrl::fromLocalFile(m_path);
        m_values.setCloudFile(m_path, false, 0);
        m_parent.resize(300, 300);
        m_icon = makeIcon(m_url, QRect(20, 20, 64, 64));
    }
    void TearDown() override {
        cloud::pendingCloudPlaceholderURLs().clear();
        cloud::placeholderDownloadCooldowns().clear();
        KestrupTest::TearDown();
    }

    IconImageView* makeIcon(const QUrl& url, const QRect& frame) {
        auto* icon = new IconImageView(&m_parent);
        icon->setGeometry(frame);
        icon->m_filesWindowController = &m_shelf;
        icon->m_associatedFileURL = url;
        icon->m_isShowingPlaceholderIndicator = true;
        auto* badge = new PlaceholderIndicatorView(icon, 19);
        badge->setObjectName(QLatin1String(kPlaceholderIndicatorIdentifier));
        return icon;
    }
    // What a hover of the badged icon asks, in the hover's order.
    void hover() {
        m_icon->beginPlaceholderDownloadOnHover(m_url);
        m_icon->triggerPlaceholderDownload(m_url, QStringLiteral("hover"), false, false);
    }
    bool overlayShown(IconImageView* icon) const { return icon->m_activityOverlayView != nullptr; }

    dispatch::VirtualClock* m_clock = nullptr;
    test::FakeCloudResourceValues m_values;
    test::RecordingIconShelf m_shelf;
    test::RecordingIconOutwardServices m_outward;
    QWidget m_parent;
    QString m_path;
    QUrl m_url;
    IconImageView* m_icon = nullptr;
};

TEST_F(IconCloudDownload, HoversWithinFourSecondsAskOnceAndABadgeClickStillAsksWithItsMessage) {
    test::DebugLogCapture log;
    hover();
    ASSERT_EQ(m_shelf.m_cloudDownloads.size(), 1);
    EXPECT_FALSE(m_shelf.m_cloudDownloads.first().second) << "a hover shows no message";
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Skipping placeholder download retry due to cooldown (hover): "
                                           "Quarterly report.pdf"))
            .size(),
        1)
        << "the hover's own second request meets the fresh entry";
    EXPECT_TRUE(m_icon->m_isPlaceholderDownloadActive);
    EXPECT_TRUE(overlayShown(m_icon));
    EXPECT_FALSE(m_icon->placeholderIndicatorViews().first()->isVisibleTo(m_icon));

    m_clock->advance(2.5);
    hover();
    EXPECT_EQ(m_shelf.m_cloudDownloads.size(), 1);

    m_icon->handlePlaceholderIndicatorClick();
    ASSERT_EQ(m_shelf.m_cloudDownloads.size(), 2);
    EXPECT_TRUE(m_shelf.m_cloudDownloads.last().second);
    ASSERT_EQ(m_shelf.m_messages.size(), 1);
    EXPECT_EQ(m_shelf.m_messages.first().m_text,
              QStringLiteral("Downloading \"Quarterly report.pdf\" from cloud..."));
    EXPECT_TRUE(m_shelf.m_messages.first().m_persistent);
    EXPECT_EQ(m_shelf.m_messages.first().m_seconds, 0);

    m_clock->advance(4.0);
    hover();
    EXPECT_EQ(m_shelf.m_cloudDownloads.size(), 3) << "four seconds after the click a hover asks again";
}

TEST_F(IconCloudDownload, ACompletedDownloadTakesBadgeOverlayAndItsMessageAway) {
    m_icon->handlePlaceholderIndicatorClick();
    m_clock->advance(1.0);
    EXPECT_TRUE(m_icon->m_isPlaceholderDownloadActive) << "first check: still downloading";
    m_values.setCloudFile(m_path, true, 120000);
    m_clock->advance(1.0);
    EXPECT_FALSE(m_icon->m_isPlaceholderDownloadActive);
    EXPECT_FALSE(m_icon->m_isShowingPlaceholderIndicator);
    EXPECT_TRUE(m_icon->placeholderIndicatorViews().isEmpty());
    EXPECT_FALSE(overlayShown(m_icon));
    EXPECT_EQ(m_shelf.m_dismissedMessages,
              QStringList{QStringLiteral("Downloading \"Quarterly report.pdf\" from cloud...")});
    m_clock->advance(40);
    EXPECT_EQ(m_shelf.m_messages.size(), 1) << "no failure message follows";
}

TEST_F(IconCloudDownload, ThirtyChecksWithoutTheFileEndInTheFailureMessageAndTheBadgeComesBack) {
    hover();
    m_clock->advance(29.0);
    EXPECT_TRUE(m_icon->m_isPlaceholderDownloadActive);
    EXPECT_TRUE(m_shelf.m_messages.isEmpty());
    m_clock->advance(1.0);
    EXPECT_FALSE(m_icon->m_isPlaceholderDownloadActive);
    EXPECT_FALSE(overlayShown(m_icon));
    EXPECT_TRUE(m_icon->m_isShowingPlaceholderIndicator);
    EXPECT_TRUE(m_icon->placeholderIndicatorViews().first()->isVisibleTo(m_icon));
    ASSERT_EQ(m_shelf.m_messages.size(), 1);
    EXPECT_EQ(
        m_shelf.m_messages.first().m_text,
        QStringLiteral("Couldn't download \"Quarterly report.pdf\". Check your cloud client or internet "
                       "connection."));
    EXPECT_EQ(m_shelf.m_messages.first().m_seconds, 4.0);
    EXPECT_FALSE(m_shelf.m_messages.first().m_persistent);
    EXPECT_TRUE(m_shelf.m_dismissedMessages.isEmpty());
}

TEST_F(IconCloudDownload, NothingIsAskedForAFileThatIsNoPlaceholderOrWithoutAShelf) {
    m_values.setCloudFile(m_path, true, 10);
    hover();
    EXPECT_TRUE(m_shelf.m_cloudDownloads.size() == 1) << "the hover's quiet request does not test the file";
    m_icon->handlePlaceholderIndicatorClick();
    EXPECT_EQ(m_shelf.m_cloudDownloads.size(), 1) << "a downloaded file is no placeholder";

    const QString other = home() + QStringLiteral("/CloudStorage/Drive/other.txt");
    m_values.setCloudFile(other, false, 0);
    IconImageView* loose = makeIcon(QUrl::fromLocalFile(other), QRect(100, 20, 64, 64));
    loose->m_filesWindowController = nullptr;
    EXPECT_FALSE(loose->performPlaceholderDownloadTrigger(loose->m_associatedFileURL, QStringLiteral("test"),
                                                          true, true));
    EXPECT_FALSE(loose->m_isPlaceholderDownloadActive);
}

TEST_F(IconCloudDownload, AnIconThatGoesAwayIsNotKeptForItsChecks) {
    hover();
    delete m_icon;
    m_icon = nullptr;
    m_clock->advance(31);
    EXPECT_TRUE(m_shelf.m_messages.isEmpty());
    EXPECT_EQ(m_clock->pendingCount(), 0) << "neither a check nor the spinner's ticks are left";
}

TEST_F(IconCloudDownload, APlaceholderHoldsItsPreviewBackAndEveryListedFileIsCheckedAgain) {
    const QString second = home() + QStringLiteral("/CloudStorage/Drive/second.txt");
    cloud::pendingCloudPlaceholderURLs() = {m_url, QUrl::fromLocalFile(second)};
    test::DebugLogCapture log;
    EXPECT_TRUE(m_icon->holdPreviewForCloudPlaceholder(7, m_url));
    ASSERT_EQ(m_outward.callsNamed(QStringLiteral("showFileNamePopover")).size(), 1);
    EXPECT_EQ(m_outward.callsNamed(QStringLiteral("showFileNamePopover")).first().m_generation, 7u);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Preview disabled for placeholder file: ") + m_url.toString())
            .size(),
        1);
    QElapsedTimer waited;
    waited.start();
    while (m_shelf.m_placeholderCheckResults.size() < 2 && waited.elapsed() < 5000)
        test::processEvents();
    ASSERT_EQ(m_shelf.m_placeholderCheckResults.size(), 2);
    QList<QUrl> checked;
    for (const auto& result : m_shelf.m_placeholderCheckResults)
        checked.append(result.second);
    EXPECT_TRUE(checked.contains(m_url));
    EXPECT_TRUE(checked.contains(QUrl::fromLocalFile(second)));

    m_values.setCloudFile(m_path, true, 0);
    EXPECT_FALSE(m_icon->holdPreviewForCloudPlaceholder(8, m_url)) << "downloaded since: previewed";
    EXPECT_EQ(cloud::pendingCloudPlaceholderURLs(), QList<QUrl>{QUrl::fromLocalFile(second)});
}

TEST_F(IconCloudDownload, ThePlaceholderMenuListsItsItemsInOrderAndRunsTheItemActions) {
    const QString longName = QStringLiteral("An exceedingly long quarterly report name for the board.pdf");
    const QUrl url = QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/") + longName);
    std::shared_ptr<menus::MenuModel> menu = m_icon->placeholderContextMenu(url);
    EXPECT_EQ(menu->title(), QStringLiteral("Context Menu"));
    QStringList titles;
    for (const auto& entry : menu->entries())
        titles.append(entry->m_separator ? QStringLiteral("-") : entry->m_title);
    const QString shortName = m_icon->shortenFileName(longName, 38);
    EXPECT_LE(shortName.size(), 38);
    EXPECT_EQ(
        titles,
        (QStringList{QStringLiteral("File: ") + shortName,
                     QStringLiteral("This file is stored in the cloud and is not downloaded yet."),
                     QStringLiteral("Copy File Info"), QStringLiteral("-"), QStringLiteral("Download Now"),
                     QStringLiteral("-"), QStringLiteral("Show in Finder"), QStringLiteral("Copy Pathname"),
                     QStringLiteral("Settings")}));
    QStringList symbols;
    for (const auto& entry : menu->entries())
        symbols.append(entry->m_image ? entry->m_image->m_symbolName : QString());
    EXPECT_EQ(symbols, (QStringList{QStringLiteral("info.circle.fill"),
                                    {},
                                    QStringLiteral("info.circle"),
                                    {},
                                    QStringLiteral("icloud.and.arrow.down"),
                                    {},
                                    QStringLiteral("folder"),
                                    QStringLiteral("doc.on.doc"),
                                    QStringLiteral("gearshape")}));
    EXPECT_FALSE(menus::isEffectivelyEnabled(*menu, *menu->entryAt(1)));

    for (const auto& entry : menu->entries()) {
        if (entry->m_action)
            entry->m_action(*entry);
    }
    QStringList ran;
    for (const auto& call : m_outward.m_calls)
        ran.append(call.m_name);
    EXPECT_EQ(ran,
              (QStringList{QStringLiteral("showGetInfo"), QStringLiteral("copyFileInfo"),
                           QStringLiteral("downloadCloudFileNow"), QStringLiteral("revealInFinder"),
                           QStringLiteral("copyPathname"), QStringLiteral("openPreferencesWithTabIndex")}));
    EXPECT_EQ(m_outward.callsNamed(QStringLiteral("copyFileInfo")).first().m_url, url);

    QDir().mkpath(home() + QStringLiteral("/CloudStorage/Drive/Board"));
    const auto folderMenu = m_icon->placeholderContextMenu(
        QUrl::fromLocalFile(home() + QStringLiteral("/CloudStorage/Drive/Board")));
    EXPECT_EQ(folderMenu->entryAt(0)->m_title, QStringLiteral("Folder: Board"));
}

// --- activities and the overlay ---------------------------------------------------------------------

TEST_F(IconCloudDownload, ATimedActivityEndsByItsTimeOrEarlierByItsOwnUploadNotification) {
    const QString local = writeFile(QStringLiteral("upload.png"), "png");
    m_icon->m_associatedFileURL = QUrl::fromLocalFile(local);
    m_icon->beginActivity(QStringLiteral("dropshare:") + local, 45, false);
    EXPECT_TRUE(overlayShown(m_icon));
    m_clock->advance(44.9);
    EXPECT_TRUE(overlayShown(m_icon));
    m_clock->advance(0.1);
    EXPECT_FALSE(overlayShown(m_icon)) << "the time-out ends it";

    m_icon->beginActivity(QStringLiteral("dropshare:") + local, 45, false);
    NotificationCenter::defaultCenter().post(
        QStringLiteral("kestrupDropshareUploadDidComplete"), nullptr,
        {{QStringLiteral("file"), home() + QStringLiteral("/other.png")}});
    EXPECT_TRUE(overlayShown(m_icon)) << "another file's upload changes nothing";
    NotificationCenter::defaultCenter().post(QStringLiteral("kestrupDropshareUploadDidComplete"), nullptr,
                                             {{QStringLiteral("file"), QUrl::fromLocalFile(local)}});
    EXPECT_TRUE(overlayShown(m_icon)) << "only a text names the file";
    NotificationCenter::defaultCenter().post(QStringLiteral("kestrupDropshareUploadDidComplete"), nullptr,
                                             {{QStringLiteral("file"), local}});
    EXPECT_FALSE(overlayShown(m_icon));
    EXPECT_TRUE(m_icon->m_activeBackgroundTaskIDs.isEmpty());

    m_icon->beginActivity(QStringLiteral("clop:") + local, 0, true);
    m_clock->advance(600);
    EXPECT_TRUE(overlayShown(m_icon)) << "no time-out";
}

TEST_F(IconCloudDownload, TwoActivitiesKeepTheOverlayUntilTheSecondEnds) {
    m_icon->beginActivity(QStringLiteral("quickShare:/a"));
    m_icon->beginActivity(QStringLiteral("clop:/a"));
    QPointer<QWidget> overlay = m_icon->m_activityOverlayView.data();
    m_icon->endActivity(QStringLiteral("quickShare:/a"));
    EXPECT_TRUE(overlayShown(m_icon));
    EXPECT_EQ(m_icon->m_activityOverlayView.data(), overlay.data()) << "one overlay for both";
    m_icon->endActivity(QStringLiteral("clop:/a"));
    EXPECT_FALSE(overlayShown(m_icon));
    EXPECT_TRUE(overlay.isNull());
}

TEST_F(IconCloudDownload, ActivitiesBegunOnAnotherThreadReachTheMainOne) {
    std::thread worker([icon = m_icon] { icon->beginActivity(QStringLiteral("quickShare:/b")); });
    worker.join();
    EXPECT_FALSE(overlayShown(m_icon));
    test::processEvents();
    EXPECT_TRUE(overlayShown(m_icon));
    std::thread ender([icon = m_icon] { icon->endActivity(QStringLiteral("quickShare:/b")); });
    ender.join();
    test::processEvents();
    EXPECT_FALSE(overlayShown(m_icon));
}

struct OverlayCase {
    int m_side;
    int m_diameter;
    int m_indicator;
    ActivitySpinnerView::ControlSize m_controlSize;
};

TEST_F(IconCloudDownload, TheOverlayFollowsTheIconsSmallerSide) {
    const OverlayCase cases[] = {
        {200, 36, 29, ActivitySpinnerView::ControlSize::regular},
        {30, 18, 11, ActivitySpinnerView::ControlSize::small},
        {20, 18, 11, ActivitySpinnerView::ControlSize::small},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.m_side);
        m_icon->resize(c.m_side, c.m_side + 10);
        m_icon->beginActivity(QStringLiteral("quickShare:/x"));
        const IconImageView::ActivityOverlayMetrics metrics = m_icon->activityOverlayMetrics();
        EXPECT_EQ(metrics.m_diameter, c.m_diameter);
        EXPECT_EQ(metrics.m_indicatorSide, c.m_indicator);
        EXPECT_EQ(metrics.m_cornerRadius, c.m_diameter / 2.0);
        QWidget* overlay = m_icon->m_activityOverlayView;
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->size(), QSize(c.m_diameter, c.m_diameter));
        EXPECT_EQ(overlay->geometry().center(), m_icon->rect().center());
        auto* spinner = qobject_cast<ActivitySpinnerView*>(m_icon->m_activityIndicator.data());
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->controlSize(), c.m_controlSize);
        EXPECT_EQ(spinner->size(), QSize(c.m_indicator, c.m_indicator));
        EXPECT_TRUE(spinner->isAnimating());
        m_icon->endActivity(QStringLiteral("quickShare:/x"));
    }
    m_icon->resize(0, 0);
    EXPECT_EQ(m_icon->activityOverlayMetrics().m_diameter, 18);
}

TEST_F(IconCloudDownload, TheOverlayAndBadgeDraw) {
    QWidget shelf;
    shelf.resize(240, 100);
    QPalette palette = shelf.palette();
    palette.setColor(QPalette::Window, QColor(58, 60, 66));
    shelf.setPalette(palette);
    shelf.setAutoFillBackground(true);
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(236, 236, 240));
        painter.setPen(QPen(QColor(160, 160, 170), 3));
        painter.drawRoundedRect(QRectF(22, 8, 84, 112), 8, 8);
    }
    const QString other = home() + QStringLiteral("/CloudStorage/Drive/b.pdf");
    m_values.setCloudFile(other, false, 0);
    IconImageView* downloading = makeIcon(m_url, QRect(20, 10, 80, 80));
    IconImageView* badged = makeIcon(QUrl::fromLocalFile(other), QRect(130, 10, 80, 80));
    for (IconImageView* icon : {downloading, badged}) {
        icon->setParent(&shelf);
        icon->setImage(picture);
        icon->show();
    }
    downloading->handlePlaceholderIndicatorClick();
    for (int i = 0; i < 4; ++i)
        m_clock->advance(1.0 / 12);
    shelf.show();
    test::processEvents();
    const QImage grab = shelf.grab().toImage();
    test::saveArtefact(grab, QStringLiteral("icon-cloud-overlay-and-badge"));
    // The dimmed disc darkens the downloading icon's centre; the badge is red.
    const QColor centre = grab.pixelColor(grab.width() * 60 / 240, grab.height() * 50 / 100);
    EXPECT_LT(centre.lightness(), 140);
    const QRect badge = badged->placeholderIndicatorViews().first()->geometry().translated(badged->pos());
    bool red = false;
    const qreal ratio = grab.devicePixelRatio();
    for (int y = badge.top(); y <= badge.bottom() && !red; ++y) {
        for (int x = badge.left(); x <= badge.right() && !red; ++x) {
            const QColor pixel = grab.pixelColor(int(x * ratio), int(y * ratio));
            red = pixel.red() > 180 && pixel.green() < 110;
        }
    }
    EXPECT_TRUE(red);
}

} // namespace
} // namespace kestrup
