// Tests of the animation player, the puppet manager and the scenes of placed entities.
#include "proPuppetManager.h"
#include "cSimParameters.h"
#include "entBase.h"
#include "entBuilding.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "proAnimPlayer.h"
#include "proAnimationLists.h"
#include "proPrototype.h"
#include "proPuppetIA.h"
#include "proPuppetModel.h"
#include "proPuppetObject.h"
#include "proScene.h"
#include "proSceneInstance.h"
#include "proScenePrototype.h"
#include "proTestSupport.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sgNode.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Drives the animation player with hand-fed milliseconds, takes the puppet manager through
// creating, releasing, resetting and rendering puppets, and lets scenes put puppets on an entity's
// dummies. Random choices are made repeatable by seeding the shared generator: a search finds a
// seed that gives the wanted draw, and the generator's state afterwards shows how many draws the
// code took. The second argument of CreatePuppet decides ownership: with false the puppet joins
// the manager's list, with true the caller or a scene instance must delete it. Managers, camera,
// clock and parameters are found without being passed, so a test constructs them before the call
// that needs them.
constexpr float kPuppetHalfPi = 1.5707963f;

// The first seed whose first draw modulo 100 is the value.
uint32_t SeedDrawing(int32_t value)
{
    // The loop has no other end than a match, so the value must be one that a draw modulo 100 can
    // give; asking for 100 would run for ever.
    for (uint32_t seed = 1;; ++seed)
    {
        qkRandom random(seed);
        if (random.Next() % 100 == value)
            return seed;
    }
}

// The generator's state after n draws from the seed.
uint32_t StateAfter(uint32_t seed, int draws)
{
    // A private generator replays the draws and leaves the shared one untouched. The comparison
    // holds only if the test seeded the shared one with the same seed just before the code under
    // test.
    qkRandom random(seed);
    for (int i = 0; i < draws; ++i)
        random.Next();
    return random.GetState();
}

proPuppetModel* MakeModel(const char* name, int32_t weight)
{
    // A model that RegisterModel accepts is left to the manager; one that it refuses still belongs
    // to the test, which must delete it.
    proPuppetModel* model = qkNEW(qkMEM_CAT_DEFAULT, proPuppetModel);
    model->m_Name = name;
    model->m_PickWeight = weight;
    return model;
}

} // namespace

// The animation player, advanced by hand with the milliseconds of each tick.
class proAnimPlayerTest : public testing::Test
{
protected:
    proAnimPlayerTest() : m_Puppet(nullptr, 1) {}

    proAnimPlayer& Player() { return *m_Puppet.m_Player; }
    void Start(int32_t action, bool loop, float frames)
    {
        // The same number serves as action and as value, so a test can check both fields against
        // one figure. The frame count is set after Play, so the test's length holds whatever Play
        // itself leaves there.
        Player().Play(action, action, loop);
        Player().m_FrameCount = frames;
    }

    proPuppetIA m_Puppet;
};

TEST_F(proAnimPlayerTest, ANewPlayerPlaysNothingYet)
{
    EXPECT_EQ(Player().m_Action, -1);
    EXPECT_EQ(Player().m_Value, -1);
    EXPECT_EQ(Player().m_NextAction, -1);
    EXPECT_EQ(Player().m_QueuedAction, -1);
    EXPECT_EQ(Player().m_Playing, 1);
    EXPECT_FLOAT_EQ(Player().m_Rate, 30.0f);
}

TEST_F(proAnimPlayerTest, AnActionWithoutLoopStopsWhenItsFramesAreReached)
{
    Start(3, false, 10.0f);
    // 10 frames at 30 a second last 333.3 ms.
    Player().Advance(333.2f);
    EXPECT_EQ(Player().m_Playing, 1);
    // 333.2 ms * 30 / 1000 = 9.996 frames, just short of the 10 that end the action.
    EXPECT_NEAR(Player().m_Frame, 9.996f, 1e-3f);
    // The sum is now 333.4 ms, or 10.002 frames, so the end is reached. The frame is put back to
    // the last one, 10 - 1 = 9, and the time is cleared.
    Player().Advance(0.2f);
    EXPECT_EQ(Player().m_Playing, 0);
    EXPECT_FLOAT_EQ(Player().m_Frame, 9.0f);
    EXPECT_FLOAT_EQ(Player().m_Elapsed, 0.0f);
    // A stopped player stays where it stopped.
    Player().Advance(100.0f);
    EXPECT_FLOAT_EQ(Player().m_Frame, 9.0f);
    EXPECT_EQ(Player().m_Action, 3);
}

