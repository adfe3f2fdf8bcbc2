// Benchmark of the facing renderer on the null device: 30,000 live particles written as camera-facing quads
// (six vertices, 144 bytes each) through Particle_UpdateVB into the particle control's shared buffers, with the
// emitter's switches as the fire and smoke use them (turned, flipped; sorted or not). The physical peer is a
// plain loop that writes the same 144 bytes a particle (four corners, one colour, one frame's coordinates) into
// one array. The target is at most twice the peer and 3 ms a frame.
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkFile.h"
#include "qkRandom.h"
#include "shdStdmat.h"
#include "sysCtrl.h"
#include "sysFacingRender.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t s_Particles = 30000;

qkVector<sysParticle> MakeParticles()
{
    qkGetRandom().Seed(3);
    qkVector<sysParticle> particles(s_Particles);
    for (uint32_t i = 0; i < s_Particles; ++i)
    {
        sysParticle& p = particles[i];
        p.m_Position = P3f(float(i % 173) * 3.0f, 400.0f + float(i % 37), float(i / 173) * 2.0f);
        p.m_Life = float(i % 97) / 100.0f;
        p.m_Angle = float(i % 360) * 0.0174533f;
        p.m_Size = 2.0f + float(i % 5);
        p.m_Flip = uint8_t(i & 1);
    }
    return particles;
}

void RunRenderer(benchmark::State& state, bool sort, bool lighting)
{
    qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || sysCtrl::Get() == nullptr)
    {
        state.SkipWithError("no null device");
        qgEngineDx::Destroy();
        return;
    }
    {
        // A material of its own, without maps, in a scratch folder (the shader writes its caches beside it).
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_facingrender";
        std::filesystem::create_directories(folder / "Shaders");
        {
            shdStdmat material;
            qkFile file((folder / "Shaders" / "Smoke.stdmat").string().c_str(), "wb");
            file.SetMode(qkSTREAM_MODE_WRITE);
            material.Serialize(file);
        }
        sysCtrl& control = *sysCtrl::Get();
        sysFacingRender renderer(qkString((folder / "Smoke.fx").string().c_str()), false);
        const qkVector<sysParticle> particles = MakeParticles();
        sysRenderSettings settings;
        settings.m_CameraMatrix.SetIdentity();
        settings.m_Rotate = 1;
        settings.m_Flip = 1;
        settings.m_Sort = sort ? 1 : 0;
        settings.m_Lighting = lighting ? 1 : 0;
        settings.m_LightCount = lighting ? 1 : 0;
        settings.m_Lights[0].m_Position = P3f(100.0f, 0.0f, 100.0f);
        for (float& c : settings.m_Lights[0].m_Color)
            c = 1.0f;
        uint32_t written = 0;
        for (auto _ : state)
        {
            control.BeginFrame();
            written = renderer.Particle_UpdateVB(particles, settings);
            control.EndFrame();
        }
        state.counters["quads"] = double(written);
    }
    qgEngineDx::Destroy();
    qgEngineDx::SetParticleDrawMaker(nullptr);
}

// As the emitters draw by default: turned and flipped, neither sorted nor lit.
void BM_FacingRenderParticles(benchmark::State& state)
{
    RunRenderer(state, false, false);
}
BENCHMARK(BM_FacingRenderParticles)->Unit(benchmark::kMillisecond);

// The fire's switches: sorted by distance.
void BM_FacingRenderParticlesSorted(benchmark::State& state)
{
    RunRenderer(state, true, false);
}
BENCHMARK(BM_FacingRenderParticlesSorted)->Unit(benchmark::kMillisecond);

// The smoke's: lit by one point light.
void BM_FacingRenderParticlesLit(benchmark::State& state)
{
    RunRenderer(state, false, true);
}
BENCHMARK(BM_FacingRenderParticlesLit)->Unit(benchmark::kMillisecond);

struct PeerVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(PeerVertex) * 6 == 144);

// The peer: four corners about the centre from a fixed right and up, one colour and one frame's coordinates,
// six vertices stored a particle.
void BM_PlainQuadPeer(benchmark::State& state)
{
    const qkVector<sysParticle> particles = MakeParticles();
    std::vector<PeerVertex> out(size_t(s_Particles) * 6);
    for (auto _ : state)
    {
        PeerVertex* v = out.data();
        for (const sysParticle& p : particles)
        {
            const float s = 2.0f * p.m_Size;
            const float x0 = p.m_Position.x - s, x1 = p.m_Position.x + s;
            const float z0 = p.m_Position.z + s, z1 = p.m_Position.z - s;
            const float y = p.m_Position.y;
            const uint32_t colour = 0xFF808080u;
            v[0] = PeerVertex{x0, y, z0, colour, 0.0f, 0.0f};
            v[1] = PeerVertex{x1, y, z0, colour, 1.0f, 0.0f};
            v[2] = PeerVertex{x0, y, z1, colour, 0.0f, 1.0f};
            v[3] = v[2];
            v[4] = v[1];
            v[5] = PeerVertex{x1, y, z1, colour, 1.0f, 1.0f};
            v += 6;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["quads"] = double(s_Particles);
}
BENCHMARK(BM_PlainQuadPeer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
