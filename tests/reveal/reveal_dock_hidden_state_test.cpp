#include "platform/defaults/defaults.h"
#include "tests/reveal/reveal_fixture.h"

namespace kestrup::test {
namespace {

// A shelf host that records what re-applying the hiding state asks of it.
class ThemedShelfHost : public FakeShelfHost {
public:
    explicit ThemedShelfHost(QStringList& calls, QString name) : m_calls(calls), m_name(std::move(name)) {}
    void applyTheme() override { record(QStringLiteral("applyTheme")); }
    void reapplySavedTheme(const QString& theme) override {
        record(QStringLiteral("reapplySavedTheme:") + theme);
    }
    void applyTemporaryTheme(const QString& theme, bool temporary) override {
        record(QStringLiteral("applyTemporaryTheme:") + theme +
               (temporary ? QStringLiteral(":true") : QString()));
    }
    void showShelfChromeButtons() override { record(QStringLiteral("showShelfChromeButtons")); }
    void hideShelfChromeButtons() override { record(QStringLiteral("hideShelfChromeButtons")); }
    void clearLastDockSizeForScreen() override { record(QStringLiteral("clearLastDockSizeForScreen")); }
    void resetInactivityTimer() override { record(QStringLiteral("resetInactivityTimer")); }

private:
    void record(const QString& call) { m_calls.append(m_name + QLatin1Char('.') + call); }
    QStringList& m_calls;
    QString m_name;
};

QString describe(const std::optional<Screen>& screen, bool checkNow) {
    return (screen ? screen->m_localizedName : QStringLiteral("none")) +
           (checkNow ? QStringLiteral(":check") : QString());
}

class DockHiddenStateTest : public RevealFixture {
protected:
    void SetUp() override {
        RevealFixture::SetUp();
        m_withFiles = false;
        m_filesHost.m_screen = m_screenA;
        m_screenshotsHost.m_screen = m_screenA;
        settingValues().followDockAutoHideForKestrupPref.set(true);
        settingValues().dynamicResizingPref.set(true);
        Defaults::standard().remove(QStringLiteral("dynamicResizingPref"));
        // After the fixture's first reading of the debug-mode setting.
        m_log.emplace();
    }
    void TearDown() override {
        m_log.reset();
        Defaults::standard().remove(QStringLiteral("dynamicResizingPref"));
        RevealFixture::TearDown();
    }

    // The engine with both shelves and every action recorded.
    RevealEngine& wired(bool withFiles = true, bool withScreenshots = true) {
        RevealEngine& e = engine();
        e.setFilesHost(withFiles ? &m_filesHost : nullptr);
        e.setScreenshotsHost(withScreenshots ? &m_screenshotsHost : nullptr);
        e.m_pointerSeams.m_filesShelfHasStoredItems = [this] { return m_storedItems; };
        RevealDockHiddenStateActions& a = e.m_dockHiddenStateActions;
        a.m_showKestrup = [this](const RevealShowRequest& request) { m_shows.append(request); };
        a.m_hideKestrupWindows = [this](bool force, std::optional<double> speed) {
            m_calls.append(QStringLiteral("hide:") +
                           (force ? QStringLiteral("force") : QStringLiteral("plain")) +
                           (speed ? QStringLiteral(":speed") : QString()));
        };
        a.m_applyFilesShelfKeepVisibleOverride = [this] { m_calls.append(QStringLiteral("keepVisible")); };
        a.m_monitorMouseMovement = [this](const std::optional<Screen>& screen, bool checkNow) {
            m_calls.append(QStringLiteral("monitor:") + describe(screen, checkNow));
        };
        a.m_restartMouseMonitoring = [this](const std::optional<Screen>& screen, bool checkNow) {
            m_calls.append(QStringLiteral("restart:") + describe(screen, checkNow));
        };
        a.m_disableHideModeMotionMonitoring = [this] { m_calls.append(QStringLiteral("disable")); };
        a.m_updateDockGeometryMonitoring = [this] {
            m_calls.append(
                QStringLiteral("updateDockGeometryMonitoring:") +
                (settingValues().dynamicResizingPref.get() ? QStringLiteral("on") : QStringLiteral("off")));
        };
        return e;
    }
    static RevealShowRequest instant(const QString& caller) {
        return {true, true, false, true, caller, 250, true};
    }

