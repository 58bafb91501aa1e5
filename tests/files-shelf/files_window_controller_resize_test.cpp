// The handles that resize the Files shelf with the mouse, the state a resize
// starts from, the snap cue, and the pointer coming onto the shelf and
// leaving it.

#include "app/files-shelf/files_shelf_resize_edges.h"
#include "app/foundation/views/adaptive_glass_view.h"
#include "app/reveal/reveal_values.h"
#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/shelf_pointer_fixture.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/recording_animator.h"

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::ShelfPointerTest;
using Axes = files_shelf::ShelfMouseResizeAxes;
using Edge = files_shelf::ShelfMouseResizeEdge;
constexpr int W = Axes::width;
constexpr int H = Axes::height;

// Points 4 from each side (y up), the corners where two handles meet, and
// points just out of reach.
TEST(ShelfResizeEdges, HandleAxesFollowTheShelfEdge) {
    const QRectF bottom(0, 0, 554, 64);
    const QRectF side(0, 0, 64, 554);
    const struct {
        const char* m_edge;
        QRectF m_rect;
        QPointF m_point;
        int m_axes;
    } rows[] = {
        {"Bottom", bottom, {4, 32}, W},       // the outer offset moves along the edge
        {"Bottom", bottom, {550, 32}, W},     // right: width
        {"Bottom", bottom, {277, 60}, H},     // top: height
        {"Bottom", bottom, {550, 60}, W | H}, // top-right corner
        {"Bottom", bottom, {4, 60}, W},       // the outer offset alone wins its corner
        {"Bottom", bottom, {277, 4}, 0},      // the bottom side is no handle
        {"Bottom", bottom, {277, 57}, 0},     // 7 inside the top
        {"Left", side, {32, 550}, H},         // top: outer offset, height
        {"Left", side, {60, 277}, W},         {"Left", side, {32, 4}, H},    {"Left", side, {60, 4}, W | H},
        {"Left", side, {4, 277}, 0},          {"Right", side, {4, 277}, W},  {"Right", side, {32, 550}, H},
        {"Right", side, {4, 4}, W | H},       {"Right", side, {60, 277}, 0}, {"Top", bottom, {550, 32}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.m_edge) + " " + std::to_string(row.m_point.x()) + "," +
                     std::to_string(row.m_point.y()));
        EXPECT_EQ(files_shelf::resizeHandleAxesAt(QString::fromLatin1(row.m_edge), row.m_point, row.m_rect)
                      .m_rawValue,
                  row.m_axes);
    }
}

TEST(ShelfResizeEdges, NearestSideTakesTheFirstOnTiesAndCountsPointsBeyondTheSide) {
    const QRectF rect(0, 0, 554, 64);
    // Exactly 6 from both the right and the top.
    EXPECT_EQ(files_shelf::nearestResizeEdge({Edge::right, Edge::top}, {548, 58}, rect), Edge::right);
    EXPECT_EQ(files_shelf::nearestResizeEdge({Edge::top, Edge::right}, {548, 58}, rect), Edge::top);
    EXPECT_EQ(files_shelf::nearestResizeEdge({Edge::top, Edge::right}, {549, 58}, rect), Edge::right);
    EXPECT_EQ(files_shelf::nearestResizeEdge({Edge::right}, {556, 32}, rect), Edge::right);
    EXPECT_EQ(files_shelf::nearestResizeEdge({Edge::right}, {547, 32}, rect), std::nullopt);
    EXPECT_EQ(files_shelf::nearestResizeEdge({}, {550, 32}, rect), std::nullopt);

    EXPECT_EQ(files_shelf::resizeCursor({W | H}), Qt::CrossCursor);
    EXPECT_EQ(files_shelf::resizeCursor({W}), Qt::SizeHorCursor);
    EXPECT_EQ(files_shelf::resizeCursor({H}), Qt::SizeVerCursor);
    EXPECT_EQ(files_shelf::resizeCursor({}), Qt::ArrowCursor);

    EXPECT_FALSE(files_shelf::usesPaginationHoverExpand(" swipeThroughVisibleItems\n", "paginationExpand"));
    EXPECT_TRUE(files_shelf::usesPaginationHoverExpand("currentDefault", " paginationExpand\n"));
    EXPECT_FALSE(files_shelf::usesPaginationHoverExpand("currentDefault", "normalExpand"));
}

class FilesShelfResizeTest : public ShelfPointerTest {};

