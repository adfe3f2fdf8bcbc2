// Tests of the saynete actors' shadows: which actors hand a shadow to the receiver, where, along which axes, and
// how the traffic draws them with its ground marks.
#include "P3f.h"
#include "genCameraModule.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "sayCastActor.h"
#include "sayCastingManager.h"
#include "saySaynete.h"
#include "saySayneteDscr.h"
#include "saySayneteListener.h"
#include "saySayneteManager.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficShadowReceiver.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Every actor's skeleton: its root bone 30 to the east and 20 to the north of the actor, 90 up.
bool ReadBiped(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    // The node is allocated with qkNEW, so the case without a root bone frees it with qkDELETE
    // after unhooking it from its actor.
    sgNode* bone = qkNEW(sgNode::s_MemCategory, sgNode, "Bip01");
    bone->SetLocalPosition(30.0f, 20.0f, 90.0f);
    bone->SetFather(&actor);
    return true;
}

// Answers yes for any sphere, so visibility can't be the reason a ground mark is absent from the
// draw list.
bool InShadowView(const P3f&, float)
{
    return true;
}

// One handed shadow, its vectors copied so they can be checked after RenderShadows has returned.
// The actor pointer is compared for identity and never followed.
struct Received
{
    const sgNode* m_Actor;
    P3f m_Position, m_AxisX, m_AxisY;
};

// Keeps the shadows in the order they are handed over, which lets the tests match an index to an
// actor.
struct Collect : simTrafficShadowReceiver
{
    void ReceiveShadow(const sgNode* actor, const P3f& position, const P3f& axisX, const P3f& axisY) override
    {
        m_Shadows.push_back({actor, position, axisX, axisY});
    }
    std::vector<Received> m_Shadows;
};

// A roof scene's listener: it lays the shadows on a roof sloping up to the north, 500 up.
struct Roof : saySayneteListener
{
    // Leaves x, y and the east axis as they came, so a test can tell a changed value from a kept
    // one. The new north axis keeps length 1: 0.8 x 0.8 + 0.6 x 0.6 = 1.
    void AdjustShadow(sgNode* /*actor*/, P3f& position, P3f& /*axisX*/, P3f& axisY) override
    {
        position.z = 500.0f;
        axisY = P3f(0.0f, 0.8f, 0.6f);
    }
};

// A saynete of three actors cast from the sample casting file, each standing where its index says.
class saySayneteShadow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reader is static state shared by all actors. It is set before Cast builds any,
        // because the shadows are measured from the Bip01 bone it adds, and TearDown takes it away
        // again.
        sgActor::SetSkeletonReader(&ReadBiped);
        ASSERT_TRUE(m_Folder.Make("saynete-shadow"));
        const std::string prefix = m_Folder.Path().string() + "/";
        ASSERT_TRUE(m_Casting.Load(&m_Engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/_casting.ini").c_str())));
        // The stream is a temporary: it is destroyed at the end of the statement, so the file is
        // flushed and closed before Load reads it. The same holds for the choreography below.
        std::ofstream(prefix + "s.say") << "[CASTING]\nActor0 = bobo_man\nActor1 = bobo_man\nActor2 = suit_man\n"
                                           "[CHOREGRAPHY]\nChoregraphy = s\n";
        // The name must match the "Choregraphy = s" entry written above, in the folder handed to
        // Load.
        std::ofstream(prefix + "s.cho") << "[A]\nStartTime = 0\nEndTime = 9\n";
        ASSERT_TRUE(m_Description.Load(qkString((prefix + "s.say").c_str()), qkString(prefix.c_str())));
        m_Saynete = Cast(m_Manager);
    }
    // A new saynete of the description in the manager, its actors shown.
    saySaynete* Cast(saySayneteManager& manager)
    {
        manager.SetCasting(&m_Casting, &m_Engine);
        saySaynete* saynete = manager.CreateSaynete(m_Description, nullptr);
        // This has to be an EXPECT: gtest's ASSERT macros return without a value and don't compile
        // in a function that returns a pointer. A caller that goes on to index actors checks the
        // count again itself.
        EXPECT_EQ(saynete->GetActorCount(), 3u);
        for (uint32_t i = 0; i < saynete->GetActorCount(); ++i)
        {
            sayCastActor& actor = saynete->GetActor(i);
            // Full weight puts each actor well above the one-half limit; a test that wants a
            // fading actor lowers the weight afterwards.
            actor.m_Weight = 1.0f;
            // Index 0 stands at x = 1000, index 1 at 2000 and index 2 at 3000, so a position alone
            // tells which actor a shadow belongs to.
            actor.m_Node->SetLocalPosition(1000.0f * float(i + 1), 0.0f, 10.0f);
        }
        return saynete;
    }
    void TearDown() override { sgActor::SetSkeletonReader(nullptr); }

    // Members are destroyed in reverse order, so the manager goes before the casting and the
    // engine whose addresses it was given. Keep it declared after them.
    vhTempFolder m_Folder;
    sgGraphEngine m_Engine;
    sayCastingManager m_Casting;
    saySayneteDscr m_Description;
    saySayneteManager m_Manager;
    // Comes from m_Manager; the fixture doesn't delete it.
    saySaynete* m_Saynete = nullptr;
};

} // namespace

