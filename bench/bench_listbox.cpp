// Benchmark of the list box: InsertTextEx word-wrapping 20 KB of text into a 300-pixel column (the list refilled
// each time, the old cells destroyed at the manager's Process), and a list of 1,000 lines scrolled one line each
// frame (the manager's Process lays the lines out). The peer is the font alone: the same words measured and wrapped
// into the same lines, without widgets; and, for the scrolled list, the lines shown measured each frame.
#include "qgFontDx.h"
#include "qoWidgetCreators.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr float s_Column = 300.0f;
constexpr uint32_t s_Height = 14;

// About 20 KB of words of 2 to 11 letters, a line feed now and then.
std::u16string MakeText()
{
    std::u16string text;
    uint32_t seed = 129;
    while (text.size() < 20 * 1024)
    {
        seed = seed * 214013u + 2531011u;
        const uint32_t length = 2 + (seed >> 16) % 10;
        for (uint32_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(u'a' + (seed >> (i % 16)) % 26));
        text.push_back((seed >> 8) % 40 == 0 ? u'\n' : u' ');
    }
    return text;
}

struct Setup
{
    Setup()
    {
        qoRegisterWidgetCreators();
        manager.Init(1024, 768);
        font = manager.GetFontBank().FindOrLoadFont(qkString(VH_DATA_DIR "/Fonte/Arial_Bold_14.fnt"), 256);
        list = dynamic_cast<qoWidgetListBox*>(manager.CreateWidget(qoWidget::Type_List, nullptr));
        list->SetScrollBarWidth(16);
        list->SetLineHeight(16.0f);
        list->SetSizeAndUpdate(s_Column + 16.0f, 400.0f);
        list->CreateParts();
        list->SetVisibleAndEnable(true);
    }
    qoWidgetManager manager;
    int32_t font = -1;
    qoWidgetListBox* list = nullptr;
};

void BM_ListInsertTextEx(benchmark::State& state)
{
    Setup setup;
    const qkUniString text(MakeText().c_str());
    size_t widgets = 0;
    for (auto _ : state)
    {
        setup.list->Reset();
        setup.list->InsertTextEx(text, 0, setup.font, s_Height, 0xFFFFFFFFu);
        setup.manager.Process();
        widgets = setup.manager.GetWidgetCount();
    }
    state.counters["lines"] = double(setup.list->GetNbLines());
    state.counters["widgets"] = double(widgets);
}

// The peer: the same wrap with the font alone, into strings.
void BM_FontWrapPeer(benchmark::State& state)
{
    Setup setup;
    qgFontDx* font = setup.manager.GetFontBank().GetFont(setup.font);
    const std::u16string text = MakeText();
    const auto measure = [&](const char16_t* start, uint32_t count) {
        uint32_t extent[2] = {0, 0};
        font->GetTextExtent(start, extent, s_Height, count);
        return float(extent[0]);
    };
    const float space = measure(u" ", 1);
    size_t lines = 0;
    for (auto _ : state)
    {
        std::vector<std::u16string> out(1);
        float width = 0.0f;
        for (size_t i = 0; i < text.size();)
        {
            const char16_t c = text[i];
            if (c == u' ')
            {
                if (s_Column < width + space && width > 0.0f)
                    out.emplace_back(), width = space;
                else
                    out.back().push_back(u' '), width += space;
                ++i;
                continue;
            }
            if (c == u'\n')
            {
                out.emplace_back(), width = 0.0f, ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && text[end] != u' ' && text[end] != u'\n')
                ++end;
            const float word = measure(text.data() + i, uint32_t(end - i));
            if (s_Column < width + word && width > 0.0f)
                out.emplace_back(), width = 0.0f;
            out.back().append(text, i, end - i);
            width += word;
            i = end;
        }
        lines = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["lines"] = double(lines);
}

void BM_ListScroll1000(benchmark::State& state)
{
    Setup setup;
    for (int32_t i = 0; i < 1000; ++i)
        setup.list->AddLine()->SetCellText(0, qkUniString(u"a line of the list"));
    setup.manager.Process();
    qoWidgetVScrollBar* bar = setup.list->GetScrollBar();
    int32_t frame = 0;
    for (auto _ : state)
    {
        bar->SetScroll(frame % bar->GetRange(), bar->GetRange());
        setup.manager.Process();
        benchmark::DoNotOptimize(setup.list->GetFirstVisibleLine());
        ++frame;
    }
    state.counters["range"] = double(bar->GetRange());
}

// The peer of the scrolled list: the lines a frame shows, measured with the font.
void BM_FontVisibleLinesPeer(benchmark::State& state)
{
    Setup setup;
    qgFontDx* font = setup.manager.GetFontBank().GetFont(setup.font);
    const qkUniString line(u"a line of the list");
    for (auto _ : state)
        for (int32_t i = 0; i < 25; ++i)
        {
            uint32_t extent[2] = {0, 0};
            font->GetTextExtent(line, extent, s_Height, 0, 0);
            benchmark::DoNotOptimize(extent[0]);
        }
}

} // namespace

BENCHMARK(BM_ListInsertTextEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontWrapPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScroll1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontVisibleLinesPeer)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
