// The shelves sliding on the test display (Xvfb, openbox): the real Files
// shelf window and a second shelf window behind a small host slide out of
// sight on a hide, back beside the Dock on a show, and peek at a drag start;
// none of them ever asks X for a frame outside the screen.

#include "app/files-shelf/files_shelf_reveal_host.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/appearance/appearance.h"
#include "platform/screens/screens.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "platform/x11/xcb_support.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QScreen>

#include <cstdlib>

#include <xcb/xcb.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;
// Where the shelves rest, in the program's space (origin bottom-left).
const QRectF filesResting(300, 0, 400, 80);
const QRectF secondResting(1100, 0, 500, 80);

// A second shelf window, as the engine sees it, without its controller.
class WindowShelfHost : public RevealShelfHost {
public:
    explicit WindowShelfHost(KestrupShelfWindow& window) : m_window(window) {}
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return m_window.isOrderedIn(); }
    QRectF windowFrame() const override { return m_window.frame(); }
    std::optional<Screen> windowScreen() const override { return Screens::shared().mainScreen(); }
    QObject* frameAnimationTarget() override { return &m_window; }
    void setWindowFrame(const QRectF& frame, bool) override { m_window.setFrame(frame); }
    void setWindowVisible(bool visible) override { m_window.setVisible(visible); }
    void orderFrontRegardless() override { m_window.orderFront(); }
    void makeKeyAndOrderFront() override { m_window.makeKeyAndOrderFront(); }
    void setRestingFrame(const QRectF& frame) override { m_window.setRestingFrame(frame); }
    bool isShelfWindow() const override { return true; }
    bool allowsOffscreenAutoHideFrame() const override { return m_window.allowsOffscreenAutoHideFrame(); }
    void setAllowsOffscreenAutoHideFrame(bool allows) override {
        m_window.setAllowsOffscreenAutoHideFrame(allows);
    }
    void dropPendingAutoHideFrameLayout() override { m_window.setPendingAutoHideFrameLayout(nullptr); }
    std::optional<QRectF> positionRect() const override { return secondResting; }

private:
    KestrupShelfWindow& m_window;
};

// Where X holds a window now, in root coordinates; empty when unmapped.
class XProbe {
public:
    XProbe() : m_x(*xcb::openOwnConnection()) {}
    ~XProbe() { xcb_disconnect(m_x.connection); }

    QRect rootGeometry(xcb_window_t window) const {
        const auto attributes =
            xcb::reply<xcb_get_window_attributes_reply_t>(m_x.connection, xcb_get_window_attributes_reply,
                                                          xcb_get_window_attributes(m_x.connection, window));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return {};
        const auto geometry = xcb::reply<xcb_get_geometry_reply_t>(m_x.connection, xcb_get_geometry_reply,
                                                                   xcb_get_geometry(m_x.connection, window));
        const auto origin = xcb::reply<xcb_translate_coordinates_reply_t>(
            m_x.connection, xcb_translate_coordinates_reply,
            xcb_translate_coordinates(m_x.connection, window, m_x.root, 0, 0));
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

private:
    xcb::OwnConnection m_x;
};

void paint(QWidget* content, const QColor& colour) {
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, colour);
    content->setPalette(palette);
}

