// The system's screens on the test display (Xvfb, one 1920×1080 output,
// openbox): RandR gives the screen its number and pixel size.

#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>

namespace kestrup {
namespace {

class SystemScreensX11 : public test::KestrupTest {};

TEST_F(SystemScreensX11, TheOutputGivesTheNumberPixelSizeAndMainDisplay) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QList<Screen> screens = Screens::shared().screens();
    ASSERT_EQ(screens.size(), 1);
    const Screen& screen = screens[0];
    EXPECT_EQ(screen.m_frame, QRectF(0, 0, 1920, 1080));
    EXPECT_TRUE(screen.m_frame.contains(screen.m_visibleFrame));
    ASSERT_TRUE(screenNumber(screen).has_value())
        << "RandR output of " << screen.m_localizedName.toStdString();
    EXPECT_EQ(Screens::shared().mainDisplayNumber(), screenNumber(screen));
    EXPECT_EQ(screen.m_pixelWidth, 1920);
    EXPECT_EQ(screen.m_pixelHeight, 1080);

    const QList<KestrupPhysicalScreenConfiguration::Display> displays = currentDisplayConfiguration(screens);
    ASSERT_EQ(displays.size(), 1);
    EXPECT_TRUE(displays[0].m_isMainDisplay);
    EXPECT_EQ(displays[0].m_pixelWidth, 1920);
}

} // namespace
} // namespace kestrup
