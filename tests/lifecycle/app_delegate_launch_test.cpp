// The launch sequence, the launch count, the settings it migrates and the
// advanced-logging reminder it schedules.

#include "app/lifecycle/global_shortcut_names.h"
#include "app/preferences/settings_table.h"
#include "tests/lifecycle/app_delegate_fixture.h"

#include <QDateTime>

namespace kestrup::test {
namespace {

class AppDelegateLaunchTest : public AppDelegateTest {};

TEST_F(AppDelegateLaunchTest, LaunchCallsEachSubsystemInItsOrderAndQueuesTheWindowsAndBackups) {
    delegate().applicationDidFinishLaunching();
    EXPECT_EQ(takeCalls(), (QStringList{
                               QStringLiteral("reveal.applyAppIconDockVisibility:true"),
                               QStringLiteral("crash.reportPreviousUncaughtException"),
                               QStringLiteral("crash.evaluateLastRestartReason"),
                               QStringLiteral("crash.startOrStopCrashReporting"),
                               QStringLiteral("crash.installCrashHandlers"),
                               QStringLiteral("updater.setAutomaticallyChecksForUpdates:true"),
                               QStringLiteral("statusBar.makeStatusItem"),
                               QStringLiteral("statusItem.setButtonImage:menuBarIcon"),
                               QStringLiteral("statusMenu.createMainMenu"),
                               QStringLiteral("shortcuts.onKeyUp:appKsShowHideKestrup"),
                               QStringLiteral("shortcuts.onKeyUp:appKsExpandCollapseKestrup"),
                               QStringLiteral("settingsWindow.syncSystemAppNames"),
                               QStringLiteral("statusMenu.buildAndAttach"),
                               QStringLiteral("events.observe:spaceChanges"),
                               QStringLiteral("events.observe:launches"),
                               QStringLiteral("events.observe:terminations"),
                               QStringLiteral("events.observe:wakes"),
                               QStringLiteral("events.observe:suspensions"),
                               QStringLiteral("events.observe:screenParameters"),
                               QStringLiteral("statusMenu.registerExternalRequestHandlers"),
                               QStringLiteral("dropShelves.start"),
                               QStringLiteral("extension.restart"),
                               QStringLiteral("updater.checkForUpdatesInBackground"),
                               QStringLiteral("crash.attachSettingsSnapshot"),
                           }));
    // The log lines of the launch, in order.
    const QStringList lines = m_log.lines();
    qsizetype from = 0;
    for (const QString& text :
         {QStringLiteral("The app was launched with hideMenuBarIcon: false and "
                         "disableMenuBarPopups: false..."),
          QStringLiteral("App launched, launch count: 1"), QStringLiteral("Launching the app..."),
          QStringLiteral("Observer status check - dockObserver: Optional(")}) {
        qsizetype found = -1;
        for (qsizetype i = from; i < lines.size() && found < 0; ++i)
            if (lines.at(i).contains(text))
                found = i;
        ASSERT_GE(found, 0) << "missing or out of order: " << text.toStdString() << "\n"
                            << lines.join(QLatin1Char('\n')).toStdString();
        from = found + 1;
    }
    EXPECT_EQ(delegate().m_settingsProfileKnownScreenNames, (QSet<QString>{QStringLiteral("Main")}));
    EXPECT_EQ(delegate().m_settingsProfileKnownScreenCount, 1);

    // Nothing of the windows exists before the launch returns.
    processEvents();
    EXPECT_EQ(takeCalls(QStringLiteral("factory.")),
              (QStringList{QStringLiteral("factory.files"), QStringLiteral("factory.screenshots")}));
    EXPECT_TRUE(delegate().m_filesWindowController);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("profiles.")),
              QStringList{QStringLiteral("profiles.refreshSettingsBackups")});
}

