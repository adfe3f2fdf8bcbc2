// Tests of the sector graphics' detail filter, distance table, subtree operations and culling callbacks.
#include "genCameraModule.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "qmFrustum.h"
#include "secCullCall.h"
#include "secGeneralHooks.h"
#include "secGraphicVH.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdMessageCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The hook is a plain function without arguments, so the tests pass it the level through this
// variable. SetUp puts it back to 0; 0 is high, 1 medium and 2 low.
int32_t s_DetailLevel = 0;

int32_t GraphicDetailLevel()
{
    return s_DetailLevel;
}

// Builds what a model file holds, through the filter: a body, its level meshes and a billboard.
bool BuildThroughFilter(const qkString&, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter filter)
{
    const struct
    {
        const char* name;
        int32_t kind;
    } nodes[] = {{"body", sgNode::Type_Mesh},
                 {"roof_L2", sgNode::Type_Mesh},
                 {"roof_L3", sgNode::Type_Mesh},
                 {"sign", sgNode::Type_Billboard}};
    for (const auto& n : nodes)
    {
        // A null filter lets every node through. A refused node isn't created at all, so the tests
        // can read the filter's decisions from the sons of the parent.
        if (filter != nullptr && !filter(qkString(n.name), n.kind))
            continue;
        // Even the billboard is made as an sgMesh; its kind goes to the filter and nowhere else.
        // That makes the cast of every son to sgMesh in the loader test valid.
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgMesh);
        node->SetName(n.name);
        node->SetFather(parent);
    }
    return true;
}

class secGraphicVHDetailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        secGetGeneralHooks().m_GetDetailLevel = &GraphicDetailLevel;
        s_DetailLevel = 0;
        ASSERT_TRUE(m_Folder.Make("secGraphicVH"));
    }
    void TearDown() override
    {
        // The builder and the distance table are static and would carry over into the next test.
        // Loading from a null path brings the default distances back.
        secGraphicVH::SetHierarchyBuilder(nullptr);
        secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
    }

    std::string WriteIni(const std::string& text)
    {
        const std::string path = (m_Folder.Path() / "CameraLodDistance.ini").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Opening it again truncates it, so a second call
        // replaces the text.
        std::ofstream(path) << text;
        return path;
    }

    // Constructed before SetUp installs the detail hook and destroyed after TearDown, so it spans
    // the whole time in which the hook is changed.
    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(secGraphicVHDetailTest, TheFilterDropsLevelTwoBelowMediumAndBillboardsAtLow)
{
    const struct
    {
        int32_t level;
        const char* name;
        int32_t kind;
        // Level 3 shows that the two rules differ: the _L2 mesh is refused at 2 and above, the
        // billboard at exactly 2. "body" and "roof_L2" share kind 5, so between those two the name
        // decides.
        bool accepted;
    } cases[] = {
        {0, "roof_L2", 5, true},  {1, "roof_L2", 5, true}, {2, "roof_L2", 5, false}, {2, "roof_L3", 5, true},
        {0, "sign", 18, true},    {1, "sign", 18, true},   {2, "sign", 18, false},   {2, "body", 5, true},
        {3, "roof_L2", 5, false}, {3, "sign", 18, true},
    };
    for (const auto& c : cases)
    {
        s_DetailLevel = c.level;
        EXPECT_EQ(secGraphicVH::FilterForDetail(qkString(c.name), c.kind), c.accepted) << c.level << " " << c.name;
    }
    s_DetailLevel = 1;
    EXPECT_TRUE(secGraphicVH::IsDetailHighOrMedium());
    s_DetailLevel = 2;
    EXPECT_FALSE(secGraphicVH::IsDetailHighOrMedium());
}

