// The small generated city built in this process: its road grid, every building linked to a road at its door,
// its fill by immigration, its citizens taking the jobs and activities its buildings offer, and a map-layer
// command showing the city's population map over the view on the engine's null device.
#include "entBase.h"
#include "genModuleScript.h"
#include "genScriptFunction.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityGenerator.h"
#include "simCulture.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "simDemography.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simMapRenderCtrl.h"
#include "simRawSimulationMap.h"
#include "simRunWorld.h"
#include "srdRoadManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SimrunTownTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_MESSAGEBOX", "headless", 1);
        ASSERT_TRUE(m_Temp.Make("SimrunTown"));
        qscRuntime& runtime = qscInit();
        genModuleScript::RegisterScriptFunctions(runtime.m_Functions);
        const std::string data = VH_DATA_DIR;
        qkVString failed;
        genModuleScript::CompileBaseScriptFiles(runtime, data.c_str(), failed);
        ASSERT_TRUE(failed.empty()) << failed.front().c_str();
        ASSERT_TRUE(m_World.Start(data, m_Temp.Path()));
        m_Started = true;
        genScriptFunction::SetCodePure(true);
        simCityGenerator::BindNativeFormulas();
        simRunWorld::GetCity()->SeedRandom(1);
    }
    void TearDown() override
    {
        if (m_Started)
            m_World.Stop();
        qscShutdown();
        m_Temp.Remove();
    }
    // Frames of 16 ms until the city has stepped once.
    void Tick()
    {
        const int64_t clock = simRunWorld::GetCity()->GetStepClock();
        while (simRunWorld::GetCity()->GetStepClock() == clock)
        {
            m_GameModeTime += 16;
            m_World.Frame(m_GameModeTime, 1.0f);
        }
    }

    // Frames at that speed until the city's step clock has gone on by that many game milliseconds, or until the
    // city holds that many citizens.
    void RunUntil(int64_t milliseconds, float speed, int32_t citizens)
    {
        simCity* city = simRunWorld::GetCity();
        const int64_t end = city->GetStepClock() + milliseconds;
        while (city->GetStepClock() < end && city->GetCitizenCount() < citizens)
        {
            m_GameModeTime += 16;
            m_World.Frame(m_GameModeTime, speed);
        }
    }

    vhTempFolder m_Temp;
    simRunWorld m_World;
    bool m_Started = false;
    int64_t m_GameModeTime = 0;
};

TEST_F(SimrunTownTest, TheSmallCityStandsOnItsRoadsAndFillsByImmigration)
{
    uint32_t houses = 0;
    ASSERT_TRUE(simCityGenerator::HousesForSize("S", houses));
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(houses, lots, roads);
    std::vector<entBase*> placed;
    ASSERT_TRUE(simCityGenerator::PlaceRoads(roads));
    EXPECT_FALSE(srdRoadManager::Get()->GetSegments().empty());
    ASSERT_TRUE(simCityGenerator::Place(lots, &placed));
    ASSERT_EQ(placed.size(), lots.size());
    EXPECT_EQ(simCityGenerator::LinkToRoads(placed), placed.size());
    // Every building found a road along its own cell: none lies more than half a cell from its access point.
    for (const entBase* building : placed)
    {
        ASSERT_NE(building->GetRoadSegment(), nullptr);
        const P3f door = building->GetRoadLink().GetAccessPoint();
        const P3f at = building->GetPosition();
        EXPECT_LE(std::abs(door.x - at.x) + std::abs(door.y - at.y), simCityGenerator::SEGMENT / 2.0f + 1.0f);
    }
    const int32_t places = int32_t(houses * simCityGenerator::HOUSE_PLACES);
    EXPECT_EQ(simCityGenerator::FillByImmigration(places,
                                                  [this] {
                                                      Tick();
                                                      return true;
                                                  }),
              places);
}

