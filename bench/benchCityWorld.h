// benchCityWorld: a generated city of simrun's generator, filled by immigration, in a headless world of its own.
#pragma once

#include "entBase.h"
#include "genModuleScript.h"
#include "genScriptFunction.h"
#include "qkString.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simCityGenerator.h"
#include "simRunWorld.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// The city benchmarks' common set-up, in two steps. The constructor makes a temporary folder, compiles the
// standard and formula scripts as the game's script module does, starts the world over the sample data, binds
// the native formulas (or leaves the scripts to run them) and seeds the city. `Fill` then plans, places and links
// the generated city of a size and fills it by immigration, a step of the city at a time. What a benchmark adds of
// its own goes between the two or after them. The process's memory is read at each stage of the fill.
class benchCityWorld
{
public:
    // `name` names the temporary folder; `speed` is the game speed of every frame.
    benchCityWorld(const char* name, bool native, float speed = 1.0f) : m_Speed(speed)
    {
        std::string folder = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        m_Work = folder;
        qscRuntime& runtime = qscInit();
        genModuleScript::RegisterScriptFunctions(runtime.m_Functions);
        // The standard and formula scripts, as the game's script module compiles them.
        qkVString failed;
        genModuleScript::CompileBaseScriptFiles(runtime, m_Data.c_str(), failed);
        if (!m_World.Start(m_Data, m_Work))
            return;
        genScriptFunction::SetCodePure(native);
        if (native)
            simCityGenerator::BindNativeFormulas();
        simRunWorld::GetCity()->SeedRandom(1);
        m_Started = true;
    }
    ~benchCityWorld()
    {
        Stop();
        qscShutdown();
        std::error_code ignored;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, ignored);
    }
    benchCityWorld(const benchCityWorld&) = delete;
    benchCityWorld& operator=(const benchCityWorld&) = delete;

    // Whether the folder was made, the world started and the city seeded.
    bool IsStarted() const { return m_Started; }

    // The world stopped, once; the destructor stops it too.
    void Stop()
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        m_World.Stop();
    }

    // The generated city of the size ("S", "M", "L") placed and filled; false when it could not be placed.
    bool Fill(const char* size)
    {
        if (!m_Started)
            return false;
        uint32_t houses = 0;
        simCityGenerator::HousesForSize(size, houses);
        std::vector<simCityGenerator::Lot> lots;
        std::vector<simCityGenerator::Road> roads;
        simCityGenerator::Plan(houses, lots, roads);
        float width = 0.0f;
        float height = 0.0f;
        simCityGenerator::Extent(roads, width, height);
        m_World.SetGroundExtent(width, height);
        const long before = ResidentKilobytes();
        if (!simCityGenerator::PlaceRoads(roads) || !simCityGenerator::Place(lots, &m_Placed))
            return false;
        simCityGenerator::LinkToRoads(m_Placed);
        // One frame before the first step: the road network, its traffic lanes, street furniture and draw
        // batches are made at the world's first pass, and are the roads' memory, not the citizens'.
        m_World.Frame(m_Time, m_Speed);
        const long built = ResidentKilobytes();
        m_BuildingKilobytes = built - before;
        const auto start = std::chrono::steady_clock::now();
        m_Citizens = simCityGenerator::FillByImmigration(int32_t(houses * simCityGenerator::HOUSE_PLACES), [this] {
            Tick();
            return true;
        });
        m_FillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_FilledKilobytes = ResidentKilobytes();
        m_Kilobytes = m_FilledKilobytes - built;
        return true;
    }

    // Frames of 16 ms until the city has stepped once.
    void Tick()
    {
        const int64_t clock = simRunWorld::GetCity()->GetStepClock();
        while (simRunWorld::GetCity()->GetStepClock() == clock)
        {
            m_Time += 16;
            m_World.Frame(m_Time, m_Speed);
        }
    }

    // What the process holds, from the kernel's status of it.
    static long ResidentKilobytes()
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, 6, "VmRSS:") == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        return 0;
    }

    simRunWorld m_World;
    const std::string m_Data = VH_DATA_DIR; // the sample data
    int64_t m_Time = 0;                     // the game-mode clock of the last frame
    float m_Speed = 1.0f;
    std::vector<entBase*> m_Placed; // the buildings the generator placed
    int32_t m_Citizens = 0;
    long m_Kilobytes = 0;         // what the fill added: the citizens and what the city keeps of them
    long m_BuildingKilobytes = 0; // the roads and buildings placed, counted apart
    long m_FilledKilobytes = 0;   // all the process held once the city was full
    double m_FillSeconds = 0.0;

private:
    std::string m_Work;
    bool m_Started = false;
    bool m_Stopped = false;
};
