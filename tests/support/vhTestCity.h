// vhTestCity: a small city for tests: road blocks of sample houses, workplaces and services in a headless world.
#pragma once

#include "entBase.h"
#include "entClassRegister.h"
#include "entManager.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "gmoGameModeController.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "simSimulationController.h"
#include "smoMobilierManager.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdProgramHooks.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// The city is sized by its number of houses: one workplace for every four houses and one service for every eight
// (at least one of each), laid out on lots of 2000 units in blocks of two rows of four lots, the blocks in a
// square grid with a road of 1000 units around each. The world is the game's own, headless: the real prototype,
// game-mode and simulation controllers over designs written into a temporary data folder, in game state 13.
// Later parts of the simulation take their buildings from it; the roads are listed for the road network to
// build once it exists.
class vhTestCity
{
public:
    enum class Kind
    {
        House,
        Workplace,
        Service,
    };
    struct Lot
    {
        Kind m_Kind;
        std::string m_Prototype;
        float m_X;
        float m_Y;
    };
    struct Road
    {
        float m_X0, m_Y0, m_X1, m_Y1;
    };

    static constexpr float LOT_SIZE = 2000.0f;
    static constexpr float ROAD_WIDTH = 1000.0f;
    static constexpr uint32_t LOTS_PER_BLOCK = 8;

    static uint32_t WorkplacesFor(uint32_t houses) { return houses == 0 ? 0 : (houses + 3) / 4; }
    static uint32_t ServicesFor(uint32_t houses) { return houses == 0 ? 0 : (houses + 7) / 8; }

    // The lots and roads of a city of that many houses: houses first, then workplaces, then services, block by
    // block; each block is bounded by four roads.
    static void Plan(uint32_t houses, std::vector<Lot>& lots, std::vector<Road>& roads)
    {
        lots.clear();
        roads.clear();
        const uint32_t counts[3] = {houses, WorkplacesFor(houses), ServicesFor(houses)};
        const char* const names[3] = {"vhtest_house", "vhtest_workplace", "vhtest_service"};
        const uint32_t total = counts[0] + counts[1] + counts[2];
        const uint32_t blocks = (total + LOTS_PER_BLOCK - 1) / LOTS_PER_BLOCK;
        const uint32_t side = blocks == 0 ? 0 : uint32_t(std::ceil(std::sqrt(double(blocks))));
        const float blockWidth = 4 * LOT_SIZE + ROAD_WIDTH;
        const float blockHeight = 2 * LOT_SIZE + ROAD_WIDTH;
        uint32_t index = 0;
        for (int kind = 0; kind < 3; ++kind)
            for (uint32_t i = 0; i < counts[kind]; ++i, ++index)
            {
                const uint32_t block = index / LOTS_PER_BLOCK;
                const uint32_t slot = index % LOTS_PER_BLOCK;
                const float x0 = float(block % side) * blockWidth + ROAD_WIDTH;
                const float y0 = float(block / side) * blockHeight + ROAD_WIDTH;
                lots.push_back({Kind(kind), names[kind], x0 + (float(slot % 4) + 0.5f) * LOT_SIZE,
                                y0 + (float(slot / 4) + 0.5f) * LOT_SIZE});
            }
        // The roads of the grid: one line between every two block rows and columns, and around the whole.
        const uint32_t rows = side == 0 ? 0 : (blocks + side - 1) / side;
        for (uint32_t r = 0; r <= rows && side > 0; ++r)
        {
            const float y = float(r) * blockHeight + ROAD_WIDTH * 0.5f;
            roads.push_back({ROAD_WIDTH * 0.5f, y, float(side) * blockWidth + ROAD_WIDTH * 0.5f, y});
        }
        for (uint32_t c = 0; c <= side && rows > 0; ++c)
        {
            const float x = float(c) * blockWidth + ROAD_WIDTH * 0.5f;
            roads.push_back({x, ROAD_WIDTH * 0.5f, x, float(rows) * blockHeight + ROAD_WIDTH * 0.5f});
        }
    }

    vhTestCity() = default;
    ~vhTestCity() { Stop(); }
    vhTestCity(const vhTestCity&) = delete;
    vhTestCity& operator=(const vhTestCity&) = delete;

