#pragma once

// The Files shelf window controller as the application delegate sees it: the
// delegate's shelf interface forwarded to the controller, and the services
// the controller asks of the running program.

#include "app/files-shelf/files_shelf_reveal_host.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/lifecycle/app_delegate_services.h"

#include <memory>

namespace kestrup {

class FilesShelfControllerAdapter final : public FilesShelfController {
public:
    explicit FilesShelfControllerAdapter(std::unique_ptr<FilesWindowController> controller);
    ~FilesShelfControllerAdapter() override;

    FilesWindowController& controller() { return *m_controller; }
    RevealShelfHost* revealHost() override { return m_revealHost.get(); }

    void applyTheme() override;
    void applyThemeWithoutChecks() override;
    void resetInactivityTimer() override;
    void positionWindowNextToDock(const std::optional<Screen>& screen, const QString& caller) override;
    void applyExpandedWindow() override;
    ShelfWindowFacts window() const override;
    void prepareWindowOffScreen() override;
    void showWindow() override;
    void orderFront() override;
    void hideWindow() override;
    void setWindowFrame(const QRectF& frame) override;
    std::optional<QRectF> shelfPositionRect() const override;
    void adjustWindowForDockSize(bool ignoreEverything, bool onlyOnce, bool relayout,
                                 std::optional<double> overrideWidth, std::optional<double> overrideHeight,
                                 bool sizeUnknown, bool notInteractive) override;
    std::optional<Screen> targetScreenForShelf() const override;

    // Requests from outside reach the controller's own add and item store.
    std::optional<QUrl> addFileToShelf(const QUrl& file, const QString& caller,
                                       std::optional<int> area) override {
        return m_controller->addFileToShelf(file, caller, area);
    }
    void addTextItem(const QString& text) override;
    // The shelf's own clear-all and restore.
    void clearAllFiles() override;
    void restoreRemovedFiles() override;
    QList<QUrl> storedFiles() const override { return m_controller->m_storedFiles; }
    QList<QUrl> lastDeletedFiles() const override { return m_controller->m_lastDeletedFiles; }
    void setLastDeletedFiles(const QList<QUrl>& files) override { m_controller->m_lastDeletedFiles = files; }
    bool addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area, const QString& caller,
                              const QString& callerName) override;
    void showTemporaryMessage(const QString& text, double seconds) override {
        m_controller->showTemporaryMessage(text, seconds);
    }

private:
    std::unique_ptr<FilesWindowController> m_controller;
    std::unique_ptr<FilesShelfRevealHost> m_revealHost;
};

// What the running program offers the Files shelf controller.
class ProgramFilesWindowServices : public FilesWindowServices {
public:
    // `revealEngine` answers the shelf's hide-mode requests; none: nothing does.
    explicit ProgramFilesWindowServices(std::shared_ptr<RevealEngineOperations> revealEngine = nullptr);
    ~ProgramFilesWindowServices() override;

    void loadFromUserDefaults() override;
    int launchCount() const override;
    bool isDockAutoHiding() const override;
    bool hasProgramDelegate() const override { return true; }
    FilesShelfHideModeDelegate* hideModeDelegate() override { return m_hideMode.get(); }
    std::optional<bool> hideModeDecisionForInteraction() override;
    void checkMousePosition(const std::optional<Screen>& screen) override;
    void hideOrUnhideDock(bool hide) override;
    void presentMenuBarIntroduction(const QString& text) override;
    void startOrStopCrashReporting() override;

private:
    std::shared_ptr<RevealEngineOperations> m_revealEngine;
    std::unique_ptr<FilesShelfHideModeDelegate> m_hideMode;
};

// A controller with the program's services, its window set up.
std::shared_ptr<FilesShelfController>
makeProgramFilesWindowController(std::shared_ptr<RevealEngineOperations> revealEngine = nullptr);

} // namespace kestrup