class RevealSlidesX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        resetSettingValuesForTesting();
        resetRevealModuleValuesForTesting();
        shelfRestingFrames().clear();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        appearance::setReduceMotionOverrideForTesting(false);
        markFilesWindowLaunchComplete();
        // The shelves stand on the bottom edge, wherever the test display's
        // Dock stand-in says the Dock is.
        settingValues().kestrupShelfEdgeModePref.set(QStringLiteral("Manual"));
        settingValues().kestrupShelfEdgePref.set(QStringLiteral("Bottom"));

        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->windowDidLoad();
        m_filesWindow = qobject_cast<KestrupShelfWindow*>(m_controller->window());
        ASSERT_NE(m_filesWindow, nullptr);
        paint(m_filesWindow->contentView(), QColor(70, 130, 180));
        paint(m_second.contentView(), QColor(200, 120, 60));
        m_controller->m_kestrupPositionRect = filesResting;
        m_filesHost = std::make_unique<FilesShelfRevealHost>(*m_controller);
        m_secondHost = std::make_unique<WindowShelfHost>(m_second);

        RevealEnginePorts ports;
        ports.m_filesHost = m_filesHost.get();
        ports.m_screenshotsHost = m_secondHost.get();
        m_engine = std::make_unique<RevealEngine>(std::move(ports));

        ASSERT_TRUE(m_filesHost->positionRect());
        m_filesHost->setWindowFrame(filesResting, true);
        m_filesHost->setRestingFrame(filesResting);
        m_filesWindow->orderFront();
        m_second.setFrame(secondResting);
        m_second.setRestingFrame(secondResting);
        m_second.orderFront();
        ASSERT_TRUE(
            test::waitUntil([&] { return isAtRest(*m_filesWindow, filesResting); }, windowManagerSeconds));
    }
    void TearDown() override {
        m_engine.reset();
        m_filesHost.reset();
        m_secondHost.reset();
        m_controller.reset();
        appearance::setReduceMotionOverrideForTesting(std::nullopt);
        resetFilesWindowLaunchCompleteForTesting();
        resetRevealModuleValuesForTesting();
        shelfRestingFrames().clear();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    QRect expectedX(const QRectF& frame) const { return Screens::shared().toQt(frame).toRect(); }
    bool isAtRest(const KestrupShelfWindow& window, const QRectF& resting) const {
        return m_x.rootGeometry(xcb_window_t(window.winId())) == expectedX(resting);
    }
    // Waits for `done`, checking at every turn that X holds each window
    // inside the screen.
    // Waits for `done`, checking at every turn that neither window asks X for
    // a frame outside the screen. The frame asked for is the one checked: a
    // window manager that reparents the window moves its frame and resizes
    // the window in two steps, and under load X can be caught between them
    // holding the new position with the old size.
    ::testing::AssertionResult waitKeepingXOnScreen(const std::function<bool()>& done) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QString escaped;
        const bool reached = test::waitUntil([&] {
            for (const KestrupShelfWindow* window : {m_filesWindow, &m_second}) {
                const QRect asked = window->QWidget::isVisible() && window->nativeGeometry().isMapped()
                                        ? window->nativeGeometry().m_nativeGeometry
                                        : QRect();
                if (escaped.isEmpty() && !asked.isEmpty() && !screen.contains(asked))
                    escaped = QStringLiteral("(%1, %2, %3, %4)")
                                  .arg(asked.x())
                                  .arg(asked.y())
                                  .arg(asked.width())
                                  .arg(asked.height());
            }
            return done();
        });
        if (!escaped.isEmpty())
            return ::testing::AssertionFailure()
                   << "a frame outside the screen was asked of X: " << escaped.toStdString();
        if (!reached)
            return ::testing::AssertionFailure() << "not reached in time";
        return ::testing::AssertionSuccess();
    }
    // Whether the screen shows `colour` at `point` (within a few steps), once
    // the windows have drawn; the last grab stays in `m_screenImage`.
    bool shows(const QPoint& point, const QColor& colour) {
        return test::waitUntil([&] {
            m_screenImage = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            const QColor seen = m_screenImage.pixelColor(point);
            return std::abs(seen.red() - colour.red()) < 8 && std::abs(seen.green() - colour.green()) < 8 &&
                   std::abs(seen.blue() - colour.blue()) < 8;
        });
    }
    void hide() {
        m_engine->hideKestrupWindows(false, std::nullopt);
        ASSERT_TRUE(waitKeepingXOnScreen([&] {
            return !m_filesWindow->isOrderedIn() && !m_second.isOrderedIn() &&
                   m_x.rootGeometry(xcb_window_t(m_filesWindow->winId())).isEmpty() &&
                   !m_engine->m_isAnimatingSlideDown.value(m_filesWindow, false);
        }));
    }

    XProbe m_x;
    QImage m_screenImage;
    std::shared_ptr<test::RecordingFilesWindowServices> m_services =
        std::make_shared<test::RecordingFilesWindowServices>();
    std::unique_ptr<FilesWindowController> m_controller;
    KestrupShelfWindow* m_filesWindow = nullptr;
    KestrupShelfWindow m_second;
    std::unique_ptr<FilesShelfRevealHost> m_filesHost;
    std::unique_ptr<WindowShelfHost> m_secondHost;
    std::unique_ptr<RevealEngine> m_engine;
};

TEST_F(RevealSlidesX11, HideSlidesOutOfSightAndShowSlidesBackBesideTheDock) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(shows(QPoint(1300, 1050), QColor(200, 120, 60))) << "the second shelf is drawn at rest";
    test::saveArtefact(m_screenImage, QStringLiteral("reveal-at-rest"));

    hide();
    // The model keeps the off-screen frame, 10 points below the screen.
    const QRectF filesRested = shelfRestingFrames().value(m_filesWindow);
    EXPECT_EQ(m_filesWindow->frame(), filesRested.translated(0, -filesRested.bottom() - 10));
    EXPECT_EQ(m_second.frame(), QRectF(1100, -90, 500, 80));
    EXPECT_TRUE(revealModuleValues().m_isKestrupHidden);

    RevealShowRequest request;
    request.m_caller = QStringLiteral("test");
    m_engine->showKestrup(request);
    ASSERT_TRUE(waitKeepingXOnScreen([&] {
        return !revealModuleValues().m_unhidingInProgress &&
               isAtRest(*m_filesWindow, m_filesWindow->frame()) && isAtRest(m_second, secondResting);
    }));
    EXPECT_EQ(m_filesWindow->frame(), shelfRestingFrames().value(m_filesWindow));
    EXPECT_TRUE(m_filesWindow->isOrderedIn());
    EXPECT_FALSE(m_filesWindow->allowsOffscreenAutoHideFrame());
}

TEST_F(RevealSlidesX11, ADragStartPeeksAFifthOfTheHiddenShelf) {
    settingValues().enableKestrupHideModePref.set(true);
    hide();
    // Where the engine keeps the shelf's resting place (its controller may
    // have placed it elsewhere beside the test display's Dock).
    shelfRestingFrames().insert(m_filesWindow, filesResting);
    m_engine->peekShelvesOnDragStart();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(test::waitUntil([&] {
        return m_x.rootGeometry(xcb_window_t(m_filesWindow->winId())) ==
               QRect(300, screen.height() - 16, 400, 16);
    })) << "a 16-pixel strip at the bottom of the screen";
    EXPECT_EQ(m_filesWindow->frame(), QRectF(300, -64, 400, 80));
    // The content keeps the whole frame's size, its top part showing.
    EXPECT_EQ(m_filesWindow->contentView()->geometry(), QRect(0, 0, 400, 80));
    EXPECT_TRUE(shows(QPoint(1300, screen.height() - 8), QColor(200, 120, 60)))
        << "the second shelf's top strip is seen at the screen's bottom";
    test::saveArtefact(m_screenImage, QStringLiteral("reveal-peek"));
}

} // namespace
} // namespace kestrup
