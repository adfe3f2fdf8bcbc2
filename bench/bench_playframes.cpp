// The played town's frames at x30 on the null device: a game save (the sample town, or the ROCK_LAKE level) opened
// in the headless world with the game's general controller, the sample overlay's widgets and the sample data's
// designs, in game. Each frame runs the controllers in the world's order; the game mode's Process (whose in-game
// screen steps the city on the game clock) and the script module's Process are timed apart, mean and worst. The
// peer is the same frame with both Process calls skipped and the city stepped directly from the game clock in
// their place, so that both frames hold the same simulation. Aims: the game-mode frame 1 ms, the script frame 4 ms.
#include "fvWorldInstance.h"
#include "genGeneralController.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "gmoGameModeController.h"
#include "gmoPannelManager.h"
#include "gmoStartGameBox.h"
#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simCity.h"
#include "simRunWorld.h"
#include "wdControllerBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr float s_Speed = 30.0f;
constexpr int64_t s_FrameTime = 16;

// The game saves the benchmark opens, by its argument.
const char* const s_Saves[2] = {"/maps/sample.vhs",
                                "/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs"};

// The world over a working copy of the sample data, the save loaded, the widgets beside it, in game at x30.
struct PlayedTown
{
    simRunWorld m_World;
    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::string m_Work;
    int64_t m_Time = 0;
    bool m_Ok = false;

    explicit PlayedTown(int save)
    {
        const std::string data = VH_DATA_DIR;
        std::string folder = (std::filesystem::temp_directory_path() / "bench_playframes").string() + ".XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        m_Work = folder;
        m_World.SetGameFrames(true);
        if (!m_World.Start(data, m_Work, simRunWorld::Designs::Sample))
            return;
        // The sample terrain: 192 cells of 8 m a side.
        m_World.SetGroundExtent(192.0f * 800.0f, 192.0f * 800.0f);
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        const bool overlay = m_Widgets->LoadDefinitionFile(qkString((data + "/overlay/overlay.ini").c_str()));
        // The texts of every English file, as the overlay controller loads them.
        for (const char* texts : {"overlay_uk", "game_uk", "prototypes_uk", "uk_dates"})
            m_Widgets->GetTextTable().LoadFile((data + "/overlay/texts/" + texts + ".loc").c_str());
        // The sample scenario wins the town at 20 inhabitants, which it holds: the end screen would follow at once.
        // The working copy's goal is out of reach, so that the frames are those of a game being played.
        const std::filesystem::path script =
            std::filesystem::path(m_Work) / "DATA" / "General" / "Script" / "Sample" / "Sample.scp";
        std::string source;
        {
            std::ifstream in(script, std::ios::binary);
            source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string goal = "g_GoalPopulation = 20;";
        const size_t goalAt = source.find(goal);
        if (goalAt == std::string::npos)
            return;
        source.replace(goalAt, goal.size(), "g_GoalPopulation = 1000000;");
        std::ofstream(script, std::ios::binary) << source;
        if (!overlay || !m_World.Load(data + s_Saves[save]))
            return;
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->Init();
        gmoGameModeController::WriteGameState(13);
        // The frame after the load compiles the save's scenario; a new level's start box keeps it paused until the
        // player starts it; then the player sets x30 and a few city steps settle the town.
        Frame(true, nullptr, nullptr);
        if (gmoStartGameBox* start = gmoStartGameBox::Get(); start != nullptr && start->IsOpen())
            start->Start();
        genModuleChrono::Get()->SetSpeed(30, true);
        const int64_t clock = simRunWorld::GetCity()->GetStepClock();
        for (int frame = 0; frame < 120; ++frame)
            Frame(true, nullptr, nullptr);
        m_Ok = genModuleScript::GetInstance() != nullptr && !genModuleScript::GetInstance()->HasFailed() &&
               simRunWorld::GetCity()->GetStepClock() != clock;
    }
    ~PlayedTown()
    {
        m_World.Stop();
        m_Widgets.reset();
        std::error_code ignored;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, ignored);
    }
    PlayedTown(const PlayedTown&) = delete;
    PlayedTown& operator=(const PlayedTown&) = delete;

