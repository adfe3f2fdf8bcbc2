// Benchmarks of the placement overlay and the information display on the null device (the goal: under 1 ms of CPU
// each): the rings of 500 service buildings of range 20000 written into the ring strip and flushed, 5,000 icon
// records and 10,000 floating texts drawn for a frame. The peer is the plain way of each: the same ring vertices
// computed with a sine and a cosine per vertex into a new vector, and the same points projected and formatted in
// a plain loop.
#include "cVirtualTable.h"
#include "entPosing.h"
#include "entPosingRender.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgTextureCtrl.h"
#include "qkErrorManager.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qmMatrix.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "uniShowInfo.h"
#include "uniUnitHooks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Rings = 500;
constexpr float s_Range = 20000.0f;
constexpr uint32_t s_Icons = 5000;
constexpr uint32_t s_Texts = 10000;

bool Silent(const qkErrorInfo&)
{
    return false;
}

// The null device with an identity camera, the fonts of the sample data, the placement object and the display.
struct Scene
{
    qkErrorHandler m_Previous = qkErrorManager::Get()->SetDefaultHandler(Silent);
    qgEngineDx* m_Engine = qgEngineDx::Create();
    std::unique_ptr<entPosing> m_Posing;
    std::unique_ptr<qoWidgetManager> m_Widgets;
    uniShowInfo m_Info{nullptr};

    Scene()
    {
        m_Engine->SetCameraMatrices(qmMatrix(true), qmMatrix(true));
        cVirtualTable::Create()->AddFolder(qkString(VH_DATA_DIR "/Fonte"));
        m_Posing = std::make_unique<entPosing>();
        m_Posing->GetRenderer()->InitCostDisplay();
        m_Info.Ignite("");
        m_Info.SetFrameTime(0.0f);
        uniGetUnitHooks().m_GetSpeedValue = [] { return 0.0f; };
        // The icons are graphics of the overlay's graphic bank, each with a 16 x 16 picture.
        m_Widgets = std::make_unique<qoWidgetManager>();
        for (int32_t i = 0; i < 64; ++i)
        {
            qoGraphicCtrl& graphics = m_Widgets->GetGraphicCtrl();
            qoGraphicEntry* entry = graphics.GetGraphic(
                graphics.AddGraphicFromFile(qkString(("ICON" + std::to_string(i)).c_str()), nullptr));
            m_Engine->GetTextureCtrl().CreateDynamicTexture(entry->m_Texture, 16, 16, 10, 1, false);
        }
        uniGetUnitHooks().m_IsInViewVolume = [](const P3f&, float) { return true; };
        m_Engine->BeginScene();
    }
    ~Scene()
    {
        m_Engine->EndScene();
        m_Info.Shutdown();
        m_Widgets.reset();
        m_Posing.reset();
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
    }
    // The frame ends and the next begins, as the game's loop does: the fonts' buffers are used again from their
    // start and the draw list is emptied.
    void NextFrame()
    {
        m_Engine->EndScene();
        m_Engine->ClearDrawList();
        m_Engine->BeginScene();
    }
    // A point of the screen's square, spread over it, in front of the eye (which looks down the z axis).
    static P3f Point(uint32_t i, uint32_t count)
    {
        const float t = float(i) / float(count);
        return P3f(std::fmod(t * 37.0f, 1.8f) - 0.9f, std::fmod(t * 53.0f, 1.8f) - 0.9f, -0.5f);
    }
};

void BM_Rings500(benchmark::State& state)
{
    Scene scene;
    entPosingRender* render = scene.m_Posing->GetRenderer();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Rings; ++i)
            render->DrawRing(P3f(float(i % 25) * 30000.0f, float(i / 25) * 30000.0f, 0.0f), s_Range, 0xC838C200u);
        render->FlushRings();
        state.PauseTiming();
        scene.NextFrame();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(entPosingRender::GetRingSteps(s_Range));
}
BENCHMARK(BM_Rings500)->Unit(benchmark::kMicrosecond);

// The peer: each ring's vertices with a sine and a cosine apiece, into a vector made for the frame.
void BM_PlainRings500(benchmark::State& state)
{
    const uint32_t steps = entPosingRender::GetRingSteps(s_Range);
    for (auto _ : state)
    {
        std::vector<float> vertices;
        for (uint32_t i = 0; i < s_Rings; ++i)
        {
            const float cx = float(i % 25) * 30000.0f, cy = float(i / 25) * 30000.0f;
            for (uint32_t k = 0; k <= steps; ++k)
            {
                const float angle = 6.2831853f * float(k) / float(steps);
                for (float r : {s_Range - 40.0f, s_Range + 40.0f})
                {
                    vertices.push_back(cx + r * std::cos(angle));
                    vertices.push_back(cy + r * std::sin(angle));
                    vertices.push_back(0.0f);
                }
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PlainRings500)->Unit(benchmark::kMicrosecond);

void BM_Icons5000(benchmark::State& state)
{
    Scene scene;
    for (uint32_t i = 0; i < s_Icons; ++i)
        scene.m_Info.AddIconPair(Scene::Point(i, s_Icons), 1, 2, 3, 4, 2);
    for (auto _ : state)
    {
        scene.m_Info.Render();
        state.PauseTiming();
        scene.NextFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Icons5000)->Unit(benchmark::kMicrosecond);

void BM_FloatingTexts10000(benchmark::State& state)
{
    Scene scene;
    for (uint32_t i = 0; i < s_Texts; ++i)
        scene.m_Info.AddFloatingValue(Scene::Point(i, s_Texts), float(i + 1), 0xFFFFFFFFu);
    qgFontDx* font = scene.m_Posing->GetRenderer()->GetSmallFont();
    uint32_t vertices = 0;
    for (auto _ : state)
    {
        scene.m_Info.Render();
        state.PauseTiming();
        vertices = font != nullptr ? font->GetVBRing().GetCursor() : 0;
        scene.NextFrame();
        state.ResumeTiming();
    }
    state.counters["texts"] = double(scene.m_Info.GetFloatingTexts().size());
    // How far the font ring went in a frame (four vertices a glyph, the rest of a buffer left when a run moves
    // to the next) and its bytes.
    state.counters["vertices"] = double(vertices);
    state.counters["MB"] = double(vertices) * 28.0 / 1e6;
}
BENCHMARK(BM_FloatingTexts10000)->Unit(benchmark::kMicrosecond);

// The peer: the same points projected by a plain matrix product and their values formatted, per frame.
void BM_PlainProjectAndFormat10000(benchmark::State& state)
{
    const qmMatrix matrix(true);
    std::vector<P3f> points;
    for (uint32_t i = 0; i < s_Texts; ++i)
        points.push_back(Scene::Point(i, s_Texts));
    for (auto _ : state)
    {
        float sum = 0.0f;
        char text[32];
        for (uint32_t i = 0; i < s_Texts; ++i)
        {
            const P3f& p = points[i];
            const float w = p.x * matrix[3] + p.y * matrix[7] + p.z * matrix[11] + matrix[15];
            const float x = (p.x * matrix[0] + p.y * matrix[4] + p.z * matrix[8] + matrix[12]) / w;
            const float y = (p.x * matrix[1] + p.y * matrix[5] + p.z * matrix[9] + matrix[13]) / w;
            std::snprintf(text, sizeof(text), "%.0f", double(i + 1));
            sum += x + y + float(text[0]);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainProjectAndFormat10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
