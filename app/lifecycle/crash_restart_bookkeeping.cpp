#include "app/lifecycle/crash_restart_bookkeeping.h"

#include "app/dock/permission_check_flags.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/settings/preferences_store.h"
#include "app/settings/preferences_window_controller.h"
#include "app/settings/support_mail.h"
#include "platform/application/command_line.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/notifications/notification_center.h"
#include "platform/prompter/prompter.h"
#include "platform/workspace/workspace.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace kestrup {

namespace {

constexpr int kCallStackLimit = 40;
constexpr int kOrderedWindowLimit = 12;

QString lastRestartReasonKey() {
    return QString::fromLatin1(kLastRestartReasonKey);
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The Part's own key names for values the settings table keys differently.
const QHash<QString, QString>& snapshotSettingKeys() {
    static const QHash<QString, QString> keys{
        {QStringLiteral("kestrupTheme"), QStringLiteral("KestrupTheme")},
        {QStringLiteral("removeFileOnDragOut"), QStringLiteral("RemoveFileOnDragOutPref")},
        {QStringLiteral("moveFilesOnDragIn"), QStringLiteral("MoveFilesOnDragInPref")},
        {QStringLiteral("moveFilesOnDragOut"), QStringLiteral("MoveFilesOnDragOutPref")},
        // True means the shelf is shown, whatever the name says.
        {QStringLiteral("showScreenshotsShelf"), QStringLiteral("dontShowScreenshotsShelfPref")},
    };
    return keys;
}

QVariant settingValueForSnapshot(const QString& key) {
    QString settingKey = snapshotSettingKeys().value(key);
    if (settingKey.isEmpty())
        settingKey = findSettingValue(key + QStringLiteral("Pref")) ? key + QStringLiteral("Pref") : key;
    if (const SettingValueBase* value = findSettingValue(settingKey))
        return value->variant();
    return {};
}

QVariant valueOr(const QVariantMap& record, const char* key, const QVariant& fallback) {
    const QVariant value = record.value(QString::fromLatin1(key));
    return value.isValid() ? value : fallback;
}

QString windowDescriptionFrom(const QVariantMap& uiState, const char* key) {
    const QVariant value = uiState.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("nil");
}

QString frontmostWindowTitle() {
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Kestrup")
                                                         : QCoreApplication::applicationName();
}

} // namespace

// --- crash handlers ------------------------------------------------------------

std::optional<int> CrashRestartBookkeeping::beforeSingleInstance(const CommandLine& commandLine) {
    if (const std::optional<int> exitCode = recordRelaunchAfterCrash(commandLine))
        return exitCode;
    CrashRestartBookkeeping().installCrashHandlers();
    return std::nullopt;
}

std::optional<int> CrashRestartBookkeeping::recordRelaunchAfterCrash(const CommandLine& commandLine) {
    if (commandLine.afterCrashSignal.isEmpty())
        return std::nullopt;
    // This process is the relaunch: only the bookkeeping of one is left.
    const bool relaunchAllowed = PreferencesWindowController::shared().recordRestart(
        crash::restartReasonForMarker(commandLine.afterCrashSignal));
    Defaults::standard().flush();
    if (!relaunchAllowed)
        return 1;
    return std::nullopt;
}

void CrashRestartBookkeeping::installCrashHandlers() {
    crash::prepare();
    crash::installSignalHandlers();
    crash::setUncaughtExceptionRecorder(&CrashRestartBookkeeping::recordUncaughtException);
    crash::installTerminateHandler();
}

void CrashRestartBookkeeping::recordUncaughtException(const crash::UncaughtException& exception) {
    // The windows are only read on the thread that owns them.
    const QVariantMap uiState = exception.m_isMainThread ? currentUIState() : QVariantMap{};
    const QVariantMap record = uncaughtExceptionDiagnostic(exception, uiState);
    Defaults& defaults = Defaults::standard();
    defaults.set(QString::fromLatin1(kLastUncaughtNSExceptionDiagnosticPrefKey), record);
    defaults.flush();
    const QString summary = uncaughtExceptionSummary(record);
    logMessage(QStringLiteral("UNCAUGHT_NS_EXCEPTION_DEBUG | ") + summary, LogMessageType::warning);
    crashclient::configureScope([&](crashclient::Scope& scope) {
        scope.setExtra(QStringLiteral("uncaughtNSExceptionName"), valueOr(record, "name", QString()));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionReason"), valueOr(record, "reason", QString()));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionIsMainThread"),
                       valueOr(record, "isMainThread", false));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionUIState"),
                       valueOr(record, "uiState", QVariantMap()));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionCallStackSymbols"),
                       valueOr(record, "callStackSymbols", QVariantList()));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionCallStackReturnAddresses"),
                       valueOr(record, "callStackReturnAddresses", QVariantList()));
        scope.setExtra(QStringLiteral("uncaughtNSExceptionSummary"), summary);
    });
}