TEST_F(proAnimPlayerTest, TheNextActionStartsLoopingWhenTheActionEnds)
{
    Start(3, false, 10.0f);
    Player().m_NextAction = 7;
    // Three ticks make 300 ms, which is frame 9 and still inside the action. The fourth makes 400
    // ms, or frame 12, and brings the change.
    for (int tick = 0; tick < 3; ++tick)
        Player().Advance(100.0f);
    EXPECT_EQ(Player().m_Action, 3);
    Player().Advance(100.0f);
    EXPECT_EQ(Player().m_Action, 7);
    EXPECT_EQ(Player().m_Value, 7);
    // The ended action did not loop; the one that follows it does, whatever the old setting was.
    // The request is used up, and the new action starts at frame 0 without the 66.7 ms by which
    // the old one overran.
    EXPECT_EQ(Player().m_Loop, 1);
    EXPECT_EQ(Player().m_Playing, 1);
    EXPECT_EQ(Player().m_NextAction, -1);
    EXPECT_FLOAT_EQ(Player().m_Frame, 0.0f);
}

TEST_F(proAnimPlayerTest, ALoopingActionWrapsItsTimeAtTheTickThatReachesTheFrameCount)
{
    Start(1, true, 10.0f);
    Player().Advance(300.0f);
    EXPECT_FLOAT_EQ(Player().m_Elapsed, 300.0f);
    // 350 ms give frame 10.5, past the count of 10.
    Player().Advance(50.0f);
    // The frame of this tick stays as computed; the time starts again.
    EXPECT_NEAR(Player().m_Frame, 10.5f, 1e-4f);
    // The time is set to zero rather than reduced by the length of the action, so the surplus of
    // 16.7 ms is lost. The next 100 ms therefore give frame 3, not 3.5.
    EXPECT_FLOAT_EQ(Player().m_Elapsed, 0.0f);
    EXPECT_EQ(Player().m_Playing, 1);
    Player().Advance(100.0f);
    EXPECT_NEAR(Player().m_Frame, 3.0f, 1e-4f);
}

TEST_F(proAnimPlayerTest, AQueuedActionStartsWhenItsTimerRunsOut)
{
    // With 100 frames the action lasts 3333 ms, so the 600 ms of this test cannot end it and only
    // the timer can cause the change.
    Start(1, true, 100.0f);
    Player().m_QueuedAction = 5;
    // The timer counts in seconds while Advance takes milliseconds: 0.5 - 0.3 leaves 0.2, and the
    // second tick takes it below zero.
    Player().m_QueueTimer = 0.5f;
    Player().m_NextAction = 9;
    Player().Advance(300.0f);
    EXPECT_EQ(Player().m_Action, 1);
    EXPECT_NEAR(Player().m_QueueTimer, 0.2f, 1e-5f);
    Player().Advance(300.0f);
    EXPECT_EQ(Player().m_Action, 5);
    EXPECT_EQ(Player().m_QueuedAction, -1);
    // The queue is separate from the next action: the 9 still waits for the end of the action that
    // has just started.
    EXPECT_EQ(Player().m_NextAction, 9);
    // The queued action keeps the loop setting and has played this tick's time already.
    EXPECT_EQ(Player().m_Loop, 1);
    EXPECT_FLOAT_EQ(Player().m_Elapsed, 300.0f);
}

TEST_F(proAnimPlayerTest, ALinkedPlayerOnlyHoldsItsFirstFrame)
{
    Start(1, true, 100.0f);
    Player().Advance(100.0f);
    int other = 0;
    // An int is enough as the target, since the test needs nothing more than a pointer that is not
    // null.
    Player().m_Linked = &other;
    Player().Advance(100.0f);
    EXPECT_FLOAT_EQ(Player().m_Frame, 0.0f);
    // The first tick had reached frame 3 and 100 ms. The linked tick puts the frame back to 0 but
    // adds no time, or this would be 200.
    EXPECT_FLOAT_EQ(Player().m_Elapsed, 100.0f);
}

TEST_F(proAnimPlayerTest, PlayingAnActionCopiesItsCodeFromTheManager)
{
    // The puppet was built before this manager and is not told of it, so Play must look the
    // manager up at the moment it runs.
    proPuppetManager manager;
    manager.SetActionCode(4, 42);
    Player().Play(4, 4, false);
    EXPECT_EQ(m_Puppet.m_ActionCode, 42);
    // An action with no code gives 0 and so replaces the 42 of the action before. A number as
    // large as 400 must give the same.
    Player().Play(2, 2, false);
    EXPECT_EQ(m_Puppet.m_ActionCode, 0);
    Player().Play(400, 400, false);
    EXPECT_EQ(m_Puppet.m_ActionCode, 0);
}

class proPuppetManagerTest : public testing::Test
{
protected:
    // The generator is shared by the whole program, so a seed left behind would change the draws
    // of later tests.
    void TearDown() override { qkGetRandom().Seed(1); }

    proPuppetManager m_Manager;
};

