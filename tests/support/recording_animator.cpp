#include "tests/support/recording_animator.h"

#include <algorithm>
#include <utility>

namespace kestrup::test {

RecordingAnimator::RecordingAnimator() {
    Animator::setSharedForTesting(this);
}

RecordingAnimator::~RecordingAnimator() {
    Animator::setSharedForTesting(nullptr);
}

void RecordingAnimator::animate(QObject* target, const Animation& animation, Completion completion) {
    if (!target) {
        if (completion)
            completion(false);
        return;
    }
    removeAnimation(target, animation.effectiveKey());
    m_records.append({target, animation});
    if (animation.m_from.isValid())
        target->setProperty(animation.m_property, animation.m_from);
    if (m_immediately || animation.m_duration <= 0.0) {
        target->setProperty(animation.m_property, animation.m_to);
        if (completion)
            completion(true);
        return;
    }
    m_pending.append({target, animation, std::move(completion)});
}

void RecordingAnimator::removeAnimation(QObject* target, const QString& key) {
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].m_target == target && m_pending[i].m_animation.effectiveKey() == key) {
            const Pending pending = m_pending.takeAt(i);
            if (pending.m_completion)
                pending.m_completion(false);
            return;
        }
    }
}

bool RecordingAnimator::hasAnimation(const QObject* target, const QString& key) const {
    return std::any_of(m_pending.cbegin(), m_pending.cend(), [&](const Pending& pending) {
        return pending.m_target == target && pending.m_animation.effectiveKey() == key;
    });
}

void RecordingAnimator::finishAll() {
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& item : pending) {
        if (item.m_target)
            item.m_target->setProperty(item.m_animation.m_property, item.m_animation.m_to);
        if (item.m_completion)
            item.m_completion(true);
    }
}

QList<Animation> RecordingAnimator::animationsOf(const QObject* target, const QString& key) const {
    QList<Animation> found;
    for (const Record& record : m_records) {
        if (record.m_target == target && record.m_animation.effectiveKey() == key)
            found.append(record.m_animation);
    }
    return found;
}

} // namespace kestrup::test
