// Tests of the building and bridge graphics: the level groups and their choice by camera type and distance,
// the fade band, the tall flag, the reflection's pitch limit, the culling, the variant dummies and the fire
// clouds a building lets go.
#include "secBuildingVH.h"
#include "secCullCall.h"

#include "genCameraModule.h"
#include "proBuildingManager.h"
#include "proDummyGraph.h"
#include "proPrototype.h"
#include "qgCamera.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "secBridgeVH.h"
#include "secFadeAlphaVH.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secSectorController.h"
#include "sgActionCtrl.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The hooks are set as plain function addresses with no object behind them, so the values they
// answer live at file scope. A test writes them just before the call that should read them, and
// they carry over from test to test until SetUp resets them.
int32_t s_ParamType = 0;
// A smaller number means finer detail: 0 is High, 1 is Medium, and 2 is already below Medium.
int32_t s_Detail = 0;

// The argument is ignored, so a query for any parameter is answered with the camera type.
int32_t ParamType(int32_t)
{
    return s_ParamType;
}

int32_t DetailLevel()
{
    return s_Detail;
}

// A node of a kind the sectors know by number only (a dummy, a particle cloud).
class KindNode : public sgNode
{
public:
    KindNode(int32_t kind, const char* name) : sgNode(name), m_Kind(kind) {}
    int32_t GetType() const override { return m_Kind; }
    // Answers for the number given at construction as well as for the base's kinds, so a search by
    // kind finds the node although its real class is not involved.
    bool IsType(int32_t type) const override { return type == m_Kind || sgNode::IsType(type); }

private:
    int32_t m_Kind;
};

// The height becomes the top of a box standing on z = 0, which is what the tall flag is measured
// on. The alpha attribute is created here so that the culling test can read the faded value back
// from the mesh.
sgMesh* AddBuildingMesh(sgNode* father, const char* name, float height = 100.0f)
{
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    mesh->SetName(name);
    mesh->SetLocalBoundingBox(0, 0, 0, 10, 10, height);
    mesh->SetBoundingSphere(0, 0, 0, 50);
    mesh->CreateAlphaAttribute(1.0f);
    mesh->SetFather(father);
    return mesh;
}

// The fixture sets camera type, detail and eye by hand, builds buildings with a known set of level
// meshes, and reads back which parts a level choice leaves showing. Tests call RefreshLevels
// themselves after MakeBuilding, because the groups depend on the detail and the meshes present at
// that moment.
class secBuildingVHTest : public testing::Test
{
protected:
    // The hooks and their values are in place before the controller is ignited. Camera type and
    // detail are reset here because the tests leave them changed.
    void SetUp() override
    {
        secGetGeneralHooks().m_GetParamType = &ParamType;
        secGetGeneralHooks().m_GetDetailLevel = &DetailLevel;
        s_ParamType = GCM_CAMERA_STREET;
        s_Detail = 0;
        m_Controller.Ignite("");
        secGraphicVH::LoadLodDistancesFrom(nullptr, 0);
        // With the eye at the origin, a fatherless building placed at (x, 0, 0) is exactly x away,
        // so the distances in the tests can be read straight from its position.
        m_Cameras.SetCurrentCameraPosition(P3f(0, 0, 0));
        GetSecGraphModule()->SetLodCamera(secLodCamera::MODE_ORDINARY, nullptr);
    }
    void TearDown() override { m_Controller.Shutdown(); }

    // A building at distance x from the eye with a base mesh and one mesh per level suffix asked for, its
    // "_L1" mesh of the given height.
    secBuildingVH* MakeBuilding(float x, bool withL0 = false, float l1Height = 100.0f)
    {
        secBuildingVH* building = qkNEW(sgNode::s_MemCategory, secBuildingVH);
        building->SetLocalPosition(x, 0, 0);
        AddBuildingMesh(building, "base");
        if (withL0)
            AddBuildingMesh(building, "door_L0");
        AddBuildingMesh(building, "roof_L1", l1Height);
        AddBuildingMesh(building, "roof_L2");
        AddBuildingMesh(building, "roof_L3");
        // The fixture deletes what is listed here. A test that deletes its building itself must
        // create it directly instead, or it would be deleted twice.
        m_Owned.push_back(building);
        return building;
    }