// --- the diagnostic record ---------------------------------------------------------

QVariantMap CrashRestartBookkeeping::uncaughtExceptionDiagnostic(const crash::UncaughtException& exception,
                                                                 const QVariantMap& uiState) {
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(qint64((dispatch::now() + dispatch::kReferenceDateOffset) * 1000.0))
            .toLocalTime();
    QVariantList symbols;
    for (const QString& symbol : exception.m_callStackSymbols.mid(0, kCallStackLimit))
        symbols.append(symbol);
    QVariantList addresses;
    for (const quint64 address : exception.m_callStackReturnAddresses.mid(0, kCallStackLimit))
        addresses.append(QStringLiteral("0x") + QString::number(address, 16));
    const capabilities::OsRelease system = capabilities::osRelease();
    return {
        {QStringLiteral("appName"), QStringLiteral("Kestrup")},
        {QStringLiteral("timestamp"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate)},
        {QStringLiteral("restartCaller"), QStringLiteral("crash")},
        {QStringLiteral("name"), exception.m_name},
        {QStringLiteral("reason"), exception.m_reason.value_or(QStringLiteral("nil"))},
        {QStringLiteral("isMainThread"), exception.m_isMainThread},
        {QStringLiteral("threadDescription"), exception.m_threadDescription},
        {QStringLiteral("processUptime"), dispatch::uptime()},
        {QStringLiteral("operatingSystemVersion"),
         QStringLiteral("%1 (%2)").arg(system.prettyName, system.version.toString())},
        {QStringLiteral("uiState"), uiState},
        {QStringLiteral("callStackSymbols"), symbols},
        {QStringLiteral("callStackReturnAddresses"), addresses},
    };
}

QString CrashRestartBookkeeping::windowDescription(const QWidget* window) {
    if (!window)
        return QStringLiteral("nil");
    const QWidget* active = QApplication::activeWindow();
    const auto* mainWindow = qobject_cast<const QMainWindow*>(window);
    const QWidget* content = mainWindow ? mainWindow->centralWidget() : nullptr;
    const QScreen* screen = window->screen();
    const QString title = window->windowTitle();
    return QStringLiteral("title:") + (title.isEmpty() ? QStringLiteral("(untitled)") : title) +
           QStringLiteral(" class:") + QString::fromLatin1(window->metaObject()->className()) +
           QStringLiteral(" controller:nil content:") +
           (content ? QString::fromLatin1(content->metaObject()->className()) : QStringLiteral("nil")) +
           QStringLiteral(" visible:") + boolText(window->isVisible()) + QStringLiteral(" key:") +
           boolText(window == active) + QStringLiteral(" main:") + boolText(window == active) +
           QStringLiteral(" mini:") + boolText(window->isMinimized()) + QStringLiteral(" frame:") +
           rectDescription(QRectF(window->frameGeometry())) + QStringLiteral(" screen:") +
           (screen ? screen->name() : QStringLiteral("nil"));
}

