// Tests of the entity base: the kinds, damage, hit points, variants, orders, footprint and properties.
#include "entBridge.h"
#include "entBuilding.h"
#include "entDecor.h"
#include "entFeature.h"
#include "entForest.h"
#include "entGroup.h"
#include "entHotel.h"
#include "entInterfaceHooks.h"
#include "entResource.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "entTree.h"
#include "entWorker.h"
#include "proPrototype.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "scaCarpetSurface.h"
#include "sgMesh.h"
#include "sgNode.h"
#include "vhTestPath.h"
#include "wdGameModeHooks.h"

#include <memory>

namespace {

struct KindRow
{
    uint32_t m_Id;
    const char* m_Name;
    // The list must name every ancestor, not just the nearest one: a forest is a group and
    // therefore also an entbase, so its row holds 9 and 1.
    std::vector<uint32_t> m_Bases; // the kinds it is a kind of, besides its own
};

const KindRow s_Kinds[] = {
    {1, "entbase", {}},        {2, "entbridge", {9, 1}}, {3, "entbuilding", {1}},   {4, "entfeature", {1}},
    {7, "enttree", {1}},       {9, "entgroup", {1}},     {10, "entworker", {3, 1}}, {11, "entstanding", {3, 1}},
    {20, "entforest", {9, 1}}, {21, "entresource", {1}}, {26, "entdecor", {3, 1}},  {28, "enthotel", {3, 1}},
};

} // namespace

TEST(entBase, EachKindAnswersItsIdItsNameAndItsBaseKinds)
{
    entClassRegister classes;
    classes.RegisterAllKinds();
    EXPECT_EQ(classes.FindByClassID(5), nullptr);
    for (const KindRow& row : s_Kinds)
    {
        SCOPED_TRACE(row.m_Name);
        entBase* exemplar = classes.FindByClassID(row.m_Id);
        ASSERT_NE(exemplar, nullptr);
        // CreateInstance gives the test an object of its own, while the exemplar stays with the
        // register. The deleter uses qkDELETE, the counterpart of the engine's allocation, and
        // also runs when an assertion leaves the loop early.
        std::unique_ptr<entBase, void (*)(entBase*)> clone(exemplar->CreateInstance(), [](entBase* e) { qkDELETE(e); });
        EXPECT_EQ(clone->GetClassID(), row.m_Id);
        qkString name;
        clone->GetClassName(name);
        EXPECT_STREQ(name.c_str(), row.m_Name);
        // Each kind is asked about all the kinds in the table, so a wrong yes is caught as well as
        // a missing one. The worker, with bases 3 and 1, must answer yes to 10, 3 and 1 and no to
        // the group's 9.
        for (const KindRow& other : s_Kinds)
        {
            bool expected = other.m_Id == row.m_Id;
            for (uint32_t base : row.m_Bases)
                expected = expected || base == other.m_Id;
            EXPECT_EQ(clone->IsKindOf(other.m_Id), expected) << "kind " << other.m_Id;
        }
        EXPECT_EQ(classes.FindClassIDByName(row.m_Name), row.m_Id);
    }
}

TEST(entClassRegister, NamesAreFoundWithoutRegardToCaseAndTheEmptyNameFindsNothing)
{
    entClassRegister classes;
    classes.RegisterAllKinds();
    EXPECT_EQ(classes.FindClassIDByName("ENTBUILDING"), 3u);
    // The static lookup is given no register, so it relies on the one made above still being
    // alive.
    EXPECT_EQ(entClassRegister::LookUpClassID("EntHotel"), 28u);
    // An ID of 0 means "not found"; no kind in the table uses it.
    EXPECT_EQ(classes.FindClassIDByName("entcamera"), 0u);
    EXPECT_EQ(classes.FindClassIDByName(""), 0u);
    EXPECT_EQ(classes.FindClassIDByName(nullptr), 0u);
    // A second exemplar of a class is refused and deleted (the leak check would see it otherwise).
    EXPECT_FALSE(classes.Register(qkNEW(qkMEM_CAT_DEFAULT, entTree)));
}

// The class adds nothing to entWorldTest. It only gives these tests a suite name of their own,
// while the managers, Make and Prototype come from the base.
class entBaseWorld : public entWorldTest
{
};

