// Tests of the simulation and the entities in one headless world: the entities' culture and group entries answer
// from the culture manager, the town settings and the revaluation groups, and are emptied when the world stops.
#include "cVirtualTable.h"
#include "entBase.h"
#include "entClassRegister.h"
#include "entController.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "gmoGameModeController.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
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

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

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
               "<SIM><MaxCitoyen>4</MaxCitoyen><Level>0</Level></SIM>\n";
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
    static entStanding* PlaceHouse()
    {
        const entBase* exemplar = entClassRegister::Get()->FindByClassID(entCLASS_STANDING);
        if (exemplar == nullptr || proFindPrototype("vhtest_home") == nullptr)
            return nullptr;
        entStanding* house = static_cast<entStanding*>(exemplar->CreateInstance());
        house->SetPlayerID(0);
        house->SetPrototype(proFindPrototype("vhtest_home"), true);
        house->CreateGraphicAndNotify(0);
        entManager::Get()->GetIdRegister()->AssignEntityId(house);
        entManager::Get()->AddEntity(house);
        return house;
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

} // namespace
