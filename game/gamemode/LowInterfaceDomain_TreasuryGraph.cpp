// LowInterfaceDomain_TreasuryGraph: the budget's treasury graph, the current player's money month by month.
#include "LowInterfaceDomain_TreasuryGraph.h"

#include "LowInterfaceDomain_NewBudget.h"
#include "gmoFindWidget.h"
#include "gmoGraph.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

#include <cstdio>

namespace {

// Draws the treasury graph from the widget's user-draw callback, which reaches the graph through
// the budget panel's instance. Init has to run first to find the widget and labels and to install
// that callback. Draw then reads the current player's money history anew each time, so no figures
// are kept between draws.
void DrawTreasuryGraph(qoWidget*, intptr_t)
{
    if (LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get())
        budget->GetGraph().Draw();
}

} // namespace

void LowInterfaceDomain_TreasuryGraph::Init()
{
    m_Graph = gmoFindWidget("LOW_SUP_DETAIL_CITY_GRAPH_TREASURE", "LowInterfaceDomain_TreasuryGraph");
    for (int32_t i = 0; i < 4; ++i)
    {
        char name[64];
        // The labels are numbered from 1, so m_Labels[0] is VAL1 and m_Labels[3] is VAL4.
        std::snprintf(name, sizeof(name), "LOW_SUP_DETAIL_CITY_GRAPH_TREASURE_VAL%d", i + 1);
        m_Labels[i] = gmoFindWidget(name, "LowInterfaceDomain_TreasuryGraph");
    }
    if (m_Graph != nullptr)
    {
        qoWidgetCallbacks* callbacks = m_Graph->CreateCallbackTable();
        callbacks->m_OnUserDraw = DrawTreasuryGraph;
        callbacks->m_UserData = 0;
    }
}

void LowInterfaceDomain_TreasuryGraph::Draw() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    if (m_Graph == nullptr || engine == nullptr || player == nullptr)
        return;
    const simService& money = player->GetMoneyHistory();
    gmoGraphSeries series;
    // The samples are copied in the ring's storage order, not by age; m_Next carries the ring
    // position along, without which the order of the months would be lost.
    series.m_Samples.assign(money.GetValues().begin(), money.GetValues().end());
    series.m_Next = money.GetPosition();
    series.m_Colour = SERIES_COLOUR;
    gmoGraphDrawTreasury(engine->GetQuadRenderer(), gmoGraphFrame::Of(*m_Graph), {series}, MONTHS, STEP, AXIS_COLOUR,
                         &m_Labels);
}