TEST_F(secGraphicVHDetailTest, TheLoaderBuildsThroughTheFilterAndStartsTheLevelMeshesHidden)
{
    // The builder ignores the file name it gets and makes its fixed list of nodes, so no model
    // file is needed.
    secGraphicVH::SetHierarchyBuilder(&BuildThroughFilter);
    proPrototype prototype;
    prototype.m_MeshState[0] = "house.max";
    for (int32_t level : {0, 1, 2})
    {
        s_DetailLevel = level;
        // A new target for each level keeps the sons of the previous load out of the list of
        // names.
        secGraphicVH target;
        ASSERT_TRUE(secGraphicVH::LoadGraphicObject(&target, &prototype, 0, 0)) << level;
        std::string names;
        for (uint32_t i = 0; i < target.GetNbSons(); ++i)
        {
            const sgMesh& son = *static_cast<const sgMesh*>(target.GetSon(i));
            names += std::string(son.GetName().c_str()) + (son.IsHidden() ? "(hidden) " : " ");
            // The level meshes start with the hidden flag set but the visible flag true as well;
            // the two are independent. Alpha attribute and shadow flags are expected on hidden
            // meshes too.
            EXPECT_TRUE(son.IsVisible()) << level;
            EXPECT_TRUE(son.HasAlphaAttribute()) << level;
            EXPECT_TRUE(son.GetShadowCast() && son.GetShadowReceive()) << level;
        }
        EXPECT_EQ(names, level == 2 ? "body roof_L3(hidden) " : "body roof_L2(hidden) roof_L3(hidden) sign ") << level;
    }
}

TEST_F(secGraphicVHDetailTest, TheDistanceTableWithoutAFileHoldsTheDefaults)
{
    secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
    EXPECT_EQ(secGraphicVH::GetMobilierLimitRadius(), 500.0f);
    // The first index is 0 for the FP keys of the file and 1 for the PC keys, the second is 0 for
    // small and 1 for big furniture. In the returned range, element 0 is the minimum and element 1
    // the maximum.
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(0, 0)[0], 10000.0f);
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(1, 1)[1], 20000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingLodRange(1)[0], 50000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingTransition(0), 15000.0f);
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(0, 1), 25000.0f);
    // The postal card's level-2 slot is written only from the file.
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(1, 0), 0.0f);
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(1, 1), 50000.0f);
}

TEST_F(secGraphicVHDetailTest, TheQualityScaleMultipliesTheScaledEntriesOnly)
{
    const std::string path = WriteIni("[FADEALPHA_PARAMS]\nMobilierLimitRadius=600\nFP_Small_Mobilier_Min=1000\n"
                                      "[LOD_DISTANCE]\nPC_Big_Building_TransL2=40000\nFP_Small_Building_Max=32000\n"
                                      "[QUALITY_SCALE]\nHigh=1.0\nMedium=0.75\nLow=0.5\n");
    // The second argument picks the scale: 0 High, 1 Medium, 2 Low. High is 1.0 here, so the
    // values come through as written.
    secGraphicVH::LoadLodDistancesFrom(path.c_str(), 0);
    EXPECT_EQ(secGraphicVH::GetMobilierLimitRadius(), 600.0f);
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(0, 0)[0], 1000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingLodRange(0)[1], 32000.0f);
    // The one TransL2 key of the file reaches both PC slots: the first leaves its 0 and the second
    // its default of 50000.
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(1, 0), 40000.0f);
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(1, 1), 40000.0f);

    secGraphicVH::LoadLodDistancesFrom(path.c_str(), 2);
    // Kept: the limit radius and the small furniture's ranges.
    EXPECT_EQ(secGraphicVH::GetMobilierLimitRadius(), 600.0f);
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(0, 0)[0], 1000.0f);
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(1, 0)[1], 15000.0f);
    // Halved: the big furniture's ranges and every building distance.
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(0, 1)[0], 7500.0f);
    EXPECT_EQ(secGraphicVH::GetMobilierFadeRange(1, 1)[1], 10000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingLodRange(0)[1], 16000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingLodRange(1)[0], 25000.0f);
    EXPECT_EQ(secGraphicVH::GetSmallBuildingTransition(1), 15000.0f);
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(0, 0), 7500.0f);
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(1, 1), 20000.0f);

    secGraphicVH::LoadLodDistancesFrom(path.c_str(), 1);
    // The default 25000 times 0.75 is 18750. Each load starts again from unscaled values; scaling
    // what the Low load left behind would give 25000 * 0.5 * 0.75 = 9375.
    EXPECT_EQ(secGraphicVH::GetBigBuildingTransition(0, 1), 18750.0f);
}

