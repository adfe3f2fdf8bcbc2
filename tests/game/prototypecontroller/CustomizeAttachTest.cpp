// Tests of the graphics that customization parts attach at the dummies of a building: models, motions,
// particles, fade groups and the preview, the day and night looks, culture visibility, animations and removal.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "proBuildingManager.h"
#include "proEntityHooks.h"
#include "proEnvironmentHooks.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "proTestSupport.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgNode.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One entry for each file BuildModel was asked for, written as file, slash and load value, for
// instance "models\plant.sg/1". SetUp empties it, and the first test empties it again before each
// case, so that a case sees its own builds only.
std::vector<std::string> s_Built;

// The mesh is left in its father's tree, and the returned pointer only serves to adjust it, as the
// plant's position is below. Nothing here deletes it.
sgMesh* AddMesh(sgNode* father, const char* name)
{
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    mesh->SetName(name);
    mesh->SetFather(father);
    return mesh;
}

// What the scene files of the test's models hold: a car whose actor carries day and night meshes, a plant,
// and a file that does not build.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue,
                secGraphicVH::NodeFilter)
{
    // The request is noted before the name is looked at, so a file that fails to build is logged
    // too. That tells "models\broken.sg", which was asked for and refused, from an unknown
    // prototype, which never gets this far.
    s_Built.push_back(std::string(file.c_str()) + "/" + std::to_string(loadValue));
    const std::string name = file.c_str();
    if (name == "models\\car_red.sg")
    {
        sgNode* car = qkNEW(sgNode::s_MemCategory, sgNode);
        car->SetName("car_red");
        car->SetFather(parent);
        sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, file, engine, car, nullptr);
        // The names put the night and day marks in both cases, and one of them in the middle of
        // the name, so the switching test covers more than a plain ending. "body" carries no mark
        // and must stay visible in both looks.
        for (const char* mesh : {"body", "lights_NIGHT", "lights_night_glow", "windows_day", "plate_DAY"})
            AddMesh(actor, mesh);
        return true;
    }
    if (name == "models\\plant.sg")
    {
        AddMesh(parent, "plant")->SetLocalPosition(1.0f, 2.0f, 3.0f); // the builder's matrix is replaced
        return true;
    }
    return false;
}

// A fade-alpha group of the sector graphics, as the hooks below make and test it.
class TestFadeGroup : public sgNode
{
public:
    explicit TestFadeGroup(int32_t level) : m_Level(level) {}
    int32_t GetType() const override { return secGraphicVH::Type_SectorFadeAlpha; }
    bool IsType(int32_t type) const override
    {
        return type == secGraphicVH::Type_SectorFadeAlpha || sgNode::IsType(type);
    }
    // Tested as a set of bits by the level hook, so a group made with 8 does not answer for 4, nor
    // the other way round.
    int32_t m_Level;
};

// A sector building node (kind 46).
class TestBuilding : public secGraphicVH
{
public:
    int32_t GetType() const override { return Type_SectorBuilding; }
    bool IsType(int32_t type) const override { return type == Type_SectorBuilding || secGraphicVH::IsType(type); }
};

// What the hooks were asked.
struct HookLog
{
    // One entry for each group made, in the order of making, so a group that is used again for a
    // second graphic adds nothing.
    std::vector<int32_t> m_CreatedLevels;
    qmMatrix m_CreatedAt;
    int m_Refreshes = 0;
    int m_Taken = 0;
    std::string m_StartFile;
    P3f m_StartPosition;
    float m_StartValue = 0.0f;
    int32_t m_StartFlags[2] = {0, 0};
    sgNode* m_StartGroup = nullptr;
    int m_GivenBack = 0;
    int m_Releases = 0;
    int32_t m_Citizens[6] = {0, 0, 0, 0, 0, 0};
    float m_Wind[2] = {0.0f, 0.0f};
};

// The hook lambdas capture nothing, so what they see and what they answer passes through this
// file-level log. SetUp replaces it with a fresh one, which keeps the counts of one test out of
// the next.
HookLog s_Log;
char s_ParticleStorage[4];
// Only an address to compare with: the storage holds no real link, so no hook may read or write
// through this pointer.
linkParticleLink* const s_Particle = reinterpret_cast<linkParticleLink*>(s_ParticleStorage);

// The tolerance absorbs the rounding of a quarter turn given as a decimal and of matrices
// multiplied down the tree. A failed element does not stop the loop, so one run reports each
// element that differs.
void ExpectSameMatrix(const qmMatrix& actual, const qmMatrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "element " << i;
}

// The given node counts as well: the bare house with its five dummies gives 6, the figure the
// tests start from.
uint32_t CountNodes(const sgNode* node)
{
    uint32_t count = 1;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        count += CountNodes(node->GetSon(i));
    return count;
}

