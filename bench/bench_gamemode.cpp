// The game-mode benchmark: the lower interface's information bar refreshed over generated cities of 1,000, 10,000
// and 100,000 places, filled by immigration, with the sample overlay's widgets; against the peer, one pass over an
// array holding the same entities' three kinds, the least that counting housing, jobs and leisure costs. Aim: 0.2 ms
// a refresh at M. Also the game-mode controller's whole frame in game (its modules processed, prepared and drawn)
// against the world's whole frame on the M city; aim 1 ms on the null device. The same frame with photo mode open
// and on the options screen polling its volume bars stays within 5 % of the in-game frame.
#include "benchCityWorld.h"
#include "entBase.h"
#include "entManager.h"
#include "fvWorldInstance.h"
#include "gmoCameraScreen.h"
#include "gmoGameModeController.h"
#include "gmoGameState.h"
#include "gmoPannelManager.h"
#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simCity.h"
#include "simRunWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const s_Sizes[3] = {"S", "M", "L"};

// One city of the size, filled, in a world of its own over the sample data, in game.
struct BenchCity : benchCityWorld
{
    bool m_Ok = false;
    std::unique_ptr<qoWidgetManager> m_Widgets;

    explicit BenchCity(const char* size) : benchCityWorld("bench_gamemode", true)
    {
        if (!Fill(size))
            return;
        // The headless world draws no overlay: the sample's widgets are loaded beside it, and the lower
        // interface finds its widgets there.
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        const bool overlay = m_Widgets->LoadDefinitionFile(qkString((m_Data + "/overlay/overlay.ini").c_str()));
        m_Widgets->GetTextTable().LoadFile((m_Data + "/overlay/texts/overlay_uk.loc").c_str());
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->Init();
        gmoGameModeController::WriteGameState(13);
        m_Ok = overlay && m_Citizens > 0 && gmoPannelManager::Get() != nullptr;
    }
    ~BenchCity()
    {
        // The world stops before the widgets go, and the scripts after them.
        Stop();
        m_Widgets.reset();
    }
};

// Whether the world's overlay holds the information bar: without it the refresh would write no widget.
bool HasInformationBar()
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && widgets->FindWidget("LOW_INFO_TREASURE_TEXT") != nullptr &&
           widgets->FindWidget("LOW_INFO_STANDING_TEXT") != nullptr;
}

// Args: size (0 S, 1 M, 2 L).
void BM_UpdateInfoBar(benchmark::State& state)
{
    BenchCity city(s_Sizes[state.range(0)]);
    if (!city.m_Ok || !HasInformationBar())
    {
        state.SkipWithError("the city or the information bar could not be made");
        return;
    }
    gmoPannelManager* panels = gmoPannelManager::Get();
    for (auto _ : state)
        panels->UpdateInfoBar();
    state.counters["entities"] = double(entManager::Get()->GetCount());
    state.counters["citizens"] = double(simRunWorld::GetCity()->GetCitizenCount());
    const qoWidget* standing = qoWidgetManager::Get()->FindWidget("LOW_INFO_STANDING_TEXT");
    state.SetLabel(std::string("housing ") + qkToNarrow(standing->GetText()).c_str());
}

// The peer: the same entities' kinds copied into an array once, then per refresh one pass counting them.
void BM_InfoBarArrayPeer(benchmark::State& state)
{
    BenchCity city(s_Sizes[state.range(0)]);
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be made");
        return;
    }
    struct Kinds
    {
        uint8_t m_Housing, m_Job, m_Leisure;
    };
    std::vector<Kinds> kinds;
    for (const entBase* entity : entManager::Get()->GetList(entLIST_ALL))
        if (entity != nullptr)
            kinds.push_back({uint8_t(entity->IsKindOf(entCLASS_STANDING) ? 1 : 0),
                             uint8_t(entity->GetJobRecord() != nullptr ? 1 : 0),
                             uint8_t(entity->GetActivityRecord() != nullptr ? 1 : 0)});
    for (auto _ : state)
    {
        int32_t housing = 0, jobs = 0, leisure = 0;
        for (const Kinds& k : kinds)
        {
            housing += k.m_Housing;
            jobs += k.m_Job;
            leisure += k.m_Leisure;
        }
        benchmark::DoNotOptimize(housing);
        benchmark::DoNotOptimize(jobs);
        benchmark::DoNotOptimize(leisure);
    }
    state.counters["entities"] = double(kinds.size());
}

// The game-mode controller's frame in game on the M city: its Process, PrepareRender and Render.
void BM_GameModeFrame(benchmark::State& state)
{
    BenchCity city("M");
    gmoGameModeController* controller = gmoGameModeController::Get();
    if (!city.m_Ok || controller == nullptr)
    {
        state.SkipWithError("the city or the game mode could not be made");
        return;
    }
    for (auto _ : state)
    {
        controller->Process();
        controller->PrepareRender();
        controller->Render();
    }
    state.counters["state"] = double(g_GameState);
}

// The same frame with photo mode open (its root's update and speed buttons), or on the options screen (its volume
// bars polled every frame), against the plain in-game frame of BM_GameModeFrame. Args: 1 photo mode, 2 options.
void BM_GameModeFrameWith(benchmark::State& state)
{
    BenchCity city("M");
    gmoGameModeController* controller = gmoGameModeController::Get();
    if (!city.m_Ok || controller == nullptr)
    {
        state.SkipWithError("the city or the game mode could not be made");
        return;
    }
    gmoCameraScreen* photo = gmoCameraScreen::Get();
    if (state.range(0) == 1 && photo != nullptr)
        photo->Open();
    if (state.range(0) == 2)
        SetGameState(9);
    for (auto _ : state)
    {
        controller->Process();
        controller->PrepareRender();
        controller->Render();
    }
    state.counters["state"] = double(g_GameState);
    state.counters["photo"] = photo != nullptr && photo->IsOpen() ? 1.0 : 0.0;
    if (photo != nullptr)
        photo->Close();
    SetGameState(13);
}

// The peer: the world's whole frame on the same city (the game mode's Process within it), the frame the
// controller's share is measured against.
void BM_WorldFrame(benchmark::State& state)
{
    BenchCity city("M");
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be made");
        return;
    }
    for (auto _ : state)
    {
        city.m_Time += 16;
        city.m_World.Frame(city.m_Time, 1.0f);
    }
}

} // namespace

BENCHMARK(BM_UpdateInfoBar)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InfoBarArrayPeer)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameModeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameModeFrameWith)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
