// Benchmark of the values spread along roads in a city of 5100 segments with 300 transport stations and 10000
// inhabited houses: the stations' floods of RecomputeAll and the district floods of ComputeDistrictCulture, as they
// run after every edit, against one breadth-first pass over the same graph in a plain adjacency array; and the
// save and load of that network's block against fwrite and fread of the same bytes.
#include "cLinkTable.h"
#include "entBase.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "wdSituation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The citizen hooks reach the city's prototype and residents through these two variables; the City
// constructor sets both before any entity exists.
const proPrototype* s_House = nullptr;
// One list serves every house: four null entries, so it gives a head count of four but no citizen
// to read.
qkVector<simCitoyen*> s_Residents;

// The city: a lattice of 50 roads along x and 50 along y, 1600 apart, laid by the edits; 300 taxi, bus and
// metro stations and 10000 houses of four residents each, spread over the segments.
struct City
{
    City()
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        // The prototype's address tells houses from stations: an entity of a station prototype has
        // no residents and gets null.
        hooks.m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* {
            return e->GetPrototype() == s_House ? &s_Residents : nullptr;
        };
        // The culture follows from the id alone, so it is the same on every run of the floods; id
        // 13, for example, gives culture 1.
        hooks.m_GetHouseCulture = [](const entBase* e) { return static_cast<int32_t>(e->GetGuid() % 6); };
        s_Residents.assign(4, nullptr);
        constexpr int32_t lines = 50;
        constexpr float step = 1600.0f;
        const float end = step * static_cast<float>(lines);
        for (int32_t i = 0; i < lines; ++i)
        {
            // The half step keeps each road off the ends of those it crosses: they lie at 800,
            // 2400 and so on up to 79200, on a span of 80000. Each road is thus cut at 50
            // crossings into 51 pieces, and 100 roads make the 5100 segments.
            const float at = step * (static_cast<float>(i) + 0.5f);
            roads.AddStraightRoad(PosingRoadPiece{P3f(0, at, 0), P3f(end, at, 0)}, false, false, false);
            roads.AddStraightRoad(PosingRoadPiece{P3f(at, 0, 0), P3f(at, end, 0)}, false, false, false);
        }
        // The times are set by hand from the length, 1.6 for a piece 1600 long, and must be in
        // place before the benchmarks run, since the plain pass copies them as its edge costs.
        for (srdMeshSegment* s : roads.GetSegments())
            srdFloodStamps::SetTravelTime(s->m_fTravelTime, s->GetLength() / 1000.0f);
        house.SetName(qkString("house"));
        s_House = &house;
        for (int32_t k = 0; k < 3; ++k)
        {
            station[k].SetName(qkString("station"));
            // Each prototype carries exactly one of the three flags, so a station serves one kind
            // of line.
            station[k].m_IsStationTaxi = k == 0;
            station[k].m_IsStationBus = k == 1;
            station[k].m_IsStationMetro = k == 2;
        }
        const qkVector<srdMeshSegment*>& segments = roads.GetSegments();
        // The first 300 entities are stations, the rest houses.
        for (int32_t i = 0; i < 10300; ++i)
        {
            // 7919 shares no factor with 5100, so the first 5100 entities land on different
            // segments and the sequence then repeats: entity 1 goes to segment 2819, entity 2 to
            // 538. Each segment ends up with two entities, and 100 of them with three. The largest
            // product, 10299 * 7919, still fits in 32 bits.
            srdMeshSegment* segment = segments[static_cast<size_t>(i * 7919) % segments.size()];
            entBase* entity = qkNEW(qkMEM_CAT_DEFAULT, entBase);
            // The remainder cycles through the three station prototypes, 100 stations of each.
            entity->StorePrototype(i < 300 ? &station[i % 3] : &house);
            const P3f& a = segment->GetStart()->GetPosition();
            const P3f& b = segment->GetEnd()->GetPosition();
            const P3f at((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f);
            // The entity stands 300 away from the middle of its segment, while its access point
            // stays on the chord's midpoint.
            entity->SetPosition(at.x, at.y + 300.0f, 0.0f);
            entRoadLink link;
            link.SetSegment(segment);
            link.SetAccessPoint(at);
            // The tie is made in both directions: the entity keeps the link with its access point,
            // and the segment lists the entity.
            entity->SetRoadLink(link);
            segment->LinkEntity(entity);
            // The id is given before the entity joins the manager; the culture hook depends on it.
            entities.GetIdRegister()->AssignEntityId(entity);
            entities.AddEntity(entity);
        }
    }
    // Members are destroyed in reverse order, so the entities go before the roads. Emptying the
    // segments' lists first keeps the roads from holding pointers to them at that point. The hooks
    // are reset because they refer to the prototype that is about to go.
    ~City()
    {
        for (srdMeshSegment* s : roads.GetSegments())
            if (s->m_pEntities != nullptr)
                s->m_pEntities->clear();
        simGetCitizenHooks().m_GetResidents = nullptr;
        simGetCitizenHooks().m_GetHouseCulture = nullptr;
    }

