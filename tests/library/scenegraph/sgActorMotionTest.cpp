// Tests of the actor's motion channel: play modes, cross-fades, root travel, sequences, hiding and its callbacks.
#include "motSeqManager.h"
#include "motSequenceFactory.h"
#include "motSequenceItem.h"
#include "motSequenceTrackData.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "qmOverlayDraw.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgMotionTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks how an actor turns a motion and a time into a pose, a place and a visibility. The fixture
// installs a fake skeleton reader, so constructing an actor builds a small body of known
// measurements, and motions are made from keyframes in memory. Most tests start a motion, call
// UpdateMotions with an absolute time in milliseconds and read node positions back; the others
// look at play modes, hiding or culling. The reader, its root flag, the list of fired intervals,
// the sequence factories and the frustum hook outlive a single test, so whoever changes one has to
// put it back or clear it.
sgNode* Add(sgNode& father, const char* name, const P3f& at)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(name);
    node->SetLocalPosition(at);
    node->SetFather(&father);
    return node;
}

// A skeleton rooted at "Bip01" with a pelvis and a foot (marked bones) and a hat on the head, as a scene file
// of a citizen holds it. Without the flag, the same body without its root's name.
bool s_WithRoot = true;
bool ReadCitizen(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    sgNode* root = Add(actor, s_WithRoot ? "Bip01" : "Body", P3f(0, 0, 100));
    sgNode* pelvis = Add(*root, "Bip01 Pelvis", P3f(0, 0, 0));
    // The foot ends 100 - 90 = 10 above the actor, just the reach of its box, so the body already
    // stands on the ground. Changing either height changes the ground value expected in the root
    // travel test.
    Add(*pelvis, "Bip01 L Foot", P3f(0, 0, -90));
    sgNode* head = Add(*pelvis, "Bip01 Head", P3f(0, 0, 60));
    sgMesh* hat = qkNEW(sgNode::s_MemCategory, sgMesh);
    hat->SetName("Hat");
    hat->SetBoundingSphere(0, 0, 0, 5);
    hat->SetLocalBoundingBox(-5, -5, -5, 5, 5, 5);
    hat->SetLocalPosition(P3f(0, 0, 20));
    hat->SetFather(head);
    return true;
}

class sgActorMotionTest : public ::testing::Test
{
protected:
    // The actor's constructor calls the reader, so it has to be in place before the first
    // MakeActor.
    void SetUp() override { sgActor::SetSkeletonReader(&ReadCitizen); }
    void TearDown() override
    {
        // Both values are static. Resetting them here also covers a test that left early through a
        // failed ASSERT.
        sgActor::SetSkeletonReader(nullptr);
        s_WithRoot = true;
    }
    sgActor* MakeActor()
    {
        // The parent owns the actor, so the tests never delete it.
        sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, qkString("Civ_Test.sg"), &m_Engine, &m_Parent, nullptr);
        return actor;
    }
    // A motion of the pelvis moving from x0 to x1 over the frames, the root travelling as given.
    boost::shared_ptr<motActorMotion> Walk(const char* path, float frames, float pelvisFrom, float pelvisTo,
                                           float rootTravel = 0.0f)
    {
        sgMotionTestData record;
        // Keys run at 30 frames a second: 30 frames last 1000 ms and 9 frames last 300 ms. Equal
        // from and to values hold the pelvis still, so that its position shows nothing but the
        // blend.
        record.Node("Bip01 Pelvis", {{0, P3f(pelvisFrom, 0, 0)}, {frames, P3f(pelvisTo, 0, 0)}});
        // Both root keys keep the skeleton's height of 100; only x travels.
        record.Node("Bip01", {{0, P3f(0, 0, 100)}, {frames, P3f(rootTravel, 0, 100)}});
        return record.Make(path);
    }
    static float PelvisX(const sgActor& actor)
    {
        // This is the position relative to the root, so root travel does not show in it. The node
        // must exist, which ReadCitizen ensures with or without a named root.
        return const_cast<sgActor&>(actor).FindNode("Bip01 Pelvis")->GetLocalPosition().x;
    }

    // Declared before the engine, which takes its address. Destruction runs the other way: the
    // parent and its actors go first, then the engine, then the actions.
    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    sgNode m_Parent;
};

} // namespace

