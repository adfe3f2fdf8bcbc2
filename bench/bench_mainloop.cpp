// bench_mainloop: the game's main loop idling without a world on the null device and the headless window
// layer (the queued frame messages, the input, the pending requests, the frame's update: one idle pass each
// time the queue is empty), against a bare loop of SDL_PollEvent on SDL's dummy video driver.
#include "fvEditorFrameWnd.h"
#include "fwkFrameWnd.h"
#include "qkErrorManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const int s_Passes = 100000;

// The frame's static start-up, headless on the null device, in a folder of its own.
class IdleFrame
{
public:
    IdleFrame()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_mainloop.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        fs::create_directories(m_Root / "bin");
        m_Previous = fs::current_path();
        fs::current_path(m_Root / "bin");
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_RENDER", "null", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        // The start-up tells what its empty folder lacks (settings, font); the benchmark does not show it.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, true);
        if (fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr) != 0)
            std::abort();
    }
    ~IdleFrame()
    {
        fwkFrameWnd::StaticShutdown();
        fs::current_path(m_Previous);
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

private:
    fs::path m_Root;
    fs::path m_Previous;
};

void BM_MainLoopIdlePasses(benchmark::State& state)
{
    IdleFrame ignited;
    fvEditorFrameWnd frame;
    fwkFrameWnd::SetActiveFrame(&frame);
    setenv("VH_QUIT_AFTER", std::to_string(s_Passes).c_str(), 1);
    for (auto _ : state)
    {
        frame.MessageLoop();
        if (fwkFrameWnd::GetIdlePasses() != uint32_t(s_Passes))
            state.SkipWithError("the loop did not run its passes");
        fwkFrameWnd::SetQuitRequested(false);
    }
    unsetenv("VH_QUIT_AFTER");
    fwkFrameWnd::SetActiveFrame(nullptr);
    state.SetItemsProcessed(state.iterations() * s_Passes);
}
BENCHMARK(BM_MainLoopIdlePasses)->Unit(benchmark::kMillisecond);

// The peer: SDL's own event loop with nothing to do, as many polls.
void BM_SdlPollEventLoop(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state)
    {
        SDL_Event event;
        int events = 0;
        for (int i = 0; i < s_Passes; ++i)
            while (SDL_PollEvent(&event) != 0)
                ++events;
        benchmark::DoNotOptimize(events);
    }
    SDL_Quit();
    state.SetItemsProcessed(state.iterations() * s_Passes);
}
BENCHMARK(BM_SdlPollEventLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
