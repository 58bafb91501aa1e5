#pragma once

// Recording fakes of the application delegate's services. Their answers are
// plain fields that a test sets; every call is appended to one shared log, so
// tests can check the order of the delegate's steps.

#include "app/lifecycle/app_delegate_services.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup::test {

using DelegateCallLog = std::shared_ptr<QStringList>;

// What both recording shelves share: every call is logged as the shelf's
// prefix, ".", the call and its arguments; the window's state is a field.
template <typename Controller> class RecordingShelf : public Controller {
public:
    RecordingShelf(DelegateCallLog log, QString prefix)
        : m_log(std::move(log)), m_prefix(std::move(prefix)) {}
    ShelfWindowFacts m_window{true, false, std::nullopt, {}};
    bool m_themePreference = false;
    bool m_mouseResizing = false;
    std::optional<QRectF> m_positionRect;

    void applyTheme() override;
    void resetInactivityTimer() override;
    void reapplySavedTheme(const QString& name) override;
    void reapplySavedThemeQuietly(const QString& name) override;
    void applyThemeWithoutChecks() override;
    bool currentThemePreference() const override { return m_themePreference; }
    void handleDockPositionChange() override;
    void repairWakeInteraction(const QString& reason) override;
    void positionWindowNextToDock(const std::optional<Screen>& screen, const QString& caller) override;
    void resetPerScreenCaches() override;
    void forceDockLiquidGlassRefresh() override;
    void applyExpandedWindow() override;
    bool isShelfMouseResizing() const override { return m_mouseResizing; }
    ShelfWindowFacts window() const override { return m_window; }
    void prepareWindowOffScreen() override;
    void showWindow() override;
    void orderFront() override;
    void hideWindow() override;
    void setWindowFrame(const QRectF& frame) override;
    void dropPendingAutoHideLayout() override;
    std::optional<QRectF> shelfPositionRect() const override { return m_positionRect; }

protected:
    void record(const QString& call);

private:
    DelegateCallLog m_log;
    QString m_prefix;
};

class RecordingFilesShelf : public RecordingShelf<FilesShelfController> {
public:
    explicit RecordingFilesShelf(DelegateCallLog log)
        : RecordingShelf(std::move(log), QStringLiteral("files")) {}
    std::optional<Screen> m_targetScreen;

    void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                 std::optional<double> overrideWidth, std::optional<double> overrideHeight,
                                 bool sizeUnknown, bool notInteractive) override;
    void resetKestrupSizeWithOverrideEverthing(bool first, bool second, bool third,
                                               bool overrideEverything) override;
    std::optional<Screen> targetScreenForShelf() const override { return m_targetScreen; }

    // --- requests from outside: answers, and what reached the shelf ---
    QList<QUrl> m_storedFiles;
    QList<QUrl> m_lastDeletedFiles;
    bool m_regroupsStack = false;
    bool m_takesClipboardFiles = false;
    bool m_takesWebLinks = false;
    bool m_takesImages = false;
    bool m_takesText = false;
    // Runs inside clearAllFiles (a confirmation the test answers, say).
    std::function<void()> m_onClearAllFiles;

    std::optional<QUrl> addFileToShelf(const QUrl& file, const QString& caller,
                                       std::optional<int> area) override;
    void addTextItem(const QString& text) override;
    void clearAllFiles() override;
    QList<QUrl> storedFiles() const override { return m_storedFiles; }
    QList<QUrl> lastDeletedFiles() const override { return m_lastDeletedFiles; }
    void setLastDeletedFiles(const QList<QUrl>& files) override;
    bool undoLastStackUngroup() override;
    bool addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area, const QString& caller,
                              const QString& callerName) override;
    bool addClipboardWebLink(const QUrl& link, std::optional<int> area) override;
    bool addClipboardImage(const QImage& image, std::optional<int> area) override;
    bool importClipboardText(const QString& text, std::optional<int> area) override;
    void showTemporaryMessage(const QString& text, double seconds) override;
};

class RecordingScreenshotsShelf : public RecordingShelf<ScreenshotsShelfController> {
public:
    explicit RecordingScreenshotsShelf(DelegateCallLog log)
        : RecordingShelf(std::move(log), QStringLiteral("screenshots")) {}
    std::optional<Screen> m_screenWithDock;