// Each test gets one placed house, a few prototypes and an otherwise empty set of hooks. A part
// goes from the prototype's name through the sectors' loading hook to BuildModel, and what comes
// back is hung in the house or in a fade group. Tests that need more fill the hooks themselves.
class CustomizeAttach : public proFolderTest
{
protected:
    void SetUp() override
    {
        proFolderTest::SetUp();
        // Must come before the loader is set on the next line, or it would be emptied with the
        // rest. The tests count on the other hooks being empty at their start: the culture test,
        // for one, first runs without a citizen count.
        vhKeptHooks::EmptyAll();
        proGetSectorHooks().m_LoadGraphicObject = secGraphicVH::LoadGraphicGroup;
        s_Log = HookLog();
        s_Built.clear();
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        secGraphicVH::SetGraphEngine(&m_Engine);
        CustomizeGraphicsSuperClass::Publish(&m_Graphics);
        qgEngineDx::Create();
        // Only the car gets an animation file, under its model's name, so it is the one model here
        // that is expected to play a motion.
        Write("data/anims/car_red.anim", "a");
        cVirtualTable::Create()->AddFolder(qkString("../data"));

        // The prototypes name a .max model while BuildModel is asked for the .sg file of the same
        // name, so "models\car_red.max" arrives there as "models\car_red.sg".
        Prototype("deco_car_red", "models\\car_red.max");
        Prototype("deco_plant_pot", "models\\plant.max");
        Prototype("lowlife_plant_weed", "models\\plant.max");
        Prototype("deco_broken", "models\\broken.max");
        Prototype("fx_smoke", "fx\\smoke.par")->m_IsParticle = true;

        // The house stands at (100, 200, 0), turned a quarter round; its dummies are placed in its frame.
        m_Building = MakeBuilding(qkNEW(sgNode::s_MemCategory, sgNode));
    }
    void TearDown() override
    {
        // The instances go first, while the house their nodes hang in still exists. Deleting the
        // house before them would leave their parts pointing at deleted nodes.
        m_Graphics.ClearInstances();
        if (m_Building != nullptr)
            qkDELETE(m_Building);
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        // The published graphics are a member of this fixture, as is the engine given to
        // secGraphicVH, so both pointers are withdrawn before the members are destroyed.
        CustomizeGraphicsSuperClass::Publish(nullptr);
        secGraphicVH::SetHierarchyBuilder(nullptr);
        secGraphicVH::SetGraphEngine(nullptr);
        proFolderTest::TearDown();
    }

    // The prototype is handed to the building manager and not deleted here. The returned pointer
    // lets the caller set more on it, as SetUp does to mark the smoke as a particle.
    proPrototype* Prototype(const char* name, const char* model)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_MeshState[0] = model;
        m_Buildings.AddPrototype(prototype);
        return prototype;
    }

    sgNode* MakeBuilding(sgNode* building)
    {
        building->SetName("house_small");
        qmMatrix placed;
        // The turn and the offset make the house's frame differ from the world's: a dummy 10 along
        // the house's x axis stands at x = 100 in the world, not 110. A graphic placed with the
        // wrong one of the two matrices therefore fails the comparison.
        placed.RotationZ(1.5707964f);
        placed.SetTranslation(P3f(100.0f, 200.0f, 0.0f));
        building->SetLocalMatrix(placed);
        building->SetFather(m_Engine.GetRoot());
        const struct
        {
            const char* m_Name;
            P3f m_At;
        } dummies[] = {{"dum_voiture_01", P3f(10.0f, 0.0f, 0.0f)},
                       {"dum_deco_01", P3f(0.0f, 5.0f, 0.0f)},
                       {"dum_deco_02", P3f(0.0f, -5.0f, 0.0f)},
                       {"dum_plant_01", P3f(3.0f, 3.0f, 0.0f)},
                       {"dum_anim_helice", P3f(0.0f, 0.0f, 20.0f)}};
        for (const auto& d : dummies)
        {
            sgNode* dummy = qkNEW(sgNode::s_MemCategory, sgNode);
            dummy->SetName(d.m_Name);
            dummy->SetLocalPosition(d.m_At.x, d.m_At.y, d.m_At.z);
            dummy->SetFather(building);
        }
        return building;
    }

    // Looks below the house only, and has to find a name whatever its case, since the first test
    // passes "DUM_PLANT_01" for "dum_plant_01". Callers use the result unchecked, so the name must
    // be one of the house's dummies.
    sgNode* Dummy(const char* name) const { return m_Engine.FindNode(qkString(name), m_Building); }

    // A part of the template kind for the prototype at the dummy.
    void Attach(CustomizeInstance& instance, const char* dummy, const char* prototype)
    {
        // AttachPart fills the part and AppendPart then stores it, so a part's index is the order
        // of the calls. The 0 and the 1 come back as the part's category and list. A part is
        // appended even when nothing could be attached, so it still takes an index.
        CustomizePart part;
        instance.AttachPart(m_Engine, m_Building, qkString(dummy), qkString(prototype), 0, 1, part,
                            CustomizePart::KIND_TEMPLATE);
        instance.AppendPart(part);
    }

    // A heap instance that the graphics own once registered.
    CustomizeInstance* Registered()
    {
        // The test must not delete this instance: ClearInstances does, at the latest in TearDown,
        // even when an assertion ends the test early.
        CustomizeInstance* instance = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
        m_Graphics.RegisterInstance(instance);
        return instance;
    }

    vhKeptHooks m_KeptHooks;
    sgGraphEngine m_Engine;
    proBuildingManager m_Buildings;
    CustomizeGraphicsSuperClass m_Graphics;
    sgNode* m_Building = nullptr;
};

