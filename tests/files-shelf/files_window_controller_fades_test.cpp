#include "app/files-shelf/files_shelf_chrome_button_layout.h"
#include "app/foundation/views/dock_separator.h"
#include "tests/files-shelf/files_shelf_chrome_fixture.h"

#include <QBoxLayout>
#include <QGraphicsBlurEffect>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using test::FilesShelfChromeTest;
using test::RecordingAnimator;

using FilesShelfFadesTest = FilesShelfChromeTest;

TEST_F(FilesShelfFadesTest, AFadeAnimatesTheLayerOnlyWhenItIsAwayFromItsTarget) {
    QWidget view;
    FilesWindowController::setLayerOpacity(&view, 0.0005);
    m_animator.setCompletesImmediately(false);

    FilesWindowController& controller = load();
    controller.fadeShelfChromeButton(&view, false);
    EXPECT_TRUE(m_animator.records().isEmpty());

    controller.fadeShelfChromeButton(&view, true);
    const QList<Animation> fadeIn = m_animator.animationsOf(view.graphicsEffect(), QStringLiteral("fadeIn"));
    ASSERT_EQ(fadeIn.size(), 1);
    EXPECT_EQ(fadeIn[0].m_property, "opacity");
    EXPECT_DOUBLE_EQ(fadeIn[0].m_from.toDouble(), 0.0005);
    EXPECT_DOUBLE_EQ(fadeIn[0].m_to.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(fadeIn[0].m_duration, 0.75);
    // Already heading for 1: a second fade in restarts nothing.
    controller.fadeShelfChromeButton(&view, true);
    EXPECT_EQ(m_animator.records().size(), 1);

    // With the idle hiding off, a faded control stays faintly visible.
    settingValues().shelfChromeHideWhenIdlePref.set(false);
    controller.fadeShelfChromeButton(&view, false);
    const QList<Animation> fadeOut =
        m_animator.animationsOf(view.graphicsEffect(), QStringLiteral("fadeOut"));
    ASSERT_EQ(fadeOut.size(), 1);
    EXPECT_DOUBLE_EQ(fadeOut[0].m_from.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(fadeOut[0].m_to.toDouble(), 0.1);
    m_animator.finishAll();
    EXPECT_DOUBLE_EQ(FilesWindowController::layerOpacity(&view).value_or(-1), 0.1);

    // A view painted through another effect has no layer to fade.
    QWidget blurred;
    blurred.setGraphicsEffect(new QGraphicsBlurEffect(&blurred));
    controller.fadeShelfChromeButton(&blurred, false);
    EXPECT_EQ(FilesWindowController::layerOpacity(&blurred), std::nullopt);
    EXPECT_EQ(m_animator.records().size(), 2);
}

class FilesShelfSeparatorRestoreTest : public FilesShelfChromeTest {
protected:
    DockSeparatorView* separator(QWidget* parent, int height, bool shown) {
        auto* view = new DockSeparatorView(parent);
        view->setGeometry(0, 0, 40, height);
        view->setAlpha(0.3);
        view->setVisible(shown);
        return view;
    }
};

TEST_F(FilesShelfSeparatorRestoreTest, SeparatorsComeBackAsTheLastLayoutPlacedThem) {
    FilesWindowController& controller = load();
    QWidget* container = controller.activeThemeView();
    DockSeparatorView* notes = separator(container, 1, false);
    DockSeparatorView* main = separator(container, 1, false);
    DockSeparatorView* area1 = separator(container, 1, false);
    DockSeparatorView* area2 = separator(container, 1, true);
    DockSeparatorView* flat = separator(container, 0, true);
    DockSeparatorView* loose = separator(nullptr, 1, false);
    controller.m_notesFilesSeparatorView = notes;
    controller.m_separatorView = main;
    controller.m_filesAreaSeparatorViews = {{1, area1}, {2, area2}, {3, flat}, {4, loose}};
    controller.m_notesFilesSeparatorParticipatedInLastLayout = true;
    controller.m_filesAreaSeparatorsParticipatedInLastLayout = {1, 3, 4};

    // Nothing moves while the drag zoom is on, nor during a drag.
    m_services->m_dragZoom = true;
    controller.restoreSeparatorVisibility();
    m_services->m_dragZoom = false;
    m_services->m_dragging = true;
    controller.restoreSeparatorVisibility();
    m_services->m_dragging = false;
    for (DockSeparatorView* view : {notes, main, area1})
        EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(area2->isHidden());

    controller.restoreSeparatorVisibility();
    for (DockSeparatorView* view : {notes, main, area1}) {
        EXPECT_FALSE(view->isHidden());
        EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    }
    EXPECT_TRUE(area2->isHidden()); // its area took no part
    EXPECT_FALSE(flat->isHidden()); // no height: left as it was
    EXPECT_DOUBLE_EQ(flat->alpha(), 0.3);
    EXPECT_TRUE(loose->isHidden());                 // outside the view tree: left as it was
    EXPECT_EQ(container->children().last(), area1); // brought in front of its siblings
    delete loose;
}

TEST_F(FilesShelfFadesTest, DropZoneRowsAreMadeForEachIndexOfTheRange) {
    QWidget container;
    auto* stack = new QVBoxLayout(&container);
    const QList<QWidget*> rows = FilesWindowController::makeDropZoneRowStackViews(2, 5, &container, 6);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(stack->itemAt(i)->widget(), rows[i]);
        auto* row = qobject_cast<QHBoxLayout*>(rows[i]->layout());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->spacing(), 6);
    }
    EXPECT_TRUE(FilesWindowController::makeDropZoneRowStackViews(4, 4, &container, 6).isEmpty());
}

TEST_F(FilesShelfFadesTest, DroppingAViewsRulesLeavesTheOtherButtonsPlaced) {
    QWidget content;
    content.resize(300, 60);
    auto* placed = new QToolButton(&content);
    auto* other = new QToolButton(&content);
    ShelfChromeButtonAnchors& anchors = ShelfChromeButtonAnchors::of(&content);
    ShelfChromeAnchorRule rule;
    rule.m_horizontalConstant = 10;
    anchors.activate(placed, rule);
    anchors.activate(other, rule);
    FilesWindowController::deactivateConstraintsReferencingView(placed);
    EXPECT_EQ(anchors.ruleOf(placed), std::nullopt);
    EXPECT_NE(anchors.ruleOf(other), std::nullopt);
    // The content view itself loses the rules that tie its buttons to it.
    FilesWindowController::deactivateConstraintsReferencingView(&content);
    EXPECT_EQ(anchors.ruleOf(other), std::nullopt);
}

} // namespace
} // namespace kestrup
