// Tests of a saynete element's frame: its pose between the two poses, its fades by kind, the listener, the parts
// placed at the start of their tracks, the ground anchors of the parts and the saynete's transform.
#include "P3f.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sayAnchorHooks.h"
#include "sayCastActor.h"
#include "sayChoreElt.h"
#include "sayChoreEltDscr.h"
#include "sayChoregraphy.h"
#include "sayGroundAnchorVisitor.h"
#include "saySaynete.h"
#include "saySayneteDscr.h"
#include "saySayneteListener.h"
#include "saySurfaceProvider.h"
#include "sgActor.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// An element of a kind from t = 1 to t = 3, from (10, 20, 30) at angle 0 to (110, 220, 30) at angle 1.
sayChoreEltDscr Element(int32_t kind, uint32_t flags = 0)
{
    // The fields not set here keep the values the descriptor's own construction gives them. The
    // two poses share z = 30, so a change of height in a test can't come from the blend.
    sayChoreEltDscr d;
    d.m_Kind = kind;
    d.m_StartTime = 1.0f;
    d.m_EndTime = 3.0f;
    const float first[3] = {10.0f, 20.0f, 30.0f};
    const float second[3] = {110.0f, 220.0f, 30.0f};
    for (int i = 0; i < 3; ++i)
    {
        d.m_StartPos[i] = first[i];
        d.m_EndPos[i] = second[i];
    }
    d.m_StartAngle = 0.0f;
    d.m_EndAngle = 1.0f;
    d.m_Flags = flags;
    return d;
}

// Keeps one entry per call, in call order, so the tests can count the frames that were reported as
// well as check which node was passed.
struct Animated : saySayneteListener
{
    void OnActorAnimated(sgNode* actor) override { m_Nodes.push_back(actor); }
    std::vector<sgNode*> m_Nodes;
};

// The actor's node is given no father, so its local matrix is the whole pose the tests read. The
// framework builds a new fixture for each test, but the cases looped over inside one test share
// this actor.
class sayElementAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Actor.m_Node = qkNEW(sgNode::s_MemCategory, sgActor, "actor", nullptr, nullptr, nullptr);
    }
    P3f Position() const { return m_Actor.m_Node->GetLocalMatrix().GetTranslation(); }
    // The angle about the vertical axis of the actor's local matrix.
    float Angle() const
    {
        // Entries (0, 0) and (0, 1) are read as the cosine and sine of the angle. atan2 gives the
        // angle back in -pi to pi and ignores a common positive scale, which is enough for the
        // angles 0 to 1 used here.
        const qmMatrix& m = m_Actor.m_Node->GetLocalMatrix();
        return std::atan2(m.At(0, 1), m.At(0, 0));
    }
    sayCastActor m_Actor;
};

} // namespace

TEST_F(sayElementAnimation, ThePoseRunsFromTheFirstToTheSecondAndIsClamped)
{
    const sayChoreEltDscr d = Element(sayChoreEltDscr::KIND_TRANSLATION);
    sayChoreElt element(d, nullptr);
    // No actor is attached until Start, so this call must leave the node alone. Had it been posed,
    // a = 0.5 would put it at (60, 120, 30).
    element.InterpolateTransform(0.5f);
    EXPECT_EQ(Position(), P3f(0.0f, 0.0f, 0.0f)) << "nothing before the element starts";
    element.Start(&m_Actor);
    // m_A is the share of the first pose: 1 gives the first pose, 0 the second, so it falls as the
    // element advances.
    struct Case
    {
        float m_A;
        P3f m_Position;
        float m_Angle;
    };
    // For a = 0.25, x = 0.25 * 10 + 0.75 * 110 = 85 and y = 0.25 * 20 + 0.75 * 220 = 170. Values
    // above 1 stop at the first pose and those below 0 at the second. NaN also ends at the second
    // pose, so it never reaches the matrix.
    const Case cases[] = {
        {1.5f, P3f(10.0f, 20.0f, 30.0f), 0.0f},    {1.0f, P3f(10.0f, 20.0f, 30.0f), 0.0f},
        {0.25f, P3f(85.0f, 170.0f, 30.0f), 0.75f}, {0.0f, P3f(110.0f, 220.0f, 30.0f), 1.0f},
        {-1.0f, P3f(110.0f, 220.0f, 30.0f), 1.0f}, {std::nanf(""), P3f(110.0f, 220.0f, 30.0f), 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_A);
        element.InterpolateTransform(c.m_A);
        EXPECT_NEAR(Position().x, c.m_Position.x, 1e-3f);
        EXPECT_NEAR(Position().y, c.m_Position.y, 1e-3f);
        EXPECT_NEAR(Position().z, c.m_Position.z, 1e-3f);
        EXPECT_NEAR(Angle(), c.m_Angle, 1e-5f);
    }
    // Animate at t: a = 1 - (t - 1) / 2.
    Animated listener;
    // At t = 2.5, a = 1 - 1.5 / 2 = 0.25, the same pose as in the table above. One frame makes one
    // call to the listener.
    element.Animate(2.5f, &listener);
    EXPECT_NEAR(Position().x, 85.0f, 1e-3f);
    ASSERT_EQ(listener.m_Nodes.size(), 1u);
    EXPECT_EQ(listener.m_Nodes[0], m_Actor.m_Node);
    // The listener is optional. The end time itself gives a = 0, the full second pose.
    element.Animate(3.0f, nullptr);
    EXPECT_NEAR(Position().y, 220.0f, 1e-3f);
}

