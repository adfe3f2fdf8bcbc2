// simRunWorld: the headless world of the simulation driver over a working copy of the sample data.
#include "simRunWorld.h"

#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "entController.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "envEnvironmentController.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "genGeneralController.h"
#include "genModuleChrono.h"
#include "gmoGameModeController.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgBuildOptions.h"
#include "sgGraphBuilder.h"
#include "simCity.h"
#include "simCityGenerator.h"
#include "simMapManagerModule.h"
#include "simSimulationController.h"
#include "simTerritoryHooks.h"
#include "smoMobilierManager.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "wdProgramHooks.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

// The ground's grid while a generated city sets it: cells of 8 m, the layers' own cell.
constexpr float s_GroundCell = 800.0f;
uint32_t s_GroundCells[2] = {};

bool GroundExtent(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)
{
    cellsX = s_GroundCells[0];
    cellsY = s_GroundCells[1];
    cellSize = s_GroundCell;
    return true;
}

// The sample data's folders the city reads; the designs and the prototype cache are the generator's own.
bool CopyData(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_directories(to, error);
    if (error)
        return false;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from, error))
    {
        const std::string name = entry.path().filename().string();
        if (name == "DESIGN" || name == "Prototype.dat")
            continue;
        std::filesystem::copy(
            entry.path(), to / name,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return false;
    }
    return !error;
}

// A building's model: a bare model name is the data folder's file of that name (the sample map's buildings have
// the sample data's, a generated city's the empty scenes of its designs), built as the game builds it, so that a
// building's box and top are the game's. One builder serves the world's life (each model starts afresh in it):
// a city of tens of thousands of buildings makes no tables per building.
std::unique_ptr<sgGraphBuilder> s_ModelBuilder;

bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue,
                secGraphicVH::NodeFilter filter)
{
    if (s_ModelBuilder == nullptr)
        return false;
    sgBuildOptions options;
    options.m_Filter = filter;
    options.m_MeshParams.m_Flags = static_cast<uint32_t>(loadValue);
    return s_ModelBuilder->BuildHierarchy(cVirtualTable::PathOrName(file.c_str()), parent, engine, &options);
}

// The game clock's application time with game frames: the play time of the frame being run.
int64_t s_PlayTime = 0;

class PlayClock : public qkClock
{
public:
    uint64_t GetTime() override { return uint64_t(s_PlayTime); }
};

std::unique_ptr<qkClock> MakePlayClock()
{
    return std::make_unique<PlayClock>();
}

} // namespace

simRunWorld::simRunWorld() = default;

simRunWorld::~simRunWorld()
{
    Stop();
}

