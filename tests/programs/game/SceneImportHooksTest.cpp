// Tests of the scene import's hooks: the saynetes' ground anchors get the skeleton root of the actor they hold.
#include "SceneImportHooks.h"

#include "qkMem.h"
#include "sayAnchorHooks.h"
#include "sgActor.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

// A skeleton root "Bip01" with one bone, as a citizen's scene file holds it.
bool ReadSkeleton(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    sgNode* root = qkNEW(sgNode::s_MemCategory, sgNode, "Bip01");
    root->SetFather(&actor);
    qkNEW(sgNode::s_MemCategory, sgNode, "Bip01 Pelvis")->SetFather(root);
    return true;
}

bool ReadNothing(sgActor&, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    return false;
}

} // namespace

TEST(SceneImportHooks, TheGroundAnchorsTakeTheSkeletonRootOfTheActorBelowTheNode)
{
    vhKeptHooks kept;
    FillSceneImportHooks();
    sayAnchorHooks& hooks = sayGetAnchorHooks();

    sgNode spot("Spot");
    sgActor::SetSkeletonReader(&ReadNothing);
    sgActor* plain = qkNEW(sgNode::s_MemCategory, sgActor, qkString("Box.sg"), nullptr, &spot, nullptr);
    sgActor::SetSkeletonReader(&ReadSkeleton);
    sgActor* citizen = qkNEW(sgNode::s_MemCategory, sgActor, qkString("Civ_Sui_MW01.sg"), nullptr, &spot, nullptr);
    FillSceneImportHooks(); // the scene import's own reader back

    ASSERT_NE(citizen->GetSkeletonRoot(), nullptr);
    EXPECT_EQ(hooks.m_GetSkeleton(citizen), citizen->GetSkeletonRoot());
    EXPECT_STREQ(hooks.m_GetSkeleton(citizen)->GetName().c_str(), "Bip01");
    EXPECT_EQ(hooks.m_GetSkeleton(plain), nullptr) << "an actor without a skeleton has none";
    EXPECT_EQ(hooks.m_GetSkeleton(&spot), citizen->GetSkeletonRoot()) << "the first actor below with a skeleton";
    EXPECT_EQ(hooks.m_GetSkeleton(citizen->GetSkeletonRoot()), nullptr) << "a bone is no actor";
    EXPECT_EQ(hooks.m_GetSkeleton(nullptr), nullptr);
}
