#pragma once

// The fixture of the permission tests: the Dock fixture with a permission
// probe that answers "denied" until told otherwise, a Dock size runner over a
// scripted query, the application delegate's permission gate, the Files
// shelf's alerts over a recording host, the prompter's fake and the virtual
// clock.

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/dock_size_probes.h"
#include "app/dock/files_permission_alerts.h"
#include "app/dock/permission_check_flags.h"
#include "app/foundation/log.h"
#include "platform/defaults/defaults.h"
#include "tests/dock/dock_fixture.h"
#include "tests/dock/permission_doubles.h"
#include "tests/support/fake_permission_probe.h"
#include "tests/support/fake_prompter.h"

#include <memory>

namespace kestrup::test {

class PermissionFixture : public DockFixture {
protected:
    void SetUp() override {
        DockFixture::SetUp();
        permissionCheckState() = {};
        m_clock = &virtualClock();
        // Each test gets the log's full budget of info lines.
        consoleLogLimiter().reset();
        m_gate = std::make_unique<AccessibilityPermissionRecovery>(m_recoveryHost);
        m_alerts = std::make_unique<FilesPermissionAlerts>(m_host, m_gate.get());
        m_probe = std::make_unique<FilesDockSizeProbe>(*m_alerts, &m_runner.runner());
    }
    void TearDown() override {
        m_probe.reset();
        m_alerts.reset();
        m_gate.reset();
        DockFixture::TearDown();
    }

    // The texts of the alerts shown so far.
    QStringList alertMessages() const {
        QStringList messages;
        for (const Alert& alert : m_prompter.m_alerts)
            messages.append(alert.m_messageText);
        return messages;
    }
    static void store(const char* key, const QVariant& value) { Defaults::standard().set(key, value); }
    static qint64 storedInteger(const char* key) { return Defaults::standard().integerForKey(key); }

    FakePermissionProbe m_permissions{false};
    FakeDockSizeRunner m_runner;
    FakePrompter m_prompter;
    RecordingRecoveryHost m_recoveryHost;
    RecordingAlertHost m_host;
    dispatch::VirtualClock* m_clock = nullptr;
    std::unique_ptr<AccessibilityPermissionRecovery> m_gate;
    std::unique_ptr<FilesPermissionAlerts> m_alerts;
    std::unique_ptr<FilesDockSizeProbe> m_probe;
};

} // namespace kestrup::test