TEST_F(SimrunTownTest, TheImmigrantsOfTheTinyCityTakeTheJobsOfItsWorkplaces)
{
    uint32_t houses = 0;
    ASSERT_TRUE(simCityGenerator::HousesForSize("tiny", houses));
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(houses, lots, roads);
    std::vector<entBase*> placed;
    ASSERT_TRUE(simCityGenerator::PlaceRoads(roads));
    ASSERT_TRUE(simCityGenerator::Place(lots, &placed));
    simCityGenerator::LinkToRoads(placed);
    // Every workplace owns a job component of its prototype's jobs, every activity building an activity
    // component, and the citizens reach them through the entities.
    const simCitizenHooks& hooks = simGetCitizenHooks();
    std::vector<entBase*> workplaces;
    for (size_t i = 0; i < lots.size(); ++i)
    {
        SCOPED_TRACE(lots[i].m_Prototype);
        if (lots[i].m_Kind == simCityGenerator::Kind::Workplace)
        {
            const simJobComponent* job = hooks.m_GetJobComponent(placed[i]);
            ASSERT_NE(job, nullptr);
            EXPECT_EQ(job->GetTotalJobs(), int32_t(simCityGenerator::JOBS_PER_WORKPLACE));
        }
        // Services, activity and training buildings offer jobs too.
        if (hooks.m_GetJobComponent(placed[i]) != nullptr)
            workplaces.push_back(placed[i]);
        if (lots[i].m_Kind == simCityGenerator::Kind::Activity)
        {
            EXPECT_NE(hooks.m_GetActivityComponent(placed[i]), nullptr);
        }
        if (lots[i].m_Kind == simCityGenerator::Kind::House)
        {
            EXPECT_EQ(hooks.m_GetJobComponent(placed[i]), nullptr);
        }
    }
    ASSERT_FALSE(workplaces.empty());
    const int32_t places = int32_t(houses * simCityGenerator::HOUSE_PLACES);
    ASSERT_EQ(simCityGenerator::FillByImmigration(places,
                                                  [this] {
                                                      Tick();
                                                      return true;
                                                  }),
              places);
    // The job pass runs on the scheduler: within a game month some immigrants work.
    int32_t workers = 0;
    for (int32_t tick = 0; tick < 600 && workers == 0; ++tick)
    {
        Tick();
        workers = 0;
        for (entBase* workplace : workplaces)
            workers += int32_t(hooks.m_GetJobComponent(workplace)->GetWorkers().size());
    }
    EXPECT_GT(workers, 0);
    // Each worker's job is a placed workplace that lists it, and the counts of the city agree.
    int32_t employed = 0;
    for (simCitoyen* citizen : simCitoyenManager::Get()->GetCitizenList())
    {
        if (!citizen->HasJob())
            continue;
        ++employed;
        const simJobComponent* job = hooks.m_GetJobComponent(citizen->GetJob());
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(job->HasWorker(citizen));
    }
    EXPECT_EQ(employed, workers);
    EXPECT_LT(simCountJobless(), int32_t(simCitoyenManager::Get()->GetCitizenList().size()));
}

// The done-when run: nothing calls an arrival by hand. The births alone bring citizens while the cultures' clocks
// are stopped; then the clocks alone, at the demography's rates, fill the rest of the town.
TEST_F(SimrunTownTest, TheTinyCityFillsOnItsOwnClocksByBirthsThenByImmigration)
{
    uint32_t houses = 0;
    ASSERT_TRUE(simCityGenerator::HousesForSize("tiny", houses));
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(houses, lots, roads);
    std::vector<entBase*> placed;
    ASSERT_TRUE(simCityGenerator::PlaceRoads(roads));
    ASSERT_TRUE(simCityGenerator::Place(lots, &placed));
    simCityGenerator::LinkToRoads(placed);
    simCity* city = simRunWorld::GetCity();
    simDemography* demography = simDemography::Get();
    simCultureManager* cultures = simCultureManager::Get();
    ASSERT_NE(demography, nullptr);
    ASSERT_TRUE(cultures != nullptr && cultures->IsReady());
    const int32_t places = int32_t(houses * simCityGenerator::HOUSE_PLACES);
    Tick();
    ASSERT_EQ(city->GetCitizenCount(), 0);

    // Births: a birth rate high enough for one every few game seconds, the cultures' clocks stopped.
    for (simCultureState* state : cultures->states)
        state->threshold = INFINITY;
    demography->BirthRate = 100.0f;
    demography->TimerBirthMax = 1.0f;
    demography->BirthTimer = 0.0f;
    const uint32_t birthsBefore = demography->m_Births;
    RunUntil(60 * 1000, 10.0f, places / 2);
    const int32_t byBirths = city->GetCitizenCount();
    EXPECT_GT(demography->m_Births, birthsBefore);
    EXPECT_GT(byBirths, 0) << "the births brought nobody";

    // Immigration: no more births; the clocks of the six cultures (AllAm, LowLife and Fringe at the demography's
    // general rate, Suits, Preppy and Bobos at their own once started) and the two culture-less streams run at
    // their rates. A citizen without a job is not satisfied and leaves, and a workplace has jobs for every
    // culture, so the city fills only when every culture comes.
    demography->BirthRate = 0.0f;
    demography->TimerBirthMax = INFINITY;
    demography->ImmigRatePoor = 3600.0f;
    demography->ImmigRateSuits = 3600.0f;
    demography->ImmigRatePreppy = 3600.0f;
    demography->ImmigRateBobos = 3600.0f;
    for (int32_t culture : {simCULTURE_SUITS, simCULTURE_PREPPY, simCULTURE_BOBOS})
        demography->m_ImmigrationStarted[culture] = true;
    for (simCultureState* state : cultures->states)
    {
        state->counter = 0.0f;
        state->threshold = 1.0f;
    }
    const uint32_t birthsAtFill = demography->m_Births;
    RunUntil(600 * 1000, 10.0f, places);
    // One frame may bring several arrivals, and the houses have room for more than the places the plan counts.
    EXPECT_GE(city->GetCitizenCount(), places) << "the clocks filled " << city->GetCitizenCount() - byBirths;
    EXPECT_EQ(demography->m_Births, birthsAtFill);
    int32_t poor = 0;
    for (int32_t culture : {simCULTURE_ALLAM, simCULTURE_LOWLIFE, simCULTURE_FRINGE})
        poor += simCountCitizensOfCulture(culture) > 0 ? 1 : 0;
    EXPECT_GE(poor, 2) << "the clocks of several cultures brought citizens";
}