    srdRoadManager roads;
    proPrototype house;
    proPrototype station[3];
    entManager entities;
};

City& TheCity()
{
    // Built on the first call and shared by the benchmarks of this program, so the costly laying
    // of roads happens once and outside their timed loops. The pointer is never deleted, so no
    // destructor runs at exit.
    static City* s_City = new City;
    return *s_City;
}

void BM_RecomputeAllStations(benchmark::State& state)
{
    City& city = TheCity();
    for (auto _ : state)
        city.roads.RecomputeAll();
    state.counters["segments"] = static_cast<double>(city.roads.GetSegments().size());
    state.counters["stations"] = 300;
    int32_t lined = 0;
    // A segment with several lines counts once. The figure shows how far the floods reached, which
    // the time alone does not.
    for (const srdMeshSegment* s : city.roads.GetSegments())
        lined += s->HasLine(0) || s->HasLine(1) || s->HasLine(2) ? 1 : 0;
    state.counters["lined"] = lined;
}
BENCHMARK(BM_RecomputeAllStations)->Unit(benchmark::kMillisecond);

void BM_ComputeDistrictCulture(benchmark::State& state)
{
    City& city = TheCity();
    for (auto _ : state)
        city.roads.ComputeDistrictCulture();
    state.counters["houses"] = 10000;
    // This counts pairs of point and culture, so a point reached by three cultures adds three.
    int32_t cultured = 0;
    for (const srdRoadMeshPoint* p : city.roads.GetPoints())
        for (float value : p->m_afDistrict)
            cultured += value > 0.0f ? 1 : 0;
    state.counters["point_cultures"] = cultured;
}
BENCHMARK(BM_ComputeDistrictCulture)->Unit(benchmark::kMillisecond);

// The peer: the same graph as a plain adjacency array (offsets and neighbour indices), one breadth-first pass
// from the first point, with the distances summed along it.
void BM_PlainBreadthFirstPass(benchmark::State& state)
{
    City& city = TheCity();
    const qkVector<srdRoadMeshPoint*>& points = city.roads.GetPoints();
    std::unordered_map<const srdRoadMeshPoint*, int32_t> index;
    for (size_t i = 0; i < points.size(); ++i)
        index[points[i]] = static_cast<int32_t>(i);
    // The neighbours of point i are the entries of next from offsets[i] up to, but not including,
    // offsets[i + 1]; cost runs parallel to next. A point with four segments whose entries begin
    // at 10 has offsets 10 and 14. Both ends of a segment list it, so each edge can be walked
    // either way.
    std::vector<int32_t> offsets(points.size() + 1, 0);
    std::vector<int32_t> next;
    std::vector<float> cost;
    for (size_t i = 0; i < points.size(); ++i)
    {
        for (const srdMeshSegment* s : points[i]->GetSegments())
        {
            next.push_back(index[s->GetOtherPoint(points[i])]);
            cost.push_back(s->m_fTravelTime);
        }
        offsets[i + 1] = static_cast<int32_t>(next.size());
    }
    std::vector<float> value(points.size());
    // One slot per point is enough, because a point is queued only when it gets its first value.
    std::vector<int32_t> queue(points.size());
    for (auto _ : state)
    {
        // Minus one marks a point not yet reached; this works because travel times are not
        // negative.
        std::fill(value.begin(), value.end(), -1.0f);
        size_t head = 0;
        size_t tail = 0;
        queue[tail++] = 0;
        // The start must have its value before the loop, or its neighbours would queue it a second
        // time.
        value[0] = 0.0f;
        while (head < tail)
        {
            const int32_t p = queue[head++];
            for (int32_t k = offsets[static_cast<size_t>(p)]; k < offsets[static_cast<size_t>(p) + 1]; ++k)
            {
                const int32_t q = next[static_cast<size_t>(k)];
                // The first arrival stands and is never lowered, so the value is the cost along a
                // path of fewest segments, not the least cost: one segment of cost 5 wins over two
                // of cost 1.
                if (value[static_cast<size_t>(q)] < 0.0f)
                {
                    value[static_cast<size_t>(q)] = value[static_cast<size_t>(p)] + cost[static_cast<size_t>(k)];
                    queue[tail++] = q;
                }
            }
        }
        benchmark::DoNotOptimize(value.data());
    }
}
BENCHMARK(BM_PlainBreadthFirstPass)->Unit(benchmark::kMicrosecond);

