// The construction panel's benchmark: the availability pass (each change of money runs it) over a tree of 200
// buildings in 20 categories, with the panel's widgets; against the peer, one loop comparing the same 200
// costs with the money, the least that telling affordable buildings costs. Also the sniffer's six values.
#include "gmoConstructionPanel.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each benchmark builds its own PanelWorld before its timed loop: it writes a category tree to a
// temporary ini file, makes matching prototypes in memory, gives the panel its service callbacks,
// then loads and resolves the tree. The panel asks about money through m_CanAfford, which reads
// m_Money at each call, so changing that one field steers the next pass. The two cost benchmarks
// step the money by the same rule; the sniffer benchmark leaves it alone.
constexpr int s_Categories = 20;
constexpr int s_PerCategory = 10;

struct PanelWorld
{
    PanelWorld()
    {
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        m_Widgets->SetScreenSize(1024, 768, true);
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("bench_constructionpanel." + std::to_string(getpid()) + ".ini");
        {
            // The stream has its own block so that it is closed, and its text written out, before
            // the ini loader opens the file.
            std::ofstream out(path);
            out << "[ROOT_SYSTEM]\ncount = 1\n[ROOT]\nroot0 = buildings\n[buildings]\n";
            for (int c = 0; c < s_Categories; ++c)
                out << "child" << c << " = c" << c << "\n";
            for (int c = 0; c < s_Categories; ++c)
            {
                out << "[c" << c << "]\n";
                for (int p = 0; p < s_PerCategory; ++p)
                    out << "prototype" << p << " = b" << c * s_PerCategory + p << "\n";
            }
        }
        for (int i = 0; i < s_Categories * s_PerCategory; ++i)
        {
            auto prototype = std::make_unique<proPrototype>();
            prototype->SetName(qkString(("b" + std::to_string(i)).c_str()));
            // Costs repeat from 0 to 3600 in steps of 100: building 40 costs 300, as 40 % 37 is 3.
            prototype->m_ConstructionCost = float(100 * (i % 37));
            m_Costs.push_back(prototype->m_ConstructionCost);
            m_Prototypes.push_back(std::move(prototype));
        }
        m_Panel = std::make_unique<gmoConstructionPanel>();
        gmoConstructionServices& s = m_Panel->Services();
        s.m_IsForbidden = [](const qkString&) { return false; };
        s.m_CheckTechnology = [](const proPrototype&) { return true; };
        s.m_CanAfford = [this](float cost) { return cost <= m_Money; };
        s.m_ReportUnlock = [](const qkString&) {};
        s.m_FindPrototype = [this](const qkString& name) -> proPrototype* {
            // Skips the leading letter, so "b34" gives prototype 34; the tree written above makes
            // that name from category 3, place 4.
            const int index = std::stoi(name.c_str() + 1);
            return m_Prototypes[size_t(index)].get();
        };
        s.m_GetPreviewPrototype = []() -> proPrototype* { return nullptr; };
        s.m_CallSniffer = [](int32_t culture, float& value) {
            value = float(culture * 7 - 10);
            return true;
        };
        s.m_GetPowerPurchase = [](int32_t culture) { return 1.0f + float(culture); };
        qkINI ini;
        if (ini.Load(qkString(path.c_str()), true, true))
            m_Panel->LoadTree(ini, nullptr);
        m_Panel->ResolvePrototypeEntries();
        std::filesystem::remove(path);
    }
    // The panel goes before the widget manager, and the prototypes go after both, since members
    // are destroyed once this body has run.
    ~PanelWorld()
    {
        m_Panel.reset();
        m_Widgets.reset();
    }

    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::vector<std::unique_ptr<proPrototype>> m_Prototypes;
    // A flat copy of the costs, so the peer loop reads them without following prototype pointers.
    std::vector<float> m_Costs;
    std::unique_ptr<gmoConstructionPanel> m_Panel;
    float m_Money = 1800.0f;
};

void UpdateAvailability(benchmark::State& state)
{
    PanelWorld world;
    for (auto _ : state)
    {
        // Money moves as a city's does: the pass flips some buildings each time.
        world.m_Money = world.m_Money > 3000.0f ? 500.0f : world.m_Money + 250.0f;
        benchmark::DoNotOptimize(world.m_Panel->UpdateAvailability());
    }
    state.counters["leaves"] = double(world.m_Costs.size());
}
BENCHMARK(UpdateAvailability)->Unit(benchmark::kMicrosecond);

void PlainCostLoop(benchmark::State& state)
{
    PanelWorld world;
    std::vector<uint8_t> affordable(world.m_Costs.size());
    for (auto _ : state)
    {
        // The money climbs by 250 and returns to 500 after passing 3000, so costs up to 500 are
        // affordable in each pass and those from 3300 up in none.
        world.m_Money = world.m_Money > 3000.0f ? 500.0f : world.m_Money + 250.0f;
        for (size_t i = 0; i < world.m_Costs.size(); ++i)
            affordable[i] = world.m_Costs[i] <= world.m_Money;
        benchmark::DoNotOptimize(affordable.data());
    }
}
BENCHMARK(PlainCostLoop)->Unit(benchmark::kMicrosecond);

void SnifferValues(benchmark::State& state)
{
    PanelWorld world;
    float values[6];
    for (auto _ : state)
    {
        world.m_Panel->ComputeSnifferValues(values);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(SnifferValues)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
