#include "platform/animation/animator.h"

#include "platform/dispatch/dispatch.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace kestrup {

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// The x and y of a cubic Bézier from (0,0) to (1,1) with the control points
// (x1,y1) and (x2,y2), at parameter s.
double bezier(double a1, double a2, double s) {
    const double u = 1.0 - s;
    return 3.0 * u * u * s * a1 + 3.0 * u * s * s * a2 + s * s * s;
}

double bezierProgress(double x1, double y1, double x2, double y2, double t) {
    // x(s) grows with s for these curves: find s with x(s) = t by bisection,
    // which is exact enough for a frame and never diverges.
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2.0;
        if (bezier(x1, x2, middle) < t)
            low = middle;
        else
            high = middle;
    }
    return bezier(y1, y2, (low + high) / 2.0);
}

double mix(double a, double b, double progress) {
    return a + (b - a) * progress;
}

// The animator that steps on the platform scheduler.
class SystemAnimator : public Animator {
public:
    void animate(QObject* target, const Animation& animation, Completion completion) override {
        if (!target) {
            // A caller waiting for the completion must still get it.
            if (completion)
                completion(false);
            return;
        }
        const QString key = animation.effectiveKey();
        removeAnimation(target, key);

        auto running = std::make_shared<Running>();
        running->m_target = target;
        running->m_animation = animation;
        running->m_completion = std::move(completion);
        running->m_from =
            animation.m_from.isValid() ? animation.m_from : target->property(animation.m_property);
        running->m_start = dispatch::uptime();
        if (animation.m_from.isValid())
            target->setProperty(animation.m_property, animation.m_from);
        if (animation.m_duration <= 0.0) {
            finish(running, true);
            return;
        }
        m_running.insert(Slot{target, key}, running);
        running->m_tick =
            dispatch::runRepeating(kFrameInterval, [this, running, key] { step(running, key); });
    }

    void removeAnimation(QObject* target, const QString& key) override {
        const auto it = m_running.find(Slot{target, key});
        if (it == m_running.end())
            return;
        const std::shared_ptr<Running> running = it.value();
        m_running.erase(it);
        finish(running, false);
    }

    bool hasAnimation(const QObject* target, const QString& key) const override {
        return m_running.contains(Slot{const_cast<QObject*>(target), key});
    }

private:
    struct Running {
        QPointer<QObject> m_target;
        Animation m_animation;
        Completion m_completion;
        QVariant m_from;
        double m_start = 0.0;
        dispatch::WorkItem m_tick;
        bool m_done = false;
    };
    using Slot = std::pair<QObject*, QString>;

    void step(const std::shared_ptr<Running>& running, const QString& key) {
        if (running->m_done)
            return;
        QObject* target = running->m_target.data();
        if (!target) {
            purgeDeadTargets();
            return;
        }
        const double elapsed = dispatch::uptime() - running->m_start;
        const double t = std::clamp(elapsed / running->m_animation.m_duration, 0.0, 1.0);
        if (t >= 1.0) {
            m_running.remove(Slot{target, key});
            finish(running, true);
            return;
        }
        target->setProperty(running->m_animation.m_property,
                            animationValueAt(running->m_animation, running->m_from, t));
    }

    // A finished animation leaves its end value; one that ends early stays where
    // it is. Either way its completion runs once.
    void finish(const std::shared_ptr<Running>& running, bool finished) {
        if (running->m_done)
            return;
        running->m_done = true;
        running->m_tick.cancel();
        if (finished && running->m_target)
            running->m_target->setProperty(running->m_animation.m_property, running->m_animation.m_to);
        if (running->m_completion)
            running->m_completion(finished);
    }

    // The animations of destroyed targets end unfinished; their completions
    // still run, so that nobody waits for them for ever.
    void purgeDeadTargets() {
        QList<std::shared_ptr<Running>> dead;
        for (auto it = m_running.begin(); it != m_running.end();) {
            if (!it.value()->m_target) {
                dead.append(it.value());
                it = m_running.erase(it);
            } else {
                ++it;
            }
        }
        for (const std::shared_ptr<Running>& running : dead)
            finish(running, false);
    }

    QHash<Slot, std::shared_ptr<Running>> m_running;
};

std::atomic<Animator*> s_installed{nullptr};

} // namespace

double timingProgress(TimingFunction timing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (timing) {
    case TimingFunction::linear:
        return t;
    case TimingFunction::easeIn:
        return bezierProgress(0.42, 0.0, 1.0, 1.0, t);
    case TimingFunction::easeOut:
        return bezierProgress(0.0, 0.0, 0.58, 1.0, t);
    case TimingFunction::easeInEaseOut:
        return bezierProgress(0.42, 0.0, 0.58, 1.0, t);
    }
    return t;
}

