// The two shelf windows at launch, the three small operations on them that
// the reveal engine and the Files shelf use, and What's New.

#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

constexpr double kRevealDelay = 0.25;
constexpr double kSettingsReopenDelay = 0.5;
constexpr double kWhatsNewDelay = 0.8;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString skipLine(const QString& caller, const QString& reason) {
    return QStringLiteral("STARTUP_WINDOW_OPEN | skipped caller:") + caller + QStringLiteral(" reason:") +
           reason;
}

bool filesShelfEnabled() {
    return Defaults::standard().boolObject(QString(settingkeys::showFilesShelfPref)).value_or(true);
}

// True means shown, whatever the key's name says.
bool screenshotsShelfEnabled() {
    return Defaults::standard().boolObject(QString(settingkeys::dontShowScreenshotsShelfPref)).value_or(true);
}

} // namespace

void AppDelegate::openMainWindows(const QString& caller) {
    const QPointer<AppDelegate> weakSelf(this);
    dispatch::runSoon([weakSelf, caller] {
        if (!weakSelf)
            return;
        AppDelegate& self = *weakSelf;
        if (self.m_isOpeningMainWindows) {
            logMessage(skipLine(caller, QStringLiteral("already-opening")));
            return;
        }
        if (self.m_filesWindowController || self.m_screenshotsAndDownloadsWindowController) {
            logMessage(skipLine(caller, QStringLiteral("already-created filesController:") +
                                            boolText(bool(self.m_filesWindowController)) +
                                            QStringLiteral(" screenshotsController:") +
                                            boolText(bool(self.m_screenshotsAndDownloadsWindowController))));
            return;
        }
        if (!filesShelfEnabled() && !screenshotsShelfEnabled()) {
            logMessage(skipLine(caller, QStringLiteral("all-shelves-disabled")));
            return;
        }
        self.createMainWindows(caller);
    });
}

void AppDelegate::createMainWindows(const QString& caller) {
    if (m_isOpeningMainWindows) {
        logMessage(skipLine(caller, QStringLiteral("already-opening-direct")));
        return;
    }
    m_isOpeningMainWindows = true;
    const bool showFiles = filesShelfEnabled();
    const bool showScreenshots = screenshotsShelfEnabled();
    logMessage(QStringLiteral("STARTUP_WINDOW_OPEN | begin caller:") + caller +
               QStringLiteral(" showFiles:") + boolText(showFiles) + QStringLiteral(" showScreenshots:") +
               boolText(showScreenshots));

    // The task-bar entry would flash while the windows are realised; the
    // setting is applied again afterwards.
    const bool iconShown =
        Defaults::standard().boolObject(QString(settingkeys::showAppIconInDockPref)).value_or(true);
    if (iconShown)
        m_services.m_revealEngine->applyAppIconDockVisibility(false);

    if (showFiles) {
        m_filesWindowController = m_services.m_controllers->makeFilesWindowController();
    } else {
        m_filesWindowController.reset();
        logMessage(QStringLiteral("Files shelf has been disabled by the user..."));
    }
    if (showScreenshots)
        m_screenshotsAndDownloadsWindowController =
            m_services.m_controllers->makeScreenshotsAndDownloadsWindowController();
    else
        logMessage(QStringLiteral("Screenshots and Downloads shelf has been disabled by the user..."));

    if (m_filesWindowController)
        m_filesWindowController->prepareWindowOffScreen();
    if (m_screenshotsAndDownloadsWindowController)
        m_screenshotsAndDownloadsWindowController->prepareWindowOffScreen();
    // The second shelf has no engine host of its own yet.
    m_services.m_revealEngine->setShelfHosts(
        m_filesWindowController ? m_filesWindowController->revealHost() : nullptr, nullptr);

    if (iconShown)
        applyAppIconDockVisibilityFromPreferences();

    m_services.m_revealEngine->clearRevealFlags();
    m_services.m_statusMenu->clearFullscreenExplanation();
    clearFullscreenExplanation();

    // The delegate lives as long as the process; the reveal holds it.
    dispatch::runAfter(kRevealDelay, [this] { revealMainWindowsAfterCreation(); });

    m_isOpeningMainWindows = false;
    logMessage(QStringLiteral("STARTUP_WINDOW_OPEN | realized caller:") + caller +
               QStringLiteral(" filesController:") + boolText(bool(m_filesWindowController)) +
               QStringLiteral(" screenshotsController:") +
               boolText(bool(m_screenshotsAndDownloadsWindowController)));
}

