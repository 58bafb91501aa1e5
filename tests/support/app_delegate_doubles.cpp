#include "tests/support/app_delegate_doubles.h"

#include <utility>

namespace kestrup::test {

namespace {

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString size(std::optional<double> value) {
    return value ? QString::number(*value) : QStringLiteral("nil");
}

QString screenName(const std::optional<Screen>& screen) {
    return screen ? screen->m_localizedName : QStringLiteral("nil");
}

QString kindName(ShelfKind kind) {
    return kind == ShelfKind::files ? QStringLiteral("files") : QStringLiteral("screenshots");
}

} // namespace

// --- shelves -------------------------------------------------------------------------------

template <typename Controller> void RecordingShelf<Controller>::record(const QString& call) {
    m_log->append(m_prefix + QLatin1Char('.') + call);
}
template <typename Controller> void RecordingShelf<Controller>::applyTheme() {
    record(QStringLiteral("applyTheme"));
}
template <typename Controller> void RecordingShelf<Controller>::resetInactivityTimer() {
    record(QStringLiteral("resetInactivityTimer"));
}
template <typename Controller> void RecordingShelf<Controller>::reapplySavedTheme(const QString& name) {
    record(QStringLiteral("reapplySavedTheme:") + name);
}
template <typename Controller>
void RecordingShelf<Controller>::reapplySavedThemeQuietly(const QString& name) {
    record(QStringLiteral("reapplySavedThemeQuietly:") + name);
}
template <typename Controller> void RecordingShelf<Controller>::applyThemeWithoutChecks() {
    record(QStringLiteral("applyThemeWithoutChecks"));
}
template <typename Controller> void RecordingShelf<Controller>::handleDockPositionChange() {
    record(QStringLiteral("handleDockPositionChange"));
}
template <typename Controller> void RecordingShelf<Controller>::repairWakeInteraction(const QString& reason) {
    record(QStringLiteral("repairWakeInteraction:") + reason);
}
template <typename Controller>
void RecordingShelf<Controller>::positionWindowNextToDock(const std::optional<Screen>& screen,
                                                          const QString& caller) {
    record(QStringLiteral("positionWindowNextToDock:") + screenName(screen) + QLatin1Char(':') + caller);
}
template <typename Controller> void RecordingShelf<Controller>::resetPerScreenCaches() {
    record(QStringLiteral("resetPerScreenCaches"));
}
template <typename Controller> void RecordingShelf<Controller>::forceDockLiquidGlassRefresh() {
    record(QStringLiteral("forceDockLiquidGlassRefresh"));
}
template <typename Controller> void RecordingShelf<Controller>::applyExpandedWindow() {
    record(QStringLiteral("applyExpandedWindow"));
}
template <typename Controller> void RecordingShelf<Controller>::prepareWindowOffScreen() {
    record(QStringLiteral("prepareWindowOffScreen"));
}
template <typename Controller> void RecordingShelf<Controller>::showWindow() {
    m_window.m_visible = true;
    record(QStringLiteral("showWindow"));
}
template <typename Controller> void RecordingShelf<Controller>::orderFront() {
    record(QStringLiteral("orderFront"));
}
template <typename Controller> void RecordingShelf<Controller>::hideWindow() {
    m_window.m_visible = false;
    record(QStringLiteral("hideWindow"));
}
template <typename Controller> void RecordingShelf<Controller>::setWindowFrame(const QRectF& frame) {
    m_window.m_frame = frame;
    record(QStringLiteral("setWindowFrame"));
}
template <typename Controller> void RecordingShelf<Controller>::dropPendingAutoHideLayout() {
    record(QStringLiteral("dropPendingAutoHideLayout"));
}

template class RecordingShelf<FilesShelfController>;
template class RecordingShelf<ScreenshotsShelfController>;

void RecordingFilesShelf::adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                                  std::optional<double> overrideWidth,
                                                  std::optional<double> overrideHeight, bool sizeUnknown,
                                                  bool notInteractive) {
    record(QStringLiteral("adjustWindowForDockSize:%1,%2,%3,%4x%5,%6,%7")
               .arg(flag(ignoreEverything), flag(onlyOnce), flag(relayout), size(overrideWidth),
                    size(overrideHeight), flag(sizeUnknown), flag(notInteractive)));
}
void RecordingFilesShelf::resetKestrupSizeWithOverrideEverthing(bool first, bool second, bool third,
                                                                bool overrideEverything) {
    record(QStringLiteral("resetKestrupSizeWithOverrideEverthing:%1,%2,%3,%4")
               .arg(flag(first), flag(second), flag(third), flag(overrideEverything)));
}

