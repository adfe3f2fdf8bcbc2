// Tests of the actor node: its name, its parent and engine, the skeleton it builds, its bounds and the time of its
// motion.
#include "sgActor.h"
#include "motActorMotion.h"
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

struct ReaderCall
{
    int m_Calls = 0;
    std::string m_File;
    sgGraphEngine* m_Engine = nullptr;
    sgNode* m_Parent = nullptr;
    const void* m_Options = nullptr;
};

ReaderCall s_Call;

// Reads a skeleton of one bone, as the scene reader would from the actor's file.
bool ReadOneBone(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent, const void* options)
{
    ++s_Call.m_Calls;
    s_Call.m_File = file.c_str();
    s_Call.m_Engine = engine;
    s_Call.m_Parent = parent;
    s_Call.m_Options = options;
    sgMesh* bone = qkNEW(sgNode::s_MemCategory, sgMesh);
    bone->SetName("Bip01");
    bone->SetFather(&actor);
    return true;
}

} // namespace

TEST(sgActor, IsNamedAfterItsFileAndBuildsItsSkeleton)
{
    s_Call = ReaderCall();
    sgActor::SetSkeletonReader(&ReadOneBone);
    sgGraphEngine engine;
    sgNode parent;
    const int options = 3;
    sgActor* actor =
        qkNEW(sgNode::s_MemCategory, sgActor, qkString("data\\people/Walker.v2.sg"), &engine, &parent, &options);
    sgActor::SetSkeletonReader(nullptr);

    EXPECT_STREQ(actor->GetName().c_str(), "Walker.v2#");
    EXPECT_EQ(actor->GetFather(), &parent);
    EXPECT_EQ(actor->GetGraphEngine(), &engine);
    ASSERT_EQ(s_Call.m_Calls, 1);
    EXPECT_EQ(s_Call.m_File, "data\\people/Walker.v2.sg");
    EXPECT_EQ(s_Call.m_Engine, &engine);
    EXPECT_EQ(s_Call.m_Parent, &parent);
    EXPECT_EQ(s_Call.m_Options, &options);
    // The skeleton's root found, the file's nodes hang below the blending node, the actor's only son.
    ASSERT_EQ(actor->GetNbSons(), 1u);
    EXPECT_STREQ(actor->GetSon(0)->GetName().c_str(), "MotionBlendingNode");
    EXPECT_EQ(actor->GetBlendingNode(), actor->GetSon(0));
    ASSERT_EQ(actor->GetSon(0)->GetNbSons(), 1u);
    EXPECT_STREQ(actor->GetSon(0)->GetSon(0)->GetName().c_str(), "Bip01");
    EXPECT_EQ(actor->GetSkeletonRoot(), actor->GetSon(0)->GetSon(0));
    // The parent owns the actor and takes it down with it.
}

TEST(sgActor, WithoutAReaderTheActorHasNoSkeleton)
{
    sgActor actor("Walker.sg", nullptr, nullptr, nullptr);
    EXPECT_EQ(actor.GetNbSons(), 0u);
    EXPECT_FALSE(actor.HasFather());
    EXPECT_FALSE(sgActor::BuildHierarchy(actor, qkString("Walker.sg"), nullptr, nullptr, nullptr));
}

TEST(sgActor, TheMotionTimeLoopsOverTheMotionFromItsStart)
{
    sgActor actor("Walker.sg", nullptr, nullptr, nullptr);
    actor.UpdateMotions(700); // no motion: nothing to advance
    EXPECT_EQ(actor.GetMotionTime(), 0.0f);
    const boost::shared_ptr<motActorMotion> walk = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, "walk", 1000);
    actor.SetMotion(walk);
    actor.SetMotionStartTime(500);
    EXPECT_EQ(actor.GetMotionStartTime(), 500);
    const struct
    {
        int64_t m_Time;
        float m_Local;
    } cases[] = {{500, 0.0f},
                 {800, 300.0f},
                 {1500, 0.0f},
                 {2700, 200.0f},
                 {200, -300.0f},
                 // 1 ms steps stay exact long after the start.
                 {500 + 1000000000LL, 0.0f},
                 {501 + 1000000000LL, 1.0f},
                 {502 + 1000000000LL, 2.0f},
                 {999 + 1000000000000LL, 499.0f}};
    for (const auto& c : cases)
    {
        actor.UpdateMotions(c.m_Time);
        EXPECT_EQ(actor.GetMotionTime(), c.m_Local) << c.m_Time;
    }
    // A motion of length 0 (read from a file without channels) keeps the time where it was.
    actor.SetMotion(qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, "still", 0));
    actor.UpdateMotions(1234);
    EXPECT_EQ(actor.GetMotionTime(), 0.0f);
}

