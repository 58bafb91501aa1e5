#pragma once

// An animator for tests: it records every animation asked for and, by default,
// sets the end value and completes at once, so a test checks what a view asked
// for (key, property, values, duration, curve) without running time. With
// `setCompletesImmediately(false)` animations stay pending until `finishAll`.

#include "platform/animation/animator.h"

#include <QList>
#include <QPointer>

namespace kestrup::test {

class RecordingAnimator : public Animator {
public:
    struct Record {
        QPointer<QObject> m_target;
        Animation m_animation;
    };

    RecordingAnimator();
    ~RecordingAnimator() override; // puts the system's animator back

    void animate(QObject* target, const Animation& animation, Completion completion) override;
    void removeAnimation(QObject* target, const QString& key) override;
    bool hasAnimation(const QObject* target, const QString& key) const override;

    void setCompletesImmediately(bool immediately) { m_immediately = immediately; }
    // Ends every pending animation at its end value.
    void finishAll();

    const QList<Record>& records() const { return m_records; }
    // The animations of one target under one key (or property name), oldest first.
    QList<Animation> animationsOf(const QObject* target, const QString& key) const;
    void clear() { m_records.clear(); }

private:
    struct Pending {
        QPointer<QObject> m_target;
        Animation m_animation;
        Completion m_completion;
    };
    bool m_immediately = true;
    QList<Record> m_records;
    QList<Pending> m_pending;
};

} // namespace kestrup::test
