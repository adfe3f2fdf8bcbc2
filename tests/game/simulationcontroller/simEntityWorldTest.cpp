// Tests of the simulation and the entities in one headless world: the entities' culture and group entries answer
// from the culture manager, the town settings and the revaluation groups, and are emptied when the world stops.
#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entConstructionManager.h"
#include "entController.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "entWorker.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "genScriptFunction.h"
#include "gmoGameModeController.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCityVar.h"
#include "simCultureManager.h"
#include "simGroupManager.h"
#include "simSimulationController.h"
#include "smoMobilierManager.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace {

// The game's prototype, game-mode, simulation and entity controllers over a data folder holding the sample
// cultures and town settings and one house design of four places.
class simEntityWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("simEntityWorld"));
        const std::filesystem::path root = m_Temp.Path();
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "DATA" / "system");
        for (const char* name : {"cultures.ini", "town.ini"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "system" / name,
                                       root / "DATA" / "system" / name);
        const std::filesystem::path design = root / "DATA" / "DESIGN" / "Building" / "vhtest_home.xml";
        std::filesystem::create_directories(design.parent_path());
        std::ofstream(design, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<PrototypeNameKey>vhtest_home</PrototypeNameKey>\n"
               "<ENTITY><EntityClassName>entStanding</EntityClassName></ENTITY>\n"
               "<SIM><MaxCitoyen>4</MaxCitoyen><Level>0</Level><DamagePoints>100</DamagePoints></SIM>\n";
        // A workplace of two Suits jobs, and a city hall with the same jobs.
        for (const auto& [name, hall] : {std::pair{"vhtest_shop", 0}, std::pair{"vhtest_hall", 1}})
            std::ofstream(design.parent_path() / (std::string(name) + ".xml"), std::ios::binary)
                << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<PrototypeNameKey>" << name
                << "</PrototypeNameKey>\n<ENTITY><EntityClassName>entWorker</EntityClassName>"
                   "<TransmitterJob>1</TransmitterJob><CityHall>"
                << hall
                << "</CityHall></ENTITY>\n<SIM><DamagePoints>100</DamagePoints><SimTransmitterJob><TotalJob>2</"
                   "TotalJob>"
                   "<JobCulture_SUITS>2</JobCulture_SUITS></SimTransmitterJob></SIM>\n";
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(root / "bin");
        m_KeptHooks = std::make_unique<vhKeptHooks>();
        qpPropertyManager* properties = qpPropertyManager::Start(true);
        ASSERT_NE(properties, nullptr);
        properties->RegisterValueTypes();
        proPrototype::GetPropertyTable();
        // The culture manager finds cultures.ini through the virtual file table, as the program's mount does.
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        table->AddFolder(qkString("../DATA"));
        fwkSetGlobalSettings(&m_Settings);
        wdProgramHooks& program = wdGetProgramHooks();
        for (auto& maker : program.m_CreateController)
            maker = nullptr;
        proPrototypeController::Register();
        srdFillBridgePatternHooks();
        gmoGameModeController::Register();
        simSimulationController::Register();
        entController::Register();
        program.m_CreateRoadManager = [](wdControllerBase* c) -> wdModuleBase* { return new srdRoadManager(c); };
        program.m_CreateStreetFurniture = [](wdControllerBase* c) -> wdModuleBase* {
            return new smoMobilierManager(c);
        };
        qgEngineDx::Create();
        m_World = std::make_unique<fvWorldInstance>();
        m_World->Ignite();
        m_World->PostIgnite();
        m_Started = true;
    }
    void TearDown() override
    {
        Stop();
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        m_KeptHooks.reset();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }
    void Stop()
    {
        if (!m_Started)
            return;
        m_Started = false;
        if (entManager::Get() != nullptr)
            entManager::Get()->DeleteAll();
        m_World->Shutdown();
        m_World.reset();
        qgEngineDx::Destroy();
        fwkSetGlobalSettings(nullptr);
    }

    // A house of the design, owned by player 0, placed in the world as a placement places it.
    static entStanding* PlaceHouse() { return static_cast<entStanding*>(Place(entCLASS_STANDING, "vhtest_home")); }
    static entBase* Place(uint32_t classId, const char* prototype)
    {
        const entBase* exemplar = entClassRegister::Get()->FindByClassID(classId);
        if (exemplar == nullptr || proFindPrototype(prototype) == nullptr)
            return nullptr;
        entBase* entity = exemplar->CreateInstance();
        entity->SetPlayerID(0);
        entity->SetPrototype(proFindPrototype(prototype), true);
        entity->CreateGraphicAndNotify(0);
        entManager::Get()->GetIdRegister()->AssignEntityId(entity);
        entManager::Get()->AddEntity(entity);
        return entity;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    std::unique_ptr<vhKeptHooks> m_KeptHooks;
    qkINI m_Settings;
    std::unique_ptr<fvWorldInstance> m_World;
    bool m_Started = false;
};

TEST_F(simEntityWorldTest, AHouseJoinsItsGroupAndTakesANewcomerOfItsCulture)
{
    ASSERT_NE(simCultureManager::Get(), nullptr);
    ASSERT_TRUE(simCultureManager::Get()->IsReady());
    ASSERT_NE(simGroupManager::Get(), nullptr);
    ASSERT_NE(entManager::Get(), nullptr);
    simCitoyenManager* citizens = simCitoyenManager::Get();
    ASSERT_NE(citizens, nullptr);

    // The entries answer from the sample cultures (Suits: purchasing power 1.6, friends Preppy and Bobos) and
    // the town settings (Suits stay at 40).
    entSimulationHooks& sim = entGetSimulationHooks();
    EXPECT_FLOAT_EQ(sim.m_GetCultureStrength(simCULTURE_SUITS), 1.6f);
    EXPECT_FLOAT_EQ(sim.m_GetCultureStrength(7), 0.0f);
    EXPECT_FLOAT_EQ(sim.m_GetCultureMinSatisfaction(simCULTURE_SUITS), 40.0f);
    EXPECT_TRUE(sim.m_CultureAccepts(simCULTURE_SUITS, simCULTURE_SUITS));
    EXPECT_TRUE(sim.m_CultureAccepts(simCULTURE_SUITS, simCULTURE_PREPPY));
    EXPECT_FALSE(sim.m_CultureAccepts(simCULTURE_SUITS, simCULTURE_LOWLIFE));
    EXPECT_FALSE(sim.m_CultureAccepts(-1, simCULTURE_SUITS));

    // The house placed joins a housing group with its four places.
    entStanding* house = PlaceHouse();
    ASSERT_NE(house, nullptr);
    const int32_t group = simGroupManager::Get()->GetBuildingGroup(house);
    ASSERT_GE(group, 0);
    const simRevaluationGroup* members =
        simGroupManager::Get()->GetGroup(simGroupManager::FAMILY_HOUSE, static_cast<uint32_t>(group));
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->buildings.size(), 1u);
    EXPECT_EQ(members->buildings[0], house);

    // A first Suits resident gives the house its culture; a Suits newcomer is taken when the house satisfies
    // it up to the culture's stay threshold, and refused below it.
    simCitoyen* first = citizens->CreateCitizen(simCULTURE_SUITS);
    citizens->AddCitizen(first);
    house->AddOccupant(first, false);
    ASSERT_EQ(house->GetCulture(), simCULTURE_SUITS);
    simCitoyen* newcomer = citizens->CreateCitizen(simCULTURE_SUITS);
    citizens->AddCitizen(newcomer);
    const struct
    {
        float m_Satisfaction;
        bool m_Taken;
    } cases[] = {{50.0f, true}, {40.0f, true}, {39.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Satisfaction);
        house->SetCultureSatisfaction(simCULTURE_SUITS, c.m_Satisfaction);
        float satisfaction = -1.0f;
        entStanding::Decision decision;
        EXPECT_EQ(house->IsAGoodCandidate(newcomer, satisfaction, decision), c.m_Taken);
        EXPECT_EQ(decision.m_Accepted, c.m_Taken);
    }

    // Taken out of the world, the house leaves its group (it stays in the list of all, which the stop deletes).
    entManager::Get()->RemoveEntity(house, false);
    EXPECT_LT(simGroupManager::Get()->GetBuildingGroup(house), 0);
    EXPECT_TRUE(members->buildings.empty());

    // The world stopped, the entries are empty again.
    Stop();
    EXPECT_FALSE(sim.m_CultureAccepts.IsFilled());
    EXPECT_FALSE(sim.m_GroupAddEntity.IsFilled());
    EXPECT_FALSE(sim.m_GetCultureStrength.IsFilled());
}