TEST_F(entBaseWorld, DamageStatesFollowTheHitPointsWithStrictThresholds)
{
    entBase* house = Make(entCLASS_BUILDING, "villa");
    // A model son makes SetState take effect.
    sgNode* mesh = qkNEW(sgNode::s_MemCategory, sgNode, "mesh");
    mesh->SetFather(house->GetGraphic());
    const struct
    {
        // With a maximum of 100, state 0 needs more than 60 points and state 1 more than 10. A
        // value exactly on a threshold falls into the worse state: 60 gives 1 and 10 gives 2.
        float m_HitPoints;
        bool m_Force;
        uint32_t m_Start;
        uint32_t m_State;
    } rows[] = {
        {61.0f, false, 2, 0}, {60.0f, false, 0, 1}, {10.5f, false, 0, 1},
        {10.0f, false, 0, 2}, {0.0f, false, 0, 2},  {100.0f, false, 2, 2}, // at the maximum, unforced: unchanged
        {100.0f, true, 2, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_HitPoints);
        house->SetHitPoints(row.m_HitPoints >= 100.0f ? 100.0f : 100.0f);
        // The start state is forced in before the row's hit points are set, so a state that
        // UpdateDamageState leaves alone can be told from one it chooses. At 100 points state 2
        // stays without the force flag and becomes 0 with it.
        house->SetState(row.m_Start, true);
        house->SetHitPoints(row.m_HitPoints);
        house->UpdateDamageState(row.m_Force);
        EXPECT_EQ(house->GetCurrentState(), row.m_State);
        // Being destroyed follows the state and not the points: in the unforced row at 100 points
        // the house still counts as destroyed, because its state is still 2.
        EXPECT_EQ(house->IsDestroyed(), row.m_State == 2);
    }
}

TEST_F(entBaseWorld, HitPointsStopAtZeroAndAtTheMaximumAndShowOnlyRealDamage)
{
    // The list is static so that the lambda can reach it without a capture. It keeps its content
    // from one run to the next, hence the clearing.
    static std::vector<float> s_Shown;
    s_Shown.clear();
    entGetInterfaceHooks().m_AddFloatingValue = [](entBase*, float value, uint32_t) { s_Shown.push_back(value); };
    entBase* house = Make(entCLASS_BUILDING, "villa");
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 100.0f);
    house->AddHitPoints(-150.0f, true);
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 0.0f);
    house->SetHitPoints(99.8f);
    house->AddHitPoints(-0.5f, true); // below one point: no label, and the cap applies
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 99.3f);
    // 99.3 + 5 would be 104.3, so the sum is cut to the maximum of 100.
    house->AddHitPoints(5.0f, true);
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 100.0f);
    house->AddHitPoints(-10.0f, true);
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 90.0f);
    // Of the four calls that ask for a label, only the last one gets it. The blow that takes the
    // points to zero, the loss below one point and the gain all leave the list empty.
    ASSERT_EQ(s_Shown.size(), 1u);
    EXPECT_FLOAT_EQ(s_Shown[0], -10.0f);
}

TEST_F(entBaseWorld, AVariantWithoutMeshNamesIsZeroAfterTwentyDrawsFromTheRightStream)
{
    entBase* house = Make(entCLASS_BUILDING, "villa");
    // The draws are compared as a difference, so that any made while the house was created do not
    // count.
    const uint32_t simBefore = entTestCity::s_SimDraws;
    house->CreateGraphic(1);
    EXPECT_EQ(house->GetVariant(), 0u);
    EXPECT_EQ(entTestCity::s_SimDraws - simBefore, 20u);
    // A preview draws from the cosmetic stream and leaves the simulation's alone.
    entBuilding preview;
    // Being out of the world is what makes this entity a preview, and the flag has to be set
    // before CreateGraphic picks its random stream.
    preview.SetInWorld(false);
    preview.StorePrototype(Prototype("villa"));
    const uint32_t simNow = entTestCity::s_SimDraws;
    preview.CreateGraphic(5);
    EXPECT_EQ(entTestCity::s_SimDraws, simNow);
    // The cosmetic count is compared with 20 itself, not with a difference. Nothing earlier in
    // this test may draw from that stream, or this check fails.
    EXPECT_EQ(entTestCity::s_FxDraws, 20u);
    // A named mesh state is taken as asked, without a draw.
    Prototype("villa")->m_MeshState[2] = "villa_c.sg";
    house->CreateGraphic(2);
    EXPECT_EQ(house->GetVariant(), 2u);
    EXPECT_EQ(entTestCity::s_SimDraws, simNow);
}

