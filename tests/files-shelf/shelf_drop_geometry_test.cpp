// Where dragged shelf items land, which folders may take them, whether a
// drop moves or copies, and paging steps from scrolls.

#include "app/files-shelf/shelf_drop_geometry.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/input/drag_modifiers.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <limits>

namespace kestrup {
namespace {

const QUrl A(QStringLiteral("file:///A")), B(QStringLiteral("file:///B")), C(QStringLiteral("file:///C")),
    X(QStringLiteral("file:///X"));

// Icons A, B, C side by side (Bottom) or stacked from the top (Left/Right),
// in the reference view's y-up space, 50 points each.
QList<DropIconFrame> row() {
    return {{A, QRectF(0, 0, 50, 50)}, {B, QRectF(50, 0, 50, 50)}, {C, QRectF(100, 0, 50, 50)}};
}
QList<DropIconFrame> column() {
    return {{A, QRectF(0, 100, 50, 50)}, {B, QRectF(0, 50, 50, 50)}, {C, QRectF(0, 0, 50, 50)}};
}

TEST(InternalDrop, PutsDraggedItemsBeforeTheFirstIconThePointLiesBefore) {
    struct Case {
        const char* label;
        QList<DropIconFrame> icons;
        QSet<QUrl> dragged;
        QPointF point;
        bool vertical;
        bool newestOnRight;
        std::optional<QList<QUrl>> order;
    };
    const QList<Case> cases = {
        {"left of A's middle", row(), {B}, {20, 25}, false, false, QList<QUrl>{B, A, C}},
        {"right of C's middle", row(), {B}, {140, 25}, false, false, QList<QUrl>{A, C, B}},
        {"between A and C", row(), {C}, {60, 25}, false, false, QList<QUrl>{A, C, B}},
        {"above A's middle on a side shelf", column(), {C}, {25, 140}, true, false, QList<QUrl>{C, A, B}},
        {"below everything on a side shelf", column(), {A}, {25, 5}, true, false, QList<QUrl>{B, C, A}},
        {"nothing dragged is in the order", row(), {X}, {20, 25}, false, false, std::nullopt},
        {"a point that is not a number lands at the end",
         row(),
         {A},
         {std::numeric_limits<double>::quiet_NaN(), 25},
         false,
         false,
         QList<QUrl>{B, C, A}},
        // The order runs the other way on screen: [C, B, A] is shown A, B, C.
        {"newest on the right reverses and back", row(), {B}, {20, 25}, false, true, QList<QUrl>{C, A, B}},
    };
    for (const Case& c : cases) {
        const QList<QUrl> order = c.newestOnRight ? QList<QUrl>{C, B, A} : QList<QUrl>{A, B, C};
        EXPECT_EQ(
            reorderedURLsForInternalDrop(order, c.dragged, c.icons, c.point, c.vertical, c.newestOnRight),
            c.order)
            << c.label;
    }
    EXPECT_EQ(internalDropInsertionIndex(row(), {B}, {A, B, C}, {20, 25}, false), 0);
    EXPECT_EQ(internalDropInsertionIndex(row(), {B}, {A, B, C}, {140, 25}, false), 3);
    EXPECT_EQ(internalDropInsertionIndex(row(), {A, B, C}, {A, B, C}, {20, 25}, false), 3) << "no candidates";
    EXPECT_EQ(internalDropInsertionIndex(row(), {B}, {C}, {20, 25}, false), 0)
        << "landing place not in order";
}

class DropGeometryFiles : public test::KestrupTest {
protected:
    void TearDown() override {
        input::setKeyboardModifiersForTesting(std::nullopt);
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(home() + "/" + relative); }
};

TEST_F(DropGeometryFiles, ConvertsIconsIntoTheReferenceViewWithYUp) {
    QWidget reference;
    reference.resize(300, 100);
    IconImageView icon(&reference);
    icon.setGeometry(10, 20, 50, 30);
    icon.m_associatedFileURL = A;
    const QList<DropIconFrame> frames = iconFramesInReferenceView({&icon, nullptr}, &reference);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].m_url, A);
    EXPECT_EQ(frames[0].m_frame, QRectF(10, 50, 50, 30));
}

