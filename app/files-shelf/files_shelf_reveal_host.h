#pragma once

// The Files shelf window controller as the reveal engine sees it: its window,
// the window's frame, visibility and screen, the screen it last stood on, the
// screen the controller would place it on, and its mouse resize; and what the
// engine asks of it to slide, peek, prepare, relayout and re-sync the icons'
// hover when it shows or hides the shelf. Main thread.

#include "app/reveal/reveal_engine_ports.h"

namespace kestrup {

class FilesWindowController;

class FilesShelfRevealHost final : public RevealShelfHost {
public:
    // `controller` is not owned and must outlive the host.
    explicit FilesShelfRevealHost(FilesWindowController& controller) : m_controller(controller) {}

    const QObject* window() const override;
    bool isWindowVisible() const override;
    QRectF windowFrame() const override;
    std::optional<Screen> windowScreen() const override;
    std::optional<Screen> lastKnownWindowScreen() const override;
    std::optional<Screen> targetScreenForShelf() const override;
    std::optional<qint64> windowNumber() const override;
    bool isMouseResizeActive() const override;
    double mouseResizeHideSuppressionUntil() const override;

    // Full screen and desktop changes.
    void restoreOriginalTheme() override;
    void moveToActiveSpaceBehaviour() override;
    void placeNextToDock(const std::optional<Screen>& screen, const QString& reason) override;
    void orderFrontRegardless() override;
    // Re-applying the hiding state.
    void applyTheme() override;
    void showShelfChromeButtons() override;
    void clearLastDockSizeForScreen() override;
    // --- showing and hiding ---
    QObject* frameAnimationTarget() override;
    void setWindowFrame(const QRectF& frame, bool display) override;
    void setWindowVisible(bool visible) override;
    void makeKeyAndOrderFront() override;
    void setRestingFrame(const QRectF& frame) override;
    bool isShelfWindow() const override;
    bool allowsOffscreenAutoHideFrame() const override;
    void setAllowsOffscreenAutoHideFrame(bool allows) override;
    void dropPendingAutoHideFrameLayout() override;
    std::optional<QRectF> positionRect() const override;
    void resetInactivityTimer() override;
    void resetShelfSize(const std::optional<QSizeF>& dockSize) override;
    void addTrackingAreaToTheWindow() override;
    void updateIcons(const QString& reason) override;
    void openIconUpdateBatch() override;
    bool closeIconUpdateBatch() override;
    std::optional<bool> usesAutoHideRevealReadability() const override;
    void setUsesAutoHideRevealReadability(bool uses) override;
    void restoreElementsFromPeekMode() override;
    void hideShelfElements() override;
    void closeSearchAndPreviews() override;
    void prepareForHide() override;
    void positionWindowNextToDock(const Screen& screen, const std::optional<QSizeF>& dockSize) override;
    void adjustWindowForDockSize(const std::optional<QSizeF>& dockSize) override;
    void showHints(const QStringList& hints, bool queueOnlyFirst, bool ignoreInterval, double delay) override;
    void resyncIconHover(const QPointF& pointer) override;
    QString controllerDescription() const override;

private:
    FilesWindowController& m_controller;
};

} // namespace kestrup
