#pragma once

// The reveal trace: one "KESTRUP_REVEAL_DEBUG | seq:<n> event:<name> <details>"
// line per decision of the reveal engine, written only in debug mode, limited
// per event (a plain interval, or only repeats for change-driven events), with
// one sequence over all events. The text forms its fields share are here too.
// Main thread.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

namespace kestrup {

namespace dispatch {
class Clock;
}

// The limiter and writer. Its times are wall-clock seconds since 2001, as
// the trace's rules for a clock set back ask.
class RevealTraceWriter {
public:
    // `clock` null: the platform clock.
    explicit RevealTraceWriter(const dispatch::Clock* clock = nullptr) : m_clock(clock) {}

    // Writes one line unless debug mode is off, or the event wrote a line
    // less than `minimumInterval` ago (skipped when `force`), or, with
    // `signatureDedupe`, the line repeats the event's previous one within the
    // interval. `details` runs only for a line past the interval check.
    void logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force, double minimumInterval,
                             const std::function<QString()>& details);

    qint64 sequence() const { return m_hideModeRevealDebugSequence; }
    const QHash<QString, double>& lastLogAtByEvent() const { return m_hideModeRevealDebugLastLogAtByEvent; }

private:
    const dispatch::Clock* m_clock;
    QHash<QString, double> m_hideModeRevealDebugLastLogAtByEvent;
    QHash<QString, QString> m_hideModeRevealDebugLastSignatureByEvent;
    qint64 m_hideModeRevealDebugSequence = 0;
};

// --- field texts, C locale --------------------------------------------------------

QString traceBool(bool value);
QString traceFixed2(double value); // "%.2f"
QString traceFixed3(double value); // "%.3f"
// The shortest text that reads back as the same number, with at least one
// decimal: "4.0", "0.35", "-1.0".
QString traceNumber(double value);
// "(x,y)", each truncated toward zero.
QString tracePoint(const QPointF& point);
// "(x,y)" with two decimals each.
QString traceRealPoint(const QPointF& point);
// "{{x, y}, {w, h}}" with the shortest numbers.
QString traceRect(const QRectF& rect);
// A whole number truncated toward zero, as text.
QString traceTruncated(double value);

// A window for trace lines: "nil" without one, else
// "(x,y,width,height) vis:true|false" with the frame truncated.
QString windowTraceDescription(bool exists, const QRectF& frame, bool visible);

} // namespace kestrup
