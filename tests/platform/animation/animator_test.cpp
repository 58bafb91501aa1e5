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

TEST_F(AnimatorTest, RemovingLeavesTheValueAndADeletedTargetEndsQuietly) {
    dispatch::VirtualClock& clock = virtualClock();
    Dial dial;
    Animator::shared().animate(&dial, {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear});
    clock.advance(0.5);
    const double reached = dial.m_alpha;
    Animator::shared().removeAnimation(&dial, QStringLiteral("alpha"));
    clock.advance(1.0);
    EXPECT_EQ(dial.m_alpha, reached);

    auto doomed = std::make_unique<Dial>();
    bool completed = false;
    Animator::shared().animate(doomed.get(), {QString(), "alpha", 0.0, 1.0, 1.0, TimingFunction::linear},
                               [&](bool) { completed = true; });
    doomed.reset();
    clock.advance(2.0); // must not touch the deleted object
    EXPECT_FALSE(completed);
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