// Gives the attaching code its two means of finding a fade group: asking an existing one for its
// level, and making a new one. Without this call both hooks are empty and the graphics hang in the
// house itself.
void InstallFadeHooks()
{
    proGetSectorHooks().m_FadeAlphaHasLevel = [](const sgNode& group, int32_t level) {
        // The cast is not checked, so this hook may only be given groups that the creation hook
        // below made.
        return (static_cast<const TestFadeGroup&>(group).m_Level & level) != 0;
    };
    proGetSectorHooks().m_CreateFadeAlphaGroup = [](int32_t level, const qmMatrix& matrix) -> sgNode* {
        s_Log.m_CreatedLevels.push_back(level);
        s_Log.m_CreatedAt = matrix;
        // The new group has no father yet. Hanging it in the house is left to the attaching code,
        // which the fade test checks through the group's father.
        TestFadeGroup* group = qkNEW(sgNode::s_MemCategory, TestFadeGroup, level);
        group->SetLocalMatrix(matrix);
        return group;
    };
}

} // namespace

TEST_F(CustomizeAttach, EachPrototypeGivesItsGraphicAtItsDummy)
{
    // A time other than zero, so that the motion's start time checked below can only come from the
    // engine's clock.
    m_Engine.SetCurrentTime(5000);
    const struct
    {
        const char* m_Dummy;
        const char* m_Prototype;
        const char* m_Node;  // the part's node, or null
        bool m_Actor;        // a motion playing on an actor
        int32_t m_Kind;      // the kind the part ends with
        const char* m_Built; // the file the sector loader built, or null
    } cases[] = {
        {"dum_voiture_01", "deco_car_red", "car_red", true, CustomizePart::KIND_TEMPLATE, "models\\car_red.sg/1"},
        {"dum_deco_01", "deco_plant_pot", "plant", false, CustomizePart::KIND_TEMPLATE, "models\\plant.sg/1"},
        // A culture's graphic takes the culture kind.
        {"DUM_PLANT_01", "lowlife_plant_weed", "plant", false, CustomizePart::KIND_CULTURE, "models\\plant.sg/1"},
        // A model that does not build, a prototype nobody knows and a particle without a particle manager show
        // nothing, but the part keeps its names.
        {"dum_deco_02", "deco_broken", nullptr, false, CustomizePart::KIND_TEMPLATE, "models\\broken.sg/1"},
        {"dum_deco_02", "deco_unknown", nullptr, false, CustomizePart::KIND_TEMPLATE, nullptr},
        {"dum_deco_02", "fx_smoke", nullptr, false, CustomizePart::KIND_TEMPLATE, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Prototype);
        s_Built.clear();
        // Each case has its own instance, destroyed at the end of its turn together with its
        // nodes. That is why the cases that show nothing find 6 nodes again although earlier cases
        // hung graphics in the same house.
        CustomizeInstance instance;
        Attach(instance, c.m_Dummy, c.m_Prototype);
        const CustomizePart& part = instance.GetPart(0);
        EXPECT_STREQ(part.m_DummyName.c_str(), c.m_Dummy);
        EXPECT_STREQ(part.m_PrototypeName.c_str(), c.m_Prototype);
        EXPECT_EQ(part.m_Category, 0);
        EXPECT_EQ(part.m_List, 1);
        EXPECT_EQ(part.m_Kind, c.m_Kind);
        EXPECT_EQ(part.m_Particle, nullptr);
        EXPECT_EQ(s_Built, c.m_Built != nullptr ? std::vector<std::string>{c.m_Built} : std::vector<std::string>{});
        if (c.m_Node == nullptr)
        {
            EXPECT_EQ(part.m_Node, nullptr);
            EXPECT_EQ(CountNodes(m_Building), 6u); // the house and its dummies only
            continue;
        }
        ASSERT_NE(part.m_Node, nullptr);
        EXPECT_STREQ(part.m_Node->GetName().c_str(), c.m_Node);
        // Without fade groups the graphic hangs in the house itself, exactly where its dummy is.
        EXPECT_EQ(part.m_Node->GetFather(), m_Building);
        ExpectSameMatrix(part.m_Node->GetWorldMatrix(), Dummy(c.m_Dummy)->GetWorldMatrix());
        EXPECT_EQ(part.m_Actor != nullptr, c.m_Actor);
        EXPECT_EQ(static_cast<bool>(part.m_Motion), c.m_Actor);
        if (c.m_Actor)
        {
            EXPECT_TRUE(part.m_Node->IsInSubtree(part.m_Actor));
            EXPECT_EQ(part.m_Actor->GetMotion(), part.m_Motion);
            EXPECT_EQ(part.m_Actor->GetMotionStartTime(), 5000);
        }
    }
    // The count runs over all six cases: only the model that was asked for and failed is reported
    // this way, not the unknown prototype or the particle.
    EXPECT_EQ(m_Reports.CountContaining("Unable to load <models\\broken.sg>."), 1u);
}

