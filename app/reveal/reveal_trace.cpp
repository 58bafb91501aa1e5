#include "app/reveal/reveal_trace.h"

#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "platform/dispatch/dispatch.h"

#include <QHash>

#include <cmath>

namespace kestrup {

void RevealTraceWriter::logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force,
                                            double minimumInterval, const std::function<QString()>& details) {
    if (!debugModeEnabled.load(std::memory_order_relaxed))
        return;
    const double now = m_clock ? m_clock->now() : dispatch::now();
    const auto last = m_hideModeRevealDebugLastLogAtByEvent.constFind(event);
    const bool hasLast = last != m_hideModeRevealDebugLastLogAtByEvent.constEnd();
    if (!force && hasLast && now - *last < minimumInterval)
        return;
    const QString detailText = details ? details() : QString();
    const QString signature = event + QLatin1Char('|') + detailText;
    if (signatureDedupe && hasLast && now - *last < minimumInterval &&
        m_hideModeRevealDebugLastSignatureByEvent.value(event) == signature)
        return;
    ++m_hideModeRevealDebugSequence;
    m_hideModeRevealDebugLastLogAtByEvent.insert(event, now);
    m_hideModeRevealDebugLastSignatureByEvent.insert(event, signature);
    logMessage(QStringLiteral("KESTRUP_REVEAL_DEBUG | seq:") +
                   QString::number(m_hideModeRevealDebugSequence) + QStringLiteral(" event:") + event +
                   QLatin1Char(' ') + detailText,
               LogMessageType::debug);
}

QString traceBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString traceFixed2(double value) {
    return QString::number(value, 'f', 2);
}

QString traceFixed3(double value) {
    return QString::number(value, 'f', 3);
}

QString traceNumber(double value) {
    return decimalDescription(value);
}

QString traceTruncated(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Adding 0 turns a truncated -0 into 0.
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

QString tracePoint(const QPointF& point) {
    return QLatin1Char('(') + traceTruncated(point.x()) + QLatin1Char(',') + traceTruncated(point.y()) +
           QLatin1Char(')');
}

QString traceRealPoint(const QPointF& point) {
    return QLatin1Char('(') + traceFixed2(point.x()) + QLatin1Char(',') + traceFixed2(point.y()) +
           QLatin1Char(')');
}

QString traceRect(const QRectF& rect) {
    return standardRectDescription(rect);
}

QString windowTraceDescription(bool exists, const QRectF& frame, bool visible) {
    if (!exists)
        return QStringLiteral("nil");
    return QLatin1Char('(') + traceTruncated(frame.x()) + QLatin1Char(',') + traceTruncated(frame.y()) +
           QLatin1Char(',') + traceTruncated(frame.width()) + QLatin1Char(',') +
           traceTruncated(frame.height()) + QStringLiteral(") vis:") + traceBool(visible);
}

} // namespace kestrup
