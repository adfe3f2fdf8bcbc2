// The editor's frame on the sample map against the game's (both programs run through EGL on llvmpipe, a frame
// timed as the difference of two runs of different lengths), the customization preview's frame of the sample house
// with its car slots filled against the same game frame, and the editor's idle pass without a world against the
// desktop's and window layer's own event pass.
#include "CMainFrame.h"
#include "CVarnholmEditorApp.h"
#include "pfDesktopApp.h"
#include "pfMessage.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A program folder beside a copy of the data folder, as the programs are laid out.
struct Install
{
    fs::path m_Root;

    Install()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_editorframe.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        fs::create_directories(m_Root / "bin");
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* program : {VH_VARNHOLM, VH_VARNHOLM_EDITOR})
            fs::copy_file(program, m_Root / "bin" / fs::path(program).filename());
    }
    ~Install()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
};

Install& GetInstall()
{
    static Install s_Install;
    return s_Install;
}

// Seconds that one run of the program on the sample map takes until it closes after that many frames; the
// editor's test controls, when given, act at their passes.
double RunSeconds(const char* program, int frames, const char* controls = nullptr)
{
    const std::string path = (GetInstall().m_Root / "bin" / program).string();
    const std::string quit = "VH_QUIT_AFTER=" + std::to_string(frames);
    std::vector<std::string> environment = {quit, "VH_WINDOW=headless", "VH_DESKTOP=headless", "VH_MESSAGEBOX=headless",
                                            "VH_RENDER=gl"};
    if (controls != nullptr)
    {
        environment.push_back(std::string("VH_EDITOR_CONTROL=") + controls);
        environment.push_back("VH_EDITOR_SEED=7");
    }
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 && text.rfind("VH_", 0) != 0)
            environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = {path, "-situation", "../DATA/maps/sample.vhs", "-ingame"};
    std::vector<char*> argv;
    for (std::string& text : arguments)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame of the program: the longer run's time less the shorter's, over the frames between.
void BM_SampleMapFrame(benchmark::State& state, const char* program)
{
    const int shortRun = 20;
    const int longRun = 80;
    for (auto _ : state)
    {
        const double frame = (RunSeconds(program, longRun) - RunSeconds(program, shortRun)) / (longRun - shortRun);
        state.SetIterationTime(frame);
        state.counters["ms_per_frame"] = frame * 1000.0;
    }
}
BENCHMARK_CAPTURE(BM_SampleMapFrame, Varnholm, "Varnholm")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SampleMapFrame, VarnholmEditor, "VarnholmEditor")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The customization preview's frame: the editor opens it at pass 10 on the sample house (the unit list's sixth
// line), fills the two "voit" slots with the first category's first list and tries the template once; both runs
// draw the preview from pass 15 on, so their difference is preview frames alone.
void BM_CustomizationPreviewFrame(benchmark::State& state)
{
    const char* controls = "10,152,1064,5;12,152,1061,0;12,152,1049,0;12,152,1050,0;13,152,1060;14,152,1052";
    const int shortRun = 30;
    const int longRun = 90;
    for (auto _ : state)
    {
        const double frame =
            (RunSeconds("VarnholmEditor", longRun, controls) - RunSeconds("VarnholmEditor", shortRun, controls)) /
            (longRun - shortRun);
        state.SetIterationTime(frame);
        state.counters["ms_per_frame"] = frame * 1000.0;
    }
}
BENCHMARK(BM_CustomizationPreviewFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The idle pass without a world: the main frame's refresh of its members and the desktop's pending events, the
// sleep left out.
void BM_EditorIdleWithoutWorld(benchmark::State& state)
{
    setenv("VH_DESKTOP", "headless", 1);
    pfDesktopApp::Start();
    {
        CVarnholmEditorApp app;
        CMainFrame* frame = new CMainFrame();
        if (frame->OnCreate("no-windowsusers.ini") != 0)
            std::abort();
        frame->FillIdleTargets(app.GetIdleTargets());
        app.SetIdleSleep(nullptr);
        for (auto _ : state)
            benchmark::DoNotOptimize(app.OnIdle(0));
        delete frame;
    }
    pfDesktopApp::Shutdown();
}
BENCHMARK(BM_EditorIdleWithoutWorld)->Unit(benchmark::kMicrosecond);

// The peer: the event passes every loop makes anyway (the window layer's queue and the desktop's events).
void BM_EventPassPeer(benchmark::State& state)
{
    setenv("VH_DESKTOP", "headless", 1);
    pfDesktopApp::Start();
    for (auto _ : state)
    {
        pfMsg msg;
        benchmark::DoNotOptimize(pfPeekMessage(msg, false));
        benchmark::DoNotOptimize(pfDesktopApp::DispatchPending());
    }
    pfDesktopApp::Shutdown();
}
BENCHMARK(BM_EventPassPeer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
