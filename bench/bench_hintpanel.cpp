// The construction hint's benchmark over the bundled overlay: one frame with a detailed hint of a school open
// (the darkening pass and the level check), and a whole layout of the 35 blocks for a building the blocks have
// filled before; against the peer, the same widget moves and shows done in a plain loop over the blocks' frames.
#include "gmoHintBlock.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct HintWorld
{
    HintWorld()
    {
        // The overlay names its fonts from the program's folder ("..\\Data\\Fonte\\..."): a folder beside the data.
        std::filesystem::current_path(std::filesystem::path(VH_DATA_DIR).parent_path() / "bench");
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        const std::string overlay = std::string(VH_DATA_DIR) + "/overlay";
        m_Widgets->GetTextTable().LoadFile((overlay + "/texts/overlay_uk.loc").c_str());
        m_Widgets->LoadDefinitionFile(qkString((overlay + "/overlay.ini").c_str()));
        m_Panel = std::make_unique<gmoHintConstructionPanel>();
        m_Panel->SetClock([this] { return m_Now; });
        m_Panel->Init();
        for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
            m_Emitter.m_AllTownFactor[k] = 1.0f;
        m_Emitter.m_Impact[3] = 12.0f;
        m_Emitter.m_ImpactByWorker[3] = 1.5f;
        m_Emitter.m_UpkeepCost = 40.0f;
        m_Jobs.m_JobCulture[0] = 3;
        m_Jobs.m_JobCulture[4] = 2;
        m_Jobs.m_TotalJob = 5;
        m_Jobs.m_DominantCulture = 0;
        m_School.SetName(qkString("school"));
        m_School.m_MonthFigures[0] = 2.0f;
        m_School.m_Transmitter = &m_Emitter;
        m_School.m_TransmitterJob = &m_Jobs;
        m_Node.m_Name = "school";
        m_Node.m_Prototype = &m_School;
        m_Node.m_Button = m_Widgets->FindWidget(qkString("LOW_BUTTON_CITY"));
        m_Panel->ShowDetailedHint(&m_Node, 0.0f, 0.0f, -1, false);
        for (const auto& block : m_Panel->GetBlocks())
            if (block->IsVisible())
                m_Frames.push_back(block->m_Main);
    }
    ~HintWorld()
    {
        m_Panel.reset();
        m_School.m_Transmitter = nullptr;
        m_School.m_TransmitterJob = nullptr;
        m_Widgets.reset();
    }

    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::unique_ptr<gmoHintConstructionPanel> m_Panel;
    simTransmitter m_Emitter;
    simTransmitterJob m_Jobs;
    proPrototype m_School;
    gmoLeaf m_Node;
    std::vector<qoWidget*> m_Frames;
    int64_t m_Now = 1000;
};

void HintFrame(benchmark::State& state)
{
    HintWorld world;
    for (auto _ : state)
    {
        world.m_Now += 40;
        world.m_Panel->Update();
    }
    state.counters["shown"] = double(world.m_Frames.size());
}
BENCHMARK(HintFrame)->Unit(benchmark::kMicrosecond);

void HintLayout(benchmark::State& state)
{
    HintWorld world;
    for (auto _ : state)
        world.m_Panel->Layout();
    state.counters["blocks"] = double(world.m_Panel->GetBlocks().size());
}
BENCHMARK(HintLayout)->Unit(benchmark::kMicrosecond);

// The peer: the shown blocks' frames placed in a column, moved down and shown, as a layout does, in a plain loop.
void PlainFrameMoves(benchmark::State& state)
{
    HintWorld world;
    for (auto _ : state)
    {
        float y = 40.0f;
        for (qoWidget* frame : world.m_Frames)
        {
            frame->SetPositionAndUpdate(70.0f, y);
            frame->SetVisibleAndEnable(true);
            y += frame->GetHeight();
        }
        for (qoWidget* frame : world.m_Frames)
            frame->SetPositionAndUpdate(frame->GetX(), frame->GetY() + 10.0f);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(PlainFrameMoves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