TEST_F(proPuppetManagerTest, ModelsAreFoundWithoutRegardToCaseAndFallBackToTheFarmer)
{
    // With an empty registry even the fallback finds nothing, so callers must be ready for null.
    EXPECT_EQ(m_Manager.FindModel(qkString("farmer"), true), nullptr);
    ASSERT_TRUE(m_Manager.RegisterModel(MakeModel("Soldier", 0)));
    // The fallback looks for the farmer by name: a registry that holds just another model still
    // gives null.
    EXPECT_EQ(m_Manager.FindModel(qkString("nobody"), true), nullptr);
    proPuppetModel* farmer = MakeModel("farmer", 0);
    ASSERT_TRUE(m_Manager.RegisterModel(farmer));
    proPuppetModel* again = MakeModel("FARMER", 0);
    // Names that differ only in case count as duplicates. The refused model stays with the test,
    // hence the delete.
    EXPECT_FALSE(m_Manager.RegisterModel(again));
    qkDELETE(again);
    EXPECT_STREQ(m_Manager.FindModel(qkString("sOlDiEr"), false)->m_Name.c_str(), "SOLDIER");
    EXPECT_EQ(m_Manager.FindModel(qkString("nobody"), false), farmer);
    // The second argument asks for loading: a lookup with false leaves the model unloaded, and the
    // same lookup with true marks it loaded, also when it is reached through the fallback.
    EXPECT_EQ(farmer->m_Loaded, 0);
    EXPECT_EQ(m_Manager.FindModel(qkString("nobody"), true), farmer);
    EXPECT_EQ(farmer->m_Loaded, 1);
}

TEST_F(proPuppetManagerTest, TheModelIsPickedByTheSummedWeightsInRegistryOrder)
{
    // Two models, whatever their names' order in the registry: weight 30 first, then 50.
    proPuppetModel* a = MakeModel("A", 0);
    proPuppetModel* b = MakeModel("B", 0);
    ASSERT_TRUE(m_Manager.RegisterModel(a));
    ASSERT_TRUE(m_Manager.RegisterModel(b));
    std::vector<proPuppetModel*> order;
    for (proPuppetModel* model : {a, b})
        order.push_back(model);
    // The registry is walked by the hash modulo 100, not by the order of registration, so the
    // model with the lower remainder comes first. Equal remainders are taken to keep the order of
    // registration.
    if (ClassRegisterStringValue<proPuppetModel>::Hash("A") % 100 >
        ClassRegisterStringValue<proPuppetModel>::Hash("B") % 100)
        std::swap(order[0], order[1]);
    order[0]->m_PickWeight = 30;
    order[1]->m_PickWeight = 50;
    struct Case
    {
        int32_t m_Draw;
        proPuppetModel* m_Model;
        int32_t m_Id;
    };
    // The weights are summed until the sum is at least the draw. For 40, 30 is too small and 30 +
    // 50 = 80 takes the second model; 90 is above 80, so no model is taken; 30 equals the first
    // sum and takes the first, which shows that the bound is inclusive.
    const Case cases[] = {{40, order[1], 1}, {90, nullptr, 2}, {30, order[0], 0}, {0, order[0], 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Draw);
        qkGetRandom().Seed(SeedDrawing(c.m_Draw));
        proPuppetIA* puppet = m_Manager.CreatePuppet(nullptr, true);
        EXPECT_EQ(puppet->m_Model, c.m_Model);
        // The id is the position in the registry walk, and the number of models, 2, when the walk
        // ends without a choice.
        EXPECT_EQ(puppet->m_Id, c.m_Id);
        // A scene's puppet is not the manager's.
        EXPECT_TRUE(m_Manager.GetPuppetList().empty());
        qkDELETE(puppet);
    }
}

TEST_F(proPuppetManagerTest, WeightsAtTheEndsOfTheirRangeAreSummedWithoutOverflow)
{
    // The model file's numbers are summed as they stand; a sum beyond the 32-bit range takes no model.
    proPuppetModel* a = MakeModel("A", 0);
    proPuppetModel* b = MakeModel("B", 0);
    ASSERT_TRUE(m_Manager.RegisterModel(a));
    ASSERT_TRUE(m_Manager.RegisterModel(b));
    // The expected positions below refer to the walk of the registry, so the pair is sorted by
    // hash remainder as in the test before.
    std::vector<proPuppetModel*> order{a, b};
    if (ClassRegisterStringValue<proPuppetModel>::Hash("A") % 100 >
        ClassRegisterStringValue<proPuppetModel>::Hash("B") % 100)
        std::swap(order[0], order[1]);
    // INT32_MIN - 1 lies below the draw of 0, but wrapped to 32 bits it would be INT32_MAX and
    // take the second model. INT32_MIN + INT32_MAX is -1, still below 0. -5 + INT32_MAX is far
    // above 99 and takes the second; INT32_MAX alone already takes the first.
    const struct
    {
        int32_t m_First;
        int32_t m_Second;
        int32_t m_Draw;
        // The position in the walk, or -1 for no model, for which the puppet's id must be 2, the
        // number of models.
        int32_t m_Chosen;
    } cases[] = {
        {INT32_MIN, -1, 0, -1},
        {INT32_MIN, INT32_MAX, 0, -1},
        {-5, INT32_MAX, 99, 1},
        {INT32_MAX, INT32_MAX, 99, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_First << " then " << c.m_Second);
        order[0]->m_PickWeight = c.m_First;
        order[1]->m_PickWeight = c.m_Second;
        qkGetRandom().Seed(SeedDrawing(c.m_Draw));
        proPuppetIA* puppet = m_Manager.CreatePuppet(nullptr, true);
        EXPECT_EQ(puppet->m_Model, c.m_Chosen < 0 ? nullptr : order[uint32_t(c.m_Chosen)]);
        EXPECT_EQ(puppet->m_Id, c.m_Chosen < 0 ? 2 : c.m_Chosen);
        qkDELETE(puppet);
    }
}

