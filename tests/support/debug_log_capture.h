#pragma once

// Advanced logging switched on, the console's rate limit started afresh and
// the system-log lines collected, for as long as it lives; advanced logging
// is off again afterwards.

#include "app/foundation/log.h"
#include "tests/support/syslog_capture.h"

namespace kestrup::test {

class DebugLogCapture : public SyslogCapture {
public:
    DebugLogCapture() {
        debugModeEnabled.store(true);
        consoleLogLimiter().reset();
    }
    ~DebugLogCapture() { debugModeEnabled.store(false); }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;
};

} // namespace kestrup::test
