#include "app/reveal/reveal_types.h"

#include <cmath>

namespace kestrup {

QUuid KestrupShelfTransitionTokens::begin(const QObject* window) {
    const QUuid token = QUuid::createUuid();
    m_tokens.insert(window, token);
    return token;
}

bool KestrupShelfTransitionTokens::finishTransition(const QObject* window, const QUuid& token) {
    const auto found = m_tokens.constFind(window);
    if (found == m_tokens.constEnd() || *found != token)
        return false;
    m_tokens.remove(window);
    return true;
}

void KestrupShelfTransitionTokens::cancelTransition(const QObject* window) {
    m_tokens.remove(window);
}

bool KestrupFullscreenEdgeDwell::recordMotion(double timestamp, double dx, double dy) {
    if (!std::isfinite(timestamp) || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    if (!(timestamp > m_lastEventAt))
        return false;
    const bool bottom = m_edge == QStringLiteral("Bottom");
    if (timestamp - m_lastEventAt > m_maximumEventGap) {
        m_accumulatedDelta = QPointF(0, 0);
        m_lastEventAt = timestamp;
        return true;
    }
    // The steepness of the path so far, before this movement, as the plain
    // ratio scaled to degrees-like units (no arctangent).
    const double normal = bottom ? m_accumulatedDelta.y() : m_accumulatedDelta.x();
    const double tangential = bottom ? m_accumulatedDelta.x() : m_accumulatedDelta.y();
    const double angle = normal == 0 ? 0 : std::abs(tangential / normal) * 57.2957795;
    m_accumulatedDelta += QPointF(dx, dy);
    if (angle > m_maximumAngle) {
        m_accumulatedDelta = QPointF(0, 0);
        m_lastEventAt = timestamp;
        return true;
    }
    m_lastEventAt = timestamp;
    return false;
}

} // namespace kestrup
