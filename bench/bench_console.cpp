// Benchmark of the console's Print of 10,000 error lines into its hundred-line history over real widgets, each
// line formatted, cleaned, measured in the engine's font and cut past 580 pixels by halving; against formatting
// and measuring the same lines alone (the peer: what any printing of them costs). The counter "us_per_line" is
// the time of one line.
#include "../tests/support/vhFontFile.h"
#include "ovwModuleConsole.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "wdControllerBase.h"
#include "wdGameModeHooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int s_Lines = 10000;

// The engine on its null device with the two-letter test font, written once into the temporary folder.
qgFontDx* Font()
{
    static qgFontDx* s_Font = nullptr;
    if (s_Font == nullptr)
    {
        qgEngineDx* engine = qgEngineDx::Create();
        const std::string path = (std::filesystem::temp_directory_path() / "bench_console.fnt").string();
        vhFontFile::TwoLetters().Write(path);
        s_Font = qgFontDx::Create(path.c_str(), 32, 1, 3);
        engine->SetDebugFont(s_Font);
    }
    return s_Font;
}

void Format(char* text, size_t size, int i)
{
    std::snprintf(text, size, "[Error File Error] ../Data/Overlay/overlay_%d.ini(%d): the section AB%d has no TYPE", i,
                  i % 97, i);
}

void ConsolePrint(benchmark::State& state)
{
    Font();
    wdGetGameModeHooks().m_GetGameState = [] { return 13; };
    qoWidgetManager widgets;
    auto add = [&widgets](qoWidget* widget, const char* name) {
        widget->SetName(name);
        widgets.AddWidget(widget);
    };
    add(qkNEW(0, qoWidget), "CONSOLEBORDER");
    add(qkNEW(0, qoWidgetEditText), "CONSOLE");
    add(qkNEW(0, qoWidgetListBox), "LISTBOX1");
    wdControllerBase controller;
    ovwModuleConsole console(&controller);
    console.Ignite("");
    char text[256];
    for (auto _ : state)
        for (int i = 0; i < s_Lines; ++i)
        {
            Format(text, sizeof(text), i);
            console.Print("%s", text);
        }
    state.counters["us_per_line"] = benchmark::Counter(double(state.iterations()) * s_Lines * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    console.Shutdown();
}

void FormatAndMeasure(benchmark::State& state)
{
    qgFontDx* font = Font();
    char text[256];
    for (auto _ : state)
        for (int i = 0; i < s_Lines; ++i)
        {
            Format(text, sizeof(text), i);
            uint32_t extent[2] = {0, 0};
            font->GetTextExtent(text, extent, 0, 0xFFFFFFFFu);
            benchmark::DoNotOptimize(extent[0]);
        }
    state.counters["us_per_line"] = benchmark::Counter(double(state.iterations()) * s_Lines * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ConsolePrint)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatAndMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
