// Tests of the interpolation manager and the five widget animations, driven frame by frame.
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoInterpolationFade.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationMove.h"
#include "qoInterpolationRotation.h"
#include "qoInterpolationTextureAnim.h"
#include "qoInterpolationZoom.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records its starts, stops and destruction; ends after a set number of updates.
class Probe : public qoInterpolation
{
public:
    Probe(qoWidget* widget, int updates, int* destroyed)
        : qoInterpolation(widget, 1.0f, 0), m_Left(updates), m_Destroyed(destroyed)
    {
        // The base starts with kind 0, so without this a search by kind could not tell a probe
        // from an unset animation.
        SetKind(Kind_Move);
    }
    // Counts in the caller's variable, because the object's own members are gone once the manager
    // has deleted it.
    ~Probe() override { ++*m_Destroyed; }
    void Start() override { ++m_Starts; }
    void Stop() override { ++m_Stops; }
    // False tells the manager that the animation is over. With m_Left at 2 the first call leaves 1
    // and returns true, the second leaves 0 and returns false.
    bool Update(float, float) override { return --m_Left > 0; }
    bool IsFinished() override { return m_Left <= 0; }

    int m_Starts = 0;
    int m_Stops = 0;
    int m_Left;
    // Not owned; it must outlive the probe, also when the manager's destructor is what deletes the
    // probe.
    int* m_Destroyed;
};

} // namespace

// Runs a caller-owned and a manager-owned animation side by side, to show that ending takes both
// off the list but deletes only the one marked for it.
TEST(qoInterpolationManager, AddTwiceStartsOnceAndEndedAnimationsGoInTheirFrame)
{
    int destroyed = 0;
    qoInterpolationManager manager;
    Probe kept(nullptr, 2, &destroyed);
    manager.Add(&kept);
    // A second Add of a listed animation neither lists it again nor restarts it.
    manager.Add(&kept);
    EXPECT_EQ(kept.m_Starts, 1);
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_TRUE(kept.IsRunning());
    // Made with qkNEW in the manager's own memory category because the manager is the one to
    // delete it.
    Probe* owned = qkNEW(qoInterpolationManager::s_MemCategory, Probe, nullptr, 1, &destroyed);
    owned->SetDeleteWhenDone(true);
    manager.Add(owned);
    manager.Update(0.1f, 0.1f); // the owned one ends at its first update: stopped and deleted now
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager.GetCount(), 1u);
    // The second update uses up the count of 2, so kept is stopped and taken off the list.
    manager.Update(0.1f, 0.1f);
    EXPECT_EQ(kept.m_Stops, 1);
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(destroyed, 1); // not owned: the caller's
}

TEST(qoInterpolationManager, RemovingAnUnlistedAnimationOnlyStopsIt)
{
    int destroyed = 0;
    qoInterpolationManager manager;
    Probe probe(nullptr, 5, &destroyed);
    // An animation that was never added is still stopped, and null is accepted and ignored.
    manager.Remove(&probe);
    manager.Remove(nullptr);
    EXPECT_EQ(probe.m_Stops, 1);
    EXPECT_EQ(manager.GetCount(), 0u);
}

// The widgets are declared before the manager and so outlive it, as do the animations it still
// holds at the end of the test.
TEST(qoInterpolationManager, FindsByWidgetAndKindAndRemovesAWidgetsAnimations)
{
    int destroyed = 0;
    qoWidget a;
    qoWidget b;
    qoInterpolationManager manager;
    auto* first = qkNEW(qoInterpolationManager::s_MemCategory, Probe, &a, 9, &destroyed);
    auto* second =
        qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationRotation, &a, 1.0f, 0, 0.f, 0.f, 0.f, 1.f);
    auto* other = qkNEW(qoInterpolationManager::s_MemCategory, Probe, &b, 9, &destroyed);
    // The casts give the braced list one element type; a mix of Probe and qoInterpolationRotation
    // pointers would not compile.
    for (qoInterpolation* animation : {static_cast<qoInterpolation*>(first), static_cast<qoInterpolation*>(second),
                                       static_cast<qoInterpolation*>(other)})
    {
        animation->SetDeleteWhenDone(true);
        manager.Add(animation);
    }
    EXPECT_EQ(manager.Find(&a, qoInterpolation::Kind_Rotation), second);
    EXPECT_EQ(manager.Find(&b, qoInterpolation::Kind_Rotation), nullptr);
    EXPECT_TRUE(manager.HasType(qoInterpolation::Kind_Rotation));
    manager.RemoveWidget(&a);
    EXPECT_EQ(manager.GetCount(), 1u);
    // Two animations of widget a were removed, but only the Probe adds to this counter; the
    // rotation does not.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(manager.HasType(qoInterpolation::Kind_Rotation));
} // the manager deletes the one left

