#include "app/lifecycle/files_shelf_controller_adapter.h"

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "app/lifecycle/files_shelf_hide_mode_bridge.h"
#include "app/preferences/settings_table.h"
#include "app/settings/preferences_store.h"
#include "platform/defaults/defaults.h"
#include "platform/prompter/prompter.h"
#include "platform/screens/screens.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"

#include <QWidget>

namespace kestrup {

FilesShelfControllerAdapter::FilesShelfControllerAdapter(std::unique_ptr<FilesWindowController> controller)
    : m_controller(std::move(controller)),
      m_revealHost(std::make_unique<FilesShelfRevealHost>(*m_controller)) {}

FilesShelfControllerAdapter::~FilesShelfControllerAdapter() = default;

void FilesShelfControllerAdapter::applyTheme() {
    m_controller->services().applyTheme(*m_controller);
}

void FilesShelfControllerAdapter::applyThemeWithoutChecks() {
    m_controller->services().applyThemeWithoutChecks(*m_controller);
}

void FilesShelfControllerAdapter::resetInactivityTimer() {
    m_controller->services().resetInactivityTimer(*m_controller);
}

void FilesShelfControllerAdapter::positionWindowNextToDock(const std::optional<Screen>& screen,
                                                           const QString& caller) {
    if (QWidget* window = m_controller->window())
        m_controller->positionWindowNextToDock(window, screen, true, caller);
}

void FilesShelfControllerAdapter::applyExpandedWindow() {
    m_controller->applyExpandedWindow();
}

ShelfWindowFacts FilesShelfControllerAdapter::window() const {
    ShelfWindowFacts facts;
    QWidget* window = m_controller->window();
    if (!window)
        return facts;
    facts.m_exists = true;
    auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window);
    facts.m_visible = shelfWindow ? shelfWindow->isOrderedIn() : window->isVisible();
    facts.m_frame = m_controller->shelfWindowFrame();
    const QPointF centre = facts.m_frame.center();
    for (const Screen& screen : Screens::shared().screens()) {
        if (screen.m_frame.contains(centre)) {
            facts.m_screen = screen;
            break;
        }
    }
    return facts;
}

void FilesShelfControllerAdapter::prepareWindowOffScreen() {
    m_controller->windowDidLoad();
    // Realised once, so that showing it later costs nothing.
    if (QWidget* window = m_controller->window())
        window->winId();
}

void FilesShelfControllerAdapter::showWindow() {
    QWidget* window = m_controller->window();
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window)) {
        shelfWindow->makeKeyAndOrderFront();
    } else if (window) {
        window->show();
        window->raise();
    }
}

void FilesShelfControllerAdapter::orderFront() {
    QWidget* window = m_controller->window();
    if (auto* shelfWindow = qobject_cast<KestrupShelfWindow*>(window))
        shelfWindow->orderFront();
    else if (window)
        window->raise();
}

void FilesShelfControllerAdapter::hideWindow() {
    if (QWidget* window = m_controller->window())
        window->hide();
}

void FilesShelfControllerAdapter::setWindowFrame(const QRectF& frame) {
    m_controller->setShelfWindowFrame(frame);
}

std::optional<QRectF> FilesShelfControllerAdapter::shelfPositionRect() const {
    const QRectF rect = m_controller->m_kestrupPositionRect;
    if (rect.isNull())
        return std::nullopt;
    return rect;
}

void FilesShelfControllerAdapter::adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                                          std::optional<double> overrideWidth,
                                                          std::optional<double> overrideHeight,
                                                          bool sizeUnknown, bool notInteractive) {
    // A measured size counts only when both sides are known.
    std::optional<QSizeF> override;
    if (overrideWidth && overrideHeight && !sizeUnknown)
        override = QSizeF(*overrideWidth, *overrideHeight);
    m_controller->adjustWindowForDockSize(ignoreEverything, onlyOnce, relayout, override, notInteractive);
}

std::optional<Screen> FilesShelfControllerAdapter::targetScreenForShelf() const {
    return m_controller->targetScreenForShelf();
}

ProgramFilesWindowServices::ProgramFilesWindowServices(std::shared_ptr<RevealEngineOperations> revealEngine)
    : m_revealEngine(revealEngine) {
    if (revealEngine)
        m_hideMode = std::make_unique<RevealEngineHideModeBridge>(std::move(revealEngine));
}

std::optional<bool> ProgramFilesWindowServices::hideModeDecisionForInteraction() {
    if (!m_revealEngine)
        return std::nullopt;
    return m_revealEngine->hideModeDecisionForInteraction(false);
}

void ProgramFilesWindowServices::checkMousePosition(const std::optional<Screen>& screen) {
    if (m_revealEngine && screen)
        m_revealEngine->checkMousePosition(*screen);
}

ProgramFilesWindowServices::~ProgramFilesWindowServices() = default;

void ProgramFilesWindowServices::loadFromUserDefaults() {
    PreferencesStore::shared().loadFromUserDefaults();
}

int ProgramFilesWindowServices::launchCount() const {
    // The delegate has counted this launch already.
    return appLaunchTotalCount();
}

bool ProgramFilesWindowServices::isDockAutoHiding() const {
    return DockUtilities::shared().isAutoHideEnabled();
}

void ProgramFilesWindowServices::hideOrUnhideDock(bool hide) {
    DockUtilities::shared().hideOrUnhideDock(hide);
}

void ProgramFilesWindowServices::presentMenuBarIntroduction(const QString& text) {
    if (AppDelegate* delegate = AppDelegate::programDelegate())
        delegate->showStatusPopover(text, {}, {}, 1.5, 4.5);
}

void ProgramFilesWindowServices::startOrStopCrashReporting() {
    CrashRestartBookkeeping().startOrStopCrashReporting();
}

std::shared_ptr<FilesShelfController>
makeProgramFilesWindowController(std::shared_ptr<RevealEngineOperations> revealEngine) {
    auto controller = std::make_unique<FilesWindowController>(
        std::make_shared<ProgramFilesWindowServices>(std::move(revealEngine)));
    return std::make_shared<FilesShelfControllerAdapter>(std::move(controller));
}

void FilesShelfControllerAdapter::addTextItem(const QString& text) {
    logMessage(QStringLiteral("Files shelf: a text clipping of %1 characters is not kept").arg(text.size()));
}

bool FilesShelfControllerAdapter::addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area,
                                                       const QString& caller, const QString& callerName) {
    Q_UNUSED(callerName);
    bool added = false;
    for (const QUrl& file : files)
        added = m_controller->addFileToShelf(file, caller, area).has_value() || added;
    return added;
}

void FilesShelfControllerAdapter::clearAllFiles() {
    m_controller->clearAllFiles();
}

void FilesShelfControllerAdapter::restoreRemovedFiles() {
    m_controller->restoreRemovedFiles();
}

} // namespace kestrup