void RecordingScreenshotsShelf::adjustWindowForDockSize(bool ignoreEverything, bool relayout,
                                                        std::optional<double> overrideWidth,
                                                        std::optional<double> overrideHeight,
                                                        bool sizeUnknown, bool notInteractive) {
    record(QStringLiteral("adjustWindowForDockSize:%1,%2,%3x%4,%5,%6")
               .arg(flag(ignoreEverything), flag(relayout), size(overrideWidth), size(overrideHeight),
                    flag(sizeUnknown), flag(notInteractive)));
}
void RecordingScreenshotsShelf::resetKestrupSize(bool first, bool second, bool third) {
    record(QStringLiteral("resetKestrupSize:%1,%2,%3").arg(flag(first), flag(second), flag(third)));
}
void RecordingScreenshotsShelf::applyTemporaryTheme(const QString& name, bool flagValue) {
    record(QStringLiteral("applyTemporaryTheme:") + name + QLatin1Char(',') + flag(flagValue));
}
void RecordingScreenshotsShelf::restoreElementsFromPeekMode() {
    record(QStringLiteral("restoreElementsFromPeekMode"));
}

void RecordingScreenshotsShelf::showTemporaryMessage(const QString& text, double seconds) {
    record(QStringLiteral("showTemporaryMessage:%1:%2").arg(text).arg(seconds));
}

// --- the Files shelf's requests from outside ----------------------------------------------

namespace {

QString area(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("nil");
}

QString paths(const QList<QUrl>& files) {
    QStringList list;
    for (const QUrl& file : files)
        list.append(file.isLocalFile() ? file.toLocalFile() : file.toString());
    return list.join(QLatin1Char(','));
}

} // namespace

std::optional<QUrl> RecordingFilesShelf::addFileToShelf(const QUrl& file, const QString& caller,
                                                        std::optional<int> target) {
    record(QStringLiteral("addFileToShelf:%1:%2:%3").arg(paths({file}), caller, area(target)));
    m_storedFiles.append(file);
    return file;
}

void RecordingFilesShelf::addTextItem(const QString& text) {
    record(QStringLiteral("addTextItem:") + text);
}

void RecordingFilesShelf::clearAllFiles() {
    record(QStringLiteral("clearAllFiles"));
    if (m_onClearAllFiles)
        m_onClearAllFiles();
}

void RecordingFilesShelf::setLastDeletedFiles(const QList<QUrl>& files) {
    record(QStringLiteral("setLastDeletedFiles:") + paths(files));
    m_lastDeletedFiles = files;
}

bool RecordingFilesShelf::undoLastStackUngroup() {
    record(QStringLiteral("undoLastStackUngroup"));
    return m_regroupsStack;
}

bool RecordingFilesShelf::addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> target,
                                               const QString& caller, const QString& callerName) {
    record(QStringLiteral("addClipboardFileURLs:%1:%2:%3:%4")
               .arg(paths(files), area(target), caller, callerName));
    return m_takesClipboardFiles && !files.isEmpty();
}

bool RecordingFilesShelf::addClipboardWebLink(const QUrl& link, std::optional<int> target) {
    record(QStringLiteral("addClipboardWebLink:%1:%2").arg(link.toString(), area(target)));
    return m_takesWebLinks;
}

bool RecordingFilesShelf::addClipboardImage(const QImage& image, std::optional<int> target) {
    record(QStringLiteral("addClipboardImage:%1x%2:%3")
               .arg(image.width())
               .arg(image.height())
               .arg(area(target)));
    return m_takesImages;
}

bool RecordingFilesShelf::importClipboardText(const QString& text, std::optional<int> target) {
    record(QStringLiteral("importClipboardText:%1:%2").arg(text, area(target)));
    return m_takesText;
}

void RecordingFilesShelf::showTemporaryMessage(const QString& text, double seconds) {
    record(QStringLiteral("showTemporaryMessage:%1:%2").arg(text).arg(seconds));
}