// A load makes the graphic again from the saved variant: a level whose design has no mesh state of its own keeps
// its number and its stand-in state is drawn from the cosmetic stream, so the reload draws nothing that the
// unbroken run does not.
TEST_F(entBaseWorld, AReloadedLevelWithoutItsMeshStateKeepsItsNumberAndLeavesTheSimulationStream)
{
    Prototype("villa")->m_MeshState[0] = "villa_a.sg";
    entBase* house = Make(entCLASS_BUILDING, "villa");
    // Only state 0 has a mesh name, so variant 2 is a level without a model of its own. SetVariant
    // puts the entity in the condition a load would leave it in before its graphic is made.
    house->SetVariant(2);
    const uint32_t simBefore = entTestCity::s_SimDraws;
    const uint32_t fxBefore = entTestCity::s_FxDraws;
    house->CreateGraphicAt(house->GetMatrix());
    EXPECT_EQ(house->GetVariant(), 2u);
    EXPECT_EQ(entTestCity::s_SimDraws, simBefore);
    // State 0 is the only one a draw can settle on, and how many draws that takes depends on the
    // random numbers. The test asks only for more than before.
    EXPECT_GT(entTestCity::s_FxDraws, fxBefore);
    // Outside a load a missing state is still the simulation's draw.
    house->CreateGraphic(2);
    // The two paths differ in the number as well as in the stream: CreateGraphicAt kept variant 2
    // and only borrowed a model, whereas CreateGraphic replaces the variant with the state it
    // drew.
    EXPECT_EQ(house->GetVariant(), 0u);
    EXPECT_GT(entTestCity::s_SimDraws, simBefore);
}

TEST_F(entBaseWorld, WithoutAPrototypeTheGraphicIsRefusedWithAReport)
{
    entBuilding bare;
    bare.CreateGraphic(0);
    EXPECT_EQ(bare.GetGraphic(), nullptr);
    EXPECT_EQ(CountReports("No prototype defined."), 1u);
}

