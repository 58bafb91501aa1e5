// The shelf windows at launch, What's New, the shortcuts, the hide reasons,
// the observers, the shutdown order and the screen-change breadcrumb.

#include "app/lifecycle/files_permission_alert_host.h"
#include "app/lifecycle/global_shortcut_names.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/notifications/notification_center.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace kestrup::test {
namespace {

class MainWindowsTest : public AppDelegateTest {
protected:
    void open() {
        delegate().openMainWindows(QStringLiteral("test"));
        processEvents();
    }
};

TEST_F(MainWindowsTest, OpeningIsSkippedWhileOpeningAfterCreationAndWithBothShelvesDisabled) {
    delegate().m_isOpeningMainWindows = true;
    open();
    EXPECT_EQ(countLogLines(QStringLiteral("skipped caller:test reason:already-opening")), 1);
    delegate().m_isOpeningMainWindows = false;

    defaults().set(QString(settingkeys::showFilesShelfPref), false);
    defaults().set(QString(settingkeys::dontShowScreenshotsShelfPref), false);
    open();
    EXPECT_EQ(countLogLines(QStringLiteral("reason:all-shelves-disabled")), 1);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("factory.")), QStringList{});

    defaults().set(QString(settingkeys::showFilesShelfPref), true);
    open();
    EXPECT_EQ(
        countLogLines(QStringLiteral("Screenshots and Downloads shelf has been disabled by the user...")), 1);
    EXPECT_TRUE(delegate().m_filesWindowController);
    EXPECT_FALSE(delegate().m_screenshotsAndDownloadsWindowController);
    open();
    EXPECT_EQ(countLogLines(
                  QStringLiteral("reason:already-created filesController:true screenshotsController:false")),
              1);
}

TEST_F(MainWindowsTest, ShelvesShowAQuarterSecondAfterCreation) {
    open();
    EXPECT_EQ(
        countLogLines(QStringLiteral(
            "STARTUP_WINDOW_OPEN | realized caller:test filesController:true screenshotsController:true")),
        1);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("files.showWindow")), QStringList{});
    m_clock->advance(0.25);
    EXPECT_EQ(
        m_doubles.calls(QStringLiteral("files.")),
        (QStringList{QStringLiteral("files.prepareWindowOffScreen"), QStringLiteral("files.showWindow"),
                     QStringLiteral("files.applyTheme"), QStringLiteral("files.resetInactivityTimer")}));
    EXPECT_EQ(m_doubles.calls(QStringLiteral("reveal.disableHideModeMotionMonitoring")).size(), 1);
}

TEST_F(MainWindowsTest, HiddenLaunchTakesTheFirstMatchingRoad) {
    struct Case {
        bool dockHidden;
        bool keepFilesWithItems;
        QString dockPosition;
        QStringList expected;
    };
    const QList<Case> cases{
        {true,
         true,
         QStringLiteral("bottom"),
         {QStringLiteral("files.applyTheme"), QStringLiteral("reveal.applyFilesShelfKeepVisibleOverride")}},
        {false,
         false,
         QStringLiteral("left"),
         {QStringLiteral("screenshots.applyTemporaryTheme:Default,true"),
          QStringLiteral("files.reapplySavedTheme:Default"),
          QStringLiteral("reveal.monitorMouseMovement:true")}},
        {false,
         false,
         QStringLiteral("bottom"),
         {QStringLiteral("files.applyTheme"), QStringLiteral("screenshots.applyTheme"),
          QStringLiteral("reveal.monitorMouseMovement:true")}},
    };
    for (const Case& c : cases) {
        m_delegate.reset();
        m_doubles.m_revealEngine->m_keepHidden = true;
        defaults().set(QString(settingkeys::keepUnhiddenWhenFilesShelfHasItemsPref), c.keepFilesWithItems);
        defaults().set(QStringLiteral("KestrupFiles"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        defaults().set(QString(settingkeys::lastKnownDockPositionPref), c.dockPosition);
        open();
        // The reveal flags are cleared at creation; the engine finds the Dock
        // hidden again when it looks.
        m_doubles.m_revealEngine->m_dockHidden = c.dockHidden;
        takeCalls();
        m_clock->advance(0.25);
        QStringList roads;
        for (const QString& call : takeCalls())
            if (c.expected.contains(call) || call.startsWith(QStringLiteral("reveal.monitorMouseMovement")) ||
                call.startsWith(QStringLiteral("reveal.applyFilesShelfKeepVisibleOverride")) ||
                call.contains(QStringLiteral("Theme")))
                roads.append(call);
        EXPECT_EQ(roads, c.expected) << c.dockPosition.toStdString();
    }
}

TEST_F(MainWindowsTest, SettingsReopenHalfASecondAfterTheRevealWhenARestartAskedForIt) {
    defaults().set(QStringLiteral("openSettingsAfterRestart"), true);
    open();
    m_clock->advance(0.25);
    EXPECT_EQ(defaults().object(QStringLiteral("openSettingsAfterRestart")), QVariant(false));
    EXPECT_EQ(m_doubles.calls(QStringLiteral("settingsWindow.")), QStringList{});
    m_clock->advance(0.5);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("settingsWindow.")),
              QStringList{QStringLiteral("settingsWindow.showPreferencesWindow:0")});
}