// The parts reach the sectors' loader through the sectors' table only: while no sector fills it, a model part
// keeps its names and shows nothing, and the house is left as it was.
TEST_F(CustomizeAttach, WithoutTheSectorsLoaderAModelPartShowsNothing)
{
    proGetSectorHooks().m_LoadGraphicObject = nullptr;
    CustomizeInstance instance;
    Attach(instance, "dum_deco_01", "deco_plant_pot");
    const CustomizePart& part = instance.GetPart(0);
    EXPECT_STREQ(part.m_PrototypeName.c_str(), "deco_plant_pot");
    EXPECT_EQ(part.m_Node, nullptr);
    EXPECT_TRUE(s_Built.empty());
    EXPECT_EQ(CountNodes(m_Building), 6u);
}

TEST_F(CustomizeAttach, WithoutTheDataOrTheEngineAGraphicPlaysNoMotion)
{
    // Only the table is missing in this half. It is created again before the second half, so that
    // there the missing engine alone explains the absent motion.
    cVirtualTable::Destroy();
    CustomizeInstance noTable;
    Attach(noTable, "dum_voiture_01", "deco_car_red");
    ASSERT_NE(noTable.GetPart(0).m_Node, nullptr);
    EXPECT_EQ(noTable.GetPart(0).m_Actor, nullptr);
    EXPECT_FALSE(noTable.GetPart(0).m_Motion);

    cVirtualTable::Create()->AddFolder(qkString("../data"));
    qgEngineDx::Destroy();
    CustomizeInstance noEngine;
    Attach(noEngine, "dum_voiture_01", "deco_car_red");
    EXPECT_EQ(noEngine.GetPart(0).m_Actor, nullptr);
    // Put back before the two instances are destroyed at the end of the test and before TearDown
    // destroys the engine.
    qgEngineDx::Create();
}

TEST_F(CustomizeAttach, NightAndDaySwitchTheMeshesOfTheActors)
{
    // Night and day are set through m_Graphics, so the instance has to be registered with it; the
    // local instances of other tests are not.
    CustomizeInstance* instance = Registered();
    Attach(*instance, "dum_voiture_01", "deco_car_red");
    Attach(*instance, "dum_deco_01", "deco_plant_pot");
    sgNode* car = instance->GetPart(0).m_Node;
    ASSERT_NE(car, nullptr);
    // The plant has no actor: its meshes keep their look, whatever their names.
    sgNode* plant = instance->GetPart(1).m_Node;
    ASSERT_NE(plant, nullptr);
    // Renamed after attaching, so the name carries a night mark but no actor stands above it. It
    // must stay visible in both looks.
    plant->SetName("plant_night");
    const struct
    {
        const char* m_Mesh;
        bool m_HiddenAtNight;
        bool m_HiddenByDay;
    } meshes[] = {{"body", false, false},
                  {"lights_NIGHT", false, true},
                  {"lights_night_glow", false, true},
                  {"windows_day", true, false},
                  {"plate_DAY", true, false}};
    // The second round goes from day back to night, which shows that each switch also uncovers
    // what the other one hid, and not only hides its own meshes.
    for (int round = 0; round < 2; ++round)
    {
        m_Graphics.SetNight(m_Engine);
        for (const auto& m : meshes)
            EXPECT_EQ(m_Engine.FindNode(qkString(m.m_Mesh), car)->IsHidden(), m.m_HiddenAtNight) << m.m_Mesh;
        EXPECT_FALSE(plant->IsHidden());
        m_Graphics.SetDay(m_Engine);
        for (const auto& m : meshes)
            EXPECT_EQ(m_Engine.FindNode(qkString(m.m_Mesh), car)->IsHidden(), m.m_HiddenByDay) << m.m_Mesh;
        EXPECT_FALSE(plant->IsHidden());
    }
}

