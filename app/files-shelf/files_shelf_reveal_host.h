#pragma once

// The Files shelf window controller as the reveal engine sees it: its window,
// the window's frame, visibility and screen, the screen it last stood on, the
// screen the controller would place it on, and its mouse resize. Main thread.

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
    void placeNextToDock(const std::optional<Screen>& screen, const QString& reason) override;
    void orderFrontRegardless() override;

private:
    FilesWindowController& m_controller;
};

} // namespace kestrup
