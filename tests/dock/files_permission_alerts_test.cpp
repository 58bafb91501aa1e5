// The Files shelf's permission alerts: their texts and buttons, the debug
// links after repeated confirmations, the bookkeeping with the permission
// gate and the diagnostics lines.

#include "app/dock/files_permission_alerts.h"
#include "tests/dock/permission_fixture.h"

#include <QPushButton>
#include <QSignalSpy>

namespace kestrup {
namespace {

constexpr int kOpenPreferences = 0;
constexpr int kConfirm = 1;
constexpr int kQuit = 2;
constexpr int kResetPermissions = 3;

AlertResult answer(int response) {
    AlertResult result;
    result.m_response = response;
    return result;
}

class FilesPermissionAlertsTest : public test::PermissionFixture {};

TEST_F(FilesPermissionAlertsTest, AccessibilityConfirmationCountsRefitsAndRefusesASecondAlertMeanwhile) {
    m_prompter.setAlertHandler([this](const Alert&) {
        // A second request while this one is up.
        m_alerts->presentAccessibilityPermissionAlert();
        return answer(kAlertFirstButtonReturn + kConfirm);
    });
    m_alerts->showPermissionAlert();
    test::processEvents();
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty()) << "the gate waits for the grace period";
    m_clock->advance(2);

    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_style, AlertStyle::warning);
    EXPECT_EQ(alert.m_messageText, "Accessibility Permission Required");
    EXPECT_EQ(alert.m_informativeText,
              "The application needs access to Accessibility features to correctly determine the Dock size.\n"
              "Please go to System Preferences > Security & Privacy > Accessibility and allow access for the "
              "Kestrup app.");
    EXPECT_EQ(alert.m_buttonTitles, QStringList({"Open Preferences", "OK (I've enabled access)", "Quit"}));
    EXPECT_EQ(m_host.diagnosticsEvents(),
              QStringList({"showPermissionAlert", "showPermissionAlert.duplicateSuppressed",
                           "permissionDiagnostics.confirmationCountIncremented.1",
                           "showPermissionAlert.confirmedByUser"}));
    EXPECT_EQ(m_host.m_calls, QStringList{"resetAllShelfSizes:files.accessibilityPermissionConfirmed"});
    EXPECT_EQ(storedInteger(kAccessibilityPermissionConfirmationCountKey), 1);
    EXPECT_TRUE(m_gate->activeSystemPermissionAlertTypes().isEmpty());
    EXPECT_FALSE(m_alerts->activePermissionAlertKindForDiagnostics().has_value());
    EXPECT_EQ(logLines("<<< Asking user for the system events permissions from Files window >>>>").size(), 1);
    EXPECT_EQ(
        logLines("PERMISSION_ALERT_DEBUG | end type:Accessibility source:files.showPermissionAlert").size(),
        1);
}

TEST_F(FilesPermissionAlertsTest, OpenPreferencesLeavesTheAlertUpAndSaysItCannotOpenThePane) {
    m_prompter.answerAlertWithButton(kOpenPreferences);
    m_prompter.answerAlertWithButton(kOpenPreferences);
    m_prompter.answerAlertWithButton(kQuit);
    m_alerts->presentAccessibilityPermissionAlert();
    EXPECT_EQ(m_prompter.m_alerts.size(), 3);
    EXPECT_EQ(logLines("Privacy_Accessibility is not available on Linux.").size(), 2);
    EXPECT_EQ(m_host.diagnosticsEvents().count("openAccessibilityPreferences"), 2);
    EXPECT_EQ(m_host.m_calls, QStringList{"quitKestrupApp"});

    m_prompter.answerAlertWithButton(kOpenPreferences);
    m_prompter.answerAlertWithButton(kQuit);
    m_alerts->showAppleEventsPermissionAlert();
    EXPECT_EQ(logLines("Privacy_Automation is not available on Linux.").size(), 1);
    EXPECT_TRUE(m_host.m_log.filter("context:openAutomationPreferences type:Apple Events ").size() == 1);
}

struct DebugLinkCase {
    const char* name;
    bool appleEvents;
    bool download;
    QStringList calls;
    QStringList events; // after the alert's own "show" event
};

class PermissionAlertDebugLinks : public test::PermissionFixture,
                                  public ::testing::WithParamInterface<DebugLinkCase> {};

