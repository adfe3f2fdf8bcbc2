// Benchmark of setting an effect's light array on the null device, per draw: the eight lights' four members
// (32 vectors) found by their names at every draw (the names formatted and looked up, as a shader without a
// handle cache does), against the same values set through handles found once. Each draw then commits the values
// to the pass's program.
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t s_Lights = 8, s_Draws = 1000;
const char* const s_Members[4] = {"PosObj", "Pos", "Color", "Attn"};

// The city benchmark's lit effect: a light array of eight structures, the light count and the matrix.
const char* const s_Effect = R"(struct Light { float4 PosObj; float4 Pos; float4 Color; float4 Attn; }
parameter Light LightArray[8];
parameter float LightCount = 0;
parameter float4x4 WorldViewProj;
technique t0 { pass p0 {
    vertex { out vec4 c; void main() { gl_Position = WorldViewProj * vh_Position; c = vec4(0.0);
             for (int i = 0; i < 8; ++i) { if (float(i) >= LightCount) break; c += LightArray[i].Color *
             LightArray[i].Attn.x + LightArray[i].PosObj * 0.0 + LightArray[i].Pos * 0.0; } } }
    fragment { in vec4 c; out vec4 o; void main() { o = c; } } } }
)";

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

struct EffectFixture
{
    std::unique_ptr<pfRenderDevice> m_Device = MakeDevice();
    pfEffect* m_Effect = nullptr;
    EffectFixture()
    {
        std::string errors;
        pfEffect::Create(*m_Device, s_Effect, uint32_t(std::strlen(s_Effect)), "Lit.fx", nullptr, nullptr, 0, m_Effect,
                         &errors);
    }
    ~EffectFixture()
    {
        if (m_Effect != nullptr)
            m_Effect->Release();
    }
};

// The value of member m of light i in draw d.
void Value(uint32_t d, uint32_t i, uint32_t m, float* out)
{
    for (uint32_t k = 0; k < 4; ++k)
        out[k] = float(d + i * 4 + m + k);
}

void Run(benchmark::State& state, bool byName)
{
    EffectFixture fixture;
    pfEffect* effect = fixture.m_Effect;
    if (effect == nullptr)
    {
        state.SkipWithError("the effect did not compile");
        return;
    }
    std::vector<std::array<pfEffectHandle, 4>> handles(s_Lights);
    for (uint32_t i = 0; i < s_Lights; ++i)
        for (uint32_t m = 0; m < 4; ++m)
        {
            char name[64];
            std::snprintf(name, sizeof(name), "LightArray[%u].%s", i, s_Members[m]);
            handles[i][m] = effect->GetParameterByName(nullptr, name);
        }
    const pfEffectHandle count = effect->GetParameterByName(nullptr, "LightCount");
    uint32_t passes = 0;
    effect->Begin(&passes, 7);
    effect->BeginPass(0);
    uint64_t draws = 0;
    for (auto _ : state)
    {
        for (uint32_t d = 0; d < s_Draws; ++d)
        {
            for (uint32_t i = 0; i < s_Lights; ++i)
                for (uint32_t m = 0; m < 4; ++m)
                {
                    float v[4];
                    Value(d, i, m, v);
                    pfEffectHandle handle = handles[i][m];
                    if (byName)
                    {
                        char name[64];
                        std::snprintf(name, sizeof(name), "LightArray[%u].%s", i, s_Members[m]);
                        handle = effect->GetParameterByName(nullptr, name);
                    }
                    effect->SetVector(handle, v);
                }
            effect->SetFloat(count, float(s_Lights));
            effect->CommitChanges();
        }
        draws += s_Draws;
    }
    effect->EndPass();
    effect->End();
    state.counters["ns/draw"] =
        benchmark::Counter(double(draws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LightArrayByName(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_LightArrayByName);

void BM_LightArrayByHandle(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_LightArrayByHandle);

} // namespace
BENCHMARK_MAIN();