namespace {

enum class Body
{
    Nothing,      // the reader builds nothing
    Bone,         // one marked bone (no graphic) at (100, 0, 0)
    BoneAndMesh,  // the bone, and a mesh of radius 5 at (0, 50, 0) with a box of 5 around its centre
    HiddenMesh,   // the bone, and the mesh hidden
    UnboundedMesh // the bone, and a mesh that never received bounds
};

Body s_Body = Body::Nothing;

// Builds the body the case asks for below the actor.
bool ReadBody(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    if (s_Body == Body::Nothing)
        return false;
    sgNode* bone = qkNEW(sgNode::s_MemCategory, sgNode);
    bone->SetName("Bip01 Head");
    qmMatrix at;
    at.SetIdentity();
    at.SetTranslation(P3f(100.0f, 0.0f, 0.0f));
    bone->SetLocalMatrix(at);
    bone->SetFather(&actor);
    if (s_Body == Body::Bone)
        return true;
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    at.SetTranslation(P3f(0.0f, 50.0f, 0.0f));
    mesh->SetLocalMatrix(at);
    if (s_Body != Body::UnboundedMesh)
    {
        mesh->SetBoundingSphere(0.0f, 0.0f, 0.0f, 5.0f);
        mesh->SetLocalBoundingBox(-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f);
    }
    if (s_Body == Body::HiddenMesh)
        mesh->Hide();
    mesh->SetFather(&actor);
    return true;
}

} // namespace

// The actor's own bounds come from its parts, carried into its space (the actor stands scaled by 2 at
// (1000, 0, 0), which moves the world sphere but not the parts' places in the actor's space).
TEST(sgActor, ItsBoundsAreThoseOfItsPartsAndAPointWithoutParts)
{
    const struct
    {
        const char* m_What;
        Body m_Body;
        size_t m_Parts;
        qmSphere m_Sphere;
        P3f m_Min, m_Max;
    } cases[] = {
        {"nothing built: a point", Body::Nothing, 0, qmSphere(P3f(0, 0, 0), 0), P3f(0, 0, 0), P3f(0, 0, 0)},
        {"a bone: radius 10 round it", Body::Bone, 1, qmSphere(P3f(100, 0, 0), 10), P3f(90, -10, -10),
         P3f(110, 10, 10)},
        {"a bone and a mesh: both enclosed", Body::BoneAndMesh, 2, qmSphere(P3f(100, 0, 0), 10), P3f(-5, -10, -10),
         P3f(110, 55, 10)},
        {"a hidden mesh does not count", Body::HiddenMesh, 2, qmSphere(P3f(100, 0, 0), 10), P3f(90, -10, -10),
         P3f(110, 10, 10)},
        {"a mesh without bounds: unbounded", Body::UnboundedMesh, 2, qmSphere(P3f(0, 0, 0), FLT_MAX), P3f(), P3f()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        s_Body = c.m_Body;
        sgActor::SetSkeletonReader(&ReadBody);
        sgActionCtrl actions(49);
        sgGraphEngine engine(&actions);
        sgNode parent;
        qmMatrix place;
        place.SetIdentity();
        place.SetScale(P3f(2.0f, 2.0f, 2.0f));
        place.SetTranslation(P3f(1000.0f, 0.0f, 0.0f));
        parent.SetLocalMatrix(place);
        sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, qkString("Body.sg"), &engine, &parent, nullptr);
        sgActor::SetSkeletonReader(nullptr);

        EXPECT_EQ(actor->GetParts().size(), c.m_Parts);
        const qmSphere& sphere = actor->GetLocalBoundingSphere();
        if (c.m_Body == Body::BoneAndMesh)
        {
            // The enclosing sphere of the bone's (radius 10 at (100, 0, 0)) and the mesh's (5 at (0, 50, 0)).
            const float between = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f);
            EXPECT_NEAR(sphere.m_Radius, (between + 15.0f) * 0.5f, 1e-3f);
        }
        else
        {
            EXPECT_EQ(sphere.m_Center, c.m_Sphere.m_Center);
            EXPECT_EQ(sphere.m_Radius, c.m_Sphere.m_Radius);
        }
        if (c.m_Body != Body::UnboundedMesh)
        {
            EXPECT_EQ(actor->GetBoxMin(), c.m_Min);
            EXPECT_EQ(actor->GetBoxMax(), c.m_Max);
        }
        if (c.m_Body == Body::Nothing)
        {
            // Its place in the world, and no more: what a cull sees of an actor whose model did not load.
            const qmSphere world = actor->GetWorldBoundingSphere();
            EXPECT_EQ(world.m_Center, P3f(1000.0f, 0.0f, 0.0f));
            EXPECT_EQ(world.m_Radius, 0.0f);
        }
    }
    s_Body = Body::Nothing;
}