// Follows a zoom from 100 x 50 to 200 x 100, with the third update as the one that ends it and
// exchanges the graphics of states 0 and 2.
TEST(qoInterpolationKinds, ZoomGrowsAboutTheCentreAndSwapsTheStateGraphicsAtTheEnd)
{
    qoWidgetManager widgets;
    qoGraphicCtrl& graphics = widgets.GetGraphicCtrl();
    // Registers a graphic and sets its size by hand, so no picture file is needed for the sizes
    // used below.
    auto sized = [&graphics](const char* name, int32_t width, int32_t height) {
        qoGraphicEntry* entry = graphics.GetGraphic(graphics.AddGraphicFromFile(name, nullptr));
        entry->m_Width = width;
        entry->m_Height = height;
    };
    sized("ZOOM.DDS", 0, 0); // no size: the state-3 graphic gives it
    sized("BIG.DDS", 200, 100);
    sized("NORMAL.DDS", 100, 50);
    qoWidget widget;
    widget.SetPositionAndUpdate(100, 100);
    widget.SetSizeAndUpdate(100, 50);
    widget.SetTexture("zoom.dds", 2);
    widget.SetTexture("big.dds", 3);
    widget.SetTexture("normal.dds", 0);
    qoInterpolationManager manager;
    qoInterpolationZoom zoom(&widget, 1.0f, 0);
    manager.Add(&zoom);
    manager.Update(0.5f, 0.0f);
    // Half way the size is 100 + 0.5 * 100 = 150 by 50 + 0.5 * 50 = 75. To keep the centre, the
    // corner moves back by half the growth: x = 100 - 25 = 75 and y = 100 - 12.5 = 87.5.
    EXPECT_EQ(widget.GetWidth(), 150.0f);
    EXPECT_EQ(widget.GetHeight(), 75.0f);
    EXPECT_EQ(widget.GetX(), 75.0f);
    EXPECT_EQ(widget.GetY(), 87.5f);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(widget.GetWidth(), 200.0f);
    EXPECT_EQ(widget.GetHeight(), 100.0f);
    // The full size is reached one update before the end, and the graphics are not exchanged until
    // then.
    EXPECT_STREQ(widget.GetTextureState(0)->GetFile().c_str(), "NORMAL.DDS");
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_STREQ(widget.GetTextureState(0)->GetFile().c_str(), "ZOOM.DDS");
    EXPECT_STREQ(widget.GetTextureState(2)->GetFile().c_str(), "NORMAL.DDS");
    // Only the graphics change places; the object in slot 0 still reports state 0.
    EXPECT_EQ(widget.GetTextureState(0)->GetState(), 0);
}

TEST(qoInterpolationKinds, TextureAnimationRunsItsFramesAndAppliesTheEndFlags)
{
    qoWidget widget;
    qoInterpolationManager manager;
    // The three flags ask for no looping, a hidden widget at the end and an enabled one at the
    // end.
    qoInterpolationTextureAnim animation(&widget, 1.0f, 0, 5, false, false, true);
    manager.Add(&animation);
    // Starting shows and enables the widget; the end flags wait until the animation is over.
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_TRUE(widget.IsEnabled());
    manager.Update(0.5f, 0.0f);
    // Five frames are numbered 0 to 4, so half the duration shows frame 2 and the full duration
    // frame 4.
    EXPECT_EQ(widget.GetTextureState(0)->GetFrame(), 2);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(widget.GetTextureState(0)->GetFrame(), 4);
    EXPECT_EQ(manager.GetCount(), 0u); // finishes in the frame it reaches its end
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_TRUE(widget.IsEnabled());
}

