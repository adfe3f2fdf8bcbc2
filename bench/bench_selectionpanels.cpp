// The selection panels' benchmark: a frame of the district overlay over 64 districts (every label's price,
// reason and place, written into the widgets), the house panel's refresh of a full house (with its six
// attractivity formula calls) and the attractivity detail's fill, over the sample overlay's widgets; against
// the peer, the same figures computed and formatted in one plain loop, the least that telling them costs.
#include "entBuilding.h"
#include "entStanding.h"
#include "gmoAttractivityDetail.h"
#include "gmoDistrictLabelSet.h"
#include "gmoSelectionHabitation.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simCitoyen.h"
#include "simCultureFormulas.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sample overlay, a map of 8 by 8 districts priced 300, eight players, the first district the player's.
struct SelectionWorld
{
    SelectionWorld()
    {
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        m_Widgets->LoadDefinitionFile(qkString(VH_DATA_DIR "/overlay/overlay.ini"));
        m_Widgets->GetTextTable().LoadFile(VH_DATA_DIR "/overlay/texts/overlay_uk.loc");
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = y = 81;
            size = 100.0f;
            return true;
        };
        m_Players = std::make_unique<simPlayerManager>(nullptr);
        m_Players->CreatePlayers(simPlayerManager::PLAYERS);
        m_Players->SetCurrentPlayer(1);
        m_Players->GetCurrentPlayerRecord()->AddMoney(1000.0f);
        m_Territory = std::make_unique<simTerritoryModule>(nullptr);
        m_Territory->Reset();
        for (int i = 1; i < 8; ++i)
        {
            m_Territory->AddSegment(P3f(float(i) * 1000.0f, 0, 0), P3f(float(i) * 1000.0f, 8000, 0));
            m_Territory->AddSegment(P3f(0, float(i) * 1000.0f, 0), P3f(8000, float(i) * 1000.0f, 0));
        }
        m_Territory->EnsurePlayerTerritory();
        for (simTerritoryCell* cell : m_Territory->GetCells())
            cell->m_Cost = 300.0f;
        m_Territory->SetSelectedCell(m_Territory->GetCells()[0]);
        m_Territory->BuySelectedCell(nullptr);
        gmoDistrictLabelSet::SetProjection([](const P3f& world, float& x, float& y) {
            x = 100.0f + world.x * 0.1f;
            y = 100.0f + world.y * 0.07f;
            return true;
        });
        m_Labels = std::make_unique<gmoDistrictLabelSet>();
        m_Labels->Init();
        m_Labels->Open();
        m_House.SetPrototype(&m_Prototype, false);
        m_Prototype.m_MaxCitoyen = 10;
        m_Prototype.m_MonthFigures[1] = 2.0f;
        m_House.SetCulture(2, false);
        for (int i = 0; i < 10; ++i)
        {
            m_Citizens.push_back(std::make_unique<simCitoyen>(i % 6));
            m_Citizens.back()->SetSatisfaction(float(10 * i));
            m_House.AddOccupant(m_Citizens.back().get(), false);
        }
        // The six attractivity calls of a refresh run the culture formulas natively, the house as their subject.
        gmoSelectionHabitation::SetAttractivityFormula([](entBase* house, int32_t culture) {
            if (entBuilding* subject = dynamic_cast<entBuilding*>(house))
                subject->SetAsCurrentSubject();
            return LinkInterface_AttractiviteCulture(culture);
        });
        m_Panel = std::make_unique<gmoSelectionHabitation>();
        m_Panel->Init();
        m_Panel->Show(&m_House);
    }
    ~SelectionWorld()
    {
        gmoDistrictLabelSet::SetProjection(nullptr);
        m_Panel->Release();
    }

    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::unique_ptr<simPlayerManager> m_Players;
    std::unique_ptr<simTerritoryModule> m_Territory;
    std::unique_ptr<gmoDistrictLabelSet> m_Labels;
    proPrototype m_Prototype;
    entStanding m_House;
    std::vector<std::unique_ptr<simCitoyen>> m_Citizens;
    std::unique_ptr<gmoSelectionHabitation> m_Panel;
};