void RecordingWhatsNew::prepareContent(const QString& sender, std::function<void()> ready) {
    m_log->append(QStringLiteral("whatsNew.prepareContent:") + sender);
    if (ready)
        ready();
}
void RecordingWhatsNew::showAndPlace() {
    m_log->append(QStringLiteral("whatsNew.showAndPlace"));
}

std::shared_ptr<FilesShelfController> RecordingControllerFactory::makeFilesWindowController() {
    m_log->append(QStringLiteral("factory.files"));
    if (!m_makeFiles)
        return nullptr;
    m_files = std::make_shared<RecordingFilesShelf>(m_log);
    return m_files;
}
std::shared_ptr<ScreenshotsShelfController>
RecordingControllerFactory::makeScreenshotsAndDownloadsWindowController() {
    m_log->append(QStringLiteral("factory.screenshots"));
    if (!m_makeScreenshots)
        return nullptr;
    m_screenshots = std::make_shared<RecordingScreenshotsShelf>(m_log);
    return m_screenshots;
}
std::shared_ptr<WhatsNewWindowController>
RecordingControllerFactory::makeWhatsNewWindowController(const QString& version) {
    m_log->append(QStringLiteral("factory.whatsNew:") + version);
    m_whatsNew = std::make_shared<RecordingWhatsNew>(m_log);
    return m_whatsNew;
}

// --- reveal engine ---------------------------------------------------------------------------

void RecordingRevealEngine::refreshDockAutoHideCache() {
    m_log->append(QStringLiteral("reveal.refreshDockAutoHideCache"));
}
void RecordingRevealEngine::checkIfAnyWindowOccupiesEntireScreen(const QString& caller) {
    m_log->append(QStringLiteral("reveal.checkIfAnyWindowOccupiesEntireScreen:") + caller);
}
bool RecordingRevealEngine::clearStaleFullScreenState(const QString& source) {
    m_log->append(QStringLiteral("reveal.clearStaleFullScreenState:") + source);
    return m_staleStateCleared;
}
void RecordingRevealEngine::recoverFromStaleFullScreenState(const QString& source) {
    m_log->append(QStringLiteral("reveal.recoverFromStaleFullScreenState:") + source);
}
QString RecordingRevealEngine::hideToggleMenuTitle(bool refresh) {
    m_log->append(QStringLiteral("reveal.hideToggleMenuTitle:") +
                  (refresh ? QStringLiteral("true") : QStringLiteral("false")));
    return m_hideToggleTitle;
}
bool RecordingRevealEngine::shouldKeepShelvesHidden(bool log) {
    m_log->append(QStringLiteral("reveal.shouldKeepShelvesHidden:") + flag(log));
    return m_keepHidden;
}
bool RecordingRevealEngine::isReverseHideVisibleModeActive(bool log) {
    m_log->append(QStringLiteral("reveal.isReverseHideVisibleModeActive:") + flag(log));
    return m_reverseHideVisible;
}
void RecordingRevealEngine::monitorMouseMovement(bool hideModeRequest) {
    m_log->append(QStringLiteral("reveal.monitorMouseMovement:") + flag(hideModeRequest));
}
void RecordingRevealEngine::disableHideModeMotionMonitoring() {
    m_log->append(QStringLiteral("reveal.disableHideModeMotionMonitoring"));
}
void RecordingRevealEngine::applyFilesShelfKeepVisibleOverride() {
    m_log->append(QStringLiteral("reveal.applyFilesShelfKeepVisibleOverride"));
}
void RecordingRevealEngine::handleSpaceDidChange() {
    m_log->append(QStringLiteral("reveal.handleSpaceDidChange"));
}
void RecordingRevealEngine::handleDockHiddenState() {
    m_log->append(QStringLiteral("reveal.handleDockHiddenState"));
}
void RecordingRevealEngine::handleDockHiddenStateLite() {
    m_log->append(QStringLiteral("reveal.handleDockHiddenStateLite"));
}
void RecordingRevealEngine::discardReverseHideEdgeSensors(const QString& reason) {
    m_log->append(QStringLiteral("reveal.discardReverseHideEdgeSensors:") + reason);
}
void RecordingRevealEngine::logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force,
                                                double minimumInterval,
                                                const std::function<QString()>& details) {
    m_log->append(QStringLiteral("reveal.logRevealDebugEvent:%1,%2,%3,%4 %5")
                      .arg(event, flag(signatureDedupe), flag(force), QString::number(minimumInterval),
                           details ? details() : QString()));
}
void RecordingRevealEngine::restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) {
    m_log->append(QStringLiteral("reveal.restartMouseMonitoring:") + screenName(screen) + QLatin1Char(',') +
                  flag(immediate));
}
void RecordingRevealEngine::stopHideModePointerMonitors() {
    m_log->append(QStringLiteral("reveal.stopHideModePointerMonitors"));
}
void RecordingRevealEngine::removeModifierKeyMonitors() {
    m_log->append(QStringLiteral("reveal.removeModifierKeyMonitors"));
}
void RecordingRevealEngine::removeEventMonitor(quint64 token) {
    m_log->append(QStringLiteral("reveal.removeEventMonitor:") + QString::number(token));
}
bool RecordingRevealEngine::applyAppIconDockVisibility(bool show) {
    m_log->append(QStringLiteral("reveal.applyAppIconDockVisibility:") + flag(show));
    return true;
}
void RecordingRevealEngine::clearOrdinaryDockRevealMeasurement() {
    m_log->append(QStringLiteral("reveal.clearOrdinaryDockRevealMeasurement"));
}
void RecordingRevealEngine::clearRevealFlags() {
    m_dockHidden = false;
    m_fullScreenFound = false;
    m_log->append(QStringLiteral("reveal.clearRevealFlags"));
}
void RecordingRevealEngine::setShelvesHidden(bool hidden) {
    m_shelvesHidden = hidden;
    m_log->append(QStringLiteral("reveal.setShelvesHidden:") + flag(hidden));
}
void RecordingRevealEngine::setRestingFrame(ShelfKind kind, const QRectF& frame) {
    Q_UNUSED(frame);
    m_log->append(QStringLiteral("reveal.setRestingFrame:") + kindName(kind));
}
void RecordingRevealEngine::clearSlideState(ShelfKind kind) {
    m_log->append(QStringLiteral("reveal.clearSlideState:") + kindName(kind));
}
void RecordingRevealEngine::raiseDockScreenChangedFlag() {
    m_log->append(QStringLiteral("reveal.raiseDockScreenChangedFlag"));
}

