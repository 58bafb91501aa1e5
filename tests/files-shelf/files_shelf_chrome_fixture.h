#pragma once

// A Files shelf set up with the controller's own chrome operations, on one
// 1920 × 1080 screen, with the pointer, the Dock, the expansion and the
// process-wide flags as switches, the steps other parts own recorded by
// name, and a recording animator.

#include "app/files-shelf/files_shelf_placement_system.h"
#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_animator.h"

#include <QGraphicsEffect>
#include <QStringList>

#include <utility>

#include <memory>
#include <optional>

namespace kestrup::test {

class ChromeSystem : public FilesShelfPlacementSystem {
public:
    DockPosition dockPosition() override { return m_dock; }
    QSizeF getDockSize() override { return {800, 64}; }
    std::optional<QPointF> pointerLocation() override { return m_pointer; }
    bool isKestrupExpanded() override { return m_expanded; }
    bool isKestrupRevealInProgress() override { return m_revealInProgress; }
    bool didScreenParametersChange() override { return m_screensChanged; }
    bool isDockHidden() override { return m_dockHidden; }

    DockPosition m_dock = DockPosition::bottom;
    std::optional<QPointF> m_pointer = QPointF(1900, 1000);
    bool m_expanded = false;
    bool m_revealInProgress = false;
    bool m_screensChanged = false;
    bool m_dockHidden = false;
};

class ChromeServices : public FilesWindowServices {
public:
    QString effectiveShelfEdge() const override { return m_edge; }
    bool isDraggingDetected() const override { return m_dragging; }
    bool isMultiSelectionPopoverShown() const override { return m_multiSelectionPopoverShown; }
    bool isShelfIconHoverActive() const override { return m_iconHover; }
    std::optional<bool> hideModeDecisionForInteraction() override { return m_hideModeDecision; }
    bool isShelfSuppressedByFullScreen(FilesWindowController&) override { return false; }
    Qt::MouseButtons pressedMouseButtons() const override { return m_buttons; }
    bool hasPagingSectionToExpand(FilesWindowController&) override { return m_pagingSectionToExpand; }
    bool isDragZoomActive() const override { return m_dragZoom; }

    void applyWidgetModeChrome(FilesWindowController&) override { m_calls << "applyWidgetModeChrome"; }
    void removeExpandedWindow(FilesWindowController&, const QString& caller) override {
        m_calls << "removeExpandedWindow(" + caller + ")";
    }
    void expandFilesShelfPaging(FilesWindowController&, const QString& source) override {
        m_calls << "expandFilesShelfPaging(" + source + ")";
    }
    void applyExpandedWindow(FilesWindowController&) override { m_calls << "applyExpandedWindow"; }
    void resetInactivityTimer(FilesWindowController&) override { m_calls << "resetInactivityTimer"; }
    QStringList takeCalls() { return std::exchange(m_calls, {}); }

    QString m_edge = QStringLiteral("Bottom");
    bool m_dragging = false;
    bool m_multiSelectionPopoverShown = false;
    bool m_iconHover = false;
    std::optional<bool> m_hideModeDecision = false;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    bool m_pagingSectionToExpand = false;
    bool m_dragZoom = false;
    QStringList m_calls;
};

class FilesShelfChromeTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        m_screens.setScreens(
            {FakeSystemScreens::screen(QStringLiteral("Built-in"), QRectF(0, 0, 1920, 1080))});
        m_screens.install();
        FilesShelfPlacementSystem::setShared(&m_system);
    }
    void TearDown() override {
        m_controller.reset();
        FilesShelfPlacementSystem::setShared(nullptr);
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    // The shelf set up and standing at (100, 0), 554 × 64 points.
    FilesWindowController& load() {
        m_controller = std::make_unique<FilesWindowController>(m_services);
        m_controller->windowDidLoad();
        m_controller->setShelfWindowFrame(QRectF(100, 0, 554, 64));
        m_services->takeCalls();
        m_animator.clear();
        return *m_controller;
    }
    // The fades each view was given, as "fadeIn" / "fadeOut".
    QStringList fadesOf(const QObject* view) const {
        QStringList keys;
        const auto* widget = qobject_cast<const QWidget*>(view);
        const QObject* layer = widget ? static_cast<const QObject*>(widget->graphicsEffect()) : nullptr;
        for (const RecordingAnimator::Record& record : m_animator.records()) {
            if (layer && record.m_target == layer)
                keys << record.m_animation.effectiveKey();
        }
        return keys;
    }

    FakeSystemScreens m_screens;
    ChromeSystem m_system;
    RecordingAnimator m_animator;
    std::shared_ptr<ChromeServices> m_services = std::make_shared<ChromeServices>();
    std::unique_ptr<FilesWindowController> m_controller;
};

} // namespace kestrup::test
