#pragma once

// Recording stand-ins for what the permission gate, the Dock size runner and
// the Files shelf's permission alerts ask of the rest of the program.

#include "app/dock/accessibility_permission_recovery.h"
#include "app/dock/dock_size_script_runner.h"
#include "app/dock/files_permission_alerts.h"
#include "platform/dispatch/dispatch.h"

#include <QList>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace kestrup::test {

class RecordingRecoveryHost : public AccessibilityRecoveryHost {
public:
    void resetAllShelfSizes(const QString& source) override { m_resets.append(source); }
    bool hasModalWindow() const override { return m_modalWindow; }

    QStringList m_resets;
    bool m_modalWindow = false;
};

class RecordingAlertHost : public FilesPermissionAlertHost {
public:
    void resetAllShelfSizes(const QString& source) override {
        m_calls.append("resetAllShelfSizes:" + source);
    }
    void resetKestrupSizeWithOverrideEverthing() override { m_calls.append("resetKestrupSize"); }
    void restartApp(const QString& reason) override { m_calls.append("restartApp:" + reason); }
    void setDebugMode(bool enabled) override {
        m_calls.append(QStringLiteral("setDebugMode:%1").arg(enabled));
    }
    bool exportDebugLog(bool quitAfterSave) override {
        m_calls.append(QStringLiteral("exportDebugLog:%1").arg(quitAfterSave));
        return m_exportSaves;
    }
    void quitKestrupApp() override { m_calls.append("quitKestrupApp"); }
    qint64 appLaunchTotalCount() const override { return m_launchCount; }
    void log(const QString& message) override { m_log.append(message); }
    QWidget* makePermissionAlertDebugAccessoryView(bool debugModeOn,
                                                   const PermissionAlertDebugActions& actions) override {
        m_accessoryDebugModes.append(debugModeOn);
        m_debugActions = actions;
        return nullptr;
    }
    bool isAppActive() const override { return m_active; }
    std::optional<QString> keyWindowTitle() const override { return m_keyWindow; }
    std::optional<QString> modalWindowTitle() const override { return m_modalWindow; }
    std::optional<QString> mainScreenName() const override { return m_mainScreen; }
    std::optional<QString> mouseScreenName() const override { return m_mouseScreen; }

    // The diagnostics events, in order ("showPermissionAlert", ...).
    QStringList diagnosticsEvents() const {
        QStringList events;
        for (const QString& line : m_log) {
            const qsizetype start = line.indexOf("context:") + 8;
            events.append(line.mid(start, line.indexOf(' ', start) - start));
        }
        return events;
    }

    QStringList m_calls;
    QStringList m_log;
    QList<bool> m_accessoryDebugModes;
    PermissionAlertDebugActions m_debugActions;
    bool m_exportSaves = false;
    qint64 m_launchCount = 7;
    bool m_active = true;
    std::optional<QString> m_keyWindow;
    std::optional<QString> m_modalWindow;
    std::optional<QString> m_mainScreen = QStringLiteral("Built-in");
    std::optional<QString> m_mouseScreen;
};

// The session an alert's accessory view gets from the fake prompter's handler.
class RecordingAlertSession : public AlertSession {
public:
    void stop(int response) override { m_stoppedWith = response; }
    std::optional<int> m_stoppedWith;
};

// A Dock size query that answers from a queue, the last answer again when the
// queue runs dry, or hangs until released.
class FakeDockSizeQuery : public DockSizeQuery {
public:
    struct Shared {
        QMutex m_lock;
        QList<DockSizeScriptOutcome> m_answers;
        DockSizeScriptOutcome m_last{std::nullopt, QList<double>{64, 70}};
        std::atomic<int> m_executions{0};
        std::atomic<bool> m_hang{false};
        dispatch::Semaphore m_release;
    };

    explicit FakeDockSizeQuery(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    DockSizeScriptOutcome execute(const QString&) override {
        ++m_shared->m_executions;
        if (m_shared->m_hang.exchange(false))
            m_shared->m_release.wait();
        QMutexLocker locker(&m_shared->m_lock);
        if (!m_shared->m_answers.isEmpty())
            m_shared->m_last = m_shared->m_answers.takeFirst();
        return m_shared->m_last;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

inline DockSizeScriptOutcome sizeAnswer(QList<double> items) {
    return {std::nullopt, std::move(items)};
}

inline DockSizeScriptOutcome errorAnswer(std::optional<int> number) {
    return {DockSizeScriptError{number, QStringLiteral("scripted failure")}, std::nullopt};
}

// A runner over a fake query, installed as the shared one while it lives.
class FakeDockSizeRunner {
public:
    FakeDockSizeRunner()
        : m_query(std::make_shared<FakeDockSizeQuery::Shared>()),
          m_runner(
              std::make_unique<KestrupDockSizeScriptRunner>(std::make_unique<FakeDockSizeQuery>(m_query))) {
        KestrupDockSizeScriptRunner::setSharedForTesting(m_runner.get());
    }
    ~FakeDockSizeRunner() {
        // A query still hanging is let go, so the runner can end.
        m_query->m_hang = false;
        m_query->m_release.signal();
        KestrupDockSizeScriptRunner::setSharedForTesting(nullptr);
    }

    void answer(std::initializer_list<DockSizeScriptOutcome> answers) {
        QMutexLocker locker(&m_query->m_lock);
        for (const DockSizeScriptOutcome& outcome : answers)
            m_query->m_answers.append(outcome);
    }
    void answerAlways(const DockSizeScriptOutcome& outcome) {
        QMutexLocker locker(&m_query->m_lock);
        m_query->m_answers.clear();
        m_query->m_last = outcome;
    }
    // Puts `size` in the cache through a query that works.
    void prime(const QSizeF& size) {
        answer({sizeAnswer({size.width(), size.height()})});
        m_runner->run(QString::fromUtf8(kDockSizeScript), 0, KestrupDockSizeScriptRunner::kTimeout);
        m_query->m_executions = 0;
    }
    int executions() const { return m_query->m_executions; }

    KestrupDockSizeScriptRunner& runner() { return *m_runner; }
    std::shared_ptr<FakeDockSizeQuery::Shared> m_query;

private:
    std::unique_ptr<KestrupDockSizeScriptRunner> m_runner;
};

} // namespace kestrup::test
