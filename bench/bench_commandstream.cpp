// The command-stream benchmark: 100,000 mixed game commands encoded (issued while recording), decoded, and run by
// the executor on a generated city of 10,000 places filled by immigration; against the peer, a memcpy of the same
// bytes. Aim: at least 2 million commands a second encoded and decoded. The run of each kind alone gives its cost.
#include "appGameCommandsManager.h"
#include "benchCityWorld.h"
#include "entBase.h"
#include "entGameCommandPayloads.h"
#include "entManager.h"
#include "entWorldEditCommand.h"
#include "simCityGenerator.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t COMMANDS = 100000;

// The city of 10,000 places, filled, in a world of its own over the sample data, with its command manager.
struct CommandCity : benchCityWorld
{
    std::vector<uint32_t> m_Buildings;
    uint32_t m_Segment = 0;
    bool m_Ok = false;
    std::unique_ptr<appGameCommandsManager> m_Commands;

    CommandCity() : benchCityWorld("bench_commandstream", true)
    {
        if (!IsStarted())
            return;
        m_Commands = std::make_unique<appGameCommandsManager>();
        if (!Fill("M"))
            return;
        for (const entBase* entity : m_Placed)
            if (entity != nullptr && entity->GetPlayerID() == simCityGenerator::OWNER)
                m_Buildings.push_back(entity->GetGuid());
        const srdRoadManager* roadManager = srdRoadManager::Get();
        if (roadManager != nullptr && !roadManager->GetSegments().empty())
            m_Segment = roadManager->GetSegments()[0]->m_nSerial;
        m_Ok = m_Citizens > 0 && !m_Buildings.empty() && m_Segment != 0;
    }
    // The command manager goes before the world stops.
    ~CommandCity() { m_Commands.reset(); }
};

CommandCity& City()
{
    static CommandCity* s_City = new CommandCity();
    return *s_City;
}

// The kinds of the mix, each a command that runs without a line in the log: the speed, a building closed and
// opened again, a demolition of an entity already gone, a clearing of an empty band, the retyping of a road to
// its own type and the demolition of a segment already gone (world edits).
enum Kind : uint32_t
{
    KIND_SPEED,
    KIND_CLOSE,
    KIND_OPEN,
    KIND_DESTROY_GONE,
    KIND_EDIT_CLEAR,
    KIND_EDIT_RETYPE,
    KIND_EDIT_DEMOLISH_GONE,
    KIND_COUNT
};
const char* const s_KindNames[KIND_COUNT] = {"speed",      "close",  "open",         "destroy_gone",
                                             "edit_clear", "retype", "demolish_gone"};

void Issue(CommandCity& city, uint32_t kind, uint32_t i)
{
    appGameCommandsManager& commands = *city.m_Commands;
    const int32_t owner = simCityGenerator::OWNER;
    const uint32_t building = city.m_Buildings[i % city.m_Buildings.size()];
    switch (kind)
    {
    case KIND_SPEED:
        commands.SetSpeed(1);
        break;
    case KIND_CLOSE:
        commands.EntityAction(owner, building, entORDER_CLOSE);
        break;
    case KIND_OPEN:
        commands.EntityAction(owner, building, entORDER_OPEN);
        break;
    case KIND_DESTROY_GONE:
        commands.DestroyEntity(entCommandWords::MakeDestroy(owner, 0xFFFFFF00u + (i & 0xFF), 0.0f));
        break;
    case KIND_EDIT_CLEAR:
        commands.WorldEdit(entWorldEditCommand::RemoveCoveredEntities(
            owner, PosingRoadPiece{P3f(-90000.0f, -90000.0f, 0.0f), P3f(-89000.0f, -90000.0f, 0.0f)}, 100.0f));
        break;
    case KIND_EDIT_RETYPE: {
        const srdMeshSegment* segment = srdRoadManager::Get()->FindSegmentBySerial(city.m_Segment);
        commands.WorldEdit(entWorldEditCommand::RetypeRoadSegment(owner, city.m_Segment,
                                                                  segment != nullptr ? segment->GetType() : 0, 0.0f));
        break;
    }
    default:
        commands.WorldEdit(entWorldEditCommand::DemolishRoadSegment(owner, 0xFFFFFF00u + (i & 0xFF)));
        break;
    }
}

// What the recording sent, one record after another, and where each ends.
std::vector<uint8_t> s_Bytes;
std::vector<uint32_t> s_Ends;

