// Tests of the fires and the helicopters in a small city: a conflict sets a house on fire and firemen put it out,
// the same city run twice gives the same state hash at every step, and ragged frames give the same city.
#include "cSimParameters.h"
#include "entBuilding.h"
#include "entFireLink.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "simCity.h"
#include "simIncendieModule.h"
#include "simMapManagerModule.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a run saw: the state hash after every step, and when the house burnt and was put out.
struct CityRun
{
    std::vector<uint32_t> m_Hashes;
    int32_t m_FirstFire = -1;
    int32_t m_PutOut = -1;
    int32_t m_FiremenSent = 0;
    bool m_FiresHashed = false;
    bool m_HelicoptersHashed = false;
};

} // namespace

class entHelicoFireCityTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        entFireLink::Fill();
        entGetSimulationHooks().m_GetStepTime = [] {
            const simCity* city = simCity::Get();
            return city != nullptr ? uint64_t(city->GetStepClock()) : uint64_t(0);
        };
        // Houses pass the gunfight only with a media helicopter over them.
        entGetSimulationHooks().m_HasMediaHelicoOver = [](const entBase*) { return true; };
        static int s_Emitter = 0;
        entGetInterfaceHooks().m_TakeFireEmitter = [](entBase*, float) -> void* { return &s_Emitter; };
    }
    void TearDown() override
    {
        m_Manager.Reset();
        entFireLink::Empty();
        entWorldTest::TearDown();
    }

    // A city of a house in open conflict, two neighbours and a firemen base, stepped `steps` times: through the
    // city's update with frames of `frame` ms of play time, or straight through its steps when frame is 0. The
    // scheduler's fire update runs every tenth step.
    CityRun Play(int32_t steps, int64_t frame)
    {
        CityRun run;
        m_Manager.Reset();
        simCity city;
        // A city seeds its stream from the session's start time: runs compared with each other take one seed, or
        // two runs on either side of a second's change would differ.
        city.SeedRandom(20261218u);
        cSimParameters& parameters = *city.GetParameters();
        parameters.SetFloat("SIM/TimeOnYear", 720.0f);
        parameters.SetFloat("Conflict/ConflictBorneMin", -100.0f);
        parameters.SetFloat("Conflict/ConflictBorneMax", 100.0f);
        parameters.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
        parameters.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
        parameters.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
        parameters.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
        simMapManagerModule maps(nullptr);
        simIncendieModule fires(nullptr);
        entHelicoModule helicopters(nullptr);
        fires.SetRandomSeed(99);
        entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 0.0f, 0.0f));
        house->AddOccupant(reinterpret_cast<simCitoyen*>(uintptr_t(0x10)), true);
        house->SetConflictValue(-5.0f, false);
        Make(entCLASS_BUILDING, "villa", 0, 4000.0f, 0.0f);
        Make(entCLASS_BUILDING, "school", 0, -4000.0f, 3000.0f);
        entBuilding* base = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "temple", 0, 8000.0f, 8000.0f));
        entHelicoInst* firemen = helicopters.AddHelico(entHelicoInst::KIND_FIREMEN, base);
        base->SetHelico(firemen);
        bool wasBurning = false;
        int64_t play = 0;
        for (int32_t step = 0; step < steps; ++step)
        {
            const uint32_t before = city.m_FrameCounter;
            if (frame == 0)
                city.Step(simCity::STEP_PERIOD);
            else
                while (city.m_FrameCounter == before)
                {
                    play += frame;
                    city.Update(play, 1.0f, false);
                }
            if (step % 10 == 0)
                fires.UpdateFires();
            m_Manager.ProcessDestructions();
            run.m_Hashes.push_back(city.ComputeStateHash());
            if (house->IsBurning() && run.m_FirstFire < 0)
                run.m_FirstFire = step;
            if (wasBurning && !house->IsBurning() && run.m_PutOut < 0)
                run.m_PutOut = step;
            wasBurning = house->IsBurning();
        }
        run.m_FiremenSent = helicopters.GetFiremenInterventions().GetRunningCount();
        run.m_FiresHashed = city.GetStateHashParts().IsRegistered(simIncendieModule::HASH_PART);
        run.m_HelicoptersHashed = city.GetStateHashParts().IsRegistered(entHelicoModule::HASH_PART);
        helicopters.Reset();
        m_Manager.Reset();
        return run;
    }

    vhKeptHooks m_Kept;
};

TEST_F(entHelicoFireCityTest, AConflictSetsAHouseOnFireAndFiremenPutItOut)
{
    const CityRun run = Play(150, 0);
    EXPECT_EQ(run.m_FirstFire, 0) << "the first fire update lights the house in open conflict";
    EXPECT_GE(run.m_FiremenSent, 1);
    // Sent at the first dispatch after 3000 ms, a short flight, then a stay of 10 s.
    EXPECT_GT(run.m_PutOut, 60);
    EXPECT_LT(run.m_PutOut, 100);
    EXPECT_TRUE(run.m_FiresHashed);
    EXPECT_TRUE(run.m_HelicoptersHashed);
}

TEST_F(entHelicoFireCityTest, TheSameCityRunTwiceHasTheSameStateHashAtEveryStep)
{
    const CityRun first = Play(120, 0);
    const CityRun second = Play(120, 0);
    ASSERT_EQ(first.m_Hashes.size(), second.m_Hashes.size());
    for (size_t i = 0; i < first.m_Hashes.size(); ++i)
        ASSERT_EQ(first.m_Hashes[i], second.m_Hashes[i]) << "step " << i;
    EXPECT_NE(first.m_Hashes.front(), first.m_Hashes.back()) << "the fire and the flight change the city";
}

TEST_F(entHelicoFireCityTest, FramesOfSixteenAndThirtyThreeMillisecondsGiveTheSameFiresAndFlights)
{
    const CityRun sixteen = Play(120, 16);
    const CityRun thirtyThree = Play(120, 33);
    EXPECT_EQ(sixteen.m_Hashes, thirtyThree.m_Hashes);
    EXPECT_EQ(sixteen.m_PutOut, thirtyThree.m_PutOut);
    EXPECT_EQ(sixteen.m_FirstFire, thirtyThree.m_FirstFire);
    EXPECT_GT(sixteen.m_PutOut, 0);
}
