#include "platform/dispatch/dispatch.h"
#include "tests/files-shelf/files_shelf_chrome_fixture.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfChromeTest;

using FilesShelfHoverTest = FilesShelfChromeTest;

// The shelf stands at (100, 0), 554 × 64: these points are on it and off it.
const QPointF onShelf(300, 30);
const QPointF offShelf(1500, 700);

TEST_F(FilesShelfHoverTest, TheTrackingAreaIsKeptWithinHalfAPointOnTheSameEdge) {
    FilesWindowController& controller = load();
    controller.addTrackingAreaToTheWindow();
    const QPointer<QObject> first = controller.m_existingTrackingArea;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(controller.installedTrackingRect(), QRectF(0, 0, 554, 64));

    controller.setShelfWindowFrame(QRectF(100, 0, 554.4, 64));
    controller.addTrackingAreaToTheWindow();
    EXPECT_EQ(controller.m_existingTrackingArea.data(), first.data());

    controller.setShelfWindowFrame(QRectF(100, 0, 554.6, 64));
    controller.addTrackingAreaToTheWindow();
    EXPECT_TRUE(first.isNull()) << "replaced";
    const QPointer<QObject> second = controller.m_existingTrackingArea;

    m_services->m_edge = QStringLiteral("Left");
    controller.addTrackingAreaToTheWindow();
    EXPECT_TRUE(second.isNull()) << "replaced for another edge";
    EXPECT_EQ(controller.m_existingTrackingAreaShelfEdge, QStringLiteral("Left"));

    controller.removeShelfTrackingArea();
    EXPECT_EQ(controller.m_existingTrackingArea, nullptr);
    EXPECT_EQ(controller.m_existingTrackingAreaRect, std::nullopt);
}

TEST_F(FilesShelfHoverTest, AnExpandedSideShelfBesideItsDockTracksAMarginMore) {
    FilesWindowController& controller = load();
    m_system.m_expanded = true;
    const struct {
        const char* m_edge;
        DockPosition m_dock;
        QRectF m_rect;
    } rows[] = {
        {"Left", DockPosition::left, QRectF(0, 0, 569, 64)},
        {"Right", DockPosition::right, QRectF(-15, 0, 569, 64)},
        {"Bottom", DockPosition::bottom, QRectF(0, 0, 554, 64)},
        {"Left", DockPosition::bottom, QRectF(0, 0, 554, 64)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_edge);
        m_services->m_edge = QString::fromLatin1(row.m_edge);
        m_system.m_dock = row.m_dock;
        controller.removeShelfTrackingArea();
        controller.addTrackingAreaToTheWindow();
        EXPECT_EQ(controller.installedTrackingRect(), row.m_rect);
    }
}

TEST_F(FilesShelfHoverTest, InfoPillsAndTheShelfsOwnShownPopoversCountAsInside) {
    FilesWindowController& controller = load();
    QWidget pill;
    pill.setGeometry(QRect(700, 990, 80, 20)); // (700, 70) to (780, 90) in the program's space
    controller.m_filesAreaInfoPillWindows.insert(0, &pill);
    QWidget popover;
    popover.setGeometry(QRect(300, 700, 200, 200)); // (300, 180) to (500, 380)
    QWidget foreign;
    foreign.setGeometry(QRect(1000, 700, 200, 200));
    controller.m_filesShelfSearchPopover = &popover;
    controller.m_activePopovers = {&popover, &foreign};

    const struct {
        QPointF m_pointer;
        bool m_pillShown;
        bool m_popoversShown;
        bool m_inside;
    } rows[] = {
        {onShelf, false, false, true},
        {QPointF(740, 80), true, false, true},
        {QPointF(740, 80), false, false, false}, // a hidden pill
        {QPointF(400, 300), false, true, true},
        {QPointF(400, 300), false, false, false},
        {QPointF(1100, 300), false, true, false}, // not the shelf's own
        {offShelf, true, true, false},
    };
    for (const auto& row : rows) {
        m_system.m_pointer = row.m_pointer;
        pill.setVisible(row.m_pillShown);
        popover.setVisible(row.m_popoversShown);
        foreign.setVisible(row.m_popoversShown);
        EXPECT_EQ(controller.isMouseInsideShelf(), row.m_inside)
            << row.m_pointer.x() << "," << row.m_pointer.y();
    }
    EXPECT_EQ(controller.shownShelfPopoverWindows(), QList<QWidget*>{&popover});
}