TEST_F(sayElementAnimation, TheFadesByKindAndFlag)
{
    // In the table, e is the saynete time minus the start time 1, not the time since the previous
    // frame. Fade-in adds to the opacity already reached: t = 3, 5, 7 add 0.2, 0.4 and 0.6, and
    // the sum 1.2 is held at 1. It goes on past the end time 3. Fade-out is counted from 1 at
    // every frame: t = 1.5 gives 1 - 0.5 = 0.5, whatever the frame before left, and t = 2.2 stops
    // at 0. Without fade-in the actor is whole once e is above 0, hence 0 at t = 1.
    struct Case
    {
        const char* m_What;
        int32_t m_Kind;
        uint32_t m_Flags;
        float m_Start;
        std::vector<float> m_Times;   // saynete clock
        std::vector<float> m_Opacity; // after each
        bool m_Posed;                 // the kind poses the actor and tells the listener
    };
    const Case cases[] = {
        {"a move without fade-in is whole at once",
         sayChoreEltDscr::KIND_TRANSLATION,
         0,
         0.0f,
         {1.0f, 1.5f},
         {0.0f, 1.0f},
         true},
        {"a move fading in adds e x 0.1",
         sayChoreEltDscr::KIND_TRANSLATION,
         sayChoreEltDscr::FLAG_FADE_IN,
         0.0f,
         {3.0f, 5.0f, 7.0f},
         {0.2f, 0.6f, 1.0f},
         true},
        {"a fade-out takes e off a whole actor",
         sayChoreEltDscr::KIND_FADE_OUT,
         0,
         1.0f,
         {1.25f, 1.5f, 2.2f},
         {0.75f, 0.5f, 0.0f},
         false},
        {"a scene element fades in too",
         sayChoreEltDscr::KIND_CDS,
         sayChoreEltDscr::FLAG_FADE_IN,
         0.5f,
         {2.0f},
         {0.6f},
         true},
        {"a kind below 0 only fades in", -1, 0, 0.0f, {2.0f}, {1.0f}, false},
        {"a kind above 3 only fades in", 4, sayChoreEltDscr::FLAG_FADE_IN, 0.0f, {2.0f}, {0.1f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        const sayChoreEltDscr d = Element(c.m_Kind, c.m_Flags);
        sayChoreElt element(d, nullptr);
        // Opacity and position are reset for each case, because the shared actor still carries
        // what the previous case left.
        m_Actor.m_Weight = c.m_Start;
        // x = -5 lies outside the element's path, which runs from 10 to 110, so any pose written
        // by Animate shows up as a changed x.
        m_Actor.m_Node->SetLocalPosition(-5.0f, -5.0f, -5.0f);
        element.Start(&m_Actor);
        Animated listener;
        for (size_t i = 0; i < c.m_Times.size(); ++i)
        {
            element.Animate(c.m_Times[i], &listener);
            EXPECT_NEAR(m_Actor.m_Weight, c.m_Opacity[i], 1e-5f) << "at t = " << c.m_Times[i];
        }
        EXPECT_EQ(listener.m_Nodes.size(), c.m_Posed ? c.m_Times.size() : 0u);
        EXPECT_EQ(Position().x != -5.0f, c.m_Posed);
    }
}

namespace {

// Four parts: part 3 casts no shadow (it has no anchor); a track set of the file's choreography.
class sayGroundAnchors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("saynete-anchors"));
        const std::string folder = m_Folder.Path().string() + "/";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(folder + "four.say")
            << "[CASTING]\nNoShadow = Actor3\nActor0 = a\nActor1 = b\nActor2 = c\nActor3 = d\n"
               "[CHOREGRAPHY]\nChoregraphy = four\n";
        // Tracks 0 and 2 start at their own places, track 1 where its actor stands, track 3 has no element.
        std::ofstream(folder + "four.cho") << "[A]\nActor = 0\nType = translation\nStartTime = 0\nEndTime = 30\n"
                                              "StartPos = 100 200 5\nEndPos = 300 200 5\n"
                                              "[B]\nActor = 1\nType = idle\nStartTime = 0\nEndTime = 30\n"
                                              "[C]\nActor = 2\nType = idle\nStartTime = 30\nEndTime = 60\n"
                                              "StartPos = -40 50 0\n";
        ASSERT_TRUE(m_Description.Load(qkString((folder + "four.say").c_str()), qkString(folder.c_str())));
        ASSERT_EQ(m_Description.GetActorCount(), 4u);
        m_Saynete.Init(m_Description, nullptr, nullptr);
        ASSERT_EQ(m_Saynete.GetActorCount(), 4u);
        for (uint32_t i = 0; i < 4; ++i)
        {
            // Full opacity puts the parts above the one-half limit for a visit, so a test lowers
            // it just for the part it wants left out.
            m_Saynete.GetActor(i).m_Weight = 1.0f;
            m_Bones.push_back(qkNEW(sgNode::s_MemCategory, sgNode, "bone"));
            m_Bones.back()->SetFather(m_Saynete.GetActor(i).m_Node);
            // The three offsets differ and none is 0, so a result shows which coordinates came
            // from the bone and which from the part.
            m_Bones.back()->SetLocalPosition(7.0f, 8.0f, 9.0f);
        }
        // Every part is in view and skinned, unless the test says otherwise.
        static sayGroundAnchors* s_Test = nullptr;
        // The hooks capture nothing and reach the fixture through this static. Its initializer
        // runs once per process, so it must be assigned again for each test or it would point to a
        // destroyed fixture.
        s_Test = this;
        sayAnchorHooks& hooks = m_Hooks;
        hooks.m_IsInView = [](const sgNode* node) { return s_Test->m_Hidden.count(node) == 0; };
        // A node that is none of the four parts gets null, the same answer as a part marked
        // unskinned.
        hooks.m_GetSkeleton = [](const sgNode* node) -> sgNode* {
            for (uint32_t i = 0; i < 4; ++i)
                if (s_Test->m_Saynete.GetActor(i).m_Node == node && s_Test->m_Skinned[i])
                    return s_Test->m_Bones[i];
            return nullptr;
        };
    }

    // The three vectors run in parallel, indexed by order of visit. That equals the part number
    // just as long as no earlier part is skipped.
    struct Visit : sayGroundAnchorVisitor
    {
        void OnGroundAnchor(const P3f& position, const P3f& u, const P3f& v) override
        {
            m_Positions.push_back(position);
            m_U.push_back(u);
            m_V.push_back(v);
        }
        std::vector<P3f> m_Positions, m_U, m_V;
    };
    // The normal has unit length, 0.36 + 0.64 = 1, and is the same at every position, so the
    // expected axes don't depend on where a part stands.
    struct Tilted : saySurfaceProvider
    {
        P3f GetNormal(const P3f&) const override { return P3f(0.0f, -0.6f, 0.8f); }
    };

    // The table is made before the hooks are kept, so that the fixture's filling goes back when it ends.
    sayAnchorHooks& m_Hooks = sayGetAnchorHooks();
    // Members are destroyed in reverse order: the saynete goes before its description, and the
    // hooks are put back after both.
    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder;
    saySayneteDscr m_Description;
    saySaynete m_Saynete;
    std::vector<sgNode*> m_Bones;
    std::set<const sgNode*> m_Hidden;
    bool m_Skinned[4] = {true, true, true, true};
};

} // namespace

