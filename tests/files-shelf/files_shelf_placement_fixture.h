#pragma once

// A placement with a recording environment: screens from the fake screen
// list, a Dock whose position and size the test sets, a counting Dock probe
// and a window that is a plain QObject with a frame.

#include "app/files-shelf/files_shelf_placement.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace kestrup::test {

class RecordingPlacementEnvironment : public FilesShelfPlacementEnvironment {
public:
    struct Move {
        QRectF m_frame;
        double m_duration = 0; // 0: set without animation
    };

    void log(const QString& message) override { m_lines.append(message); }

    DockPosition dockPosition() override { return m_dockPosition; }
    QSizeF getDockSize() override {
        ++m_dockSizeQueries;
        return m_dockSize;
    }
    std::optional<QSizeF> settledDockSize(const QSizeF& raw) override {
        if (m_magnificationSettling)
            return std::nullopt;
        return raw;
    }
    bool hasPendingMagnificationSettleChecks() override { return m_settleChecksScheduled > 0; }
    void scheduleIgnoredMagnificationSettleChecks() override { ++m_settleChecksScheduled; }

    std::optional<QPointF> pointerLocation() override { return m_pointer; }
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool) override {
        m_calls.append(QStringLiteral("restartMouseMonitoring:") +
                       (screen ? screen->m_localizedName : "nil"));
    }
    void monitorMouseMovement(bool) override { m_calls.append(QStringLiteral("monitorMouseMovement")); }
    void disableHideModeMotionMonitoring() override {
        m_calls.append(QStringLiteral("disableHideModeMotion"));
    }
    bool isDockHidden() override { return m_dockHidden; }
    bool fullScreenWindowFound() override { return false; }
    bool isKestrupHidden() override { return m_kestrupHidden; }
    bool isKestrupRevealInProgress() override { return m_revealInProgress; }
    DockPosition lastDockPosition() override { return m_lastDockPosition; }
    void setLastDockPosition(DockPosition position) override { m_lastDockPosition = position; }
    void recordShelfWindowFrame(const QRectF& frame) override { m_recordedFrames.append(frame); }
    bool didScreenParametersChange() override { return m_screenParametersChanged; }

    QObject* window() override { return m_window.get(); }
    std::optional<Screen> windowScreen() override { return m_windowScreen; }
    QRectF windowFrame() override { return m_frame; }
    bool isWindowVisible() override { return m_visible; }
    bool isShelfWindow() override { return true; }
    bool allowsOffscreenAutoHideFrame() override { return m_parked; }
    void setPendingAutoHideFrameLayout(std::function<void()> layout) override { m_pendingLayout = layout; }
    void setWindowFrame(const QRectF& frame) override {
        m_frame = frame;
        m_moves.append({frame, 0});
    }
    void animateWindowFrame(const QRectF& frame, double duration) override {
        m_frame = frame;
        m_moves.append({frame, duration});
    }
    bool isAnyShelfMouseResizing() override { return false; }

    bool isKestrupExpanded() override { return m_expanded; }
    bool isMouseInExpandedHoverRegion() override { return false; }
    std::optional<QRectF> expandedHoverGraceZone() override { return m_graceZone; }
    void removeExpandedWindow(const QString& caller) override {
        m_calls.append(QStringLiteral("removeExpandedWindow:") + caller);
        if (!m_stuckExpanded)
            m_expanded = false;
    }
    bool isFilesShelfPagingExpanded() override { return m_pagingExpanded; }
    double filesShelfPagingSuppressTransientCollapseUntil() override { return m_suppressUntil; }
    std::optional<QString> lastFilesShelfPagingDecorationsEdge() override { return m_decorationsEdge; }
    void collapseFilesShelfPagingExpanded(const QString& source) override {
        m_calls.append(QStringLiteral("collapsePaging:") + source);
        m_pagingExpanded = false;
    }
    void resetFilesShelfPagingChromeForRelayout(const QString& source) override {
        m_calls.append(QStringLiteral("resetChrome:") + source);
    }
    void addTrackingAreaToTheWindow() override {}
    bool filesLaunchComplete() override { return m_launchComplete; }
    int launchCount() override { return m_launchCount; }
    void showHints(const QStringList& messages, bool, bool, double delay) override {
        m_hints.append(messages);
        m_hintDelay = delay;
    }
    bool isDragPresentationActive() override { return m_dragPresentation; }
    void traceExternalDragLifecycle(const QString& event, const QString& reason) override {
        m_calls.append(QStringLiteral("dragTrace:") + event + ":" + reason);
    }

    std::function<void()> weakly(std::function<void(FilesShelfPlacement&)> work) override {
        return [alive = std::weak_ptr<bool>(m_alive), window = QPointer<QObject>(m_window.get()),
                placement = m_placement, work] {
            if (!alive.expired() && !window.isNull() && placement)
                work(*placement);
        };
    }

    QStringList linesContaining(const QString& text) const { return m_lines.filter(text); }
    QStringList callsStartingWith(const QString& prefix) const {
        QStringList result;
        for (const QString& call : m_calls)
            if (call.startsWith(prefix))
                result.append(call);
        return result;
    }

    DockPosition m_dockPosition = DockPosition::bottom;
    DockPosition m_lastDockPosition = DockPosition::bottom;
    QSizeF m_dockSize{1000, 70};
    int m_dockSizeQueries = 0;
    bool m_magnificationSettling = false;
    int m_settleChecksScheduled = 0;
    std::optional<QPointF> m_pointer = QPointF(10, 10);
    bool m_dockHidden = false;
    bool m_kestrupHidden = false;
    bool m_revealInProgress = false;
    bool m_screenParametersChanged = false;
    std::unique_ptr<QObject> m_window = std::make_unique<QObject>();
    std::optional<Screen> m_windowScreen;
    QRectF m_frame;
    bool m_visible = true;
    bool m_parked = false;
    std::function<void()> m_pendingLayout;
    bool m_expanded = false;
    bool m_stuckExpanded = false;
    std::optional<QRectF> m_graceZone;
    bool m_pagingExpanded = false;
    double m_suppressUntil = 0;
    std::optional<QString> m_decorationsEdge;
    bool m_launchComplete = false;
    int m_launchCount = 1;
    QStringList m_hints;
    double m_hintDelay = 0;
    bool m_dragPresentation = false;

    FilesShelfPlacement* m_placement = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QStringList m_lines;
    QStringList m_calls;
    QList<QRectF> m_recordedFrames;
    QList<Move> m_moves;
};

