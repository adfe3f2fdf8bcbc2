// Benchmark of the widget manager's frame (the goal: under 0.5 ms at 5,000 widgets): Process of a tree of
// 1,000 and 5,000 widgets, 30 % of them visible and 5 % with an UPDATE event, the cursor moving every frame.
// The peer is the plain way: one loop over the same rectangles in a flat array, firing the same UPDATE calls
// and keeping the front-most rectangle under the cursor.
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

int64_t s_Updates = 0;

void CountUpdate(qoWidget*, const qoWidgetEventMessage&)
{
    ++s_Updates;
}

// The same choices for the tree and the peer: panels of 20 children, 30 % shown, every 20th with UPDATE.
struct Layout
{
    float m_X, m_Y, m_Width, m_Height, m_Z;
    bool m_Visible, m_Update;
    int32_t m_Parent;
};

std::vector<Layout> MakeLayout(int32_t count)
{
    std::vector<Layout> layout;
    uint32_t seed = 119;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int32_t i = 0; i < count; ++i)
    {
        Layout item{};
        item.m_Parent = i % 21 == 0 ? -1 : i - i % 21;
        item.m_X = float(next() % 1000);
        item.m_Y = float(next() % 700);
        item.m_Width = item.m_Parent < 0 ? 300.0f : 40.0f;
        item.m_Height = item.m_Parent < 0 ? 200.0f : 20.0f;
        item.m_Visible = next() % 100 < 30 || item.m_Parent < 0;
        item.m_Update = i % 20 == 0;
        item.m_Z = item.m_Parent < 0 ? 0.999f : 0.998f;
        layout.push_back(item);
    }
    return layout;
}

void BM_WidgetProcess(benchmark::State& state)
{
    const std::vector<Layout> layout = MakeLayout(int32_t(state.range(0)));
    qoWidgetManager manager;
    std::vector<qoWidget*> made;
    for (const Layout& item : layout)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName("W");
        widget->SetPositionAndUpdate(item.m_X, item.m_Y);
        widget->SetSizeAndUpdate(item.m_Width, item.m_Height);
        widget->SetFlag(qoWidget::Flag_Visible, item.m_Visible);
        widget->SetFlag(qoWidget::Flag_Enabled, true);
        if (item.m_Update)
            widget->SetEventFunction(qoEVENT_UPDATE, CountUpdate);
        manager.AddWidget(widget, item.m_Parent < 0 ? nullptr : made[size_t(item.m_Parent)]);
        made.push_back(widget);
    }
    int32_t frame = 0;
    for (auto _ : state)
    {
        manager.OnMouseMove(frame * 7 % 1024, frame * 5 % 768);
        manager.Process();
        benchmark::DoNotOptimize(manager.GetHoveredWidget());
        ++frame;
    }
    state.counters["updates/frame"] = double(s_Updates) / double(frame);
    s_Updates = 0;
}

void BM_PlainRectangleLoop(benchmark::State& state)
{
    const std::vector<Layout> layout = MakeLayout(int32_t(state.range(0)));
    int32_t frame = 0;
    for (auto _ : state)
    {
        const float x = float(frame * 7 % 1024);
        const float y = float(frame * 5 % 768);
        const Layout* hovered = nullptr;
        float hoveredZ = 1.0f;
        // A child is reached only when its panel is shown, as in the tree.
        bool panelShown = false;
        for (const Layout& item : layout)
        {
            if (item.m_Parent < 0)
                panelShown = item.m_Visible;
            if (!item.m_Visible || !panelShown)
                continue;
            if (item.m_Update)
                ++s_Updates;
            if (x >= item.m_X && x < item.m_X + item.m_Width && y >= item.m_Y && y < item.m_Y + item.m_Height &&
                item.m_Z <= hoveredZ)
            {
                hovered = &item;
                hoveredZ = item.m_Z;
            }
        }
        benchmark::DoNotOptimize(hovered);
        ++frame;
    }
    state.counters["updates/frame"] = double(s_Updates) / double(frame);
    s_Updates = 0;
}

} // namespace

BENCHMARK(BM_WidgetProcess)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRectangleLoop)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
