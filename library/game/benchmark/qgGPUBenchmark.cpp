// qgGPUBenchmark: the set-up of the GPU tests, the vertex test and the pixel-shader tests' gates.
#include "qgGPUBenchmark.h"

#include "dispDev.h"
#include "fxEngine.h"
#include "fxPoissonBlur.h"
#include "fxRenderTarget.h"
#include "pfDebugOutput.h"
#include "pfPerformanceCounter.h"
#include "qgEngineDx.h"
#include "qgGPUBenchmarkShader.h"
#include "qgGPUBenchmarkTwoInput.h"
#include "qgViewPort.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActionCtrl.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgNode.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// Measures the graphics card with small scenes timed on the performance counter: sphere triangles
// per second for the vertex score, full passes per second for the two pixel-shader scores. Each
// Measure method repeats its Run method and keeps the best result, while a run averages its frames
// after dropping the first ones. The constructor builds the shaders, scene graph and camera that
// the runs share, and IsReady gates them all. A score of 0 means that the test could not run or
// measured nothing. This run count is shared by all benchmark objects.
uint32_t s_VertexRuns = 10;
constexpr uint32_t s_Frames = 15;
// Shared by all three tests: a vertex run averages 13 of its 15 frames, a pixel-shader run 28 of
// its 30 passes.
constexpr uint32_t s_DroppedFrames = 2;
constexpr uint32_t s_ActionKinds = 49;
// The pixel-shader tests: two 512 x 512 A8R8G8B8 targets, thirty passes a run, five runs.
constexpr uint32_t s_PixelTargetSize = 512;
constexpr uint32_t s_PixelTargetFormat = 10;
constexpr uint32_t s_PixelPasses = 30;
constexpr uint32_t s_PixelRuns = 5;

// The performance counter in seconds (the counter and its frequency: the same clock at both ends).
double CounterSeconds()
{
    uint64_t count = 0, frequency = 0;
    // When the counter fails at both ends, the interval is 0 and the frame scores 0.
    if (!pfQueryPerformanceCounter(&count) || !pfQueryPerformanceFrequency(&frequency) || frequency == 0)
        return 0.0;
    return double(count) / double(frequency);
}

} // namespace

void GpuBenchmarkTrace(const char* format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 2,047 characters and its terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    pfDebugOutput(text);
}

void qgGPUBenchmark::SetVertexRuns(uint32_t runs)
{
    // Zero restores the default, so a measurement always makes at least one run.
    s_VertexRuns = runs != 0 ? runs : 10;
}

qgGPUBenchmark::qgGPUBenchmark()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Without a started engine the members stay unset, IsReady returns false and the tests return
    // 0.
    if (engine == nullptr || !engine->IsStarted())
        return;
    m_Shader = std::make_unique<qgGPUBenchmarkShader>();
    // A shader that fails to load is dropped; IsReady then blocks the pixel-shader tests too, not
    // just the vertex test.
    if (!m_Shader->LoadBenchmark())
        m_Shader.reset();
    m_TwoInput = std::make_unique<qgGPUBenchmarkTwoInput>();
    m_Actions = std::make_unique<sgActionCtrl>(s_ActionKinds);
    // The graph is given a plain pointer to the action controller, so the controller must be made
    // first and outlive it.
    m_Graph = std::make_unique<sgGraphEngine>(m_Actions.get());
    // The graph owns its nodes.
    m_Camera = qkNEW(qkMEM_CAT_DEFAULT, sgCamera);
    m_Camera->SetName("Camera01");
    m_Target = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "Camera01.Target");
    m_Camera->SetFather(m_Graph->GetRoot());
    m_Target->SetFather(m_Graph->GetRoot());
    m_Camera->SetTarget(m_Target);
    qgCamera& camera = m_Camera->GetCamera();
    camera.m_Fov = 0.78539816f;
    camera.m_Aspect = 1.0f;
    camera.m_Near = 1.0f;
    camera.m_Far = 100.0f;
    // The camera looks along y, so z serves as up; the spheres are later laid out in the x-z
    // plane, 10 units in front of it.
    camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    m_Target->SetLocalPosition(0.0f, 0.0f, 0.0f);
    m_Camera->SetLocalPosition(0.0f, -10.0f, 0.0f);
}

qgGPUBenchmark::~qgGPUBenchmark()
{
    // The graph goes before the action controller it points to, and takes the camera and target
    // nodes with it.
    m_Graph.reset();
    m_Actions.reset();
    m_TwoInput.reset();
    m_Shader.reset();
}

bool qgGPUBenchmark::IsReady() const
{
    // The engine is asked for on each call, because it may have stopped since construction. The
    // two-input shader is not covered; its own test checks it.
    const qgEngineDx* engine = qgEngineDx::Get();
    return m_Shader != nullptr && m_Camera != nullptr && engine != nullptr && engine->IsStarted();
}