// Window points of the 554 × 64 bottom shelf are y down.
TEST_F(FilesShelfResizeTest, NoHandleWhileExpandedPagingOrOnTheHintButton) {
    FilesWindowController& controller = loadController();
    const QPointF right(550, 32);
    EXPECT_EQ(controller.shelfResizeHandleAxes(right).m_rawValue, W);
    EXPECT_EQ(controller.shelfResizeHandleAxes({277, 4}).m_rawValue, H);
    EXPECT_EQ(controller.shelfResizeHandleAxes({600, 32}).m_rawValue, 0); // off the shelf

    m_system.m_expanded = true;
    EXPECT_EQ(controller.shelfResizeHandleAxes(right).m_rawValue, 0);
    m_system.m_expanded = false;
    controller.m_isFilesShelfPagingExpanded = true;
    EXPECT_EQ(controller.shelfResizeHandleAxes(right).m_rawValue, 0);
    controller.m_isFilesShelfPagingExpanded = false;

    auto* button = new QWidget(controller.contentView());
    button->setGeometry(540, 20, 14, 24);
    controller.m_filesShelfPagingAffordanceButton = button;
    EXPECT_TRUE(controller.isPointOnPagingAffordanceButton(right));
    EXPECT_EQ(controller.shelfResizeHandleAxes(right).m_rawValue, 0);
    button->hide();
    EXPECT_EQ(controller.shelfResizeHandleAxes(right).m_rawValue, W);
}

TEST_F(FilesShelfResizeTest, APressCapturesTheStartOfTheResize) {
    FilesWindowController& controller = loadController();
    const auto restore = qScopeGuard([] {
        settingValues().filesShelfWidthModePref.set(QStringLiteral("automatic"));
        settingValues().filesShelfOuterEdgeOffsetPref.set(0);
    });
    const struct {
        const char* m_name;
        QString m_edge;
        QPointF m_point;
        int m_axes;
        QString m_widthMode;
        std::optional<QSizeF> m_lastAutomatic;
        std::optional<Edge> m_outer;
        std::optional<Edge> m_width;
        std::optional<Edge> m_height;
        bool m_directional;
        std::optional<double> m_automaticWidth;
        bool m_widthLeft;
    } rows[] = {
        {"outer offset", "Bottom", {4, 32}, W, "automatic", {}, Edge::left, {}, {}, false, 554, false},
        {"Dock gap", "Bottom", {550, 32}, W, "Automatic", {}, {}, Edge::right, {}, true, 554, false},
        {"manual width", "Bottom", {550, 32}, W, "Manual", {}, {}, Edge::right, {}, false, {}, true},
        {"last automatic size",
         "Bottom",
         {550, 32},
         W,
         "manual",
         QSizeF(600, 64),
         {},
         Edge::right,
         {},
         false,
         590,
         true},
        {"corner", "Bottom", {550, 4}, W | H, "automatic", {}, {}, Edge::right, Edge::top, true, 554, false},
        {"right shelf", "Right", {4, 32}, W, "automatic", {}, {}, Edge::left, {}, false, 554, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_name);
        m_services->m_effectiveShelfEdge = row.m_edge;
        settingValues().filesShelfWidthModePref.set(row.m_widthMode);
        settingValues().filesShelfOuterEdgeOffsetPref.set(row.m_lastAutomatic ? 10 : 0);
        controller.m_lastAutomaticShelfSize = row.m_lastAutomatic;
        controller.m_shelfMouseResizeState.reset();
        m_services->takeCalls();

        controller.beginShelfMouseResize(row.m_point, QPointF(100, 30), {row.m_axes});
        ASSERT_TRUE(controller.m_shelfMouseResizeState);
        const auto& state = *controller.m_shelfMouseResizeState;
        EXPECT_EQ(state.m_outerOffsetEdge, row.m_outer);
        EXPECT_EQ(state.m_widthEdge, row.m_width);
        EXPECT_EQ(state.m_heightEdge, row.m_height);
        EXPECT_EQ(state.m_usesDirectionalDockGapWidthHandle, row.m_directional);
        EXPECT_EQ(state.m_automaticWidth, row.m_automaticWidth);
        EXPECT_EQ(state.m_widthDidLeaveAutomaticZone, row.m_widthLeft);
        EXPECT_EQ(state.m_initialMouseScreenPoint, QPointF(100, 30));
        EXPECT_DOUBLE_EQ(state.m_initialWidth, 554);
        EXPECT_EQ(controller.window()->cursor().shape(), files_shelf::resizeCursor({row.m_axes}));
        EXPECT_EQ(m_services->takeCalls(), (QStringList{"closeActivePreviews", "closeAppDrawerPanel"}));
    }
}