TEST_F(entBaseWorld, OrdersAreOfferedByOwnerClassAndState)
{
    static int s_GameState = 0;
    // The game mode table outlives the test, so a copy is taken here and put back at the end.
    const wdGameModeHooks savedGameMode = wdGetGameModeHooks();
    wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
    proPrototype* villa = Prototype("villa");
    entBase* mine = Make(entCLASS_BUILDING, "villa", 0);
    entBase* theirs = Make(entCLASS_BUILDING, "villa", 1);
    entBase* plain = Make(entCLASS_BASE, "villa", 0);
    const struct
    {
        const char* m_Case;
        entBase* m_Entity;
        int32_t m_Order;
        // The game state matters only together with the undemolishable flag: demolition is
        // withheld in state 13 and offered in state 2 for the same flagged prototype.
        int m_GameState;
        bool m_Undemolishable;
        bool m_Shown;
    } rows[] = {
        {"own, demolish", mine, 0, 0, false, true},
        {"own, demolish, undemolishable in game", mine, 0, 13, true, false},
        {"own, demolish, undemolishable elsewhere", mine, 0, 2, true, true},
        {"another player's", theirs, 0, 0, false, false},
        {"a plain entity", plain, 0, 0, false, false},
        {"order 9", mine, 9, 0, false, false},
        {"repair: no cost in the base", mine, 3, 0, false, false},
        {"an event without an event table", mine, 4, 0, false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        s_GameState = row.m_GameState;
        // The flag sits on the prototype, which all three entities share. It is set again for
        // every row and cleared after the loop, so that it does not affect the orders issued
        // below.
        villa->m_CantBeDemolished = row.m_Undemolishable;
        EXPECT_EQ(row.m_Entity->IsOrderShown(row.m_Order), row.m_Shown);
        EXPECT_EQ(row.m_Entity->IsOrderEnabled(row.m_Order), row.m_Shown);
    }
    villa->m_CantBeDemolished = false;
    s_GameState = 0;
    // Removing, converting or an inactive entity offers nothing.
    mine->SetConversionMarker(0);
    EXPECT_FALSE(mine->IsOrderShown(0));
    mine->SetConversionMarker(-1);
    mine->SetActive(false);
    EXPECT_FALSE(mine->IsOrderShown(0));
    EXPECT_FALSE(mine->IssueOrder(0));
    mine->SetActive(true);
    // Issuing sends the command of the current player; nothing for another's entity or a plain one.
    m_Commands.SetRecording(true);
    EXPECT_FALSE(theirs->IssueOrder(0));
    EXPECT_FALSE(plain->IssueOrder(0));
    EXPECT_TRUE(mine->IssueOrder(0));
    EXPECT_TRUE(mine->IssueOrder(1));
    EXPECT_FALSE(mine->IssueOrder(4));
    // Five orders are issued and two are accepted. The size shows that the refused ones, for the
    // other player's entity, for the plain one and for order 4, left no command behind.
    ASSERT_EQ(entTestCity::s_Sent.size(), 2u);
    EXPECT_EQ(entTestCity::s_Sent[0], "5 0 " + std::to_string(mine->GetGuid()) + " 20");
    EXPECT_EQ(entTestCity::s_Sent[1], "8 0 " + std::to_string(mine->GetGuid()) + " 1") << "the acting player first";
    m_Commands.SetRecording(false);
    wdGetGameModeHooks() = savedGameMode;
}

TEST_F(entBaseWorld, TheFootprintGoesAroundTheBoxInItsOrderAtTheLowestHeight)
{
    entBase* house = Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 2000.0f);
    // The box is relative to the entity and lists the three minima before the three maxima.
    const float box[6] = {-10.0f, -20.0f, 5.0f, 30.0f, 40.0f, 90.0f};
    house->SetBoundingBox(box);
    P3f corners[4];
    house->GetFootprint(corners, 1.0f, 2.0f);
    // Each side is position plus box, widened by the margin of its axis: x runs from 1000 - 10 - 1
    // = 989 to 1000 + 30 + 1 = 1031, y from 2000 - 20 - 2 = 1978 to 2000 + 40 + 2 = 2042. The walk
    // starts at both minima and goes along y first.
    const float expected[4][3] = {{989, 1978, 5}, {989, 2042, 5}, {1031, 2042, 5}, {1031, 1978, 5}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(corners[i].z, expected[i][2]) << i;
    }
    EXPECT_TRUE(house->ContainsFootprintPoint(1000.0f, 2000.0f));
    // The margins passed to GetFootprint do not carry over to this test. The bare box ends at x =
    // 1030, so 1031 lies outside although it was a corner above.
    EXPECT_FALSE(house->ContainsFootprintPoint(1031.0f, 2000.0f));
    // The height is the extent of the box, 90 - 5, and not its upper edge.
    EXPECT_FLOAT_EQ(house->GetHeight(), 85.0f);
    EXPECT_EQ(entBase::GetEntityOfNode(house->GetGraphic()), house);
}

TEST_F(entBaseWorld, ShortageIconsAreShownOnceAndHiddenByKind)
{
    static int s_Shown = 0, s_Removed = 0;
    s_Shown = s_Removed = 0;
    // Only the addresses are used: two distinct non-null handles that show which icon ended up in
    // which slot.
    static int s_Handles[2];
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_AttachGraphicOverEntity = [](entBase*, const char* model) -> void* {
        ++s_Shown;
        return qkString(model) == qkString("Worker_Shortage_V1.sg") ? &s_Handles[0] : &s_Handles[1];
    };
    ui.m_RemoveLabel3D = [](void*) { ++s_Removed; };
    entBase* work = Make(entCLASS_WORKER, "villa");
    work->ShowWorkerShortage();
    work->ShowWorkerShortage();
    work->ShowGranaryShortage();
    // Three calls attach two icons, because the second worker shortage finds its icon already in
    // place.
    EXPECT_EQ(s_Shown, 2);
    EXPECT_EQ(work->GetShortageIcon(4), &s_Handles[0]);
    EXPECT_EQ(work->GetShortageIcon(3), &s_Handles[1]);
    EXPECT_EQ(work->GetShortageIcon(0), nullptr);
    work->HideShortages();
    // Only the two slots that hold an icon lead to a removal; an empty slot must not reach the
    // hook.
    EXPECT_EQ(s_Removed, 2);
    EXPECT_EQ(work->GetShortageIcon(4), nullptr);
}