TEST_F(secGraphicVHDetailTest, AScaleThatIsNotAPositiveNumberCountsAsOneWithAWarning)
{
    // Infinity passes a plain "greater than zero" test and NaN makes every ordered comparison
    // false, so both need their own case beside zero and the negative value.
    for (const char* value : {"0", "-0.5", "nan", "inf"})
    {
        const std::string path = WriteIni(std::string("[QUALITY_SCALE]\nHigh=") + value + "\n");
        // The collector is created before the load, so that it receives the warning, and anew for
        // each value, so that the count of 1 belongs to this load.
        qkStringTestReports reports(wdMSG_WARNING);
        secGraphicVH::LoadLodDistancesFrom(path.c_str(), 0);
        EXPECT_EQ(secGraphicVH::GetSmallBuildingLodRange(0)[0], 25000.0f) << value;
        EXPECT_EQ(reports.Messages().size(), 1u) << value;
    }
}

TEST_F(secGraphicVHDetailTest, AlphaReachesOwnedMeshesWhoseOwnerIsNotLocked)
{
    secGraphicVH top;
    sgMesh* owned = qkNEW(sgNode::s_MemCategory, sgMesh);
    owned->CreateAlphaAttribute(1.0f);
    owned->SetFather(&top);
    // This mesh has an owner above it in the second half of the test but no alpha attribute.
    // Setting the subtree's alpha must pass it over and not create one.
    sgMesh* bare = qkNEW(sgNode::s_MemCategory, sgMesh);
    bare->SetFather(&top);
    secGraphicVH loose;
    sgMesh* ownerless = qkNEW(sgNode::s_MemCategory, sgMesh);
    ownerless->CreateAlphaAttribute(1.0f);
    ownerless->SetFather(&loose);

    // Without owner: the alpha stays.
    secGraphicVH::SetSubtreeAlpha(&top, 0.25f);
    EXPECT_EQ(owned->GetAlpha(), 1.0f);
    secOwnerLink owner;
    top.SetAttachment(sgNode::ATTACH_OWNER, &owner);
    // The link is attached to the top node and found from the mesh below it, so the search climbs
    // the fathers. A link that names no entity is still found, while the entity search returns
    // null.
    EXPECT_EQ(secGraphicVH::FindOwnerLink(owned), &owner);
    EXPECT_EQ(secGraphicVH::FindOwnerEntity(owned), nullptr);
    EXPECT_EQ(secGraphicVH::FindOwnerLink(ownerless), nullptr);
    secGraphicVH::SetSubtreeAlpha(&top, 0.25f);
    secGraphicVH::SetSubtreeAlpha(&loose, 0.25f);
    EXPECT_EQ(owned->GetAlpha(), 0.25f);
    EXPECT_EQ(owned->GetPassMask(), 2u);
    EXPECT_FALSE(bare->HasAlphaAttribute());
    EXPECT_EQ(ownerless->GetAlpha(), 1.0f);
    // The lock sits on the owner link, so it holds for the meshes under that owner: the alpha
    // stays at 0.25 and the 0.75 is dropped.
    owner.m_AlphaLock = true;
    secGraphicVH::SetSubtreeAlpha(&top, 0.75f);
    EXPECT_EQ(owned->GetAlpha(), 0.25f);
}

TEST_F(secGraphicVHDetailTest, TheTintShowsAGhostAndClearsTheSubRecordFlag)
{
    sgMesh mesh;
    mesh.SetHasSubRecord(true);
    // The tint is set when enable and value are both true. The sub-record flag is set when enable
    // is true and value false, on a mesh that has such a record. One mesh runs through all the
    // cases, so the third also proves that the flag set by the second is cleared.
    const struct
    {
        bool enable, value;
        uint8_t tint;
        bool subFlag;
    } cases[] = {{true, true, 1, false}, {true, false, 0, true}, {false, true, 0, false}, {false, false, 0, false}};
    for (const auto& c : cases)
    {
        secGraphicVH::SetMeshTint(&mesh, 0x80FFFFFFu, c.enable, c.value);
        EXPECT_EQ(mesh.m_Tint, c.tint) << c.enable << c.value;
        // The colour is stored in every case, even where the tint stays off.
        EXPECT_EQ(mesh.m_TintColor, 0x80FFFFFFu);
        EXPECT_EQ(mesh.m_SubRecordFlag, c.subFlag) << c.enable << c.value;
    }
}