double SpringCurve::progress(double seconds) const {
    // x(t) of a unit displacement released towards rest, solved in closed
    // form for the three damping regimes; progress is 1 − x.
    const double mass = std::max(m_mass, 1e-9);
    const double omega0 = std::sqrt(std::max(m_stiffness, 1e-9) / mass);
    const double zeta = m_damping / (2.0 * std::sqrt(std::max(m_stiffness, 1e-9) * mass));
    const double v0 = -m_initialVelocity;
    double x = 0.0;
    if (zeta < 1.0) {
        const double omegaD = omega0 * std::sqrt(1.0 - zeta * zeta);
        const double a = 1.0;
        const double b = (zeta * omega0 * a + v0) / omegaD;
        x = std::exp(-zeta * omega0 * seconds) *
            (a * std::cos(omegaD * seconds) + b * std::sin(omegaD * seconds));
    } else if (zeta == 1.0) {
        x = std::exp(-omega0 * seconds) * (1.0 + (v0 + omega0) * seconds);
    } else {
        const double root = std::sqrt(zeta * zeta - 1.0);
        const double r1 = -omega0 * (zeta - root);
        const double r2 = -omega0 * (zeta + root);
        const double c2 = (v0 - r1) / (r2 - r1);
        const double c1 = 1.0 - c2;
        x = c1 * std::exp(r1 * seconds) + c2 * std::exp(r2 * seconds);
    }
    return 1.0 - x;
}

double SpringCurve::settlingDuration() const {
    // Step forward until the spring stays within the band for a while.
    constexpr double kStep = 1.0 / 240.0;
    constexpr double kBand = 0.001;
    constexpr double kLimit = 10.0;
    double settledSince = -1.0;
    for (double t = 0.0; t < kLimit; t += kStep) {
        if (std::abs(1.0 - progress(t)) <= kBand) {
            if (settledSince < 0.0)
                settledSince = t;
            else if (t - settledSince >= 0.25)
                return settledSince;
        } else {
            settledSince = -1.0;
        }
    }
    return kLimit;
}

QVariant animationValueAt(const Animation& animation, const QVariant& from, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const QVariantList& values = animation.m_keyValues;
    if (values.size() >= 2) {
        const auto count = values.size();
        auto keyTime = [&](qsizetype i) {
            return i < animation.m_keyTimes.size() ? animation.m_keyTimes.at(i)
                                                   : static_cast<double>(i) / static_cast<double>(count - 1);
        };
        qsizetype segment = 0;
        while (segment + 2 < count && t >= keyTime(segment + 1))
            ++segment;
        const double start = keyTime(segment);
        const double end = keyTime(segment + 1);
        const double local = end > start ? std::clamp((t - start) / (end - start), 0.0, 1.0) : 1.0;
        const TimingFunction timing = segment < animation.m_keyTimings.size()
                                          ? animation.m_keyTimings.at(segment)
                                          : TimingFunction::easeInEaseOut;
        return interpolatedValue(values.at(segment), values.at(segment + 1), timingProgress(timing, local));
    }
    if (animation.m_spring) {
        if (t >= 1.0)
            return animation.m_to;
        return interpolatedValue(from, animation.m_to,
                                 animation.m_spring->progress(t * animation.m_duration));
    }
    if (animation.m_easing)
        return interpolatedValue(from, animation.m_to, animation.m_easing->valueForProgress(t));
    return interpolatedValue(from, animation.m_to, timingProgress(animation.m_timing, t));
}

QVariant interpolatedValue(const QVariant& from, const QVariant& to, double progress) {
    if (progress == 1.0 || !from.isValid())
        return to;
    const int type = to.metaType().id();
    if (progress > 1.0 && type != QMetaType::Double && type != QMetaType::Float &&
        type != QMetaType::QTransform)
        return to;
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double value = mix(from.toDouble(), to.toDouble(), progress);
        if (type == QMetaType::Int)
            return QVariant(static_cast<int>(std::lround(value)));
        if (type == QMetaType::LongLong)
            return QVariant(static_cast<qlonglong>(std::llround(value)));
        if (type == QMetaType::Float)
            return QVariant(static_cast<float>(value));
        return QVariant(value);
    }
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF();
        const QPointF b = to.toPointF();
        return QVariant(QPointF(mix(a.x(), b.x(), progress), mix(a.y(), b.y(), progress)));
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF();
        const QSizeF b = to.toSizeF();
        return QVariant(QSizeF(mix(a.width(), b.width(), progress), mix(a.height(), b.height(), progress)));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF();
        const QRectF b = to.toRectF();
        return QVariant(QRectF(mix(a.x(), b.x(), progress), mix(a.y(), b.y(), progress),
                               mix(a.width(), b.width(), progress), mix(a.height(), b.height(), progress)));
    }
    case QMetaType::QColor: {
        const QColor a = from.value<QColor>().toRgb();
        const QColor b = to.value<QColor>().toRgb();
        return QVariant(QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF(), progress)),
                                         static_cast<float>(mix(a.greenF(), b.greenF(), progress)),
                                         static_cast<float>(mix(a.blueF(), b.blueF(), progress)),
                                         static_cast<float>(mix(a.alphaF(), b.alphaF(), progress))));
    }
    case QMetaType::QTransform: {
        const QTransform a = from.value<QTransform>();
        const QTransform b = to.value<QTransform>();
        return QVariant::fromValue(QTransform(
            mix(a.m11(), b.m11(), progress), mix(a.m12(), b.m12(), progress), mix(a.m13(), b.m13(), progress),
            mix(a.m21(), b.m21(), progress), mix(a.m22(), b.m22(), progress), mix(a.m23(), b.m23(), progress),
            mix(a.m31(), b.m31(), progress), mix(a.m32(), b.m32(), progress),
            mix(a.m33(), b.m33(), progress)));
    }
    default:
        return to;
    }
}

Animator& Animator::shared() {
    if (Animator* installed = s_installed.load())
        return *installed;
    static SystemAnimator system;
    return system;
}

void Animator::setSharedForTesting(Animator* animator) {
    s_installed.store(animator);
}

} // namespace kestrup