    // Builds the world and places the city's buildings; false when the world or a prototype is missing.
    bool Build(uint32_t houses)
    {
        if (!m_Temp.Make("vhTestCity"))
            return false;
        const std::filesystem::path root = m_Temp.Path();
        std::filesystem::create_directories(root / "bin");
        WriteDesign(root, "vhtest_house", "<SIM><MaxCitoyen>4</MaxCitoyen><Level>0</Level></SIM>");
        WriteDesign(root, "vhtest_workplace", "<ENTITY><TransmitterJob>1</TransmitterJob></ENTITY>");
        WriteDesign(root, "vhtest_service", "<ENTITY><SimTransmitter>1</SimTransmitter></ENTITY>");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(root / "bin");
        m_KeptHooks = std::make_unique<vhKeptHooks>();
        qpPropertyManager* properties = qpPropertyManager::Start(true);
        if (properties == nullptr)
            return false;
        properties->RegisterValueTypes();
        proPrototype::GetPropertyTable();
        m_Classes = std::make_unique<entClassRegister>();
        m_Classes->RegisterAllKinds();
        fwkSetGlobalSettings(&m_Settings);
        wdProgramHooks& program = wdGetProgramHooks();
        for (auto& maker : program.m_CreateController)
            maker = nullptr;
        proPrototypeController::Register();
        srdFillBridgePatternHooks();
        gmoGameModeController::Register();
        simSimulationController::Register();
        program.m_CreateRoadManager = [](wdControllerBase* c) -> wdModuleBase* { return new srdRoadManager(c); };
        program.m_CreateStreetFurniture = [](wdControllerBase* c) -> wdModuleBase* {
            return new smoMobilierManager(c);
        };
        qgEngineDx::Create();
        m_World = std::make_unique<fvWorldInstance>();
        m_World->Ignite();
        m_World->PostIgnite();
        m_Started = true;
        if (entManager::Get() == nullptr)
            m_Entities = std::make_unique<entManager>();
        Plan(houses, m_Lots, m_Roads);
        for (const Lot& lot : m_Lots)
        {
            proPrototype* prototype = proFindPrototype(lot.m_Prototype.c_str());
            if (prototype == nullptr)
                return false;
            entBase* entity = qkNEW(qkMEM_CAT_DEFAULT, entBase);
            entity->SetPrototype(prototype, false);
            entity->SetPosition(lot.m_X, lot.m_Y, 0.0f);
            entManager::Get()->AddEntity(entity);
        }
        gmoGameModeController::WriteGameState(simSimulationController::IN_GAME_STATE);
        return true;
    }

    // Runs frames of the world.
    void Frames(uint32_t count)
    {
        for (uint32_t i = 0; i < count && m_World != nullptr; ++i)
            m_World->Process();
    }

    void Stop()
    {
        if (!m_Started)
            return;
        m_Started = false;
        gmoGameModeController::WriteGameState(4);
        if (entManager::Get() != nullptr)
            entManager::Get()->DeleteAll();
        m_Entities.reset();
        m_World->Shutdown();
        m_World.reset();
        qgEngineDx::Destroy();
        fwkSetGlobalSettings(nullptr);
        m_Classes.reset();
        qpPropertyManager::Stop();
        m_KeptHooks.reset();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    const std::vector<Lot>& GetLots() const { return m_Lots; }
    const std::vector<Road>& GetRoads() const { return m_Roads; }
    fvWorldInstance* GetWorld() const { return m_World.get(); }

private:
    static void WriteDesign(const std::filesystem::path& root, const std::string& name, const std::string& body)
    {
        const std::filesystem::path path = root / "DATA" / "DESIGN" / "Building" / (name + ".xml");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<PrototypeNameKey>" << name
             << "</PrototypeNameKey>\n<ENTITY><EntityClassName>entBuilding</EntityClassName></ENTITY>\n"
             << body << "\n";
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    std::unique_ptr<vhKeptHooks> m_KeptHooks;
    qkINI m_Settings;
    std::unique_ptr<fvWorldInstance> m_World;
    std::unique_ptr<entManager> m_Entities;
    std::unique_ptr<entClassRegister> m_Classes;
    std::vector<Lot> m_Lots;
    std::vector<Road> m_Roads;
    bool m_Started = false;
};
