// Benchmark of one frame of construction scaffolding on the GL device (llvmpipe without a GPU): 200 sites of four
// storeys added to the scaffolding set and flushed in its indexed draws of at most 125 quads, against a plain
// OpenGL program through EGL drawing the same quads (4200) from three buffers in three calls, one per texture, as
// a physical peer; the engine draws with the sample textures. Both upload their vertices every frame and wait for the
// device at the end of the frame.
#include "cVirtualTable.h"
#include "entScaffoldingSet.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkString.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int s_Width = 512;
constexpr int s_Height = 512;
constexpr int32_t s_Sites = 200;
constexpr float s_City = 40000.0f;
constexpr float s_SiteHeight = 3000.0f;

// The sites: a 20 × 10 grid of 1200 × 800 footprints turned a little each.
struct Site
{
    P3f m_Centre;
    P3f m_U;
    P3f m_V;
};

std::vector<Site> Sites()
{
    std::vector<Site> sites;
    for (int32_t i = 0; i < s_Sites; ++i)
    {
        const float angle = 0.1f * static_cast<float>(i % 7);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        sites.push_back(Site{P3f(1000.0f + 2000.0f * static_cast<float>(i % 20), 2000.0f + 3800.0f * (i / 20), 0.0f),
                             P3f(1200.0f * c, 1200.0f * s, 0.0f), P3f(-800.0f * s, 800.0f * c, 0.0f)});
    }
    return sites;
}

// The city's square into the view: x and y from 0 to the city's side, z from 0 to 20000 (row vectors).
const float s_Projection[16] = {2.0f / s_City,   0, 0,     0,     0,     2.0f / s_City, 0, 0, 0, 0,
                                1.0f / 20000.0f, 0, -1.0f, -1.0f, 0.25f, 1.0f};

void BM_ScaffoldingFrame(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    cVirtualTable::Create()->AddFolder(qkString(VH_DATA_DIR "/Textures"));
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        cVirtualTable::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, s_Projection);
    const std::vector<Site> sites = Sites();
    uint32_t draws = 0;
    {
        entScaffoldingSet set;
        set.SetTiling(500.0f, 1000.0f);
        for (auto _ : state)
        {
            for (const Site& site : sites)
                set.AddScaffolding(site.m_Centre, site.m_U, site.m_V, s_SiteHeight);
            set.FlushAll();
            device.Finish();
        }
        draws = set.GetWalls().GetDraws() + set.GetPlatforms().GetDraws() + set.GetFrames().GetDraws();
        state.counters["quads"] =
            static_cast<double>(set.GetWalls().GetDrawnQuads() + set.GetPlatforms().GetDrawnQuads() +
                                set.GetFrames().GetDrawnQuads()) /
            static_cast<double>(state.iterations());
    }
    state.counters["draws"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
    qgEngineDx::Destroy();
    pfWindowShutdown();
    cVirtualTable::Destroy();
}
BENCHMARK(BM_ScaffoldingFrame)->Unit(benchmark::kMillisecond);

const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexture;
uniform mat4 uProjection;
out vec2 vTexture;
void main() { gl_Position = uProjection * vec4(aPosition, 1.0); vTexture = aTexture; }
)";
const char* const s_Fragment = R"(#version 330 core
in vec2 vTexture;
uniform sampler2D uTexture;
out vec4 oColour;
void main() { vec4 c = texture(uTexture, vTexture); if (c.a < 1.0 / 255.0) discard; oColour = c; }
)";

// The same quads, written once by the set's own generator into three plain arrays.
struct Batches
{
    std::vector<entScaffolding::Vertex> m_Vertices[3];
};

void AddQuad(std::vector<entScaffolding::Vertex>& out, const P3f& centre, const P3f& a, const P3f& b, float ta,
             float tb)
{
    const P3f ha = a * 0.5f;
    const P3f hb = b * 0.5f;
    const float u = a.Length() / ta;
    const float v = b.Length() / tb;
    out.push_back({centre - ha + hb, 0.0f, 0.0f});
    out.push_back({centre - ha - hb, 0.0f, v});
    out.push_back({centre + ha - hb, u, v});
    out.push_back({centre + ha + hb, u, 0.0f});
}

Batches PeerBatches(const std::vector<Site>& sites)
{
    Batches b;
    const float t = 500.0f;
    const float s = 1000.0f;
    const P3f w(0, 0, s);
    auto ring = [&](std::vector<entScaffolding::Vertex>& out, const Site& site, const P3f& level) {
        AddQuad(out, level - site.m_V * 0.5f + w * 0.5f, site.m_U, w, t, s);
        AddQuad(out, level + site.m_V * 0.5f + w * 0.5f, site.m_U, w, t, s);
        AddQuad(out, level - site.m_U * 0.5f + w * 0.5f, site.m_V, w, t, s);
        AddQuad(out, level + site.m_U * 0.5f + w * 0.5f, site.m_V, w, t, s);
    };
    for (const Site& site : sites)
    {
        ring(b.m_Vertices[0], site, site.m_Centre);
        const int32_t n = static_cast<int32_t>(s_SiteHeight / s) + 1;
        P3f level = site.m_Centre;
        for (int32_t i = 0; i < n; ++i)
        {
            if (i % 4 == 0)
                AddQuad(b.m_Vertices[1], level, site.m_U, site.m_V, t, s);
            ring(b.m_Vertices[2], site, level);
            level += w;
        }
    }
    return b;
}

void BM_PlainGLScaffolding(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0;
    // The scaffolding's states: depth test and write, blending by the source alpha, no culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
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
    // Column-major upload of the row-vector matrix is its transpose: the same product.
    glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, s_Projection);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    // Three small textures, one per batch.
    GLuint textures[3] = {};
    glGenTextures(3, textures);
    const std::vector<uint32_t> pixels(32 * 32, 0xFF8060A0u);
    for (GLuint texture : textures)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    const Batches batches = PeerBatches(Sites());
    size_t largest = 0;
    for (const auto& vertices : batches.m_Vertices)
        largest = std::max(largest, vertices.size() / 4);
    std::vector<uint32_t> indices;
    for (uint32_t k = 0; k < largest; ++k)
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
            indices.push_back(4 * k + i);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    GLuint buffers[3] = {};
    GLuint elements = 0;
    glGenBuffers(3, buffers);
    glGenBuffers(1, &elements);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    size_t quads = 0;
    for (auto _ : state)
    {
        quads = 0;
        // Platforms, frames, walls, as the set flushes them; each buffer orphaned and written again.
        for (int batch : {1, 2, 0})
        {
            const std::vector<entScaffolding::Vertex>& vertices = batches.m_Vertices[batch];
            glBindBuffer(GL_ARRAY_BUFFER, buffers[batch]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(entScaffolding::Vertex)), vertices.data(),
                         GL_STREAM_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(entScaffolding::Vertex), nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(entScaffolding::Vertex),
                                  reinterpret_cast<void*>(12));
            glBindTexture(GL_TEXTURE_2D, textures[batch]);
            glDrawElements(GL_TRIANGLES, GLsizei(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
            quads += vertices.size() / 4;
        }
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["draws"] = 3;
}
BENCHMARK(BM_PlainGLScaffolding)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
