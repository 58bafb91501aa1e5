#include "app/dock/dock_shelf_size_filter.h"

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "platform/syslog/system_log.h"
#include "tests/support/fake_screens.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <mutex>

namespace kestrup {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The warnings `validatedDockSize` writes (debug mode lets them through).
class WarningCapture {
public:
    WarningCapture() {
        debugModeEnabled = true;
        consoleLogLimiter().reset();
        syslog::setCaptureSink([this](const QString& line) {
            std::lock_guard guard(m_mutex);
            m_lines.append(line);
        });
    }
    ~WarningCapture() {
        syslog::setCaptureSink(nullptr);
        debugModeEnabled = false;
    }
    QStringList take() {
        std::lock_guard guard(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

const Screen laptop = test::FakeSystemScreens::screen("Built-in", QRectF(0, 0, 1440, 900), 1);

TEST(ValidatedDockSize, WorkedExamplesOfALaptopScreen) {
    const struct {
        DockPosition position;
        QSizeF size;
        bool passes;
    } cases[] = {
        // Bottom: T = 0.22 x 900 = 198.
        {DockPosition::bottom, {1100, 70}, true},
        {DockPosition::bottom, {70, 500}, false}, // 500 > max(450, 198)
        {DockPosition::bottom, {90, 420}, false}, // 420 > max(405, 297) and 90 <= 198
        {DockPosition::bottom, {250, 420}, true}, // as tall, but too wide for a side Dock
        {DockPosition::bottom, {70, 405}, true},  // exactly 0.45 x the height is not more
        // Left and right: 0.28 x 1440 = 403.2, held to T = 220.
        {DockPosition::left, {80, 700}, true},
        {DockPosition::left, {800, 80}, false},   // 800 > max(720, 220)
        {DockPosition::right, {700, 200}, false}, // 700 > max(648, 330) and 200 <= 220
        {DockPosition::right, {700, 230}, true},
        {DockPosition::right, {0, 0}, true},
        // Any valid size passes for an unknown edge.
        {DockPosition::unknown, {1440, 900}, true},
    };
    WarningCapture capture;
    for (const auto& c : cases) {
        const QSizeF result =
            DockShelfSizeFilter::validatedDockSize(laptop, c.position, "files.test", c.size);
        EXPECT_EQ(result, c.passes ? c.size : QSizeF(0, 0)) << c.size.width() << " x " << c.size.height();
        EXPECT_EQ(capture.take().size(), c.passes ? 0 : 1) << c.size.width() << " x " << c.size.height();
    }
}

TEST(ValidatedDockSize, SmallScreensKeepTheLowerThicknessLimit) {
    // 0.22 x 300 = 66 is held to 96, so the narrow-and-tall test needs more
    // than max(135, 144) points: 140 would fail with 66 (max(135, 99)).
    const Screen small = test::FakeSystemScreens::screen("Small", QRectF(0, 0, 400, 300));
    EXPECT_EQ(DockShelfSizeFilter::validatedDockSize(small, DockPosition::bottom, "t", {90, 140}),
              QSizeF(90, 140));
    EXPECT_EQ(DockShelfSizeFilter::validatedDockSize(small, DockPosition::bottom, "t", {90, 148}),
              QSizeF(0, 0));
}

TEST(ValidatedDockSize, InvalidSizesAreRejectedForEveryPosition) {
    WarningCapture capture;
    const QSizeF sizes[] = {{-1, 70}, {700, -0.5}, {infinity, 70}, {700, nan}};
    for (const DockPosition position :
         {DockPosition::bottom, DockPosition::left, DockPosition::right, DockPosition::unknown}) {
        for (const QSizeF& size : sizes) {
            EXPECT_EQ(DockShelfSizeFilter::validatedDockSize(laptop, position, "files.test", size),
                      QSizeF(0, 0));
            const QStringList lines = capture.take();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().contains("Warning: Ignoring invalid Dock size for files.test: ("))
                << lines.first().toStdString();
        }
    }
}

TEST(ValidatedDockSize, WarningsNameTheCallerTheSizeTheScreenAndTheEdge) {
    WarningCapture capture;
    const QString screen = screenDebugDescription(laptop);
    DockShelfSizeFilter::validatedDockSize(laptop, DockPosition::bottom, "files.positionWindowNextToDock",
                                           {70, 500});
    DockShelfSizeFilter::validatedDockSize(laptop, DockPosition::left, "screenshots.layout", {800, 80});
    DockShelfSizeFilter::validatedDockSize(laptop, DockPosition::right, "files.x", {-1, 80});
    const QStringList lines = capture.take();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(
        lines[0].endsWith("Warning: Ignoring vertical-looking Dock size while placing bottom shelf for "
                          "files.positionWindowNextToDock: size:(70.0, 500.0) screen:" +
                          screen + " position:bottom"))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].endsWith("Warning: Ignoring horizontal-looking Dock size while placing vertical shelf for "
                          "screenshots.layout: size:(800.0, 80.0) screen:" +
                          screen + " position:left"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("Warning: Ignoring invalid Dock size for files.x: (-1.0, 80.0) on " +
                                  screen + " position:right"))
        << lines[2].toStdString();
}

// --- settling ----------------------------------------------------------------------

DockGeometrySnapshot magnifyingDock() {
    DockGeometrySnapshot snapshot;
    snapshot.m_processIdentifier = 501;
    snapshot.m_listFrame = QRectF(370, 830, 600, 70);
    snapshot.m_itemCount = 12;
    snapshot.m_tileSize = 48;
    snapshot.m_largeSize = 128;
    snapshot.m_magnification = true;
    return snapshot;
}

TEST(DockShelfSizeFilterSettling, ASizeSettlesAfterThePointerStaysAwayLongEnough) {
    DockShelfSizeFilter filter;
    const DockGeometrySnapshot dock = magnifyingDock();
    const QSizeF size(600, 70);
    // The first request finds the pointer at the Dock: nothing has settled.
    EXPECT_FALSE(filter.settledDockSize(dock, 1, size, true, false, 100.0));
    EXPECT_FALSE(filter.settledDockSize(dock, 1, size, false, false, 100.5));
    EXPECT_EQ(filter.settledDockSize(dock, 1, size, false, false, 100.7), size);

    // Magnified under the pointer: the settled size holds while it hovers
    // and until 0.65 s after the pointer was last seen there.
    const QSizeF magnified(640, 110);
    EXPECT_EQ(filter.settledDockSize(dock, 1, magnified, true, false, 101.0), size);
    EXPECT_EQ(filter.settledDockSize(dock, 1, magnified, true, false, 101.4), size);
    EXPECT_EQ(filter.settledDockSize(dock, 1, magnified, false, false, 102.0), size);
    EXPECT_EQ(filter.settledDockSize(dock, 1, magnified, false, false, 102.1), magnified);
}

TEST(DockShelfSizeFilterSettling, ANewIdentityStartsOver) {
    DockShelfSizeFilter filter;
    DockGeometrySnapshot dock = magnifyingDock();
    EXPECT_FALSE(filter.settledDockSize(dock, 1, {600, 70}, false, false, 100.0));
    EXPECT_EQ(filter.settledDockSize(dock, 1, {600, 70}, false, false, 100.7), QSizeF(600, 70));

    dock.m_tileSize = 64;
    EXPECT_FALSE(filter.settledDockSize(dock, 1, {700, 86}, false, false, 101.0));
    EXPECT_FALSE(filter.settledDockSize(dock, 1, {700, 86}, false, false, 101.6));
    EXPECT_EQ(filter.settledDockSize(dock, 1, {700, 86}, false, false, 101.7), QSizeF(700, 86));
    // Another display is another identity too.
    EXPECT_FALSE(filter.settledDockSize(dock, 2, {700, 86}, false, false, 102.0));
}

TEST(DockShelfSizeFilterSettling, WithoutMagnificationOrDuringAResizeTheLiveSizeCounts) {
    DockShelfSizeFilter filter;
    DockGeometrySnapshot dock = magnifyingDock();
    EXPECT_EQ(filter.settledDockSize(dock, 1, {640, 110}, true, true, 100.0), QSizeF(640, 110));
    EXPECT_FALSE(filter.m_lastHoverAt);
    dock.m_magnification = false;
    EXPECT_EQ(filter.settledDockSize(dock, 1, {600, 70}, true, false, 100.01), QSizeF(600, 70));
    EXPECT_EQ(filter.settledDockSize(dock, 1, {610, 72}, true, false, 100.02), QSizeF(610, 72));
}

TEST(DockShelfSizeFilterSettling, NonPositiveSizesGiveNoneAndLeaveTheFilterAlone) {
    DockShelfSizeFilter filter;
    const DockGeometrySnapshot dock = magnifyingDock();
    filter.settledDockSize(dock, 1, {600, 70}, true, false, 100.0);
    const DockShelfSizeFilter before = filter;
    for (const QSizeF& size : {QSizeF(0, 70), QSizeF(600, -1), QSizeF(nan, 70), QSizeF(600, nan)}) {
        DockGeometrySnapshot other = dock;
        other.m_tileSize = 30;
        EXPECT_FALSE(filter.settledDockSize(other, 2, size, false, true, 200.0));
        EXPECT_EQ(filter, before);
    }
}

TEST(DockShelfSizeFilterSettling, IdentityIgnoresTheFrameTheLargeSizeAndMagnification) {
    const DockGeometrySnapshot base = magnifyingDock();
    const struct {
        const char* name;
        void (*change)(DockGeometrySnapshot&);
        bool same;
    } cases[] = {
        {"frame", [](DockGeometrySnapshot& s) { s.m_listFrame = QRectF(0, 0, 1, 1); }, true},
        {"largeSize", [](DockGeometrySnapshot& s) { s.m_largeSize = 256; }, true},
        {"magnification", [](DockGeometrySnapshot& s) { s.m_magnification = false; }, true},
        {"pid", [](DockGeometrySnapshot& s) { s.m_processIdentifier = 502; }, false},
        {"orientation", [](DockGeometrySnapshot& s) { s.m_orientation = QStringLiteral("left"); }, false},
        {"autoHide", [](DockGeometrySnapshot& s) { s.m_autoHide = true; }, false},
        {"tileSize", [](DockGeometrySnapshot& s) { s.m_tileSize = 49; }, false},
        {"itemCount", [](DockGeometrySnapshot& s) { s.m_itemCount.reset(); }, false},
        {"showsRecents", [](DockGeometrySnapshot& s) { s.m_showsRecentApplications = true; }, false},
    };
    for (const auto& c : cases) {
        DockGeometrySnapshot changed = base;
        c.change(changed);
        EXPECT_EQ(DockShelfSizeFilter::sameIdentity(base, 1, changed, 1), c.same) << c.name;
    }
    EXPECT_TRUE(DockShelfSizeFilter::sameIdentity(base, std::nullopt, base, std::nullopt));
    EXPECT_FALSE(DockShelfSizeFilter::sameIdentity(base, 1, base, std::nullopt));
}

} // namespace
} // namespace kestrup