TEST_F(AppDelegateLaunchTest, LaunchCountFollowsTheStoredText) {
    struct Case {
        QVariant stored;
        int processCount;
        QString expected;
    };
    const QList<Case> cases{
        {{}, 0, QStringLiteral("1")},
        {{}, 4, QStringLiteral("5")},
        {QStringLiteral("abc"), 4, QStringLiteral("1")},
        {QStringLiteral("99"), 0, QStringLiteral("100")},
        {QStringLiteral("100"), 0, QStringLiteral("100")},
        {qint64(7), 0, QStringLiteral("8")},
        {QVariantList{1}, 0, QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        defaults().set(QStringLiteral("appLaunchTotalCountPref8"), c.stored);
        setAppLaunchTotalCount(c.processCount);
        AppDelegate launched(m_doubles.services());
        launched.applicationDidFinishLaunching();
        EXPECT_EQ(defaults().object(QStringLiteral("appLaunchTotalCountPref8")), QVariant(c.expected))
            << c.stored.toString().toStdString();
        EXPECT_EQ(appLaunchTotalCount(), c.expected.toInt());
    }
}

TEST_F(AppDelegateLaunchTest, SettingsOfTheWrongTypeFallBackToTheirDefaults) {
    defaults().set(QStringLiteral("hideMenuBarIconMigrationCompletePref3"), true);
    defaults().set(QString(settingkeys::hideMenuBarIconPref), QStringLiteral("yes"));
    defaults().set(QString(settingkeys::updateAutomticallyPref), QStringLiteral("no"));
    defaults().set(QString(settingkeys::debugModeKey), QStringLiteral("false"));
    defaults().set(QString(settingkeys::showAppIconInDockPref), QVariantList{});
    delegate().applicationDidFinishLaunching();
    EXPECT_TRUE(debugModeEnabled.load());
    EXPECT_TRUE(delegate().m_statusItem);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("updater.")),
              (QStringList{QStringLiteral("updater.setAutomaticallyChecksForUpdates:true"),
                           QStringLiteral("updater.checkForUpdatesInBackground")}));
    EXPECT_EQ(m_doubles.calls(QStringLiteral("reveal.applyAppIconDockVisibility")).first(),
              QStringLiteral("reveal.applyAppIconDockVisibility:true"));
}

TEST_F(AppDelegateLaunchTest, HiddenMenuBarIconAfterTheResetMakesNoStatusItemAndAttachesNoMenu) {
    defaults().set(QStringLiteral("hideMenuBarIconMigrationCompletePref3"), true);
    defaults().set(QString(settingkeys::hideMenuBarIconPref), true);
    delegate().applicationDidFinishLaunching();
    EXPECT_FALSE(delegate().m_statusItem);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("statusBar.")), QStringList{});
    EXPECT_EQ(m_doubles.calls(QStringLiteral("statusMenu.buildAndAttach")), QStringList{});
}

TEST_F(AppDelegateLaunchTest, LaunchWithoutScreensOrTrayCompletes) {
    m_screens.setScreens({});
    m_doubles.m_statusBar->m_trayAvailable = false;
    delegate().applicationDidFinishLaunching();
    processEvents();
    EXPECT_TRUE(delegate().m_settingsProfileKnownScreenNames.isEmpty());
    EXPECT_EQ(delegate().m_settingsProfileKnownScreenCount, 0);
    EXPECT_EQ(m_doubles.calls(QStringLiteral("statusMenu.buildAndAttach")), QStringList{});
    EXPECT_EQ(m_doubles.calls(QStringLiteral("dropShelves.start")).size(), 1);
}

TEST_F(AppDelegateLaunchTest, MenuBarIconResetRunsUntilItsFlagHoldsTrue) {
    struct Case {
        QVariant flag;
        bool hiddenAfter;
    };
    for (const Case& c :
         QList<Case>{{{}, false}, {false, false}, {QStringLiteral("true"), false}, {true, true}}) {
        defaults().set(QStringLiteral("hideMenuBarIconMigrationCompletePref3"), c.flag);
        defaults().set(QString(settingkeys::hideMenuBarIconPref), true);
        delegate().runMenuBarIconReset();
        EXPECT_EQ(defaults().object(QString(settingkeys::hideMenuBarIconPref)), QVariant(c.hiddenAfter))
            << c.flag.toString().toStdString();
        EXPECT_EQ(defaults().object(QStringLiteral("hideMenuBarIconMigrationCompletePref3")), QVariant(true));
    }
}

TEST_F(AppDelegateLaunchTest, DockGeometryMigrationSwitchesDynamicResizingOnOnce) {
    defaults().set(QString(settingkeys::dynamicResizingPref), false);
    delegate().runDockGeometryMigration();
    EXPECT_TRUE(settingValues().dynamicResizingPref.get());
    defaults().set(QString(settingkeys::dynamicResizingPref), false);
    delegate().runDockGeometryMigration();
    EXPECT_FALSE(settingValues().dynamicResizingPref.get());
    EXPECT_EQ(defaults().object(QString(settingkeys::dynamicResizingPref)), QVariant(false));
}

