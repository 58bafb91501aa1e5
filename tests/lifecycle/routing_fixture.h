#pragma once

// The fixture of the delegate's Dock and screen routing tests: a delegate over
// the recording doubles with both shelf controllers, a virtual clock, fake
// screens (by default one 1920 x 1080 screen "A"), a Dock stand-in whose
// settings say "bottom", a fake Dock for the geometry monitor with a pointer
// the test drives, and the trace lines.

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/foundation/debug_log_file.h"
#include "app/foundation/helpers/screen_hint.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/dock/dock.h"
#include "tests/support/app_delegate_doubles.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_dock_monitor_sources.h"
#include "tests/support/fake_raw_input_source.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"

#include <memory>

namespace kestrup::test {

class RoutingFixture : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        // The setting, not the flag alone: the setting values' first use
        // would set the flag back to the setting's default.
        settingValues().debugModeKey.set(true);
        m_trace = std::make_unique<DebugLogCapture>();
        m_screens.install();
        m_screens.setScreens({screenA()});
        m_clients.install();
        m_dock = std::make_unique<Dock>(m_clients);
        Dock::setSharedForTesting(m_dock.get());
        setDockOrientation(QStringLiteral("bottom"));

        // A bottom Dock on screen A, in the Dock's top-left space.
        m_dockSources->m_frame = QRectF(610, 1010, 700, 70);
        AppDelegateServices services = m_doubles.services();
        services.m_dockMonitorSources = m_dockSources;
        services.m_rawInput = &m_pointer;
        m_delegate = std::make_unique<AppDelegate>(services);
        m_files = std::make_shared<RecordingFilesShelf>(m_doubles.m_log);
        m_screenshots = std::make_shared<RecordingScreenshotsShelf>(m_doubles.m_log);
        m_delegate->m_filesWindowController = m_files;
        m_delegate->m_screenshotsAndDownloadsWindowController = m_screenshots;
    }
    void TearDown() override {
        m_delegate.reset();
        // Debug mode writes the trace into the log file below this HOME:
        // switch it off and let the writer finish before HOME goes.
        m_trace.reset();
        settingValues().debugModeKey.set(false);
        flushDebugLogWriter();
        Dock::setSharedForTesting(nullptr);
        m_dock.reset();
        m_clients.uninstall();
        m_screens.uninstall();
        RememberedScreenHint::shared().clear();
        resetSettingValuesForTesting();
        KestrupTest::TearDown();
    }

    static Screen screenA() {
        return FakeSystemScreens::screen(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), 1);
    }
    // Right of A, with a 70-point Dock along its bottom edge.
    static Screen screenB() {
        Screen screen = FakeSystemScreens::screen(QStringLiteral("B"), QRectF(1920, 0, 1920, 1080), 2);
        screen.m_visibleFrame = QRectF(1920, 70, 1920, 1010);
        return screen;
    }

    void setDockOrientation(const QString& orientation) {
        Defaults& domain = Defaults::suite(QString::fromLatin1(kDockDomain));
        domain.set(QStringLiteral("orientation"), orientation);
        ASSERT_TRUE(domain.flush());
        m_dock->refresh();
    }

    // Runs the hops to the main queue around moving the clock.
    void advance(double seconds) {
        processEvents();
        m_clock->advance(seconds);
        processEvents();
    }

    // The user drags the Dock's divider and lets go; the monitor runs and
    // records the activity now.
    void resizeDockInteractively() {
        m_delegate->updateDockGeometryMonitoring();
        const QPointF dividerEdge(960, 72);
        m_pointer.press(1, dividerEdge);
        m_dockSources->m_frame = QRectF(610, 1000, 700, 80);
        m_pointer.move(dividerEdge + QPointF(0, 10));
        processEvents();
        processEvents();
        m_pointer.release(1, dividerEdge + QPointF(0, 10));
        processEvents();
        processEvents();
    }

    QStringList calls(const QString& prefix = {}) const { return m_doubles.calls(prefix); }
    void clearCalls() { m_doubles.m_log->clear(); }
    // The messages of the log lines that contain `text`, without the
    // subsystem and category in front.
    QStringList traces(const QString& text = {}) const {
        QStringList messages;
        for (const QString& line : m_trace->linesContaining(text))
            messages.append(line.mid(line.indexOf(QStringLiteral("] ")) + 2));
        return messages;
    }

    dispatch::VirtualClock* m_clock = nullptr;
    AppDelegateDoubles m_doubles;
    std::shared_ptr<FakeDockMonitorSources> m_dockSources = std::make_shared<FakeDockMonitorSources>();
    FakeRawInputSource m_pointer;
    FakeSystemScreens m_screens;
    FakeX11ClientList m_clients;
    std::unique_ptr<Dock> m_dock;
    std::unique_ptr<DebugLogCapture> m_trace;
    std::shared_ptr<RecordingFilesShelf> m_files;
    std::shared_ptr<RecordingScreenshotsShelf> m_screenshots;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace kestrup::test