TEST_F(FilesShelfHoverTest, TheHeaderShowsWithThePointerAndFadesWhenItLeaves) {
    FilesWindowController& controller = load();
    QWidget* buttons[] = {controller.m_addButton, controller.m_searchKestrupButton,
                          controller.m_expandKestrupButton, controller.m_clearKestrupButton};

    m_system.m_pointer = onShelf;
    controller.updateShelfChromeVisibility();
    for (QWidget* button : buttons)
        EXPECT_EQ(FilesWindowController::layerOpacity(button), 1.0);
    EXPECT_TRUE(controller.m_refreshKestrupButton->isHidden());
    EXPECT_FALSE(controller.m_filesShelfPagingControlsDimmed);

    m_animator.clear();
    m_system.m_pointer = offShelf;
    controller.updateShelfChromeVisibility();
    for (QWidget* button : buttons) {
        EXPECT_EQ(fadesOf(button), QStringList{"fadeOut"});
        EXPECT_EQ(FilesWindowController::layerOpacity(button), 0.0);
    }
    EXPECT_TRUE(controller.m_filesShelfPagingControlsDimmed);

    m_animator.clear();
    m_system.m_pointer = onShelf;
    controller.updateShelfChromeVisibility();
    for (QWidget* button : buttons)
        EXPECT_EQ(fadesOf(button), QStringList{"fadeIn"});

    // Under hide mode the whole shelf goes; its buttons are left as they are.
    m_animator.clear();
    m_services->m_hideModeDecision = true;
    m_system.m_pointer = offShelf;
    controller.updateShelfChromeVisibility();
    for (QWidget* button : buttons)
        EXPECT_TRUE(fadesOf(button).isEmpty());

    // Nothing changes while the multi-selection actions popover shows.
    m_services->m_hideModeDecision = false;
    m_services->m_multiSelectionPopoverShown = true;
    controller.updateShelfChromeVisibility();
    for (QWidget* button : buttons)
        EXPECT_EQ(FilesWindowController::layerOpacity(button), 1.0);
}

TEST_F(FilesShelfHoverTest, RestingOnTheExpandButtonExpandsAfterAFifthOfASecond) {
    settingValues().filesExpandShelfOnMouseHoverPref.set(true);
    auto& clock = virtualClock();
    FilesWindowController& controller = load();
    QWidget* expand = controller.m_expandKestrupButton;
    expand->show();
    const QPointF onButton =
        QRectF(expand->mapTo(controller.contentView(), QPoint(0, 0)), expand->size()).center();

    const struct {
        const char* m_name;
        Qt::MouseButtons m_buttonsAtMove;
        Qt::MouseButtons m_buttonsLater;
        bool m_iconHover;
        bool m_expands;
    } rows[] = {
        {"resting", Qt::NoButton, Qt::NoButton, false, true},
        {"pressed while moving", Qt::LeftButton, Qt::NoButton, false, false},
        {"pressed before it ran", Qt::NoButton, Qt::LeftButton, false, false},
        {"an icon hovered", Qt::NoButton, Qt::NoButton, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_name);
        m_services->m_buttons = row.m_buttonsAtMove;
        m_services->m_iconHover = row.m_iconHover;
        controller.mouseMoved(onButton);
        m_services->m_buttons = row.m_buttonsLater;
        clock.advance(0.19);
        EXPECT_FALSE(m_services->takeCalls().contains("applyExpandedWindow"));
        clock.advance(0.02);
        EXPECT_EQ(m_services->takeCalls().contains("applyExpandedWindow"), row.m_expands);
    }
    // Elsewhere on the shelf nothing is scheduled.
    m_services->m_buttons = Qt::NoButton;
    m_services->m_iconHover = false;
    controller.mouseMoved(QPointF(5, 5));
    clock.advance(1);
    EXPECT_FALSE(m_services->takeCalls().contains("applyExpandedWindow"));
}

TEST_F(FilesShelfHoverTest, PagingHoverExpandFallsBackToTheExpandedWindow) {
    settingValues().shelfHoverExpandModePref.set(QStringLiteral("paginationExpand"));
    FilesWindowController& controller = load();
    controller.m_expandKestrupButton->show();
    controller.expandShelfOnMouseHover();
    EXPECT_EQ(m_services->takeCalls(), QStringList{"applyExpandedWindow"});
    m_services->m_pagingSectionToExpand = true;
    controller.expandShelfOnMouseHover();
    EXPECT_EQ(m_services->takeCalls(), QStringList{"expandFilesShelfPaging(mouseHoverAutoExpand)"});
    // The enter check holds back during a drag.
    settingValues().filesExpandShelfOnMouseHoverPref.set(true);
    m_services->m_dragging = true;
    controller.autoExpandShelfOnHover();
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
}

