#pragma once

// Collects the system-log lines written while it lives, from any thread.

#include "platform/syslog/system_log.h"

#include <QStringList>

#include <memory>
#include <mutex>

namespace kestrup::test {

class SyslogCapture {
public:
    SyslogCapture() : m_state(std::make_shared<State>()) {
        syslog::setCaptureSink([state = m_state](const QString& line) {
            std::lock_guard guard(state->mutex);
            state->lines.append(line);
        });
    }
    ~SyslogCapture() { syslog::setCaptureSink(nullptr); }

    QStringList lines() const {
        std::lock_guard guard(m_state->mutex);
        return m_state->lines;
    }
    QStringList linesContaining(const QString& text) const { return lines().filter(text); }
    void clear() {
        std::lock_guard guard(m_state->mutex);
        m_state->lines.clear();
    }

private:
    struct State {
        std::mutex mutex;
        QStringList lines;
    };
    std::shared_ptr<State> m_state;
};

} // namespace kestrup::test