void AppDelegate::revealMainWindowsAfterCreation() {
    RevealEngineOperations& reveal = *m_services.m_revealEngine;
    reveal.refreshDockAutoHideCache();
    reveal.checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("openMainWindows"));
    logMessage(QStringLiteral("isDockHidden: ") + boolText(reveal.isDockHidden()) +
               QStringLiteral(" --- systemDockAutoHide: ") + boolText(m_cachedSystemDockAutoHideEnabled) +
               QStringLiteral(" --- dockReplacementApps: [") +
               m_cachedDockReplacementAppNames.join(QStringLiteral(", ")) +
               QStringLiteral("] --- fullScreenWindowFound: ") + boolText(reveal.fullScreenWindowFound()));

    const bool keepHidden = reveal.shouldKeepShelvesHidden(false);
    const bool reverseHideVisible = reveal.isReverseHideVisibleModeActive(false);
    const auto applyThemes = [this] {
        if (m_filesWindowController)
            m_filesWindowController->applyTheme();
        if (m_screenshotsAndDownloadsWindowController)
            m_screenshotsAndDownloadsWindowController->applyTheme();
    };

    if (!keepHidden || reverseHideVisible) {
        showAllShelfWindows();
        applyThemes();
        if (m_filesWindowController)
            m_filesWindowController->resetInactivityTimer();
        if (m_screenshotsAndDownloadsWindowController)
            m_screenshotsAndDownloadsWindowController->resetInactivityTimer();
        if (reverseHideVisible) {
            logMessage(QStringLiteral(
                "Reverse hide mode is active at launch; showing Kestrup and monitoring pointer "
                "for edge contact."));
            reveal.monitorMouseMovement(false);
        } else {
            reveal.disableHideModeMotionMonitoring();
        }
    } else {
        logMessage(
            QStringLiteral("The Dock is hidden or there's an app in full screen mode...not showing Kestrup"));
        const Defaults& defaults = Defaults::standard();
        const bool keepFilesWithItems =
            defaults.boolObject(QString(settingkeys::keepUnhiddenWhenFilesShelfHasItemsPref)).value_or(false);
        const std::optional<QStringList> files = defaults.stringArrayForKey(QStringLiteral("KestrupFiles"));
        const bool dockNotAtBottom = defaults.stringForKey(QString(settingkeys::lastKnownDockPositionPref))
                                         .value_or(QStringLiteral("bottom")) != QStringLiteral("bottom");
        if (keepFilesWithItems && files && !files->isEmpty()) {
            if (m_filesWindowController) {
                m_filesWindowController->applyTheme();
                m_filesWindowController->resetInactivityTimer();
            }
            applyFilesShelfKeepVisibleOverride();
        } else if (reveal.isDockHidden() || reveal.fullScreenWindowFound() || dockNotAtBottom) {
            const QString theme =
                defaults.boolObject(QString(settingkeys::alwaysPreferDarkModePref)).value_or(false)
                    ? QStringLiteral("Dark")
                    : QStringLiteral("Default");
            if (m_screenshotsAndDownloadsWindowController)
                m_screenshotsAndDownloadsWindowController->applyTemporaryTheme(theme, true);
            if (m_filesWindowController)
                m_filesWindowController->reapplySavedTheme(theme);
            reveal.monitorMouseMovement(true);
        } else {
            applyThemes();
            reveal.monitorMouseMovement(true);
        }
    }

    Defaults& defaults = Defaults::standard();
    if (defaults.boolObject(QStringLiteral("openSettingsAfterRestart")) == true) {
        defaults.set(QStringLiteral("openSettingsAfterRestart"), false);
        const std::shared_ptr<SettingsWindowOperations> window = m_services.m_settingsWindow;
        dispatch::runAfter(kSettingsReopenDelay, [window] { window->showPreferencesWindow(0); });
    }
    showWhatsNewIfNeeded();
}