    // The shown parts' names, in part order, joined by '+'; "none" when the building answered it draws
    // nothing.
    static std::string Shown(secBuildingVH& building, float* alphaOut = nullptr)
    {
        float alpha = 1.0f;
        // The answer is true when there is nothing to draw. The call also sets the hidden flags of
        // the parts, so it has to come before the loop that reads them.
        const bool nothing = building.UpdateLevels(alpha);
        if (alphaOut != nullptr)
            *alphaOut = alpha;
        if (nothing)
            return "none";
        std::string names;
        // Walks the parts and not the sons, so a mesh that stands in two groups, as "roof_L3" does
        // at low detail, would be named twice.
        for (sgMesh* part : building.GetParts())
            if (!part->IsHidden())
                names += (names.empty() ? "" : "+") + std::string(part->GetName().c_str());
        return names;
    }

    // Clearing the list makes a second call harmless.
    void TearDownOwned()
    {
        for (secBuildingVH* building : m_Owned)
            qkDELETE(building);
        m_Owned.clear();
    }

    vhKeptHooks m_Kept;
    secSectorController m_Controller;
    genCameraModule m_Cameras{nullptr};
    std::vector<secBuildingVH*> m_Owned;

public:
    // The destructor's body runs before the members are destroyed, so the buildings go while the
    // controller and camera module objects still exist, though after TearDown has shut the
    // controller down.
    ~secBuildingVHTest() override { TearDownOwned(); }
};

} // namespace

TEST_F(secBuildingVHTest, TheGroupsSortByTheLevelSuffixesAndTheLevelMeshesLoseTheirPlacement)
{
    secBuildingVH* building = MakeBuilding(0);
    sgMesh* roof1 = static_cast<sgMesh*>(building->FindNode("roof_L1"));
    // A placement other than zero is given before the refresh, so the zeros read back below can
    // only come from RefreshLevels.
    roof1->SetLocalPosition(5, 6, 7);
    building->RefreshLevels();
    ASSERT_EQ(building->GetParts().size(), 4u);
    // Each end is the index one past its group. With no "_L0" mesh the parts are base [0,1), L0
    // [1,1) and so empty, L1 [1,2), L2 [2,3), and the farthest group takes the rest, [3,4).
    EXPECT_EQ(building->GetBaseEnd(), 1u);
    EXPECT_EQ(building->GetL0End(), 1u);
    EXPECT_EQ(building->GetL1End(), 2u);
    EXPECT_EQ(building->GetL2End(), 3u);
    float x = 1, y = 1, z = 1;
    roof1->GetLocalPosition(x, y, z);
    EXPECT_EQ(x + y + z, 0.0f);
    // The "_L1" and "_L2" meshes stand for their "_L3" namesake.
    sgNode* roof3 = building->FindNode("roof_L3");
    EXPECT_EQ(roof1->GetLevelLink(), roof3);
    EXPECT_EQ(static_cast<sgMesh*>(building->FindNode("roof_L2"))->GetLevelLink(), roof3);
    EXPECT_EQ(static_cast<sgMesh*>(roof3)->GetLevelLink(), nullptr);

    // Below Medium detail the second level group holds the farthest meshes, and the "_L2" mesh is in none.
    s_Detail = 2;
    // Refreshing the same building again rebuilds the groups instead of adding to them: the count
    // stays at 4, with "roof_L3" filling both index 2 and index 3.
    building->RefreshLevels();
    ASSERT_EQ(building->GetParts().size(), 4u);
    EXPECT_STREQ(building->GetParts()[2]->GetName().c_str(), "roof_L3");
    EXPECT_STREQ(building->GetParts()[3]->GetName().c_str(), "roof_L3");
    // A mesh in no group is out of reach of a walk over the parts. It is already hidden here,
    // before any UpdateLevels call.
    EXPECT_TRUE(building->FindNode("roof_L2")->IsHidden());
}