TEST_F(DropGeometryFiles, RefusesFoldersThatAreOrLieInsideTheDraggedItems) {
    QDir().mkpath(home() + "/Dragged/Inside");
    QDir().mkpath(home() + "/Target");
    writeFile("file.txt");
    QFile::link(home() + "/Dragged", home() + "/Link");
    struct Case {
        const char* label;
        QUrl folder;
        QList<QUrl> items;
        bool valid;
    };
    const QList<Case> cases = {
        {"a folder beside the items", url("Target"), {url("Dragged"), url("file.txt")}, true},
        {"one of the items", url("Dragged"), {url("file.txt"), url("Dragged")}, false},
        {"inside a dragged folder", url("Dragged/Inside"), {url("Dragged")}, false},
        {"an item named through a link", url("Link"), {url("Dragged")}, false},
        {"another letter case is another folder", url("Target"), {url("target")}, true},
        {"no items", url("Target"), {}, false},
        {"a file", url("file.txt"), {url("Dragged")}, false},
        {"a folder that does not exist", url("Gone"), {url("file.txt")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidFolderMoveDestination(c.folder, c.items), c.valid) << c.label;

    EXPECT_TRUE(isWithinFolder(url("Dragged/Inside/x"), url("Dragged")));
    EXPECT_TRUE(isWithinFolder(url("Dragged"), url("Dragged"))) << "a folder lies within itself";
    EXPECT_FALSE(isWithinFolder(url("DraggedMore/x"), url("Dragged")));
    EXPECT_FALSE(isWithinFolder(url("dragged/Inside"), url("Dragged"))) << "letter case counts";
}

TEST_F(DropGeometryFiles, MovesOrCopiesByTheMoveKeyAndTheSettings) {
    struct Case {
        const char* label;
        QList<QUrl> urls;
        Qt::KeyboardModifiers keys;
        bool moveOnDragIn;
        bool moveOriginal;
        bool moves;
    };
    const QUrl app = url("Tool.desktop");
    const QUrl upperApp = url("Tool.DESKTOP");
    const QUrl doc = url("doc.pdf");
    const QList<Case> cases = {
        {"nothing dropped", {}, Qt::ShiftModifier, true, true, false},
        {"only applications, move key held", {app, upperApp}, Qt::ShiftModifier, true, true, false},
        {"the move key is Shift", {doc}, Qt::ShiftModifier, false, false, true},
        {"Ctrl is the copy key", {doc}, Qt::ControlModifier, false, false, false},
        {"an application with a file", {app, doc}, Qt::ShiftModifier, false, false, true},
        {"move on drag in", {doc}, Qt::NoModifier, true, false, true},
        {"move the original", {doc}, Qt::NoModifier, false, true, true},
        {"no key, no setting", {doc}, Qt::NoModifier, false, false, false},
    };
    for (const Case& c : cases) {
        input::setKeyboardModifiersForTesting(c.keys);
        settingValues().MoveFilesOnDragInPref.set(c.moveOnDragIn);
        settingValues().moveOriginalItemToShelfPref.set(c.moveOriginal);
        EXPECT_EQ(shouldMoveDroppedItems(c.urls), c.moves) << c.label;
    }
    EXPECT_EQ(input::dragModifiers(Qt::AltModifier), (input::DragModifiers{false, false, true}));
}

TEST(PagingScroll, StepsOnlyAlongTheShelfsPagingDirection) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* edge;
        double dx, dy;
        std::optional<double> step;
    };
    for (const Case& c : {Case{"Left", 5, 1, std::nullopt}, Case{"Left", 1, 5, 5}, Case{"Right", 1, 5, -5},
                          Case{"Bottom", 5, 5, -5}, Case{"Bottom", 1, 5, std::nullopt}, Case{"Top", 5, 5, 5},
                          Case{"Top", 1, 5, -5}, Case{"Bottom", nan, 1, std::nullopt},
                          Case{"Left", 1, infinity, std::nullopt}})
        EXPECT_EQ(pagingScrollDelta(QString::fromLatin1(c.edge), c.dx, c.dy), c.step)
            << c.edge << " " << c.dx << " " << c.dy;
}

TEST_F(DropGeometryFiles, TellsAScrollViewAtItsEdges) {
    QScrollArea area;
    EXPECT_TRUE(isScrollViewAtEdge(&area, 1)) << "no document view";
    area.resize(100, 100);
    auto* document = new QWidget;
    document->resize(80, 400);
    area.setWidget(document);
    area.show();
    const int maximum = area.verticalScrollBar()->maximum();
    ASSERT_GT(maximum, 10);
    area.verticalScrollBar()->setValue(1);
    EXPECT_TRUE(isScrollViewAtEdge(&area, -1)) << "1 point from the top";
    EXPECT_FALSE(isScrollViewAtEdge(&area, 1));
    area.verticalScrollBar()->setValue(maximum - 1);
    EXPECT_TRUE(isScrollViewAtEdge(&area, 1));
    EXPECT_FALSE(isScrollViewAtEdge(&area, 0));
}

} // namespace
} // namespace kestrup