class PlacementFixture : public KestrupTest {
public:
    // A screen whose usable area leaves `bottom` points at the bottom, `left`
    // at the left and 25 at the top (the menu bar).
    static Screen screen(const QString& name, const QRectF& frame, double bottom = 0, double left = 0,
                         double top = 25) {
        Screen s = FakeSystemScreens::screen(name, frame);
        s.m_visibleFrame =
            QRectF(frame.x() + left, frame.y() + bottom, frame.width() - left, frame.height() - bottom - top);
        return s;
    }
    static Screen mainScreen() { return screen(QStringLiteral("Studio"), QRectF(0, 0, 1440, 900), 70); }

protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
        resetSettingValuesForTesting();
        RememberedScreenHint::shared().clear();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        // Automatic edge mode asks the Dock for its position only when none
        // is given, and the placement always gives one.
        m_screens.install();
        setScreens({mainScreen()});
        m_environment.m_placement = &m_placement;
    }
    void TearDown() override {
        m_screens.uninstall();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    void setScreens(const QList<Screen>& screens) {
        m_screens.setScreens(screens);
        m_environment.m_windowScreen =
            screens.isEmpty() ? std::nullopt : std::optional<Screen>(screens.first());
    }

    void place(const QString& source = QStringLiteral("test")) {
        FilesShelfPlacementRequest request;
        request.m_source = source;
        m_placement.positionWindowNextToDock(request);
    }
    void placeQuietly(const QSizeF& dockSize) {
        FilesShelfPlacementRequest request;
        request.m_source = QStringLiteral("live");
        request.m_dockSizeOverride = dockSize;
        request.m_isDockSettled = false;
        m_placement.positionWindowNextToDock(request);
    }

    SettingValues& values() { return settingValues(); }

    FakeSystemScreens m_screens;
    RecordingPlacementEnvironment m_environment;
    FilesShelfPlacementState m_state;
    FilesShelfPlacement m_placement{m_environment, m_state};
};

} // namespace kestrup::test
