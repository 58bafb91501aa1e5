// The built kestrup on the test display beside a dock panel of another
// program: where its Files shelf window stands on screen.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"
#include "tests/e2e/instance_log.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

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

} // namespace
} // namespace kestrup