// With duration and elapsed time both 0, a plain division would be 0 / 0, which is NaN and useless
// as a frame number.
TEST(qoInterpolationKinds, TextureAnimationWithoutDurationOrFramesNeverComputesANaNFrame)
{
    qoWidget widget;
    qoInterpolationManager manager;
    qoInterpolationTextureAnim none(&widget, 0.0f, 0, 0, false, true, true);
    qoInterpolationTextureAnim instant(&widget, 0.0f, 0, 8, true, true, true);
    manager.Add(&none);
    manager.Add(&instant);
    manager.Update(0.0f, 0.0f);
    // A frame count of 0 is raised to 1, which leaves frame 0 as the only one to show.
    EXPECT_EQ(none.GetFrameCount(), 1u);
    EXPECT_EQ(none.GetCurrentFrame(), 0.0f);
    EXPECT_EQ(manager.GetCount(), 1u); // the looping one starts over
    // Both animations write to the same state. The looping one was added second, so its last
    // frame, 7 of 0 to 7, is the one that stays.
    EXPECT_EQ(widget.GetTextureState(0)->GetFrame(), 7);
    manager.Remove(&instant); // it belongs to the test, which ends first
}

TEST(qoInterpolationKinds, MoveWithAnAbsoluteTargetEndsThereOnScreen)
{
    qoWidget parent;
    qoWidget widget;
    parent.SetPositionAndUpdate(100, 100);
    parent.AddChild(&widget);
    // Puts the widget on its parent's corner, at 100, 100 on screen, which is where the move
    // starts.
    widget.SetRelativePosition(0, 0);
    qoInterpolationManager manager;
    qoInterpolationMove move(&widget, 1.0f, 0, 300, 200, false);
    // With the last argument false the target is a screen position, held relative to the parent:
    // 300 - 100 = 200.
    EXPECT_EQ(move.GetTargetX(), 200.0f);
    manager.Add(&move);
    manager.Update(0.5f, 0.0f);
    // Half way from 100, 100 to 300, 200 on screen.
    EXPECT_EQ(widget.GetX(), 200.0f);
    EXPECT_EQ(widget.GetY(), 150.0f);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(widget.GetX(), 300.0f);
    EXPECT_EQ(widget.GetY(), 200.0f);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(manager.GetCount(), 1u); // elapsed equals the duration: one more update
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(manager.GetCount(), 0u);
    // Both widgets live on the stack, so the child is unlinked before either is destroyed.
    parent.RemoveChild(&widget);
}

TEST(qoInterpolationKinds, MoveOnGameTimeWaitsWhileTheGameIsPaused)
{
    qoWidget widget;
    // A fresh widget lies at -1, -1 until it is placed.
    widget.SetPositionAndUpdate(0, 0);
    qoInterpolationManager manager;
    // Time base 1 makes the move follow the second time given to Update, which stays 0 during a
    // pause.
    qoInterpolationMove move(&widget, 1.0f, 1, 50, 0, true);
    manager.Add(&move);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(widget.GetX(), 0.0f);
    manager.Update(0.5f, 0.5f);
    // Only the 0.5 of the second time counts, so the widget is at 0.5 * 50 = 25 although the first
    // time has reached 1.0.
    EXPECT_EQ(widget.GetX(), 25.0f);
    // The move is declared after the manager and is destroyed first, so it must leave the list
    // while it still exists.
    manager.Remove(&move);
}