TEST_F(CustomizeAttach, ACulturesGraphicShowsWhileTheCityHasCitizensOfIt)
{
    CustomizeInstance instance;
    Attach(instance, "dum_plant_01", "lowlife_plant_weed");
    Attach(instance, "dum_deco_01", "deco_plant_pot");
    sgNode* weed = instance.GetPart(0).m_Node;
    sgNode* pot = instance.GetPart(1).m_Node;
    ASSERT_NE(weed, nullptr);
    ASSERT_NE(pot, nullptr);

    // Without a citizen manager nothing changes.
    instance.UpdateCultureVisibility();
    EXPECT_FALSE(weed->IsHidden());

    // The culture is used directly as an index into the six counts of the log, so it must lie
    // between 0 and 5.
    proGetSimulationHooks().m_GetCultureCitizenCount = [](int32_t culture) { return s_Log.m_Citizens[culture]; };
    // The counts stay from step to step. Twelve citizens of culture 0 do not show the weed, since
    // its graphic belongs to culture 3; one citizen of culture 3 does. Only a count of exactly
    // zero hides it: the last step, with -2, shows it again.
    const struct
    {
        int32_t m_Culture;
        int32_t m_Count;
        bool m_WeedHidden;
    } steps[] = {{3, 0, true}, {0, 12, true}, {3, 1, false}, {3, 0, true}, {3, -2, false}};
    for (const auto& s : steps)
    {
        s_Log.m_Citizens[s.m_Culture] = s.m_Count;
        instance.UpdateCultureVisibility();
        EXPECT_EQ(weed->IsHidden(), s.m_WeedHidden) << s.m_Culture << " " << s.m_Count;
        EXPECT_FALSE(pot->IsHidden()); // not a culture part
    }
}

TEST_F(CustomizeAttach, AnimationsAdvanceByTheClocksTimeFactor)
{
    // The motion is put in the bank before the car is attached, with a known length of 1000, and
    // is found although its name is in capitals. The length matters below, where the times wrap
    // round it.
    qgEngineDx::Get()->GetMotionBank().Add(qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, "CAR_RED.ANIM", 1000));
    m_Engine.SetCurrentTime(500);
    CustomizeInstance* instance = Registered();
    Attach(*instance, "dum_voiture_01", "deco_car_red");
    Attach(*instance, "dum_deco_01", "deco_plant_pot"); // no actor: nothing to advance
    const sgActor* actor = instance->GetPart(0).m_Actor;
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetMotion()->GetLength(), 1000);

    // Without a clock the time is taken as it is.
    m_Graphics.UpdateAnimations(800);
    // The motion started at 500 when the car was attached, so at 800 it has run for 300.
    EXPECT_FLOAT_EQ(actor->GetMotionTime(), 300.0f);

    genModuleChrono clock(nullptr);
    clock.SetSpeed(1, true); // as the game's start does: the clock starts paused
    // The factor multiplies the whole time, then the start of 500 is taken off and the rest wraps
    // at the length of 1000. So 2 x 800 = 1600 gives 1100 and ends at 100, 0.5 x 3000 = 1500 gives
    // exactly 1000 and ends at 0, and 3 x 1000 gives 2500 and ends at 500.
    const struct
    {
        float m_Factor;
        int64_t m_Time;
        float m_Local;
    } cases[] = {{1.0f, 700, 200.0f}, {2.0f, 800, 100.0f}, {0.5f, 3000, 0.0f}, {3.0f, 1000, 500.0f}};
    for (const auto& c : cases)
    {
        clock.SetTimeFactor(c.m_Factor);
        m_Graphics.UpdateAnimations(c.m_Time);
        EXPECT_FLOAT_EQ(actor->GetMotionTime(), c.m_Local) << c.m_Factor << " x " << c.m_Time;
    }
}

