// The Files shelf on the test display (Xvfb, openbox): the pointer moved by
// xdotool over the shelf brings its header buttons in, and moving it away
// fades them out.

#include "app/files-shelf/files_window_controller.h"
#include "app/files-shelf/files_window_services.h"
#include "tests/support/kestrup_test.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;

::testing::AssertionResult xdotool(const QStringList& arguments) {
    const int status = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << " gave " << status;
}

::testing::AssertionResult movePointer(int x, int y) {
    return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

// The opacity a person sees the button at now.
double shownOpacity(const QWidget* button) {
    const auto* layer = qobject_cast<const QGraphicsOpacityEffect*>(button->graphicsEffect());
    return layer ? layer->opacity() : 1.0;
}

using FilesShelfHoverX11 = test::KestrupTest;

TEST_F(FilesShelfHoverX11, HoveringTheShelfShowsTheHeaderAndLeavingFadesIt) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(movePointer(1500, 400));
    FilesWindowController controller(std::make_shared<FilesWindowServices>());
    controller.windowDidLoad();
    // (3, 5) in the program's space: the bottom left of the screen.
    ASSERT_TRUE(controller.setShelfWindowFrame(QRectF(3, 5, 554, 64)));
    controller.window()->show();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return controller.window()->windowHandle() && controller.window()->windowHandle()->isExposed();
        },
        windowManagerSeconds));
    controller.addTrackingAreaToTheWindow();
    controller.updateShelfChromeVisibility();
    QWidget* buttons[] = {controller.m_addButton, controller.m_searchKestrupButton,
                          controller.m_clearKestrupButton};
    const auto allAt = [&](double opacity) {
        for (QWidget* button : buttons) {
            if (std::abs(shownOpacity(button) - opacity) > 0.001)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(test::waitUntil([&] { return allAt(0); })) << "the header starts faded with the pointer away";

    ASSERT_TRUE(movePointer(200, 1040));
    EXPECT_TRUE(test::waitUntil([&] { return allAt(1); })) << "hovering shows the header";
    test::saveArtefact(controller.window()->grab().toImage(),
                       QStringLiteral("files-shelf-hover-header-shown"));

    ASSERT_TRUE(movePointer(1500, 400));
    EXPECT_TRUE(test::waitUntil([&] { return allAt(0); })) << "leaving fades the header";
    test::saveArtefact(controller.window()->grab().toImage(),
                       QStringLiteral("files-shelf-hover-header-faded"));
}

} // namespace
} // namespace kestrup