TEST_F(sgActorMotionTest, TheBodyHangsBelowTheBlendingNodeAndWithoutBip01ThereIsNone)
{
    sgActor* actor = MakeActor();
    ASSERT_NE(actor->GetBlendingNode(), nullptr);
    EXPECT_STREQ(actor->GetBlendingNode()->GetName().c_str(), "MotionBlendingNode");
    EXPECT_EQ(actor->GetSkeletonRoot()->GetFather(), actor->GetBlendingNode());
    // Parts: the three marked bones and the hat (a mesh that is not skinned).
    EXPECT_EQ(actor->GetParts().size(), 4u);

    // The flag is read while the actor is being built, so it must change before MakeActor; the
    // first actor keeps its skeleton.
    s_WithRoot = false;
    sgActor* plain = MakeActor();
    EXPECT_EQ(plain->GetBlendingNode(), nullptr);
    EXPECT_EQ(plain->GetSkeletonRoot(), nullptr);
    EXPECT_STREQ(plain->GetSon(0)->GetName().c_str(), "Body");
    // Without a skeleton every start is without a fade.
    plain->SetMotion(Walk("a.anim", 30, 0, 0));
    plain->SetMotionBlend(Walk("b.anim", 30, 100, 100), sgMotionPlay_Loop, 0, 500.0f);
    EXPECT_EQ(plain->GetChannel().m_BlendDuration, 0.0f);
    EXPECT_FALSE(plain->GetChannel().m_BlendFrom);
    // The new pose is there straight after the start, without an UpdateMotions in between.
    EXPECT_FLOAT_EQ(PelvisX(*plain), 100.0f);
}

TEST_F(sgActorMotionTest, TwoActorsStartedOnOneLoopingMotionPlayInStep)
{
    const boost::shared_ptr<motActorMotion> walk = Walk("walk.anim", 30, 0, 30);
    sgActor* first = MakeActor();
    first->SetMotion(walk);
    first->UpdateMotions(1200);
    // The second actor starts after the first has already advanced to 1200. Neither gives a start
    // time, so both count from the same origin and must agree.
    sgActor* second = MakeActor();
    second->SetMotion(walk);
    for (int64_t time : {1700, 2250, 123456789})
    {
        first->UpdateMotions(time);
        second->UpdateMotions(time);
        EXPECT_EQ(first->GetMotionTime(), second->GetMotionTime()) << time;
        EXPECT_EQ(PelvisX(*first), PelvisX(*second)) << time;
    }
    // Time steps back here: the pose depends on the time given, not on the updates before it. 1250
    // leaves 250 of 1000 ms, and 30 * 0.25 = 7.5.
    first->UpdateMotions(1250);
    EXPECT_FLOAT_EQ(PelvisX(*first), 7.5f) << "250 ms into the second loop";
}

TEST_F(sgActorMotionTest, ThePlayModesMapTheElapsedTime)
{
    const boost::shared_ptr<motActorMotion> motion = Walk("modes.anim", 30, 0, 0); // 1000 ms
    // Loop keeps the remainder, and a negative time stays negative. Once clamps to 0..1000. The
    // reverse modes subtract that result from 1000: 1250 gives 1000 - 250 = 750 looping and 1000 -
    // 1000 = 0 played once. Ping-pong has a period of 2000, so 1600 gives 2000 - 1600 = 400 and
    // 2600 gives 600. A mode outside the enumeration returns the elapsed time unchanged.
    const struct
    {
        sgMotionPlayMode m_Mode;
        int64_t m_Elapsed;
        float m_Local;
    } cases[] = {
        {sgMotionPlay_Loop, 1250, 250},
        {sgMotionPlay_Loop, -250, -250},
        {sgMotionPlay_Once, 1250, 1000},
        {sgMotionPlay_Once, -5, 0},
        {sgMotionPlay_LoopReverse, 1250, 750},
        {sgMotionPlay_OnceReverse, 1250, 0},
        {sgMotionPlay_OnceReverse, 200, 800},
        // Ping-pong: at 1500 going backwards, at 2500 forwards, both at 500.
        {sgMotionPlay_PingPong, 1500, 500},
        {sgMotionPlay_PingPong, 1600, 400},
        {sgMotionPlay_PingPong, 2500, 500},
        {sgMotionPlay_PingPong, 2600, 600},
        // Reduced before it becomes a float: 1 ms steps stay exact late in the game.
        {sgMotionPlay_PingPong, 1000000000LL + 1, 1},
        {sgMotionPlay_PingPong, 1000000000LL + 1001, 999},
        {sgMotionPlay_LoopReverse, 1000000000LL + 1, 999},
        {static_cast<sgMotionPlayMode>(9), 1234, 1234},
    };
    for (const auto& c : cases)
    {
        sgMotionChannel channel;
        channel.m_Motion = motion;
        channel.m_PlayMode = c.m_Mode;
        // Compared exactly on purpose: near 1000000000 neighbouring floats lie 64 apart, so
        // converting before the reduction would lose the single milliseconds.
        EXPECT_EQ(channel.GetLocalTime(c.m_Elapsed), c.m_Local) << c.m_Mode << " at " << c.m_Elapsed;
    }
    sgMotionChannel empty;
    EXPECT_EQ(empty.GetLocalTime(777), 777.0f) << "without a motion the elapsed time";
}

