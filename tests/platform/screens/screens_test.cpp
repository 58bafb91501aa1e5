#include "platform/screens/display_configuration.h"
#include "platform/screens/screens.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>

#include <cmath>
#include <limits>

// Readable failures: found by argument-dependent lookup, so each lives in its
// type's namespace.
static void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace kestrup {

using Display = KestrupPhysicalScreenConfiguration::Display;
using test::FakeSystemScreens;

static void PrintTo(const KestrupPhysicalScreenConfiguration::Display& display, std::ostream* out) {
    *out << "{id:" << (display.m_id ? std::to_string(*display.m_id) : "nil") << " frame:";
    ::PrintTo(display.m_frame, out);
    *out << " scale:" << display.m_backingScaleFactor << " pixels:" << display.m_pixelWidth << "x"
         << display.m_pixelHeight << " main:" << display.m_isMainDisplay << "}";
}

namespace {

// --- coordinates -------------------------------------------------------------------

struct ConversionCase {
    const char* name;
    QRectF primary; // Qt's geometry of the primary screen
    QRectF qt;
    QRectF converted;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class CoordinateConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CoordinateConversion, FlipsAroundThePrimaryScreenBothWays) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(rectFromQt(c.qt, c.primary), c.converted);
    EXPECT_EQ(rectToQt(c.converted, c.primary), c.qt);
    EXPECT_EQ(pointFromQt(c.qt.topLeft(), c.primary), QPointF(c.converted.left(), c.converted.bottom()))
        << "Qt's top-left corner is the top-left corner, which lies at the rectangle's maximum y";
    EXPECT_EQ(pointToQt(QPointF(c.converted.left(), c.converted.bottom()), c.primary), c.qt.topLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CoordinateConversion,
    ::testing::Values(
        ConversionCase{"the primary itself", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        ConversionCase{"a window at the top", {0, 0, 1920, 1080}, {100, 0, 300, 200}, {100, 880, 300, 200}},
        ConversionCase{"a window at the bottom", {0, 0, 1920, 1080}, {0, 1000, 50, 80}, {0, 0, 50, 80}},
        ConversionCase{
            "a screen above and right", {0, 0, 1920, 1080}, {1920, -800, 1280, 800}, {1920, 1080, 1280, 800}},
        ConversionCase{"a screen below and left",
                       {0, 0, 1920, 1080},
                       {-1440, 1080, 1440, 900},
                       {-1440, -900, 1440, 900}},
        ConversionCase{"a primary away from the origin",
                       {1280, 200, 1920, 1080},
                       {1280, 200, 1920, 1080},
                       {0, 0, 1920, 1080}},
        ConversionCase{"beside a primary away from the origin",
                       {1280, 200, 1920, 1080},
                       {0, 0, 1280, 1024},
                       {-1280, 256, 1280, 1024}},
        ConversionCase{
            "fractions off screen", {0, 0, 1512, 982}, {-20.5, 990.25, 10.5, 4}, {-20.5, -12.25, 10.5, 4}}),
    test::namedByLabel);

// --- names and placeholders --------------------------------------------------------

TEST(ScreenNames, ModelWithItsMakerElseTheOutputName) {
    EXPECT_EQ(localizedScreenName("Dell Inc.", "DELL U2720Q", "DP-1"), "DELL U2720Q");
    EXPECT_EQ(localizedScreenName("Lenovo Group Limited", "T27h-20", "DP-2"), "Lenovo Group Limited T27h-20");
    EXPECT_EQ(localizedScreenName("", "Studio Display", "DP-3"), "Studio Display");
    EXPECT_EQ(localizedScreenName("Dell Inc.", "", "HDMI-A-0"), "HDMI-A-0");
    EXPECT_EQ(localizedScreenName("", " ", "screen"), "screen");
}

TEST(ScreenNames, QtsPlaceholderIsLeftOut) {
    EXPECT_TRUE(isPlaceholderScreen("", QSizeF(1920, 1080), false, false));
    EXPECT_TRUE(isPlaceholderScreen("offscreen", QSizeF(0, 0), false, false));
    EXPECT_TRUE(isPlaceholderScreen(":0.0", QSizeF(1920, 1080), true, false))
        << "with RandR, a screen that is no output is Qt's stand-in for none";
    EXPECT_FALSE(isPlaceholderScreen("DP-1", QSizeF(1920, 1080), true, true));
    EXPECT_FALSE(isPlaceholderScreen("A", QSizeF(1920, 1080), false, false))
        << "without RandR names are enough";
}

TEST(SystemScreens, QtsUnnamedOffscreenScreenIsNoScreen) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_TRUE(QGuiApplication::screens()[0]->name().isEmpty());
    EXPECT_TRUE(Screens::shared().screens().isEmpty());
    EXPECT_FALSE(Screens::shared().mainScreen().has_value());
    EXPECT_FALSE(Screens::shared().mainDisplayNumber().has_value());
}

// --- numbers and ordinals ----------------------------------------------------------

class ScreensTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        m_screens.install();
    }
    void TearDown() override {
        m_screens.uninstall();
        test::KestrupTest::TearDown();
    }
    static Screen screen(const QString& name, const QRectF& frame,
                         std::optional<quint32> number = std::nullopt, qreal scale = 1.0) {
        return FakeSystemScreens::screen(name, frame, number, scale);
    }
    QList<Display> snapshot() { return currentDisplayConfiguration(m_screens.screens()); }

    FakeSystemScreens m_screens;
};