// The city's monthly removal of long-empty workplaces and its city level run on the entities: a workplace empty
// for longer than SIM/DurationEmptyBuildingDestroy years (on the step clock) is demolished, one empty for exactly
// that long is not yet, a city hall never is; the level follows the houses' levels.
TEST_F(simEntityWorldTest, TheMonthlyRemovalAndTheCityLevelRunOnTheEntities)
{
    simCity* city = simCity::Get();
    ASSERT_NE(city, nullptr);
    ASSERT_NE(cSimParameters::Get(), nullptr);
    cSimParameters::Get()->m_TimeOnYear = 720.0f;
    cSimParameters::Get()->m_DurationEmptyBuildingDestroy = 1.0f;
    const int64_t year = 720 * 1000;

    city->m_StepClock = 1000;
    entBase* shop = Place(entCLASS_WORKER, "vhtest_shop");
    entBase* hall = Place(entCLASS_WORKER, "vhtest_hall");
    entBase* busy = Place(entCLASS_WORKER, "vhtest_shop");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(busy, nullptr);
    ASSERT_NE(shop->GetJobRecord(), nullptr);
    EXPECT_EQ(shop->GetNoWorkerSince(), 1000u);
    EXPECT_EQ(hall->GetNoWorkerSince(), 1000u);

    // A worker keeps the third workplace out of it; when it leaves, the empty time starts at the step clock's now.
    simCitoyenManager* citizens = simCitoyenManager::Get();
    ASSERT_NE(citizens, nullptr);
    simCitoyen* worker = citizens->CreateCitizen(simCULTURE_SUITS);
    citizens->AddCitizen(worker);
    ASSERT_TRUE(busy->GetJobRecord()->AddWorker(worker));
    simGetCitizenHooks().m_RefreshAppearance(busy);
    EXPECT_EQ(busy->GetNoWorkerSince(), ~uint64_t{0});

    qkVector<simWorkplaceState> listed;
    simGetCityHooks().m_ListWorkplaces(listed);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].m_Entity, shop);
    EXPECT_TRUE(listed[0].m_HasJobAndPrototype);
    EXPECT_FALSE(listed[0].m_IsCityHall);
    EXPECT_EQ(listed[0].m_EmptySince, 1000);
    EXPECT_TRUE(listed[1].m_IsCityHall);
    EXPECT_EQ(listed[2].m_EmptySince, -1);

    const struct
    {
        int64_t m_Clock;
        bool m_ShopGone;
    } months[] = {{1000 + year / 2, false}, {1000 + year, false}, {1000 + year + 1000, true}};
    for (const auto& month : months)
    {
        SCOPED_TRACE(month.m_Clock);
        city->m_StepClock = month.m_Clock;
        city->DemolishEmptyWorkplaces();
        EXPECT_EQ(shop->IsRemoving(), month.m_ShopGone);
        EXPECT_FALSE(hall->IsRemoving());
        EXPECT_FALSE(busy->IsRemoving());
    }

    // The worker leaves: a year and a second later the workplace goes too.
    busy->GetJobRecord()->RemoveWorker(worker);
    simGetCitizenHooks().m_RefreshAppearance(busy);
    EXPECT_EQ(busy->GetNoWorkerSince(), uint64_t(1000 + year + 1000));
    city->m_StepClock = 1000 + 2 * year + 1000;
    city->DemolishEmptyWorkplaces();
    EXPECT_FALSE(busy->IsRemoving());
    city->m_StepClock += 1000;
    city->DemolishEmptyWorkplaces();
    EXPECT_TRUE(busy->IsRemoving());
    EXPECT_FALSE(hall->IsRemoving());

    // The level: three houses of level 0 and one of level 2. At the kept percentage p, the level is one above
    // the highest level at which the houses from there up outnumber p percent of them.
    entStanding* houses[4] = {PlaceHouse(), PlaceHouse(), PlaceHouse(), PlaceHouse()};
    for (entStanding* house : houses)
        ASSERT_NE(house, nullptr);
    houses[3]->SetHouseLevel(2);
    ASSERT_NE(city->GetCityVar(), nullptr);
    const struct
    {
        int32_t m_Percentile;
        int32_t m_Level;
    } levels[] = {{0, 3}, {20, 3}, {25, 1}, {50, 1}, {99, 1}, {100, 0}};
    for (const auto& row : levels)
    {
        SCOPED_TRACE(row.m_Percentile);
        city->GetCityVar()->m_LevelPercentile = row.m_Percentile;
        city->UpdateCityLevel(1);
        EXPECT_EQ(city->m_CityLevel, row.m_Level);
    }
    // A house being demolished counts no more.
    houses[3]->CreateConstruction();
    city->GetCityVar()->m_LevelPercentile = 0;
    city->UpdateCityLevel(1);
    EXPECT_EQ(city->m_CityLevel, 1);
}