bool simRunWorld::Start(const std::filesystem::path& sampleData, const std::filesystem::path& work, Designs designs)
{
    if (!std::filesystem::is_directory(sampleData / "system"))
    {
        std::fprintf(stderr, "simrun: no sample data at %s\n", sampleData.string().c_str());
        return false;
    }
    // The construction sites' state designs come from the sample data; the sample map's buildings are of the
    // sample data's designs, a generated city's of the generator's alone (a house evolves into another design of
    // its kind, so that the set of designs is part of what the city computes).
    std::error_code copied;
    std::filesystem::create_directories(work / "DATA" / "DESIGN", copied);
    const bool sample = designs == Designs::Sample;
    std::filesystem::copy(sample ? sampleData / "DESIGN" : sampleData / "DESIGN" / "System",
                          sample ? work / "DATA" / "DESIGN" : work / "DATA" / "DESIGN" / "System",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          copied);
    if (copied || !CopyData(sampleData, work / "DATA") || (!sample && !simCityGenerator::WriteDesigns(work / "DATA")))
    {
        std::fprintf(stderr, "simrun: the working data folder %s could not be written\n", work.string().c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(work / "bin", error);
    m_OldFolder = std::filesystem::current_path(error);
    std::filesystem::current_path(work / "bin", error);
    if (error)
        return false;
    qpPropertyManager* properties = qpPropertyManager::Start(true);
    if (properties == nullptr)
        return false;
    m_PropertiesStarted = true;
    properties->RegisterValueTypes();
    proPrototype::GetPropertyTable();
    // The data files are found through the virtual file table, as the program's mount finds them.
    cVirtualTable* table = cVirtualTable::Create();
    if (table == nullptr)
        return false;
    table->AddFolder(qkString("../DATA"));
    // Saved references travel as identifiers through the program's link table.
    m_Links = std::make_unique<cLinkTable>();
    cLinkTable::Publish(m_Links.get());
    fwkSetGlobalSettings(&m_Settings);
    wdProgramHooks& program = wdGetProgramHooks();
    for (auto& maker : program.m_CreateController)
        maker = nullptr;
    proPrototypeController::Register();
    srdFillBridgePatternHooks();
    gmoGameModeController::Register();
    simSimulationController::Register();
    entController::Register();
    if (m_GameFrames)
    {
        s_PlayTime = 0;
        genGeneralController::Register();
        genGeneralController::SetClockMaker(MakePlayClock);
    }
    // The weather gives the fires their wind, the same at the same step on every machine.
    envEnvironmentController::Register();
    // The sample map's world is the game's with its ground carpets: the sector controller's carpet manager lays
    // the buildings' carpets and grows the automatic ones inside the step.
    if (sample)
        secSectorController::Register();
    program.m_CreateRoadManager = [](wdControllerBase* c) -> wdModuleBase* { return new srdRoadManager(c); };
    program.m_CreateStreetFurniture = [](wdControllerBase* c) -> wdModuleBase* { return new smoMobilierManager(c); };
    // A building finds the road at its door through the generator's search while no road search of the game
    // answers.
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (!ui.m_FindNearestRoadSegment.IsFilled())
    {
        ui.m_FindNearestRoadSegment = simCityGenerator::FindNearestSegment;
        m_FilledRoadSearch = true;
    }
    if (secGraphicVH::GetHierarchyBuilder() == nullptr)
    {
        s_ModelBuilder = std::make_unique<sgGraphBuilder>();
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        m_SetBuilder = true;
    }
    qgEngineDx::Create();
    m_World = std::make_unique<fvWorldInstance>();
    m_World->Ignite();
    m_World->PostIgnite();
    m_Started = true;
    gmoGameModeController::WriteGameState(simSimulationController::IN_GAME_STATE);
    if (GetCity() == nullptr)
    {
        std::fprintf(stderr, "simrun: the city was not made\n");
        return false;
    }
    return true;
}

void simRunWorld::SetGroundExtent(float width, float height)
{
    // The default map of 256 cells of 1 m, when no terrain tells its extent.
    constexpr float defaultSide = 256.0f * 100.0f;
    if (!m_Started || (width <= defaultSide && height <= defaultSide))
        return;
    s_GroundCells[0] = uint32_t(std::ceil(std::max(width, defaultSide) / s_GroundCell));
    s_GroundCells[1] = uint32_t(std::ceil(std::max(height, defaultSide) / s_GroundCell));
    simTerritoryHooks& hooks = simGetTerritoryHooks();
    if (!m_SetGroundExtent)
        m_GroundExtentBefore = hooks.m_GetMapExtent.Get();
    hooks.m_GetMapExtent = GroundExtent;
    m_SetGroundExtent = true;
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->ResizeAllMaps();
}

void simRunWorld::Stop()
{
    if (m_Started)
    {
        m_Started = false;
        if (m_SetGroundExtent)
            simGetTerritoryHooks().m_GetMapExtent = m_GroundExtentBefore;
        m_SetGroundExtent = false;
        gmoGameModeController::WriteGameState(4);
        // The buildings search no road any more.
        if (m_FilledRoadSearch)
            entGetInterfaceHooks().m_FindNearestRoadSegment = nullptr;
        m_FilledRoadSearch = false;
        if (entManager::Get() != nullptr)
            entManager::Get()->DeleteAll();
        m_World->Shutdown();
        m_World.reset();
        if (m_GameFrames)
            genGeneralController::SetClockMaker(nullptr);
        if (m_SetBuilder)
        {
            secGraphicVH::SetHierarchyBuilder(nullptr);
            s_ModelBuilder.reset();
        }
        m_SetBuilder = false;
        qgEngineDx::Destroy();
        fwkSetGlobalSettings(nullptr);
        cVirtualTable::Destroy();
        cLinkTable::Publish(nullptr);
        m_Links.reset();
    }
    if (m_PropertiesStarted)
    {
        m_PropertiesStarted = false;
        qpPropertyManager::Stop();
    }
    if (!m_OldFolder.empty())
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_OldFolder.clear();
    }
}

simCity* simRunWorld::GetCity()
{
    return simCity::Get();
}

void simRunWorld::Frame(int64_t playTime, float speed)
{
    if (m_World == nullptr)
        return;
    if (m_GameFrames)
    {
        SetPlayTime(playTime, speed);
        m_World->Process();
        return;
    }
    m_World->Process();
    if (simCity* city = GetCity())
        city->Update(playTime, speed, false);
}

void simRunWorld::SetPlayTime(int64_t playTime, float speed)
{
    genModuleChrono* chrono = m_GameFrames ? genModuleChrono::Get() : nullptr;
    if (chrono == nullptr)
        return;
    s_PlayTime = playTime;
    // A paused game (its speed 0, or a message holding it) stays paused and keeps its factor for the resume.
    if (!chrono->IsPaused())
        chrono->SetTimeFactor(speed);
}

bool simRunWorld::Save(const std::string& path)
{
    return m_World != nullptr && fvSaveSituationFile(*m_World, path.c_str());
}

bool simRunWorld::Load(const std::string& path)
{
    return m_World != nullptr && fvLoadSituationFile(*m_World, path.c_str());
}
