// Tests of the traffic graphics bank: identifiers, model choice, pools, culling, batched drawing, picks and the
// camera that follows a picked object; and of the car shop and the traffic settings file.
#include "simTrafficGfxBank.h"
#include "genCameraModule.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simCarShop.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// SUITS is category 0 and POLICE category 6; the other categories stay empty, which the fallback
// tests rely on. The pedestrians are numbered through the four lists in order: 0 man_w1, 1 man_w2,
// 2 man_b, 3 woman_w, 4 woman_b1, 5 woman_b2. There is no walk for women and no pedestrian for
// POLICE on purpose of those lookups.
const char* const s_Shop = "[SUITS]\n"
                           "MeshVehicle=car_a.sg car_b.sg\n"
                           "PedestrianMMeshW=man_w1 man_w2\n"
                           "PedestrianMMeshB=man_b\n"
                           "PedestrianFMeshW=woman_w\n"
                           "PedestrianFMeshB=woman_b1 woman_b2\n"
                           "PedestrianMWalk=walk_m\n"
                           "PedestrianMWait=idle1 idle2\n"
                           "[POLICE]\n"
                           "MeshVehicle=Veh_Police.sg\n";

// The view hook is a plain function without a context, so its answer lives in a global. SetUp puts
// it back to true, as a test may leave it false.
bool s_InView = true;
// Ignores the sphere: either everything is in view or nothing is, which keeps the distance limits
// apart from the view volume.
bool InGfxBankView(const P3f&, float)
{
    return s_InView;
}

class simTrafficGfxBankTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are static and shared by all tests of the program, so they are reset both
        // before and after each one.
        simTrafficManager::ResetSettings();
        s_InView = true;
        simGetTrafficHooks().m_IsSphereInView = &InGfxBankView;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        qkINI ini;
        ini.Parse(s_Shop, false);
        // The shop must be loaded before Init, because the bank makes its model lists from what
        // the shop holds.
        m_Shop.Load(ini);
        m_Bank.Init(m_Shop);
        m_Bank.SetRandom(m_Random);
    }
    void TearDown() override
    {
        // The hook table outlives the fixture; without this, later tests would still be answered
        // by InGfxBankView.
        simGetTrafficHooks().m_IsSphereInView = nullptr;
        simTrafficManager::ResetSettings();
    }
    static qmMatrix At(float x, float y, float z = 0.0f)
    {
        qmMatrix m;
        m.SetTranslation(P3f(x, y, z));
        return m;
    }
    // The pointers lead into the engine's own draw list, so they are good only until the list is
    // cleared or drawn to again. The tests read what they need before the next Render or
    // ClearDrawList.
    std::vector<const qgDrawRecord*> Draws(qgDrawRecord::Kind kind) const
    {
        std::vector<const qgDrawRecord*> out;
        for (const qgDrawRecord& r : m_Engine.GetDrawList())
            if (r.m_Kind == kind)
                out.push_back(&r);
        return out;
    }

    // The bank is not handed the engine or the camera, yet it draws into the one and follows the
    // other, so both must exist while it is used. Members are destroyed in reverse order, so the
    // bank goes first.
    qgEngineDx m_Engine;
    genCameraModule m_Camera{nullptr};
    // A fixed seed makes the choice of models and idles the same on each run.
    qkRandom m_Random{42};
    simCarShop m_Shop;
    simTrafficGfxBank m_Bank;
};