TEST_F(FilesShelfHoverTest, TheGraceZoneKeepsAnExpandedShelfOpenUntilThePointerLeavesIt) {
    auto& clock = virtualClock();
    FilesWindowController& controller = load();
    EXPECT_EQ(controller.expandedHoverGraceZone(), std::nullopt); // not expanded
    m_system.m_expanded = true;
    // Above an expanded bottom shelf, 15 points up.
    EXPECT_EQ(controller.expandedHoverGraceZone(), QRectF(100, 0, 554, 79));
    m_services->m_edge = QStringLiteral("Left");
    m_system.m_dock = DockPosition::left;
    EXPECT_EQ(controller.expandedHoverGraceZone(), QRectF(100, 0, 569, 64));
    m_services->m_edge = QStringLiteral("Bottom");
    m_system.m_dock = DockPosition::bottom;

    // Leaving into the zone starts the timer; a drag holds the shelf open.
    m_system.m_pointer = QPointF(300, 70);
    controller.startExpandedHoverGraceTimer();
    EXPECT_TRUE(controller.isMouseInExpandedHoverRegion());
    m_services->m_dragging = true;
    m_system.m_pointer = offShelf;
    clock.advance(0.5);
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
    m_services->m_dragging = false;
    clock.advance(0.06);
    EXPECT_EQ(m_services->takeCalls(), QStringList{"removeExpandedWindow(hover grace zone)"});
    clock.advance(0.5);
    EXPECT_TRUE(m_services->takeCalls().isEmpty()); // the timer stopped

    // Outside the zone no timer starts at all.
    controller.startExpandedHoverGraceTimer();
    clock.advance(0.5);
    EXPECT_TRUE(m_services->takeCalls().isEmpty());
}

TEST_F(FilesShelfHoverTest, HoverEnterRefitsOnlyWhenNothingHoldsTheShelf) {
    FilesWindowController& controller = load();
    EXPECT_TRUE(controller.shouldAdjustShelfOnHoverEnter());
    m_services->m_hideModeDecision = true;
    EXPECT_FALSE(controller.shouldAdjustShelfOnHoverEnter());
    m_system.m_screensChanged = true;
    EXPECT_TRUE(controller.shouldAdjustShelfOnHoverEnter());
    m_system.m_revealInProgress = true;
    EXPECT_FALSE(controller.shouldAdjustShelfOnHoverEnter());
    // Without the delegate's answer the flags decide.
    m_system.m_revealInProgress = false;
    m_system.m_screensChanged = false;
    m_services->m_hideModeDecision = std::nullopt;
    m_system.m_dockHidden = true;
    EXPECT_FALSE(controller.shouldAdjustShelfOnHoverEnter());
}

TEST_F(FilesShelfHoverTest, WakeRepairReinstallsTheAreaAndBringsTheChromeBackUnderThePointer) {
    FilesWindowController& controller = load();
    controller.window()->show();
    controller.setShelfWindowFrame(QRectF(100, 0, 554, 64));
    controller.addTrackingAreaToTheWindow();
    m_system.m_pointer = offShelf;
    controller.updateShelfChromeVisibility();
    ASSERT_EQ(FilesWindowController::layerOpacity(controller.m_addButton), 0.0);
    const QPointer<QObject> before = controller.m_existingTrackingArea;
    m_services->takeCalls();

    controller.repairInteractionAfterWake(QStringLiteral("logind"));
    EXPECT_TRUE(before.isNull()) << "installed afresh";
    EXPECT_FALSE(m_services->takeCalls().contains("resetInactivityTimer"));
    EXPECT_EQ(FilesWindowController::layerOpacity(controller.m_addButton), 0.0);

    // The pointer was on the shelf before the shelf moved back.
    m_system.m_pointer = QPointF(controller.shelfWindowFrame().center());
    controller.repairInteractionAfterWake(QStringLiteral("logind"));
    EXPECT_TRUE(m_services->takeCalls().contains("resetInactivityTimer"));
    EXPECT_EQ(FilesWindowController::layerOpacity(controller.m_addButton), 1.0);
}

} // namespace
} // namespace kestrup
