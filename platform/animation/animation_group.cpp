#include "platform/animation/animation_group.h"

#include "platform/dispatch/dispatch.h"

#include <QList>
#include <QPointF>

namespace kestrup {

struct AnimationGroup::State {
    // The body and each member not yet ended.
    int m_pending = 1;
    bool m_completed = false;
    std::function<void()> m_completion;
    std::shared_ptr<State> m_parent;
};

namespace {

// The groups whose bodies are running, innermost last.
QList<std::shared_ptr<AnimationGroup::State>>& openGroups() {
    static QList<std::shared_ptr<AnimationGroup::State>> groups;
    return groups;
}

void release(const std::shared_ptr<AnimationGroup::State>& state) {
    if (state->m_completed || --state->m_pending > 0)
        return;
    state->m_completed = true;
    // On a later turn, so that the completion never runs inside the code that
    // started the group or ended its last member.
    dispatch::runSoon([state] {
        if (std::function<void()> completion = std::move(state->m_completion))
            completion();
        if (state->m_parent)
            release(state->m_parent);
    });
}

} // namespace

void AnimationGroup::animate(QObject* target, const Animation& animation, Animator::Completion completion) {
    ++m_state->m_pending;
    Animator::shared().animate(
        target, animation,
        [state = m_state, completion = std::move(completion), ended = false](bool finished) mutable {
            // An animator calls once; the guard keeps the count right even if
            // one called twice.
            if (ended)
                return;
            ended = true;
            if (completion)
                completion(finished);
            release(state);
        });
}

void runAnimationGroup(const std::function<void(AnimationGroup&)>& body, std::function<void()> completion) {
    auto state = std::make_shared<AnimationGroup::State>();
    state->m_completion = std::move(completion);
    if (!openGroups().isEmpty()) {
        state->m_parent = openGroups().last();
        ++state->m_parent->m_pending;
    }
    openGroups().append(state);
    AnimationGroup group(state);
    if (body)
        body(group);
    openGroups().removeLast();
    release(state);
}

QEasingCurve cubicBezierCurve(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace kestrup