// --- the rest --------------------------------------------------------------------------------

void RecordingDropShelfManager::start() {
    m_log->append(QStringLiteral("dropShelves.start"));
}
void RecordingDropShelfManager::toggleExpandCollapseAll() {
    m_log->append(QStringLiteral("dropShelves.toggleExpandCollapseAll"));
}

void RecordingDropShelfManager::openDefaultDropShelf() {
    m_log->append(QStringLiteral("dropShelves.openDefaultDropShelf"));
}

void RecordingDropShelfManager::openShelfWithFiles(const QList<QUrl>& files) {
    m_log->append(QStringLiteral("dropShelves.openShelfWithFiles:") + paths(files));
}

void RecordingDropShelfManager::clearAllShelves() {
    m_log->append(QStringLiteral("dropShelves.clearAllShelves"));
}

void RecordingSettingsWindow::syncSystemAppNames() {
    m_log->append(QStringLiteral("settingsWindow.syncSystemAppNames"));
}
void RecordingSettingsWindow::showPreferencesWindow(int tab) {
    m_log->append(QStringLiteral("settingsWindow.showPreferencesWindow:") + QString::number(tab));
}

void RecordingSettingsProfiles::screenConnected(const QStringList& names) {
    m_log->append(QStringLiteral("profiles.screenConnected:") + names.join(QLatin1Char(',')));
}
void RecordingSettingsProfiles::screenDisconnected() {
    m_log->append(QStringLiteral("profiles.screenDisconnected"));
}
void RecordingSettingsProfiles::refreshSettingsBackups() {
    m_log->append(QStringLiteral("profiles.refreshSettingsBackups"));
}

void RecordingStatusItem::setButtonImage(const QString& name) {
    m_image = name;
    m_log->append(QStringLiteral("statusItem.setButtonImage:") + name);
}
void RecordingStatusItem::setToolTip(const QString& text) {
    m_toolTip = text;
    m_log->append(QStringLiteral("statusItem.setToolTip:") + text);
}
void RecordingStatusItem::setButtonImageDescription(const QString& text) {
    m_imageDescription = text;
    m_log->append(QStringLiteral("statusItem.setButtonImageDescription:") + text);
}
void RecordingStatusItem::setButtonImageTemplate(bool isTemplate) {
    m_imageTemplate = isTemplate;
    m_log->append(QStringLiteral("statusItem.setButtonImageTemplate:") +
                  (isTemplate ? QStringLiteral("true") : QStringLiteral("false")));
}