TEST_F(entBaseWorld, ConversionAndReconstructionStampTheStepClock)
{
    entBase* house = Make(entCLASS_BUILDING, "villa");
    entTestCity::s_StepTime = 12345;
    house->StartReconstruction();
    EXPECT_EQ(house->GetReconstructionMarker(), 0);
    EXPECT_EQ(house->GetReconstructionStart(), 12345u);
    // The clock moves on between the two starts, so that each stamp can be matched to its own
    // call: 12345 for the reconstruction, 20000 for the conversion.
    entTestCity::s_StepTime = 20000;
    house->StartConversion(qkString("school"));
    EXPECT_EQ(house->GetConversionStart(), 20000u);
    EXPECT_FALSE(house->IsOperational());
    // Finishing looks up the stored target name, switches the entity to that prototype and then
    // resets both the marker and the name, so no trace of the conversion is left.
    house->FinishConversion();
    EXPECT_EQ(house->GetPrototype(), Prototype("school"));
    EXPECT_EQ(house->GetConversionMarker(), -1);
    EXPECT_TRUE(house->GetConversionTarget().IsEmpty());
    // The prototype change moved the entity from the villa's maps to the school's.
    EXPECT_EQ(m_Manager.GetServiceMap(3).at(Prototype("school")).size(), 1u);
    // Opening the building is what ends the reconstruction started at the top of the test: its
    // marker goes from 0 back to -1.
    house->Open();
    EXPECT_EQ(house->GetReconstructionMarker(), -1);
}

TEST_F(entBaseWorld, TheSightAngleLooksForTheNearestLowGround)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // Low ground begins 6000 away to the east only.
    ui.m_GetTerrainHeight = [](float x, float) { return x >= 6000.0f ? -10.0f : 50.0f; };
    ui.m_GetTerrainReferenceLevel = [] { return 0.0f; };
    entBase* tower = Make(entCLASS_BUILDING, "villa", 0, 0.0f, 0.0f);
    const float box[6] = {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 800.0f};
    tower->SetBoundingBox(box);
    EXPECT_TRUE(tower->ComputeSightAngle());
    // The angle is that of the box's height of 800 over a distance of 8000, about 0.1 radians. The
    // distance is not the 6000 at which the low ground begins, so the result does not follow its
    // exact edge.
    EXPECT_FLOAT_EQ(tower->GetSightAngle(), std::atan2(800.0f, 8000.0f));
    ui.m_GetTerrainHeight = [](float, float) { return 50.0f; };
    // When no low ground is found the call fails and also resets the angle, which still held the
    // value of the search before.
    EXPECT_FALSE(tower->ComputeSightAngle());
    EXPECT_FLOAT_EQ(tower->GetSightAngle(), 0.0f);
}

TEST_F(entBaseWorld, ThePropertiesReadTheEntityAndOnlyTheHitPointsAreWritable)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    entBase* house = Make(entCLASS_BUILDING, "villa", 2);
    const struct
    {
        const char* m_Path;
        const char* m_Type;
        uint8_t m_Flags;
        std::string m_Value;
    } rows[] = {
        // The property system's own names of the types U32, BOOL, S32 and F32.
        {"Sim/CurrentState", "u32", 8, "0"},
        {"Sim/Opened", "qkBool", 8, "1"},
        {"Sim/PlayerID", "s32", 8, "2"},
        {"Sim/PDV", "f32", 0, "100"},
        {"Sim/Guid", "u32", 8, std::to_string(house->GetGuid())},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Path);
        qpVariable* variable = house->FindVariable(row.m_Path);
        ASSERT_NE(variable, nullptr);
        EXPECT_STREQ(variable->GetTypeName(), row.m_Type);
        // Only bit 8 of the flags is compared, so other bits may change freely. It is set on every
        // path in the table except Sim/PDV, the one that is written below.
        EXPECT_EQ(variable->GetFlags() & 8, row.m_Flags);
        qkString text;
        ASSERT_TRUE(variable->ToString(text));
        EXPECT_EQ(std::string(text.c_str()), row.m_Value);
    }
    ASSERT_TRUE(house->FindVariable("Sim/PDV")->FromString(qkString("42")));
    // The value is written through the variable and read from the entity, which shows that the
    // variable works on the live hit points and not on a copy.
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 42.0f);
    EXPECT_EQ(house->FindVariable("Sim/Nothing"), nullptr);
    qpPropertyManager::Stop();
}

