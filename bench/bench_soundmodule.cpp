// Benchmarks of the game sound module's ambience: its frame (Process) over 1,000 and 10,000 emitters of which 200
// are in range, against std::stable_sort of the same emitter records (the peer: a sort of the whole list every
// frame, which is what ordering every emitter costs); and 5,000 entities' emitters added and 1,000 removed,
// against a list scanned for each entity's emitters.
#include "entBase.h"
#include "genModuleSound.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "wdGameModeHooks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

int64_t s_Now = 0;

// A started engine on the null runtime with one looping 3-D ambience of 40 sound units (4,000 world units).
struct SoundWorld
{
    SoundWorld()
    {
        setenv("VH_SOUND", "null", 1);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_soundmodule";
        std::filesystem::create_directories(folder);
        const std::string ini = (folder / "SoundDB.ini").string();
        std::ofstream(ini) << "[AMB]\nFILENAME = " << VH_DATA_DIR
                           << "/sound/game/garden.wav\nUSE_3D = 1\nLOOP = 1\nPRIORITY = 50\n3D_MIN_DISTANCE = 5\n"
                              "3D_MAX_DISTANCE = 40\n";
        engine = std::make_unique<qsSoundEngine>();
        qsSoundEngineParams params;
        engine->Startup(params);
        engine->LoadDatabase(qkString(ini.c_str()));
        prototype.m_EmitSoundKeyName = "AMB";
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        genModuleSound::SetTimeSources([] { return s_Now; }, [] { return int64_t(16); });
        module = std::make_unique<genModuleSound>(nullptr);
        module->SetEngine(engine.get());
        module->GetListener().GetParams(7).m_Coeff = 0.0f;
    }
    // Entities spread over a city: the first `near` within 3,000 units of the listener, the rest beyond 10,000.
    void MakeEntities(int count, int near)
    {
        entities.clear();
        for (int i = 0; i < count; ++i)
        {
            auto entity = std::make_unique<entBase>();
            entity->StorePrototype(&prototype);
            const float angle = float(i) * 0.37f;
            const float distance = i < near ? 100.0f + float(i % 29) * 100.0f : 12000.0f + float(i % 97) * 400.0f;
            entity->SetPosition(distance * std::cos(angle), distance * std::sin(angle), 0.0f);
            entities.push_back(std::move(entity));
        }
    }
    ~SoundWorld()
    {
        module.reset();
        entities.clear();
    }

    std::unique_ptr<qsSoundEngine> engine;
    proPrototype prototype;
    std::unique_ptr<genModuleSound> module;
    std::vector<std::unique_ptr<entBase>> entities;
};

void BM_ModuleProcess(benchmark::State& state)
{
    SoundWorld world;
    world.MakeEntities(int(state.range(0)), 200);
    for (const auto& entity : world.entities)
        world.module->AddEntityEmitters(entity.get());
    for (auto _ : state)
    {
        world.module->Process();
        s_Now += 16;
    }
    state.SetLabel(std::to_string(world.module->GetEmitterCount()) + " emitters");
}
BENCHMARK(BM_ModuleProcess)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The peer: the records of every emitter sorted whole each frame by the emitters' order.
void BM_PeerStableSortOfTheRecords(benchmark::State& state)
{
    SoundWorld world;
    world.MakeEntities(int(state.range(0)), 200);
    for (const auto& entity : world.entities)
        world.module->AddEntityEmitters(entity.get());
    world.module->Process();
    std::vector<genSoundEmitter> records(world.module->GetEmitters().begin(), world.module->GetEmitters().end());
    std::vector<genSoundEmitter> work;
    for (auto _ : state)
    {
        work = records;
        std::stable_sort(work.begin(), work.end(), [](const genSoundEmitter& a, const genSoundEmitter& b) {
            if (a.IsEligible() != b.IsEligible())
                return a.IsEligible();
            if (a.m_Priority != b.m_Priority)
                return a.m_Priority > b.m_Priority;
            if (a.m_JustEntered != b.m_JustEntered)
                return a.m_JustEntered != 0;
            return a.m_DistanceSquared < b.m_DistanceSquared;
        });
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_PeerStableSortOfTheRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AddFiveThousandRemoveOneThousand(benchmark::State& state)
{
    SoundWorld world;
    world.MakeEntities(5000, 200);
    for (auto _ : state)
    {
        for (const auto& entity : world.entities)
            world.module->AddEntityEmitters(entity.get());
        for (int i = 0; i < 5000; i += 5)
            world.module->RemoveEntityEmitters(world.entities[size_t(i)].get());
        state.PauseTiming();
        world.module->RemoveAllEmitters();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFiveThousandRemoveOneThousand)->Unit(benchmark::kMillisecond);

// The peer: each entity's emitters found by scanning the list, on adding (its old ones go first) and removing.
void BM_PeerListScannedPerEntity(benchmark::State& state)
{
    SoundWorld world;
    world.MakeEntities(5000, 200);
    struct Record
    {
        const entBase* m_Source;
        int m_Data[24];
    };
    for (auto _ : state)
    {
        std::list<Record> list;
        auto remove = [&list](const entBase* entity) {
            list.remove_if([entity](const Record& r) { return r.m_Source == entity; });
        };
        for (const auto& entity : world.entities)
        {
            remove(entity.get());
            list.push_back(Record{entity.get(), {}});
        }
        for (int i = 0; i < 5000; i += 5)
            remove(world.entities[size_t(i)].get());
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_PeerListScannedPerEntity)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