    void adjustWindowForDockSize(bool ignoreEverything, bool relayout, std::optional<double> overrideWidth,
                                 std::optional<double> overrideHeight, bool sizeUnknown,
                                 bool notInteractive) override;
    void resetKestrupSize(bool first, bool second, bool third) override;
    void applyTemporaryTheme(const QString& name, bool flag) override;
    void restoreElementsFromPeekMode() override;
    std::optional<Screen> getScreenWithDock() const override { return m_screenWithDock; }
    void showTemporaryMessage(const QString& text, double seconds) override;
};

class RecordingWhatsNew : public WhatsNewWindowController {
public:
    explicit RecordingWhatsNew(DelegateCallLog log) : m_log(std::move(log)) {}
    void prepareContent(const QString& sender, std::function<void()> ready) override;
    void showAndPlace() override;

private:
    DelegateCallLog m_log;
};

// Creates recording controllers while the matching flag is set; the last
// ones made stay reachable.
class RecordingControllerFactory : public ControllerFactory {
public:
    explicit RecordingControllerFactory(DelegateCallLog log) : m_log(std::move(log)) {}
    bool m_makeFiles = true;
    bool m_makeScreenshots = true;
    std::shared_ptr<RecordingFilesShelf> m_files;
    std::shared_ptr<RecordingScreenshotsShelf> m_screenshots;
    std::shared_ptr<RecordingWhatsNew> m_whatsNew;

    std::shared_ptr<FilesShelfController> makeFilesWindowController() override;
    std::shared_ptr<ScreenshotsShelfController> makeScreenshotsAndDownloadsWindowController() override;
    std::shared_ptr<WhatsNewWindowController> makeWhatsNewWindowController(const QString& version) override;

private:
    DelegateCallLog m_log;
};

class RecordingRevealEngine : public RevealEngineOperations {
public:
    explicit RecordingRevealEngine(DelegateCallLog log) : m_log(std::move(log)) {}
    bool m_keepHidden = false;
    bool m_reverseHideVisible = false;
    bool m_dockHidden = false;
    bool m_fullScreenFound = false;
    bool m_shelvesHidden = false;
    AutoHideState m_autoHideState;

    void refreshDockAutoHideCache() override;
    void checkIfAnyWindowOccupiesEntireScreen(const QString& caller) override;
    bool shouldKeepShelvesHidden(bool log) override;
    bool isReverseHideVisibleModeActive(bool log) override;
    void monitorMouseMovement(bool hideModeRequest) override;
    void disableHideModeMotionMonitoring() override;
    void applyFilesShelfKeepVisibleOverride() override;
    void handleSpaceDidChange() override;
    void handleDockHiddenState() override;
    void handleDockHiddenStateLite() override;
    void discardReverseHideEdgeSensors(const QString& reason) override;
    // Records the event and its details.
    void logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force, double minimumInterval,
                             const std::function<QString()>& details) override;
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) override;
    void stopHideModePointerMonitors() override;
    void removeModifierKeyMonitors() override;
    void removeEventMonitor(quint64 token) override;
    bool applyAppIconDockVisibility(bool show) override;
    AutoHideState hideStateSummary() override { return m_autoHideState; }
    void clearOrdinaryDockRevealMeasurement() override;
    bool isDockHidden() const override { return m_dockHidden; }
    bool fullScreenWindowFound() const override { return m_fullScreenFound; }
    void clearRevealFlags() override;
    bool shelvesHidden() const override { return m_shelvesHidden; }
    void setShelvesHidden(bool hidden) override;
    void setRestingFrame(ShelfKind kind, const QRectF& frame) override;
    void clearSlideState(ShelfKind kind) override;
    void raiseDockScreenChangedFlag() override;

    // --- what the hide explanations read and ask for ---
    QList<FullscreenHideEvidence> m_evidence;
    std::optional<Screen> m_shelfScreen;
    bool m_staleStateCleared = false;
    QString m_hideToggleTitle;
    QList<FullscreenHideEvidence> fullScreenAppEvidence() override { return m_evidence; }
    std::optional<Screen> shelvesScreen() override { return m_shelfScreen; }
    bool clearStaleFullScreenState(const QString& source) override;
    void recoverFromStaleFullScreenState(const QString& source) override;
    QString hideToggleMenuTitle(bool refresh) override;

