// bench_sceneimport: 1,000, 5,000 and 10,000 placements of 20 sample models under one root of a graph engine, each
// built by a graph builder of its own from the scene bank (the time should grow with the count, not faster); and
// one model read from its scene file and built, against reading its files with fread (the floor).
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "sgActionCtrl.h"
#include "sgGraphBuilder.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "siGraph.h"
#include "siGraphBank.h"
#include "siNode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path s_Samples = std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples";

const char* const s_Models[20] = {
    "villa",       "villa_old", "villa_ruin",       "lamp",         "lamp_winter",    "fountain",         "city_hall",
    "townhall_01", "mairie",    "mairie_obelisque", "clinic",       "house0",         "house1",           "house2",
    "hotel0",      "theatre",   "library",          "fire_station", "police_station", "mairie_roof_base",
};

std::vector<qkString> ModelFiles()
{
    std::vector<qkString> files;
    for (const char* model : s_Models)
        files.push_back((s_Samples / (std::string(model) + ".sg")).string().c_str());
    return files;
}

void BM_Placements(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    const std::vector<qkString> files = ModelFiles();
    sgActionCtrl actions(49);
    sgGraphEngine engine(&actions);
    // The bank has every model once before the timing: placements read no file.
    for (const qkString& file : files)
        siGraphBank::GetInstance()->GetGraph(file);
    uint64_t nodes = 0;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            sgNode* placement = qkNEW(sgNode::s_MemCategory, sgNode);
            sgGraphBuilder builder;
            builder.BuildHierarchy(files[i % files.size()], placement, &engine);
            placement->SetFather(engine.GetRoot());
        }
        state.PauseTiming();
        nodes = engine.GetRoot()->GetNbSons();
        engine.ResetRoot();
        state.ResumeTiming();
    }
    state.counters["placements"] = double(nodes);
    state.counters["placement_rate"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Placements)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The villa's scene file read and built whole (no bank: the file is read every time).
void BM_OneModelBuilt(benchmark::State& state)
{
    const qkString file = (s_Samples / "villa.sg").string().c_str();
    for (auto _ : state)
    {
        qkStreamBin stream;
        stream.Open(file.c_str());
        stream.SetMode(qkSTREAM_MODE_READ);
        siGraph graph;
        graph.Serialize(stream, true, file.c_str());
        sgNode father;
        sgGraphBuilder builder;
        benchmark::DoNotOptimize(builder.BuildGraph(file, graph, &father, nullptr));
    }
}
BENCHMARK(BM_OneModelBuilt)->Unit(benchmark::kMicrosecond);

// The floor: the villa's scene file and the files its nodes load, read with fread.
void BM_OneModelFread(benchmark::State& state)
{
    std::vector<std::string> files;
    for (const char* name : {"villa.sg", "villa.lod", "villa_L1.mesh", "villa_L2.mesh", "villa_L3.mesh",
                             "villa_spot.lgt", "villa_cam.cam"})
        files.push_back((s_Samples / name).string());
    std::vector<char> buffer(1 << 16);
    for (auto _ : state)
        for (const std::string& path : files)
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
                continue;
            while (std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size())
            {
            }
            std::fclose(file);
            benchmark::DoNotOptimize(buffer.data());
        }
}
BENCHMARK(BM_OneModelFread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
