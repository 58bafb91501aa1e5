#pragma once

// Every animation of the program's views goes through one animator: a Qt
// property of an object, from a value to a value, over a duration with a
// timing curve, filed under a key ("kestrup.label.hover.scale") so that a
// later animation under the same key replaces it. The system animator steps
// on the platform scheduler, so the virtual clock of tests drives it; tests
// may install a recording animator in its place.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace kestrup {

enum class TimingFunction { linear, easeIn, easeOut, easeInEaseOut };

// The curve's progress (0 to 1) at `t` (0 to 1): the cubic Béziers of the
// standard curves (ease in 0.42,0 / 1,1; ease out 0,0 / 0.58,1; ease in ease
// out 0.42,0 / 0.58,1).
double timingProgress(TimingFunction timing, double t);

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

    QString effectiveKey() const { return m_key.isEmpty() ? QString::fromLatin1(m_property) : m_key; }
};

class Animator {
public:
    // Runs once, on the main thread: true when the animation reached its end
    // value, false when it was replaced or removed first.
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
// QRectF and QColor (per channel); anything else jumps to `to` at the end.
QVariant interpolatedValue(const QVariant& from, const QVariant& to, double progress);

} // namespace kestrup
