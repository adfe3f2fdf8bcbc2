// Tests of the widget animation base through a small derived animation.
#include "qoInterpolation.h"

#include <gtest/gtest.h>

namespace {

// A linear animation that ends when its elapsed time reaches the duration, as the derived kinds do.
class LinearAnimation : public qoInterpolation
{
public:
    LinearAnimation(qoWidget* widget, float duration, int32_t timeBase, bool* destroyed)
        : qoInterpolation(widget, duration, timeBase), m_Destroyed(destroyed)
    {
        // The derived constructor must set the kind, since the base leaves it at 0.
        SetKind(Kind_Move);
    }
    // Writes to the caller's flag, which must therefore outlive the animation.
    ~LinearAnimation() override { *m_Destroyed = true; }
    void Start() override { ++m_Starts; }
    bool Update(float firstElapsed, float secondElapsed) override
    {
        // Takes the first time for time base 0 and the second for 1, so one pair of times can
        // serve animations on either clock.
        m_Elapsed += ChooseElapsed(firstElapsed, secondElapsed);
        return !IsFinished();
    }
    // Reaching the duration exactly already counts as finished.
    bool IsFinished() override { return m_Elapsed >= m_Duration; }

    int m_Starts = 0;

private:
    bool* m_Destroyed;
};

// The base's kind and flags, seen before a derived constructor sets its own.
class BareAnimation : public qoInterpolation
{
public:
    using qoInterpolation::qoInterpolation;
    void Start() override {}
    bool Update(float, float) override { return true; }
    bool IsFinished() override { return false; }
};

} // namespace

TEST(qoInterpolation, NewAnimationHoldsItsArgumentsAndClearedState)
{
    // A made-up address that is only stored and compared, never followed.
    qoWidget* widget = reinterpret_cast<qoWidget*>(0x1000);
    BareAnimation animation(widget, 2.5f, 1);
    EXPECT_EQ(animation.GetWidget(), widget);
    EXPECT_EQ(animation.GetDuration(), 2.5f);
    EXPECT_EQ(animation.GetTimeBase(), 1);
    EXPECT_EQ(animation.GetElapsed(), 0.0f);
    EXPECT_EQ(animation.GetKind(), 0);
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_FALSE(animation.IsDeleteWhenDone());
}

TEST(qoInterpolation, TimeBaseChoosesWhichElapsedTimeAdvances)
{
    bool destroyed = false;
    LinearAnimation first(nullptr, 1.0f, 0, &destroyed);
    LinearAnimation second(nullptr, 1.0f, 1, &destroyed);
    EXPECT_TRUE(first.Update(0.25f, 0.75f));
    // The steps of 0.25 and 0.5 are exact in binary, so the sums can be compared with plain
    // equality.
    EXPECT_TRUE(second.Update(0.25f, 0.5f));
    EXPECT_EQ(first.GetElapsed(), 0.25f);
    EXPECT_EQ(second.GetElapsed(), 0.5f);
    // 0.5 + 0.5 reaches the duration of 1.0, so Update returns false.
    EXPECT_FALSE(second.Update(0.0f, 0.5f));
    EXPECT_TRUE(second.IsFinished());
    EXPECT_EQ(first.GetKind(), qoInterpolation::Kind_Move);
}

TEST(qoInterpolation, DestroyedThroughTheBaseRunsTheDerivedDestructor)
{
    bool destroyed = false;
    qoInterpolation* animation = new LinearAnimation(nullptr, 1.0f, 0, &destroyed);
    animation->Stop();
    // Deleting through a base pointer needs the base's virtual destructor; without it the flag
    // would not be reliably set.
    delete animation;
    EXPECT_TRUE(destroyed);
}