TEST_F(CustomizeAttach, RemovalClearingAndResetDeleteTheNodes)
{
    CustomizeInstance* instance = Registered();
    Attach(*instance, "dum_voiture_01", "deco_car_red");
    // Unlike Attach, this call takes the prototype itself and adds the part to the instance on its
    // own, so no AppendPart follows.
    instance->AddDecorationPart(m_Engine, m_Building, qkString("dum_deco_01"), *proFindPrototype("deco_plant_pot"),
                                CustomizePart::KIND_DECORATION);
    instance->AddDecorationPart(m_Engine, m_Building, qkString("dum_deco_02"), *proFindPrototype("deco_car_red"),
                                CustomizePart::KIND_DECORATION);
    const uint32_t bare = 6;         // the house and its five dummies
    const uint32_t carNodes = 2 + 5; // the car, its actor and its five meshes
    // 6 + 7 + 1 + 7 = 21 nodes: the bare house, the template's car, the one-node plant and the
    // decoration's car.
    EXPECT_EQ(CountNodes(m_Building), bare + carNodes + 1 + carNodes);

    // Attaching again lets go of what the parts showed before: nothing is doubled.
    instance->Reattach(m_Engine, m_Building);
    EXPECT_EQ(CountNodes(m_Building), bare + carNodes + 1 + carNodes);
    EXPECT_NE(instance->GetPart(2).m_Actor, nullptr);

    // Only the two parts of the decoration kind go, with 8 nodes. The car attached as a template
    // part keeps index 0 and its place in the house.
    instance->RemoveDecorationParts();
    ASSERT_EQ(instance->GetPartCount(), 1u);
    EXPECT_EQ(CountNodes(m_Building), bare + carNodes);
    EXPECT_EQ(instance->GetPart(0).m_Node->GetFather(), m_Building);

    // The game's reset deletes the registered instances with their nodes.
    CustomizeInstance* other = Registered();
    Attach(*other, "dum_plant_01", "deco_plant_pot");
    EXPECT_EQ(CountNodes(m_Building), bare + carNodes + 1);
    // Deletes both registered instances, so neither instance nor other may be used after this
    // line.
    m_Graphics.ClearInstances();
    EXPECT_EQ(CountNodes(m_Building), bare);

    // An instance's destruction does the same.
    {
        // Not registered, so only the end of this block removes its part.
        CustomizeInstance local;
        Attach(local, "dum_plant_01", "deco_plant_pot");
        EXPECT_EQ(CountNodes(m_Building), bare + 1);
    }
    EXPECT_EQ(CountNodes(m_Building), bare);
}

TEST_F(CustomizeAttach, FadeGroupsOfTheLevelHoldTheGraphics)
{
    InstallFadeHooks();
    CustomizeInstance instance;
    // No size hook is set yet, so these first two graphics count as normal: the first has a group
    // of level 8 made and the second joins it.
    Attach(instance, "dum_voiture_01", "deco_car_red");
    Attach(instance, "dum_deco_01", "deco_plant_pot");
    // The plant is rated large: it goes to a group of level 4.
    proGetSectorHooks().m_IsGraphicLarge = [](const sgNode& graphic) {
        // The hook is given a node that holds the loaded model as its first son, so the name is
        // looked up one step down. The count of sons is checked first because there may be none.
        return graphic.GetNbSons() > 0 && graphic.GetSon(0)->GetName() == qkString("plant");
    };
    Attach(instance, "dum_plant_01", "deco_plant_pot");
    Attach(instance, "dum_deco_02", "deco_plant_pot");

    // Four graphics but only two groups: parts 0 and 1 share level 8, parts 2 and 3 share level 4.
    // A third entry would mean that an existing group was not found again.
    ASSERT_EQ(s_Log.m_CreatedLevels, (std::vector<int32_t>{8, 4}));
    ExpectSameMatrix(s_Log.m_CreatedAt, m_Building->GetWorldMatrix());
    sgNode* normal = instance.GetPart(0).m_Node->GetFather();
    sgNode* large = instance.GetPart(2).m_Node->GetFather();
    ASSERT_TRUE(normal->IsType(secGraphicVH::Type_SectorFadeAlpha));
    ASSERT_TRUE(large->IsType(secGraphicVH::Type_SectorFadeAlpha));
    EXPECT_EQ(static_cast<TestFadeGroup*>(normal)->m_Level, 8);
    EXPECT_EQ(static_cast<TestFadeGroup*>(large)->m_Level, 4);
    EXPECT_EQ(normal->GetFather(), m_Building);
    EXPECT_EQ(large->GetFather(), m_Building);
    EXPECT_EQ(instance.GetPart(1).m_Node->GetFather(), normal);
    EXPECT_EQ(instance.GetPart(3).m_Node->GetFather(), large);
    // Whatever the group's own matrix, each graphic stands where its dummy is.
    for (uint32_t i = 0; i < instance.GetPartCount(); ++i)
        ExpectSameMatrix(instance.GetPart(i).m_Node->GetWorldMatrix(),
                         Dummy(instance.GetPart(i).m_DummyName.c_str())->GetWorldMatrix());
    // A group the sector code does not give leaves the graphic in the house.
    proGetSectorHooks().m_IsGraphicLarge = nullptr;
    // Refusing to make a group is not enough, since the two made above still hang in the house.
    // The level test is replaced as well so that neither of them is taken.
    proGetSectorHooks().m_CreateFadeAlphaGroup = nullptr;
    proGetSectorHooks().m_FadeAlphaHasLevel = [](const sgNode&, int32_t) { return false; };
    Attach(instance, "dum_plant_01", "deco_plant_pot");
    EXPECT_EQ(instance.GetPart(4).m_Node->GetFather(), m_Building);
}