TEST_F(secBuildingVHTest, TheCameraTypeAndTheDistanceChooseTheGroups)
{
    const struct
    {
        int32_t camera;
        // Being big moves the transitions and removes the fade: in first person a small building
        // is gone at 30001, while a big one still shows "roof_L3" at 90000 with alpha 1.
        bool big;
        float distance;
        const char* shown;
        // The alpha falls linearly across the fade band, (end - distance) / (end - start). At
        // 27500 in first person that is (30000 - 27500) / 5000 = 0.5, at 29000 it is 1000 / 5000 =
        // 0.2, and for the postal card at 55000 it is 5000 / 10000 = 0.5.
        float alpha;
    } cases[] = {
        {GCM_CAMERA_STREET, false, 1000, "base+roof_L1", 1.0f},
        {GCM_CAMERA_NEIGHBOUR, false, 1000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_GAME, false, 1000, "roof_L3", 1.0f},
        {GCM_CAMERA_MAPPY, false, 1000, "roof_L3", 1.0f},
        {GCM_CAMERA_SEVEN_DOLLAR, false, 1000, "roof_L3", 1.0f},
        {GCM_CAMERA_FREE, false, 1000, "roof_L3", 1.0f},
        {GCM_CAMERA_HIGH_GAME, false, 1000, "roof_L3", 1.0f},
        {GCM_CAMERA_UP, false, 1000, "base+roof_L1", 1.0f},
        {GCM_CAMERA_FPS, false, 1000, "base+roof_L1", 1.0f},
        // First and third person, small: the transition at 15000, the fade from 25000 to 30000.
        {GCM_CAMERA_FIRST_PERSON, false, 10000, "base+roof_L1", 1.0f},
        {GCM_CAMERA_THIRD_PERSON, false, 20000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_FIRST_PERSON, false, 25000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_FIRST_PERSON, false, 27500, "base+roof_L2", 0.5f},
        {GCM_CAMERA_FIRST_PERSON, false, 29000, "base+roof_L2", 0.2f},
        {GCM_CAMERA_FIRST_PERSON, false, 30001, "none", 1.0f},
        // Big: the transitions at 15000 and 25000, never faded.
        {GCM_CAMERA_FIRST_PERSON, true, 10000, "base+roof_L1", 1.0f},
        {GCM_CAMERA_FIRST_PERSON, true, 20000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_FIRST_PERSON, true, 90000, "roof_L3", 1.0f},
        // The postal card, small: the transition at 30000, the fade from 50000 to 60000; big: 50000.
        {GCM_CAMERA_POSTAL_CARD, false, 20000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_POSTAL_CARD, false, 40000, "roof_L3", 1.0f},
        {GCM_CAMERA_POSTAL_CARD, false, 55000, "roof_L3", 0.5f},
        {GCM_CAMERA_POSTAL_CARD, false, 60001, "none", 1.0f},
        {GCM_CAMERA_POSTAL_CARD, true, 40000, "base+roof_L2", 1.0f},
        {GCM_CAMERA_POSTAL_CARD, true, 60000, "roof_L3", 1.0f},
    };
    for (const auto& c : cases)
    {
        secBuildingVH* building = MakeBuilding(c.distance);
        building->SetBig(c.big);
        building->RefreshLevels();
        s_ParamType = c.camera;
        // Starts at 0, which no row expects, so a value that is not handed back fails the
        // comparison.
        float alpha = 0.0f;
        EXPECT_EQ(Shown(*building, &alpha), c.shown) << c.camera << " " << c.big << " " << c.distance;
        EXPECT_NEAR(alpha, c.alpha, 1e-5f) << c.camera << " " << c.big << " " << c.distance;
    }
}

