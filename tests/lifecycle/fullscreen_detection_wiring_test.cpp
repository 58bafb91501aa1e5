#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/hide_explanation.h"
#include "app/lifecycle/reveal_engine_operations.h"
#include "app/preferences/runtime_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/popover/popover.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QWidget>

namespace kestrup::test {
namespace {

// --- the hide toggle's explanation --------------------------------------------------------

struct HideTextCase {
    const char* name;
    bool dockAutoHide;
    QStringList apps;
    QString text;
};

class HideExplanationTextTest : public KestrupTest, public ::testing::WithParamInterface<HideTextCase> {};

TEST_P(HideExplanationTextTest, NamesTheReasonsAndTheAppsOneALine) {
    EXPECT_EQ(hideExplanationText(GetParam().dockAutoHide, GetParam().apps), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HideExplanationTextTest,
    ::testing::Values(
        HideTextCase{
            "dock only",
            true,
            {},
            QStringLiteral("Kestrup is currently hidden because the Dock is auto-hiding. If you continue, "
                           "Kestrup will ignore Dock auto-hiding. You can always reset this later in "
                           "Settings.")},
        HideTextCase{
            "dock and apps",
            true,
            {QStringLiteral("Keynote")},
            QStringLiteral("Kestrup is currently hidden because the Dock is auto-hiding and because these "
                           "full-screen apps are active:\nKeynote\n\nIf you continue, Kestrup will ignore "
                           "Dock auto-hiding and add these apps to Kestrup's full-screen ignore list. You "
                           "can always reset this later in Settings.")},
        HideTextCase{
            "apps only",
            false,
            {QStringLiteral("Keynote"), QStringLiteral("Preview")},
            QStringLiteral("Kestrup is currently hidden because these full-screen apps are "
                           "active:\nKeynote\nPreview\n\nIf you continue, Kestrup will add these apps to "
                           "Kestrup's full-screen ignore list. You can always reset this later in "
                           "Settings.")},
        HideTextCase{"nothing", false, {}, QString()}),
    namedByLabel);

// --- the delegate over the real engine ------------------------------------------------------

class ListedWindows : public RevealWindowList {
public:
    QList<WindowInfo> onScreenWindows() override { return m_windows; }
    QList<WindowInfo> fullscreenScanWindows() override { return m_windows; }
    bool isFullScreenConfirmed(qint32, const Screen&, FullscreenConfirmationCache&) override { return false; }
    QList<WindowInfo> m_windows;
};

class MainScreenShelf : public RevealShelfHost {
public:
    explicit MainScreenShelf(Screen screen) : m_screen(std::move(screen)) {}
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return {400, 0, 600, 90}; }
    std::optional<Screen> windowScreen() const override { return m_screen; }

    QObject m_window;
    Screen m_screen;
};

class FullScreenWiringTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        resetRevealModuleValuesForTesting();
        RuntimeValues::shared().setFullScreenAppsIgnorePopoverList({});
        m_shelf = std::make_unique<MainScreenShelf>(m_screens.screens().first());
        RevealEnginePorts ports;
        ports.m_windowList = m_windows;
        ports.m_filesHost = m_shelf.get();
        ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
        m_engine = std::make_shared<EngineRevealOperations>(std::move(ports));
        AppDelegateServices services = m_doubles.services();
        services.m_revealEngine = m_engine;
        m_delegate = std::make_unique<AppDelegate>(std::move(services));
        m_item = std::make_shared<RecordingStatusItem>(m_doubles.m_log);
        m_item->m_buttonFrame = QRectF(1400, 876, 24, 24);
        delegate().m_statusItem = m_item;
    }
    void TearDown() override {
        m_delegate.reset();
        m_engine.reset();
        Defaults::standard().remove(QStringLiteral("systemAppNames"));
        Defaults::standard().remove(QStringLiteral("fullScreenAppsIgnorePopoverList"));
        // The scans keep the list they read last.
        settingValues().systemAppNames.set(settingValues().systemAppNames.defaultValue());
        RuntimeValues::shared().setFullScreenAppsIgnorePopoverList({});
        resetRevealModuleValuesForTesting();
        AppDelegateTest::TearDown();
    }
    void advance(double seconds) {
        m_clock->advance(seconds);
        processEvents();
    }
    void fillScreen(const QString& owner) {
        WindowInfo info;
        info.insert(windowinfokeys::bounds, QVariantMap{{QStringLiteral("X"), 0},
                                                        {QStringLiteral("Y"), 0},
                                                        {QStringLiteral("Width"), 1440},
                                                        {QStringLiteral("Height"), 900}});
        info.insert(windowinfokeys::ownerName, owner);
        m_windows->m_windows = {info};
    }
    bool popoverShown() const { return delegate().m_popover && delegate().m_popover->isShown(); }
    AppDelegate& delegate() const { return *m_delegate; }

