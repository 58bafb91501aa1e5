#pragma once

// An application delegate over recording fakes, in a fresh HOME with a
// virtual clock and advanced logging captured.

#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/app_delegate_doubles.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_screens.h"
#include "tests/support/kestrup_test.h"

#include <memory>

namespace kestrup::test {

class AppDelegateTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_clock = &virtualClock();
        // The log's rate window follows the clock just installed.
        consoleLogLimiter().reset();
        m_screens.setScreens({FakeSystemScreens::screen(QStringLiteral("Main"), QRectF(0, 0, 1440, 900), 1)});
        m_screens.install();
        setAppLaunchTotalCount(0);
        // Process-wide values a previous test may have changed.
        SettingValues& values = settingValues();
        values.hideMenuBarIconPref.set(false);
        values.disableMenuBarPopupsPref.set(false);
        values.updateAutomticallyPref.set(true);
        values.enableShowHideKestrupShortcutPref.set(true);
        values.enableExpandCollapseShortcutPref.set(true);
        values.enableKestrupHideModePref.set(false);
        values.enableReverseHideModePref.set(false);
        values.dynamicResizingPref.set(true);
        // The values' first use read "debugModeKey" (absent) into the switch.
        values.debugModeKey.set(true);
    }
    void TearDown() override {
        m_delegate.reset();
        m_screens.uninstall();
        KestrupTest::TearDown();
    }

    AppDelegate& delegate() {
        if (!m_delegate)
            m_delegate = std::make_unique<AppDelegate>(m_doubles.services());
        return *m_delegate;
    }
    Defaults& defaults() { return Defaults::standard(); }
    // The calls starting with `prefix` recorded since they were last taken.
    QStringList takeCalls(const QString& prefix = {}) {
        const QStringList calls = m_doubles.calls(prefix);
        m_doubles.m_log->removeIf([&prefix](const QString& call) { return call.startsWith(prefix); });
        return calls;
    }
    // The log lines that contain `text`, without their prefixes.
    int countLogLines(const QString& text) const { return int(m_log.linesContaining(text).size()); }

    dispatch::VirtualClock* m_clock = nullptr;
    FakeSystemScreens m_screens;
    AppDelegateDoubles m_doubles;
    DebugLogCapture m_log;
    FakePrompter m_prompter;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace kestrup::test