TEST_F(AppDelegateLaunchTest, KnownScreenNamesCountEqualNamesOnceAndNameBlankOnesByPosition) {
    m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("Studio"), QRectF(0, 0, 100, 100)),
                          FakeSystemScreens::screen(QStringLiteral("  "), QRectF(100, 0, 100, 100)),
                          FakeSystemScreens::screen(QStringLiteral("Studio"), QRectF(200, 0, 100, 100))});
    EXPECT_EQ(delegate().knownScreenNames(),
              (QSet<QString>{QStringLiteral("Studio"), QStringLiteral("Screen 2 - No name")}));
}

TEST_F(AppDelegateLaunchTest, DockGlassTestLooksAtBothStoredVariants) {
    struct Case {
        QVariant enabled;
        QVariant light;
        QVariant dark;
        bool expected;
    };
    const QList<Case> cases{
        {true, QStringLiteral("clear"), QStringLiteral("appleDockGlass"), true},
        {true, QStringLiteral("clear"), QStringLiteral("clear"), false},
        {true, {}, {}, true},
        {false, QStringLiteral("dockLightGlass"), QStringLiteral("dockDarkGlass"), false},
    };
    defaults().set(QString(settingkeys::AppTheme), QStringLiteral("Light"));
    for (const Case& c : cases) {
        defaults().set(QString(settingkeys::ShelfLiquidGlassEnabled), c.enabled);
        defaults().set(QString(settingkeys::ShelfLiquidGlassLightVariant), c.light);
        defaults().set(QString(settingkeys::ShelfLiquidGlassDarkVariant), c.dark);
        EXPECT_EQ(delegate().shelvesUseDockGlassVariant(), c.expected)
            << c.light.toString().toStdString() << " " << c.dark.toString().toStdString();
    }
}

// --- the advanced-logging reminder --------------------------------------------------------

class AdvancedLoggingReminderTest : public AppDelegateTest {
protected:
    void enableLoggingHoursAgo(double hours) {
        defaults().set(QString(settingkeys::debugModeKey), true);
        defaults().set(QString(settingkeys::debugModeEnabledAtPref),
                       dispatch::now() + dispatch::kReferenceDateOffset - hours * 3600);
        defaults().remove(QString(settingkeys::debugModeLongRunningWarningLastShownAtPref));
    }
};

TEST_F(AdvancedLoggingReminderTest, RemindsAfter48HoursOnceAndNotBefore) {
    enableLoggingHoursAgo(47);
    delegate().checkAdvancedLoggingReminder(0);
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());

    enableLoggingHoursAgo(49);
    delegate().checkAdvancedLoggingReminder(0);
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_prompter.m_alerts.first().m_messageText, QStringLiteral("Advanced Logging Still Enabled"));
    EXPECT_EQ(countLogLines(QStringLiteral("ADVANCED_LOGGING_REMINDER | continueSelected")), 1);
    EXPECT_TRUE(defaults().doubleObject(QString(settingkeys::debugModeLongRunningWarningLastShownAtPref)));

    // The next launch within 48 hours of the reminder shows none.
    m_clock->advance(47 * 3600);
    delegate().checkAdvancedLoggingReminder(0);
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
}

TEST_F(AdvancedLoggingReminderTest, ModalWindowDefersEightTimesThenSkips) {
    enableLoggingHoursAgo(49);
    m_doubles.m_modalWindow = true;
    delegate().checkAdvancedLoggingReminder(0);
    m_clock->advance(20);
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(countLogLines(QStringLiteral("deferredBecauseModalWindowIsActive attempt:%1").arg(attempt)),
                  1);
    EXPECT_EQ(countLogLines(QStringLiteral("deferredBecauseModalWindowIsActive attempt:9")), 0);
    EXPECT_EQ(countLogLines(QStringLiteral("ADVANCED_LOGGING_REMINDER | skippedAfterRepeatedModalDeferrals")),
              1);
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
}

TEST_F(AdvancedLoggingReminderTest, DeferredCheckOfAGoneDelegateDoesNothing) {
    enableLoggingHoursAgo(49);
    m_doubles.m_modalWindow = true;
    delegate().checkAdvancedLoggingReminder(0);
    m_delegate.reset();
    m_doubles.m_modalWindow = false;
    m_clock->advance(20);
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
}

} // namespace
} // namespace kestrup::test