qgTextureDx* s_ShownMap = nullptr;

// The debug command of the population map, run over the filled tiny city with the engine on its null device:
// the map's texture is made from the cells the city's houses painted, handed to the ground's map display, and
// the render control lays it over the view in one draw.
TEST_F(SimrunTownTest, ALayerCommandShowsThePopulationOfTheTinyCityOverTheViewOnTheNullDevice)
{
    uint32_t houses = 0;
    ASSERT_TRUE(simCityGenerator::HousesForSize("tiny", houses));
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(houses, lots, roads);
    ASSERT_TRUE(simCityGenerator::PlaceRoads(roads));
    std::vector<entBase*> placed;
    ASSERT_TRUE(simCityGenerator::Place(lots, &placed));
    simCityGenerator::LinkToRoads(placed);
    const int32_t places = int32_t(houses * simCityGenerator::HOUSE_PLACES);
    ASSERT_EQ(simCityGenerator::FillByImmigration(places,
                                                  [this] {
                                                      Tick();
                                                      return true;
                                                  }),
              places);
    simMapManagerModule* maps = simMapManagerModule::Get();
    ASSERT_NE(maps, nullptr);
    uint32_t command = simMapManagerModule::GetLayerCommandCount();
    for (uint32_t i = 0; i < simMapManagerModule::GetLayerCommandCount(); ++i)
        if (std::string(simMapManagerModule::GetLayerCommandName(i)) == "MAP_POPULATION")
            command = i;
    ASSERT_LT(command, simMapManagerModule::GetLayerCommandCount());
    const int32_t id = simMapManagerModule::GetLayerCommandId(command);
    const simRawSimulationMap* population = maps->FindMapById(id);
    ASSERT_NE(population, nullptr);
    // The layers are computed on the scheduler: within a game month the houses have painted theirs.
    auto painted = [population] {
        uint32_t cells = 0;
        for (int16_t cell : population->GetCells())
            cells += cell != 0;
        return cells;
    };
    for (int32_t tick = 0; tick < 600 && painted() == 0; ++tick)
        Tick();
    ASSERT_GT(painted(), 0u);

    // The world's engine, started on the null device as a headless game starts it.
    qgEngineDx* engine = qgEngineDx::Get();
    ASSERT_NE(engine, nullptr);
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    const auto kept = simGetMapHooks().m_ShowMapTexture.GetErased();
    simGetMapHooks().m_ShowMapTexture = [](qgTextureDx* texture) { s_ShownMap = texture; };
    s_ShownMap = nullptr;
    simMapManagerModule::RunLayerCommand(id);
    maps->RefreshDisplay();
    EXPECT_EQ(maps->GetShownMap(), population);
    const boost::shared_ptr<qgTextureDx>& texture = maps->GetLayerTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(s_ShownMap, texture.get()) << "the map is shown on the ground";
    EXPECT_EQ(texture->GetWidth(), population->GetWidth());
    // One pixel a cell: the painted cells show, and no other (a cell too faint for an alpha step stays clear).
    EXPECT_EQ(maps->GetSurface().size(), population->GetCells().size());
    uint32_t lit = 0;
    for (uint32_t pixel : maps->GetSurface())
        lit += (pixel >> 24) != 0;
    EXPECT_GT(lit, 0u);
    EXPECT_LE(lit, painted());

    simMapRenderCtrl control;
    ASSERT_TRUE(control.Init());
    pfRenderDevice& device = engine->GetDevice();
    device.RecordCalls(true);
    ASSERT_TRUE(control.DrawLayer(texture.get()));
    uint32_t draws = 0;
    for (const pfDeviceCall& call : device.GetCalls())
        draws += call.m_Kind == pfDeviceCall::Draw;
    EXPECT_EQ(draws, 1u);
    EXPECT_EQ(device.GetTexture(0), texture->GetD3DTexture());
    control.Shutdown();
    maps->HideMap();
    simGetMapHooks().m_ShowMapTexture.SetErased(kept);
    // The world's stop lets the maps' textures go before the engine whose device made them.
}

} // namespace