TEST_F(FilesShelfResizeTest, TheEndRechecksHidingOnceTheSuppressionIsOver) {
    dispatch::VirtualClock& clock = virtualClock();
    FilesWindowController& controller = loadController();
    m_services->m_hideModeDecision = true;
    const auto checks = [&] { return m_services->takeCalls().filter("checkMousePosition"); };

    controller.beginShelfMouseResize({550, 32}, {}, {W});
    controller.endShelfMouseResize();
    EXPECT_FALSE(controller.m_shelfMouseResizeState);
    EXPECT_EQ(controller.window()->cursor().shape(), Qt::ArrowCursor);
    clock.advance(0.94);
    EXPECT_TRUE(checks().isEmpty());
    clock.advance(0.01);
    EXPECT_EQ(checks(), QStringList{"checkMousePosition(Built-in)"});

    // A new resize before the re-check keeps the shelf as it is.
    controller.endShelfMouseResize();
    controller.beginShelfMouseResize({550, 32}, {}, {W});
    clock.advance(1);
    EXPECT_TRUE(checks().isEmpty());
    controller.endShelfMouseResize();
    m_services->m_hideModeDecision = false;
    clock.advance(1);
    EXPECT_TRUE(checks().isEmpty());
}

TEST_F(FilesShelfResizeTest, TheSnapCueRemembersEachBorderOnceAndPutsItBack) {
    test::RecordingAnimator animator;
    animator.setCompletesImmediately(false);
    FilesWindowController& controller = loadController();
    KestrupShelfAdaptiveGlassView* dock = controller.m_dockThemeView;
    KestrupShelfAdaptiveGlassView* opaque = controller.m_opaqueThemeView;
    const QColor dockBorder(1, 2, 3, 40);
    dock->setBorder(dockBorder, 0.5);
    dock->show();
    opaque->hide();

    controller.showAutomaticSnapBorderCue();
    animator.finishAll();
    EXPECT_EQ(dock->borderColor().rgb(), QColor(255, 59, 48).rgb());
    EXPECT_NEAR(dock->borderColor().alphaF(), 0.9, 0.01);
    EXPECT_DOUBLE_EQ(dock->borderWidth(), 1.4);
    const qsizetype animations = animator.records().size();
    EXPECT_EQ(animations, 2);
    const Animation colour = animator.records().first().m_animation;
    EXPECT_EQ(colour.m_key, "kestrupAutomaticSnapBorderColor");
    EXPECT_EQ(colour.m_from.value<QColor>(), dockBorder);
    EXPECT_DOUBLE_EQ(colour.m_duration, 0.12);
    EXPECT_EQ(animator.records().last().m_animation.m_key, "kestrupAutomaticSnapBorderWidth");
    EXPECT_DOUBLE_EQ(animator.records().last().m_animation.m_from.toDouble(), 0.5);

    // Shown again on the same view: the border recorded first stays.
    controller.showAutomaticSnapBorderCue();
    ASSERT_EQ(controller.m_activeShelfAutomaticSnapBorderStates.size(), 1);
    EXPECT_EQ(controller.m_activeShelfAutomaticSnapBorderStates[0].m_borderColor, dockBorder);

    // Another look: the Dock-style view gets its border back first.
    const QColor opaqueBorder(255, 128, 0);
    opaque->setBorder(opaqueBorder, 2);
    opaque->show();
    dock->hide();
    controller.showAutomaticSnapBorderCue();
    animator.finishAll();
    EXPECT_EQ(dock->borderColor(), dockBorder);
    EXPECT_DOUBLE_EQ(dock->borderWidth(), 0.5);
    EXPECT_DOUBLE_EQ(opaque->borderWidth(), 2);
    EXPECT_EQ(opaque->borderColor().rgb(), QColor(255, 59, 48).rgb());

    controller.removeAutomaticSnapBorderCue();
    EXPECT_EQ(opaque->borderColor(), opaqueBorder);
    EXPECT_DOUBLE_EQ(opaque->borderWidth(), 2);
    EXPECT_TRUE(controller.m_activeShelfAutomaticSnapBorderStates.isEmpty());
    EXPECT_DOUBLE_EQ(controller.m_shelfAutomaticSnapBorderCueVisibleUntil, 0);
}

class FilesShelfPointerEntryTest : public ShelfPointerTest {};

