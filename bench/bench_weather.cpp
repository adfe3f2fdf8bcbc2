// bench_weather: a frame of the weather module on the null device (its step at the city's time, then the scene's
// set-up: schedules, fade, clouds, sun light, sky box and fog) with the sample settings, presets and day effects,
// 16 ms a frame of a city at x30 (a year, with the schedules' days and seasons, in 1500 frames), and the heap
// allocations the frame makes, which should be none. There is no peer: the figures are a frame's time and
// allocations.
#include "cVirtualTable.h"
#include "envEnvironmentController.h"
#include "envWeatherModule.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkString.h"
#include "qpPropertyManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

namespace {
std::atomic<uint64_t> s_Allocations{0};
} // namespace

// The replacements pair malloc with free; inlined into a caller, the compiler sees the replaced operator new's
// pointer reach free and warns, which does not apply to a replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// The null device, the sample weather presets, day effects and shaders in the file table, the game clock and
// the environment controller ignited.
struct Weather
{
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<genModuleChrono> m_Chrono;
    std::unique_ptr<envEnvironmentController> m_Controller;
    qkINI m_Settings;
    double m_Years = 0.0;
    bool m_Ready = false;

    Weather()
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr))
            return;
        qpPropertyManager::Start(false);
        cVirtualTable* table = cVirtualTable::Create();
        const std::filesystem::path data(VH_DATA_DIR);
        for (const char* folder : {"system/weather", "system/nightdayeffect", "Shader", "Textures", "environment"})
            table->AddFolder(qkString((data / folder).string().c_str()));
        m_Settings.Load(qkString((data / "DefaultGlobal.INI").string().c_str()), false, false);
        fwkSetGlobalSettings(&m_Settings);
        m_Chrono = std::make_unique<genModuleChrono>(nullptr);
        m_Controller = std::make_unique<envEnvironmentController>();
        m_Ready = m_Controller->Ignite("") && m_Controller->GetWeatherModule() != nullptr &&
                  m_Controller->GetWeatherModule()->GetPresetCount() > 0;
    }
    ~Weather()
    {
        if (m_Controller)
            m_Controller->Shutdown();
        m_Controller.reset();
        m_Chrono.reset();
        fwkSetGlobalSettings(nullptr);
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        qgEngineDx::Destroy();
    }
    // A 720 s year: 16 ms at x30 is 0.48 s of the city's time.
    void Frame()
    {
        m_Years += 0.48 / 720.0;
        envWeatherModule* weather = m_Controller->GetWeatherModule();
        weather->Step(m_Years, 0.48f, 0.016f);
        weather->PrepareRender();
        weather->SetupScene();
    }
};

void BM_WeatherFrameNullDevice(benchmark::State& state)
{
    Weather weather;
    if (!weather.m_Ready)
    {
        state.SkipWithError("no null device or no sample weather presets");
        return;
    }
    // The first frames load and settle what later frames only read.
    for (int i = 0; i < 10; ++i)
        weather.Frame();
    const uint64_t before = s_Allocations.load();
    uint64_t frames = 0;
    for (auto _ : state)
    {
        weather.Frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] = frames > 0 ? double(s_Allocations.load() - before) / double(frames) : 0.0;
}
BENCHMARK(BM_WeatherFrameNullDevice)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