TEST_F(simTrafficGfxBankTest, IdentifiersCarryKindCategoryModelAndSerial)
{
    // The car flag is the top bit, the category sits in the bits from 24, the model in bits 16 to
    // 23 and the serial in the low 16. Car, category 6, model 3, serial 0x1234 gives 0x80 + 0x06 =
    // 0x86, then 03, then 1234. A serial of 0x10001 is cut to 0x0001 and must not spill into the
    // model.
    const struct
    {
        bool car;
        int32_t category, model;
        uint32_t serial;
        TrafficObjectId id;
    } cases[] = {{true, 6, 3, 0x1234, 0x86031234u},
                 {false, 0, 0, 0, 0u},
                 {false, 11, 255, 0xFFFF, 0x0BFFFFFFu},
                 {true, 5, 1, 0x10001, 0x85010001u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const TrafficObjectId id = MakeTrafficObjectId(c.car, c.category, c.model, c.serial);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(TrafficIsCar(id), c.car);
        EXPECT_EQ(TrafficCategoryOf(id), c.category);
        EXPECT_EQ(TrafficModelOf(id), c.model);
        EXPECT_EQ(TrafficSerialOf(id), c.serial & 0xFFFF);
    }
    // Every issued identifier takes the next serial, so parities alternate; the counter wraps at 16 bits.
    const TrafficObjectId a = m_Bank.ChooseCarModel(0);
    // Cars and pedestrians draw from one counter, so the pedestrian chosen right after the car has
    // the next serial and the other parity.
    const TrafficObjectId b = m_Bank.ChoosePedestrianModel(0);
    ASSERT_NE(a, TRAFFIC_NONE);
    ASSERT_NE(b, TRAFFIC_NONE);
    EXPECT_TRUE(TrafficIsCar(a));
    EXPECT_FALSE(TrafficIsCar(b));
    EXPECT_EQ(TrafficSerialOf(b), TrafficSerialOf(a) + 1);
    EXPECT_NE(TrafficIsOdd(a), TrafficIsOdd(b));
    // Category 6 has a car model, so each of the 65536 calls takes a serial and the 16-bit counter
    // makes exactly one full turn.
    const uint16_t before = m_Bank.GetCounter();
    for (int i = 0; i < 65536; ++i)
        m_Bank.ChooseCarModel(6);
    EXPECT_EQ(m_Bank.GetCounter(), before);
}

TEST_F(simTrafficGfxBankTest, ModelsLoadOnFirstUseWithTheirTwoMeshNames)
{
    // The choice is what loads the model. The shop's name Veh_Police.sg loses its extension and
    // gets _L1.mesh for the detailed mesh and _L2.mesh for the simple one.
    const TrafficObjectId id = m_Bank.ChooseCarModel(6);
    ASSERT_NE(id, TRAFFIC_NONE);
    const simTrafficGfxBank::CarModel* model = m_Bank.GetCarModel(6, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->m_Loaded);
    EXPECT_STREQ(model->m_Detailed.c_str(), "Veh_Police_L1.mesh");
    EXPECT_STREQ(model->m_Simple.c_str(), "Veh_Police_L2.mesh");
    EXPECT_EQ(m_Bank.ChooseCarModel(3), TRAFFIC_NONE) << "a category without car models";
}

TEST_F(simTrafficGfxBankTest, PedestrianChoicesFallBackToCategoryZeroAndThenToNone)
{
    // The identifier carries the category the model was found in, 0, and not the 6 that was asked
    // for, so later lookups with it find the right list.
    const TrafficObjectId police = m_Bank.ChoosePedestrianModel(6);
    ASSERT_NE(police, TRAFFIC_NONE);
    EXPECT_EQ(TrafficCategoryOf(police), 0) << "POLICE has no pedestrians: SUITS stand in";
    EXPECT_LT(TrafficModelOf(police), 6);
    ASSERT_NE(m_Bank.GetPedestrianNode(4, 0, TrafficModelOf(police)), nullptr) << "all five rows are made";
    EXPECT_EQ(m_Bank.ChoosePedestrianModel(12), TRAFFIC_NONE);
    // A man of the W or B variant, a woman otherwise.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(m_Shop.IsMale(0, TrafficModelOf(m_Bank.PedestrianIdForModel(0, true))));
        EXPECT_FALSE(m_Shop.IsMale(0, TrafficModelOf(m_Bank.PedestrianIdForModel(0, false))));
    }

    // Here the fallback category is empty too, so there is nothing to choose from and each call
    // must return TRAFFIC_NONE instead of drawing a number from a range of 0.
    simCarShop empty;
    simTrafficGfxBank bank;
    bank.Init(empty);
    EXPECT_EQ(bank.ChoosePedestrianModel(3), TRAFFIC_NONE) << "no category has pedestrians: no modulo by zero";
    EXPECT_EQ(bank.ChoosePedestrianModel(0), TRAFFIC_NONE);
    EXPECT_EQ(bank.PedestrianIdForModel(0, true), TRAFFIC_NONE);
    EXPECT_EQ(bank.ChooseCarModel(0), TRAFFIC_NONE);
}