TEST_F(secGraphicVHDetailTest, TheOverviewCamerasAndTheReflectionHideThePredicatesGraphics)
{
    // The predicate receives just the node, so it has to find the current camera by itself; the
    // module must therefore exist before the predicate is asked.
    genCameraModule cameras(nullptr);
    secGraphicVH node;
    node.SetVisibilityPredicate(&secGraphicVH::HideInReflectionAndOverview);
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
    {
        cameras.SetCurrentCameraType(E_GCM_CameraParam(type));
        const bool hidden = type == GCM_CAMERA_MAPPY || type == GCM_CAMERA_SEVEN_DOLLAR || type == GCM_CAMERA_HIGH_GAME;
        EXPECT_EQ(node.IsHiddenByPredicate(), hidden) << type;
    }
}

TEST_F(secGraphicVHDetailTest, TheCullCallbackTestsTheWorldSphereUnlessHiddenDisabledOrPredicated)
{
    // Everything with y above 0 is inside.
    qmFrustum volume;
    volume.m_Eye = P3f(0, 0, 0);
    volume.m_Direction = P3f(0, 1, 0);
    volume.m_Near = 0.0f;
    volume.m_Far = 1000.0f;
    // The side normals point out of the volume: with (0, -1, 0), points of negative y are outside.
    // The sphere test is fed by eye, direction, near, far and sides, whereas the quad tree's box
    // test is fed by m_Planes.
    for (P3f& side : volume.m_Side)
        side = P3f(0, -1, 0);
    secGraphicVH node;
    node.SetBoundingSphere(0, 0, 0, 10);
    node.SetLocalPosition(0, 500, 0);
    // Culling uses the world sphere, so a new local position has no effect until the world matrix
    // is updated.
    node.UpdateWorldMatrix(qmMatrix());
    EXPECT_TRUE(CallCull(&secGraphicVH::OnCull, &node, volume));
    float depth = 0.0f;
    EXPECT_TRUE(CallSort(&secGraphicVH::SortCallback, depth, &node));
    EXPECT_EQ(depth, -1.0f);
    node.SetLocalPosition(0, 1500, 0);
    node.UpdateWorldMatrix(qmMatrix());
    // The sphere spans 1490 to 1510 along the view direction and lies wholly beyond the far
    // distance of 1000.
    EXPECT_FALSE(CallCull(&secGraphicVH::OnCull, &node, volume));
    EXPECT_FALSE(node.IsVisible());
    EXPECT_FALSE(CallSort(&secGraphicVH::SortCallback, depth, &node));
    // Hidden: not visible, and the flag is left as it was.
    node.SetLocalPosition(0, 500, 0);
    node.UpdateWorldMatrix(qmMatrix());
    // The previous cull left the flag false. Setting it to true first makes it possible to see
    // that culling a hidden node doesn't write it.
    node.SetVisible(true);
    node.Hide();
    EXPECT_FALSE(CallCull(&secGraphicVH::OnCull, &node, volume));
    EXPECT_TRUE(node.IsVisible());
    // The visible flag is still true here, so the sort callback has to check the hidden flag as
    // well.
    EXPECT_FALSE(CallSort(&secGraphicVH::SortCallback, depth, &node));
    node.Show();
    // The node is shown and inside the volume again, so the predicate alone rejects it. Unlike
    // Hide, this path does clear the visible flag.
    node.SetVisibilityPredicate([](const secGraphicVH&) { return true; });
    EXPECT_FALSE(CallCull(&secGraphicVH::OnCull, &node, volume));
    EXPECT_FALSE(node.IsVisible());
}
