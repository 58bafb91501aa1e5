// The full-screen detection on the test display (Xvfb, openbox), over the
// real window list: a window of another program entering and leaving full
// screen, and a screen-sized window of this program, which never counts.

#include "app/dock/dock_utilities.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_fullscreen_client.h"

#include <QGuiApplication>
#include <QWidget>

#include <unistd.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;

// The session's own Dock does not decide here whether the shelves hide.
class QuietDock : public DockUtilities {
public:
    bool isAutoHideEnabled() override { return false; }
    QStringList runningDockReplacementAppNames() override { return {}; }
    double autoHideDelay() override { return kNoDockValue; }
    double autoHideTimeModifier() override { return kNoDockValue; }
    DockPosition dockPosition() override { return DockPosition::bottom; }
};

class MainScreenShelf : public RevealShelfHost {
public:
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return {}; }
    std::optional<Screen> windowScreen() const override { return Screens::shared().mainScreen(); }
    QObject m_window;
};

class StatusRecorder : public RevealStatusUi {
public:
    void updateFullScreenExplanation(const QMap<QString, bool>& evidence,
                                     const std::optional<Screen>&) override {
        m_last = evidence;
    }
    void showStatusPopover(const QString& text, double, double) override { m_notices.append(text); }
    QMap<QString, bool> m_last;
    QStringList m_notices;
};

class FullScreenDetectionX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetRevealModuleValuesForTesting();
        RevealEnginePorts ports;
        ports.m_dock = &m_dock;
        ports.m_filesHost = &m_shelf;
        ports.m_statusUi = m_status;
        ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
        m_engine = std::make_unique<RevealEngine>(std::move(ports));
        RevealFullScreenActions actions;
        actions.m_hideKestrupWindows = [this](bool, std::optional<double>) {
            m_actions.append(QStringLiteral("hide"));
        };
        actions.m_showKestrup = [this](const RevealShowRequest& show) {
            m_actions.append(QStringLiteral("show:") + show.m_caller);
        };
        m_engine->setFullScreenActions(std::move(actions));
    }
    void TearDown() override {
        m_engine.reset();
        resetRevealModuleValuesForTesting();
        test::KestrupTest::TearDown();
    }
    bool passFinds() {
        m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("handleSpaceDidChange"));
        return revealModuleValues().m_fullScreenWindowFound;
    }

    QuietDock m_dock;
    MainScreenShelf m_shelf;
    std::shared_ptr<StatusRecorder> m_status = std::make_shared<StatusRecorder>();
    std::unique_ptr<RevealEngine> m_engine;
    QStringList m_actions;
};

TEST_F(FullScreenDetectionX11, AFullScreenWindowHidesTheShelvesAndItsEndBringsThemBack) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::FullScreenClient player(getppid());
    ASSERT_TRUE(test::waitUntil([&] { return passFinds(); }, windowManagerSeconds));
    EXPECT_TRUE(m_actions.contains(QStringLiteral("hide")));
    // Other tests on the display may show windows of their own meanwhile.
    EXPECT_EQ(m_status->m_last.value(QStringLiteral("KestrupPlayer")), true);

    m_actions.clear();
    player.leaveFullScreen();
    ASSERT_TRUE(test::waitUntil([&] { return !passFinds(); }, windowManagerSeconds));
    // The window may leave full screen between the pass's scan and its stale
    // check; the shelves come back then too, under the pass's other caller.
    const QStringList shows = m_actions.filter(QStringLiteral("show:checkIfAnyWindowOccupiesEntireScreen"));
    EXPECT_FALSE(shows.isEmpty()) << m_actions.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_status->m_last.isEmpty());
}

TEST_F(FullScreenDetectionX11, TheProgramsOwnScreenSizedWindowNeverCounts) {
    const std::optional<Screen> screen = Screens::shared().mainScreen();
    ASSERT_TRUE(screen);
    QWidget own;
    own.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    own.setGeometry(QRect(QPoint(0, 0), screen->m_frame.size().toSize()));
    own.show();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const WindowInfo& info : m_engine->windowList().fullscreenScanWindows()) {
                if (info.value(windowinfokeys::ownerName).toString() == QStringLiteral("Kestrup"))
                    return true;
            }
            return false;
        },
        windowManagerSeconds));
    EXPECT_FALSE(passFinds());
    EXPECT_TRUE(m_engine->fullScreenAppEvidence().isEmpty());
    EXPECT_TRUE(m_status->m_notices.isEmpty());
}

} // namespace
} // namespace kestrup