TEST_F(entBaseWorld, SnappingToTheGroundFollowsThePosingType)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // The ground rises to the east: its height is a tenth of x.
    ui.m_GetTerrainHeight = [](float x, float) { return x / 10.0f; };
    ui.m_GetTerrainReferenceLevel = [] { return -50.0f; };
    entBase* house = Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 0.0f);
    // At x = 1000 the box reaches from 800 to 1200, so the ground is 100 high in the middle and 80
    // at the lowest corners. That keeps the middle and corner rules apart, and the sea row takes
    // the reference level of -50 instead.
    const float box[6] = {-200.0f, -100.0f, 0.0f, 200.0f, 100.0f, 300.0f};
    house->SetBoundingBox(box);
    const struct
    {
        E_POSING_TYPE m_Type;
        float m_Z;
    } rows[] = {
        {E_POSING_TYPE_GROUNDMIDLE, 100.0f},
        {E_POSING_TYPE_GROUNDMINCORNER, 80.0f},
        {E_POSING_TYPE_SEA, -50.0f},
        {E_POSING_TYPE_FLATTEN, 80.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Type);
        Prototype("villa")->m_PosingType = row.m_Type;
        // The height is spoilt before each row, so a correct z can only come from this
        // SnapToGround and not from the row before.
        house->SetPosition(1000.0f, 0.0f, 12345.0f);
        house->SnapToGround();
        EXPECT_FLOAT_EQ(house->GetPosition().z, row.m_Z);
    }
}

TEST_F(entBaseWorld, TheSampleDesignsGiveAnEntityOfEachKind)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    const struct
    {
        const char* m_File;
        uint32_t m_ClassId;
        uint32_t m_Level;
    } rows[] = {
        // Houses of three levels, a workplace, a hotel, a tree, a decoration and a resource.
        {"Building/Zone/house0.xml", entCLASS_STANDING, 0},
        {"Building/Zone/house1.xml", entCLASS_STANDING, 1},
        {"Building/Zone/house2.xml", entCLASS_STANDING, 2},
        {"Building/Hut/sawmill.xml", 10, 0},
        {"Building/Tourism/hotel0.xml", 28, 0},
        {"Tree/birch.xml", 7, 0},
        {"Decoration/Plants/deco_plant_pot.xml", 26, 0},
        {"Resource/fishing_ground.xml", 21, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_File);
        auto* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        m_Buildings.AddPrototype(prototype);
        ASSERT_TRUE(prototype->LoadXmlFile((std::string(VH_DATA_DIR) + "/DESIGN/" + row.m_File).c_str()));
        EXPECT_EQ(prototype->m_EntityClassID, row.m_ClassId);
        EXPECT_EQ(prototype->m_Level, row.m_Level);
        // The class ID read from the design file selects the exemplar, and the exemplar makes the
        // entity. A design therefore decides by its data alone which C++ class stands in the
        // world.
        entBase* exemplar = m_Classes.FindByClassID(prototype->m_EntityClassID);
        ASSERT_NE(exemplar, nullptr);
        entBase* entity = exemplar->CreateInstance();
        entity->SetPrototype(prototype, true);
        m_Manager.GetIdRegister()->AssignEntityId(entity);
        m_Manager.AddEntity(entity);
        EXPECT_EQ(entity->GetClassID(), row.m_ClassId);
        EXPECT_EQ(entity->GetPrototype(), prototype);
        // Every building kind is a building; the tree and the resource are not.
        EXPECT_EQ(entity->IsKindOf(entCLASS_BUILDING), row.m_ClassId != 7 && row.m_ClassId != 21);
    }
    // Each kind joins the manager's list of its kind.
    EXPECT_EQ(m_Manager.GetList(entLIST_HOUSING).size(), 3u);
    EXPECT_EQ(m_Manager.GetList(entLIST_HOTELS).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_TREES).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_DECORATIONS).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_RESOURCES).size(), 1u);
    qpPropertyManager::Stop();
}