uint32_t qgGPUBenchmark::RunVertexTest()
{
    if (!IsReady())
        return 0;
    qgEngineDx& engine = *qgEngineDx::Get();
    // Background colour and viewport are engine state that other drawing uses. Both are put back
    // at the end, so a return added in between must restore them too.
    const uint32_t background = engine.GetBackgroundColor();
    engine.SetBackgroundColor(0xFF000000u);
    qgViewPort viewport;
    viewport.Set(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    engine.GetDispDev().PushViewPort(&viewport);
    // Sphere centres run from 0 to 7 on x and z, so 3.5 is the middle of the grid. Camera and
    // target move together, which keeps the view straight along y.
    m_Camera->SetLocalPosition(3.5f, -10.0f, 3.5f);
    m_Target->SetLocalPosition(3.5f, 0.0f, 3.5f);
    m_Camera->Activate();
    double sum = 0.0;
    uint32_t counted = 0;
    for (uint32_t frame = 0; frame < s_Frames; ++frame)
    {
        engine.ClearColor();
        engine.ClearZBuffer(1.0f);
        // The clears clear the whole back buffer through the engine's clear viewport, which stays set: the
        // spheres go into the one pixel again, or the rate would count the rasteriser's work on the window.
        engine.GetDispDev().SetViewPort(viewport);
        engine.BeginScene();
        // The clears and BeginScene stay outside the timed interval; the 64 draws, EndScene and
        // FlushPipeline lie inside it.
        const double start = CounterSeconds();
        for (int32_t z = 0; z < 8; ++z)
            for (int32_t x = 0; x < 8; ++x)
            {
                qmMatrix world(true);
                world.SetTranslationMatrix(P3f(float(x), 0.0f, float(z)));
                engine.SetWorldMatrix(world, true);
                m_Shader->DrawSphere();
            }
        const uint32_t triangles = engine.GetPrimitiveCount();
        engine.EndScene();
        engine.FlushPipeline();
        const double seconds = CounterSeconds() - start;
        m_LastTriangles = triangles;
        // A frame timed under a microsecond says nothing: it scores 0 rather than an endless rate.
        const double rate = seconds >= 1e-6 ? (1.0 / seconds) * double(triangles) / 1e6 : 0.0;
        // A rate is in millions of triangles per second: 64,000 triangles in 0.002 s give 32. A
        // frame that scored 0 still counts here and pulls the mean down.
        if (frame >= s_DroppedFrames)
        {
            sum += rate;
            ++counted;
        }
    }
    engine.SetBackgroundColor(background);
    engine.GetDispDev().PopViewPort();
    const double mean = counted > 0 ? sum / double(counted) : 0.0;
    // Rounding up keeps a small positive rate from becoming 0: 0.2 gives 1 and 12.1 gives 13. The
    // upper bound keeps the conversion to 32 bits in range.
    return mean > 0.0 && mean < 4294967295.0 ? uint32_t(std::ceil(mean)) : 0u;
}

uint32_t qgGPUBenchmark::MeasureVertexScore()
{
    // The best run is kept rather than the mean, so a run slowed by other work on the machine does
    // not lower the score.
    uint32_t best = 0;
    for (uint32_t run = 0; run < s_VertexRuns; ++run)
    {
        const uint32_t score = RunVertexTest();
        best = score > best ? score : best;
    }
    GpuBenchmarkTrace("vertex score: %u Mtri/s\n", best);
    return best;
}

namespace {

// The two 512 x 512 targets of the pixel-shader tests, each cleared once with (128, 128, 128, 128); false when
// the pool cannot give them.
bool TakePixelTargets(fxEngine& effects, boost::shared_ptr<fxRenderTarget> (&targets)[2])
{
    for (boost::shared_ptr<fxRenderTarget>& target : targets)
    {
        target = effects.GetRenderTarget({s_PixelTargetSize, s_PixelTargetSize}, s_PixelTargetFormat, false, false);
        // A false return may leave targets already taken in the array, so callers pass it to
        // FreePixelTargets even then.
        if (!target || !target->GetTexture())
            return false;
        // The clear colour must be set before Begin, which does the clearing.
        target->SetClearColor(0x80808080u);
        target->Begin(true, false, false);
        target->End();
    }
    return true;
}

void FreePixelTargets(boost::shared_ptr<fxRenderTarget> (&targets)[2])
{
    // Entries are null where a failed TakePixelTargets got nothing or never arrived.
    for (boost::shared_ptr<fxRenderTarget>& target : targets)
        if (target)
            target->SetFree();
}

// Rounds and bounds like the vertex test, so callers can cast the result to 32 bits.
double MeanOrZero(double sum, uint32_t counted)
{
    const double mean = counted > 0 ? sum / double(counted) : 0.0;
    return mean > 0.0 && mean < 4294967295.0 ? std::ceil(mean) : 0.0;
}

} // namespace

uint32_t qgGPUBenchmark::RunPixelShader11Test()
{
    qgEngineDx* engine = qgEngineDx::Get();
    fxEngine* effects = fxEngine::Get();
    if (!IsReady() || effects == nullptr || !m_TwoInput || !m_TwoInput->IsLoaded())
        return 0;
    boost::shared_ptr<fxRenderTarget> targets[2];
    if (!TakePixelTargets(*effects, targets))
    {
        FreePixelTargets(targets);
        return 0;
    }
    double sum = 0.0;
    uint32_t counted = 0;
    for (uint32_t pass = 0; pass < s_PixelPasses; ++pass)
    {
        // The inputs are set anew for each pass because the targets change places after it.
        m_TwoInput->m_Inputs[0] = targets[0];
        m_TwoInput->m_Inputs[1] = targets[1];
        engine->BeginScene();
        const double start = CounterSeconds();
        m_TwoInput->Render(nullptr);
        engine->EndScene();
        engine->FlushPipeline();
        const double seconds = CounterSeconds() - start;
        // A pass under a microsecond adds nothing to the sum but is counted below: 14 passes of 1
        // ms and 14 too short to time average 500, not 1,000.
        if (pass >= s_DroppedFrames && seconds >= 1e-6)
            sum += 1.0 / seconds;
        if (pass >= s_DroppedFrames)
            ++counted;
        std::swap(targets[0], targets[1]);
    }
    // The effect outlives this run, so it must let go of the targets before they return to the
    // pool.
    m_TwoInput->m_Inputs[0].reset();
    m_TwoInput->m_Inputs[1].reset();
    FreePixelTargets(targets);
    return uint32_t(MeanOrZero(sum, counted));
}

uint32_t qgGPUBenchmark::MeasurePixelShader11Score()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // IsReady comes first because it also proves the engine pointer non-null. The low 16 bits hold
    // the version, major in the upper byte: 0x101 is 1.1.
    if (!IsReady() || (engine->GetPixelShaderVersion() & 0xFFFF) < 0x101)
        return 0;
    uint32_t best = 0;
    for (uint32_t run = 0; run < s_PixelRuns; ++run)
    {
        const uint32_t score = RunPixelShader11Test();
        best = score > best ? score : best;
    }
    GpuBenchmarkTrace("pixel shader 1.1 score: %u (tens of passes/s)\n", best / 10);
    // Whole tens only: a best of 1,234 passes per second gives 123, and one below 10 gives 0.
    return best / 10;
}