void AppDelegate::showAllShelfWindows() {
    m_services.m_revealEngine->setShelvesHidden(false);
    for (ShelfWindowController* controller :
         {static_cast<ShelfWindowController*>(m_filesWindowController.get()),
          static_cast<ShelfWindowController*>(m_screenshotsAndDownloadsWindowController.get())}) {
        if (controller)
            controller->showWindow();
    }
}

bool AppDelegate::isFilesVisibleOverrideActive() const {
    if (!m_filesWindowController)
        return false;
    const ShelfWindowFacts files = m_filesWindowController->window();
    if (!files.m_exists || !files.m_visible)
        return false;
    if (m_screenshotsAndDownloadsWindowController) {
        const ShelfWindowFacts screenshots = m_screenshotsAndDownloadsWindowController->window();
        if (screenshots.m_exists && screenshots.m_visible)
            return false;
    }
    return m_services.m_revealEngine->shelvesHidden();
}

void AppDelegate::hideScreenshotsShelfKeepingFiles() {
    ScreenshotsShelfController* controller = m_screenshotsAndDownloadsWindowController.get();
    if (!controller)
        return;
    controller->restoreElementsFromPeekMode();
    controller->resetInactivityTimer();
    if (!controller->window().m_exists)
        return;
    if (const std::optional<QRectF> rect = controller->shelfPositionRect()) {
        m_services.m_revealEngine->setRestingFrame(ShelfKind::screenshotsAndDownloads, *rect);
        controller->setWindowFrame(*rect);
    }
    m_services.m_revealEngine->clearSlideState(ShelfKind::screenshotsAndDownloads);
    controller->dropPendingAutoHideLayout();
    controller->hideWindow();
}

void AppDelegate::applyFilesShelfKeepVisibleOverride() {
    m_services.m_revealEngine->applyFilesShelfKeepVisibleOverride();
}

void AppDelegate::showWhatsNewIfNeeded() {
    const QString version = applicationVersion();
    if (version.isEmpty() || version == QStringLiteral("AppVersion"))
        return;
    Defaults& defaults = Defaults::standard();
    const QString lastSeenKey = QStringLiteral("whatsNewLastSeenAppVersionPref");
    const std::optional<QString> lastSeen = defaults.stringForKey(lastSeenKey);
    if (lastSeen && *lastSeen == version)
        return;
    if (!defaults.object(lastSeenKey).isValid() && appLaunchTotalCount() <= 1) {
        // A first installation never shows What's New.
        defaults.set(lastSeenKey, version);
        return;
    }
    defaults.set(lastSeenKey, version);
    if (defaults.boolObject(QString(settingkeys::whatsNewDontShowAgainPref)).value_or(false)) {
        logMessage(QStringLiteral("What's New skipped for v") + version +
                   QStringLiteral(": user disabled update notes."));
        return;
    }
    const QPointer<AppDelegate> weakSelf(this);
    dispatch::runAfter(kWhatsNewDelay, [weakSelf] {
        if (weakSelf)
            weakSelf->showWhatsNewWindow(QStringLiteral("AppDelegate"));
    });
}

void AppDelegate::showWhatsNewWindow(const QString& sender) {
    if (!m_whatsNewWindowController)
        m_whatsNewWindowController =
            m_services.m_controllers->makeWhatsNewWindowController(applicationVersion());
    if (!m_whatsNewWindowController)
        return;
    const std::weak_ptr<WhatsNewWindowController> controller = m_whatsNewWindowController;
    m_whatsNewWindowController->prepareContent(sender, [controller] {
        if (const auto strong = controller.lock())
            strong->showAndPlace();
    });
}

} // namespace kestrup
