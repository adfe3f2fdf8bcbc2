// Benchmark of the particle simulation: a point cloud of 50,000 live particles stepped once a 60-Hz frame under a
// gravity and a wind (with and without the wind's turbulence). The physical peer is a plain Verlet loop over
// 50,000 records of 44 bytes (positions, ages, sizes) that ages, moves and pulls each one, as fast as memory
// goes; the target is at most twice the peer without turbulence and 2 ms a frame.
#include "qkRandom.h"
#include "qmMatrix.h"
#include "sysGravityForce.h"
#include "sysPCloud.h"
#include "sysWindForce.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t s_Particles = 50000;

// A cloud whose pool is 50,000 particles (500 a frame for 100 frames), filled by running it for a life span.
void Fill(sysPCloud& cloud, bool growAndFade)
{
    qkGetRandom().Seed(1);
    cloud.m_UseRate = true;
    cloud.m_Rate = 500;
    cloud.m_Life = 100;
    cloud.m_EmitStop = 0xFFFFFFFFu;
    cloud.m_EmitUntil = 0xFFFFFFFFu;
    cloud.m_Speed = 2.0f;
    cloud.m_SpeedVar = 0.5f;
    cloud.m_Size = 1.0f;
    cloud.m_SizeGrow = growAndFade ? 10.0f : 0.0f;
    cloud.m_SizeFade = growAndFade ? 20.0f : 0.0f;
    cloud.m_SpinTime = 60.0f;
    cloud.SetDim(P3f(100.0f, 100.0f, 10.0f));
    cloud.Init(qkString(""));
    const qmMatrix world(true);
    for (int i = 0; i < 120; ++i)
        cloud.SetMatrix(sysSystemMdl::STEP, world);
}

void RunSystem(benchmark::State& state, float turbulence, bool growAndFade)
{
    sysPCloud cloud;
    sysGravityForce gravity;
    gravity.m_Direction = P3f(0.0f, 0.0f, -1.6f);
    gravity.m_Strength = 0.01f;
    sysWindForce wind;
    wind.m_Direction = P3f(1.6f, 0.0f, 0.0f);
    wind.m_Strength = 0.01f;
    wind.m_Turbulence = turbulence;
    cloud.AddForce(&gravity);
    cloud.AddForce(&wind);
    Fill(cloud, growAndFade);
    const qmMatrix world(true);
    for (auto _ : state)
    {
        cloud.SetMatrix(sysSystemMdl::STEP, world);
        benchmark::DoNotOptimize(cloud.m_BoxMax);
    }
    uint32_t live = 0;
    for (const sysParticle& p : cloud.GetParticles())
        live += p.IsDead() ? 0 : 1;
    state.counters["particles"] = double(cloud.GetParticles().size());
    state.counters["live"] = double(live);
}

// The peer's work: age, spin, move and pull (the sizes stay).
void BM_ParticleSystemGravityWind(benchmark::State& state)
{
    RunSystem(state, 0.0f, false);
}
BENCHMARK(BM_ParticleSystemGravityWind)->Unit(benchmark::kMillisecond);

// With growth over the first tenth of the life and fading over the last fifth.
void BM_ParticleSystemGravityWindGrowFade(benchmark::State& state)
{
    RunSystem(state, 0.0f, true);
}
BENCHMARK(BM_ParticleSystemGravityWindGrowFade)->Unit(benchmark::kMillisecond);

void BM_ParticleSystemGravityTurbulentWind(benchmark::State& state)
{
    RunSystem(state, 0.02f, false);
}
BENCHMARK(BM_ParticleSystemGravityTurbulentWind)->Unit(benchmark::kMillisecond);

// The peer's record: 44 bytes.
struct PeerParticle
{
    float x, y, z;
    float px, py, pz;
    float life, lifeStep, angle, spinStep, size;
};
static_assert(sizeof(PeerParticle) == 44);

void BM_PlainVerletPeer(benchmark::State& state)
{
    std::vector<PeerParticle> pool(s_Particles);
    for (uint32_t i = 0; i < s_Particles; ++i)
        pool[i] = PeerParticle{float(i % 100),
                               float(i / 100),
                               0.0f,
                               float(i % 100) - 0.5f,
                               float(i / 100),
                               -1.0f,
                               float(i % 97) / 100.0f,
                               0.01f,
                               0.0f,
                               0.1f,
                               1.0f};
    const float gx = 0.016f, gz = -0.016f;
    for (auto _ : state)
    {
        for (PeerParticle& p : pool)
        {
            const float aged = p.life + p.lifeStep;
            p.life = aged < 0.99f ? aged : 0.0f;
            p.angle += p.spinStep;
            const float nx = p.x + (p.x - p.px) + gx;
            const float ny = p.y + (p.y - p.py);
            const float nz = p.z + (p.z - p.pz) + gz;
            p.px = p.x;
            p.py = p.y;
            p.pz = p.z;
            p.x = nx;
            p.y = ny;
            p.z = nz;
        }
        benchmark::DoNotOptimize(pool.data());
    }
    state.counters["particles"] = double(s_Particles);
}
BENCHMARK(BM_PlainVerletPeer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