TEST_F(sayGroundAnchors, ThePartsStartAtTheFirstPoseOfTheirTracks)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    m_Saynete.GetActor(0).m_Node->GetLocalPosition(x, y, z);
    EXPECT_EQ(P3f(x, y, z), P3f(100.0f, 200.0f, 5.0f));
    m_Saynete.GetActor(2).m_Node->GetLocalPosition(x, y, z);
    EXPECT_EQ(P3f(x, y, z), P3f(-40.0f, 50.0f, 0.0f)) << "the first element's pose, though it starts later";
    m_Saynete.GetActor(1).m_Node->GetLocalPosition(x, y, z);
    EXPECT_EQ(P3f(x, y, z), P3f(0.0f, 0.0f, 0.0f)) << "an element without a place of its own";
    // Placing with no parts moves none.
    for (uint32_t i = 0; i < 4; ++i)
        m_Saynete.GetActor(i).m_Node->SetLocalPosition(1.0f, 2.0f, 3.0f);
    // The parts were moved off their starts first, so a placement would show: part 0 would return
    // to (100, 200, 5).
    m_Saynete.GetChoregraphy(0).PlaceAtStart({});
    m_Saynete.GetActor(0).m_Node->GetLocalPosition(x, y, z);
    EXPECT_EQ(P3f(x, y, z), P3f(1.0f, 2.0f, 3.0f)) << "no parts given";
    EXPECT_EQ(m_Saynete.GetChoregraphy(0).GetTracks().size(), 3u) << "part 3 has no track";
}