void Append(qkStreamBin& stream)
{
    s_Bytes.insert(s_Bytes.end(), stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
    s_Ends.push_back(uint32_t(s_Bytes.size()));
}

// Issues the commands while recording: of one kind, or of every kind in turn.
void Record(CommandCity& city, int32_t only)
{
    s_Bytes.clear();
    s_Ends.clear();
    s_Bytes.reserve(size_t(COMMANDS) * 64);
    s_Ends.reserve(COMMANDS);
    city.m_Commands->SetSendCallback(Append);
    city.m_Commands->SetRecording(true);
    for (uint32_t i = 0; i < COMMANDS; ++i)
        Issue(city, only >= 0 ? uint32_t(only) : i % KIND_COUNT, i);
    city.m_Commands->SetRecording(false);
    city.m_Commands->SetSendCallback(nullptr);
}

// Reads every record back as the executor reads it, without running it; the records read whole.
uint32_t Decode()
{
    qkStreamBin stream;
    stream.CreateCopy(s_Bytes.data(), uint32_t(s_Bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    uint32_t read = 0;
    entCommandAction action;
    entCommandWords words;
    entWorldEditCommand edit;
    while (stream.Tell() < stream.GetLength())
    {
        int32_t id = 0;
        if (stream.Read(&id, 4, 1) != 1)
            break;
        bool ok = false;
        if (id == appGameCommandsManager::CMD_SET_SPEED)
        {
            int32_t speed = 0;
            ok = stream.Read(&speed, 4, 1) == 1;
        }
        else if (id == appGameCommandsManager::CMD_ENTITY_ACTION)
            ok = action.Serialize(stream);
        else if (id == appGameCommandsManager::CMD_DESTROY_ENTITY)
            ok = words.Serialize(stream);
        else if (id == appGameCommandsManager::CMD_WORLD_EDIT)
            ok = edit.Serialize(stream);
        if (!ok)
            break;
        ++read;
    }
    return read;
}

void BM_Encode(benchmark::State& state)
{
    CommandCity& city = City();
    if (!city.m_Ok)
        return state.SkipWithError("the city could not be built");
    for (auto _ : state)
        Record(city, -1);
    state.SetItemsProcessed(int64_t(state.iterations()) * COMMANDS);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s_Bytes.size()));
    state.counters["citizens"] = double(city.m_Citizens);
}

void BM_Decode(benchmark::State& state)
{
    CommandCity& city = City();
    if (!city.m_Ok)
        return state.SkipWithError("the city could not be built");
    Record(city, -1);
    for (auto _ : state)
        if (Decode() != COMMANDS)
            return state.SkipWithError("a record did not read back");
    state.SetItemsProcessed(int64_t(state.iterations()) * COMMANDS);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s_Bytes.size()));
}

void BM_EncodeDecode(benchmark::State& state)
{
    CommandCity& city = City();
    if (!city.m_Ok)
        return state.SkipWithError("the city could not be built");
    for (auto _ : state)
    {
        Record(city, -1);
        if (Decode() != COMMANDS)
            return state.SkipWithError("a record did not read back");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * COMMANDS);
}

// The executor over the recorded commands, a frame's stream of up to 1,500 bytes at a time; with a kind, the
// commands of that kind alone.
void BM_Run(benchmark::State& state)
{
    CommandCity& city = City();
    if (!city.m_Ok)
        return state.SkipWithError("the city could not be built");
    const int32_t kind = int32_t(state.range(0));
    Record(city, kind);
    state.SetLabel(kind >= 0 ? s_KindNames[kind] : "mixed");
    for (auto _ : state)
    {
        uint32_t ran = 0;
        uint32_t start = 0;
        size_t next = 0;
        while (start < s_Bytes.size())
        {
            size_t last = next;
            while (last + 1 < s_Ends.size() && s_Ends[last + 1] - start <= appGameCommandsManager::STREAM_CAPACITY)
                ++last;
            qkStreamBin stream;
            stream.CreateCopy(s_Bytes.data() + start, s_Ends[last] - start);
            ran += city.m_Commands->ExecCommands(stream);
            start = s_Ends[last];
            next = last + 1;
        }
        if (ran != COMMANDS)
            return state.SkipWithError("a command did not run");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * COMMANDS);
}

// The peer: a copy of the same bytes.
void BM_MemcpyPeer(benchmark::State& state)
{
    CommandCity& city = City();
    if (!city.m_Ok)
        return state.SkipWithError("the city could not be built");
    Record(city, -1);
    std::vector<uint8_t> copy(s_Bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), s_Bytes.data(), s_Bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * COMMANDS);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s_Bytes.size()));
}

} // namespace

BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run)->DenseRange(-1, KIND_COUNT - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPeer)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