uint32_t qgGPUBenchmark::RunPixelShader20Test()
{
    qgEngineDx* engine = qgEngineDx::Get();
    fxEngine* effects = fxEngine::Get();
    fxPoissonBlur* blur = fxPoissonBlur::GetInstance();
    if (!IsReady() || effects == nullptr || blur == nullptr || !blur->IsLoaded())
        return 0;
    boost::shared_ptr<fxRenderTarget> targets[2];
    if (!TakePixelTargets(*effects, targets))
    {
        FreePixelTargets(targets);
        return 0;
    }
    double sum = 0.0;
    uint32_t counted = 0;
    for (uint32_t pass = 0; pass < s_PixelPasses; ++pass)
    {
        engine->BeginScene();
        // The target is begun without a clear and before the clock starts, so the interval covers
        // the blur, both End calls and the flush.
        targets[0]->Begin(false, false, false);
        const double start = CounterSeconds();
        blur->m_Source = targets[1];
        blur->Render(nullptr);
        targets[0]->End();
        engine->EndScene();
        engine->FlushPipeline();
        const double seconds = CounterSeconds() - start;
        if (pass >= s_DroppedFrames && seconds >= 1e-6)
            sum += 1.0 / seconds;
        if (pass >= s_DroppedFrames)
            ++counted;
        // The target just drawn becomes the next pass's source, so no pass reads the texture it
        // draws into.
        std::swap(targets[0], targets[1]);
    }
    // The blur is a shared instance and would otherwise keep hold of a pool target after the test.
    blur->m_Source.reset();
    FreePixelTargets(targets);
    return uint32_t(MeanOrZero(sum, counted));
}

uint32_t qgGPUBenchmark::MeasurePixelShader20Score()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // The shader version alone is not enough: the texture format must be available too, or the
    // score is 0.
    if (!IsReady() || (engine->GetPixelShaderVersion() & 0xFFFF) < 0x200 || !engine->HasTextureFormat(33))
        return 0;
    uint32_t best = 0;
    for (uint32_t run = 0; run < s_PixelRuns; ++run)
    {
        const uint32_t score = RunPixelShader20Test();
        best = score > best ? score : best;
    }
    GpuBenchmarkTrace("pixel shader 2.0 score: %u passes/s\n", best);
    // Plain passes per second, not divided by ten as the 1.1 score is, so the two scores are on
    // different scales.
    return best;
}