TEST_F(MainWindowsTest, WhatsNewShowsOncePerNewVersionAfterTheFirstInstallation) {
    settingValues().appVersion.set(QStringLiteral("2.0"));
    const QString lastSeen = QStringLiteral("whatsNewLastSeenAppVersionPref");
    struct Case {
        QVariant stored;
        int launchCount;
        bool dontShowAgain;
        bool shown;
    };
    const QList<Case> cases{
        {{}, 1, false, false},                    // first installation
        {QStringLiteral("2.0"), 5, false, false}, // seen already
        {QStringLiteral("1.9"), 5, true, false},  // turned off by the user
        {QStringLiteral("1.9"), 5, false, true},  // an update
        {{}, 2, false, true},                     // an update from before the key
    };
    for (const Case& c : cases) {
        m_delegate.reset();
        takeCalls();
        defaults().set(lastSeen, c.stored);
        defaults().set(QString(settingkeys::whatsNewDontShowAgainPref), c.dontShowAgain);
        setAppLaunchTotalCount(c.launchCount);
        delegate().showWhatsNewIfNeeded();
        EXPECT_EQ(defaults().object(lastSeen), QVariant(QStringLiteral("2.0")));
        m_clock->advance(0.8);
        EXPECT_EQ(takeCalls(QStringLiteral("whatsNew.showAndPlace")).size(), c.shown ? 1 : 0)
            << c.stored.toString().toStdString() << " " << c.launchCount;
    }
}

TEST_F(MainWindowsTest, FilesAloneVisibleWhileHiddenIsTheOverride) {
    open();
    RecordingFilesShelf& files = *m_doubles.m_controllers->m_files;
    RecordingScreenshotsShelf& screenshots = *m_doubles.m_controllers->m_screenshots;
    files.m_window.m_visible = true;
    screenshots.m_window.m_visible = false;
    m_doubles.m_revealEngine->m_shelvesHidden = true;
    EXPECT_TRUE(delegate().isFilesVisibleOverrideActive());
    screenshots.m_window.m_visible = true;
    EXPECT_FALSE(delegate().isFilesVisibleOverrideActive());
    screenshots.m_window.m_visible = false;
    m_doubles.m_revealEngine->m_shelvesHidden = false;
    EXPECT_FALSE(delegate().isFilesVisibleOverrideActive());
}

// --- shortcuts and hide reasons -----------------------------------------------------------

class ShortcutsTest : public AppDelegateTest {};

TEST_F(ShortcutsTest, DisabledShowHideShortcutDoesNothing) {
    settingValues().enableShowHideKestrupShortcutPref.set(false);
    delegate().applicationDidFinishLaunching();
    const int before = countLogLines(QStringLiteral("Shortcut detected"));
    EXPECT_TRUE(m_doubles.m_globalShortcuts->press(globalshortcuts::appKsShowHideKestrup));
    EXPECT_EQ(countLogLines(QStringLiteral("Shortcut detected")), before);
    EXPECT_FALSE(defaults().object(QString(settingkeys::enableKestrupHideModePref)).isValid());
}

TEST_F(ShortcutsTest, ShowHideTwiceRestoresHideModeAndPostsTwoChanges) {
    int posts = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(QString::fromLatin1(preferencesChangedNotification),
                                          [&posts](const Notification&) { ++posts; });
    delegate().handleShowHideShortcut();
    EXPECT_EQ(defaults().object(QString(settingkeys::enableKestrupHideModePref)), QVariant(true));
    EXPECT_TRUE(settingValues().hideModeInEffect.get());
    delegate().handleShowHideShortcut();
    center.removeObserver(token);
    EXPECT_EQ(defaults().object(QString(settingkeys::enableKestrupHideModePref)), QVariant(false));
    EXPECT_FALSE(settingValues().enableKestrupHideModePref.get());
    EXPECT_EQ(posts, 2);
}

TEST_F(ShortcutsTest, ExpandCollapseReachesBothShelvesAndTheDropShelves) {
    delegate().openMainWindows(QStringLiteral("test"));
    processEvents();
    takeCalls();
    delegate().handleExpandCollapseShortcut();
    EXPECT_EQ(takeCalls(), (QStringList{QStringLiteral("files.applyExpandedWindow"),
                                        QStringLiteral("screenshots.applyExpandedWindow"),
                                        QStringLiteral("dropShelves.toggleExpandCollapseAll")}));
    settingValues().enableExpandCollapseShortcutPref.set(false);
    delegate().handleExpandCollapseShortcut();
    EXPECT_EQ(takeCalls(), QStringList{});
}

