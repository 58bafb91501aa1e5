// The main of every test executable: an offscreen Qt application (or the
// test display for tests that run under X11) around GoogleTest.

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "xcb", 3) == 0) {
        // x11 tests: the display that the test runner started.
        if (const char* display = std::getenv("KESTRUP_XVFB_DISPLAY"))
            setenv("DISPLAY", display, 1);
    } else {
        // Everything else must not depend on a display. An offscreen
        // platform with options (a screens file) stays as the test asked.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (!platform || std::strncmp(platform, "offscreen:", 10) != 0)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