TEST_F(proPuppetManagerTest, APuppetOfItsOwnGetsAnIdleVariantAndAnOffset)
{
    // A weight of 100 is at least as large as any draw modulo 100, so this one model is picked for
    // whatever seed the search finds.
    proPuppetModel* model = MakeModel("FARMER", 100);
    model->SetMotion(23, qkString("idle.mot"));
    ASSERT_TRUE(m_Manager.RegisterModel(model));
    // Draws: the model pick, r for the offset, q for the idle variant.
    struct Case
    {
        int32_t m_Q;
        int32_t m_Idle;
    };
    // The cases sit on both sides of each limit: below 60 the idle action is 0, from 60 to 79 it
    // is 23, and from 80 it is 24, although only motion 23 is set on the model.
    for (const Case& c : {Case{59, 0}, Case{60, 23}, Case{79, 23}, Case{80, 24}})
    {
        SCOPED_TRACE(c.m_Q);
        uint32_t seed = 1;
        int32_t r = 0;
        // Finds a seed whose third draw gives the wanted variant. The second draw is kept in r,
        // because the offset is computed from it.
        for (;; ++seed)
        {
            qkRandom random(seed);
            random.Next();
            r = random.Next();
            if (random.Next() % 100 == c.m_Q)
                break;
        }
        qkGetRandom().Seed(seed);
        proPuppetIA* puppet = m_Manager.CreatePuppet(nullptr, false);
        EXPECT_EQ(puppet->m_IdleAction, c.m_Idle);
        // For r from 0 to 499 the offset runs from 250 down to -249; r = 600, for example, gives
        // 250 - 100 = 150.
        EXPECT_FLOAT_EQ(puppet->m_RandomOffset, static_cast<float>(250 - r % 500));
        EXPECT_EQ(qkGetRandom().GetState(), StateAfter(seed, 3));
    }
    // Created with false, the four puppets belong to the manager, so the test deletes none of
    // them.
    EXPECT_EQ(m_Manager.GetPuppetList().size(), 4u);
    // A static model takes no further draw.
    model->m_Static = 1;
    // The seed itself does not matter: the test asks only that one draw, the model pick, was taken
    // from it.
    qkGetRandom().Seed(7);
    proPuppetIA* still = m_Manager.CreatePuppet(nullptr, false);
    EXPECT_EQ(still->m_IdleAction, 0);
    EXPECT_EQ(qkGetRandom().GetState(), StateAfter(7, 1));
}

TEST_F(proPuppetManagerTest, APuppetWithoutAModelTakesNoFurtherDraw)
{
    qkGetRandom().Seed(11);
    proPuppetIA* puppet = m_Manager.CreatePuppet(nullptr, false);
    EXPECT_EQ(puppet->m_Model, nullptr);
    EXPECT_EQ(puppet->m_Id, 0);
    // The draw for the model is taken even when there is no model to pick. The offset and the idle
    // variant are not drawn, so the state is one step on, not three.
    EXPECT_EQ(qkGetRandom().GetState(), StateAfter(11, 1));
    ASSERT_EQ(m_Manager.GetPuppetList().size(), 1u);
}

TEST_F(proPuppetManagerTest, APuppetOfABuildingStandsAtTheBuilding)
{
    // A building passes its position on to the puppet, while a plain entity does not: the puppet
    // of the tree stays at 0 instead of 1.
    entBuilding building;
    building.SetPosition(10.0f, 20.0f, 30.0f);
    entBase tree;
    tree.SetPosition(1.0f, 2.0f, 3.0f);
    proPuppetIA* atBuilding = m_Manager.CreatePuppet(&building, false);
    EXPECT_FLOAT_EQ(atBuilding->m_Position[0], 10.0f);
    EXPECT_FLOAT_EQ(atBuilding->m_Position[2], 30.0f);
    // The previous position is not set along with the position, so until it is updated the two
    // differ by the whole way from the origin.
    EXPECT_FLOAT_EQ(atBuilding->m_PreviousPosition[0], 0.0f);
    EXPECT_EQ(atBuilding->m_Owner, &building);
    proPuppetIA* atTree = m_Manager.CreatePuppet(&tree, false);
    EXPECT_FLOAT_EQ(atTree->m_Position[0], 0.0f);
}