TEST_F(secBuildingVHTest, AnL0PartDrawsTheWholeBuildingWhateverTheCamera)
{
    // The distance lies far beyond the ends of the fade bands in the table above, where a small
    // building without an "_L0" part answers "none" in first person. With one, the distance is
    // ignored too and all levels are drawn together.
    secBuildingVH* building = MakeBuilding(1e9f, true);
    building->RefreshLevels();
    for (int32_t camera = 0; camera < 12; ++camera)
    {
        s_ParamType = camera;
        EXPECT_EQ(Shown(*building), "base+door_L0+roof_L1+roof_L2+roof_L3") << camera;
    }
}

// The limit is strict: 10000 is not tall and 10001 is. At detail 2 even 20000 does not count.
TEST_F(secBuildingVHTest, ATallBuildingIsOneWhoseFirstLevelIsOver10000AtHighOrMediumDetail)
{
    const struct
    {
        int32_t detail;
        float height;
        bool tall;
    } cases[] = {{0, 10001, true}, {1, 10001, true}, {0, 10000, false}, {2, 20000, false}};
    for (const auto& c : cases)
    {
        // Set before the refresh, since the tall flag is read after RefreshLevels without any
        // level choice in between.
        s_Detail = c.detail;
        // The height goes to the "_L1" mesh alone; the others keep 100, so the flag can only
        // follow the first level.
        secBuildingVH* building = MakeBuilding(0, false, c.height);
        building->RefreshLevels();
        EXPECT_EQ(building->IsTall(), c.tall) << c.detail << " " << c.height;
    }
    // Tall: the Neighbour camera shows the first level, the Game camera at High detail the second.
    s_Detail = 0;
    // An ordinary building shows "base+roof_L2" to the Neighbour camera and "roof_L3" to the Game
    // camera; a tall one shows the next finer level in both cases.
    secBuildingVH* tall = MakeBuilding(0, false, 12000);
    tall->RefreshLevels();
    s_ParamType = GCM_CAMERA_NEIGHBOUR;
    EXPECT_EQ(Shown(*tall), "base+roof_L1");
    s_ParamType = GCM_CAMERA_GAME;
    EXPECT_EQ(Shown(*tall), "roof_L2");
    // No refresh follows, so the change from "roof_L2" to "roof_L3" shows that the level choice
    // reads the detail anew each time.
    s_Detail = 1;
    EXPECT_EQ(Shown(*tall), "roof_L3");
}

TEST_F(secBuildingVHTest, TheReflectionHidesABuildingWhosePitchLimitIsAtOrBelowTheViewPitch)
{
    qgCamera camera;
    camera.m_Eye = P3f(0, 0, 1000);
    // The target is 1000 ahead of the eye and 1000 below it, so the camera looks down at 45
    // degrees.
    camera.m_Target = P3f(1000, 0, 0);
    camera.m_Up = P3f(0, 0, 1);
    camera.SetFovDegrees(60.0f);
    camera.m_Near = 50.0f;
    GetSecGraphModule()->SetLodCamera(secLodCamera::MODE_REFLECTION, &camera);
    // The pitch is taken from the module and not worked out here, so the limits below sit exactly
    // at, just under and just over the value being compared, whatever its unit.
    const float pitch = GetSecGraphModule()->GetLodCamera().m_ViewPitch;
    ASSERT_GT(pitch, 0.0f);

    secBuildingVH* building = MakeBuilding(0);
    building->RefreshLevels();
    secOwnerLink owner;
    building->SetAttachment(sgNode::ATTACH_OWNER, &owner);
    float alpha = 1.0f;
    EXPECT_FALSE(building->HiddenByLod(alpha)) << "no limit set";
    owner.m_ReflectionPitchLimit = pitch;
    EXPECT_TRUE(building->HiddenByLod(alpha));
    owner.m_ReflectionPitchLimit = pitch - 0.01f;
    EXPECT_TRUE(building->HiddenByLod(alpha));
    owner.m_ReflectionPitchLimit = pitch + 0.01f;
    EXPECT_FALSE(building->HiddenByLod(alpha));
    // Outside the reflection the limit plays no part.
    owner.m_ReflectionPitchLimit = 0.0f;
    // A limit of 0 lies below the positive pitch asserted above and would hide the building in the
    // reflection, so the answer of false here comes from the mode alone.
    GetSecGraphModule()->SetLodCamera(secLodCamera::MODE_ORDINARY, &camera);
    EXPECT_FALSE(building->HiddenByLod(alpha));
    // The owner link is a local of this test while the building lives until the fixture is
    // destroyed, so the link is taken off before it goes out of scope.
    building->SetAttachment(0, nullptr);
}

