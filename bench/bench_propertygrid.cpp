// The property grid: a refresh of 10,000 rows with 40 in view while the object changes, against reading those 40
// values directly; showing an object of 1,000 properties, against appending 1,000 plain rows to wx's property
// grid (on a virtual X server of the benchmark's own).
#include "pfDesktopApp.h"
#include "qkString.h"
#include "qpIteratorMaster.h"
#include "qpPropertySet.h"
#include "qxtpPropertyGrid.h"
#include "vhXvfbDesktop.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// An object of many integer values, each a property at the top level.
struct Wide : qpIteratorMaster
{
    std::vector<int32_t> m_Values;
};

class WideSet : public qpPropertySet<Wide>
{
public:
    WideSet(Wide& object, uint32_t count)
    {
        EnsureRoot();
        object.m_Values.assign(count, 0);
        char name[32];
        for (uint32_t i = 0; i < count; ++i)
        {
            std::snprintf(name, sizeof(name), "Value%05u", i);
            AddProperty(name, &object.m_Values[i]);
        }
    }
};

constexpr int32_t s_RowHeight = 18;
constexpr int32_t s_HelpHeight = 58;

void BM_GridUpdate10000Rows40Visible(benchmark::State& state)
{
    Wide object;
    WideSet set(object, 10000);
    qxtpPropertyGrid grid;
    grid.Create({0, 0, 400, 40 * s_RowHeight + s_HelpHeight}, 1);
    qpVariableIterator it(set.GetIterator(&object));
    it.Reset();
    grid.SetObject(it, false);
    grid.SetViewScroll(5000);
    int32_t step = 0;
    for (auto _ : state)
    {
        ++step;
        for (uint32_t i = 5000; i < 5040; ++i)
            object.m_Values[i] = step;
        grid.Update(nullptr, true);
    }
    benchmark::DoNotOptimize(grid.GetRow(5000)->GetValue().c_str());
}
BENCHMARK(BM_GridUpdate10000Rows40Visible)->Unit(benchmark::kMicrosecond);

// The peer: the same 40 values read through their variables' text, nothing more.
void BM_Read40ValuesDirectly(benchmark::State& state)
{
    Wide object;
    WideSet set(object, 10000);
    std::vector<qpIterator> rows;
    qpIterator it = set.GetIterator(&object);
    it.Reset();
    for (uint32_t i = 0; i < 5000; ++i)
        it.MoveToNextSibling();
    for (uint32_t i = 0; i < 40; ++i, it.MoveToNextSibling())
        rows.push_back(it);
    int32_t step = 0;
    qkString text;
    for (auto _ : state)
    {
        ++step;
        for (uint32_t i = 5000; i < 5040; ++i)
            object.m_Values[i] = step;
        for (qpIterator& row : rows)
        {
            text = qkString();
            row.GetVariable()->ToString(text);
            benchmark::DoNotOptimize(text.c_str());
        }
    }
}
BENCHMARK(BM_Read40ValuesDirectly)->Unit(benchmark::kMicrosecond);

void BM_GridSetObject1000(benchmark::State& state)
{
    Wide object;
    WideSet set(object, 1000);
    qxtpPropertyGrid grid;
    grid.Create({0, 0, 400, 600}, 1);
    for (auto _ : state)
    {
        qpVariableIterator it(set.GetIterator(&object));
        it.Reset();
        grid.SetObject(it, false);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_GridSetObject1000)->Unit(benchmark::kMillisecond);

// The peer: wx's own grid, emptied and given 1,000 integer rows.
void BM_WxPropertyGridAppend1000(benchmark::State& state)
{
    static vhXvfbDesktop s_Desktop;
    static const std::string s_Failure = s_Desktop.Start();
    if (!s_Failure.empty())
    {
        state.SkipWithError(s_Failure.c_str());
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
    auto* grid = new wxPropertyGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 600));
    char name[32];
    for (auto _ : state)
    {
        grid->Clear();
        for (int i = 0; i < 1000; ++i)
        {
            std::snprintf(name, sizeof(name), "Value%05d", i);
            grid->Append(new wxIntProperty(name, wxPG_LABEL, i));
        }
        benchmark::DoNotOptimize(grid->GetRoot());
    }
    frame->Destroy();
}
BENCHMARK(BM_WxPropertyGridAppend1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
