#include "app/dock/dock_geometry.h"

#include "tests/support/fake_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrup {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(DockGeometrySignals, RawValuesRoundTripAndOtherTextsGiveNoSignal) {
    const DockGeometrySignal all[] = {
        DockGeometrySignal::preferencesChanged,           DockGeometrySignal::autoHideChanged,
        DockGeometrySignal::accessibilityTreeChanged,     DockGeometrySignal::dockMagnificationChanged,
        DockGeometrySignal::dockInteractiveResizeChanged, DockGeometrySignal::dockProcessRelaunched,
    };
    for (const DockGeometrySignal signal : all)
        EXPECT_EQ(dockGeometrySignalFromRawValue(dockGeometrySignalRawValue(signal)), signal);
    EXPECT_EQ(dockGeometrySignalRawValue(DockGeometrySignal::dockInteractiveResizeChanged),
              "dockInteractiveResizeChanged");
    for (const char* text : {"", "PreferencesChanged", "preferencesChanged ", "com.apple.dock.prefchanged"})
        EXPECT_FALSE(dockGeometrySignalFromRawValue(QString::fromLatin1(text))) << text;

    // Trace lines list them sorted, whatever order they were noted in.
    EXPECT_EQ(dockGeometrySignalsDescription({DockGeometrySignal::preferencesChanged,
                                              DockGeometrySignal::dockProcessRelaunched,
                                              DockGeometrySignal::autoHideChanged}),
              "autoHideChanged,dockProcessRelaunched,preferencesChanged");
    EXPECT_EQ(dockGeometrySignalsDescription({}), "");
}

TEST(DockGeometrySnapshotFrames, RoundToHalfPointsAwayFromZero) {
    const struct {
        double in;
        double out;
    } cases[] = {{10.2, 10.0}, {10.25, 10.5}, {10.74, 10.5}, {10.75, 11.0},         {-10.25, -10.5},
                 {-0.2, -0.0}, {0.25, 0.5},   {-0.25, -0.5}, {1e9 + 0.3, 1e9 + 0.5}};
    for (const auto& c : cases) {
        const std::optional<QRectF> rounded = roundedDockListFrame(QRectF(c.in, c.in, c.in, c.in));
        ASSERT_TRUE(rounded) << c.in;
        EXPECT_EQ(rounded->x(), c.out) << c.in;
        EXPECT_EQ(rounded->y(), c.out) << c.in;
        EXPECT_EQ(rounded->width(), c.out) << c.in;
        EXPECT_EQ(rounded->height(), c.out) << c.in;
    }
}

TEST(DockGeometrySnapshotFrames, NonFiniteFramesAreUnreadable) {
    const QRectF frames[] = {QRectF(nan, 0, 10, 10), QRectF(0, -infinity, 10, 10), QRectF(0, 0, infinity, 10),
                             QRectF(0, 0, 10, nan)};
    for (const QRectF& frame : frames)
        EXPECT_FALSE(roundedDockListFrame(frame));
}

TEST(DockGeometrySnapshotFrames, HalfPointChangesAreChanges) {
    // QRectF's own == forgives small differences; the snapshot must not.
    EXPECT_FALSE(sameDockFrame(QRectF(1e9, 0, 10, 10), QRectF(1e9 + 0.5, 0, 10, 10)));
    EXPECT_TRUE(sameDockFrame(std::nullopt, std::nullopt));
    EXPECT_FALSE(sameDockFrame(QRectF(), std::nullopt));

    DockGeometrySnapshot a;
    a.m_listFrame = QRectF(1e9, 0, 10, 10);
    DockGeometrySnapshot b = a;
    EXPECT_EQ(a, b);
    b.m_listFrame = QRectF(1e9 + 0.5, 0, 10, 10);
    EXPECT_NE(a, b);
    b = a;
    b.m_showsRecentApplications = true;
    EXPECT_NE(a, b);
}

TEST(DockGeometrySnapshotTrace, NamesEveryFieldAndPrintsAbsentValuesAsNil) {
    EXPECT_EQ(DockGeometrySnapshot().traceDescription(),
              "pid:nil frame:nil items:nil orientation:bottom autoHide:false tileSize:0.0 largeSize:0.0 "
              "magnification:false showsRecents:false");
    DockGeometrySnapshot snapshot;
    snapshot.m_processIdentifier = 501;
    snapshot.m_listFrame = QRectF(370, 830.5, 700, 69.5);
    snapshot.m_itemCount = 12;
    snapshot.m_orientation = QStringLiteral("left");
    snapshot.m_autoHide = true;
    snapshot.m_tileSize = 48;
    snapshot.m_largeSize = 128.5;
    snapshot.m_magnification = true;
    snapshot.m_showsRecentApplications = true;
    EXPECT_EQ(
        snapshot.traceDescription(),
        "pid:501 frame:{{370, 830.5}, {700, 69.5}} items:12 orientation:left autoHide:true tileSize:48.0 "
        "largeSize:128.5 magnification:true showsRecents:true");
}

TEST(DockSpace, YRunsDownFromTheFirstScreensTopEdge) {
    // The first screen is 900 high; a second one stands above it.
    const QList<Screen> screens{test::FakeSystemScreens::screen("A", QRectF(0, 0, 1440, 900)),
                                test::FakeSystemScreens::screen("B", QRectF(0, 900, 1920, 1080))};
    const std::optional<double> top = dockSpaceTop(screens);
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, 900);
    EXPECT_EQ(dockSpacePoint(QPointF(100, 880), *top), QPointF(100, 20));
    EXPECT_EQ(dockSpaceRect(QRectF(370, 0, 700, 70), *top), QRectF(370, 830, 700, 70));
    EXPECT_EQ(dockSpaceRect(QRectF(0, 900, 1920, 1080), *top), QRectF(0, -1080, 1920, 1080));
    EXPECT_FALSE(dockSpaceTop({}));
}

} // namespace
} // namespace kestrup