    std::shared_ptr<ListedWindows> m_windows = std::make_shared<ListedWindows>();
    std::unique_ptr<MainScreenShelf> m_shelf;
    std::shared_ptr<EngineRevealOperations> m_engine;
    std::shared_ptr<RecordingStatusItem> m_item;
};

TEST_F(FullScreenWiringTest, APassExplainsTheHidingInTheToolTipAndItsEndResetsIt) {
    fillScreen(QStringLiteral("Player"));
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("openMainWindows"));
    EXPECT_TRUE(revealModuleValues().m_fullScreenWindowFound);
    EXPECT_TRUE(
        m_item->m_toolTip.startsWith(QStringLiteral("Auto-hiding on Main:\nPlayer (Screen-filling window)")));
    EXPECT_EQ(m_engine->fullScreenAppEvidence(),
              (QList<FullscreenHideEvidence>{{QStringLiteral("Player"), false}}));

    m_windows->m_windows.clear();
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("none"));
    EXPECT_EQ(m_item->m_toolTip, QStringLiteral("Kestrup"));
}

TEST_F(FullScreenWiringTest, AnIgnoredAppGivesItsNoticeOnceUnderTheStatusItem) {
    Defaults::standard().set(QStringLiteral("systemAppNames"), QStringList{QStringLiteral("Player")});
    fillScreen(QStringLiteral("Player"));
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("openMainWindows"));
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("none"));
    advance(1.49);
    EXPECT_FALSE(popoverShown());
    advance(0.02);
    ASSERT_TRUE(popoverShown());
    saveArtefact(delegate().m_popover->window()->grab().toImage(),
                 QStringLiteral("ignored_fullscreen_notice"));
    advance(4.4);
    EXPECT_TRUE(popoverShown());
    advance(0.2);
    EXPECT_FALSE(popoverShown());
    // The second pass asked for nothing more.
    advance(10);
    EXPECT_FALSE(popoverShown());
    EXPECT_EQ(Defaults::standard().stringArrayForKey(QStringLiteral("fullScreenAppsIgnorePopoverList")),
              QStringList{QStringLiteral("Player")});
}

TEST_F(FullScreenWiringTest, WithPopupsOffTheNoticeIsRecordedButNotShown) {
    settingValues().disableMenuBarPopupsPref.set(true);
    Defaults::standard().set(QStringLiteral("systemAppNames"), QStringList{QStringLiteral("Player")});
    fillScreen(QStringLiteral("Player"));
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("openMainWindows"));
    advance(6);
    EXPECT_FALSE(delegate().m_popover);
    EXPECT_EQ(countLogLines(QStringLiteral("Skipping popups...disableMenuBarPopups: true")), 1);
    EXPECT_EQ(Defaults::standard().stringArrayForKey(QStringLiteral("fullScreenAppsIgnorePopoverList")),
              QStringList{QStringLiteral("Player")});
}

TEST_F(FullScreenWiringTest, AStatusPopoverWaitsForItsConditionAtShowTime) {
    bool allowed = true;
    int shown = 0;
    delegate().showStatusPopover(
        QStringLiteral("Drop here"), [&allowed] { return allowed; }, [&shown] { ++shown; }, 0.1, 2.0);
    allowed = false;
    advance(0.2);
    EXPECT_FALSE(popoverShown());
    EXPECT_EQ(shown, 0);

    allowed = true;
    delegate().showStatusPopover(
        QStringLiteral("Drop here"), [&allowed] { return allowed; }, [&shown] { ++shown; }, 0.1, 2.0);
    advance(0.2);
    EXPECT_TRUE(popoverShown());
    EXPECT_EQ(shown, 1);
    advance(2.0);
    EXPECT_FALSE(popoverShown());
}

TEST_F(FullScreenWiringTest, ADesktopChangeClosesTheSettingsWindowAndRunsThePass) {
    takeCalls();
    delegate().handleSpaceDidChange();
    EXPECT_EQ(takeCalls(QStringLiteral("settingsWindow.")),
              QStringList{QStringLiteral("settingsWindow.close")});
    fillScreen(QStringLiteral("Player"));
    advance(0.06);
    EXPECT_TRUE(revealModuleValues().m_fullScreenWindowFound);
}

TEST_F(FullScreenWiringTest, OpeningTheStatusMenuRecoversFromAStaleState) {
    fillScreen(QStringLiteral("Player"));
    m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("openMainWindows"));
    ASSERT_TRUE(revealModuleValues().m_fullScreenWindowFound);
    m_windows->m_windows.clear();
    delegate().recoverFromStaleFullScreenState(QStringLiteral("menuWillOpen"));
    EXPECT_FALSE(revealModuleValues().m_fullScreenWindowFound);
    EXPECT_EQ(m_item->m_toolTip, QStringLiteral("Kestrup"));
}

} // namespace
} // namespace kestrup::test