TEST_F(simTrafficGfxBankTest, PoolsDoubleWhenUsedUpAndNeverShrink)
{
    // Pool 0 holds the cars and pool 1 the people; they grow apart from each other.
    EXPECT_EQ(m_Bank.GetPoolSize(0), 512u);
    EXPECT_EQ(m_Bank.GetPoolSize(1), 512u);
    const TrafficObjectId car = MakeTrafficObjectId(true, 0, 1, 7);
    const simTrafficGfxBank::Instance* early = nullptr;
    // 1300 cars pass both 512 and 1024, so the pool doubles twice and ends at 2048.
    for (int i = 0; i < 1300; ++i)
    {
        m_Bank.AddCar(car, At(float(i), 0.0f), 1.0f);
        // Taken while the pool still has its first 512 records, so the comparison after the loop
        // spans both doublings. Code that keeps a pointer to a record through a frame depends on
        // this.
        if (i == 100)
            early = m_Bank.GetFrameInstance(100);
    }
    EXPECT_EQ(m_Bank.GetPoolUsed(0), 1300u);
    EXPECT_EQ(m_Bank.GetFrameInstance(100), early) << "a record taken stays where it is while the pool grows";
    EXPECT_EQ(m_Bank.GetFrameInstance(100)->m_Transform.GetTranslation().x, 100.0f);
    EXPECT_EQ(m_Bank.GetPoolSize(0), 2048u);
    simTrafficActorAnim anim;
    // One more than 512 is enough to double the pool to 1024. The frame's count covers both pools:
    // 1300 + 513 = 1813.
    for (int i = 0; i < 513; ++i)
        m_Bank.AddActor(MakeTrafficObjectId(false, 0, 2, 9), &anim, At(0.0f, float(i)));
    EXPECT_EQ(m_Bank.GetPoolSize(1), 1024u);
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 1813u);
    const simTrafficGfxBank::Instance* first = m_Bank.GetFrameInstance(0);
    // Starting a frame sets the used counts to 0 but keeps the memory, so a busy frame's size is
    // paid for once.
    m_Bank.BeginFrame();
    EXPECT_EQ(m_Bank.GetPoolUsed(0), 0u);
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 0u);
    m_Bank.AddCar(car, At(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(m_Bank.GetPoolSize(0), 2048u);
    EXPECT_EQ(m_Bank.GetFrameInstance(0), first) << "records are reused, not reallocated";
}

TEST_F(simTrafficGfxBankTest, CullingKeepsThePickedObjectAndLimitsDistanceInNearViews)
{
    const TrafficObjectId car = MakeTrafficObjectId(true, 0, 0, 1);
    const TrafficObjectId person = MakeTrafficObjectId(false, 0, 0, 2);
    // With nothing in view the first car is dropped when it is added, not when it is drawn. The
    // same call after SetPickedId is kept.
    s_InView = false;
    m_Bank.AddCar(car, At(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 0u);
    m_Bank.SetPickedId(car);
    m_Bank.AddCar(car, At(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 1u) << "the picked object is never culled";
    // From here on the view volume lets everything through and nothing is picked, so the distance
    // limit alone decides.
    s_InView = true;
    m_Bank.SetPickedId(TRAFFIC_NONE);
    m_Camera.SetCurrentCameraType(GCM_CAMERA_FIRST_PERSON);
    // The camera stands at the origin and looks along x, while the objects stand 5 to the side. A
    // person at x = 10000 is expected to be kept although the straight line to it is slightly
    // longer than 10000.
    m_Camera.SetCurrentCameraPosition(P3f(0.0f, 0.0f, 0.0f));
    m_Camera.SetCurrentCameraTarget(P3f(1.0f, 0.0f, 0.0f));
    // The limits are inclusive: 20000 for cars and 10000 for people are kept, and one unit more is
    // dropped.
    const struct
    {
        bool car;
        float x;
        bool kept;
    } cases[] = {{true, 20000.0f, true}, {true, 20001.0f, false}, {false, 10000.0f, true}, {false, 10001.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        // Empties the frame, so the count after each case is that object's alone.
        m_Bank.BeginFrame();
        if (c.car)
            m_Bank.AddCar(car, At(c.x, 5.0f), 1.0f);
        else
            m_Bank.AddPedestrian(person, At(c.x, 5.0f), 1.0f, 0);
        EXPECT_EQ(m_Bank.GetFrameInstanceCount(), c.kept ? 1u : 0u);
    }
    m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
    m_Bank.BeginFrame();
    // Far beyond the 20000 that limits cars in the first person view.
    m_Bank.AddCar(car, At(50000.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 1u) << "the street view culls by the view volume only";
}

TEST_F(simTrafficGfxBankTest, PicksCarsWithin250AndPeopleWithin50)
{
    const TrafficObjectId car = MakeTrafficObjectId(true, 1, 0, 3);
    const TrafficObjectId person = MakeTrafficObjectId(false, 0, 1, 4);
    simTrafficActorAnim anim;
    const TrafficObjectId actor = MakeTrafficObjectId(false, 0, 2, 5);
    // A category without car models has no list: category 1 has none, so the car goes in category 0.
    const TrafficObjectId car0 = MakeTrafficObjectId(true, 0, 0, 3);
    m_Bank.AddCar(car0, At(0.0f, 0.0f), 1.0f);
    m_Bank.AddCar(car, At(0.0f, 0.0f), 1.0f);
    m_Bank.AddPedestrian(person, At(1000.0f, 0.0f), 1.0f, 0);
    m_Bank.AddActor(actor, &anim, At(2000.0f, 0.0f));
    // Four objects were added, but the car of category 1 has no model list and was dropped, so
    // three remain.
    EXPECT_EQ(m_Bank.GetFrameInstanceCount(), 3u);
    // The objects stand at x = 0, 1000 and 2000, so each case is a distance to the nearest one:
    // 249 is inside the car's 250 and 251 is outside, 1049 is 49 from the pedestrian and 1051 is
    // 51. At 600 the ray is too far from both neighbours.
    const struct
    {
        float x;
        TrafficObjectId id;
    } cases[] = {{249.0f, car0},   {251.0f, TRAFFIC_NONE}, {1049.0f, person},     {1051.0f, TRAFFIC_NONE},
                 {2049.0f, actor}, {-249.0f, car0},        {600.0f, TRAFFIC_NONE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        // A ray straight down at x; people are tested 100 above their feet.
        const bool hit = m_Bank.Pick(P3f(c.x, 0.0f, 5000.0f), P3f(0.0f, 0.0f, -3.0f));
        EXPECT_EQ(hit, c.id != TRAFFIC_NONE);
        EXPECT_EQ(m_Bank.GetPickedId(), c.id);
    }
    // A level ray at height 100 passes straight through the pedestrian's test point, whose feet
    // are at height 0.
    ASSERT_TRUE(m_Bank.Pick(P3f(1000.0f, -500.0f, 100.0f), P3f(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(m_Bank.GetPickedId(), person);
    // After a pick the position is the tested point, 100 above the feet, while GetInstancePosition
    // below gives the place where the object was added.
    EXPECT_EQ(m_Bank.GetPickedPosition(), P3f(1000.0f, 0.0f, 100.0f));
    P3f at;
    EXPECT_TRUE(m_Bank.GetInstancePosition(actor, at));
    EXPECT_EQ(at, P3f(2000.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_Bank.GetInstancePosition(MakeTrafficObjectId(false, 3, 0, 0), at));
}

TEST_F(simTrafficGfxBankTest, CarsOfAModelAreOneInstancedDrawAndQuadsFlushBy125)
{
    m_Engine.ClearDrawList();
    // 200 cars of model 0 and 100 of model 1; the fading car below is a 101st of model 1. That
    // makes two instanced draws, of 200 and 101.
    for (int i = 0; i < 300; ++i)
        m_Bank.AddCar(MakeTrafficObjectId(true, 0, i < 200 ? 0 : 1, uint32_t(i)), At(float(i) * 10.0f, 0.0f), 1.0f);
    // Fading cars cast no ground mark.
    m_Bank.AddCar(MakeTrafficObjectId(true, 0, 1, 999), At(0.0f, 50.0f), 0.5f);
    m_Bank.Render(1000, 16);
    const auto instanced = Draws(qgDrawRecord::Kind_Instanced);
    ASSERT_EQ(instanced.size(), 2u);
    EXPECT_EQ(instanced[0]->m_Flags, 200u);
    EXPECT_EQ(instanced[1]->m_Flags, 101u);
    EXPECT_STREQ(instanced[0]->m_Text.c_str(), "car_a_L1.mesh") << "the street view draws the detailed meshes";
    // The 300 opaque cars give 300 marks, flushed as 125 + 125 + 50. A quad has four corners, so a
    // full batch has 500 points.
    const auto quads = Draws(qgDrawRecord::Kind_Quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0]->m_Flags, 125u);
    EXPECT_EQ(quads[1]->m_Flags, 125u);
    EXPECT_EQ(quads[2]->m_Flags, 50u);
    EXPECT_EQ(quads[0]->m_Points.size(), 500u);
    EXPECT_STREQ(quads[0]->m_Text.c_str(), "TrafficQuad.tga");
    EXPECT_EQ(quads[0]->m_Depth, 0.0f) << "ground marks are drawn without depth writes";

    // The neighbour view draws the simple meshes; the game view only flat icons of the cars above 0.5.
    m_Engine.ClearDrawList();
    m_Camera.SetCurrentCameraType(GCM_CAMERA_NEIGHBOUR);
    // The frame is drawn again without BeginFrame or new cars: Render does not use up the
    // instances, so the same frame can be looked at in several views.
    m_Bank.Render(1000, 16);
    ASSERT_EQ(Draws(qgDrawRecord::Kind_Instanced).size(), 2u);
    EXPECT_STREQ(Draws(qgDrawRecord::Kind_Instanced)[0]->m_Text.c_str(), "car_a_L2.mesh");
    m_Engine.ClearDrawList();
    m_Camera.SetCurrentCameraType(GCM_CAMERA_GAME);
    // Clears the figures of the two earlier renders. The fading car has an opacity of exactly 0.5,
    // which is not above the limit, so 300 icons remain of 301 cars.
    m_Bank.ResetStats();
    m_Bank.Render(1000, 16);
    EXPECT_TRUE(Draws(qgDrawRecord::Kind_Instanced).empty());
    EXPECT_EQ(m_Bank.GetStats().m_Quads, 300u);
    EXPECT_EQ(m_Bank.GetStats().m_QuadDraws, 3u);
}

// A stand-in for the meshes: each file a distinct mesh, except "car_b_L1.mesh", which does not load; every draw
// writes down what the instance attribute of its context held.
struct CarMeshDraw
{
    const void* m_Mesh = nullptr;
    // The size is noted instead of the pointer, because the attribute is emptied again once the
    // bank has drawn.
    size_t m_Matrices = 0;
    std::vector<float> m_Opacities;
};
// Globals, as the mesh hooks are plain functions. The test that uses them clears both first.
std::vector<std::string> s_CarMeshFiles;
std::vector<CarMeshDraw> s_CarMeshDraws;
// The result is the number of files loaded so far, dressed as a pointer. The first is 1, so it is
// not null, and files loaded one after another differ. It is just an identity to compare and must
// not be dereferenced.
const void* LoadTestCarMesh(const char* file, int32_t)
{
    if (std::string(file) == "car_b_L1.mesh")
        return nullptr;
    s_CarMeshFiles.push_back(file);
    return reinterpret_cast<const void*>(uintptr_t(s_CarMeshFiles.size()));
}
void DrawTestCarMesh(const void* mesh, qgRenderContext& context)
{
    CarMeshDraw draw;
    draw.m_Mesh = mesh;
    // The cast gives null when the context has no such attribute or one of another type; the draw
    // is then still recorded, with 0 matrices, so the test sees it.
    const auto* instances = dynamic_cast<const qgLightsAttribute*>(context.GetAttribute(qgLightsAttribute::Kind));
    if (instances != nullptr && instances->m_Matrices != nullptr && instances->m_Values != nullptr)
    {
        draw.m_Matrices = instances->m_Matrices->size();
        // The opacity of each car travels in w. It is copied during the draw, the one time the
        // attribute points at the values.
        for (const P4f& value : *instances->m_Values)
            draw.m_Opacities.push_back(value.w);
    }
    s_CarMeshDraws.push_back(draw);
}

TEST_F(simTrafficGfxBankTest, CarsOfOneMeshAreOneInstancedListWhateverTheirCategory)
{
    // The police drive the suits' first model: both categories' cars of car_a draw in one list.
    qkINI ini;
    // Both sections name car_a.sg, so category 0 model 0 and the police's model 0 are different
    // identifiers with one mesh file.
    ini.Parse("[SUITS]\nMeshVehicle=car_a.sg car_b.sg car_c.sg\n[POLICE]\nMeshVehicle=car_a.sg\n", false);
    simCarShop shop;
    shop.Load(ini);
    s_CarMeshFiles.clear();
    s_CarMeshDraws.clear();
    simGetTrafficHooks().m_LoadCarMesh = &LoadTestCarMesh;
    simGetTrafficHooks().m_DrawCarMesh = &DrawTestCarMesh;
    {
        // The inner block destroys this bank before the hooks are set back to null, so it has its
        // loader and drawer for its whole life.
        simTrafficGfxBank bank;
        bank.Init(shop);
        bank.SetRandom(m_Random);
        const int32_t police = TRAFFIC_POLICE;
        struct Car
        {
            int32_t category, model;
            float opacity;
        };
        // The police car is added second, yet its 0.25 is expected last in the car_a list: the two
        // suits' cars, 1.0 and 0.75, come first because the lists are filled category by category.
        const Car cars[] = {{0, 0, 1.0f}, {police, 0, 0.25f}, {0, 1, 1.0f}, {0, 0, 0.75f}, {0, 2, 0.5f}};
        for (uint32_t i = 0; i < std::size(cars); ++i)
            bank.AddCar(MakeTrafficObjectId(true, cars[i].category, cars[i].model, i), At(float(i) * 100.0f, 0.0f),
                        cars[i].opacity);
        m_Engine.ClearDrawList();
        bank.Render(1000, 16);

        const auto instanced = Draws(qgDrawRecord::Kind_Instanced);
        ASSERT_EQ(instanced.size(), 3u) << "car_a (three cars of two categories), car_b, car_c";
        EXPECT_STREQ(instanced[0]->m_Text.c_str(), "car_a_L1.mesh");
        EXPECT_EQ(instanced[0]->m_Flags, 3u);
        EXPECT_EQ(instanced[0]->m_Points.size(), 3u);
        EXPECT_STREQ(instanced[1]->m_Text.c_str(), "car_b_L1.mesh");
        EXPECT_STREQ(instanced[2]->m_Text.c_str(), "car_c_L1.mesh");
        EXPECT_EQ(bank.GetStats().m_InstancedDraws, 3u);
        // The figures count what was recorded, so car_b's car is among the 5 although its mesh is
        // not drawn.
        EXPECT_EQ(bank.GetStats().m_InstancedCars, 5u);
        // car_b did not load: it is recorded but its mesh is not drawn.
        ASSERT_EQ(s_CarMeshDraws.size(), 2u);
        EXPECT_EQ(s_CarMeshDraws[0].m_Matrices, 3u);
        EXPECT_EQ(s_CarMeshDraws[0].m_Opacities, (std::vector<float>{1.0f, 0.75f, 0.25f}))
            << "category by category, each in order of arrival";
        // The second mesh draw is car_c, since car_b made none.
        EXPECT_EQ(s_CarMeshDraws[1].m_Matrices, 1u);
        EXPECT_EQ(s_CarMeshDraws[1].m_Opacities, (std::vector<float>{0.5f}));
        EXPECT_NE(s_CarMeshDraws[0].m_Mesh, s_CarMeshDraws[1].m_Mesh);
        EXPECT_EQ(bank.GetCarBatches().GetPendingCount(), 0u);
        EXPECT_EQ(bank.GetCarBatches().GetInstances().m_Matrices, nullptr) << "the attribute points at nothing after";
        EXPECT_EQ(bank.GetCarBatches().GetInstances().m_Values, nullptr);

        // The next frame holds only car_c: one draw, the other batches kept empty and not drawn.
        bank.BeginFrame();
        // Just the record of draws is cleared, not the loaded files: the meshes stay loaded with
        // the batches, which are still three at the end.
        s_CarMeshDraws.clear();
        m_Engine.ClearDrawList();
        bank.AddCar(MakeTrafficObjectId(true, 0, 2, 9), At(0.0f, 500.0f), 1.0f);
        bank.AddCar(MakeTrafficObjectId(true, 0, 2, 10), At(0.0f, 900.0f), 1.0f);
        bank.Render(1016, 16);
        ASSERT_EQ(Draws(qgDrawRecord::Kind_Instanced).size(), 1u);
        ASSERT_EQ(s_CarMeshDraws.size(), 1u);
        EXPECT_EQ(s_CarMeshDraws[0].m_Matrices, 2u);
        EXPECT_EQ(bank.GetCarBatches().GetBatchCount(), 3u);
    }
    simGetTrafficHooks().m_LoadCarMesh = nullptr;
    simGetTrafficHooks().m_DrawCarMesh = nullptr;
}

TEST_F(simTrafficGfxBankTest, PeopleAreDrawnOneByOneOrAsIconsInTheNeighbourView)
{
    m_Engine.ClearDrawList();
    // All four have the same model, and still each gets its own mesh draw, unlike the cars.
    for (int i = 0; i < 4; ++i)
        m_Bank.AddPedestrian(MakeTrafficObjectId(false, 0, 0, uint32_t(i)), At(float(i) * 100.0f, 0.0f), 1.0f, i);
    m_Bank.ResetStats();
    m_Bank.Render(0, 16);
    // Copied now, because ResetStats below clears the counter before the second view is drawn.
    const uint32_t meshes = m_Bank.GetStats().m_MeshDraws;
    EXPECT_EQ(meshes, 4u);
    const auto drawn = Draws(qgDrawRecord::Kind_Mesh);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_STREQ(drawn[0]->m_Text.c_str(), "man_w1");
    ASSERT_NE(m_Bank.GetPedestrianNode(1, 0, 0), nullptr);
    // The same four instances are rendered once more; just the camera type decides between meshes
    // and icons.
    m_Camera.SetCurrentCameraType(GCM_CAMERA_NEIGHBOUR);
    m_Bank.ResetStats();
    m_Bank.Render(0, 16);
    EXPECT_EQ(m_Bank.GetStats().m_MeshDraws, 0u);
    EXPECT_EQ(m_Bank.GetStats().m_Quads, 4u) << "one icon for each pedestrian";
}

TEST_F(simTrafficGfxBankTest, TheCameraFollowsThePickedObjectAndLosesItAfter750Ms)
{
    const TrafficObjectId car = MakeTrafficObjectId(true, 0, 0, 1);
    // The camera is 1000 behind and 1000 above its target. Following keeps this offset: the target
    // moves to the car at (500, 200, 0), so the position becomes (500, 200 - 1000, 1000) = (500,
    // -800, 1000).
    m_Camera.SetCurrentCameraPosition(P3f(0.0f, -1000.0f, 1000.0f));
    m_Camera.SetCurrentCameraTarget(P3f(0.0f, 0.0f, 0.0f));
    m_Bank.AddCar(car, At(500.0f, 200.0f), 1.0f);
    m_Bank.SetPickedId(car);
    m_Bank.Render(0, 16);
    EXPECT_EQ(m_Bank.GetPickedPosition(), P3f(500.0f, 200.0f, 0.0f));
    EXPECT_EQ(m_Camera.GetCurrentCameraTarget(), P3f(500.0f, 200.0f, 0.0f));
    EXPECT_EQ(m_Camera.GetCurrentCameraPosition(), P3f(500.0f, -800.0f, 1000.0f));
    // The new frame has no car, so the pick starts to age by the second argument of Render. After
    // 400 ms it is kept; after 400 + 400 = 800 ms it is past 750 and dropped.
    m_Bank.BeginFrame();
    m_Bank.Render(16, 400);
    EXPECT_EQ(m_Bank.GetPickedId(), car);
    m_Bank.Render(416, 400);
    EXPECT_EQ(m_Bank.GetPickedId(), TRAFFIC_NONE) << "not drawn for 800 ms";
    // With nothing picked the position is -1 on each axis, so callers should go by the identifier
    // first.
    EXPECT_EQ(m_Bank.GetPickedPosition(), P3f(-1.0f, -1.0f, -1.0f));
}

TEST_F(simTrafficGfxBankTest, StoppedPeopleTakeARandomIdleWhenTheirMotionEnds)
{
    m_Bank.ChoosePedestrianModel(0);
    simTrafficActorAnim anim;
    // The motion is at 90 of 100 and Render advances it by 20, which passes the end. The time
    // restarts at 0 and does not carry over the 10 left, and the remaining time falls from 1000 to
    // 980. Which of the two idles comes next is random, so both are accepted.
    anim.m_MotionLength = 100.0f;
    anim.m_AnimTime = 90.0f;
    anim.m_RemainingTime = 1000.0f;
    m_Bank.AddActor(MakeTrafficObjectId(false, 0, 0, 1), &anim, At(0.0f, 0.0f));
    m_Bank.Render(0, 20);
    EXPECT_EQ(anim.m_RemainingTime, 980.0f);
    EXPECT_EQ(anim.m_AnimTime, 0.0f);
    EXPECT_TRUE(anim.m_Motion == 0 || anim.m_Motion == 1) << "man_w1 has the two men's idles";
}

TEST(simCarShop, WordListsAndLookups)
{
    // Spaces, tabs and line ends separate words, quotes keep a blank inside one, and an open quote
    // runs to the end of the text. Text without words gives an empty list, not one empty word.
    const struct
    {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {{"a b\tc", {"a", "b", "c"}},
                 {"  \"two words\" x  ", {"two words", "x"}},
                 {"\"open", {"open"}},
                 {"", {}},
                 {"\r\n", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        qkVector<qkString> words;
        simCarShop::SplitWords(c.text, words);
        ASSERT_EQ(words.size(), c.words.size());
        for (size_t i = 0; i < words.size(); ++i)
            EXPECT_STREQ(words[i].c_str(), c.words[i].c_str());
    }
    qkINI ini;
    ini.Parse(s_Shop, false);
    simCarShop shop;
    shop.Load(ini);
    EXPECT_EQ(shop.GetVehicleCount(0), 2u);
    // The index wraps around the list: 3 modulo 2 vehicles is 1, which is car_b.sg.
    EXPECT_STREQ(shop.GetVehicle(0, 3).c_str(), "car_b.sg");
    EXPECT_STREQ(shop.GetVehicle(4, 0).c_str(), "") << "an empty list gives none";
    EXPECT_EQ(shop.GetPedestrianCount(0), 6u);
    // men: man_w1 man_w2 man_b; women: woman_w woman_b1 woman_b2.
    const bool variantB[6] = {false, false, true, false, true, true};
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(shop.IsMale(0, i), i < 3);
        EXPECT_EQ(shop.IsVariantB(0, i), variantB[i]) << i;
    }
    // Model 1 is a man and gets the men's walk; model 4 is a woman, for whom the shop text has
    // none, so the name is empty.
    EXPECT_STREQ(shop.GetAnim(0, 0, 1).c_str(), "walk_m.anim");
    EXPECT_STREQ(shop.GetAnim(0, 0, 4).c_str(), "");
    EXPECT_STREQ(shop.GetWait(0, 0, 1).c_str(), "idle2.anim");
    qkRandom random(3);
    // POLICE has no pedestrians here, and -1 tells the caller so; it must be checked before it is
    // used as an index.
    EXPECT_EQ(shop.RandomMesh(random, 6, true, false), -1);
    EXPECT_EQ(shop.RandomWait(random, 0, 4), -1) << "the women have no idles";
    // The choice is random, so it is repeated: a stray man or the W woman, index 3, could escape a
    // single draw.
    for (int i = 0; i < 30; ++i)
    {
        const int32_t mesh = shop.RandomMesh(random, 0, false, true);
        EXPECT_TRUE(mesh == 4 || mesh == 5) << mesh;
    }
}

TEST(simCarShop, TheSampleCultureFileGivesEveryCategoryVehiclesAndPedestrians)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    simCarShop shop;
    shop.Load(ini);
    // Checks the data file and not the code: with a vehicle and a pedestrian in each category,
    // none has to fall back or stay empty.
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
    {
        SCOPED_TRACE(simCarShop::GetSectionName(c));
        EXPECT_GT(shop.GetVehicleCount(c), 0u);
        EXPECT_GT(shop.GetPedestrianCount(c), 0u);
        // Checked for the first pedestrian of the category only.
        for (int32_t k = 0; k < simCarShop::ANIM_KINDS; ++k)
            EXPECT_FALSE(shop.GetAnim(k, c, 0).IsEmpty());
    }
}

TEST(simTrafficManager, TheSettingsFileSetsTheKeysItHasAndKeepsTheOthers)
{
    // This test has no fixture, so it resets the shared settings itself, here and at its end.
    simTrafficManager::ResetSettings();
    qkINI ini;
    ini.Parse("[TRAFFIC]\nVehicleLength=650\nGfxFactor=-3\n[PAVEMENT]\nPackRatio=0.1\n[LOD]\nCarViewDist=500\n", false);
    simTrafficManager::ReadTrafficIni(ini);
    // A reference to the live settings, so the checks after the second ReadTrafficIni see the new
    // values without asking again.
    const simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    EXPECT_EQ(s.m_VehicleLength, 650.0f);
    // The field is unsigned; -3 has to be raised to 0, or it would turn into a huge factor.
    EXPECT_EQ(s.m_GfxFactor, 0u) << "a negative factor is none";
    EXPECT_EQ(s.m_PackRatio, 0.1f);
    EXPECT_EQ(s.m_CarViewDist, 500.0f);
    // This and the next three are not in the text above and must keep the values of ResetSettings.
    EXPECT_EQ(s.m_SimFactorDay, 0.01f);
    EXPECT_EQ(s.m_ServiceRatio, 0.2f);
    EXPECT_EQ(s.m_DemographyFactorDay, 10.0f);
    EXPECT_EQ(s.m_ActorViewDist, 10000.0f);
    qkINI sample;
    ASSERT_TRUE(sample.Load((std::string(VH_DATA_DIR) + "/system/traffic.ini").c_str(), false, false));
    simTrafficManager::ReadTrafficIni(sample);
    // The sample file has its own vehicle length, which replaces the 650 read before: files are
    // applied one over the other, and the last one wins.
    EXPECT_EQ(s.m_VehicleLength, 500.0f);
    EXPECT_EQ(s.m_KidRatio, 0.05f);
    simTrafficManager::ResetSettings();
}

} // namespace