// The cultural-peace penalties of a culture are shared by its houses, each taking its share off its peace; the
// penalties are spent after. The top-standing cheat gives every house the highest peace when it is set.
TEST_F(simEntityWorldTest, ThePeacePenaltiesAreSharedByTheHousesOfTheirCulture)
{
    simCity* city = simCity::Get();
    ASSERT_NE(city, nullptr);
    const cSimParameters* parameters = cSimParameters::Get();
    ASSERT_NE(parameters, nullptr);
    simCitoyenManager* citizens = simCitoyenManager::Get();
    ASSERT_NE(citizens, nullptr);
    const int32_t cultures[] = {simCULTURE_SUITS, simCULTURE_SUITS, simCULTURE_PREPPY, -1};
    entStanding* houses[4] = {};
    for (int32_t i = 0; i < 4; ++i)
    {
        houses[i] = PlaceHouse();
        ASSERT_NE(houses[i], nullptr);
        if (cultures[i] >= 0)
        {
            simCitoyen* resident = citizens->CreateCitizen(cultures[i]);
            citizens->AddCitizen(resident);
            houses[i]->AddOccupant(resident, false);
        }
        ASSERT_EQ(houses[i]->GetCulture(), cultures[i]);
        houses[i]->SetConflictValue(parameters->m_ConflictBorneMax, false);
    }

    city->AddSocialPeaceMalus(simCULTURE_SUITS, 12.0f);
    city->AddSocialPeaceMalus(simCULTURE_SUITS, 8.0f);
    city->AddSocialPeaceMalus(simCULTURE_BOBOS, 5.0f);
    city->DispatchSocialPeaceMalus();
    const float max = parameters->m_ConflictBorneMax;
    EXPECT_FLOAT_EQ(houses[0]->GetConflictValue(), max - 10.0f);
    EXPECT_FLOAT_EQ(houses[1]->GetConflictValue(), max - 10.0f);
    EXPECT_FLOAT_EQ(houses[2]->GetConflictValue(), max);
    EXPECT_FLOAT_EQ(houses[3]->GetConflictValue(), max);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        EXPECT_EQ(city->m_SocialPeaceMalus[c], 0.0f) << c;
    // Spent: a second dispatch changes nothing.
    city->DispatchSocialPeaceMalus();
    EXPECT_FLOAT_EQ(houses[0]->GetConflictValue(), max - 10.0f);

    // Set, the flag gives every house the highest peace; cleared, it leaves the peace as it is.
    ASSERT_FALSE(city->IsTopStanding());
    city->ToggleTopStanding();
    for (entStanding* house : houses)
        EXPECT_FLOAT_EQ(house->GetConflictValue(), max);
    city->ToggleTopStanding();
    EXPECT_FALSE(city->IsTopStanding());
    houses[2]->SetConflictValue(max - 5.0f, false);
    EXPECT_FLOAT_EQ(houses[2]->GetConflictValue(), max - 5.0f);
}