private:
    DelegateCallLog m_log;
};

class RecordingDropShelfManager : public DropShelfManagerOperations {
public:
    explicit RecordingDropShelfManager(DelegateCallLog log) : m_log(std::move(log)) {}
    void start() override;
    void toggleExpandCollapseAll() override;
    void openDefaultDropShelf() override;
    void openShelfWithFiles(const QList<QUrl>& files) override;
    void clearAllShelves() override;

private:
    DelegateCallLog m_log;
};

class RecordingSettingsWindow : public SettingsWindowOperations {
public:
    explicit RecordingSettingsWindow(DelegateCallLog log) : m_log(std::move(log)) {}
    void syncSystemAppNames() override;
    void showPreferencesWindow(int tab) override;
    void closePreferencesWindow() override { m_log->append(QStringLiteral("settingsWindow.close")); }

private:
    DelegateCallLog m_log;
};

class RecordingSettingsProfiles : public SettingsProfileTriggers {
public:
    explicit RecordingSettingsProfiles(DelegateCallLog log) : m_log(std::move(log)) {}
    void screenConnected(const QStringList& names) override;
    void screenDisconnected() override;
    void refreshSettingsBackups() override;

private:
    DelegateCallLog m_log;
};

class RecordingStatusItem : public StatusItem {
public:
    explicit RecordingStatusItem(DelegateCallLog log) : m_log(std::move(log)) {}
    bool m_hasButton = true;
    QString m_image;
    QString m_toolTip;
    bool hasButton() const override { return m_hasButton; }
    void setButtonImage(const QString& name) override;
    void setToolTip(const QString& text) override;

    // --- the popover and the drag highlight ---
    std::optional<QRectF> m_buttonFrame;
    QString m_imageDescription;
    bool m_imageTemplate = true;
    std::optional<QRectF> buttonFrame() const override { return m_buttonFrame; }
    void setButtonImageDescription(const QString& text) override;
    void setButtonImageTemplate(bool isTemplate) override;

private:
    DelegateCallLog m_log;
};

// Makes items unless `m_trayAvailable` is off; the last one made stays
// reachable.
class RecordingStatusBar : public StatusBar {
public:
    explicit RecordingStatusBar(DelegateCallLog log) : m_log(std::move(log)) {}
    bool m_trayAvailable = true;
    bool m_itemsHaveButtons = true;
    std::shared_ptr<RecordingStatusItem> m_item;
    std::shared_ptr<StatusItem> makeStatusItem() override;
    void removeStatusItem(StatusItem& item) override;

private:
    DelegateCallLog m_log;
};

class RecordingStatusMenu : public StatusMenuOperations {
public:
    explicit RecordingStatusMenu(DelegateCallLog log) : m_log(std::move(log)) {}
    void createMainMenu(StatusItem& item) override;
    void buildAndAttach(StatusItem& item) override;
    void clearFullscreenExplanation() override;
    void registerExternalRequestHandlers() override;

private:
    DelegateCallLog m_log;
};

class RecordingCrashReporting : public CrashReportingSteps {
public:
    explicit RecordingCrashReporting(DelegateCallLog log) : m_log(std::move(log)) {}
    void installCrashHandlers() override;
    void reportPreviousUncaughtException() override;
    void evaluateLastRestartReason() override;
    void startOrStopCrashReporting() override;
    bool toggleCrashReports(bool itemWasOn) override;
    void attachSettingsSnapshot() override;
    void restartApp(const QString& reason) override;

private:
    DelegateCallLog m_log;
};

// Keeps the handlers so a test can press the keys.
class RecordingGlobalShortcuts : public GlobalShortcuts {
public:
    explicit RecordingGlobalShortcuts(DelegateCallLog log) : m_log(std::move(log)) {}
    QMap<QString, std::function<void()>> m_handlers;
    void onKeyUp(const QString& name, std::function<void()> handler) override;
    // Runs the handler registered under `name`; false when there is none.
    bool press(const QString& name) const;

private:
    DelegateCallLog m_log;
};