std::shared_ptr<StatusItem> RecordingStatusBar::makeStatusItem() {
    m_log->append(QStringLiteral("statusBar.makeStatusItem"));
    if (!m_trayAvailable)
        return nullptr;
    m_item = std::make_shared<RecordingStatusItem>(m_log);
    m_item->m_hasButton = m_itemsHaveButtons;
    return m_item;
}
void RecordingStatusBar::removeStatusItem(StatusItem& item) {
    Q_UNUSED(item);
    m_log->append(QStringLiteral("statusBar.removeStatusItem"));
}

void RecordingStatusMenu::createMainMenu(StatusItem& item) {
    Q_UNUSED(item);
    m_log->append(QStringLiteral("statusMenu.createMainMenu"));
}
void RecordingStatusMenu::buildAndAttach(StatusItem& item) {
    Q_UNUSED(item);
    m_log->append(QStringLiteral("statusMenu.buildAndAttach"));
}
void RecordingStatusMenu::clearFullscreenExplanation() {
    m_log->append(QStringLiteral("statusMenu.clearFullscreenExplanation"));
}
void RecordingStatusMenu::registerExternalRequestHandlers() {
    m_log->append(QStringLiteral("statusMenu.registerExternalRequestHandlers"));
}

void RecordingCrashReporting::installCrashHandlers() {
    m_log->append(QStringLiteral("crash.installCrashHandlers"));
}
void RecordingCrashReporting::reportPreviousUncaughtException() {
    m_log->append(QStringLiteral("crash.reportPreviousUncaughtException"));
}
void RecordingCrashReporting::evaluateLastRestartReason() {
    m_log->append(QStringLiteral("crash.evaluateLastRestartReason"));
}
void RecordingCrashReporting::startOrStopCrashReporting() {
    m_log->append(QStringLiteral("crash.startOrStopCrashReporting"));
}
bool RecordingCrashReporting::toggleCrashReports(bool itemWasOn) {
    m_log->append(QStringLiteral("crash.toggleCrashReports:") + flag(itemWasOn));
    return !itemWasOn;
}
void RecordingCrashReporting::attachSettingsSnapshot() {
    m_log->append(QStringLiteral("crash.attachSettingsSnapshot"));
}
void RecordingCrashReporting::restartApp(const QString& reason) {
    m_log->append(QStringLiteral("crash.restartApp:") + reason);
}

void RecordingGlobalShortcuts::onKeyUp(const QString& name, std::function<void()> handler) {
    m_log->append(QStringLiteral("shortcuts.onKeyUp:") + name);
    m_handlers.insert(name, std::move(handler));
}
bool RecordingGlobalShortcuts::press(const QString& name) const {
    const auto handler = m_handlers.value(name);
    if (!handler)
        return false;
    handler();
    return true;
}

void RecordingUpdater::setAutomaticallyChecksForUpdates(bool enabled) {
    m_automatic = enabled;
    m_log->append(QStringLiteral("updater.setAutomaticallyChecksForUpdates:") + flag(enabled));
}
void RecordingUpdater::checkForUpdatesInBackground() {
    m_log->append(QStringLiteral("updater.checkForUpdatesInBackground"));
}