TEST_F(saySayneteShadow, OnlyShadowCastingAnchoredActorsMoreThanHalfOpaqueAreHanded)
{
    // One change to the middle actor and whether its shadow is still handed over. The outer two
    // actors stay untouched as a control.
    struct Case
    {
        const char* m_What;
        uint8_t m_CastsShadow;
        bool m_PassFlag;
        float m_Weight;
        bool m_Bone;
        bool m_Handed;
    };
    // Each refused row breaks a single condition and keeps the others met, so a failure points at
    // that condition. The weight limit is strict: 0.51 passes, 0.5 does not.
    const Case cases[] = {
        {"a shown actor", 1, true, 1.0f, true, true},
        {"just over half opaque", 1, true, 0.51f, true, true},
        {"half opaque", 1, true, 0.5f, true, false},
        {"listed in NoShadow", 0, true, 1.0f, true, false},
        {"not flagged for the shadow pass", 1, false, 1.0f, true, false},
        {"without a root bone", 1, true, 1.0f, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // A new manager for each case keeps a changed flag or a deleted bone from reaching the
        // next one.
        saySayneteManager manager;
        saySaynete* saynete = Cast(manager);
        ASSERT_EQ(saynete->GetActorCount(), 3u);
        sayCastActor& actor = saynete->GetActor(1);
        actor.m_CastsShadow = c.m_CastsShadow;
        actor.m_Node->SetShadowCast(c.m_PassFlag);
        actor.m_Weight = c.m_Weight;
        if (!c.m_Bone)
        {
            sgNode* bone = actor.m_Node->FindNode("Bip01");
            ASSERT_NE(bone, nullptr);
            // Detached first, so that the actor doesn't keep a deleted node among its children.
            bone->SetFather(nullptr);
            qkDELETE(bone);
        }
        Collect collect;
        // Goes through the manager, which passes the receiver on to its saynete; the next test
        // calls the saynete directly.
        manager.RenderShadows(collect);
        // Actors 0 and 2 always cast; actor 1 between them when the case lets it.
        ASSERT_EQ(collect.m_Shadows.size(), c.m_Handed ? 3u : 2u);
        EXPECT_EQ(collect.m_Shadows[0].m_Actor, saynete->GetActor(0).m_Node);
        EXPECT_EQ(collect.m_Shadows.back().m_Actor, saynete->GetActor(2).m_Node);
        if (c.m_Handed)
        {
            EXPECT_EQ(collect.m_Shadows[1].m_Actor, actor.m_Node);
        }
    }
}

TEST_F(saySayneteShadow, TheShadowLiesBelowTheRootBoneAtTheActorsHeightAndTheListenerMayMoveIt)
{
    qmMatrix place;
    place.SetIdentity();
    // Moves the whole saynete 5000 north and 200 up, to show that the shadows are given in world
    // space and not relative to the saynete.
    place.SetTranslation(P3f(0.0f, 5000.0f, 200.0f));
    m_Saynete->SetTransform(place);
    Collect flat;
    m_Saynete->RenderShadows(flat);
    ASSERT_EQ(flat.m_Shadows.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const Received& shadow = flat.m_Shadows[i];
        // The bone's x and y; the actor's height, not the bone's 90 above it.
        EXPECT_FLOAT_EQ(shadow.m_Position.x, 1000.0f * float(i + 1) + 30.0f);
        // 5000 from the saynete, 0 from the actor and 20 from the bone.
        EXPECT_FLOAT_EQ(shadow.m_Position.y, 5020.0f);
        // 200 from the saynete plus the actor's own 10. Taking the bone's height would give 300.
        EXPECT_FLOAT_EQ(shadow.m_Position.z, 210.0f);
        EXPECT_EQ(shadow.m_AxisX, P3f(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(shadow.m_AxisY, P3f(0.0f, 1.0f, 0.0f));
    }
    Roof roof;
    // The same saynete is rendered again with only the listener added, so any difference from the
    // first pass is the listener's doing.
    m_Saynete->SetListener(&roof);
    Collect adjusted;
    m_Saynete->RenderShadows(adjusted);
    ASSERT_EQ(adjusted.m_Shadows.size(), 3u);
    // Still 1000 + 30: the listener received the computed position and changed its height alone.
    EXPECT_FLOAT_EQ(adjusted.m_Shadows[0].m_Position.x, 1030.0f);
    EXPECT_FLOAT_EQ(adjusted.m_Shadows[0].m_Position.z, 500.0f);
    EXPECT_EQ(adjusted.m_Shadows[0].m_AxisX, P3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(adjusted.m_Shadows[0].m_AxisY, P3f(0.0f, 0.8f, 0.6f));
}

// The traffic manager takes the shadows as ground marks of its ground batch, drawn with its next render.
TEST_F(saySayneteShadow, TheTrafficDrawsTheShadowsAsGroundMarksOnTheNullDevice)
{
    qgEngineDx engine;
    genCameraModule camera{nullptr};
    camera.SetCurrentCameraType(GCM_CAMERA_STREET);
    // The settings and the hook below are global, so both are put back at the end of the test for
    // those that follow.
    simTrafficManager::ResetSettings();
    simGetTrafficHooks().m_IsSphereInView = &InShadowView;
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    simTrafficManager traffic;
    traffic.Init(cultures, nullptr);
    // A fixed seed keeps the bank's random choices the same from run to run.
    qkRandom random(3);
    traffic.GetBank().SetRandom(random);
    traffic.GetBank().BeginFrame();
    // 0.2 is below one half, which leaves the marks of actors 0 and 2.
    m_Saynete->GetActor(1).m_Weight = 0.2f;
    m_Manager.RenderShadows(traffic);
    // Emptied just before the render, so the records looked at below come from the bank's Render
    // alone.
    engine.ClearDrawList();
    traffic.GetBank().Render(1000, 16);
    // These point at records of the engine's list, so they are read before that list is cleared
    // again.
    std::vector<const qgDrawRecord*> quads;
    for (const qgDrawRecord& record : engine.GetDrawList())
        if (record.m_Kind == qgDrawRecord::Kind_Quads)
            quads.push_back(&record);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->m_Flags, 2u) << "the fading actor casts none";
    EXPECT_STREQ(quads[0]->m_Text.c_str(), "TrafficQuad.tga");
    EXPECT_EQ(quads[0]->m_Depth, 0.0f) << "on the ground, without depth writes";
    // Two marks of four corners each, batched into a single record.
    ASSERT_EQ(quads[0]->m_Points.size(), 8u);
    // The third actor's mark: 40 along each axis around (3030, 20, 10).
    const P3f expected[4] = {P3f(2990.0f, 60.0f, 10.0f), P3f(2990.0f, -20.0f, 10.0f), P3f(3070.0f, -20.0f, 10.0f),
                             P3f(3070.0f, 60.0f, 10.0f)};
    // Points 0 to 3 belong to the first actor's mark, so the third actor's start at 4. The corners
    // run north-west, south-west, south-east, north-east: x is 3030 - 40 = 2990 or 3030 + 40 =
    // 3070, y is 20 + 40 = 60 or 20 - 40 = -20.
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(quads[0]->m_Points[size_t(4 + k)].x, expected[k].x);
        EXPECT_FLOAT_EQ(quads[0]->m_Points[size_t(4 + k)].y, expected[k].y);
        EXPECT_FLOAT_EQ(quads[0]->m_Points[size_t(4 + k)].z, expected[k].z);
    }
    // Drawn once: the next render has no shadow left.
    engine.ClearDrawList();
    // One frame of 16 later, with no RenderShadows call in between.
    traffic.GetBank().Render(1016, 16);
    for (const qgDrawRecord& record : engine.GetDrawList())
        EXPECT_NE(record.m_Kind, qgDrawRecord::Kind_Quads);
    simGetTrafficHooks().m_IsSphereInView = nullptr;
    simTrafficManager::ResetSettings();
}