TEST_F(sgActorMotionTest, ABlendLongerThanTheMotionFadesForTheMotionsDurationByTheSquareRootOfTheWeight)
{
    sgActor* actor = MakeActor();
    actor->SetMotion(Walk("still.anim", 30, 0, 0));
    int64_t start = 10000;
    // 300 ms: a fade of 500 asked, 300 done.
    actor->SetMotionBlend(Walk("short.anim", 9, 100, 100), sgMotionPlay_Loop, start, 500.0f);
    EXPECT_FLOAT_EQ(actor->GetChannel().m_BlendDuration, 300.0f);
    EXPECT_TRUE(actor->GetChannel().m_BlendFrom);
    // 75 / 300 = 0.25, whose square root is 0.5, and half way from 0 to 100 is 50. A linear weight
    // would give 25.
    actor->UpdateMotions(start + 75); // weight 0.25: the skeleton half way
    EXPECT_NEAR(PelvisX(*actor), 50.0f, 1e-3f);
    actor->UpdateMotions(start + 299);
    EXPECT_TRUE(actor->GetChannel().m_BlendFrom) << "still fading";
    // The end is exclusive: at exactly 300 ms the new motion stands alone, while at 299 the old
    // one is still held.
    actor->UpdateMotions(start + 300);
    EXPECT_FALSE(actor->GetChannel().m_BlendFrom) << "the fade is over and the motion it came from released";
    EXPECT_FLOAT_EQ(PelvisX(*actor), 100.0f);
}