TEST_F(ShortcutsTest, HideReasonsListEachReasonThatApplies) {
    struct Case {
        AutoHideState state;
        bool reverse;
        QStringList expected;
    };
    const QList<Case> cases{
        {{}, false, {}},
        {{true, {}}, false, {QStringLiteral("Dock is autohiding")}},
        {{false, {QStringLiteral("A"), QStringLiteral("B")}},
         false,
         {QStringLiteral("Fullscreen app: A, B")}},
        {{}, true, {QStringLiteral("Reverse Hide Mode")}},
        {{true, {QStringLiteral("A")}},
         true,
         {QStringLiteral("Dock is autohiding"), QStringLiteral("Fullscreen app: A"),
          QStringLiteral("Reverse Hide Mode")}},
    };
    for (const Case& c : cases) {
        settingValues().enableReverseHideModePref.set(c.reverse);
        EXPECT_EQ(AppDelegate::hideReasons(c.state), c.expected);
    }
}

// --- observers, shutdown and the breadcrumb -------------------------------------------------

class ObserversTest : public AppDelegateTest {};

TEST_F(ObserversTest, EachApplicationLaunchOrQuitRefitsTheShelvesHalfASecondLater) {
    delegate().openMainWindows(QStringLiteral("test"));
    processEvents();
    delegate().addRequiredObservers();
    takeCalls();
    m_doubles.m_systemEvents->sendLaunch(QStringLiteral("org.example.Editor"));
    m_doubles.m_systemEvents->sendTermination(QStringLiteral("org.example.Editor"));
    EXPECT_EQ(countLogLines(QStringLiteral(">>> Handling workspace change...")), 2);
    m_clock->advance(0.4);
    EXPECT_EQ(takeCalls(QStringLiteral("files.resetKestrupSize")), QStringList{});
    m_clock->advance(0.1);
    EXPECT_EQ(takeCalls(QStringLiteral("files.resetKestrupSizeWithOverrideEverthing:false,false,false,true"))
                  .size(),
              2);
    EXPECT_EQ(takeCalls(QStringLiteral("screenshots.resetKestrupSize:false,false,true")).size(), 2);
    EXPECT_FALSE(delegate().accessibilityRecovery().permissionAlertsSuppressedUntil());
}

TEST_F(ObserversTest, DockRelaunchExtendsSettlingAndHoldsBackAlerts) {
    delegate().addRequiredObservers();
    const double start = dispatch::uptime();
    m_doubles.m_systemEvents->sendTermination(QStringLiteral("com.apple.dock"));
    EXPECT_GE(delegate().accessibilityRecovery().accessibilityRecoveryPolicy().m_settlingUntil, start + 30);
    ASSERT_TRUE(delegate().accessibilityRecovery().permissionAlertsSuppressedUntil());
    EXPECT_DOUBLE_EQ(*delegate().accessibilityRecovery().permissionAlertsSuppressedUntil(),
                     dispatch::now() + 30);
    m_clock->advance(10);
    m_doubles.m_systemEvents->sendLaunch(QStringLiteral("com.apple.dock"));
    // The larger settling end wins; the alerts are held back from the later one.
    EXPECT_GE(delegate().accessibilityRecovery().accessibilityRecoveryPolicy().m_settlingUntil, start + 40);
    EXPECT_DOUBLE_EQ(*delegate().accessibilityRecovery().permissionAlertsSuppressedUntil(),
                     dispatch::now() + 30);
}

TEST_F(ObserversTest, StatusItemGoesOnlyWhenTheIconIsHidden) {
    delegate().applicationDidFinishLaunching();
    ASSERT_TRUE(delegate().m_statusItem);
    delegate().removeStatusItemIfHidden();
    EXPECT_TRUE(delegate().m_statusItem);
    settingValues().hideMenuBarIconPref.set(true);
    delegate().removeStatusItemIfHidden();
    EXPECT_FALSE(delegate().m_statusItem);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("statusBar.removeStatusItem")).size(), 1);
}

TEST_F(ObserversTest, ShutdownStopsInOrderAndRemovesOnlyItsTwoRegistrations) {
    delegate().applicationDidFinishLaunching();
    processEvents();
    takeCalls();
    delegate().applicationWillTerminate();
    EXPECT_EQ(
        takeCalls(),
        (QStringList{QStringLiteral("events.remove:1"), QStringLiteral("reveal.stopHideModePointerMonitors"),
                     QStringLiteral("events.remove:6"), QStringLiteral("reveal.removeModifierKeyMonitors"),
                     QStringLiteral("extension.stop")}));
}

