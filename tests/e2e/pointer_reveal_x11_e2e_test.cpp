// The built kestrup on the test display with an auto-hiding Dock: its shelves
// slide away after launch, come back when the pointer rests at the bottom
// edge, and go again when the pointer moves away.

#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"
#include "tests/e2e/instance_log.h"
#include "tests/e2e/x11_instance.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <cstdlib>
#include <optional>

#include <xcb/xtest.h>

namespace kestrup {
namespace {

using test::movePointer;
using test::windowManagerSeconds;
const QRect& root = test::testDisplayRoot;

// The Files shelf's window: the viewable dock-type client of `processId`.
std::optional<X11Client> shelfOf(qint64 processId) {
    for (const X11Client& client : X11ClientList::shared().clients()) {
        if (client.m_isDock && client.m_processId == processId)
            return client;
    }
    return std::nullopt;
}

bool isOnScreen(const std::optional<X11Client>& client) {
    return client && root.intersects(client->m_frame);
}

class PointerRevealX11E2E : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        writeDomain(QString::fromLatin1(kStandardDefaultsDomain),
                    {{QStringLiteral("debugModeKey"), true},
                     {QStringLiteral("dontShowScreenshotsShelfPref"), false}});
        writeDomain(
            QStringLiteral("com.apple.dock"),
            {{QStringLiteral("orientation"), QStringLiteral("bottom")}, {QStringLiteral("autohide"), true}});
    }
    void writeDomain(const QString& domain, const QVariantMap& values) {
        ASSERT_TRUE(test::writeDefaultsDomain(home(), domain, values));
    }
    void TearDown() override {
        if (m_instance.state() != QProcess::NotRunning) {
            m_instance.kill();
            m_instance.waitForFinished(5000);
        }
        KestrupTest::TearDown();
    }
    void grab(const QString& name) {
        test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name);
    }
    QString log() { return test::debugLogText(home()); }

    QProcess m_instance;
};

TEST_F(PointerRevealX11E2E, ThePointerAtTheBottomEdgeBringsTheShelvesBack) {
    // "Away from the edge" is left of the middle: on a first launch the
    // onboarding window covers the middle of the screen.
    const int awayX = 200;
    movePointer(awayX, 540);
    m_instance.setWorkingDirectory(home());
    m_instance.start(test::kestrupBinary(), {});
    ASSERT_TRUE(m_instance.waitForStarted(5000));
    const qint64 pid = m_instance.processId();

    // Beside an auto-hiding Dock the shelves stay out of sight once the
    // launch is over (a first launch ends 11.2 s after the window opened).
    ASSERT_TRUE(
        test::waitUntil([&] { return log().contains(QStringLiteral("STARTUP_WINDOW_OPEN | realized")); },
                        windowManagerSeconds))
        << log().toStdString();
    // The launch's own show may end later on a busy machine: the shelves
    // must be out of sight after it, however long it takes.
    int step = 0;
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    EXPECT_TRUE(test::waitUntil(
        [&] {
            movePointer(awayX, 540 + (++step % 2));
            return sinceOpen.elapsed() > 12000 && !isOnScreen(shelfOf(pid));
        },
        windowManagerSeconds))
        << log().toStdString();
    grab(QStringLiteral("pointer-reveal-hidden-after-launch"));

    // Back whole on the screen within two seconds.
    movePointer(960, 1079);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<X11Client> shelf = shelfOf(pid);
            return shelf && root.contains(shelf->m_frame) && shelf->m_frame.height() >= 30;
        },
        2))
        << log().toStdString();
    grab(QStringLiteral("pointer-reveal-shown-at-bottom-edge"));

    movePointer(awayX, 540);
    EXPECT_TRUE(test::waitUntil([&] { return !isOnScreen(shelfOf(pid)); }, 5)) << log().toStdString();
    grab(QStringLiteral("pointer-reveal-hidden-again"));
}

} // namespace
} // namespace kestrup