TEST_F(ScreensTest, TheInstalledFakeIsTheSharedListAndAnnouncesChanges) {
    int changes = 0;
    QObject::connect(&Screens::shared(), &Screens::screensChanged, [&changes] { ++changes; });
    m_screens.setScreens({screen("A", {0, 0, 1920, 1080}, 7)});
    EXPECT_EQ(&Screens::shared(), &m_screens);
    EXPECT_EQ(changes, 1);
    m_screens.uninstall();
    EXPECT_NE(&Screens::shared(), &m_screens) << "the system's screens are back";
}

TEST_F(ScreensTest, DevicePixelsAreDividedByTheScaleOfTheScreenThatHoldsThem) {
    // A 2880×1800-pixel screen at scale 2 and a 1920×1080 one at scale 1 to
    // its right: X places the second at pixel 2880, and Qt keeps that origin
    // (Qt's (2880, 0) is (2880, -180) in the program's space).
    m_screens.setScreens(
        {screen("Retina", {0, 0, 1440, 900}, 1, 2), screen("Side", {2880, -180, 1920, 1080}, 2)});
    m_screens.setPrimaryQtGeometry(QRectF(0, 0, 1440, 900));
    EXPECT_EQ(m_screens.deviceFrame(m_screens.screens()[0]), QRect(0, 0, 2880, 1800));
    EXPECT_EQ(m_screens.qtRectFromDevicePixels(QRect(0, 1660, 2880, 140)), QRectF(0, 830, 1440, 70));
    EXPECT_EQ(m_screens.qtRectFromDevicePixels(QRect(2880, 1020, 1920, 60)), QRectF(2880, 1020, 1920, 60))
        << "the unscaled screen's own origin stays";
    EXPECT_EQ(qtRectFromDevicePixels(QRectF(100, 100, 50, 50), QPointF(0, 0), 0), QRectF(100, 100, 50, 50))
        << "no scale counts as 1";
    m_screens.setScreens({});
    EXPECT_EQ(m_screens.qtRectFromDevicePixels(QRect(10, 20, 30, 40)), QRectF(10, 20, 30, 40));
}

