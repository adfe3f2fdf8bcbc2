// Tests of the fade-alpha groups: the camera rule, the fade by distance and the size test.
#include "secFadeAlphaVH.h"
#include "secCullCall.h"

#include "genCameraModule.h"
#include "qmFrustum.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

// This lives outside the tests so that the hook function, which captures nothing, can reach it. It
// keeps its value from one test to the next, so a test that installs the hook sets it first.
int32_t s_FadeParamType = GCM_CAMERA_FIRST_PERSON;

int32_t FadeParamType(int32_t)
{
    return s_FadeParamType;
}

} // namespace

TEST(secFadeAlphaVH, TheCameraRuleByModeAndCameraType)
{
    using D = secFadeAlphaVH::Decision;
    const D V = secFadeAlphaVH::DECIDED_VISIBLE, H = secFadeAlphaVH::DECIDED_HIDDEN, N = secFadeAlphaVH::NOT_DECIDED;
    // By camera type 0 to 11: the ordinary view, plain and big; the reflection view, plain and big; and the
    // Neighbour camera's own flag.
    const D ordinary[12] = {V, V, H, H, N, H, N, H, N, H, N, N};
    const D reflection[12] = {V, V, H, H, N, H, N, H, N, H, N, N};
    // A big group differs from a plain one at types 2 and 9 alone, where the reflection shows what
    // it would otherwise hide. In the ordinary view the size changes nothing.
    const D reflectionBig[12] = {V, V, V, H, N, H, N, H, N, V, N, N};
    for (int32_t type = 0; type < 12; ++type)
    {
        EXPECT_EQ(secFadeAlphaVH::DecideByCamera(1, type, 0), ordinary[type]) << type;
        EXPECT_EQ(secFadeAlphaVH::DecideByCamera(1, type, secFadeAlphaVH::FLAG_BIG), ordinary[type]) << type;
        EXPECT_EQ(secFadeAlphaVH::DecideByCamera(2, type, 0), reflection[type]) << type;
        EXPECT_EQ(secFadeAlphaVH::DecideByCamera(2, type, secFadeAlphaVH::FLAG_BIG), reflectionBig[type]) << type;
    }
    // The same flag gives opposite answers by view: hidden in the ordinary one (1), visible in the
    // reflection (2).
    EXPECT_EQ(secFadeAlphaVH::DecideByCamera(1, GCM_CAMERA_NEIGHBOUR, secFadeAlphaVH::FLAG_HIDE_NEIGHBOUR), H);
    EXPECT_EQ(secFadeAlphaVH::DecideByCamera(2, GCM_CAMERA_NEIGHBOUR, secFadeAlphaVH::FLAG_HIDE_NEIGHBOUR), V);
}