TEST_F(secBuildingVHTest, TheCullingFadesAVisibleBuildingAndKeepsItsStreetFurniture)
{
    // The default volume is used as one that rejects nothing, which leaves the results below to
    // the building's own level choice.
    qmFrustum everything;
    secBuildingVH* building = MakeBuilding(27500);
    building->SetBoundingSphere(0, 0, 0, 100);
    building->RefreshLevels();
    secFadeAlphaVH* bench = secFadeAlphaVH::Create(0, P3f(0, 0, 0));
    bench->SetFather(building);
    // Has to run after the bench has been attached, because the list is gathered from the sons
    // present at the time of the call.
    building->CollectFadeSons();
    ASSERT_EQ(building->GetFadeSons().size(), 1u);
    EXPECT_EQ(building->GetFadeSons()[0], bench);

    s_ParamType = GCM_CAMERA_FIRST_PERSON;
    building->UpdateWorldMatrix(qmMatrix(true));
    EXPECT_TRUE(CallCull(&secBuildingVH::BuildingCullCallback, building, everything));
    EXPECT_TRUE(building->IsVisible());
    // Inside the first person band of 25000 to 30000, 27500 gives (30000 - 27500) / 5000 = 0.5.
    // The callback writes that value into the shown mesh instead of only returning it.
    EXPECT_NEAR(static_cast<sgMesh*>(building->FindNode("base"))->GetAlpha(), 0.5f, 1e-5f);
    // Beyond the fade band: not visible and not entered.
    building->SetLocalPosition(40000, 0, 0);
    building->UpdateWorldMatrix(qmMatrix(true));
    EXPECT_FALSE(CallCull(&secBuildingVH::BuildingCullCallback, building, everything));
    EXPECT_FALSE(building->IsVisible());
    building->Hide();
    EXPECT_FALSE(CallCull(&secBuildingVH::BuildingCullCallback, building, everything));
}

TEST_F(secBuildingVHTest, VariantDummiesSkipSayAndPubAndAVariantPrototypeWins)
{
    proBuildingManager buildings;
    // The name is set before the prototype is added, and variants are later found by it: the
    // owner's prototype name, "_var" and the variant number.
    auto add = [&](const char* name) -> proPrototype& {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        buildings.AddPrototype(prototype);
        return *prototype;
    };
    proPrototype& house = add("House0");
    proPrototype& variant = add("House0_var2");
    secBuildingVH* building = MakeBuilding(0);
    KindNode* plain = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_DUMMY, "Dum_door");
    KindNode* say = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_DUMMY, "Dum_SAY01");
    KindNode* pub = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_DUMMY, "Dum_PUB01");
    for (sgNode* dummy : {static_cast<sgNode*>(plain), static_cast<sgNode*>(say), static_cast<sgNode*>(pub)})
        dummy->SetFather(building);

    // Without an owner naming a prototype there is no variant and no graph.
    EXPECT_EQ(building->GetVariantGraph(), nullptr);
    // Without a variant graph the call leaves the dummies as they are, and it can be repeated once
    // an owner is set.
    building->AttachVariantDummies();
    EXPECT_EQ(plain->GetAttachment(), nullptr);

    secOwnerLink owner;
    // The pointer only has to be non-null for the owner to count as set. It does not point to a
    // real entity, so nothing may be read through it.
    owner.m_Entity = reinterpret_cast<entBase*>(&owner);
    owner.m_Prototype = &house;
    building->SetAttachment(sgNode::ATTACH_OWNER, &owner);
    EXPECT_EQ(building->GetVariantGraph(), house.GetDummyGraph());
    // Variant 2 of "House0" is looked up as "House0_var2", which exists, so its graph wins over
    // the house's own.
    owner.m_Variant = 2;
    EXPECT_EQ(building->GetVariantGraph(), variant.GetDummyGraph());
    owner.m_Variant = 3;
    EXPECT_EQ(building->GetVariantGraph(), house.GetDummyGraph()) << "no House0_var3: the prototype itself";
    owner.m_Variant = 2;
    // The variant is put back to 2 first, so the graph found on the plain dummy must be that of
    // "House0_var2". The "SAY" and "PUB" dummies are of the same kind and are told apart by name
    // only.
    building->AttachVariantDummies();
    EXPECT_TRUE(building->AreVariantsEnabled());
    EXPECT_EQ(plain->GetAttachmentType(), secBuildingVH::ATTACH_DUMMY_GRAPH);
    EXPECT_EQ(plain->GetAttachment(), variant.GetDummyGraph());
    EXPECT_EQ(say->GetAttachment(), nullptr);
    EXPECT_EQ(pub->GetAttachment(), nullptr);
    building->SetAttachment(0, nullptr);
}