// The caller must have published the same link table beforehand, since Serialize is not handed
// one. The bytes are copied out because the stream ends with this function.
std::vector<uint8_t> SavedBlock(srdRoadManager& roads, cLinkTable& links)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    roads.Serialize(stream);
    links.EndSave();
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

// Saving: the block written into a memory stream and then to a file.
void BM_SaveNetwork(benchmark::State& state)
{
    City& city = TheCity();
    cLinkTable links;
    cLinkTable::Publish(&links);
    FILE* file = std::tmpfile();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> block = SavedBlock(city.roads, links);
        // Each pass overwrites the file from its start, so it does not grow with the number of
        // iterations.
        std::rewind(file);
        std::fwrite(block.data(), 1, block.size(), file);
        bytes = block.size();
    }
    std::fclose(file);
    // The table is a local variable, so its published pointer is withdrawn before it goes out of
    // scope.
    cLinkTable::Publish(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveNetwork)->Unit(benchmark::kMillisecond);

// Loading: the file read back, the block read into a fresh network and linked.
void BM_LoadNetwork(benchmark::State& state)
{
    City& city = TheCity();
    cLinkTable links;
    cLinkTable::Publish(&links);
    const std::vector<uint8_t> block = SavedBlock(city.roads, links);
    FILE* file = std::tmpfile();
    std::fwrite(block.data(), 1, block.size(), file);
    std::vector<uint8_t> buffer(block.size());
    // The block was written by this same program, so it must be read as data of the current
    // version.
    wdSetLoadedVersion(wdDATA_VERSION);
    for (auto _ : state)
    {
        // Making the empty network is left out of the time, as is its destruction below.
        state.PauseTiming();
        auto loaded = std::make_unique<srdRoadManager>();
        state.ResumeTiming();
        std::rewind(file);
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        qkStreamBin stream;
        stream.Attach(buffer.data(), static_cast<uint32_t>(buffer.size()), static_cast<uint32_t>(buffer.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        // The order matters: the table is reset before reading, stays in use through the linking
        // that follows, and is freed only then.
        links.Reset();
        loaded->Serialize(stream);
        loaded->m_bLinkSituation();
        links.Free();
        state.PauseTiming();
        // As in the city's destructor, the entity lists are emptied before the network is
        // destroyed.
        for (srdMeshSegment* s : loaded->GetSegments())
            if (s->m_pEntities != nullptr)
                s->m_pEntities->clear();
        loaded.reset();
        state.ResumeTiming();
    }
    std::fclose(file);
    cLinkTable::Publish(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_LoadNetwork)->Unit(benchmark::kMillisecond);

// The peer of both: fwrite and fread of the same bytes.
void BM_FwriteFreadOfTheSameBytes(benchmark::State& state)
{
    City& city = TheCity();
    cLinkTable links;
    cLinkTable::Publish(&links);
    const std::vector<uint8_t> block = SavedBlock(city.roads, links);
    // The loop moves only bytes, so the table is no longer needed once the block exists.
    cLinkTable::Publish(nullptr);
    std::vector<uint8_t> buffer(block.size());
    FILE* file = std::tmpfile();
    for (auto _ : state)
    {
        std::rewind(file);
        std::fwrite(block.data(), 1, block.size(), file);
        // A stream open for both writing and reading needs a repositioning call between the two;
        // this one also brings the reading back to the first byte.
        std::rewind(file);
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    }
    std::fclose(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_FwriteFreadOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