TEST(secFadeAlphaVH, TheFadeIsOpaqueAtTheMinimumAndHiddenAtTheMaximum)
{
    vhKeptHooks kept;
    secGetGeneralHooks().m_GetParamType = &FadeParamType;
    s_FadeParamType = GCM_CAMERA_FIRST_PERSON;
    secSectorController controller;
    controller.Ignite("");
    // The distances belong to the class, not to a group. The cases below count on the values that
    // loading from no data gives.
    secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
    genCameraModule cameras(nullptr);
    cameras.SetCurrentCameraType(GCM_CAMERA_FIRST_PERSON);
    cameras.SetCurrentCameraPosition(P3f(0, 0, 0));
    GetSecGraphModule()->SetLodCamera(secLodCamera::MODE_ORDINARY, nullptr);

    secOwnerLink owner;
    // The eye is at the origin and the group on the x axis, so x is the distance. Without flags
    // alpha is (15000 - d) / 5000, held at 1 up to 10000: 12500 gives 0.5 and 14000 gives 0.2.
    // Flag 4 moves the whole range 5000 further out. A hidden group expects 1.0 because the cull
    // leaves the mesh's alpha as it was created.
    const struct
    {
        uint32_t flags;
        float distance;
        bool visible;
        float alpha;
    } cases[] = {
        {0, 10000, true, 1.0f}, {0, 12500, true, 0.5f}, {0, 15000, false, 1.0f}, {0, 5000, true, 1.0f},
        {4, 15000, true, 1.0f}, {4, 17500, true, 0.5f}, {4, 20000, false, 1.0f}, {0, 14000, true, 0.2f},
    };
    const qmFrustum volume;
    for (const auto& c : cases)
    {
        // A new group and mesh for each case, so no alpha is carried over from the case before.
        secFadeAlphaVH* group = secFadeAlphaVH::Create(c.flags, P3f(c.distance, 0, 0));
        group->SetAttachment(sgNode::ATTACH_OWNER, &owner);
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        mesh->CreateAlphaAttribute(1.0f);
        mesh->SetFather(group);
        group->UpdateWorldMatrix(qmMatrix());
        // The mesh was given no sphere, so the 400 is the group's own.
        EXPECT_EQ(group->GetBoundingSphere().m_Radius, 400.0f);
        EXPECT_EQ(CallCull(&secFadeAlphaVH::OnCull, group, volume), c.visible) << c.flags << " " << c.distance;
        EXPECT_EQ(group->IsVisible(), c.visible);
        EXPECT_NEAR(mesh->GetAlpha(), c.alpha, 1e-6f) << c.flags << " " << c.distance;
        qkDELETE(group);
    }

    // Another camera type with no decision is visible and opaque; "Hide Mobilier" hides everything.
    cameras.SetCurrentCameraType(GCM_CAMERA_UP);
    s_FadeParamType = GCM_CAMERA_UP;
    // 90000 is far beyond both fade ranges, so being visible here shows that the distance is not
    // applied for this camera type.
    secFadeAlphaVH* group = secFadeAlphaVH::Create(0, P3f(90000, 0, 0));
    group->UpdateWorldMatrix(qmMatrix());
    EXPECT_TRUE(CallCull(&secFadeAlphaVH::OnCull, group, volume));
    // The switch is static and outlives this test, so it has to be put back below.
    secGraphModule::s_HideMobilier = true;
    EXPECT_FALSE(CallCull(&secFadeAlphaVH::OnCull, group, volume));
    float depth = 0.0f;
    EXPECT_FALSE(CallSort(&secFadeAlphaVH::SortCallback, depth, group));
    secGraphModule::s_HideMobilier = false;
    EXPECT_TRUE(CallSort(&secFadeAlphaVH::SortCallback, depth, group));
    // The depth went in as 0, so -1 was written by the callback.
    EXPECT_EQ(depth, -1.0f);
    qkDELETE(group);
    controller.Shutdown();
}

TEST(secFadeAlphaVH, KindsFlagsAndTheSizeTest)
{
    secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
    secFadeAlphaVH group;
    EXPECT_EQ(group.GetType(), 47);
    EXPECT_TRUE(group.IsType(47));
    EXPECT_TRUE(group.IsType(1));
    EXPECT_FALSE(group.IsType(4));
    EXPECT_STREQ(group.GetClassName(), "secFadeAlphaVH");
    group.SetFlags(4 | 8);
    EXPECT_TRUE(group.HasFlags(8));
    EXPECT_FALSE(group.HasFlags(1 | 2));

    sgNode root;
    sgMesh* small = qkNEW(sgNode::s_MemCategory, sgMesh);
    // One sphere of radius 300 is not big. The second, 600 along x, has the same radius, but
    // together they span -300 to 900, a radius of 600: the size is judged over the subtree, not
    // mesh by mesh.
    small->SetBoundingSphere(0, 0, 0, 300);
    small->SetFather(&root);
    EXPECT_FALSE(secFadeAlphaVH::IsBigMobilier(&root));
    sgMesh* other = qkNEW(sgNode::s_MemCategory, sgMesh);
    other->SetBoundingSphere(600, 0, 0, 300);
    other->SetFather(&root);
    EXPECT_TRUE(secFadeAlphaVH::IsBigMobilier(&root));
}