TEST_F(secBuildingVHTest, TheFireAndSmokeCloudsOutliveTheirBuilding)
{
    // Created directly and not by MakeBuilding, because this test deletes the building itself.
    secBuildingVH* building = qkNEW(sgNode::s_MemCategory, secBuildingVH);
    KindNode* fire = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_PARTICLE_CLOUD, "FIRE");
    KindNode* smoke = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_PARTICLE_CLOUD, "SMOKE");
    KindNode* other = qkNEW(sgNode::s_MemCategory, KindNode, secBuildingVH::KIND_PARTICLE_CLOUD, "FIRE2");
    sgNode* holder = qkNEW(sgNode::s_MemCategory, sgNode);
    holder->SetFather(building);
    // The fire hangs one level deeper than the smoke, so letting the clouds go has to search the
    // whole subtree and not just the direct sons.
    fire->SetFather(holder);
    smoke->SetFather(building);
    other->SetFather(building);
    qkDELETE(building);
    // These reads are valid only because the two clouds were detached before the building deleted
    // its sons. From here on the test owns them and has to delete them.
    EXPECT_EQ(fire->GetFather(), nullptr);
    EXPECT_EQ(smoke->GetFather(), nullptr);
    qkDELETE(fire);
    qkDELETE(smoke);
}

TEST(secBridgeVH, TheBridgeIsCulledByItsBoxAndItsPredicate)
{
    qmFrustum volume;
    // Straight down on a window of 1000 by 1000 around the origin, from 100 to 10000 above it.
    qmMatrix view;
    view.LookAtRH(P3f(0, 0, 5000), P3f(0, 0, 0), P3f(0, 1, 0));
    qmMatrix projection;
    // The window reaches 500 to each side of the origin. The depths count from the eye at z =
    // 5000, so the volume spans z from 4900 down to -5000.
    projection.OrthoRH(1000.0f, 1000.0f, 100.0f, 10000.0f);
    secMakeViewVolume(volume, view, projection);
    secBridgeVH bridge;
    EXPECT_EQ(bridge.GetType(), 48);
    EXPECT_TRUE(bridge.IsType(45));
    EXPECT_TRUE(bridge.IsType(4));
    EXPECT_STREQ(bridge.GetClassName(), "secBridgeVH");
    // The box is given as the three minima followed by the three maxima. The outside box starts at
    // x = y = 5000, well past the window's edge at 500.
    const float inside[6] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    const float outside[6] = {5000, 5000, 0, 6000, 6000, 10};
    bridge.SetBox(inside);
    EXPECT_TRUE(CallCull(&secBridgeVH::BridgeCullCallback, &bridge, volume));
    EXPECT_TRUE(bridge.IsVisible());
    bridge.SetBox(outside);
    EXPECT_FALSE(CallCull(&secBridgeVH::BridgeCullCallback, &bridge, volume));
    EXPECT_FALSE(bridge.IsVisible());
    bridge.SetBox(inside);
    // A predicate that answers true hides the bridge. The box was put back inside first, so
    // nothing else can reject it.
    bridge.SetVisibilityPredicate([](const secGraphicVH&) { return true; });
    EXPECT_FALSE(CallCull(&secBridgeVH::BridgeCullCallback, &bridge, volume));
    EXPECT_FALSE(bridge.IsVisible());
    // With the predicate gone and the box inside, only the disabled flag is left to make the last
    // call fail.
    bridge.SetVisibilityPredicate(nullptr);
    bridge.SetDisabled(true);
    EXPECT_FALSE(CallCull(&secBridgeVH::BridgeCullCallback, &bridge, volume));
}

