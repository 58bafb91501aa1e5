#pragma once

// What the Files shelf asks of the reveal engine after its content changed,
// answered by the application delegate's reveal engine operations. Main
// thread.

#include "app/files-shelf/files_shelf_hide_mode.h"
#include "app/lifecycle/app_delegate_services.h"

#include <memory>

namespace kestrup {

class RevealEngineHideModeBridge final : public FilesShelfHideModeDelegate {
public:
    explicit RevealEngineHideModeBridge(std::shared_ptr<RevealEngineOperations> engine)
        : m_engine(std::move(engine)) {}

    bool shouldKeepShelvesHidden(bool freshDockReading) override;
    void showKestrup(const ShowKestrupRequest& request) override;
    void disableHideModeMotionMonitoring() override;
    void applyFilesVisibleOverride(const QString& source) override;
    bool isReverseHideVisibleModeActive() override;
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) override;
    void hideKestrupWindows(bool force, std::optional<double> mouseSpeed) override;
    void monitorMouseMovement(const std::optional<Screen>& screen, bool evaluateNow) override;
    void handleMouseExitedBottom(const QString& caller, std::optional<double> mouseSpeed) override {
        m_engine->handleMouseExitedBottom(caller, mouseSpeed);
    }

private:
    std::shared_ptr<RevealEngineOperations> m_engine;
};

} // namespace kestrup
