// bench_lod: the engine's level pass (SelectLod) over 5,000 level-of-detail nodes of three levels each, the eye
// moving every frame, against a loop that chooses the same levels from an array of positions (the floor).
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLod.h"
#include "sgLodInstance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t s_Nodes = 5000;
const float s_Distances[3] = {100.0f, 400.0f, 1600.0f};

// 5,000 LOD nodes on a 100 x 50 grid 40 apart, in groups of 50, each with three levels of one node.
struct LodGraph
{
    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    std::vector<P3f> m_Places;
    std::vector<sgLod*> m_Lods;

    LodGraph()
    {
        sgLodInstance levels;
        levels.AddLevel(qkString("L0"), s_Distances[0]);
        levels.AddLevel(qkString("L1"), s_Distances[1]);
        levels.AddLevel(qkString("L2"), s_Distances[2]);
        sgNode* group = nullptr;
        for (uint32_t i = 0; i < s_Nodes; ++i)
        {
            if (i % 50 == 0)
            {
                group = qkNEW(sgNode::s_MemCategory, sgNode);
                group->SetFather(m_Engine.GetRoot());
            }
            sgLod* lod = qkNEW(sgNode::s_MemCategory, sgLod, levels);
            for (int level = 0; level < 3; ++level)
                lod->AddChoice(qkNEW(sgNode::s_MemCategory, sgNode));
            lod->Select(0);
            const P3f place(float(i % 100) * 40.0f, float(i / 100) * 40.0f, 0.0f);
            lod->SetLocalPosition(place);
            lod->SetFather(group);
            m_Places.push_back(place);
            m_Lods.push_back(lod);
        }
    }
};

LodGraph& Graph()
{
    static LodGraph* graph = new LodGraph;
    return *graph;
}

// The eye of frame f: a circle over the grid, so that a few hundred nodes change level each frame.
P3f Eye(uint32_t frame)
{
    const float t = float(frame % 360) * 0.0174533f;
    return P3f(2000.0f + 1500.0f * std::cos(t), 1000.0f + 800.0f * std::sin(t), 50.0f);
}

void BM_SelectLod5000(benchmark::State& state)
{
    LodGraph& graph = Graph();
    uint32_t frame = 0;
    for (auto _ : state)
        graph.m_Engine.SelectLod(Eye(frame++), 1.0f);
    int64_t shown = 0;
    for (const sgLod* lod : graph.m_Lods)
        shown += lod->GetCurrentIndex();
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_SelectLod5000)->Unit(benchmark::kMicrosecond);

// The floor: the same choice from a flat array of places, kept in an array of levels.
void BM_ArrayLevels5000(benchmark::State& state)
{
    const std::vector<P3f>& places = Graph().m_Places;
    std::vector<int32_t> levels(places.size(), 0);
    uint32_t frame = 0;
    for (auto _ : state)
    {
        const P3f eye = Eye(frame++);
        for (size_t i = 0; i < places.size(); ++i)
        {
            const float dx = eye.x - places[i].x, dy = eye.y - places[i].y, dz = eye.z - places[i].z;
            const float e = dx * dx + dy * dy + dz * dz;
            int32_t level = 2;
            for (int32_t l = 0; l < 3; ++l)
                if (s_Distances[l] * s_Distances[l] >= e)
                {
                    level = l;
                    break;
                }
            levels[i] = level;
        }
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_ArrayLevels5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