TEST_F(ObserversTest, ShutdownBeforeAnythingOpenedStillRunsEveryStep) {
    delegate().applicationWillTerminate();
    EXPECT_EQ(takeCalls(), (QStringList{QStringLiteral("reveal.stopHideModePointerMonitors"),
                                        QStringLiteral("reveal.removeModifierKeyMonitors"),
                                        QStringLiteral("extension.stop")}));
    EXPECT_EQ(countLogLines(QStringLiteral("event:normal-termination")), 0);
}

TEST_F(ObserversTest, BreadcrumbOfAnInterruptedPassIsReportedOnceAtTheNextLaunch) {
    delegate().recordScreenParametersBreadcrumb(QStringLiteral("debounce-fired"), 2);
    const QString line =
        defaults()
            .stringForKey(QString::fromLatin1(AppDelegate::screenParametersCrashBreadcrumbKey))
            .value_or(QString());
    EXPECT_TRUE(
        line.startsWith(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:debounce-fired | retry:2 | "
                                       "screenCount:1 | knownCount:0 | knownNames:none | currentNames:Main")))
        << line.toStdString();
    EXPECT_EQ(line.split(QStringLiteral(" | ")).size(), 19);

    AppDelegate next(m_doubles.services());
    next.checkScreenParametersCrashBreadcrumb();
    next.checkScreenParametersCrashBreadcrumb();
    EXPECT_EQ(countLogLines(
                  QStringLiteral("Previous Kestrup session ended with screen-parameter handling in progress. "
                                 "timestamp:")),
              1);
    EXPECT_EQ(countLogLines(QStringLiteral("breadcrumb:SCREEN_PARAMETERS_DEBUG | event:debounce-fired")), 1);
    EXPECT_FALSE(defaults()
                     .object(QString::fromLatin1(AppDelegate::screenParametersCrashBreadcrumbTimestampKey))
                     .isValid());
}

TEST_F(ObserversTest, BreadcrumbOfAProcessThatDiedAtOnceIsReportedAtTheNextLaunch) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KESTRUP_BREADCRUMB_PROBE_PATH), QStringList());
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 7) << probe.readAllStandardError().toStdString();

    // The next launch reads the settings file the dead process left.
    Defaults::resetForTesting();
    AppDelegate next(m_doubles.services());
    next.checkScreenParametersCrashBreadcrumb();
    EXPECT_EQ(countLogLines(QStringLiteral("Previous Kestrup session ended with screen-parameter handling in "
                                           "progress.")),
              1);
    EXPECT_EQ(
        countLogLines(QStringLiteral("breadcrumb:SCREEN_PARAMETERS_DEBUG | event:settings-profile-begin | "
                                     "retry:0")),
        1);
}

TEST_F(ObserversTest, BreadcrumbWithoutTimeIsReportedAsUnknownAndQuitDuringAPassLogsIt) {
    defaults().set(QString::fromLatin1(AppDelegate::screenParametersCrashBreadcrumbKey), QStringLiteral("x"));
    defaults().set(QString::fromLatin1(AppDelegate::screenParametersCrashBreadcrumbTimestampKey), 0.0);
    delegate().checkScreenParametersCrashBreadcrumb();
    EXPECT_EQ(countLogLines(QStringLiteral("timestamp:unknown breadcrumb:x recentCrashReports:none")), 1);

    delegate().recordScreenParametersBreadcrumb(QStringLiteral("schedule"), std::nullopt);
    delegate().applicationWillTerminate();
    EXPECT_EQ(countLogLines(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:normal-termination | retry:nil")),
              1);
}

TEST_F(ObserversTest, PermissionAlertHostRefitsThroughTheDelegate) {
    delegate().openMainWindows(QStringLiteral("test"));
    processEvents();
    takeCalls();
    setAppLaunchTotalCount(3);
    const std::unique_ptr<FilesPermissionAlertHost> host = makeFilesPermissionAlertHost(delegate());
    host->resetAllShelfSizes(QStringLiteral("files.showPermissionAlert"));
    EXPECT_EQ(countLogLines(QStringLiteral("resetAllShelfSizes source:files.showPermissionAlert axTrusted:")),
              1);
    EXPECT_EQ(takeCalls(QStringLiteral("files.resetKestrupSize")).size(), 1);
    host->restartApp(QStringLiteral("permissions"));
    EXPECT_EQ(takeCalls(QStringLiteral("crash.restartApp")),
              QStringList{QStringLiteral("crash.restartApp:permissions")});
    EXPECT_EQ(host->appLaunchTotalCount(), 3);
}

} // namespace
} // namespace kestrup::test
