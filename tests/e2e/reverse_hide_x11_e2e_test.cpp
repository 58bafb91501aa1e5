// The built kestrup on the test display in reverse-hide mode: its Files shelf
// stays up, goes when the pointer touches the bottom edge it stands on, and
// comes back when the pointer moves up again, as the X server reports the
// shelf window's map state and geometry.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"
#include "tests/e2e/instance_log.h"
#include "tests/e2e/x11_instance.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xtest.h>

namespace kestrup {
namespace {

using test::movePointer;
using test::windowManagerSeconds;
const QRect& root = test::testDisplayRoot;

bool isViewable(quint32 window) {
    const std::optional<xcb::OwnConnection> x11 = xcb::openOwnConnection();
    if (!x11)
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(x11->connection, xcb_get_window_attributes(x11->connection, window),
                                        nullptr),
        &std::free);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    xcb_disconnect(x11->connection);
    return viewable;
}

// The Files shelf window whole on the screen: a mapped dock-type client of
// `processId` at least 30 pixels high.
bool shelfShown(qint64 processId) {
    for (const X11Client& client : X11ClientList::shared().clients()) {
        if (client.m_isDock && client.m_processId == processId && isViewable(client.m_window) &&
            root.contains(client.m_frame) && client.m_frame.height() >= 30)
            return true;
    }
    return false;
}

// No part of the shelf window on the screen: unmapped, or off it.
bool shelfGone(qint64 processId) {
    for (const X11Client& client : X11ClientList::shared().clients()) {
        if (client.m_isDock && client.m_processId == processId && isViewable(client.m_window) &&
            root.intersects(client.m_frame))
            return false;
    }
    return true;
}

class ReverseHideX11E2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        writeDomain(QString::fromLatin1(kStandardDefaultsDomain),
                    {{QStringLiteral("debugModeKey"), true},
                     {QStringLiteral("enableReverseHideModePref"), true},
                     {QStringLiteral("dontShowScreenshotsShelfPref"), false}});
        writeDomain(
            QStringLiteral("com.apple.dock"),
            {{QStringLiteral("orientation"), QStringLiteral("bottom")}, {QStringLiteral("autohide"), false}});
    }
    void writeDomain(const QString& domain, const QVariantMap& values) {
        ASSERT_TRUE(test::writeDefaultsDomain(home(), domain, values));
    }
    void TearDown() override {
        if (m_instance.state() != QProcess::NotRunning) {
            m_instance.kill();
            m_instance.waitForFinished(5000);
        }
        movePointer(960, 540);
        KestrupTest::TearDown();
    }
    void grab(const QString& name) {
        test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name);
    }
    QString log() { return test::debugLogText(home()); }

    QProcess m_instance;
};

TEST_F(ReverseHideX11E2E, TheEdgeContactHidesTheFilesShelfAndTheReturnBringsItBack) {
    movePointer(960, 540);
    m_instance.setWorkingDirectory(home());
    m_instance.start(test::kestrupBinary(), {});
    ASSERT_TRUE(m_instance.waitForStarted(5000));
    const qint64 pid = m_instance.processId();

    ASSERT_TRUE(
        test::waitUntil([&] { return log().contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized")); },
                        windowManagerSeconds))
        << log().toStdString();
    // The launch settles (a first launch ends 11.2 s after the window opened)
    // with the shelf up: reverse-hide mode shows it.
    test::waitUntil([] { return false; }, 12);
    ASSERT_TRUE(test::waitUntil([&] { return shelfShown(pid); }, 5)) << log().toStdString();
    grab(QStringLiteral("reverse-hide-shown-after-launch"));

    // The bottom row: the shelf goes.
    movePointer(960, 1079);
    ASSERT_TRUE(test::waitUntil([&] { return shelfGone(pid); }, 5)) << log().toStdString();
    grab(QStringLiteral("reverse-hide-hidden-at-edge"));
    EXPECT_TRUE(
        test::waitUntil([&] { return log().contains(QStringLiteral("reverseHide.hide.edgeContact")); }, 2))
        << "the sensor's contact hid it";

    // 150 points up: it comes back whole.
    movePointer(960, 1079 - 150);
    ASSERT_TRUE(test::waitUntil([&] { return shelfShown(pid); }, 5)) << log().toStdString();
    grab(QStringLiteral("reverse-hide-shown-after-return"));
}

} // namespace
} // namespace kestrup