TEST_P(PermissionAlertDebugLinks, EndTheAlertWithTheirOwnAnswer) {
    const DebugLinkCase& c = GetParam();
    const char* countKey = c.appleEvents ? kAppleEventsPermissionConfirmationCountKey
                                         : kAccessibilityPermissionConfirmationCountKey;
    store(countKey, 3);
    test::RecordingAlertSession session;
    m_prompter.setAlertHandler([&](const Alert& alert) {
        EXPECT_TRUE(alert.m_accessoryView) << "three confirmations bring the debug view";
        if (alert.m_accessoryView)
            alert.m_accessoryView(session);
        const PermissionAlertDebugActions& actions = m_host.m_debugActions;
        (c.download ? actions.m_downloadDebugLog : actions.m_restartInAdvancedDebugMode)();
        return answer(session.m_stoppedWith.value_or(kAlertFirstButtonReturn + kQuit));
    });
    if (c.appleEvents)
        m_alerts->showAppleEventsPermissionAlert();
    else
        m_alerts->presentAccessibilityPermissionAlert();

    EXPECT_EQ(session.m_stoppedWith, c.download ? 1402 : 1401);
    EXPECT_EQ(m_host.m_accessoryDebugModes, QList<bool>{true}) << "the fixture's debug mode is on";
    EXPECT_EQ(m_host.m_calls, c.calls);
    EXPECT_EQ(m_host.diagnosticsEvents().mid(1), c.events);
    EXPECT_EQ(storedInteger(countKey), 3) << "a link is no confirmation";
    EXPECT_FALSE(m_alerts->isPermissionDiagnosticsExportInProgress()) << "the export saved nothing";
}

INSTANTIATE_TEST_SUITE_P(
    FilesPermissionAlerts, PermissionAlertDebugLinks,
    ::testing::Values(
        DebugLinkCase{"accessibility restart",
                      false,
                      false,
                      {"setDebugMode:1", "restartApp:Accessibility permission diagnostics"},
                      {"permissionAlert.restartInAdvancedDebugModeTapped",
                       "permissionAlert.restartingInAdvancedDebugMode"}},
        DebugLinkCase{"apple events restart",
                      true,
                      false,
                      {"setDebugMode:1", "restartApp:Apple Events permission diagnostics"},
                      {"permissionAlert.restartInAdvancedDebugModeTapped",
                       "permissionAlert.restartingInAdvancedDebugMode"}},
        DebugLinkCase{"accessibility download",
                      false,
                      true,
                      {"exportDebugLog:1"},
                      {"permissionAlert.downloadDebugLogTapped", "permissionAlert.downloadingDebugLog.begin",
                       "permissionAlert.downloadingDebugLog.endWithoutSave"}},
        DebugLinkCase{"apple events download",
                      true,
                      true,
                      {"exportDebugLog:1"},
                      {"permissionAlert.downloadDebugLogTapped", "permissionAlert.downloadingDebugLog.begin",
                       "permissionAlert.downloadingDebugLog.endWithoutSave"}}),
    test::namedByLabel);

TEST_F(FilesPermissionAlertsTest, BelowThreeConfirmationsThereIsNoDebugView) {
    store(kAppleEventsPermissionConfirmationCountKey, 2);
    store(kAccessibilityPermissionConfirmationCountKey, 5);
    m_prompter.answerAlertWithButton(kQuit);
    m_alerts->showAppleEventsPermissionAlert();
    ASSERT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_FALSE(m_prompter.m_alerts.first().m_accessoryView) << "each kind counts on its own";
}

TEST_F(FilesPermissionAlertsTest, ADebugLogDownloadInProgressSuppressesBothAlerts) {
    store(kAppleEventsPermissionConfirmationCountKey, 3);
    m_host.m_exportSaves = true;
    test::RecordingAlertSession session;
    m_prompter.setAlertHandler([&](const Alert& alert) {
        alert.m_accessoryView(session);
        m_host.m_debugActions.m_downloadDebugLog();
        return answer(*session.m_stoppedWith);
    });
    m_alerts->showAppleEventsPermissionAlert();
    EXPECT_TRUE(m_alerts->isPermissionDiagnosticsExportInProgress());

    m_alerts->showAppleEventsPermissionAlert();
    m_alerts->presentAccessibilityPermissionAlert();
    EXPECT_EQ(m_prompter.m_alerts.size(), 1);
    EXPECT_EQ(m_host.diagnosticsEvents().mid(m_host.diagnosticsEvents().size() - 2),
              QStringList({"showAppleEventsPermissionAlert.suppressedDuringDebugExport",
                           "showPermissionAlert.suppressedDuringDebugExport"}));
    EXPECT_EQ(m_host.m_log.last().section(' ', 3, 3), "type:Accessibility");
}

TEST_F(FilesPermissionAlertsTest, AppleEventsConfirmationHoldsForThisRunOnly) {
    m_prompter.answerAlertWithButton(kConfirm);
    m_alerts->showAppleEventsPermissionAlert();
    const Alert& alert = m_prompter.m_alerts.first();
    EXPECT_EQ(alert.m_messageText, "Apple Events Permission Required");
    EXPECT_EQ(
        alert.m_informativeText,
        "The app needs permission to send Apple events to System Events in order to determine the Dock "
        "size.\n"
        "Please go to System Preferences > Security & Privacy > Automation and allow the Kestrup app to "
        "control \"System Events\". \n"
        "If the problem persists, try resetting the permission using the last option.");
    EXPECT_EQ(alert.m_buttonTitles.last(), "Reset Permissions and Restart?");
    EXPECT_TRUE(permissionCheckState().m_permsAppleEventsCheckPassed);
    EXPECT_FALSE(storedAppleEventsCheckPassed());
    EXPECT_EQ(storedInteger(kAppleEventsPermissionConfirmationCountKey), 1);
    EXPECT_EQ(m_host.m_calls, QStringList{"resetAllShelfSizes:files.appleEventsPermissionConfirmed"});
    EXPECT_EQ(
        logLines(
            "PERMISSION_ALERT_DEBUG | begin type:Apple Events source:files.showAppleEventsPermissionAlert")
            .size(),
        1);
}