TEST_F(proPuppetManagerTest, ReleasedPuppetsAreDestroyedOnceWhenFlushed)
{
    proPuppetIA* first = m_Manager.CreatePuppet(nullptr, false);
    proPuppetIA* second = m_Manager.CreatePuppet(nullptr, false);
    m_Manager.AddToRenderList(first);
    m_Manager.GetPuppetVector().push_back(first);
    // Releasing null must be harmless, and releasing the same puppet twice must queue it once, or
    // the flush would delete it twice.
    m_Manager.Release(nullptr);
    m_Manager.Release(first);
    m_Manager.Release(first);
    EXPECT_EQ(m_Manager.GetReleased().size(), 1u);
    // The puppet is only marked so far and may still be read. After the flush the pointer is dead
    // and the test must not touch it.
    EXPECT_EQ(first->m_Released, 1);
    m_Manager.FlushReleased();
    EXPECT_TRUE(m_Manager.GetReleased().empty());
    // The flush must clear the puppet from the render list and the vector as well as from the
    // owning list, or they would keep a pointer to deleted memory.
    EXPECT_TRUE(m_Manager.GetRenderList().empty());
    EXPECT_TRUE(m_Manager.GetPuppetVector().empty());
    ASSERT_EQ(m_Manager.GetPuppetList().size(), 1u);
    EXPECT_EQ(m_Manager.GetPuppetList()[0], second);
}

TEST_F(proPuppetManagerTest, APuppetOfASceneIsLeftToItsInstance)
{
    proPuppetIA* mine = m_Manager.CreatePuppet(nullptr, true);
    m_Manager.AddToRenderList(mine);
    m_Manager.Release(mine);
    // Flushing takes it out of the lists and leaves the deleting to its owner (the sanitizer checks both).
    m_Manager.FlushReleased();
    EXPECT_TRUE(m_Manager.GetRenderList().empty());
    // The delete comes after the flush, because until then the manager's lists still point to the
    // puppet.
    qkDELETE(mine);
}

TEST_F(proPuppetManagerTest, ResetEmptiesThePuppetsTheNodesTheScenesAndTheAnimationLists)
{
    // Neither the scene nor the lists are handed to the manager, yet Reset must empty them, so
    // both have to exist before it is called.
    proScene scene;
    proAnimationLists lists;
    proPrototype prototype;
    prototype.m_ScenePrototype = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
    entBuilding entity;
    entity.StorePrototype(&prototype);
    scene.CreateCivil(&entity);
    // The lists hold bare addresses that Reset must drop without deleting; this one is on the
    // stack, where a delete would fail.
    int marker = 0;
    lists.m_First.push_back(&marker);
    lists.m_Second.push_back(&marker);
    m_Manager.CreatePuppet(nullptr, false);
    // The node is allocated and then left to the manager, which has to dispose of it in Reset.
    m_Manager.GetNodes().push_back(qkNEW(qkMEM_CAT_DEFAULT, sgNode, "tmp"));
    m_Manager.GetPointers().push_back(&marker);
    m_Manager.GetSettingsFile().Parse(qkString("[A]\nb = 1\n"), false);
    m_Manager.Reset();
    EXPECT_TRUE(m_Manager.GetPuppetList().empty());
    EXPECT_TRUE(m_Manager.GetNodes().empty());
    EXPECT_TRUE(m_Manager.GetPointers().empty());
    EXPECT_EQ(m_Manager.GetSettingsFile().GetSectionCount(), 0u);
    EXPECT_TRUE(scene.GetCivil().empty());
    EXPECT_TRUE(lists.m_First.empty());
    EXPECT_TRUE(lists.m_Second.empty());
    EXPECT_EQ(m_Manager.GetCount(), 0u);
}

TEST_F(proPuppetManagerTest, SavingOnlyReportsItAndWritesNothingIntoTheSituation)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("proPuppetManagerSave"));
    const std::string path = (folder.Path() / "city.vhs").string();
    // Reports are collected from this point on, so it must stand before the save whose message is
    // counted.
    proReportCatch reports;
    {
        // The block ends the archive's life before the same file is opened for reading.
        qkFileZipDir archive(path.c_str(), "wb");
        EXPECT_TRUE(m_Manager.Save(archive));
        EXPECT_TRUE(archive.Close());
    }
    EXPECT_EQ(reports.CountContaining("[proPuppetManager] Saving..."), 1u);
    qkFileZipDir back(path.c_str(), "rb");
    // Finding no first file proves that the save added no entry to the archive.
    EXPECT_FALSE(back.GoToFirstFile());
}