class RecordingUpdater : public UpdaterOperations {
public:
    explicit RecordingUpdater(DelegateCallLog log) : m_log(std::move(log)) {}
    bool m_automatic = false;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    bool automaticallyChecksForUpdates() const override { return m_automatic; }
    void checkForUpdatesInBackground() override;

private:
    DelegateCallLog m_log;
};

// Keeps the handlers so a test can send the events.
class FakeSystemEvents : public WorkspaceEvents {
public:
    explicit FakeSystemEvents(DelegateCallLog log) : m_log(std::move(log)) {}
    QList<std::function<void()>> m_spaceChanges;
    QList<std::function<void(const QString&)>> m_launches;
    QList<std::function<void(const QString&)>> m_terminations;
    QList<std::function<void(const QString&)>> m_wakes;
    QList<std::function<void(const QString&)>> m_suspensions;
    QList<std::function<void()>> m_screenParameters;
    QList<Token> m_removed;

    Token observeSpaceChanges(std::function<void()> handler) override;
    Token observeApplicationLaunches(std::function<void(const QString&)> handler) override;
    Token observeApplicationTerminations(std::function<void(const QString&)> handler) override;
    Token observeWakes(std::function<void(const QString&)> handler) override;
    Token observeSuspensions(std::function<void(const QString&)> handler) override;
    Token observeScreenParameters(std::function<void()> handler) override;
    void removeObserver(Token token) override;

    void sendSpaceChange() const;
    void sendLaunch(const QString& identity) const;
    void sendTermination(const QString& identity) const;
    void sendWake(const QString& name) const;
    void sendSuspension(const QString& name) const;
    void sendScreenParameters() const;

private:
    Token next(const QString& what);
    DelegateCallLog m_log;
    Token m_nextToken = 1;
};

// A desktop without a Dock: no settings, no process, no list.
class NoDockMonitorSources : public DockMonitorSources {
public:
    void synchronizeDockPreferences() override {}
    QVariant dockPreference(const QString&) const override { return {}; }
    void setDockNotificationHandler(std::function<void(const QString&)>) override {}
    std::optional<qint32> dockProcessIdentifier() const override { return std::nullopt; }
    void setDockProcessHandler(std::function<void(DockProcessEvent)>) override {}
    bool isAccessibilityTrusted() const override { return true; }
    std::optional<DockListElement> findDockList(qint32) const override { return std::nullopt; }
    std::optional<QRectF> dockListFrame(DockListElement) const override { return std::nullopt; }
    std::optional<int> dockListItemCount(DockListElement) const override { return std::nullopt; }
    DockListObservation installDockListObserver(qint32, DockListElement,
                                                std::function<void(DockListEvent)>) override {
        return {};
    }
    void removeDockListObserver() override {}
};

// Every service a recording fake sharing one log; the fakes stay reachable.
struct AppDelegateDoubles {
    AppDelegateDoubles();

    DelegateCallLog m_log;
    std::shared_ptr<RecordingControllerFactory> m_controllers;
    std::shared_ptr<RecordingRevealEngine> m_revealEngine;
    std::shared_ptr<RecordingDropShelfManager> m_dropShelfManager;
    std::shared_ptr<RecordingSettingsWindow> m_settingsWindow;
    std::shared_ptr<RecordingSettingsProfiles> m_settingsProfiles;
    std::shared_ptr<RecordingStatusBar> m_statusBar;
    std::shared_ptr<RecordingStatusMenu> m_statusMenu;
    std::shared_ptr<RecordingCrashReporting> m_crashReporting;
    std::shared_ptr<RecordingGlobalShortcuts> m_globalShortcuts;
    std::shared_ptr<RecordingUpdater> m_updater;
    std::shared_ptr<FakeSystemEvents> m_systemEvents;
    bool m_shelfDragActive = false;
    bool m_modalWindow = false;

    // The services over these fakes (with the name "Kestrup" and the version
    // "2.0") and a desktop without a Dock.
    AppDelegateServices services();
    // The log's entries that start with `prefix`, in order.
    QStringList calls(const QString& prefix = {}) const;
};

} // namespace kestrup::test