TEST_F(sayGroundAnchors, OnlyAnchoredPartsInViewMoreThanHalfOpaqueAndSkinnedAreVisited)
{
    qmMatrix shift(true);
    // Part 0 stands at (100, 200, 5) with its bone 7, 8, 9 further. The anchor is therefore x =
    // 1000 + 100 + 7 = 1107, y = 200 + 8 = 208 and z = 50 + 5 = 55; the bone's own height would
    // give 64.
    shift.SetTranslation(P3f(1000.0f, 0.0f, 50.0f));
    m_Saynete.SetTransform(shift);
    EXPECT_EQ(m_Saynete.GetRootNode()->GetLocalMatrix().GetTranslation(), P3f(1000.0f, 0.0f, 50.0f));
    {
        Visit visit;
        m_Saynete.VisitGroundAnchors(visit);
        ASSERT_EQ(visit.m_Positions.size(), 3u) << "part 3 has no anchor";
        // The bone's world x and y, the part's world z.
        EXPECT_EQ(visit.m_Positions[0], P3f(1107.0f, 208.0f, 55.0f));
        EXPECT_EQ(visit.m_Positions[1], P3f(1007.0f, 8.0f, 50.0f));
        // With no surface provider set, the anchor lies flat along the world's x and y axes.
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(visit.m_U[i], P3f(1.0f, 0.0f, 0.0f));
            EXPECT_EQ(visit.m_V[i], P3f(0.0f, 1.0f, 0.0f));
        }
    }
    // Each part fails one condition and meets the others, so each condition is shown to be enough
    // alone. Exactly 0.5 is still refused.
    m_Saynete.GetActor(0).m_Weight = 0.5f;
    m_Hidden.insert(m_Saynete.GetActor(1).m_Node);
    m_Skinned[2] = false;
    {
        Visit visit;
        m_Saynete.VisitGroundAnchors(visit);
        EXPECT_TRUE(visit.m_Positions.empty()) << "opacity 0.5, out of view, no skeleton";
    }
    // Parts 1 and 2 stay excluded, so the single visit below is part 0.
    m_Saynete.GetActor(0).m_Weight = 0.51f;
    const Tilted tilted;
    m_Saynete.SetSurfaceProvider(&tilted);
    {
        Visit visit;
        m_Saynete.VisitGroundAnchors(visit);
        ASSERT_EQ(visit.m_Positions.size(), 1u);
        // v = u x n, then u = n x v.
        const P3f n(0.0f, -0.6f, 0.8f);
        // Here v = (0, -0.8, -0.6) and u = (1, 0, 0). The equality checks are exact, so the
        // products must be taken in the same order as in the visit.
        const P3f v = P3f(1.0f, 0.0f, 0.0f).Cross(n);
        EXPECT_EQ(visit.m_V[0], v);
        EXPECT_EQ(visit.m_U[0], n.Cross(v));
        EXPECT_NEAR(visit.m_V[0].y, -0.8f, 1e-6f);
    }
    // Without the scene graph's answers no part is in view.
    sayGetAnchorHooks().m_IsInView = nullptr;
    // Part 0 was visited just before with the same opacity and skeleton, so the empty result comes
    // from the cleared hook alone.
    Visit visit;
    m_Saynete.VisitGroundAnchors(visit);
    EXPECT_TRUE(visit.m_Positions.empty());
}
