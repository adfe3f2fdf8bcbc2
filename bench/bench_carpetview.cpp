// bench_carpetview: the carpet pattern editor's view frame of a motif of 500 elements (100 of them waypoints
// with 200 links) and its reference squares, on the null device; its peer draws the same spheres and lines
// straight through the engine's shapes from positions read once, without the motif's element tree.
#include "MotifCarpetEditor.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkXML.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The motif file of 500 elements on a carpet of 8000 x 8000; elements 0 to 99 are waypoints, each linked to the
// next two (200 links, kept on both ends).
std::string MotifText()
{
    std::string text = "<CarpetMotifs><Carpets_Motif><field SizeX=\"8000\" SizeY=\"8000\" Texture=\"\">";
    for (int i = 0; i < 500; ++i)
    {
        char line[200];
        std::snprintf(line, sizeof line,
                      "<Element%d PosX=\"%d\" PosY=\"%d\" PosZ=\"0\" Orientation=\"0\" Waypoint=\"%d\">", i,
                      (i * 397) % 8000, (i * 641) % 8000, i < 100 ? 1 : 0);
        text += line;
        if (i < 100)
            for (const int other : {(i + 1) % 100, (i + 2) % 100, (i + 99) % 100, (i + 98) % 100})
                text += "<Element" + std::to_string(other) + "/>";
        else
            text += "<deco_bench/>";
        text += "</Element" + std::to_string(i) + ">";
    }
    return text + "</field></Carpets_Motif></CarpetMotifs>";
}

struct View
{
    View()
    {
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_RENDER", "null", 1);
        pfDesktopApp::Start();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        m_Ready = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_carpetview.xml";
        std::ofstream(file) << MotifText();
        m_Editor.SetMotifFile(file.string());
        m_Editor.SetTextureFile("missing.ini");
        m_Editor.SetDesignFolder("missing");
        m_Editor.ShowWindow(true);
        m_Editor.OnActivate();
        m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS).Choose(0);
        m_Editor.GetCheck(MotifCarpetEditor::ID_SEE_SQUARES).SetChecked(true);
        std::filesystem::remove(file);
    }
    ~View() { qgEngineDx::Destroy(); }

    qgEngineDx* m_Engine = nullptr;
    bool m_Ready = false;
    MotifCarpetEditor m_Editor;
};

View& GetView()
{
    static View view;
    return view;
}

void BM_CarpetViewFrame(benchmark::State& state)
{
    View& view = GetView();
    if (!view.m_Ready || view.m_Editor.GetCarpet() == nullptr)
    {
        state.SkipWithError("no null device or no carpet");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(view.m_Editor.Frame());
}
BENCHMARK(BM_CarpetViewFrame)->Unit(benchmark::kMicrosecond);

// The peer: the same frame calls, spheres and lines from plain arrays.
void BM_PlainShapesFrame(benchmark::State& state)
{
    View& view = GetView();
    if (!view.m_Ready)
    {
        state.SkipWithError("no null device");
        return;
    }
    std::vector<P3f> points;
    std::vector<std::pair<uint32_t, uint32_t>> links;
    for (uint32_t i = 0; i < 500; ++i)
        points.push_back(P3f(float((i * 397) % 8000), float((i * 641) % 8000), 0.0f));
    for (uint32_t i = 0; i < 100; ++i)
        for (const uint32_t other : {(i + 1) % 100, (i + 2) % 100, (i + 99) % 100, (i + 98) % 100})
            links.emplace_back(i, other);
    qgEngineDx* engine = view.m_Engine;
    for (auto _ : state)
    {
        engine->CheckDevice();
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
        engine->BeginScene();
        view.m_Editor.GetCamera().Activate();
        qgShape3D& shapes = engine->GetShape3D();
        for (uint32_t i = 0; i < points.size(); ++i)
            shapes.DrawSphere(points[i], 100.0f, i < 100 ? 0xFFFF00FFu : 0xFF00FF00u);
        for (const auto& [a, b] : links)
            shapes.DrawLine(points[a], points[b], 0xFFFF00FFu);
        for (float x = 0.0f; x < 8000.0f; x += 100.0f)
            shapes.DrawLine(P3f(x, 0.0f, 20.0f), P3f(x, 8000.0f, 20.0f), 0xFFC8C8C8u);
        for (float y = 0.0f; y < 8000.0f; y += 100.0f)
            shapes.DrawLine(P3f(0.0f, y, 20.0f), P3f(8000.0f, y, 20.0f), 0xFFC8C8C8u);
        engine->EndScene();
        engine->SwapBuffers();
    }
}
BENCHMARK(BM_PlainShapesFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
