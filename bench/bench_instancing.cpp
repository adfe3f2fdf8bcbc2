// bench_instancing: 20,000 street-furniture pieces of ten kinds queued into the game shader set's batches and
// flushed ten copies a draw call (2,000 calls) on the null device, with the sample effect; against a plain loop
// that copies the same world matrices and opacities into per-kind lists and then into the arrays of ten that each
// call sends (the physical peer: the data the flush must move at the least). The goal is at most 1 ms of
// processor time for the whole queue and flush.
#include "P2f.h"
#include "P3f.h"
#include "P4f.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "qpPropertyManager.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdLocalShaderSettings.h"
#include "shdQKLoader.h"
#include "shdQKMobilier.h"
#include "shdStdmat.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t s_Pieces = 20000;
constexpr uint32_t s_Kinds = 10;

// The engine on the null device, the effect bank and the loader, with ten street-furniture shaders of ten copies.
struct InstancingWorld
{
    InstancingWorld()
    {
        qkGetSearchFolders().push_back(qkString(VH_SOURCE_DIR));
        qpPropertyManager::Start(true)->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        m_Engine->InitDirect3D();
        m_Engine->Begin3D(nullptr);
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.m_LocalSettings = &m_Local;
        m_Instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        m_Context.SetAttribute(m_Instances);
        m_Data.m_Name = "QKMobilier";
        m_Data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(1, 0, 4), P3f(0, 0, 4)};
        m_Data.m_Normals = {P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0)};
        m_Data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
        m_Data.m_Indices = {0, 1, 2, 0, 2, 3};
        shdContext part;
        part.m_MeshData = part.m_MeshData2 = &m_Data;
        part.m_LastVertex = 3;
        part.m_EndIndex = 6;
        part.m_InstanceCount = 10;
        for (auto& shader : m_Shaders)
        {
            shader = std::make_unique<shdQKMobilier>(&m_Loader->GetStreetFurnitureBatches());
            shader->Load(&m_Material, &part, qkString("Data/Texture/"));
        }
        m_Worlds.resize(s_Pieces);
        for (uint32_t i = 0; i < s_Pieces; ++i)
            m_Worlds[i].SetTranslationMatrix(P3f(float(i % 200) * 10.0f, float(i / 200) * 10.0f, 0.0f));
    }
    ~InstancingWorld()
    {
        for (auto& shader : m_Shaders)
            shader.reset();
        m_Loader.reset();
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgRenderContext m_Context;
    shdLocalShaderSettings m_Local;
    boost::shared_ptr<qgLightsAttribute> m_Instances;
    qgTriMeshdata m_Data;
    shdStdmat m_Material;
    std::array<std::unique_ptr<shdQKMobilier>, s_Kinds> m_Shaders;
    std::vector<qmMatrix> m_Worlds;
};

InstancingWorld& World()
{
    static InstancingWorld s_World;
    return s_World;
}

void BM_QueueAndFlush20000(benchmark::State& state)
{
    InstancingWorld& world = World();
    uint32_t calls = 0;
    for (auto _ : state)
    {
        world.m_Context.m_PassKind = 1;
        for (uint32_t i = 0; i < s_Pieces; ++i)
        {
            world.m_Engine->SetWorldMatrix(world.m_Worlds[i], false);
            world.m_Shaders[i % s_Kinds]->Begin(&world.m_Context);
        }
        const uint32_t before = world.m_Engine->GetDeviceCounters().m_DrawCalls;
        world.m_Loader->FlushInstanceBatches(world.m_Context);
        calls = world.m_Engine->GetDeviceCounters().m_DrawCalls - before;
    }
    state.counters["draw_calls"] = double(calls);
    state.SetItemsProcessed(state.iterations() * s_Pieces);
}
BENCHMARK(BM_QueueAndFlush20000)->Unit(benchmark::kMicrosecond);

// The queueing alone: the same 20,000 pieces into their batches, which are then emptied undrawn.
void BM_Queue20000(benchmark::State& state)
{
    InstancingWorld& world = World();
    for (auto _ : state)
    {
        world.m_Context.m_PassKind = 1;
        for (uint32_t i = 0; i < s_Pieces; ++i)
        {
            world.m_Engine->SetWorldMatrix(world.m_Worlds[i], false);
            world.m_Shaders[i % s_Kinds]->Begin(&world.m_Context);
        }
        world.m_Loader->ClearInstanceBatches();
    }
    state.SetItemsProcessed(state.iterations() * s_Pieces);
}
BENCHMARK(BM_Queue20000)->Unit(benchmark::kMicrosecond);

// The peer: the matrices and opacities copied into per-kind lists, then each run of ten into a call's arrays.
void BM_PeerCopy20000(benchmark::State& state)
{
    InstancingWorld& world = World();
    std::array<std::vector<qmMatrix>, s_Kinds> matrices;
    std::array<std::vector<P4f>, s_Kinds> values;
    std::vector<float> arrays(10 * 20);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Pieces; ++i)
        {
            matrices[i % s_Kinds].push_back(world.m_Worlds[i]);
            values[i % s_Kinds].push_back(P4f(1, 1, 1, 1));
        }
        for (uint32_t k = 0; k < s_Kinds; ++k)
        {
            for (size_t first = 0; first < matrices[k].size(); first += 10)
                for (size_t j = 0; j < 10 && first + j < matrices[k].size(); ++j)
                {
                    const float* m = matrices[k][first + j].GetElements();
                    std::copy(m, m + 16, arrays.data() + j * 20);
                    const P4f& v = values[k][first + j];
                    std::copy(&v.x, &v.x + 4, arrays.data() + j * 20 + 16);
                }
            matrices[k].clear();
            values[k].clear();
        }
        benchmark::DoNotOptimize(arrays.data());
    }
    state.SetItemsProcessed(state.iterations() * s_Pieces);
}
BENCHMARK(BM_PeerCopy20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