TEST_F(FilesPermissionAlertsTest, ResettingPermissionsLogsBothMissingProgramsAndStillRestarts) {
    m_prompter.answerAlertWithButton(kResetPermissions);
    m_prompter.answerAlertWithButton(kQuit);
    m_alerts->showAppleEventsPermissionAlert();
    EXPECT_EQ(logLines("Error: Failed to reset permissions: ").size(), 1);
    EXPECT_EQ(
        logLines("Re-requesting Apple System Events permissions via alert modal (user requested)...").size(),
        1);
    EXPECT_EQ(logLines("Error: Failed to execute osascript for AppleEvents permission: ").size(), 1);
    EXPECT_EQ(m_host.m_calls, QStringList({"restartApp:none", "quitKestrupApp"}));
}

TEST_F(FilesPermissionAlertsTest, WithoutTheDelegateOnlyTheAppleEventsAlertShowsAndTheShelfRefitsItself) {
    FilesPermissionAlerts alone(m_host, nullptr);
    alone.showPermissionAlert();
    test::processEvents();
    m_clock->advance(20);
    alone.presentAccessibilityPermissionAlert();
    EXPECT_TRUE(m_prompter.m_alerts.isEmpty());
    EXPECT_EQ(m_host.diagnosticsEvents(), QStringList{"showPermissionAlert"});

    m_prompter.answerAlertWithButton(kConfirm);
    alone.showAppleEventsPermissionAlert();
    EXPECT_EQ(alertMessages(), QStringList{"Apple Events Permission Required"});
    EXPECT_EQ(m_host.m_calls, QStringList{"resetKestrupSize"});
}

TEST_F(FilesPermissionAlertsTest, DiagnosticsLineCarriesEveryField) {
    permissionCheckState().m_permsAppleEventsCheckPassed = true;
    permissionCheckState().m_appRequestDockSizeCount = 12;
    m_host.m_modalWindow = QStringLiteral("Files");
    m_alerts->recordPermissionDiagnostics("ev", "Accessibility");
    EXPECT_EQ(m_host.m_log,
              QStringList{"PERMISSION_DIAGNOSTICS | context:ev type:Accessibility "
                          "accessibilityTrusted:false permsAccessibilityCheckPassed:false "
                          "permsAppleEventsCheckPassed:true appLaunchTotalCount:7 "
                          "appRequestDockSizeCount:12 advancedLoggingMode:true "
                          "advancedLoggingModeLevel:3 isPermissionDiagnosticsExportInProgress:false "
                          "isAppActive:true keyWindow:nil modalWindow:Files mainScreen:Built-in "
                          "mouseScreen:nil"});
}

TEST_F(FilesPermissionAlertsTest, ConfirmationCountsResetRecordsOnlyWhenSomethingWasCounted) {
    m_alerts->resetPermissionConfirmationCounts();
    EXPECT_TRUE(m_host.m_log.isEmpty());
    m_alerts->incrementPermissionConfirmationCount("Apple Events");
    m_alerts->incrementPermissionConfirmationCount("Anything else");
    EXPECT_EQ(storedInteger(kAppleEventsPermissionConfirmationCountKey), 1);
    EXPECT_EQ(storedInteger(kAccessibilityPermissionConfirmationCountKey), 1);
    m_alerts->resetPermissionConfirmationCounts();
    EXPECT_EQ(m_host.diagnosticsEvents().last(), "permissionDiagnostics.confirmationCountsReset");
    EXPECT_EQ(m_host.m_log.last().section(' ', 3, 3), "type:All");
    EXPECT_EQ(storedInteger(kAppleEventsPermissionConfirmationCountKey), 0);
}

TEST_F(FilesPermissionAlertsTest, LinkButtonLooksLikeALinkAndRunsItsAction) {
    int clicked = 0;
    std::unique_ptr<QPushButton> button(
        makePermissionAlertLinkButton("Restart in Advanced Debug Mode", [&] { ++clicked; }));
    EXPECT_EQ(button->text(), "Restart in Advanced Debug Mode");
    EXPECT_TRUE(button->isFlat());
    EXPECT_EQ(button->font().pointSizeF(), 11);
    EXPECT_TRUE(button->font().underline());
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), button->palette().color(QPalette::Link));
    button->click();
    EXPECT_EQ(clicked, 1);
}

} // namespace
} // namespace kestrup
