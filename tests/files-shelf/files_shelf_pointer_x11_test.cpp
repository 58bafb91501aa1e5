// The Files shelf's resize handle under a real pointer on the test display:
// xdotool presses near the right side of a bottom shelf, as a user would.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

::testing::AssertionResult xdotool(const QStringList& arguments) {
    const int status = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << " gave " << status;
}

class FilesShelfPointerX11 : public test::KestrupTest {
protected:
    void TearDown() override {
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("400")});
        KestrupTest::TearDown();
    }
};

TEST_F(FilesShelfPointerX11, APressNearTheRightSideOfABottomShelfShowsTheHorizontalResizeCursor) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    FilesWindowController controller(std::make_shared<FilesWindowServices>());
    controller.windowDidLoad();
    // 554 × 64, 5 above the bottom of the 1080-pixel screen: X gets (3, 1011).
    ASSERT_TRUE(controller.setShelfWindowFrame(QRectF(3, 5, 554, 64)));
    controller.window()->show();
    ASSERT_TRUE(test::waitUntil([&] { return controller.window()->isVisible(); }));
    ASSERT_TRUE(test::waitUntil([&] {
        return controller.window()->mapToGlobal(QPoint(0, 0)) == QPoint(3, 1011);
    })) << controller.window()->mapToGlobal(QPoint(0, 0)).y();

    // 3 pixels inside the right side, half-way up.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("554"),
                         QStringLiteral("1043")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    EXPECT_TRUE(test::waitUntil([&] { return controller.m_shelfMouseResizeState.has_value(); }));
    EXPECT_EQ(controller.window()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(controller.m_shelfMouseResizeState.value_or(FilesWindowController::ShelfMouseResizeState{})
                  .m_widthEdge,
              files_shelf::ShelfMouseResizeEdge::right);
    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("files-shelf-resize-press"));

    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(test::waitUntil([&] { return !controller.m_shelfMouseResizeState.has_value(); }));
    EXPECT_EQ(controller.window()->cursor().shape(), Qt::ArrowCursor);

    // Half-way along the shelf there is no handle: a press leaves it alone.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("280"),
                         QStringLiteral("1043")}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    test::processEvents();
    EXPECT_FALSE(controller.m_shelfMouseResizeState.has_value());
    EXPECT_EQ(controller.window()->cursor().shape(), Qt::ArrowCursor);
    controller.window()->hide();
}

} // namespace
} // namespace kestrup