TEST_F(entBaseWorld, AHighlightMarksEveryMeshAndIsReadFromTheFirst)
{
    entBase* house = Make(entCLASS_BUILDING, "villa", 0);
    entBase* tree = Make(entCLASS_TREE, "villa", 0);
    uint32_t colour = 0;
    // The flag starts as true, so that finding it false after a refused call shows that the output
    // is written even then.
    bool on = true;
    EXPECT_FALSE(house->GetHighlight(colour, on)); // no mesh yet
    sgMesh* meshes[2];
    // The loop variable is a reference to the pointer, so the new meshes are stored in the array
    // and can be checked one by one later.
    for (sgMesh*& mesh : meshes)
    {
        mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        mesh->SetFather(house->GetGraphic());
    }
    EXPECT_FALSE(house->GetHighlight(colour, on)); // neither highlighted nor selected
    EXPECT_FALSE(on);

    house->SetHighlight(0xFF00FF00u, true);
    for (const sgMesh* mesh : meshes)
    {
        EXPECT_EQ(mesh->m_Tint, 1u);
        EXPECT_EQ(mesh->m_TintColor, 0xFF00FF00u);
    }
    // Setting goes to all the meshes, but reading consults just one of them. The check of every
    // mesh above is therefore needed; this answer alone would not show a mesh that was missed.
    ASSERT_TRUE(house->GetHighlight(colour, on));
    EXPECT_TRUE(on);
    EXPECT_EQ(colour, 0xFF00FF00u);

    // Switched off, the highlight is read as off; a selected entity still answers.
    house->SetHighlight(0xFF0000FFu, false);
    EXPECT_FALSE(house->GetHighlight(colour, on));
    static const entBase* s_Selected = nullptr;
    s_Selected = house;
    entGetInterfaceHooks().m_IsSelected = [](const entBase* e) { return e == s_Selected; };
    // The return value and the flag say different things: the call succeeds when the entity is
    // highlighted or selected, while the flag reports the highlight alone. A selected house
    // without a highlight gives true and off.
    EXPECT_TRUE(house->GetHighlight(colour, on));
    EXPECT_FALSE(on);

    // The manager clears the highlights of every building.
    house->SetHighlight(0xFF00FF00u, true);
    m_Manager.ClearBuildingHighlights();
    for (const sgMesh* mesh : meshes)
        EXPECT_EQ(mesh->m_Tint, 0u);
    // The selection is dropped before the last checks, because a selected house would still answer
    // true with its highlight cleared.
    s_Selected = nullptr;
    EXPECT_FALSE(house->GetHighlight(colour, on));
    EXPECT_FALSE(tree->GetHighlight(colour, on));
}

// The entity's owned carpet takes the highlight when it switches on, keeps it when it switches off, and loses it
// when the highlight is cleared.
TEST_F(entBaseWorld, TheOwnedCarpetIsHighlightedOnlyWhenTheHighlightSwitchesOn)
{
    entBase* square = Make(entCLASS_BUILDING, "villa", 0);
    scaCarpetSurface carpet;
    square->SetSurfaceCarpet(&carpet);
    // Switching off comes first, on a carpet that was never marked, to show that this call does
    // not mark it by itself.
    square->SetHighlight(0xFF0000FFu, false);
    EXPECT_FALSE(carpet.IsHighlighted());
    square->SetHighlight(0xFF00FF00u, true);
    EXPECT_TRUE(carpet.IsHighlighted());
    square->SetHighlight(0xFF00FF00u, false);
    EXPECT_TRUE(carpet.IsHighlighted());
    square->ClearHighlight();
    EXPECT_FALSE(carpet.IsHighlighted());
    // The carpet is a local, while the entity stays with the manager after the test body ends. The
    // entity has to let go of it here, or it would keep a pointer to a destroyed object.
    square->SetSurfaceCarpet(nullptr);
}
