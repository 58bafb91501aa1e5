// The engine's reveal trace lines.

#include "app/foundation/log.h"
#include "app/reveal/reveal_engine.h"

namespace kestrup {

void RevealEngine::logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force,
                                       double minimumInterval, const std::function<QString()>& details) {
    m_trace.logRevealDebugEvent(event, signatureDedupe, force, minimumInterval, details);
}

void RevealEngine::logRevealDebugEvent(const RevealTraceEvent& event,
                                       const std::function<QString()>& details) {
    // The flag first, so a trace costs one read while debug mode is off.
    if (!debugModeEnabled.load(std::memory_order_relaxed))
        return;
    m_trace.logRevealDebugEvent(QString::fromLatin1(event.m_name), true, event.m_force,
                                event.m_minimumInterval, details);
}

} // namespace kestrup