TEST_F(CustomizeAttach, TheEditorsPreviewHangsTheGraphicsInTheScenesRoot)
{
    InstallFadeHooks();
    // Switched on for the attaching only and set back at once, so the checks and the clearing
    // below run without it.
    m_Graphics.m_Preview = 1;
    CustomizeInstance instance;
    Attach(instance, "dum_deco_01", "deco_plant_pot");
    m_Graphics.m_Preview = 0;
    sgNode* plant = instance.GetPart(0).m_Node;
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->GetFather(), m_Engine.GetRoot());
    // The root is now the father, so the local matrix has to carry the dummy's whole world
    // placement. The fade hooks are installed, yet no group is asked for.
    ExpectSameMatrix(plant->GetLocalMatrix(), Dummy("dum_deco_01")->GetWorldMatrix());
    EXPECT_TRUE(s_Log.m_CreatedLevels.empty());
    instance.Clear();
    EXPECT_EQ(m_Engine.GetRoot()->GetNbSons(), 1u); // the house only
}

TEST_F(CustomizeAttach, ABuildingNodeIsToldToRefreshAfterEachAttach)
{
    proGetSectorHooks().m_RefreshBuilding = [](sgNode& building) {
        EXPECT_EQ(building.GetType(), secGraphicVH::Type_SectorBuilding);
        ++s_Log.m_Refreshes;
    };
    CustomizeInstance plain;
    Attach(plain, "dum_deco_01", "deco_plant_pot");
    EXPECT_EQ(s_Log.m_Refreshes, 0);
    // The first house is about to be deleted, so the part that hangs in it is let go first.
    plain.Clear();

    qkDELETE(m_Building);
    // The new house takes the old one's place in m_Building, so Dummy and Attach work on it and
    // TearDown deletes it.
    m_Building = MakeBuilding(qkNEW(sgNode::s_MemCategory, TestBuilding));
    CustomizeInstance instance;
    Attach(instance, "dum_deco_01", "deco_plant_pot");
    Attach(instance, "dum_voiture_01", "deco_car_red");
    EXPECT_EQ(s_Log.m_Refreshes, 2);
    Attach(instance, "dum_missing", "deco_plant_pot"); // no dummy: nothing attached, nothing refreshed
    EXPECT_EQ(s_Log.m_Refreshes, 2);
}

