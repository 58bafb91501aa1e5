#include "app/items/icon_image_view.h"
#include "app/items/pointer_hover_guards.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/dispatch/dispatch.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_icon_outward_services.h"
#include "tests/support/recording_icon_shelf.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenu>

namespace kestrup {
namespace {

// A 64 × 64 icon of "Report.pdf" on a Files shelf view, the pointer resting
// on it, previews after the default 0.2 s, and the outward calls recorded.
class IconHoverSchedulingTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_saved = {settingValues().iconPreviewDelayInSecondsPref.get(),
                   settingValues().disableFilePreviewsPref.get(),
                   settingValues().navigateFoldersOnHoverInFilesShelfPref.get()};
        settingValues().iconPreviewDelayInSecondsPref.set(0.2);
        m_savedPointer = hoverguards::pointerLocationSource();
        hoverguards::pointerLocationSource() = [this] { return m_pointer; };
        m_savedButtons = IconImageView::pressedMouseButtonsSource();
        IconImageView::pressedMouseButtonsSource() = [this] { return m_buttons; };
        iconPreviewSuppression() = IconPreviewSuppression();
        resetRevealModuleValuesForTesting();
        iconviews::isMouseInsideIcon = false;
        iconviews::previewsTemporarilyDisabled = false;
        m_shelf.resize(400, 300);
        m_icon = addIcon(QStringLiteral("Report.pdf"), {100, 50});
    }
    void TearDown() override {
        hoverguards::pointerLocationSource() = m_savedPointer;
        IconImageView::pressedMouseButtonsSource() = m_savedButtons;
        settingValues().iconPreviewDelayInSecondsPref.set(std::get<0>(m_saved));
        settingValues().disableFilePreviewsPref.set(std::get<1>(m_saved));
        settingValues().navigateFoldersOnHoverInFilesShelfPref.set(std::get<2>(m_saved));
        iconPreviewSuppression() = IconPreviewSuppression();
        resetRevealModuleValuesForTesting();
        iconviews::isMouseInsideIcon = false;
        iconviews::previewsTemporarilyDisabled = false;
        KestrupTest::TearDown();
    }

    IconImageView* addIcon(const QString& name, QPoint at) {
        auto* icon = new IconImageView(&m_shelf);
        icon->setGeometry(at.x(), at.y(), 64, 64);
        icon->m_filesWindowController = &m_context;
        icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(name));
        m_context.m_icons.append(icon);
        return icon;
    }

    test::RecordingIconOutwardServices m_services;
    test::RecordingIconShelf m_context;
    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    QPointF m_pointer{132, 82};
    Qt::MouseButtons m_buttons = Qt::NoButton;
    std::tuple<double, bool, bool> m_saved;
    std::function<QPointF()> m_savedPointer;
    std::function<Qt::MouseButtons()> m_savedButtons;
};

TEST_F(IconHoverSchedulingTest, WithoutADelayThePreviewShowsDuringTheHoverStart) {
    settingValues().iconPreviewDelayInSecondsPref.set(0);
    test::DebugLogCapture log;
    m_icon->beginHover(false);
    EXPECT_EQ(m_services.shownPreviews(), QStringList{"showPreview"});
    EXPECT_FALSE(m_icon->m_previewDelayWorkItem.isValid());
    EXPECT_EQ(
        log.linesContaining("📅 IMMEDIATE preview (delay=0), previewsEnabled=true, file=Report.pdf").size(),
        1);
}

TEST_F(IconHoverSchedulingTest, LeavingAndComingBackShowsOnlyTheSecondHoversPreview) {
    test::DebugLogCapture log;
    m_icon->beginHover(false);
    const QUuid firstToken = m_icon->m_hoverToken;
    const quint64 firstGeneration = m_icon->m_previewGeneration;
    EXPECT_EQ(log.linesContaining("📅 SCHEDULING workItem: delay=0.2s, previewsEnabled=true, file=Report.pdf, "
                                  "isContextMenuActive=false")
                  .size(),
              1);
    virtualClock().advance(0.1);
    m_icon->mouseExited();
    virtualClock().advance(0.05);
    m_icon->beginHover(false);
    virtualClock().advance(0.19);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty()) << "the second hover waits its own delay";
    virtualClock().advance(0.01);
    ASSERT_EQ(m_services.shownPreviews(), QStringList{"showPreview"});
    EXPECT_EQ(m_services.m_calls.last().m_generation, m_icon->m_previewGeneration);

    // Work that still runs for the first hover shows nothing.
    m_icon->runHoverPreviewWorkItem(firstToken, firstGeneration, m_icon->m_associatedFileURL);
    EXPECT_EQ(log.linesContaining("⏸️ workItem BLOCKED: token mismatch, file=Report.pdf").size(), 1);
    EXPECT_EQ(m_services.shownPreviews().size(), 1);
}