TEST_F(proPuppetManagerTest, ThePuppetPathsAreMarkedWhenTheParameterAsks)
{
    qgEngineDx* engine = qgEngineDx::Create();
    cSimParameters parameters;
    proPuppetIA* puppet = m_Manager.CreatePuppet(nullptr, false);
    puppet->SetPosition(5.0f, 6.0f, 7.0f);
    m_Manager.CreatePuppet(nullptr, false);
    m_Manager.Update();
    // The first update runs without the parameter and must mark nothing, so the count of 2 below
    // comes from the second update alone, one marker for each of the two puppets.
    EXPECT_EQ(engine->GetDeviceCounters().m_Markers, 0u);
    parameters.SetBool("debug/showpuppetpath", true);
    m_Manager.Update();
    EXPECT_EQ(engine->GetDeviceCounters().m_Markers, 2u);
    EXPECT_FLOAT_EQ(engine->GetLastMarker()[3], 50.0f);
    EXPECT_EQ(engine->GetLastMarkerColour()[1], 255);
    EXPECT_EQ(engine->GetLastMarkerColour()[0], 0);
    qgEngineDx::Destroy();
}

TEST_F(proPuppetManagerTest, RenderAdvancesThePuppetsNearTheCameraByTheGameTimeThatPassed)
{
    genModuleChrono chrono(nullptr);
    chrono.SetSpeed(1, true); // as the game's start does: the clock starts paused
    genCameraModule camera(nullptr);
    cSimParameters parameters;
    // With the camera at height 100, the near puppet is 100 away and the far one about 5001, so
    // the limit of 1000 separates them.
    parameters.SetFloat("PUPPET/DistanceSkip", 1000.0f);
    camera.SetCurrentCameraPosition(P3f(0.0f, 0.0f, 100.0f));
    proPuppetIA* near = m_Manager.CreatePuppet(nullptr, false);
    proPuppetIA* far = m_Manager.CreatePuppet(nullptr, false);
    far->SetPosition(5000.0f, 0.0f, 0.0f);
    for (proPuppetIA* puppet : {near, far})
    {
        puppet->m_Player->Play(1, 1, true);
        // The ticks add up to 100 ms, or 3 frames, so neither action can reach its end and wrap
        // its time.
        puppet->m_Player->m_FrameCount = 1000.0f;
        m_Manager.AddToRenderList(puppet);
    }
    chrono.SetGameTime(5000);
    m_Manager.Render();
    // The first render has no earlier time to compare with. It only notes 5000, or the puppet
    // would jump ahead by five seconds.
    EXPECT_FLOAT_EQ(near->m_Player->m_Elapsed, 0.0f);
    chrono.SetGameTime(5040);
    m_Manager.Render();
    // 5040 - 5000 = 40 ms of game time go to the near puppet; the far one is skipped and stays at
    // 0.
    EXPECT_FLOAT_EQ(near->m_Player->m_Elapsed, 40.0f);
    EXPECT_FLOAT_EQ(near->m_CameraDistance, 100.0f);
    EXPECT_FLOAT_EQ(far->m_Player->m_Elapsed, 0.0f);
    EXPECT_EQ(m_Manager.GetRenderContext().m_Set, 1);
    EXPECT_FLOAT_EQ(m_Manager.GetRenderContext().m_CameraPosition.z, 100.0f);
    // Paused, the clock stands and nothing advances; disabled, nothing happens at all.
    chrono.SetPaused(true);
    m_Manager.Render();
    EXPECT_FLOAT_EQ(near->m_Player->m_Elapsed, 40.0f);
    chrono.SetPaused(false);
    chrono.SetGameTime(5100);
    m_Manager.SetRenderDisabled(true);
    m_Manager.Render();
    EXPECT_FLOAT_EQ(near->m_Player->m_Elapsed, 40.0f);
    m_Manager.SetRenderDisabled(false);
    m_Manager.Render();
    // The disabled render did not note the time 5100, so the next one still counts from 5040: 60
    // ms are added to the 40.
    EXPECT_FLOAT_EQ(near->m_Player->m_Elapsed, 100.0f);
}

TEST_F(proPuppetManagerTest, TheSampleModelFileRegistersModelsAndObjects)
{
    ASSERT_TRUE(m_Manager.LoadModelFile(qkString((std::string(VH_DATA_DIR) + "/Prototype/PuppetModels.ini").c_str())));
    EXPECT_EQ(m_Manager.GetModelCount(), 5u);
    const proPuppetModel* farmer = m_Manager.FindModel(qkString("Farmer"), false);
    ASSERT_NE(farmer, nullptr);
    EXPECT_STREQ(farmer->m_Name.c_str(), "FARMER");
    EXPECT_EQ(farmer->m_PickWeight, 40);
    EXPECT_TRUE(farmer->HasMotion(0));
    EXPECT_TRUE(farmer->HasMotion(23));
    // Actions for which the file names no motion must read as absent rather than as an empty
    // entry.
    EXPECT_FALSE(farmer->HasMotion(2));
    EXPECT_STREQ(farmer->m_MotionFiles[0].c_str(), "Man_Walk_V1.mot");
    EXPECT_EQ(m_Manager.FindModel(qkString("guard"), false)->m_Static, 1);
    ASSERT_NE(m_Manager.FindObject(qkString("TORCH")), nullptr);
    EXPECT_STREQ(m_Manager.FindObject(qkString("torch"))->m_File.c_str(), "obj_torch.sgr");
    EXPECT_EQ(m_Manager.FindObject(qkString("objects")), nullptr);
    proReportCatch reports;
    EXPECT_FALSE(m_Manager.LoadModelFile(qkString("no/such/PuppetModels.ini")));
    // A file that cannot be loaded leaves the registry as it was.
    EXPECT_EQ(m_Manager.GetModelCount(), 5u);
}