TEST(qoInterpolationKinds, FadeOutDisablesAtOnceAndHidesTheFrameAfterItsEnd)
{
    qoWidget widget;
    qoWidget child;
    widget.AddChild(&child);
    widget.SetVisibleAndEnable(true);
    qoInterpolationManager manager;
    qoInterpolationFade fade(&widget, 1.0f, 0, 0xFFFFFFFF, 0x00FFFFFF, false);
    manager.Add(&fade);
    // The widget takes no part in input from the moment of Add, yet stays visible so that the fade
    // can be seen.
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsVisible());
    manager.Update(0.5f, 0.0f);
    // The fade reaches the children too. Half way the alpha is 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(child.GetTextureState(0)->GetPictureColor() >> 24, 127u);
    manager.Update(0.5f, 0.0f);
    // The target colour is held for one update, with alpha 0 but the widget still visible; the
    // next update hides it.
    EXPECT_EQ(widget.GetTextureState(0)->GetPictureColor(), 0x00FFFFFFu);
    EXPECT_TRUE(widget.IsVisible());
    manager.Update(0.5f, 0.0f);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_EQ(manager.GetCount(), 0u);
    widget.RemoveChild(&child);
}

// With nothing left to blend, the first update ends the fade after 0.1 of its duration of 1.0, and
// the widget is hidden as after a full fade.
TEST(qoInterpolationKinds, FadeWhoseStartIsItsTargetEndsAtOnce)
{
    qoWidget widget;
    widget.SetVisibleAndEnable(true);
    qoInterpolationManager manager;
    qoInterpolationFade fade(&widget, 1.0f, 0, 0x00FFFFFF, 0x00FFFFFF, false);
    manager.Add(&fade);
    manager.Update(0.1f, 0.0f);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_FALSE(widget.IsVisible());
}