TEST_F(FilesShelfPointerEntryTest, EnteringWakesTheShelfAndExpandsItOnlyAfterAQuietHalfSecond) {
    dispatch::VirtualClock& clock = virtualClock();
    FilesWindowController& controller = loadController();
    const auto expansions = [&] { return m_services->takeCalls().count("autoExpandShelfOnHover"); };

    controller.handleShelfMouseEntered();
    const QStringList calls = m_services->m_calls;
    EXPECT_EQ(calls.mid(0, 3),
              (QStringList{"resetInactivityTimer", "showShelfChromeButtons", "setLastActiveShelfWindow"}));
    EXPECT_TRUE(calls.contains("updateAreaInfoPills"));
    EXPECT_TRUE(controller.m_isFilesShelfHoveredForAreaInfoPills);
    clock.advance(0.49);
    EXPECT_EQ(expansions(), 0);
    clock.advance(0.01);
    EXPECT_EQ(expansions(), 1);

    // Coming in with the button held (a drag) cancels the pending one.
    controller.handleShelfMouseEntered();
    m_services->m_buttons = Qt::LeftButton;
    controller.handleShelfMouseEntered();
    clock.advance(1);
    EXPECT_EQ(expansions(), 0);
    m_services->m_buttons = Qt::NoButton;

    // No expansion while the shelf is being revealed or an icon is hovered.
    m_system.m_revealInProgress = true;
    controller.handleShelfMouseEntered();
    clock.advance(1);
    EXPECT_EQ(expansions(), 0);
    m_system.m_revealInProgress = false;
    controller.handleShelfMouseEntered();
    m_services->m_iconHover = true;
    controller.handleShelfMouseEntered();
    clock.advance(1);
    EXPECT_EQ(expansions(), 0);
}

TEST_F(FilesShelfPointerEntryTest, LeavingKeepsTheShelfOnItsOrnamentsInItsGraceZoneOrDuringADrag) {
    FilesWindowController& controller = loadController();
    const auto restore = qScopeGuard([] { resetRevealModuleValuesForTesting(); });
    m_system.m_pointer = QPointF(10, 10);
    const struct {
        const char* m_name;
        bool m_onOrnament;
        bool m_expanded;
        bool m_dragging;
        bool m_popover;
        std::optional<QRectF> m_grace;
        QStringList m_wanted;
        QStringList m_unwanted;
    } rows[] = {
        {"onto an area pill",
         true,
         true,
         false,
         false,
         {},
         {"showShelfChromeButtons"},
         {"resetHoverState(mouseExited(with:))", "removeExpandedWindow(None)"}},
        {"collapses",
         false,
         true,
         false,
         false,
         {},
         {"setIconHoverActive(false)", "resetHoverState(mouseExited(with:))", "closeHoverPreviewsAndPopovers",
          "removeExpandedWindow(None)", "updateShelfChromeVisibility"},
         {}},
        {"file drag",
         false,
         true,
         true,
         false,
         {},
         {"updateShelfChromeVisibility"},
         {"removeExpandedWindow(None)"}},
        {"popover",
         false,
         true,
         false,
         true,
         {},
         {"updateShelfChromeVisibility"},
         {"removeExpandedWindow(None)"}},
        {"not expanded",
         false,
         false,
         false,
         false,
         {},
         {"updateShelfChromeVisibility"},
         {"removeExpandedWindow(None)"}},
        {"grace zone",
         false,
         true,
         false,
         false,
         QRectF(0, 0, 600, 100),
         {"startExpandedHoverGraceTimer"},
         {"removeExpandedWindow(None)", "updateShelfChromeVisibility"}},
        {"outside the grace zone",
         false,
         true,
         false,
         false,
         QRectF(50, 50, 600, 100),
         {"removeExpandedWindow(None)"},
         {"startExpandedHoverGraceTimer"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_name);
        m_services->m_mouseInsideShelf = row.m_onOrnament;
        m_system.m_expanded = row.m_expanded;
        revealModuleValues().m_isDragging = row.m_dragging;
        m_services->m_popoverShown = row.m_popover;
        m_services->m_graceRect = row.m_grace;
        m_services->takeCalls();
        controller.handleShelfMouseExited();
        const QStringList calls = m_services->takeCalls();
        for (const QString& call : row.m_wanted)
            EXPECT_TRUE(calls.contains(call)) << call.toStdString();
        for (const QString& call : row.m_unwanted)
            EXPECT_FALSE(calls.contains(call)) << call.toStdString();
        EXPECT_EQ(controller.window()->cursor().shape(), Qt::ArrowCursor);
    }
}

} // namespace
} // namespace kestrup