// Scenes of placed entities, with a graph of people dummies.
class proSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Prototype.m_ScenePrototype = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
        // One action is enough to make a new scene instance request one; the test of the draws
        // clears this list to see the difference.
        m_Prototype.m_ScenePrototype->m_Actions = {1};
        ASSERT_TRUE(m_Manager.RegisterModel(MakeModel("SOLDIER", 0)));
        m_Entity.StorePrototype(&m_Prototype);
        m_Graphic = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "house");
        // The entity owns its graphic from here on.
        m_Entity.SetGraphic(m_Graphic);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the entity would go before the scene.
        // Clearing the scene first removes the instances while the entity, the prototype and the
        // manager they refer to still live.
        m_Scene.Clear();
        qkGetRandom().Seed(1);
    }

    sgNode* AddDummy(const char* name, const P3f& position)
    {
        sgNode* dummy = qkNEW(qkMEM_CAT_DEFAULT, sgNode, name);
        dummy->SetLocalPosition(position.x, position.y, position.z);
        // As a child of the graphic, the dummy is placed relative to the house, and scenes find it
        // by its name.
        dummy->SetFather(m_Graphic);
        return dummy;
    }
    proScenePrototype& Scene() { return *m_Prototype.m_ScenePrototype; }

    proPuppetManager m_Manager;
    proScene m_Scene;
    proPrototype m_Prototype;
    entBuilding m_Entity;
    // A plain pointer for the tests to hang dummies on; it must not be deleted through this
    // member.
    sgNode* m_Graphic = nullptr;
};

TEST_F(proSceneTest, PeopleDummiesAreNumberedFromOneUpToTheFirstGap)
{
    AddDummy("DUMMY_PEOPLE0", P3f(9.0f, 9.0f, 9.0f));
    AddDummy("dummy_people1", P3f(1.0f, 2.0f, 3.0f));
    AddDummy("DUMMY_PEOPLE2", P3f(4.0f, 5.0f, 6.0f));
    AddDummy("DUMMY_PEOPLE4", P3f(7.0f, 8.0f, 9.0f));
    // Puppets get world positions: 100 of the house plus 1 of the dummy make 101.
    m_Graphic->SetLocalPosition(100.0f, 0.0f, 0.0f);
    Scene().m_Puppet = "soldier";
    proSceneInstance* instance = m_Scene.CreateCivil(&m_Entity);
    // The search ignores case and starts at 1, so number 0 is passed over; 1 and 2 are found, 3 is
    // missing, and number 4 is not reached.
    ASSERT_EQ(instance->m_Puppets.size(), 2u);
    EXPECT_FLOAT_EQ(instance->m_Puppets[0]->m_Position[0], 101.0f);
    EXPECT_FLOAT_EQ(instance->m_Puppets[1]->m_Position[1], 5.0f);
    EXPECT_STREQ(instance->m_Puppets[0]->m_Model->m_Name.c_str(), "SOLDIER");
    // Only a movable scene keeps its dummies.
    EXPECT_TRUE(instance->m_Dummies.empty());
    EXPECT_EQ(instance->m_Civil, 1);
    EXPECT_EQ(instance->m_Military, 0);
    EXPECT_EQ(instance->m_Entity, &m_Entity);
    EXPECT_EQ(instance->m_Visible, 1);
    // The delays are random, so the test checks their ranges instead of exact values.
    EXPECT_GE(instance->m_Delay1, 6.0f);
    EXPECT_LE(instance->m_Delay1, 15.0f);
    EXPECT_GE(instance->m_Delay2, 10.0f);
    EXPECT_LE(instance->m_Delay2, 19.0f);
    // The manager does not own them.
    EXPECT_TRUE(m_Manager.GetPuppetList().empty());
}