WorkspaceEvents::Token FakeSystemEvents::next(const QString& what) {
    m_log->append(QStringLiteral("events.observe:") + what);
    return m_nextToken++;
}
WorkspaceEvents::Token FakeSystemEvents::observeSpaceChanges(std::function<void()> handler) {
    m_spaceChanges.append(std::move(handler));
    return next(QStringLiteral("spaceChanges"));
}
WorkspaceEvents::Token
FakeSystemEvents::observeApplicationLaunches(std::function<void(const QString&)> handler) {
    m_launches.append(std::move(handler));
    return next(QStringLiteral("launches"));
}
WorkspaceEvents::Token
FakeSystemEvents::observeApplicationTerminations(std::function<void(const QString&)> handler) {
    m_terminations.append(std::move(handler));
    return next(QStringLiteral("terminations"));
}
WorkspaceEvents::Token FakeSystemEvents::observeWakes(std::function<void(const QString&)> handler) {
    m_wakes.append(std::move(handler));
    return next(QStringLiteral("wakes"));
}
WorkspaceEvents::Token FakeSystemEvents::observeSuspensions(std::function<void(const QString&)> handler) {
    m_suspensions.append(std::move(handler));
    return next(QStringLiteral("suspensions"));
}
WorkspaceEvents::Token FakeSystemEvents::observeScreenParameters(std::function<void()> handler) {
    m_screenParameters.append(std::move(handler));
    return next(QStringLiteral("screenParameters"));
}
void FakeSystemEvents::removeObserver(Token token) {
    m_removed.append(token);
    m_log->append(QStringLiteral("events.remove:") + QString::number(token));
}
void FakeSystemEvents::sendSpaceChange() const {
    for (const auto& handler : m_spaceChanges)
        handler();
}
void FakeSystemEvents::sendLaunch(const QString& identity) const {
    for (const auto& handler : m_launches)
        handler(identity);
}
void FakeSystemEvents::sendTermination(const QString& identity) const {
    for (const auto& handler : m_terminations)
        handler(identity);
}
void FakeSystemEvents::sendWake(const QString& name) const {
    for (const auto& handler : m_wakes)
        handler(name);
}
void FakeSystemEvents::sendSuspension(const QString& name) const {
    for (const auto& handler : m_suspensions)
        handler(name);
}
void FakeSystemEvents::sendScreenParameters() const {
    for (const auto& handler : m_screenParameters)
        handler();
}

AppDelegateDoubles::AppDelegateDoubles()
    : m_log(std::make_shared<QStringList>()),
      m_controllers(std::make_shared<RecordingControllerFactory>(m_log)),
      m_revealEngine(std::make_shared<RecordingRevealEngine>(m_log)),
      m_dropShelfManager(std::make_shared<RecordingDropShelfManager>(m_log)),
      m_settingsWindow(std::make_shared<RecordingSettingsWindow>(m_log)),
      m_settingsProfiles(std::make_shared<RecordingSettingsProfiles>(m_log)),
      m_statusBar(std::make_shared<RecordingStatusBar>(m_log)),
      m_statusMenu(std::make_shared<RecordingStatusMenu>(m_log)),
      m_crashReporting(std::make_shared<RecordingCrashReporting>(m_log)),
      m_globalShortcuts(std::make_shared<RecordingGlobalShortcuts>(m_log)),
      m_updater(std::make_shared<RecordingUpdater>(m_log)),
      m_systemEvents(std::make_shared<FakeSystemEvents>(m_log)) {}

AppDelegateServices AppDelegateDoubles::services() {
    AppDelegateServices services;
    services.m_controllers = m_controllers;
    services.m_revealEngine = m_revealEngine;
    services.m_isShelfDragActive = [this] { return m_shelfDragActive; };
    services.m_dropShelfManager = m_dropShelfManager;
    services.m_settingsWindow = m_settingsWindow;
    services.m_settingsProfiles = m_settingsProfiles;
    services.m_statusBar = m_statusBar;
    services.m_statusMenu = m_statusMenu;
    services.m_crashReporting = m_crashReporting;
    services.m_globalShortcuts = m_globalShortcuts;
    services.m_updater = m_updater;
    services.m_systemEvents = m_systemEvents;
    const DelegateCallLog log = m_log;
    services.m_restartFinderSyncExtension = [log] { log->append(QStringLiteral("extension.restart")); };
    services.m_stopFinderSyncExtension = [log] { log->append(QStringLiteral("extension.stop")); };
    services.m_hasModalWindow = [this] { return m_modalWindow; };
    services.m_dockMonitorSources = std::make_shared<NoDockMonitorSources>();
    services.m_applicationName = QStringLiteral("Kestrup");
    services.m_applicationVersion = QStringLiteral("2.0");
    return services;
}

QStringList AppDelegateDoubles::calls(const QString& prefix) const {
    QStringList matching;
    for (const QString& call : *m_log) {
        if (call.startsWith(prefix))
            matching.append(call);
    }
    return matching;
}

} // namespace kestrup::test
