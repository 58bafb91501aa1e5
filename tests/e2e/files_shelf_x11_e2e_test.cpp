// The built kestrup on the test display beside a dock panel of another
// program: where its Files shelf window stands on screen.

#include "app/files-shelf/files_shelf_icon_metrics.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"
#include "tests/e2e/instance_log.h"
#include "tests/e2e/x11_instance.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;
const QSize root(1920, 1080);
// A dock panel centred along the bottom edge, reserving its height.
const QRect panelFrame(560, 1016, 800, 64);

bool isViewable(quint32 window) {
    const std::optional<xcb::OwnConnection> x = xcb::openOwnConnection();
    if (!x)
        return false;
    const auto attributes = xcb::reply<xcb_get_window_attributes_reply_t>(
        x->connection, xcb_get_window_attributes_reply, xcb_get_window_attributes(x->connection, window));
    xcb_disconnect(x->connection);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The dock-type client that `processId` maps: the Files shelf's window.
std::optional<X11Client> shelfOf(qint64 processId) {
    for (const X11Client& client : X11ClientList::shared().clients()) {
        if (client.m_isDock && client.m_processId == processId && isViewable(client.m_window))
            return client;
    }
    return std::nullopt;
}

// Where a plainly coloured picture stands in `image`: the bounding box of
// the pixels within 40 of `colour` on every channel.
QRect boxOf(const QImage& image, const QColor& colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

class FilesShelfX11E2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        const QString settings = home() + QStringLiteral("/.config/kestrup/") +
                                 QString::fromLatin1(kStandardDefaultsDomain) + QStringLiteral(".plist");
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(QVariantMap{{QStringLiteral("debugModeKey"), true}}).value_or(QByteArray()));
    }
    void writeSettings(const QVariantMap& values) {
        QFile file(home() + QStringLiteral("/.config/kestrup/") +
                   QString::fromLatin1(kStandardDefaultsDomain) + QStringLiteral(".plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plist::toXml(values).value_or(QByteArray()));
    }
    // Starts kestrup beside the panel and waits for its shelf where it belongs.
    qint64 startBesidePanel() {
        m_instance.setWorkingDirectory(home());
        m_instance.start(test::kestrupBinary(), {});
        EXPECT_TRUE(m_instance.waitForStarted(5000));
        const qint64 pid = m_instance.processId();
        EXPECT_TRUE(
            test::waitUntil([&] { return shelfOf(pid) && shelfOf(pid)->m_frame == QRect(3, 1011, 554, 64); },
                            windowManagerSeconds))
            << log().toStdString();
        return pid;
    }
    void TearDown() override {
        if (m_instance.state() != QProcess::NotRunning) {
            m_instance.kill();
            m_instance.waitForFinished(5000);
        }
        KestrupTest::TearDown();
    }

    QString log() { return test::debugLogText(home()); }

    QProcess m_instance;
};

TEST_F(FilesShelfX11E2E, StandsBesideTheDockPanelAtTheBottomLeft) {
    auto panel = std::make_unique<test::X11TestWindow>(panelFrame, true, qint64(getppid()));
    panel->setStrut(ScreenEdge::bottom, 64, root);

    m_instance.setWorkingDirectory(home());
    m_instance.start(test::kestrupBinary(), {});
    ASSERT_TRUE(m_instance.waitForStarted(5000));
    const qint64 pid = m_instance.processId();
    ASSERT_TRUE(test::waitUntil([&] { return shelfOf(pid).has_value(); }, windowManagerSeconds))
        << log().toStdString();
    // Left of the panel, ending just short of it, and as tall as it is.
    EXPECT_TRUE(test::waitUntil([&] {
        return shelfOf(pid) && shelfOf(pid)->m_frame == QRect(3, 1011, 554, 64);
    })) << log().toStdString();

    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-beside-dock-panel"));

    ASSERT_EQ(::kill(pid_t(pid), SIGINT), 0);
    ASSERT_TRUE(test::waitUntil([&] { return m_instance.state() == QProcess::NotRunning; }, 20));
    EXPECT_EQ(m_instance.exitStatus(), QProcess::NormalExit);
    panel.reset();
}

// Twelve items of every kind on the shelf: seven plainly coloured pictures
// (their thumbnails are easy to find in a grab), a PDF, a folder, a note, an
// application entry and a text file.
TEST_F(FilesShelfX11E2E, SeededItemsStandWhereTheMetricsSay) {
    const QList<QColor> colours = {QColor(255, 0, 0),   QColor(0, 200, 0),   QColor(0, 0, 255),
                                   QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 255),
                                   QColor(255, 128, 0)};
    QVariantList stored;
    const auto keep = [&](const QString& path) {
        stored << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    };
    for (int i = 0; i < colours.size(); ++i) {
        QImage picture(96, 96, QImage::Format_RGB32);
        picture.fill(colours[i]);
        const QString path = makePath(QStringLiteral("items/picture %1.png").arg(i + 1));
        ASSERT_TRUE(picture.save(path));
        keep(path);
    }
    keep(writeFile(QStringLiteral("items/paper.pdf"), "%PDF-1.4\n%%EOF\n"));
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/items/Projects")));
    keep(home() + QStringLiteral("/items/Projects"));
    keep(writeFile(QStringLiteral("Downloads/.Kestrup/Notes/idea.txt"), "an idea\n"));
    keep(writeFile(QStringLiteral("items/Editor.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n"));
    keep(writeFile(QStringLiteral("items/readme.md"), "# read me\n"));
    ASSERT_EQ(stored.size(), 12);
    writeSettings({{QStringLiteral("debugModeKey"), true},
                   {QStringLiteral("generateThumbnailsPref"), true},
                   {QStringLiteral("KestrupFiles"), stored}});

    auto panel = std::make_unique<test::X11TestWindow>(panelFrame, true, qint64(getppid()));
    panel->setStrut(ScreenEdge::bottom, 64, root);
    startBesidePanel();

    // The numbers the shelf lays itself out with: a bottom shelf 554 × 64,
    // one note, eleven other items, labels wanted (a note is there).
    FilesShelfMetricsInput input;
    input.m_rect = QRectF(0, 0, 554, 64);
    input.m_notesCount = 1;
    input.m_otherItemsCount = 11;
    input.m_units = layoutUnitCount(1, 11, 1, 0);
    const FilesShelfIconMetrics metrics = computeFilesShelfIconMetrics(input);
    ASSERT_GT(metrics.m_iconSize, 10);
    const double step = metrics.m_iconSize + metrics.m_iconSpacing;

    // The pictures shown stand on one row inside the shelf, one step apart,
    // each no larger than an icon.
    const QRect shelf(3, 1011, 554, 64);
    QImage grab;
    QList<QRect> boxes;
    const int shown = std::min<int>(static_cast<int>(colours.size()), metrics.m_maxNormalFilesCount);
    const bool drawn = test::waitUntil([&] {
        grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(shelf);
        boxes.clear();
        for (int i = 0; i < shown; ++i)
            boxes << boxOf(grab, colours[i]);
        return std::all_of(boxes.cbegin(), boxes.cend(), [](const QRect& box) { return box.width() > 10; });
    });
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-seeded-items"));
    ASSERT_TRUE(drawn) << log().toStdString();
    for (int i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(boxes[i].width(), metrics.m_iconSize + 1);
        EXPECT_GE(boxes[i].width(), 0.6 * metrics.m_iconSize);
        EXPECT_NEAR(boxes[i].center().y(), boxes[0].center().y(), 1);
        if (i > 0) {
            EXPECT_NEAR(std::abs(boxes[i].center().x() - boxes[i - 1].center().x()), step, 1.5);
        }
    }
    panel.reset();
}

// The pointer comes to rest on a picture's icon: after the hover delay its
// preview opens above the shelf, the picture at its own size.
TEST_F(FilesShelfX11E2E, HoveringAPictureShowsItsPreviewAboveTheShelf) {
    const QColor colour(200, 30, 160);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = makePath(QStringLiteral("items/poster.png"));
    ASSERT_TRUE(picture.save(path));
    writeSettings({{QStringLiteral("debugModeKey"), true},
                   {QStringLiteral("generateThumbnailsPref"), true},
                   {QStringLiteral("KestrupFiles"), QVariantList{QUrl::fromLocalFile(path).toString()}}});
    auto panel = std::make_unique<test::X11TestWindow>(panelFrame, true, qint64(getppid()));
    panel->setStrut(ScreenEdge::bottom, 64, root);
    startBesidePanel();

    const QRect shelf(3, 1011, 554, 64);
    QRect icon;
    ASSERT_TRUE(test::waitUntil([&] {
        icon = boxOf(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(shelf), colour);
        return icon.width() > 10;
    })) << log().toStdString();
    const QPoint centre = shelf.topLeft() + icon.center();
    // In from the side, then onto the icon, as a hand would bring it.
    ASSERT_TRUE(test::movePointer(centre.x() - 60, centre.y()));
    ASSERT_TRUE(test::movePointer(centre.x(), centre.y()));

    QRect preview;
    const bool shown = test::waitUntil(
        [&] {
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            preview = boxOf(screen.copy(0, 0, root.width(), shelf.top()), colour);
            return preview.width() >= 290;
        },
        15);
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-hover-preview"));
    ASSERT_TRUE(shown) << log().toStdString();
    EXPECT_NEAR(preview.width(), 300, 1);
    EXPECT_NEAR(preview.height(), 200, 1);
    EXPECT_NEAR(preview.center().x(), centre.x(), 40);
    panel.reset();
}

// The dock panel moves from the bottom to the left edge: the shelf's screen
// handler sees the edge change and the shelf goes to the left edge with it.
TEST_F(FilesShelfX11E2E, FollowsTheDockPanelFromTheBottomToTheLeftEdge) {
    auto panel = std::make_unique<test::X11TestWindow>(panelFrame, true, qint64(getppid()));
    panel->setStrut(ScreenEdge::bottom, 64, root);
    const qint64 pid = startBesidePanel();

    const QRect leftPanel(0, 140, 64, 800);
    panel->moveTo(leftPanel);
    panel->setStrut(ScreenEdge::left, 64, root);
    // A side shelf: taller than wide, against the left edge.
    const bool moved = test::waitUntil(
        [&] {
            const std::optional<X11Client> shelf = shelfOf(pid);
            return shelf && shelf->m_frame.height() > shelf->m_frame.width() && shelf->m_frame.left() < 100;
        },
        windowManagerSeconds);
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-follows-panel-to-left"));
    ASSERT_TRUE(moved) << (shelfOf(pid) ? shelfOf(pid)->m_frame.width() : -1) << " " << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Files shelf detected a Dock edge transition through screen "
                                              "parameters; relayout Bottom -> Left.")))
        << log().toStdString();
    panel.reset();
}

} // namespace
} // namespace kestrup