TEST_F(proSceneTest, ADummyFacesAlongItsNegatedSecondRowTurnedByAQuarter)
{
    struct Case
    {
        P3f m_NegatedRow;
        float m_Heading;
    };
    // The heading is atan2(y, x) of the negated row less a quarter turn. For (1, 0) that is 0 -
    // pi/2, for (0, 1) pi/2 - pi/2 = 0, and for (0, -1) -pi/2 - pi/2 = -pi, which is not brought
    // back into another range.
    const Case cases[] = {
        {P3f(1.0f, 0.0f, 0.0f), -kPuppetHalfPi},
        {P3f(0.0f, 1.0f, 0.0f), 0.0f},
        {P3f(0.0f, -1.0f, 0.0f), -kPuppetHalfPi - kPuppetHalfPi},
    };
    Scene().m_Movable = 1;
    sgNode* dummy = AddDummy("DUMMY_PEOPLE1", P3f());
    for (const Case& c : cases)
    {
        qmMatrix matrix;
        matrix.SetAxisYNegated(c.m_NegatedRow);
        dummy->SetMatrix(matrix);
        proSceneInstance* instance = m_Scene.CreateCivil(&m_Entity);
        ASSERT_EQ(instance->m_Puppets.size(), 1u);
        EXPECT_NEAR(instance->m_Puppets[0]->m_Heading, c.m_Heading, 1e-5f);
        ASSERT_EQ(instance->m_Dummies.size(), 1u);
        EXPECT_EQ(instance->m_Dummies[0], dummy);
        EXPECT_EQ(instance->m_Movable, 1);
        // Removing the instance lets the next case start with one puppet on the same dummy.
        m_Scene.Remove(instance);
    }
    EXPECT_TRUE(m_Scene.GetCivil().empty());
}

TEST_F(proSceneTest, ASceneWithoutActionsRequestsNone)
{
    AddDummy("DUMMY_PEOPLE1", P3f());
    // Each scene puppet takes one draw for its model; the action request takes one more.
    qkGetRandom().Seed(5);
    m_Scene.CreateCivil(&m_Entity);
    // Two draws for the instance itself, one for the model of its single puppet and one for the
    // action request make four. Without actions the last falls away and three remain.
    EXPECT_EQ(qkGetRandom().GetState(), StateAfter(5, 2 + 1 + 1));
    Scene().m_Actions.clear();
    qkGetRandom().Seed(5);
    m_Scene.CreateCivil(&m_Entity);
    EXPECT_EQ(qkGetRandom().GetState(), StateAfter(5, 2 + 1));
}

TEST_F(proSceneTest, VirtualDummiesStandOnTheGround)
{
    // Ground whose height is x + y: a plane of raw heights col + row one unit apart.
    tcTerrainController terrain;
    terrain.Ignite("");
    // The dimensions are a copy, so the changes take effect only once they are set back on the
    // terrain.
    tcMapDimensions dimensions = terrain.GetDimensions();
    dimensions.m_CellsX = dimensions.m_CellsY = 16;
    dimensions.m_CellSize = 1.0f;
    terrain.SetMapDimensions(dimensions);
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t col = 0; col < 16; ++col)
            terrain.GetHeightField()->GetHeights().At(col, row) = uint16_t(col + row);
    Scene().m_UseVirtualDummy = 1;
    // This dummy must be ignored: with virtual dummies in use, only the entity's two points get a
    // puppet, hence the count of 2.
    AddDummy("DUMMY_PEOPLE1", P3f());
    m_Entity.GetVirtualDummies().push_back(P3f(1.0f, 2.0f, 50.0f));
    m_Entity.GetVirtualDummies().push_back(P3f(3.0f, 4.0f, 50.0f));
    proSceneInstance* instance = m_Scene.CreateMilitary(&m_Entity);
    ASSERT_EQ(instance->m_Puppets.size(), 2u);
    EXPECT_FLOAT_EQ(instance->m_Puppets[1]->m_Position[0], 3.0f);
    // The point's own height of 50 is replaced by that of the ground, 3 + 4 = 7.
    EXPECT_FLOAT_EQ(instance->m_Puppets[1]->m_Position[2], 7.0f);
    const float heading = instance->m_Puppets[0]->m_Heading;
    EXPECT_GE(heading, 0.0f);
    EXPECT_LT(heading, 20000.0f);
    // A virtual dummy has no orientation to read, so the heading is a whole number from 0 to
    // 19999.
    EXPECT_EQ(heading, std::floor(heading));
    EXPECT_EQ(instance->m_Civil, 0);
    EXPECT_EQ(instance->m_Military, 1);
    ASSERT_EQ(m_Scene.GetMilitary().size(), 1u);
    m_Scene.Remove(instance);
    EXPECT_TRUE(m_Scene.GetMilitary().empty());
    // Shutdown pairs with Ignite, so the terrain is closed before it goes out of scope.
    terrain.Shutdown();
}

TEST_F(proSceneTest, AnEntityWithoutASceneOrGraphicGetsNoPuppets)
{
    proPrototype plain;
    entBuilding bare;
    bare.StorePrototype(&plain);
    // The instance is still created and listed without a scene prototype; it just holds no
    // puppets. The same goes for a missing graphic below.
    EXPECT_TRUE(m_Scene.CreateCivil(&bare)->m_Puppets.empty());
    m_Entity.SetGraphic(nullptr);
    EXPECT_TRUE(m_Scene.CreateCivil(&m_Entity)->m_Puppets.empty());
    EXPECT_EQ(m_Scene.GetCivil().size(), 2u);
    // The first instance refers to a local entity that dies when this test ends, before TearDown
    // runs, so the scene is cleared while that entity still exists.
    m_Scene.Clear();
    EXPECT_TRUE(m_Scene.GetCivil().empty());
}
