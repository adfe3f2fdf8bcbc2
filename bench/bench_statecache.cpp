// Benchmark of the device state cache on the null device: 2,000 passes of three alternating state sets
// through dispDev::ApplyStateSet, against sending every state of each pass's full image (what a renderer
// without the cache sends). The device calls per pass are reported beside the time.
#include "dispDev.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "shdStateSet.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint32_t s_Passes = 2000;

std::unique_ptr<pfRenderDevice> MakeDevice()
{
    static std::unique_ptr<pfDirect3D> s_System = pfCreateNullDirect3D(pfDefaultNullMachine());
    pfD3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    parameters.Windowed = true;
    pfRenderDevice* device = nullptr;
    s_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device);
    return std::unique_ptr<pfRenderDevice>(device);
}

// Three passes as the engine's shaders make them: an opaque textured one, a blended one and an alpha-tested
// two-stage one.
void MakeSets(shdStateSet* sets)
{
    sets[0].SetRenderState(22, 3);
    sets[0].SetSamplerState(0, 7, 2);
    sets[1].SetRenderState(19, 5);
    sets[1].SetRenderState(20, 6);
    sets[1].SetRenderState(14, 0);
    sets[1].SetTextureStageState(0, 4, 4);
    sets[2].SetRenderState(15, 1);
    sets[2].SetRenderState(24, 0x80);
    sets[2].SetTextureStageState(1, 1, 4);
    sets[2].SetTextureStageState(1, 2, 2);
    sets[2].SetTextureStageState(1, 3, 1);
    sets[2].SetSamplerState(1, 1, 3);
}

void BM_ApplyStateSet(benchmark::State& state)
{
    std::unique_ptr<pfRenderDevice> device = MakeDevice();
    dispDev dev(*device, 4);
    shdStateSet sets[3];
    MakeSets(sets);
    const uint32_t before = device->GetCounters().m_StateChanges;
    uint64_t rounds = 0;
    for (auto _ : state)
    {
        for (uint32_t pass = 0; pass < s_Passes; ++pass)
            dev.ApplyStateSet(sets[pass % 3]);
        ++rounds;
    }
    state.counters["calls/pass"] = double(device->GetCounters().m_StateChanges - before) / double(rounds * s_Passes);
    state.counters["ns/ApplyStateSet"] =
        benchmark::Counter(double(rounds * s_Passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyStateSet);

// The peer: each pass sends its whole image, the defaults with its deviations, state by state.
void BM_SendEveryState(benchmark::State& state)
{
    std::unique_ptr<pfRenderDevice> device = MakeDevice();
    shdStateSet sets[3];
    MakeSets(sets);
    qgStateImage images[3];
    for (uint32_t i = 0; i < 3; ++i)
    {
        images[i] = dispDev::GetDefaultImage();
        for (const auto& e : sets[i].GetRenderStates())
            images[i].m_Render[e.m_State] = e.m_Value;
        for (const auto& e : sets[i].GetTextureStageStates())
            images[i].m_Stage[e.m_Stage][e.m_State] = e.m_Value;
        for (const auto& e : sets[i].GetSamplerStates())
            images[i].m_Sampler[e.m_Stage][e.m_State] = e.m_Value;
    }
    const uint32_t before = device->GetCounters().m_StateChanges;
    uint64_t rounds = 0;
    for (auto _ : state)
    {
        for (uint32_t pass = 0; pass < s_Passes; ++pass)
        {
            const qgStateImage& image = images[pass % 3];
            for (uint32_t s = 0; s < qgStateImage::RenderStates; ++s)
                device->SetRenderState(s, image.m_Render[s]);
            for (uint32_t stage = 0; stage < 4; ++stage)
            {
                for (uint32_t s = 1; s < qgStateImage::StageStates; ++s)
                    device->SetTextureStageState(stage, s, image.m_Stage[stage][s]);
                for (uint32_t s = 1; s < qgStateImage::SamplerStates; ++s)
                    device->SetSamplerState(stage, s, image.m_Sampler[stage][s]);
            }
        }
        ++rounds;
    }
    state.counters["calls/pass"] = double(device->GetCounters().m_StateChanges - before) / double(rounds * s_Passes);
    state.counters["ns/pass"] =
        benchmark::Counter(double(rounds * s_Passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SendEveryState);

} // namespace

BENCHMARK_MAIN();
