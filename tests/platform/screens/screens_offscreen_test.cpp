// The system's screens as Qt's offscreen platform makes them from
// two_screens.json: "Main" at Qt's origin, and "Side" (scale 2) to the right
// of it and above it. The platform lists the screens of its file by name and
// makes the first the primary.

#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>

namespace kestrup {
namespace {

class SystemScreensOffscreen : public test::KestrupTest {};

TEST_F(SystemScreensOffscreen, ListsQtsScreensInOrderWithFramesFlippedAroundThePrimary) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the screens file was not read";
    const QList<Screen> screens = Screens::shared().screens();
    ASSERT_EQ(screens.size(), 2);

    EXPECT_EQ(screens[0].m_localizedName, "Main");
    EXPECT_EQ(screens[0].m_screen, QGuiApplication::screens()[0]);
    EXPECT_EQ(screens[0].m_frame, QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(screens[0].m_visibleFrame, QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(screens[0].m_backingScaleFactor, 1.0);

    EXPECT_EQ(screens[1].m_localizedName, "Side");
    // Qt's top edge at y = -800 with 800 logical pixels of height: the
    // screen's bottom edge is the primary's top edge.
    EXPECT_EQ(screens[1].m_frame, QRectF(1920, 1080, 1280, 800));
    EXPECT_EQ(screens[1].m_backingScaleFactor, 2.0);
    EXPECT_EQ(Screens::shared().toQt(screens[1].m_frame), QRectF(QGuiApplication::screens()[1]->geometry()));
}

TEST_F(SystemScreensOffscreen, WithoutRandRNoScreenHasANumber) {
    const QList<Screen> screens = Screens::shared().screens();
    ASSERT_EQ(screens.size(), 2);
    for (const Screen& screen : screens)
        EXPECT_FALSE(screenNumber(screen).has_value()) << screen.m_localizedName.toStdString();
    EXPECT_FALSE(Screens::shared().mainDisplayNumber().has_value());
    // The pixel sizes come from the geometry and the scale.
    EXPECT_EQ(screens[1].m_pixelWidth, 2560);
    EXPECT_EQ(screens[1].m_pixelHeight, 1600);

    EXPECT_EQ(screenOrdinal(screens[1]), 2) << "found as the same screen";
    const QList<KestrupPhysicalScreenConfiguration::Display> displays = currentDisplayConfiguration(screens);
    ASSERT_EQ(displays.size(), 2);
    for (const auto& display : displays) {
        EXPECT_FALSE(display.m_id.has_value());
        EXPECT_EQ(display.m_pixelWidth, 0);
        EXPECT_FALSE(display.m_isMainDisplay);
    }
    EXPECT_EQ(displays[0].m_frame, QRectF(0, 0, 1920, 1080)) << "ordered by minimum x";
}

TEST_F(SystemScreensOffscreen, TheMainScreenIsThePrimaryWithoutAFocusedWindow) {
    const std::optional<Screen> main = Screens::shared().mainScreen();
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->m_screen, QGuiApplication::primaryScreen());
}

} // namespace
} // namespace kestrup
