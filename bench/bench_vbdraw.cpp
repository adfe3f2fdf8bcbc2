// Benchmark of 10,000 small draws through qgVBDx::Draw on the GL device (llvmpipe without a GPU), each
// binding its buffer and drawing one triangle, against a plain OpenGL program with one vertex array doing
// the same through EGL (the physical peer). Both draw into a back buffer of the same size with a depth and
// stencil buffer, depth test on, as a player's frame has, and wait for the device at the end of the batch.
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "shdStateSet.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t s_Draws = 10000;
constexpr int s_Width = 256;
constexpr int s_Height = 256;

void BM_EngineBufferDraws(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    const pfD3DPRESENT_PARAMETERS& parameters = engine->GetPresentParameters();
    if (parameters.BackBufferWidth != uint32_t(s_Width) || parameters.BackBufferHeight != uint32_t(s_Height) ||
        !parameters.EnableAutoDepthStencil)
    {
        state.SkipWithError("the engine's back buffer is not the peer's");
        qgEngineDx::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_WORLD, identity);
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    qgVBCtrl::Ref vb = engine->GetVBCtrl().CreateVB(3, 0, 0x21, 4);
    const float corners[3][2] = {{-0.01f, -0.01f}, {-0.01f, 0.01f}, {0.01f, -0.01f}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        vb->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        vb->SetColor(i, 0xFF40C080);
    }
    vb->Unlock();
    shdStateSet set;
    set.SetRenderState(22, 1);
    set.SetRenderState(137, 0);
    set.SetTextureStageState(0, 1, 3);
    set.SetTextureStageState(0, 4, 3);
    engine->GetDispDev().ApplyStateSet(set);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Draws; ++i)
        {
            vb->Activate(0);
            vb->Draw(0, 1);
        }
        device.Finish();
    }
    state.counters["us/draw"] = benchmark::Counter(double(state.iterations()) * s_Draws,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    vb.reset();
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_EngineBufferDraws)->Unit(benchmark::kMillisecond);

const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
out vec4 vColour;
void main() { gl_Position = vec4(aPosition, 1.0); vColour = aColour; }
)";
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
out vec4 oColour;
void main() { oColour = vColour; }
)";

// The peer: one program, one vertex array of the same three vertices, 10,000 glDrawArrays.
void BM_PlainGLDraws(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0, vbo = 0;
    // The engine's default depth states: test less-or-equal, write on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, s_Vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, s_Fragment));
    glLinkProgram(program);
    glUseProgram(program);
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
    } vertices[3] = {
        {-0.01f, -0.01f, 0.5f, 0xFF40C080}, {-0.01f, 0.01f, 0.5f, 0xFF40C080}, {0.01f, -0.01f, 0.5f, 0xFF40C080}};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Draws; ++i)
            glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
    }
    state.counters["us/draw"] = benchmark::Counter(double(state.iterations()) * s_Draws,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLDraws)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