    // One frame in the world's process order. With `both`, the game mode's and the script module's Process run,
    // their seconds added to `gameMode` and `script` when given; without, they are skipped and the city steps
    // from the game clock as the in-game screen steps it, its seconds added to `gameMode`.
    void Frame(bool both, double* gameMode, double* script)
    {
        using Clock = std::chrono::steady_clock;
        m_Time += s_FrameTime;
        // The player reads and closes every message that holds the game, at once.
        genModuleChrono* chrono = genModuleChrono::Get();
        while (chrono->GetPausingBoxCount() > 0)
            chrono->ClosePausingBox();
        // The game clock reads the play time through the world's frame; the frame itself is run here.
        m_World.SetPlayTime(m_Time, s_Speed);
        auto timed = [](wdModuleBase* module, double* seconds) {
            const Clock::time_point start = Clock::now();
            module->Process();
            if (seconds != nullptr)
                *seconds += std::chrono::duration<double>(Clock::now() - start).count();
        };
        genGeneralController* general = genGeneralController::Get();
        for (int32_t index = 0; index < genGeneralController::MODULE_COUNT; ++index)
            if (wdModuleBase* module = general->GetModule(index))
            {
                if (index != genGeneralController::MODULE_SCRIPT)
                    module->Process();
                else if (both)
                    timed(module, script);
            }
        if (both)
        {
            const Clock::time_point start = Clock::now();
            gmoGameModeController::Get()->Process();
            if (gameMode != nullptr)
                *gameMode += std::chrono::duration<double>(Clock::now() - start).count();
        }
        else
        {
            const Clock::time_point start = Clock::now();
            simRunWorld::GetCity()->Update(chrono->GetGameModeTime(), chrono->GetTimeFactor(), chrono->IsPaused());
            if (gameMode != nullptr)
                *gameMode += std::chrono::duration<double>(Clock::now() - start).count();
        }
        for (wdControllerKind kind : {wdCTRL_SIMULATION, wdCTRL_TERRAIN, wdCTRL_SECTOR, wdCTRL_PROTOTYPE, wdCTRL_UNIT,
                                      wdCTRL_ENVIRONMENT, wdCTRL_ENTITY})
            if (wdControllerBase* controller = fvWorldInstance::GetController(kind))
                controller->Process();
    }
};

// Args: the save (0 the sample town, 1 ROCK_LAKE), then 1 with both Process calls, 0 with both skipped.
void BM_PlayedTownFrame(benchmark::State& state)
{
    PlayedTown town(int(state.range(0)));
    if (!town.m_Ok)
    {
        state.SkipWithError("the game save could not be opened in game with its scripts");
        return;
    }
    const bool both = state.range(1) != 0;
    double frameSum = 0.0, frameWorst = 0.0, modeSum = 0.0, modeWorst = 0.0, scriptSum = 0.0, scriptWorst = 0.0;
    int64_t frames = 0, steps = 0;
    for (auto _ : state)
    {
        const int64_t clock = simRunWorld::GetCity()->GetStepClock();
        double mode = 0.0, script = 0.0;
        const auto start = std::chrono::steady_clock::now();
        town.Frame(both, &mode, &script);
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frameSum += frame;
        frameWorst = std::max(frameWorst, frame);
        modeSum += mode;
        modeWorst = std::max(modeWorst, mode);
        scriptSum += script;
        scriptWorst = std::max(scriptWorst, script);
        ++frames;
        steps += simRunWorld::GetCity()->GetStepClock() != clock ? 1 : 0;
    }
    const double n = double(std::max<int64_t>(frames, 1));
    state.counters["frame_mean_ms"] = 1000.0 * frameSum / n;
    state.counters["frame_worst_ms"] = 1000.0 * frameWorst;
    if (!both)
    {
        state.counters["city_mean_ms"] = 1000.0 * modeSum / n;
        state.counters["city_worst_ms"] = 1000.0 * modeWorst;
    }
    else
    {
        state.counters["gamemode_mean_ms"] = 1000.0 * modeSum / n;
        state.counters["gamemode_worst_ms"] = 1000.0 * modeWorst;
        state.counters["script_mean_ms"] = 1000.0 * scriptSum / n;
        state.counters["script_worst_ms"] = 1000.0 * scriptWorst;
    }
    // The frames in which the city stepped (a step every 200 ms of play, 6 s of game at x30).
    state.counters["steps"] = double(steps);
    state.counters["citizens"] = double(simRunWorld::GetCity()->GetCitizenCount());
}

} // namespace

BENCHMARK(BM_PlayedTownFrame)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