TEST_F(IconHoverSchedulingTest, ArmedSuppressionDelaysThePreviewUntilThePointerMoves) {
    test::DebugLogCapture log;
    suppressIconPreviewsAfterClick(&m_shelf);
    virtualClock().advance(0.1);
    m_icon->beginHover(false);
    EXPECT_EQ(log.linesContaining(
                     "⏸️ preview delayed after shelf mutation: baseDelay=0.2s suppressionDelay=0.25s "
                     "finalDelay=0.25s file=Report.pdf")
                  .size(),
              1);
    virtualClock().advance(0.2);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());
    virtualClock().advance(0.05);
    EXPECT_EQ(m_services.shownPreviews(), QStringList{"showPreview"});

    // Moved more than 6 points from where it was armed: only the base delay.
    suppressIconPreviewsAfterClick(&m_shelf);
    m_pointer += QPointF(7, 0);
    log.clear();
    m_icon->beginHover(false);
    EXPECT_TRUE(log.linesContaining("after shelf mutation").isEmpty());
    EXPECT_EQ(log.linesContaining("delay=0.2s").size(), 1);
}

TEST_F(IconHoverSchedulingTest, DisabledPreviewsShowTheFileNameInstead) {
    const std::function<void(bool)> switches[] = {
        [this](bool on) { m_icon->m_forceDisablePreviewsForIcon = on; },
        [](bool on) { settingValues().disableFilePreviewsPref.set(on); },
        [](bool on) { iconviews::previewsTemporarilyDisabled = on; },
    };
    for (const auto& toggle : switches) {
        m_services.m_calls.clear();
        toggle(true);
        m_icon->beginHover(false);
        virtualClock().advance(0.2);
        EXPECT_EQ(m_services.shownPreviews(), QStringList{"showFileNamePopover"});
        toggle(false);
    }
}

TEST_F(IconHoverSchedulingTest, PointerEventsDoNothingWhileTheShelvesAreRevealed) {
    revealModuleValues().m_unhidingInProgress = true;
    const QPointF onIcon = m_icon->mapTo(&m_shelf, QPointF(32, 32));
    m_icon->mouseEntered(onIcon);
    m_icon->mouseMoved(onIcon);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
    EXPECT_FALSE(iconviews::isMouseInsideIcon);
    revealModuleValues().m_unhidingInProgress = false;
    m_icon->mouseEntered(onIcon);
    EXPECT_TRUE(m_icon->m_isHoveringIconView);
    revealModuleValues().m_unhidingInProgress = true;
    m_icon->mouseExited();
    EXPECT_TRUE(m_icon->m_isHoveringIconView) << "leaving is ignored too";
}

TEST_F(IconHoverSchedulingTest, DuringADragTheHoverLiftsButSchedulesNothing) {
    revealModuleValues().m_isDragging = true;
    m_icon->beginHover(false);
    EXPECT_TRUE(m_icon->m_isHoveringIconView);
    EXPECT_TRUE(m_context.m_hoverCalls.contains("cancelAutoExpandShelf"));
    EXPECT_FALSE(m_context.m_hoverCalls.contains("resetInactivityTimer"));
    EXPECT_FALSE(m_icon->m_previewDelayWorkItem.isValid());
    virtualClock().advance(1.0);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());
}