TEST_F(ScreensTest, ProgramRectanglesBecomeDevicePixelsByTheScaleOfTheScreenThatHoldsThem) {
    m_screens.setScreens(
        {screen("Retina", {0, 0, 1440, 900}, 1, 2), screen("Side", {2880, -180, 1920, 1080}, 2)});
    m_screens.setPrimaryQtGeometry(QRectF(0, 0, 1440, 900));
    const struct {
        const char* name;
        QRectF rect;
        QRect pixels;
    } cases[] = {
        {"a bottom strip at scale 2", {0, 0, 1440, 2}, {0, 1796, 2880, 4}},
        {"a bottom strip at scale 1", {2880, -180, 1920, 2}, {2880, 1078, 1920, 2}},
        {"half a pixel keeps the last row", {2880, -180, 1920, 0.5}, {2880, 1079, 1920, 1}},
        {"half a pixel at the left edge", {2880, 0, 0.5, 300}, {2880, 600, 1, 300}},
        {"the whole scaled screen", {0, 0, 1440, 900}, {0, 0, 2880, 1800}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_screens.devicePixelRect(c.rect), c.pixels) << c.name;
}

TEST_F(ScreensTest, OrdinalFindsTheScreenByNumberThenAsTheSameScreen) {
    const Screen left = screen("Left", {-1440, 0, 1440, 900}, 12);
    const Screen main = screen("Main", {0, 0, 1920, 1080}, 5);
    const Screen unnumbered = screen("", {1920, 0, 1280, 800});
    m_screens.setScreens({main, left, unnumbered});

    EXPECT_EQ(screenOrdinal(main), 1);
    EXPECT_EQ(screenOrdinal(left), 2);
    EXPECT_EQ(screenOrdinal(unnumbered), 3);
    Screen moved = left;
    moved.m_frame.moveLeft(-2000); // the same display after a rearrangement
    EXPECT_EQ(screenOrdinal(moved), 2);
    EXPECT_EQ(screenOrdinal(screen("Gone", {0, 0, 800, 600}, 99)), 1);
    EXPECT_EQ(screenOrdinal(screen("Gone", {0, 0, 800, 600})), 1);
    m_screens.setScreens({});
    EXPECT_EQ(screenOrdinal(left), 1);
}

// --- the display snapshot ----------------------------------------------------------

TEST_F(ScreensTest, SnapshotListsLowerNumbersFirst) {
    m_screens.setScreens({screen("Three", {0, 0, 1920, 1080}, 3), screen("One", {1920, 0, 1280, 800}, 1)});
    const QList<Display> displays = snapshot();
    ASSERT_EQ(displays.size(), 2);
    EXPECT_EQ(displays[0].m_id, 1u);
    EXPECT_EQ(displays[1].m_id, 3u);
}

TEST_F(ScreensTest, SnapshotOrdersUnnumberedScreensByMinimumXThenY) {
    m_screens.setScreens({screen("C", {1920, 0, 100, 100}), screen("B", {0, 1080, 100, 100}),
                          screen("A", {0, 0, 100, 100}),
                          // A negative width reaches further left than its x.
                          screen("D", {-50, 500, -100, 100})});
    QList<QRectF> frames;
    for (const Display& display : snapshot())
        frames.append(display.m_frame);
    EXPECT_EQ(
        frames,
        (QList<QRectF>{{-50, 500, -100, 100}, {0, 0, 100, 100}, {0, 1080, 100, 100}, {1920, 0, 100, 100}}));
}

TEST_F(ScreensTest, SnapshotCountsAnAbsentNumberAsZero) {
    struct Case {
        const char* name;
        QList<Screen> screens;
        QList<std::optional<quint32>> order;
    };
    // Frames are chosen so that ordering by frame would give the other order.
    const Screen none = screen("None", {500, 0, 100, 100});
    const Screen two = screen("Two", {0, 0, 100, 100}, 2);
    const Screen zero = screen("Zero", {0, 0, 100, 100}, 0);
    const QList<Case> cases = {
        {"absent before 2", {two, none}, {std::nullopt, 2u}},
        {"absent and 0 keep their order", {none, zero}, {std::nullopt, 0u}},
        {"0 and absent keep their order", {zero, none}, {0u, std::nullopt}},
    };
    for (const Case& c : cases) {
        m_screens.setScreens(c.screens);
        QList<std::optional<quint32>> order;
        for (const Display& display : snapshot())
            order.append(display.m_id);
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST_F(ScreensTest, SnapshotTakesPixelSizesAndTheMainFlagOnlyWithANumber) {
    Screen unnumbered = screen("Projector", {1920, 0, 1280, 800}, std::nullopt, 2);
    Screen numbered = screen("Main", {0, 0, 1920, 1080}, 4, 2);
    numbered.m_pixelWidth = 3840;
    numbered.m_pixelHeight = 2160;
    m_screens.setScreens({unnumbered, numbered});
    m_screens.setMainDisplayNumber(4u);

    const QList<Display> displays = snapshot();
    ASSERT_EQ(displays.size(), 2);
    EXPECT_EQ(displays[0], (Display{std::nullopt, {1920, 0, 1280, 800}, 2, 0, 0, false}));
    EXPECT_EQ(displays[1], (Display{4u, {0, 0, 1920, 1080}, 2, 3840, 2160, true}));

    m_screens.setMainDisplayNumber(std::nullopt);
    EXPECT_FALSE(snapshot()[1].m_isMainDisplay) << "no main display: nothing is main";
}

TEST_F(ScreensTest, SnapshotsAreEqualExactlyWhenNothingPhysicalChanged) {
    const Screen a = screen("A", {0, 0, 1920, 1080}, 1);
    const Screen b = screen("B", {1920, 0, 1280, 800}, 2, 2);
    m_screens.setScreens({a, b});
    m_screens.setMainDisplayNumber(1u);
    const KestrupPhysicalScreenConfiguration before{snapshot()};
    EXPECT_EQ(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "the same arrangement read twice";

    m_screens.setScreens({b, a});
    EXPECT_EQ(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "the list reordered";

    Screen docked = a;
    docked.m_visibleFrame = QRectF(0, 70, 1920, 1010);
    m_screens.setScreens({docked, b});
    EXPECT_EQ(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "only the usable area changed";

    Screen rescaled = b;
    rescaled.m_backingScaleFactor = 1;
    m_screens.setScreens({a, rescaled});
    EXPECT_NE(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "a scale factor changed";

    Screen nudged = b;
    nudged.m_frame.moveLeft(1920.0001); // QRectF's own == would call this equal
    m_screens.setScreens({a, nudged});
    EXPECT_NE(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "a frame moved";

    m_screens.setScreens({a});
    EXPECT_NE(KestrupPhysicalScreenConfiguration{snapshot()}, before) << "a screen went";
}

TEST_F(ScreensTest, ANaNScaleEqualsNothing) {
    const Screen odd = screen("A", {0, 0, 100, 100}, 1, std::numeric_limits<double>::quiet_NaN());
    m_screens.setScreens({odd});
    EXPECT_NE(snapshot(), snapshot());
}

TEST_F(ScreensTest, NoScreensGiveAnEmptySnapshot) {
    EXPECT_TRUE(snapshot().isEmpty());
}

} // namespace
} // namespace kestrup