SelectionWorld& World()
{
    static SelectionWorld* s_World = new SelectionWorld;
    return *s_World;
}

void BM_DistrictLabelsFrame64(benchmark::State& state)
{
    SelectionWorld& world = World();
    for (auto _ : state)
        world.m_Labels->Update();
    state.counters["cells"] = double(world.m_Territory->GetCells().size());
}
BENCHMARK(BM_DistrictLabelsFrame64)->Unit(benchmark::kMicrosecond);

// The peer: each district's price, reason and screen place computed and its price formatted, in one loop.
void BM_DistrictLabelsPeerLoop(benchmark::State& state)
{
    SelectionWorld& world = World();
    const simTerritory* player = world.m_Territory->GetPlayerTerritory();
    char text[16];
    for (auto _ : state)
    {
        float placed = 0.0f;
        for (const simTerritoryCell* cell : world.m_Territory->GetCells())
        {
            const float price = world.m_Territory->GetTradePrice(cell);
            const bool owned = cell->m_Owner == player;
            const bool near = owned || player->IsAdjacentToCell(cell);
            const bool affordable = world.m_Players->CanAfford(price);
            const P3f centre = cell->GetCentre();
            placed += 100.0f + centre.x * 0.1f + (near && affordable ? 1.0f : 0.0f);
            std::snprintf(text, sizeof(text), "%d", int(price));
            benchmark::DoNotOptimize(text);
        }
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_DistrictLabelsPeerLoop)->Unit(benchmark::kMicrosecond);

// Thirty refreshes, as a frame of the game at speed 30 may ask of the panel.
void BM_HousePanelRefreshX30(benchmark::State& state)
{
    SelectionWorld& world = World();
    for (auto _ : state)
        for (int i = 0; i < 30; ++i)
            world.m_Panel->Refresh();
}
BENCHMARK(BM_HousePanelRefreshX30)->Unit(benchmark::kMicrosecond);

// The peer: the same ten inhabitants' culture, job and satisfaction read, the energy computed and formatted.
void BM_HousePanelPeerLoopX30(benchmark::State& state)
{
    SelectionWorld& world = World();
    char text[16];
    for (auto _ : state)
        for (int i = 0; i < 30; ++i)
        {
            float sum = 0.0f;
            for (const simCitoyen* citizen : world.m_House.GetOccupants())
                sum += float(citizen->GetCulture()) + (citizen->HasJob() ? 1.0f : 0.0f) + citizen->GetSatisfaction();
            std::snprintf(text, sizeof(text), "%d",
                          int(world.m_Prototype.m_MonthFigures[0] +
                              world.m_Prototype.m_MonthFigures[1] * float(world.m_House.GetOccupants().size())));
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(sum);
        }
}
BENCHMARK(BM_HousePanelPeerLoopX30)->Unit(benchmark::kMicrosecond);

// The attractivity detail filled for a culture, as a hover of a culture button does: seven factor rows of the
// formulas' base and level, the neighbourhood, 318 bubbles shown or hidden.
void BM_AttractivityDetailFill(benchmark::State& state)
{
    SelectionWorld& world = World();
    gmoAttractivityDetail* detail = world.m_Panel->GetAttractivityDetail();
    int32_t culture = 0;
    for (auto _ : state)
    {
        detail->Fill(&world.m_House, culture);
        culture = (culture + 1) % 6;
    }
}
BENCHMARK(BM_AttractivityDetailFill)->Unit(benchmark::kMicrosecond);

// The peer: the same fourteen formula values read and turned into bubble counts.
void BM_AttractivityDetailPeerLoop(benchmark::State& state)
{
    World();
    int32_t culture = 0;
    for (auto _ : state)
    {
        int32_t bubbles = 0;
        for (int32_t factor = 0; factor < 7; ++factor)
            bubbles += gmoAttractivityDetail::BubbleCount(ComputeNeedMargin(culture, factor), false) +
                       gmoAttractivityDetail::BubbleCount(ComputeNeedSatisfaction(culture, factor), false);
        benchmark::DoNotOptimize(bubbles);
        culture = (culture + 1) % 6;
    }
}
BENCHMARK(BM_AttractivityDetailPeerLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
