#include "platform/animation/animation_group.h"
#include "platform/animation/animator.h"
#include "platform/dispatch/dispatch.h"

#include "tests/support/kestrup_test.h"

#include <QColor>
#include <QObject>
#include <QPointF>

namespace kestrup {
namespace {

// An object with one animatable number.
class Dial : public QObject {
    Q_OBJECT
    Q_PROPERTY(double alpha MEMBER m_alpha)

public:
    double m_alpha = 1.0;
};

class AnimatorTest : public test::KestrupTest {};

TEST_F(AnimatorTest, StepsOnTheVirtualClockAndEndsExactlyAtTheEndValue) {
    dispatch::VirtualClock& clock = virtualClock();
    Dial dial;
    QList<bool> completions;
    Animator::shared().animate(&dial, {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear},
                               [&](bool finished) { completions.append(finished); });
    EXPECT_EQ(dial.m_alpha, 0.0);
    clock.advance(0.5);
    EXPECT_NEAR(dial.m_alpha, 0.5, 0.02);
    EXPECT_TRUE(Animator::shared().hasAnimation(&dial, QStringLiteral("alpha")));
    clock.advance(0.6);
    EXPECT_EQ(dial.m_alpha, 1.0);
    EXPECT_EQ(completions, QList<bool>{true});
    EXPECT_FALSE(Animator::shared().hasAnimation(&dial, QStringLiteral("alpha")));
}

TEST_F(AnimatorTest, ASecondAnimationUnderTheKeyReplacesTheFirstWhereItStands) {
    dispatch::VirtualClock& clock = virtualClock();
    Dial dial;
    QList<bool> first;
    const QString key = QStringLiteral("kestrup.test.fade");
    Animator::shared().animate(&dial, {key, "alpha", 1.0, 0.0, 1.0, TimingFunction::linear},
                               [&](bool finished) { first.append(finished); });
    clock.advance(0.25);
    const double reached = dial.m_alpha;
    Animator::shared().animate(&dial, {key, "alpha", {}, 1.0, 0.5, TimingFunction::easeOut});
    EXPECT_EQ(first, QList<bool>{false});
    EXPECT_EQ(dial.m_alpha, reached); // starts from where the first one stood
    clock.advance(0.6);
    EXPECT_EQ(dial.m_alpha, 1.0);
}

TEST_F(AnimatorTest, RemovingLeavesTheValueAndADeletedTargetEndsUnfinished) {
    dispatch::VirtualClock& clock = virtualClock();
    Dial dial;
    Animator::shared().animate(&dial, {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear});
    clock.advance(0.5);
    const double reached = dial.m_alpha;
    Animator::shared().removeAnimation(&dial, QStringLiteral("alpha"));
    clock.advance(1.0);
    EXPECT_EQ(dial.m_alpha, reached);

    // Whoever waits for a completion gets it, unfinished, also when the
    // target goes away or there is none.
    auto doomed = std::make_unique<Dial>();
    QList<bool> completions;
    Animator::shared().animate(doomed.get(), {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear},
                               [&](bool finished) { completions.append(finished); });
    doomed.reset();
    clock.advance(2.0); // must not touch the deleted object
    Animator::shared().animate(nullptr, {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear},
                               [&](bool finished) { completions.append(finished); });
    EXPECT_EQ(completions, (QList<bool>{false, false}));
}

TEST_F(AnimatorTest, AGroupCompletesOnceAfterAllItsMembersAndNestedGroups) {
    dispatch::VirtualClock& clock = virtualClock();
    Dial first;
    auto second = std::make_unique<Dial>();
    int completions = 0;
    QStringList order;
    runAnimationGroup(
        [&](AnimationGroup& group) {
            group.animate(&first, {QString(), "alpha", 0.0, 1.0, 0.5, TimingFunction::linear});
            runAnimationGroup(
                [&](AnimationGroup& inner) {
                    inner.animate(second.get(), {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear});
                },
                [&] { order.append(QStringLiteral("inner")); });
        },
        [&] {
            ++completions;
            order.append(QStringLiteral("outer"));
        });
    clock.advance(0.6);
    test::processEvents();
    EXPECT_EQ(completions, 0); // the nested slide still runs
    second.reset();            // its window goes away mid-slide
    clock.advance(0.1);
    for (int turn = 0; turn < 3; ++turn)
        test::processEvents();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(order, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));

    bool emptyDone = false;
    runAnimationGroup([](AnimationGroup&) {}, [&] { emptyDone = true; });
    EXPECT_FALSE(emptyDone); // never inside the caller
    test::processEvents();
    EXPECT_TRUE(emptyDone);
}

TEST(CubicBezierCurve, FollowsTheSlideCurve) {
    const QEasingCurve curve = cubicBezierCurve(0.3642, 0.0, 0.6358, 1.0);
    EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3); // symmetric
    EXPECT_LT(curve.valueForProgress(0.2), 0.12);        // slow start
    EXPECT_GT(curve.valueForProgress(0.8), 0.88);        // slow end
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1.0), 1.0);
}

TEST(TimingProgress, StandardCurvesKeepTheirShape) {
    for (TimingFunction timing : {TimingFunction::linear, TimingFunction::easeIn, TimingFunction::easeOut,
                                  TimingFunction::easeInEaseOut}) {
        EXPECT_NEAR(timingProgress(timing, 0.0), 0.0, 1e-9);
        EXPECT_NEAR(timingProgress(timing, 1.0), 1.0, 1e-9);
    }
    EXPECT_LT(timingProgress(TimingFunction::easeIn, 0.5), 0.5);
    EXPECT_GT(timingProgress(TimingFunction::easeOut, 0.5), 0.5);
    EXPECT_NEAR(timingProgress(TimingFunction::easeInEaseOut, 0.5), 0.5, 1e-6);
}

TEST(InterpolatedValue, MixesNumbersPointsAndColours) {
    EXPECT_DOUBLE_EQ(interpolatedValue(2.0, 4.0, 0.25).toDouble(), 2.5);
    EXPECT_EQ(interpolatedValue(QPointF(0, 0), QPointF(10, -10), 0.5).toPointF(), QPointF(5, -5));
    const QColor mid = interpolatedValue(QColor(0, 0, 0, 0), QColor(255, 255, 255, 255), 0.5).value<QColor>();
    EXPECT_NEAR(mid.alphaF(), 0.5, 0.01);
    EXPECT_EQ(interpolatedValue(QStringLiteral("a"), QStringLiteral("b"), 0.5).toString(),
              QStringLiteral("b"));
}

} // namespace
} // namespace kestrup

#include "animator_test.moc"
