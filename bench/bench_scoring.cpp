// The scoring panel's benchmark: one frame of the in-game panel with its detail unfolded (seven objective lines
// filled: values, percentages, lights, icons and hints) over the sample overlay's widgets, against the peer, a
// plain loop writing the same seven lines' texts into the same widgets. Aim: well under the game-mode frame's 1 ms.
#include "gmoScoringPanel.h"
#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simScoringModule.h"
#include "simScoringVictory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct BenchPanel
{
    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::unique_ptr<simScoringModule> m_Scoring;
    std::unique_ptr<gmoScoringPanel> m_Panel;
    bool m_Ok = false;

    BenchPanel()
    {
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        const std::string data = VH_DATA_DIR;
        if (!m_Widgets->LoadDefinitionFile(qkString((data + "/overlay/overlay.ini").c_str())))
            return;
        m_Widgets->GetTextTable().LoadFile((data + "/overlay/texts/game_uk.loc").c_str());
        m_Scoring = std::make_unique<simScoringModule>(nullptr);
        simScoringVictory* bronze = m_Scoring->GetVictory(0);
        const E_SCO_Category categories[7] = {E_SCO_Category_Population,
                                              E_SCO_Category_Budget_Income,
                                              E_SCO_Category_Surface_Bought,
                                              E_SCO_Category_Bridge_Longest,
                                              E_SCO_Category_Conflict_Fire,
                                              E_SCO_Category_Tourism_HotelIncome,
                                              E_SCO_Category_Budget_ServiceByCitizen};
        for (uint32_t slot = 0; slot < 7; ++slot)
        {
            simScoringObjectiveCat* objective = bronze->GetObjective(slot);
            objective->SetCategory(categories[slot]);
            objective->m_Value = 100.0f;
            objective->m_Alternate = slot >= 5;
            objective->SetCurrent(float(slot * 20));
        }
        m_Panel = std::make_unique<gmoScoringPanel>();
        m_Panel->Init();
        m_Panel->Show(false, false);
        m_Panel->SetHovered(true);
        m_Panel->Update(0.3f);
        m_Ok = m_Panel->GetDetail().IsShown() && m_Panel->GetDetail().GetShownLines() == 7;
    }
};

void BM_ScoringPanelUnfoldedFrame(benchmark::State& state)
{
    BenchPanel bench;
    if (!bench.m_Ok)
    {
        state.SkipWithError("the sample overlay's scoring panel could not be unfolded");
        return;
    }
    for (auto _ : state)
        bench.m_Panel->Update(0.04f);
}
BENCHMARK(BM_ScoringPanelUnfoldedFrame)->Unit(benchmark::kMicrosecond);

// The peer: the seven lines' four numbers written as text into the same widgets, nothing else.
void BM_SevenLinesTextsAlone(benchmark::State& state)
{
    BenchPanel bench;
    if (!bench.m_Ok)
    {
        state.SkipWithError("the sample overlay's scoring panel could not be unfolded");
        return;
    }
    for (auto _ : state)
        for (int32_t line = 0; line < 7; ++line)
        {
            const gmoScoringLine& row = bench.m_Panel->GetDetail().GetLine(line);
            for (qoWidget* widget : {row.GetPercent(), row.GetCurrent(), row.GetRequired(), row.GetHint()})
            {
                char text[32];
                std::snprintf(text, sizeof(text), "%d", line * 20);
                widget->SetText(qkToWideString(qkString(text)));
            }
        }
}
BENCHMARK(BM_SevenLinesTextsAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
