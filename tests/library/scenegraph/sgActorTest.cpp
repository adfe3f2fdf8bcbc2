// Tests of the actor node: its name, its parent and engine, the skeleton it builds and the time of its motion.
#include "sgActor.h"
#include "motActorMotion.h"
#include "qkMem.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(actor->GetNbSons(), 1u);
    EXPECT_STREQ(actor->GetSon(0)->GetName().c_str(), "Bip01");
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
    } cases[] = {{500, 0.0f}, {800, 300.0f}, {1500, 0.0f}, {2700, 200.0f}, {200, -300.0f}};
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
