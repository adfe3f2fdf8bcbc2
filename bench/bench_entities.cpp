// Benchmarks of the entity manager: one frame's deferred destruction of 1,000 of 20,000 entities, saving and
// loading 20,000 entities against fwrite/fread and zlib's deflate of the same bytes, and the city hall looked for
// among their buildings against the walk over every building's prototype.
#include "cLinkTable.h"
#include "entBase.h"
#include "entClassRegister.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr uint32_t s_Entities = 20000;
// Must divide s_Entities evenly, since the removal loop steps by their quotient: 20000 / 1000 = 20
// queues indices 0, 20, ... 19980, exactly 1,000. With 3000 the step would be 6 and 3,334 entities
// would be queued, while the refill adds only 3,000.
constexpr uint32_t s_Removed = 1000;

bool Silent(const qkErrorInfo&)
{
    return false;
}

// A city of 20,000 entities of four kinds over four prototypes, owned by four players.
struct City
{
    // The order matters: Fill dereferences what it finds by class id and looks prototypes up by
    // name, so the classes and the prototypes must be registered before it runs.
    City()
    {
        // Empty hooks are reported once each; the figures are not about the reports.
        qkErrorManager::Get()->SetDefaultHandler(Silent);
        m_Classes.RegisterAllKinds();
        for (const char* name : {"villa", "school", "house", "oak"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            // The index is the count before the prototype is added, so villa gets 0, school 1,
            // house 2 and oak 3.
            prototype->SetIndex(static_cast<int32_t>(m_Buildings.GetCount()));
            prototype->m_DamagePoints = 100.0f;
            m_Buildings.AddPrototype(prototype);
        }
        cLinkTable::Publish(&m_Links);
        Fill(s_Entities);
    }
    // The body runs before the members are destroyed, so the published pointer is cleared while
    // m_Links still exists.
    ~City() { cLinkTable::Publish(nullptr); }

    // Entity i takes its class, owner and prototype from i % 4 and its place from a grid 200 wide
    // with a spacing of 1000. For i = 401 that is a standing entity of player 1 with the house
    // prototype at (1000, 2000). Every call starts again at i = 0, so a refill lands on the first
    // rows of the same grid.
    void Fill(uint32_t count)
    {
        static const uint32_t classes[] = {entCLASS_BUILDING, entCLASS_STANDING, entCLASS_WORKER, entCLASS_TREE};
        // Paired by position with the classes above, not with the order in which the constructor
        // adds the prototypes.
        static const char* const names[] = {"villa", "house", "school", "oak"};
        for (uint32_t i = 0; i < count; ++i)
        {
            entBase* entity = m_Classes.FindByClassID(classes[i % 4])->CreateInstance();
            entity->SetPlayerID(static_cast<int32_t>(i % 4));
            entity->SetPrototype(m_Buildings.FindByName(names[i % 4]), true);
            entity->SetPosition(float(i % 200) * 1000.0f, float(i / 200) * 1000.0f, 0.0f);
            m_Manager.GetIdRegister()->AssignEntityId(entity);
            m_Manager.AddEntity(entity);
        }
    }
    std::vector<uint8_t> SaveBytes()
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        m_Manager.Save(out);
        m_Links.EndSave();
        // The bytes are copied out because the stream is local and ends with this call.
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }

    // Members are destroyed in reverse order, so the manager goes first, before the link table,
    // the classes and the prototypes that its entities were made with.
    proBuildingManager m_Buildings;
    entClassRegister m_Classes;
    cLinkTable m_Links;
    entManager m_Manager;
};

// One city serves all the benchmarks, built on the first call. They make that call ahead of their
// timed loops, so building it is not measured, but changes made by one benchmark stay for the
// next.
City& GetCity()
{
    static City s_City;
    return s_City;
}