TEST(qoInterpolationKinds, RotationHoldsItsEndAngleForOneUpdate)
{
    qoWidget widget;
    qoInterpolationManager manager;
    qoInterpolationRotation rotation(&widget, 1.0f, 0, 10, 20, 0.0f, 2.0f);
    manager.Add(&rotation);
    manager.Update(0.5f, 0.0f);
    EXPECT_EQ(rotation.GetCurrentAngle(), 1.0f);
    // The elapsed time is now 1.25, past the duration, and the angle stops at 2.0 and does not run
    // on to 2.5.
    manager.Update(0.75f, 0.0f);
    EXPECT_EQ(rotation.GetCurrentAngle(), 2.0f);
    EXPECT_EQ(manager.GetCount(), 1u);
    manager.Update(0.1f, 0.0f);
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST(qoInterpolationKinds, WithoutAPositiveFiniteDurationEachKindReachesItsTargetAtItsFirstUpdate)
{
    // Each value defeats a plain elapsed / duration in its own way: 0 divides by zero, -1 gives
    // negative progress, NaN fails every comparison, and infinity keeps progress at 0 for ever.
    const float durations[] = {0.0f, -1.0f, std::nanf(""), INFINITY};
    for (float duration : durations)
    {
        SCOPED_TRACE(duration);
        qoWidget parent;
        qoWidget widget;
        // With the parent at 0, 0 the relative target 40, 50 is also the screen position checked
        // below.
        parent.SetPositionAndUpdate(0, 0);
        parent.AddChild(&widget);
        widget.SetRelativePosition(10, 10);
        widget.SetSizeAndUpdate(20, 20);
        widget.SetVisibleAndEnable(true);
        qoInterpolationManager manager;
        qoInterpolationMove move(&widget, duration, 0, 40, 50, true);
        qoInterpolationRotation turn(&widget, duration, 0, 0, 0, 0.0f, 2.0f);
        qoInterpolationFade fade(&widget, duration, 0, 0xFFFFFFFFu, 0x80FFFFFFu, false);
        qoInterpolationTextureAnim frames(&widget, duration, 0, 6, false, true, true);
        manager.Add(&move);
        manager.Add(&turn);
        manager.Add(&fade);
        manager.Add(&frames);
        // All four animations share one widget but change different things, so one update can
        // bring each to its target without disturbing the others.
        manager.Update(0.1f, 0.1f);
        EXPECT_EQ(widget.GetX(), 40.0f);
        EXPECT_EQ(widget.GetY(), 50.0f);
        EXPECT_EQ(turn.GetCurrentAngle(), 2.0f);
        EXPECT_EQ(widget.GetTextureState(0)->GetPictureColor() >> 24, 0x80u);
        EXPECT_EQ(widget.GetTextureState(0)->GetFrame(), 5u);
        EXPECT_TRUE(std::isfinite(frames.GetCurrentFrame()));
        // Every one ends within two more updates, even when the frame time is 0.
        manager.Update(0.0f, 0.0f);
        manager.Update(0.0f, 0.0f);
        EXPECT_EQ(manager.GetCount(), 0u);
        parent.RemoveChild(&widget);
    }
}

TEST(qoInterpolationKinds, AZoomWithoutDurationTakesItsTargetSizeAtOnce)
{
    qoWidgetManager widgets;
    qoGraphicCtrl& graphics = widgets.GetGraphicCtrl();
    // This entry has a size of its own, so the zoom takes its target from state 2 and needs no
    // graphic in state 3.
    qoGraphicEntry* entry = graphics.GetGraphic(graphics.AddGraphicFromFile("ZOOM.DDS", nullptr));
    entry->m_Width = 60;
    entry->m_Height = 30;
    for (float duration : {0.0f, std::nanf("")})
    {
        qoWidget widget;
        widget.SetPositionAndUpdate(0, 0);
        widget.SetSizeAndUpdate(20, 10);
        widget.SetTexture("zoom.dds", 2);
        qoInterpolationManager manager;
        qoInterpolationZoom zoom(&widget, duration, 0);
        manager.Add(&zoom);
        // Being added must not count as finished, because it is the first update that gives the
        // widget its target size.
        EXPECT_FALSE(zoom.IsFinished());
        manager.Update(0.0f, 0.0f);
        EXPECT_EQ(widget.GetWidth(), 60.0f);
        EXPECT_EQ(widget.GetHeight(), 30.0f);
        EXPECT_TRUE(zoom.IsFinished());
        manager.Update(0.0f, 0.0f);
        EXPECT_EQ(manager.GetCount(), 0u);
    }
}

TEST(qoInterpolationManager, FindGoesByWidgetInTheOrderAddedAndForgetsRemovedOnes)
{
    qoWidget a;
    qoWidget b;
    qoInterpolationManager manager;
    qoInterpolationRotation first(&a, 1.0f, 0, 0, 0, 0, 1);
    qoInterpolationRotation second(&a, 1.0f, 0, 0, 0, 0, 1);
    qoInterpolationMove move(&b, 1.0f, 0, 0, 0, true);
    manager.Add(&first);
    // Placed between the two rotations so that the search has to pass over another widget's
    // animation.
    manager.Add(&move);
    manager.Add(&second);
    EXPECT_EQ(manager.Find(&a, qoInterpolation::Kind_Rotation), &first);
    EXPECT_EQ(manager.Find(&b, qoInterpolation::Kind_Rotation), nullptr);
    EXPECT_EQ(manager.Find(&b, qoInterpolation::Kind_Move), &move);
    manager.Remove(&first);
    // With the first rotation gone, the next one in order of adding is found.
    EXPECT_EQ(manager.Find(&a, qoInterpolation::Kind_Rotation), &second);
    // The rotations live on the stack and are not marked for deletion, so they are only taken off
    // the list.
    manager.RemoveWidget(&a);
    EXPECT_EQ(manager.Find(&a, -1), nullptr);
    EXPECT_TRUE(manager.HasType(qoInterpolation::Kind_Move));
    EXPECT_FALSE(manager.HasType(qoInterpolation::Kind_Rotation));
    manager.Remove(&move);
}

TEST(qoInterpolationKinds, ATextureAnimationIsFinishedAsItsUpdateEnds)
{
    qoWidget widget;
    qoInterpolationManager manager;
    qoInterpolationTextureAnim frames(&widget, 1.0f, 0, 3, true, true, true);
    manager.Add(&frames);
    // The steps add up to 0.6, 0.9 and 1.1, so only the third passes the duration of 1.0.
    manager.Update(0.6f, 0.0f);
    EXPECT_FALSE(frames.IsFinished()); // the last frame is not reached before the duration has passed
    manager.Update(0.3f, 0.0f);
    EXPECT_FALSE(frames.IsFinished());
    manager.Update(0.2f, 0.0f); // passed and looped: started over
    EXPECT_FALSE(frames.IsFinished());
    manager.Remove(&frames);
}
