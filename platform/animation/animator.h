#pragma once

// Every animation of the program's views goes through one animator: a Qt
// property of an object, from a value to a value, over a duration with a
// timing curve, filed under a key ("kestrup.label.hover.scale") so that a
// later animation under the same key replaces it. The system animator steps
// on the platform scheduler, so the virtual clock of tests drives it; tests
// may install a recording animator in its place.

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kestrup {

enum class TimingFunction { linear, easeIn, easeOut, easeInEaseOut };

// The curve's progress (0 to 1) at `t` (0 to 1): the cubic Béziers of the
// standard curves (ease in 0.42,0 / 1,1; ease out 0,0 / 0.58,1; ease in ease
// out 0.42,0 / 0.58,1).
double timingProgress(TimingFunction timing, double t);

// A damped spring from 0 to 1 (mass, stiffness, damping, initial velocity in
// units of the distance per second), as a timing curve over real seconds.
struct SpringCurve {
    double m_damping = 10.0;
    double m_stiffness = 100.0;
    double m_mass = 1.0;
    double m_initialVelocity = 0.0;

    // The spring's position (0 at the start, 1 at rest) after `seconds`; it
    // may pass 1 on the way.
    double progress(double seconds) const;
    // How long the spring takes to stay within 0.1 % of its rest.
    double settlingDuration() const;
};

struct Animation {
    // Under this key a later animation of the same object replaces this one;
    // empty: the property's name is the key.
    QString m_key;
    QByteArray m_property;
    // Invalid: the property's value when the animation starts.
    QVariant m_from;
    QVariant m_to;
    double m_duration = 0.25; // seconds; 0 or less sets the end value at once
    TimingFunction m_timing = TimingFunction::easeInEaseOut;
    // When set, this curve gives the progress in place of `m_timing` (a
    // BezierSpline curve for a timing function of its own).
    std::optional<QEasingCurve> m_easing{};
    // When set, the spring gives the progress over elapsed seconds in place of
    // `m_timing`; `m_duration` is then normally its settling duration.
    std::optional<SpringCurve> m_spring{};
    // Key frames: when `m_keyValues` has two or more values, the value passes
    // through each at its key time (0 to 1, as many as values), with one curve
    // per segment (missing ones ease in and out); `m_from` and `m_to` are then
    // the first and last values.
    QVariantList m_keyValues{};
    QList<double> m_keyTimes{};
    QList<TimingFunction> m_keyTimings{};

    QString effectiveKey() const { return m_key.isEmpty() ? QString::fromLatin1(m_property) : m_key; }
};

class Animator {
public:
    // Runs once, on the main thread: true when the animation reached its end
    // value, false when it was replaced or removed first, its target was
    // destroyed, or there was no target.
    using Completion = std::function<void(bool finished)>;

    virtual ~Animator() = default;

    static Animator& shared();
    // Installs `animator` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(Animator* animator);

    // Starts the animation of `target`'s property; an animation of the same
    // target under the same key ends unfinished first. Main thread only.
    virtual void animate(QObject* target, const Animation& animation, Completion completion = {}) = 0;
    // Ends the target's animation under `key` where it stands, unfinished.
    virtual void removeAnimation(QObject* target, const QString& key) = 0;
    virtual bool hasAnimation(const QObject* target, const QString& key) const = 0;
};

// Interpolates between two values of the same kind: numbers, QPointF, QSizeF,
// QRectF, QColor (per channel) and QTransform (per element); anything else
// jumps to `to` at the end. Numbers and transforms follow a progress past 1
// (a spring's overshoot).
QVariant interpolatedValue(const QVariant& from, const QVariant& to, double progress);

// The value of `animation` at `t` (0 to 1 of its duration) starting from
// `from`: key frames, the spring or the timing curve.
QVariant animationValueAt(const Animation& animation, const QVariant& from, double t);

} // namespace kestrup