TEST_F(IconHoverSchedulingTest, HoveringAMissingFileReportsItAndPrunesTheShelf) {
    QFile::remove(m_icon->m_associatedFileURL.toLocalFile());
    m_icon->beginHover(false);
    EXPECT_TRUE(m_context.m_messages.isEmpty()) << "the prune waits for the pointer event to end";
    test::processEvents();
    ASSERT_EQ(m_context.m_messages.size(), 1);
    EXPECT_EQ(m_context.m_messages[0].m_text, "File not found on disk, removed.");
    EXPECT_DOUBLE_EQ(m_context.m_messages[0].m_seconds, 1.25);
    EXPECT_FALSE(m_context.m_messages[0].m_persistent);
    EXPECT_TRUE(m_context.m_hoverCalls.contains("removeNonExistentFiles:beginHover"));
    EXPECT_TRUE(m_context.m_hoverCalls.contains("addRecentlyModifiedNotes"));
    virtualClock().advance(1.0);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());
}

TEST_F(IconHoverSchedulingTest, AnIconRemovedWhileItsPreviewWaitsLeavesNothingBehind) {
    m_icon->beginHover(false);
    EXPECT_EQ(m_context.m_pillSuspensionCount, 1);
    m_context.m_icons.clear();
    delete m_icon;
    m_icon = nullptr;
    EXPECT_EQ(m_context.m_pillSuspensionCount, 0) << "the area pills come back";
    virtualClock().advance(1.0);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());
    const QList<test::RecordingIconOutwardServices::Call> monitors =
        m_services.callsNamed(QStringLiteral("removeLocalKeyMonitor"));
    EXPECT_EQ(monitors.size(), 1);
}

TEST_F(IconHoverSchedulingTest, EachHoveredIconHoldsTheAreaPillsBackOnce) {
    IconImageView* other = addIcon(QStringLiteral("Notes.txt"), {200, 50});
    m_icon->beginHover(false);
    m_icon->beginHover(false);
    other->beginHover(false);
    EXPECT_EQ(m_context.m_pillSuspensionCount, 2);
    m_icon->resetHoverState();
    m_icon->resetHoverState();
    EXPECT_EQ(m_context.m_pillSuspensionCount, 1);
    other->resetHoverState();
    EXPECT_EQ(m_context.m_pillSuspensionCount, 0);
}

TEST_F(IconHoverSchedulingTest, AMenuThatWentAwayUnnoticedIsClearedByTheNextMove) {
    m_icon->beginHover(false);
    m_icon->rightMouseDown();
    EXPECT_TRUE(m_icon->m_isContextMenuActive);
    virtualClock().advance(1.0);
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());

    // A button still held keeps the state.
    m_buttons = Qt::RightButton;
    m_icon->mouseMoved(m_icon->mapTo(&m_shelf, QPointF(32, 32)));
    EXPECT_TRUE(m_icon->m_isContextMenuActive);
    m_buttons = Qt::NoButton;
    m_icon->rightMouseUp();
    EXPECT_FALSE(m_icon->m_isContextMenuActive);
    EXPECT_FALSE(m_icon->m_isHoveringIconView);
}

TEST_F(IconHoverSchedulingTest, EnteringAFolderRightAfterAnotherIconsMenuOpensItsNavigatorAtOnce) {
    settingValues().navigateFoldersOnHoverInFilesShelfPref.set(true);
    QDir(home()).mkpath(QStringLiteral("Projects"));
    IconImageView* folder = addIcon(QStringLiteral("Projects/keep"), {200, 50});
    folder->m_associatedFileURL = QUrl::fromLocalFile(home() + QStringLiteral("/Projects"));
    QMenu menu;
    m_icon->installContextMenuLifecycleMonitor(&menu);
    menu.show();

    test::DebugLogCapture log;
    m_pointer = {232, 82};
    folder->mouseEntered(folder->mapTo(&m_shelf, QPointF(32, 32)));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(m_icon->m_activeContextMenu, nullptr);
    EXPECT_EQ(log.linesContaining("🔄 mouseEntered: closed context menu from different icon").size(), 1);
    EXPECT_EQ(m_services.shownPreviews(), QStringList{"showPreview"}) << "no delay";

    // A file keeps its delay after the same move.
    folder->mouseExited();
    m_icon->installContextMenuLifecycleMonitor(&menu);
    menu.show();
    IconImageView* file = addIcon(QStringLiteral("Plan.txt"), {300, 50});
    m_services.m_calls.clear();
    file->mouseEntered(file->mapTo(&m_shelf, QPointF(32, 32)));
    EXPECT_TRUE(m_services.shownPreviews().isEmpty());
    EXPECT_TRUE(file->m_previewDelayWorkItem.isValid());
}

} // namespace
} // namespace kestrup