void BM_ProcessDestructions(benchmark::State& state)
{
    City& city = GetCity();
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every twentieth entity goes: 1,000 spread over the whole list.
        for (uint32_t i = 0; i < s_Entities; i += s_Entities / s_Removed)
            city.m_Manager.QueueDestruction(city.m_Manager.GetEntity(i));
        state.ResumeTiming();
        // The only timed step; queueing and refilling happen with the clock stopped.
        city.m_Manager.ProcessDestructions();
        state.PauseTiming();
        // Brings the total back to 20,000, so the next iteration again has 1,000 entities to
        // spread its removals over.
        city.Fill(s_Removed);
        state.ResumeTiming();
    }
    state.counters["removed"] = s_Removed;
}
BENCHMARK(BM_ProcessDestructions)->Unit(benchmark::kMillisecond);

void BM_EntitiesSave(benchmark::State& state)
{
    City& city = GetCity();
    // Kept outside the loop because the saved vector dies with each iteration, while the
    // throughput needs its size afterwards.
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> saved = city.SaveBytes();
        bytes = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_EntitiesSave)->Unit(benchmark::kMillisecond);

void BM_EntitiesLoad(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<uint8_t> saved = city.SaveBytes();
    for (auto _ : state)
    {
        qkStreamBin in;
        in.CreateCopy(saved.data(), static_cast<uint32_t>(saved.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        // The link table is reset before the load and freed only after Link has run. The copy into
        // the stream is timed as well.
        city.m_Links.Reset();
        if (!city.m_Manager.Load(in))
            state.SkipWithError("the load failed");
        city.m_Manager.Link();
        city.m_Links.Free();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(saved.size()));
}
BENCHMARK(BM_EntitiesLoad)->Unit(benchmark::kMillisecond);

// The peers: the same bytes written with fwrite and read with fread through a file, and deflated by zlib.
const std::vector<uint8_t>& SavedBytes()
{
    // Taken once, so the write, read and deflate peers all work on identical bytes even if the
    // city changes later.
    static const std::vector<uint8_t> s_Bytes = GetCity().SaveBytes();
    return s_Bytes;
}

std::string PeerFile()
{
    // The process id keeps two runs at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() / ("bench_entities." + std::to_string(long(getpid())) + ".bin"))
        .string();
}

void BM_FwriteSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = SavedBytes();
    const std::string path = PeerFile();
    for (auto _ : state)
    {
        // Mode "wb" truncates the file, so each iteration writes the full content anew.
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_FreadSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = SavedBytes();
    const std::string path = PeerFile();
    // The file is written once before the loop, so only opening, reading and closing are timed.
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::vector<uint8_t> back(bytes.size());
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), file));
        std::fclose(file);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflateSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = SavedBytes();
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(bytes.size())));
    uLongf size = 0;
    for (auto _ : state)
    {
        // compress2 reads this as the room available and overwrites it with the packed length, so
        // it has to be set back to the full capacity on each pass.
        size = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
    }
    // Packed size over plain size: 0.25 would mean a quarter of the bytes remain.
    state.counters["ratio"] = double(size) / double(bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZlibDeflateSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

// The city without a city hall, as the generated cities are: the manager's answer from its kept prototypes.
void BM_CityHallKept(benchmark::State& state)
{
    City& city = GetCity();
    for (auto _ : state)
        benchmark::DoNotOptimize(city.m_Manager.GetCityHall());
    state.counters["buildings"] = double(city.m_Manager.GetList(entLIST_BUILDINGS).size());
}
BENCHMARK(BM_CityHallKept)->Unit(benchmark::kMicrosecond);

// The peer: the same answer by reading every building's prototype.
void BM_CityHallPlainWalk(benchmark::State& state)
{
    City& city = GetCity();
    for (auto _ : state)
    {
        entBase* found = nullptr;
        // Without a city hall the break is never reached and the walk covers the whole list, its
        // longest case.
        for (entBase* entity : city.m_Manager.GetList(entLIST_BUILDINGS))
            if (entity->GetPrototype() != nullptr && entity->GetPrototype()->m_IsCityHall)
            {
                found = entity;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    state.counters["buildings"] = double(city.m_Manager.GetList(entLIST_BUILDINGS).size());
}
BENCHMARK(BM_CityHallPlainWalk)->Unit(benchmark::kMicrosecond);

// Benchmarks run in the order they are registered, so in a full run the destructions and loads
// have already worked on the shared city before the city hall is looked for.
BENCHMARK_MAIN();
