#pragma once

// The fixture of the Dock tests: fake screens (one 1440×900 screen whose
// usable area is all of it), a fake client list, a Dock stand-in over them
// installed as the shared one, the Dock's settings written as the simulated
// domain's file, and the log lines.

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "platform/defaults/defaults.h"
#include "platform/dock/dock.h"
#include "platform/syslog/system_log.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace kestrup::test {

// The system-log lines written while it lives, from any thread.
class LogLines {
public:
    LogLines() {
        syslog::setCaptureSink([state = m_state](const QString& line) {
            QMutexLocker locker(&state->lock);
            state->lines.append(line);
        });
    }
    ~LogLines() { syslog::setCaptureSink(nullptr); }
    QStringList containing(const QString& text) const {
        QMutexLocker locker(&m_state->lock);
        return m_state->lines.filter(text);
    }

private:
    struct State {
        QMutex lock;
        QStringList lines;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class DockFixture : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        // The setting, not the flag alone: the setting values' first use
        // would set the flag back to the setting's default.
        settingValues().debugModeKey.set(true);
        m_screens.install();
        setScreen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900));
        m_clients.install();
        m_dock = std::make_unique<Dock>(m_clients);
        Dock::setSharedForTesting(m_dock.get());
        m_log = std::make_unique<LogLines>();
    }
    void TearDown() override {
        m_log.reset();
        Dock::setSharedForTesting(nullptr);
        m_dock.reset();
        m_clients.uninstall();
        m_screens.uninstall();
        settingValues().kestrupShelfEdgeModePref.resetForTesting();
        settingValues().kestrupShelfEdgePref.resetForTesting();
        setCurrentShelfEdgeName(QStringLiteral("Bottom"));
        settingValues().debugModeKey.set(false);
        KestrupTest::TearDown();
    }

    static Screen screen(const QRectF& frame, const QRectF& visibleFrame) {
        Screen s = FakeSystemScreens::screen(QStringLiteral("Built-in"), frame, 1);
        s.m_visibleFrame = visibleFrame;
        return s;
    }
    void setScreen(const QRectF& frame, const QRectF& visibleFrame) {
        m_screens.setScreens({screen(frame, visibleFrame)});
    }

    // The Dock's settings as the simulated domain's file.
    void writeDockSettings(const QVariantMap& values) {
        Defaults& domain = Defaults::suite(QString::fromLatin1(kDockDomain));
        for (auto it = values.begin(); it != values.end(); ++it)
            domain.set(it.key(), it.value());
        ASSERT_TRUE(domain.flush());
        m_dock->refresh();
    }
    static bool dockSettingsFileExists() {
        return QFileInfo::exists(Defaults::suite(QString::fromLatin1(kDockDomain)).filePath());
    }

    void setEdgeMode(const QString& mode, const QString& savedEdge) {
        settingValues().kestrupShelfEdgeModePref.set(mode);
        settingValues().kestrupShelfEdgePref.set(savedEdge);
    }

    QStringList logLines(const QString& text) const { return m_log->containing(text); }

    FakeSystemScreens m_screens;
    FakeX11ClientList m_clients;
    std::unique_ptr<Dock> m_dock;
    std::unique_ptr<LogLines> m_log;
};

} // namespace kestrup::test