    QStringList m_calls;
    QList<RevealShowRequest> m_shows;
    bool m_storedItems = false;
    ThemedShelfHost m_filesHost{m_calls, QStringLiteral("files")};
    ThemedShelfHost m_screenshotsHost{m_calls, QStringLiteral("screenshots")};
    std::optional<DebugLogCapture> m_log;
};

// --- re-applying after a toggle or a Dock change -------------------------------------------

TEST_F(DockHiddenStateTest, LiteBringsBackHiddenShelvesAtOnceWhenNothingHidesThem) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        m_calls.clear();
        m_shows.clear();
        revealModuleValues().m_isKestrupHidden = hidden;
        wired().handleDockHiddenStateLite();
        EXPECT_EQ(m_calls, QStringList{QStringLiteral("disable")});
        EXPECT_EQ(m_shows,
                  hidden ? QList<RevealShowRequest>{instant(QStringLiteral("handleDockHiddenStateLite"))}
                         : QList<RevealShowRequest>{});
    }
    EXPECT_EQ(
        m_log
            ->linesContaining(QStringLiteral("The Kestrup is NOT in hidden mode right now, doing nothing..."))
            .size(),
        2);
}

TEST_F(DockHiddenStateTest, LiteWatchesInReverseHideHidesInHideModeOrKeepsTheFilesShelf) {
    struct Case {
        const char* name;
        bool hideMode;
        bool reverse;
        bool storedItems;
        bool withFiles;
        QStringList calls;
        QString line;
    };
    const QList<Case> cases{
        {"reverse-hide mode",
         false,
         true,
         false,
         true,
         {QStringLiteral("monitor:none")},
         QStringLiteral(
             "Reverse hide mode is active; monitoring pointer without immediately hiding Kestrup.")},
        {"hide mode",
         true,
         false,
         false,
         true,
         {QStringLiteral("hide:force"), QStringLiteral("monitor:none:check")},
         QStringLiteral("The Kestrup is in hidden mode right now, applying the  hide mode again...")},
        {"keep-visible override",
         true,
         false,
         true,
         true,
         {QStringLiteral("files.applyTheme"), QStringLiteral("files.resetInactivityTimer"),
          QStringLiteral("keepVisible")},
         QStringLiteral("Keep-visible override is active; showing only the Files shelf.")},
        {"keep-visible override without a Files shelf controller",
         true,
         false,
         true,
         false,
         {QStringLiteral("keepVisible")},
         QStringLiteral("Keep-visible override is active; showing only the Files shelf.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        m_log->clear();
        settingValues().enableKestrupHideModePref.set(c.hideMode);
        settingValues().enableReverseHideModePref.set(c.reverse);
        m_storedItems = c.storedItems;
        wired(c.withFiles).handleDockHiddenStateLite();
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_TRUE(m_shows.isEmpty());
        EXPECT_EQ(m_log->linesContaining(c.line).size(), 1);
    }
}

// --- re-applying after a screen change -----------------------------------------------------

TEST_F(DockHiddenStateTest, AScreenChangeForgetsThePerScreenStateFirst) {
    RevealEngine& e = wired();
    e.m_preferredHideModeTriggerScreenDisplayName = QStringLiteral("B");
    e.m_fullScreenDetectionScreenID = 2;
    e.m_cachedHideModeDecisionForInteraction = true;
    e.handleDockHiddenState();
    EXPECT_TRUE(revealModuleValues().m_forceShelfReposition);
    EXPECT_FALSE(e.m_preferredHideModeTriggerScreenDisplayName);
    EXPECT_FALSE(e.m_fullScreenDetectionScreenID);
    EXPECT_FALSE(e.m_cachedHideModeDecisionForInteraction);
    EXPECT_EQ(m_calls.mid(0, 3), (QStringList{QStringLiteral("files.clearLastDockSizeForScreen"),
                                              QStringLiteral("screenshots.clearLastDockSizeForScreen"),
                                              QStringLiteral("updateDockGeometryMonitoring:on")}));
}

TEST_F(DockHiddenStateTest, WithTheDockVisibleAtTheBottomTheShelvesComeBackAnimated) {
    // A stored text is no Boolean: the first reading keeps resizing off, the
    // second counts it as on.
    settingValues().dynamicResizingPref.set(false);
    Defaults::standard().set(QStringLiteral("dynamicResizingPref"), QStringLiteral("yes"));
    wired().handleDockHiddenState();
    EXPECT_EQ(m_calls,
              (QStringList{QStringLiteral("files.clearLastDockSizeForScreen"),
                           QStringLiteral("screenshots.clearLastDockSizeForScreen"),
                           QStringLiteral("updateDockGeometryMonitoring:off"),
                           QStringLiteral("screenshots.applyTheme"), QStringLiteral("files.applyTheme"),
                           QStringLiteral("updateDockGeometryMonitoring:on"), QStringLiteral("disable")}));
    RevealShowRequest animated;
    animated.m_caller = QStringLiteral("handleDockHiddenState");
    EXPECT_EQ(m_shows, QList<RevealShowRequest>{animated});
    EXPECT_EQ(m_log->linesContaining(QStringLiteral("The Dock is visible")).size(), 1);
}

TEST_F(DockHiddenStateTest, WithTheDockAsideOnlyHiddenShelvesComeBackAtOnce) {
    m_dock.m_position = DockPosition::left;
    wired().handleDockHiddenState();
    EXPECT_TRUE(m_shows.isEmpty());
    EXPECT_EQ(m_calls.last(), QStringLiteral("disable"));

    revealModuleValues().m_isKestrupHidden = true;
    engine().handleDockHiddenState();
    EXPECT_EQ(m_shows,
              QList<RevealShowRequest>{instant(QStringLiteral("handleDockHiddenState_nonHideMode"))});
}

TEST_F(DockHiddenStateTest, WhileHidingAScreenChangeHidesWatchesOrKeepsTheFilesShelf) {
    struct Case {
        const char* name;
        bool reverse;
        bool storedItems;
        bool dark;
        QStringList calls;
    };
    const QStringList head{QStringLiteral("files.clearLastDockSizeForScreen"),
                           QStringLiteral("screenshots.clearLastDockSizeForScreen"),
                           QStringLiteral("updateDockGeometryMonitoring:on")};
    const QList<Case> cases{
        {"reverse-hide mode", true, false, false, head + QStringList{QStringLiteral("restart:none")}},
        {"keep-visible override", false, true, true,
         head + QStringList{QStringLiteral("files.reapplySavedTheme:Dark"),
                            QStringLiteral("files.resetInactivityTimer"), QStringLiteral("keepVisible")}},
        {"hide", false, false, false,
         head + QStringList{QStringLiteral("hide:plain"), QStringLiteral("restart:none:check"),
                            QStringLiteral("screenshots.applyTemporaryTheme:Default:true"),
                            QStringLiteral("screenshots.hideShelfChromeButtons"),
                            QStringLiteral("files.reapplySavedTheme:Default"),
                            QStringLiteral("files.showShelfChromeButtons")}},
    };
    m_dock.m_autoHide = true;
    m_dock.m_position = DockPosition::right;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        m_log->clear();
        // Reverse-hide mode watches only while the Dock does not hide the
        // shelves as well.
        settingValues().followDockAutoHideForKestrupPref.set(!c.reverse);
        settingValues().enableReverseHideModePref.set(c.reverse);
        settingValues().alwaysPreferDarkModePref.set(c.dark);
        m_storedItems = c.storedItems;
        wired().handleDockHiddenState();
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_TRUE(m_shows.isEmpty());
    }
    EXPECT_EQ(m_log
                  ->linesContaining(
                      QStringLiteral("The Dock is hidden, or Kestrup is hidden: checkDockPosition: right, "
                                     "applying hide mode..."))
                  .size(),
              1);
}

TEST_F(DockHiddenStateTest, AMissingShelfControllerSkipsOnlyThatShelf) {
    m_dock.m_autoHide = true;
    wired(false, true).handleDockHiddenState();
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("screenshots.clearLastDockSizeForScreen"),
                                    QStringLiteral("hide:plain"), QStringLiteral("restart:none:check"),
                                    QStringLiteral("screenshots.applyTemporaryTheme:Default:true"),
                                    QStringLiteral("screenshots.hideShelfChromeButtons")}));
}

} // namespace
} // namespace kestrup::test