QVariantMap CrashRestartBookkeeping::currentUIState() {
    const QWidgetList all = QApplication::topLevelWidgets();
    QVariantList ordered;
    int visibleCount = 0;
    for (const QWidget* widget : all) {
        if (!widget->isVisible())
            continue;
        ++visibleCount;
        if (ordered.size() < kOrderedWindowLimit)
            ordered.append(windowDescription(widget));
    }
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // On this desktop the only application the program can name is itself.
    return {
        {QStringLiteral("activationPolicy"), 0},
        {QStringLiteral("isActive"), active},
        {QStringLiteral("keyWindow"), windowDescription(QApplication::activeWindow())},
        {QStringLiteral("mainWindow"), windowDescription(QApplication::activeWindow())},
        {QStringLiteral("modalWindow"), windowDescription(QApplication::activeModalWidget())},
        {QStringLiteral("orderedWindows"), ordered},
        {QStringLiteral("visibleWindowCount"), visibleCount},
        {QStringLiteral("totalWindowCount"), int(all.size())},
        {QStringLiteral("screenCount"), int(QGuiApplication::screens().size())},
        {QStringLiteral("frontmostApplication"), active ? frontmostWindowTitle() : QStringLiteral("nil")},
    };
}

QString CrashRestartBookkeeping::uncaughtExceptionSummary(const QVariantMap& record) {
    const auto text = [&](const char* key) {
        const QVariant value = record.value(QString::fromLatin1(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("unknown");
    };
    const QVariant isMainThread = record.value(QStringLiteral("isMainThread"));
    const QVariantMap uiState = record.value(QStringLiteral("uiState")).toMap();
    return QStringLiteral("name:") + text("name") + QStringLiteral(" reason:") + text("reason") +
           QStringLiteral(" isMainThread:") +
           boolText(isMainThread.typeId() == QMetaType::Bool && isMainThread.toBool()) +
           QStringLiteral(" keyWindow:[") + windowDescriptionFrom(uiState, "keyWindow") +
           QStringLiteral("] mainWindow:[") + windowDescriptionFrom(uiState, "mainWindow") +
           QStringLiteral("]");
}

// --- launch ----------------------------------------------------------------------

void CrashRestartBookkeeping::reportPreviousUncaughtException() {
    Defaults& defaults = Defaults::standard();
    const QString key = QString::fromLatin1(kLastUncaughtNSExceptionDiagnosticPrefKey);
    const std::optional<QVariantMap> record = defaults.dictionaryForKey(key);
    if (!record)
        return;
    const QString summary = uncaughtExceptionSummary(*record);
    logMessage(QStringLiteral(
                   "Warning: Previous Kestrup session recorded an uncaught NSException before restart. ") +
                   summary,
               LogMessageType::warning);
    crashclient::configureScope(
        [&](crashclient::Scope& scope) { attachPreviousUncaughtExceptionExtras(scope, *record, summary); });
    defaults.remove(key);
    defaults.synchronize();
}

void CrashRestartBookkeeping::attachPreviousUncaughtExceptionExtras(crashclient::Scope& scope,
                                                                    const QVariantMap& record,
                                                                    const QString& summary) {
    struct Row {
        const char* scopeKey;
        const char* recordKey;
        QVariant fallback;
    };
    const Row rows[] = {
        {"previousUncaughtNSExceptionName", "name", QString()},
        {"previousUncaughtNSExceptionReason", "reason", QString()},
        {"previousUncaughtNSExceptionTimestamp", "timestamp", QString()},
        {"previousUncaughtNSExceptionIsMainThread", "isMainThread", false},
        {"previousUncaughtNSExceptionUIState", "uiState", QVariantMap()},
        {"previousUncaughtNSExceptionCallStackSymbols", "callStackSymbols", QVariantList()},
        {"previousUncaughtNSExceptionCallStackReturnAddresses", "callStackReturnAddresses", QVariantList()},
    };
    for (const Row& row : rows)
        scope.setExtra(QString::fromLatin1(row.scopeKey), valueOr(record, row.recordKey, row.fallback));
    scope.setExtra(QStringLiteral("previousUncaughtNSExceptionSummary"), summary);
}

bool CrashRestartBookkeeping::consent() const {
    return settingValues().sendCrashReportToDeveloperPref.get();
}

void CrashRestartBookkeeping::setConsent(bool on) {
    settingValues().sendCrashReportToDeveloperPref.set(on);
    Defaults::standard().set(QString::fromLatin1(kSendCrashReportToDeveloperPrefKey), on);
}

void CrashRestartBookkeeping::evaluateLastRestartReason() {
    Defaults& defaults = Defaults::standard();
    const std::optional<QString> stored = defaults.stringForKey(lastRestartReasonKey());
    if (!stored) {
        logMessage(
            QStringLiteral("App was launched (or relaunched) normally, no errors in previous launch..."));
        defaults.set(lastRestartReasonKey(), QString());
        return;
    }
    const QString reason = *stored;
    if (!reason.toLower().contains(QLatin1String("crash"))) {
        logMessage(QStringLiteral("Info: Kestrup app launched after a non-crash restart reason: ") + reason +
                   QStringLiteral(". Clearing stale restart marker."));
        defaults.set(lastRestartReasonKey(), QString());
        return;
    }
    logMessage(QStringLiteral("Warning: Kestrup app was launched (or relaunched automatically) after a "
                              "recent crash...reason: ") +
                   reason,
               LogMessageType::warning);

    static const QRegularExpression attemptPattern(QStringLiteral("recovery attempt (\\d+)"));
    const QRegularExpressionMatch match = attemptPattern.match(reason);
    bool isNumber = false;
    const int attempt = match.hasMatch() ? match.captured(1).toInt(&isNumber, 10) : 0;
    if (!isNumber || attempt < 3) {
        logMessage(QStringLiteral("Warning: Ignoring the first restart attempt after crash..."),
                   LogMessageType::warning);
        return;
    }

    const bool consentOn = consent();
    if (attempt < 5 && consentOn) {
        logMessage(QStringLiteral("App crash report should have been sent to the developer as "
                                  "sendCrashReportToDeveloper: true"));
        logMessage(QStringLiteral("Warning: Ignoring the alert to the user about the crash..."),
                   LogMessageType::warning);
        defaults.set(lastRestartReasonKey(), QString());
        return;
    }

    const QString address = m_supportEmailAddress.value_or(supportMailAddress());
    QString informative;
    if (attempt >= 5 && consentOn) {
        informative =
            localized(
                QStringLiteral("Restarted multiple times to recover after a crash.\n%@\n\nPress OK to "
                               "continue.\n\nDeveloper has been notified of this crash, the issue will be "
                               "fixed soon. You can additionally report it via email to "),
                reason) +
            address + QStringLiteral(".");
    } else if (attempt >= 5) {
        informative =
            localized(
                QStringLiteral("Restarted automatically after a crash.\n%@\n\n*** App won't restart "
                               "automatically after this, report it now ***\n\nPlease enable 'Send Crash "
                               "Reports to Developer' below (or in app settings) to alert the developer "
                               "about this error or send an email to "),
                reason) +
            address + localized(QStringLiteral(" to help fix it."));
    } else {
        informative =
            localized(
                QStringLiteral("Restarted automatically after a crash.\n%@\n\nClick OK to continue, but if "
                               "the problem persists, report it.\n\nYou can enable 'Send Crash Reports to "
                               "Developer' below (or in app settings) to alert the developer about future "
                               "crash events or send an email to "),
                reason) +
            address + QStringLiteral(".");
    }
    Alert alert;
    alert.m_style = AlertStyle::critical;
    alert.m_messageText = localized(QStringLiteral("Recovered from an error"));
    alert.m_informativeText = informative;
    alert.m_buttonTitles = {localized(QStringLiteral("OK")),
                            localized(QStringLiteral("Contact Developer via Email"))};
    alert.m_checkbox =
        AlertCheckbox{localized(QStringLiteral("Automatically send crash reports")), consentOn};
    const AlertResult result = Prompter::shared().runModal(alert);
    switch (result.buttonIndex()) {
    case 0:
        logMessage(QStringLiteral("User decided to ignore the alert..."));
        defaults.set(lastRestartReasonKey(), QString());
        setConsent(result.m_checked);
        break;
    case 1:
        defaults.set(lastRestartReasonKey(), QString());
        setConsent(result.m_checked);
        composeCrashReportMail();
        break;
    default:
        break;
    }
}

void CrashRestartBookkeeping::composeCrashReportMail() const {
    const QString version = QCoreApplication::applicationVersion().isEmpty()
                                ? QStringLiteral("Version not available")
                                : QCoreApplication::applicationVersion();
    // The system's own name carries its version.
    const QString subject = QStringLiteral("Crash report - v") + version + QStringLiteral(" on ") +
                            capabilities::systemPrettyName() + QStringLiteral(" (attach crash report)");
    const QString address = m_supportEmailAddress.value_or(supportMailAddress());
    if (const std::optional<QUrl> url = supportMailURL(address, subject))
        Workspace::shared().openURL(*url);
}

// --- consent and the client ----------------------------------------------------------

void CrashRestartBookkeeping::startOrStopCrashReporting() {
    if (consent()) {
        logMessage(QString::fromLatin1(crashclient::kStartedLine), LogMessageType::warning);
        crashclient::start(crashclient::Options{});
    } else {
        logMessage(QString::fromLatin1(crashclient::kStoppedLine), LogMessageType::warning);
        crashclient::close();
    }
}

void CrashRestartBookkeeping::toggleCrashReports(bool newState) {
    setConsent(newState);
    logMessage(QStringLiteral("Send app crash report to developer: ") +
               (newState ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    NotificationCenter::defaultCenter().post(QString::fromLatin1(preferencesChangedNotification));
    PreferencesWindowController::shared().restartApp(QStringLiteral("none"));
}

QStringList CrashRestartBookkeeping::settingsSnapshotKeys() {
    return {
        QStringLiteral("advancedLoggingMode"),
        QStringLiteral("launchAppAtLogin"),
        QStringLiteral("showAppIconInDock"),
        QStringLiteral("generateThumbnails"),
        QStringLiteral("kestrupTheme"),
        QStringLiteral("removeFileOnDragOut"),
        QStringLiteral("moveFilesOnDragIn"),
        QStringLiteral("moveFilesOnDragOut"),
        QStringLiteral("temporaryDropShelvesMoveFilesOnDragIn"),
        QStringLiteral("temporaryDropShelvesMoveFilesOnDragOut"),
        QStringLiteral("storeFilesAsReference"),
        QStringLiteral("screenshotsWidthPercentage"),
        QStringLiteral("mouseSensitivitySetting"),
        QStringLiteral("iconSizeSliderGlobalValue"),
        QStringLiteral("iconPreviewDelayInSeconds"),
        QStringLiteral("dragAndDropDetectionDelay"),
        QStringLiteral("zoomWindowMultiplier"),
        QStringLiteral("maxFilesCount"),
        QStringLiteral("maxNotesCount"),
        QStringLiteral("maxScreenshotsCount"),
        QStringLiteral("maxDownloadsCount"),
        QStringLiteral("showScreenshotsCountInSectionLabel"),
        QStringLiteral("showDownloadsCountInSectionLabel"),
        QStringLiteral("disableDesktopFeatures"),
        QStringLiteral("enableSoundEffects"),
        QStringLiteral("hideMenuBarIcon"),
        QStringLiteral("disableMenuBarPopups"),
        QStringLiteral("updateAutomtically"),
        QStringLiteral("monitorClipboardForScreenshots"),
        QStringLiteral("showLabelFilesShelf"),
        QStringLiteral("showFilesShelfIconDecorator"),
        QStringLiteral("showScreenshotsShelfIconDecorator"),
        QStringLiteral("showLabelScreenshotsShelf"),
        QStringLiteral("ignorePlainTextDrops"),
        QStringLiteral("dynamicResizing"),
        QStringLiteral("enableKestrupHideMode"),
        QStringLiteral("moveOriginalItemToShelf"),
        QStringLiteral("disableFilePreviews"),
        QStringLiteral("enableAutoFade"),
        QStringLiteral("revealKestrupWithDock"),
        QStringLiteral("autoDeleteFiles"),
        QStringLiteral("autoDeleteNotes"),
        QStringLiteral("sendCrashReportToDeveloper"),
        QStringLiteral("enableRevealKestrupTempHotkey"),
        QStringLiteral("revealAllShelves"),
        QStringLiteral("convertWebp"),
        QStringLiteral("autoOptimise"),
        QStringLiteral("showRecents"),
        QStringLiteral("filterByScreenshots"),
        QStringLiteral("filterByImages"),
        QStringLiteral("kestrupPositionMode"),
        QStringLiteral("kestrupPositionPlacement"),
        QStringLiteral("alwaysPreferDarkMode"),
        QStringLiteral("kestrupNotesExtension"),
        QStringLiteral("dropAreaActivationTrigger"),
        QStringLiteral("enableShowHideKestrupShortcut"),
        QStringLiteral("enableExpandCollapseShortcut"),
        QStringLiteral("screenshotsShelfIgnoreList"),
        QStringLiteral("screenshotsShelfIgnoreListOnlyDeletes"),
        QStringLiteral("showScreenshotsShelf"),
        QStringLiteral("showScreenshotsArea"),
        QStringLiteral("showDownloadsArea"),
        QStringLiteral("showNotesArea"),
        QStringLiteral("enableAppDrawer"),
        QStringLiteral("disableDragActivation"),
        QStringLiteral("enableFilesMonitorInFilesShelf"),
        QStringLiteral("isKestrupHidden"),
        QStringLiteral("fullScreenWindowFound"),
        QStringLiteral("fullScreenAppsIgnorePopoverList"),
        QStringLiteral("fullScreenAppsPopoverList"),
        QStringLiteral("permsAccessibilityCheckPassed"),
        QStringLiteral("permsAppleEventsCheckPassed"),
        QStringLiteral("disableHints"),
        QStringLiteral("showHintsFilesShelf"),
        QStringLiteral("showHintsScreenshotsShelf"),
        QStringLiteral("disableDockAutoHideDelay"),
        QStringLiteral("kestrupAutoHideDelayOffset"),
        QStringLiteral("dockAutoHideTimeModifier"),
        QStringLiteral("kestrupHiddenModeDetectThreshold"),
        QStringLiteral("expandShelfOnMouseHover"),
        QStringLiteral("shelfHoverExpandMode"),
        QStringLiteral("filesExpandShelfOnMouseHover"),
        QStringLiteral("screenshotsExpandShelfOnMouseHover"),
        QStringLiteral("filesShelfHoverExpandMode"),
        QStringLiteral("screenshotsShelfHoverExpandMode"),
    };
}

void CrashRestartBookkeeping::attachSettingsSnapshot(crashclient::Scope& scope) const {
    const auto state = [](const std::function<bool()>& read) { return read ? read() : false; };
    for (const QString& key : settingsSnapshotKeys()) {
        QVariant value;
        if (key == QLatin1String("advancedLoggingMode"))
            value = debugModeEnabled.load();
        else if (key == QLatin1String("isKestrupHidden"))
            value = state(m_snapshotState.m_isKestrupHidden);
        else if (key == QLatin1String("fullScreenWindowFound"))
            value = state(m_snapshotState.m_fullScreenWindowFound);
        else if (key == QLatin1String("fullScreenAppsIgnorePopoverList"))
            value = RuntimeValues::shared().fullScreenAppsIgnorePopoverList();
        else if (key == QLatin1String("fullScreenAppsPopoverList"))
            value = RuntimeValues::shared().fullScreenAppsPopoverList();
        else if (key == QLatin1String("permsAccessibilityCheckPassed"))
            value = permissionCheckState().m_permsAccessibilityCheckPassed;
        else if (key == QLatin1String("permsAppleEventsCheckPassed"))
            value = permissionCheckState().m_permsAppleEventsCheckPassed;
        else
            value = settingValueForSnapshot(key);
        scope.setExtra(key, value);
    }
}

} // namespace kestrup