TEST_F(CustomizeAttach, AParticlePrototypeStartsALinkedParticleAtItsDummy)
{
    InstallFadeHooks();
    proGetEntityHooks().m_TakeLinkedParticle = []() -> linkParticleLink* {
        ++s_Log.m_Taken;
        return s_Particle;
    };
    proGetEntityHooks().m_StartLinkedParticle = [](linkParticleLink& particle, const qkString& file,
                                                   const P3f& position, float value, sgNode& group, int32_t flag1,
                                                   int32_t flag2) {
        EXPECT_EQ(&particle, s_Particle);
        s_Log.m_StartFile = file.c_str();
        s_Log.m_StartPosition = position;
        s_Log.m_StartValue = value;
        s_Log.m_StartGroup = &group;
        s_Log.m_StartFlags[0] = flag1;
        s_Log.m_StartFlags[1] = flag2;
        // The particle system hangs its emitter in the group it is given.
        sgNode* emitter = qkNEW(sgNode::s_MemCategory, sgNode);
        emitter->SetName("smoke_emitter");
        emitter->SetFather(&group);
    };
    proGetEntityHooks().m_GiveBackLinkedParticle = [](linkParticleLink& particle) {
        EXPECT_EQ(&particle, s_Particle);
        ++s_Log.m_GivenBack;
    };
    proGetEntityHooks().m_ReleaseLinkedParticles = []() { ++s_Log.m_Releases; };

    CustomizeInstance instance;
    Attach(instance, "dum_deco_02", "fx_smoke");
    const CustomizePart& part = instance.GetPart(0);
    EXPECT_EQ(part.m_Particle, s_Particle);
    // A particle is held through its link alone. The part has no node, so clearing it has to go
    // through the hook that gives the link back.
    EXPECT_EQ(part.m_Node, nullptr);
    EXPECT_EQ(s_Log.m_Taken, 1);
    EXPECT_EQ(s_Log.m_StartFile, "fx\\smoke.par");
    const P3f at = Dummy("dum_deco_02")->GetWorldPosition();
    EXPECT_NEAR(s_Log.m_StartPosition.x, at.x, 1e-3f);
    EXPECT_NEAR(s_Log.m_StartPosition.y, at.y, 1e-3f);
    EXPECT_NEAR(s_Log.m_StartPosition.z, at.z, 1e-3f);
    EXPECT_EQ(s_Log.m_StartValue, -1.0f);
    EXPECT_EQ(s_Log.m_StartFlags[0], 1);
    EXPECT_EQ(s_Log.m_StartFlags[1], 1);
    EXPECT_NE(s_Log.m_StartGroup, nullptr);
    // Particles fade with level 4; the emitter went there, at the dummy.
    ASSERT_EQ(s_Log.m_CreatedLevels, (std::vector<int32_t>{4}));
    // The search starts at the house, so finding the emitter also shows that the group it was
    // started in hangs below the house.
    sgNode* emitter = m_Engine.FindNode(qkString("smoke_emitter"), m_Building);
    ASSERT_NE(emitter, nullptr);
    ExpectSameMatrix(emitter->GetWorldMatrix(), Dummy("dum_deco_02")->GetWorldMatrix());

    instance.Clear();
    EXPECT_EQ(s_Log.m_GivenBack, 1);
    EXPECT_EQ(s_Log.m_Releases, 1);

    // A decoration's particle is handed back when the decorations are removed.
    instance.AddDecorationPart(m_Engine, m_Building, qkString("dum_deco_01"), *proFindPrototype("fx_smoke"),
                               CustomizePart::KIND_DECORATION);
    instance.RemoveDecorationParts();
    // One from Clear above and one from this removal: each link taken is given back exactly once.
    EXPECT_EQ(s_Log.m_GivenBack, 2);
    EXPECT_EQ(instance.GetPartCount(), 0u);
}

TEST_F(CustomizeAttach, APropellerFacesTheWind)
{
    // The wind is scaled to length 1 for the x axis: (3, 4) has length 5 and gives (0.6, 0.8). The
    // y axis is that vector as (y, -x), here (0.8, -0.6). An empty axis in the table means that
    // the dummy's own axes are expected.
    const struct
    {
        bool m_Weather;
        float m_Wind[2];
        P3f m_AxisX;
        P3f m_AxisY;
    } cases[] = {
        {true, {3.0f, 4.0f}, P3f(0.6f, 0.8f, 0.0f), P3f(0.8f, -0.6f, 0.0f)},
        {true, {0.0f, -2.0f}, P3f(0.0f, -1.0f, 0.0f), P3f(-1.0f, 0.0f, 0.0f)},
        // No wind or no weather: the dummy's own axes.
        {true, {0.0f, 0.0f}, P3f(), P3f()},
        {false, {3.0f, 4.0f}, P3f(), P3f()},
    };
    const qmMatrix dummy = Dummy("dum_anim_helice")->GetWorldMatrix();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Wind[0]);
        s_Log.m_Wind[0] = c.m_Wind[0];
        s_Log.m_Wind[1] = c.m_Wind[1];
        // Emptied in each turn, or the last case, which stands for no weather, would still find
        // the hook of the case before it.
        proGetEnvironmentHooks().m_GetWindVector = nullptr;
        if (c.m_Weather)
            proGetEnvironmentHooks().m_GetWindVector = [](float& x, float& y) {
                x = s_Log.m_Wind[0];
                y = s_Log.m_Wind[1];
                return true;
            };
        CustomizeInstance instance;
        // The dummy is named in capitals here while the house has it in small letters, so the
        // propeller has to be recognised whatever the case.
        Attach(instance, "DUM_ANIM_HELICE", "deco_plant_pot");
        ASSERT_NE(instance.GetPart(0).m_Node, nullptr);
        // Only the x and y axes turn with the wind; the z axis and the position stay the dummy's
        // own.
        qmMatrix expected = dummy;
        if (c.m_AxisX.LengthSquared() > 0.0f)
            expected.SetAxes(c.m_AxisX, c.m_AxisY, dummy.GetAxisZ(), dummy.GetTranslation());
        ExpectSameMatrix(instance.GetPart(0).m_Node->GetWorldMatrix(), expected);
    }
}
