#include "platform/input/raw_input_source.h"

#include "platform/input/edge_sensor_windows.h"
#include "platform/syslog/system_log.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>
#include <QStringList>

namespace kestrup::input {
namespace {

TEST(RawInputEvents, XButtonsMapToQtButtons) {
    const struct {
        quint32 x;
        Qt::MouseButton qt;
    } cases[] = {{1, Qt::LeftButton},    {2, Qt::MiddleButton}, {3, Qt::RightButton},
                 {4, Qt::NoButton},      {7, Qt::NoButton},     {8, Qt::BackButton},
                 {9, Qt::ForwardButton}, {0, Qt::NoButton},     {10, Qt::NoButton}};
    for (const auto& c : cases)
        EXPECT_EQ(mouseButtonFromX11(c.x), c.qt) << c.x;
    EXPECT_EQ(categoryOf(RawEventType::motion), RawEventCategory::motion);
    EXPECT_EQ(categoryOf(RawEventType::buttonRelease), RawEventCategory::buttons);
    EXPECT_EQ(categoryOf(RawEventType::keyPress), RawEventCategory::keys);
}

class RawInputOffscreen : public test::KestrupTest {};

TEST_F(RawInputOffscreen, WithoutX11TheSourceIsNotAvailableAndSaysSoOnce) {
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    QStringList lines;
    syslog::setCaptureSink([&lines](const QString& line) { lines.append(line); });
    RawInputSource& source = RawInputSource::shared();
    EXPECT_FALSE(source.isAvailable());
    EXPECT_EQ(source.addHandler(RawEventCategory::motion, [](const RawInputEvent&) {}), 0u);
    EXPECT_EQ(source.addHandler(RawEventCategory::buttons, [](const RawInputEvent&) {}), 0u);
    source.removeHandler(0);
    EXPECT_FALSE(source.pointerLocation());
    syslog::setCaptureSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("Global pointer and key events are not available"))
        << lines[0].toStdString();
}

TEST_F(RawInputOffscreen, WithoutX11NoEdgeSensorIsMadeAndThatIsSaidOnce) {
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    QStringList lines;
    syslog::setCaptureSink([&lines](const QString& line) { lines.append(line); });
    EdgeSensorWindows& sensors = EdgeSensorWindows::shared();
    EXPECT_EQ(sensors.makeSensor({[] {}, [] {}}), 0u);
    EXPECT_EQ(sensors.makeSensor({[] {}, [] {}}), 0u);
    sensors.placeSensor(7, QRect(0, 1078, 1920, 2));
    EXPECT_FALSE(sensors.isSensorShown(7));
    syslog::setCaptureSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("Reverse-hide edge sensors are not available")) << lines[0].toStdString();
}

} // namespace
} // namespace kestrup::input
