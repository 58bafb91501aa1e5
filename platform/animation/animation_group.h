#pragma once

// A group of animations with one completion. Every animation started through
// the group while its body runs, and every group started inside that body,
// belongs to it; the completion runs once, on the main thread, on a turn of
// the main queue after the body and all members have ended (finished, cut
// short, or their target destroyed). A group that started nothing still
// completes, on the next turn. Main thread only.

#include "platform/animation/animator.h"

#include <QEasingCurve>

#include <functional>
#include <memory>

namespace kestrup {

class AnimationGroup {
public:
    // Starts `animation` through the shared animator as a member of this
    // group; `completion` runs before the group's own.
    void animate(QObject* target, const Animation& animation, Animator::Completion completion = {});

    struct State;
    explicit AnimationGroup(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

// Runs `body` with a new group and `completion` when the group has ended.
void runAnimationGroup(const std::function<void(AnimationGroup&)>& body,
                       std::function<void()> completion = {});

// The cubic Bézier timing curve with the control points (x1, y1) and (x2, y2).
QEasingCurve cubicBezierCurve(double x1, double y1, double x2, double y2);

} // namespace kestrup