TEST_F(sgActorMotionTest, TheRootTravelOfAMotionBecomesTheActorsPlaceWhenTheNextStarts)
{
    sgActor* actor = MakeActor();
    actor->SetMotion(Walk("walk.anim", 30, 0, 0, 200)); // the root travels 200 in 1000 ms
    EXPECT_TRUE(actor->IsOffsetPending());
    // The skeleton stands on its lowest marked bone: the foot's box reaches 10 below the foot.
    const float ground = actor->GetBlendingNode()->GetLocalPosition().z;
    EXPECT_FLOAT_EQ(ground, 10.0f - 100.0f + 90.0f);
    // Half of the 1000 ms gives half of the 200 travelled. Until another motion starts, the travel
    // is in the skeleton and the actor itself stays at 0.
    actor->UpdateMotions(500);
    EXPECT_FLOAT_EQ(actor->GetSkeletonRoot()->GetWorldPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(actor->GetLocalPosition().x, 0.0f);

    // The start time equals the last update, so the travel reached by then, 100, is what moves
    // into the actor. The new motion's root begins at 0, which leaves the body at 100 + 0.
    actor->SetMotionBlend(Walk("wait.anim", 30, 0, 0), sgMotionPlay_Loop, 500, 0.0f);
    EXPECT_FLOAT_EQ(actor->GetLocalPosition().x, 100.0f) << "the travel moved into the actor";
    EXPECT_FLOAT_EQ(actor->GetLocalPosition().z, 0.0f) << "and no height with it";
    EXPECT_FLOAT_EQ(actor->GetSkeletonRoot()->GetWorldPosition().x, 100.0f) << "the body did not jump";
    EXPECT_FLOAT_EQ(actor->GetBlendingNode()->GetLocalPosition().z, ground);

    // Without root compensation the skeleton travels alone.
    actor->SetRootCompensation(false);
    actor->SetMotionBlend(Walk("walk2.anim", 30, 0, 0, 200), sgMotionPlay_Loop, 1000, 0.0f);
    // 500 ms after the start at 1000 the root has travelled 100, on top of the actor's 100: the
    // body is at 200 and the actor has not moved.
    actor->UpdateMotions(1500);
    EXPECT_FLOAT_EQ(actor->GetLocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(actor->GetSkeletonRoot()->GetWorldPosition().x, 200.0f);
}

namespace {

// Holds the fired intervals flattened, two entries for each call of Fire: from, then to.
std::vector<float> s_Fired;

class RecordingItem : public motSequenceItem
{
public:
    void AddEvent(motSequenceEvent*) override {}
    void Fire(sgActor*, float fromFrame, float toFrame) override
    {
        s_Fired.push_back(fromFrame);
        s_Fired.push_back(toFrame);
    }
};

class RecordingFactory : public motSequenceFactory
{
public:
    motSequenceEvent* CreateEvent(const qkString&) override { return nullptr; }
    motSequenceItem* CreateSequence() override { return qkNEW(qkMEM_CAT_DEFAULT, RecordingItem); }
    // Must equal the sequence name the test writes into its track.
    qkString GetName() const override { return qkString("Steps"); }
};

} // namespace

TEST_F(sgActorMotionTest, TheSequencesTakeTheIntervalSplitAtTheEndOfTheMotion)
{
    motSeqManager& manager = *motSeqManager::GetInstance();
    // The manager is shared by the whole process. The factory has to be registered before the
    // motion is made and is taken out right after; the motion still fires its sequence later.
    manager.m_Factories.push_back(boost::shared_ptr<motSequenceFactory>(new RecordingFactory));
    sgMotionTestData record;
    record.Node("Bip01", {{0, P3f(0, 0, 100)}, {30, P3f(0, 0, 100)}});
    motSequenceTrackData track;
    track.m_Sequences.resize(1);
    track.m_Sequences[0].m_Name = "Steps";
    record.Data().m_SequenceTracks.push_back(track);
    const boost::shared_ptr<motActorMotion> motion = record.Make("steps.anim");
    // Removes the last entry, so nothing else may be added to the list after the push above.
    manager.m_Factories.pop_back();

    sgActor* actor = MakeActor();
    actor->SetMotion(motion);
    actor->UpdateMotions(950);
    // Drops what the update to 950 fired, leaving only the step across the loop's end.
    s_Fired.clear();
    actor->UpdateMotions(1050);
    // At 30 frames a second 950 ms is frame 28.5, and 1050 is 50 ms into the next loop, frame 1.5.
    const std::vector<float> expected = {28.5f, 30.0f, 0.0f, 1.5f}; // [950, 1000] then [0, 50] in frames
    ASSERT_EQ(s_Fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(s_Fired[i], expected[i], 1e-4f) << i;
}

TEST_F(sgActorMotionTest, HidingAndShowingTakeTheBodyAndRespectTheMotionsFlag)
{
    sgActor* actor = MakeActor();
    sgNode* hat = actor->FindNode("Hat");
    actor->Hide();
    EXPECT_TRUE(actor->IsHidden());
    EXPECT_TRUE(hat->IsHidden());
    actor->Show();
    EXPECT_FALSE(actor->IsHidden());
    EXPECT_FALSE(hat->IsHidden());

    // Hidden by motion only: hiding does nothing; showing clears nothing of the motion's flag but shows the body.
    actor->SetHiddenByMotion(true);
    actor->Hide();
    EXPECT_FALSE(actor->IsHidden());
    EXPECT_FALSE(hat->IsHidden());
    // The hat is hidden directly because the actor's Hide had no effect; otherwise the check after
    // Show would prove nothing.
    hat->Hide();
    actor->Show();
    EXPECT_TRUE(actor->IsHiddenByMotion());
    EXPECT_FALSE(hat->IsHidden());
}

namespace {

// The hat alone (radius 5) is seen anywhere; anything else only below x = 100.
bool HatOrBelowX100(const qmFrustum&, const P3f& centre, float radius)
{
    // A larger sphere is seen when its lowest x is at most 100: at 5000 the actor's sphere fails,
    // at 0 it passes.
    return radius <= 5.0f || centre.x - radius <= 100.0f;
}

} // namespace

// The actor's sphere decides for its body: a far actor's hat is not culled on its own.
TEST_F(sgActorMotionTest, TheCullingEntersTheBodyOnlyWhenTheActorsSphereIsSeen)
{
    // The hook is global and TearDown does not reset it, only the last line of this test does. An
    // ASSERT in between could return early and leave it set for later tests.
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &HatOrBelowX100;
    sgActor* actor = MakeActor();
    sgMesh* hat = static_cast<sgMesh*>(actor->FindNode("Hat"));
    // The actor's sphere must be larger than the hat's 5, or it would count as seen everywhere.
    EXPECT_GT(actor->GetLocalBoundingSphere().m_Radius, 10.0f);
    const qmFrustum volume;
    hat->SetVisible(false);
    m_Actions.GetCulling().Traverse(&m_Parent, volume);
    EXPECT_TRUE(actor->IsVisible());
    EXPECT_TRUE(hat->IsVisible());

    actor->SetLocalPosition(P3f(5000, 0, 0));
    // The earlier walk left the hat visible. Cleared first, the flag can only become true again if
    // this walk enters the body.
    hat->SetVisible(false);
    m_Actions.GetCulling().Traverse(&m_Parent, volume);
    EXPECT_FALSE(actor->IsVisible());
    EXPECT_FALSE(hat->IsVisible()) << "the body of an actor not seen is not entered";

    // Back where its sphere is seen, so only the hiding can keep the actor invisible.
    actor->SetLocalPosition(P3f(0, 0, 0));
    actor->Hide();
    m_Actions.GetCulling().Traverse(&m_Parent, volume);
    EXPECT_FALSE(actor->IsVisible());
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr;
}
