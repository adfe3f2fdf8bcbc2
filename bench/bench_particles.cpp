// Benchmark of 30,000 particle vertices a frame through the particle draw control on the GL device (llvmpipe
// without a GPU): 100 systems of 300 vertices each allocate, write and commit their vertices in the pooled
// buffer and the shader slot draws them. The physical peer is a plain OpenGL program through EGL that maps one
// buffer range per system without synchronising, writes the same vertices and draws them in one call.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "sysCtrl.h"
#include "sysFRShaderSlot.h"
#include "sysFacingRender.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Systems = 100;
constexpr uint32_t s_PerSystem = 300;
constexpr int s_Width = 256;
constexpr int s_Height = 256;

struct Vertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Vertex i of system s: small triangles spread over the view.
Vertex Make(uint32_t s, uint32_t i)
{
    const float x = float(s % 10) / 5.0f - 1.0f + float(i % 3) * 0.01f;
    const float y = float(s / 10) / 5.0f - 1.0f + float(i % 2) * 0.01f;
    return Vertex{x, y, 0.5f, 0x80FFA040u, float(i % 2), float(i % 3) * 0.5f};
}

void BM_SysCtrlParticles(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    {
        // 100 emitters of 50 particles (300 vertices each) of one shader, each through its own renderer.
        sysCtrl& control = *sysCtrl::Get();
        std::vector<std::unique_ptr<sysFacingRender>> renderers;
        std::vector<qkVector<sysParticle>> pools(s_Systems);
        for (uint32_t s = 0; s < s_Systems; ++s)
        {
            renderers.push_back(std::make_unique<sysFacingRender>(qkString("Data/Shader/Fire.fx"), false));
            for (uint32_t i = 0; i < s_PerSystem / 6; ++i)
            {
                sysParticle p;
                p.m_Position = P3f(Make(s, 6 * i).x, Make(s, 6 * i).y, 0.5f);
                p.m_Life = float(i) / float(s_PerSystem / 6);
                p.m_Size = 0.005f;
                pools[s].push_back(p);
            }
        }
        sysRenderSettings settings;
        settings.m_CameraMatrix.SetIdentity();
        qgRenderContext context;
        context.m_PassKind = 4;
        for (auto _ : state)
        {
            control.BeginFrame();
            for (uint32_t s = 0; s < s_Systems; ++s)
                renderers[s]->Queue(context, pools[s], settings);
            control.Render(context);
            device.Finish();
        }
    }
    state.counters["time/vertex"] = benchmark::Counter(double(state.iterations()) * s_Systems * s_PerSystem,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_SysCtrlParticles)->Unit(benchmark::kMillisecond);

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

// The peer: one dynamic buffer, one unsynchronised mapped range per system, one draw of all vertices.
void BM_PlainGLParticles(benchmark::State& state)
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
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizeiptr bytes = GLsizeiptr(s_Systems * s_PerSystem * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    for (auto _ : state)
    {
        for (uint32_t s = 0; s < s_Systems; ++s)
        {
            const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT |
                                     (s == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
            Vertex* out =
                static_cast<Vertex*>(glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(s * s_PerSystem * sizeof(Vertex)),
                                                      GLsizeiptr(s_PerSystem * sizeof(Vertex)), flags));
            if (out == nullptr)
                break;
            for (uint32_t i = 0; i < s_PerSystem; ++i)
                out[i] = Make(s, i);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        }
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(s_Systems * s_PerSystem));
        glFinish();
    }
    state.counters["time/vertex"] = benchmark::Counter(double(state.iterations()) * s_Systems * s_PerSystem,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLParticles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