// The controller's debug commands, run by category and label as their menu items run them, on a house and a
// workplace of the world: each changes what it names, and an unknown label runs nothing.
TEST_F(simEntityWorldTest, TheDebugCommandsActOnTheWorld)
{
    simCity* city = simCity::Get();
    ASSERT_NE(city, nullptr);
    city->m_StepClock = 1000;
    entStanding* house = PlaceHouse();
    entBase* shop = Place(entCLASS_WORKER, "vhtest_shop");
    ASSERT_NE(house, nullptr);
    ASSERT_NE(shop, nullptr);
    entManager* manager = entManager::Get();
    simCitoyenManager* citizens = simCitoyenManager::Get();
    entConstructionManager* construction = entConstructionManager::Get();
    ASSERT_NE(citizens, nullptr);
    ASSERT_NE(construction, nullptr);
    entGetInterfaceHooks().m_GetSelectedEntity = [] {
        return entManager::Get()->GetList(entLIST_WORKPLACES).empty()
                   ? nullptr
                   : entManager::Get()->GetList(entLIST_WORKPLACES)[0];
    };
    uint32_t guid = 0;
    const struct
    {
        const char* m_Category;
        const char* m_Label;
        std::function<bool()> m_Done;
    } commands[] = {
        {"Script-Code", "SwapToPureCode", [] { return genScriptFunction::IsCodePure(); }},
        {"Script-Code", "SwapToPureScript", [] { return !genScriptFunction::IsCodePure(); }},
        {"Show-Infos", "ShowDebugInfo", [&] { return manager->m_ShowDebugInfo; }},
        {"General Debug", "ViewDumpCitoyen", [&] { return manager->m_ViewDumpCitoyen; }},
        {"General Cheats", "Speed Construction", [&] { return construction->IsInstant(); }},
        {"General Cheats", "Speed Construction", [&] { return !construction->IsInstant(); }},
        {"Patch-Citoyens", "BlocCitizen citoyen.ini", [&] { return citizens->m_BlockCitizens; }},
        {"Patch-Citoyens", "BlocCitizen citoyen.ini", [&] { return !citizens->m_BlockCitizens; }},
        {"Reset Game", "RestoreToDay", [&] { return std::fabs(city->GetTimeInYears() - 0.46f) < 1e-4f; }},
        {"General Debug", "StartFireOnSelection", [&] { return static_cast<entBuilding*>(shop)->IsBurning(); }},
        {"General Debug", "StopFireOnSelection", [&] { return !static_cast<entBuilding*>(shop)->IsBurning(); }},
        // The house takes newcomers of the first culture it admits (Suits) as far as it has room: after the
        // first one its new look is being built, and it takes no more until then.
        {"Patch-Citoyens", "FillCitoyens",
         [&] { return house->GetOccupantCount() >= 1 && house->GetCulture() == simCULTURE_SUITS; }},
        {"Patch-Citoyens", "RandomizeSatisfaction",
         [&] {
             for (const simCitoyen* resident : house->GetOccupants())
             {
                 const float satisfaction = resident->GetSatisfaction();
                 if (satisfaction < 0.0f || satisfaction > 99.0f || satisfaction != std::floor(satisfaction))
                     return false;
             }
             guid = house->GetOccupants()[0]->GetGuid();
             return true;
         }},
        {"Reset Game", "Reassign Guid Citoyen", [&] { return house->GetOccupants()[0]->GetGuid() != guid; }},
        {"Reset Game", "RelockConstruct", [] { return true; }},
        {"General Cheats", "Unlock All Districts", [] { return true; }},
        {"Building Customization", "Rebuild", [&] { return house->GetPrototype() == proFindPrototype("vhtest_home"); }},
        {"Patch-Buildings/Roads", "DestroyIndustries", [&] { return shop->IsRemoving() && !house->IsRemoving(); }},
        {"Patch-Buildings/Roads", "DestroyStanding", [&] { return house->IsRemoving(); }},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.m_Label);
        ASSERT_TRUE(simSimulationController::RunDebugCommand(command.m_Category, command.m_Label));
        EXPECT_TRUE(command.m_Done());
    }
    EXPECT_FALSE(simSimulationController::RunDebugCommand("Script-Code", "NoSuchCommand"));
    EXPECT_FALSE(simGetCityHooks().m_RunEntityDebugCommand("NoSuchCommand"));
    genScriptFunction::SetCodePure(false);
}

} // namespace