namespace {
// The callbacks only count up, so the counter is set to zero before a walk whose visits are
// checked.
int s_GraphVisits = 0;
bool CountGraph(sgNode*, sgActionContext&)
{
    ++s_GraphVisits;
    return true;
}
bool StopInGraph(sgNode*, sgActionContext& action)
{
    ++s_GraphVisits;
    // Stops the action that was passed in, so the caller sees the stop on its own action if the
    // graph is run with that same one.
    action.Stop();
    return true;
}
} // namespace

// The two further actions reach the variant graph through the building: the first places the graph at the
// building and runs on it (a stop there keeps the walk out of the building), the second forwards event 24 only.
TEST_F(secBuildingVHTest, TheFurtherActionsAreForwardedToTheVariantGraph)
{
    proBuildingManager buildings;
    proPrototype* house = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    house->SetName(qkString("House1"));
    buildings.AddPrototype(house);
    secBuildingVH* building = MakeBuilding(500.0f);
    secOwnerLink owner;
    owner.m_Entity = reinterpret_cast<entBase*>(&owner);
    owner.m_Prototype = house;
    building->SetAttachment(sgNode::ATTACH_OWNER, &owner);
    proDummyGraph* graph = building->GetVariantGraph();
    ASSERT_NE(graph, nullptr);
    // The kind is read from the graph itself, so the callbacks registered under it are the ones a
    // walk over this graph will reach.
    const int32_t graphKind = graph->GetType();

    // A plain action set, so the building's forwarding callbacks are registered by hand on each
    // action.
    sgActionCtrl actions(49);
    sgActionTimeCallback& first = actions.GetTimeAction();
    first.SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardFirstAction);
    first.SetTypeCallback(graphKind, &CountGraph);
    s_GraphVisits = 0;
    first.Traverse(building);
    // The graph belongs to the prototype and is not a son of the building, so this one visit must
    // have come through the forwarding callback.
    EXPECT_EQ(s_GraphVisits, 1);
    EXPECT_TRUE(graph->GetLocalMatrix().IsEqual(building->GetWorldMatrix())) << "the graph stands at the building";
    first.SetTypeCallback(graphKind, &StopInGraph);
    s_GraphVisits = 0;
    first.Traverse(building);
    EXPECT_EQ(s_GraphVisits, 1);
    // The flag is raised inside the graph and read on the outer walk's action, so the stop carries
    // through the forwarding.
    EXPECT_TRUE(first.IsStopped());

    sgActionContext& second = actions.GetEventAction();
    second.SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardSecondAction);
    second.SetTypeCallback(graphKind, &CountGraph);
    s_GraphVisits = 0;
    // One below the forwarded event, so a check looser than equality on that side would show up as
    // a visit.
    second.SetEvent(23);
    second.Traverse(building);
    EXPECT_EQ(s_GraphVisits, 0) << "only event 24 is forwarded";
    second.SetEvent(secBuildingVH::EVENT_FORWARDED);
    second.Traverse(building);
    EXPECT_EQ(s_GraphVisits, 1);
    // The building outlives the local owner link, so the link is taken off before the test ends.
    building->SetAttachment(0, nullptr);
}
