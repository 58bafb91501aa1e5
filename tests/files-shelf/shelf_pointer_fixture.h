#pragma once

// A loaded Files shelf controller on one 1920 × 1080 screen, its window
// 554 × 64 at (3, 5), with the services and the placement system that the
// pointer, resize and reaction code asks, each answer a switch and each call
// recorded by name.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/setting_values.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QScopeGuard>

#include <functional>
#include <memory>

namespace kestrup::test {

class PointerServices : public RecordingFilesWindowServices {
public:
    std::function<bool(double)> m_recentDockResize = [](double) { return false; };
    bool m_hideModeDecision = false;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    bool m_iconHover = false;
    bool m_popoverShown = false;
    bool m_hideModeInEffect = false;
    std::optional<QRectF> m_graceRect;

    bool hadRecentInteractiveDockResize(double seconds) override { return m_recentDockResize(seconds); }
    std::optional<bool> hideModeDecisionForInteraction() override { return m_hideModeDecision; }
    void checkMousePosition(const std::optional<Screen>& screen) override {
        m_calls << "checkMousePosition(" + (screen ? screen->m_localizedName : QStringLiteral("nil")) + ")";
    }
    void handleDockPositionChange(FilesWindowController&) override { m_calls << "handleDockPositionChange"; }
    void recordEffectiveDarkAppearance(bool dark) override {
        m_calls << (dark ? "recordEffectiveDarkAppearance(dark)" : "recordEffectiveDarkAppearance(light)");
    }
    Qt::MouseButtons pressedMouseButtons() const override { return m_buttons; }
    bool isIconHoverActive() const override { return m_iconHover; }
    void setIconHoverActive(bool active) override {
        m_iconHover = active;
        m_calls << (active ? "setIconHoverActive(true)" : "setIconHoverActive(false)");
    }
    bool isShelfPopoverShown() const override { return m_popoverShown; }
    void setLastActiveShelfWindow(QWidget*) override { m_calls << "setLastActiveShelfWindow"; }
    void autoExpandShelfOnHover(FilesWindowController&) override { m_calls << "autoExpandShelfOnHover"; }
    void resetHoverState(FilesWindowController&, const QString& source) override {
        m_calls << "resetHoverState(" + source + ")";
    }
    void closeHoverPreviewsAndPopovers(FilesWindowController&) override {
        m_calls << "closeHoverPreviewsAndPopovers";
    }
    std::optional<QRectF> expandedHoverGraceRect(FilesWindowController&) override { return m_graceRect; }
    void startExpandedHoverGraceTimer(FilesWindowController&) override {
        m_calls << "startExpandedHoverGraceTimer";
    }
    bool isHideModeInEffect(FilesWindowController&) override { return m_hideModeInEffect; }
    void removeExpandedWindow(FilesWindowController&, const QString& caller) override {
        m_calls << "removeExpandedWindow(" + caller + ")";
    }
    void closeActivePreviews(FilesWindowController&) override { m_calls << "closeActivePreviews"; }
    void closeAppDrawerPanel(FilesWindowController&) override { m_calls << "closeAppDrawerPanel"; }
    void updateShelfMouseResize(FilesWindowController&, const QPointF&) override {
        m_calls << "updateShelfMouseResize";
    }
};

class PointerSystem : public FilesShelfPlacementSystem {
public:
    DockPosition m_dockPosition = DockPosition::bottom;
    bool m_expanded = false;
    bool m_dockHidden = false;
    bool m_revealInProgress = false;
    std::optional<QPointF> m_pointer;

    DockPosition dockPosition() override { return m_dockPosition; }
    bool isKestrupExpanded() override { return m_expanded; }
    bool isDockHidden() override { return m_dockHidden; }
    bool isKestrupRevealInProgress() override { return m_revealInProgress; }
    std::optional<QPointF> pointerLocation() override { return m_pointer; }
};

class ShelfPointerTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_screens.setScreens(
            {FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
    }
    void TearDown() override {
        m_controller.reset();
        FilesShelfPlacementSystem::setShared(nullptr);
        KestrupTest::TearDown();
    }

    FilesWindowController& loadController() {
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->windowDidLoad();
        m_controller->setShelfWindowFrame(QRectF(3, 5, 554, 64));
        processEvents();
        m_services->takeCalls();
        return *m_controller;
    }

    FakeSystemScreens m_screens;
    PointerSystem m_system;
    std::shared_ptr<PointerServices> m_services = std::make_shared<PointerServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

} // namespace kestrup::test
