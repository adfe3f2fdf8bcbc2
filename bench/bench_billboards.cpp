// Benchmark of 20,000 billboards in 40 textures a frame (the far trees of a large map) through the billboard
// control on the GL device (llvmpipe without a GPU): each node submitted, the batches filled and drawn one call
// a texture. The physical peer is a plain OpenGL program through EGL that writes the same quads into one
// buffer per texture and draws each with one call. Both wait for the device at the end of the frame.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgBillboardCtrl.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "sgBillboard.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Kept a multiple of `s_Textures`: the peer draws 20000 / 40 = 500 quads a texture, and a
// remainder would be left out of its frame.
constexpr uint32_t s_Billboards = 20000;
constexpr uint32_t s_Textures = 40;
constexpr int s_Width = 256;
constexpr int s_Height = 256;

// The place of billboard i: a grid over the view, small quads.
P3f Centre(uint32_t i)
{
    // Two hundred to a row and a hundred rows, 0.01 apart in x and 0.02 in z, at one y. Billboard
    // 4321 is column 121 of row 21: x = 0.21, z = -0.58.
    return P3f(float(i % 200) / 100.0f - 1.0f, 0.5f, float(i / 200) / 50.0f - 1.0f);
}

// Engine, textures and nodes are made once, outside the timed loop; a frame is then the
// submission, the filling and the drawing alone.
void BM_BillboardCtrl(benchmark::State& state)
{
    // Both are set before the engine is created; the final 1 replaces a value the environment
    // already has.
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    // Tested in this order, each step only if the one before succeeded. The name is checked too,
    // so that a run on another device is skipped rather than reported as GL.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_WORLD, identity);
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    std::vector<boost::shared_ptr<qgTextureDx>> textures;
    for (uint32_t t = 0; t < s_Textures; ++t)
    {
        textures.push_back(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "tree"));
        textures.back()->Create(16, 16, 10, 1, false);
    }
    std::vector<std::unique_ptr<sgBillboard>> nodes;
    for (uint32_t i = 0; i < s_Billboards; ++i)
    {
        nodes.push_back(std::make_unique<sgBillboard>());
        nodes.back()->m_ShaderKind = 2;
        // Neighbours in the list have different textures, so the nodes arrive interleaved, not
        // already sorted into batches.
        nodes.back()->m_Texture = textures[i % s_Textures];
        nodes.back()->m_Centre = Centre(i);
        // The same 0.004 the peer adds to and takes from the centre.
        nodes.back()->m_Right = P3f(0.004f, 0.0f, 0.0f);
        nodes.back()->m_Up = P3f(0.0f, 0.0f, 0.004f);
    }
    qgBillboardCtrl* control = qgBillboardCtrl::GetInstance();
    qgRenderContext context;
    context.m_PassKind = 2;
    for (auto _ : state)
    {
        // The lists are cleared first because every node is submitted again each frame; filling
        // comes after the last node and before the draw.
        control->ClearFrameLists(context);
        for (auto& node : nodes)
            node->Draw(context);
        control->Fill(context);
        control->Draw(context);
        device.Finish();
    }
    // A rate turned over gives seconds a billboard: a frame of 10 ms over 20,000 is 0.5 µs.
    state.counters["time/billboard"] = benchmark::Counter(double(state.iterations()) * s_Billboards,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The nodes share ownership of the textures, so both lists are emptied before the engine is
    // destroyed.
    nodes.clear();
    textures.clear();
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_BillboardCtrl)->Unit(benchmark::kMillisecond);

// World x and z are used directly as screen x and y; y is ignored and the depth is the same for
// every quad.
const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
out vec4 vColour;
out vec2 vUV;
void main() { gl_Position = vec4(aPosition.x, aPosition.z, 0.5, 1.0); vColour = aColour; vUV = aUV; }
)";
// The vertex colour written below is white, so the texture's colour comes through unchanged.
const char* const s_Fragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vUV;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUV); }
)";

// The peer: the same quads written into one buffer per texture each frame and drawn with one call each.
void BM_PlainGLBillboards(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0;
    // The engine's default depth states: test less-or-equal, write on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The setting in force for the frames: depth is tested but not written.
    glDepthMask(GL_FALSE);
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
    // 24 bytes with no padding: position 12, colour 4, texture coordinates 8. The stride and the
    // offsets 12 and 16 given to the attribute pointers depend on this layout.
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    GLuint textures[s_Textures] = {};
    GLuint buffers[s_Textures] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenTextures(s_Textures, textures);
    glGenBuffers(s_Textures, buffers);
    const std::vector<uint32_t> texels(16 * 16, 0xFF40C080u);
    for (uint32_t t = 0; t < s_Textures; ++t)
    {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        // Only level 0 is given, and the default filter would need the other levels too.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const uint32_t perTexture = s_Billboards / s_Textures;
    // Room for one texture's quads, 500 * 6 = 3000 vertices, written over for each texture in
    // turn.
    std::vector<Vertex> vertices(perTexture * 6);
    // Side in x, side in z, u, v, for two triangles; v is 0 at the upper edge.
    const float corners[6][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0},
                                 {-1, -1, 0, 1}, {1, 1, 1, 0},  {-1, 1, 0, 0}};
    for (auto _ : state)
    {
        for (uint32_t t = 0; t < s_Textures; ++t)
        {
            for (uint32_t j = 0; j < perTexture; ++j)
            {
                // Gives texture t the billboards the control's run gives it: t = 3, j = 2 is
                // number 83, and 83 % 40 = 3.
                const P3f c = Centre(j * s_Textures + t);
                for (uint32_t k = 0; k < 6; ++k)
                    vertices[j * 6 + k] = Vertex{c.x + corners[k][0] * 0.004f,
                                                 c.y,
                                                 c.z + corners[k][1] * 0.004f,
                                                 0xFFFFFFFFu,
                                                 corners[k][2],
                                                 corners[k][3]};
            }
            glBindBuffer(GL_ARRAY_BUFFER, buffers[t]);
            // The call copies the vertices, so the array can be refilled at once. It also gives
            // the buffer new storage, so the driver need not wait for a draw still using the old.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                         GL_DYNAMIC_DRAW);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            // Set again for each texture, as the pointers keep to the buffer bound at the time.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            // `GL_BGRA` reads the colour's bytes as blue, green, red, alpha, and is allowed only
            // with normalised values.
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        }
        // The counterpart of `device.Finish()` in the control's loop, so both times include the
        // drawing.
        glFinish();
    }
    state.counters["time/billboard"] = benchmark::Counter(double(state.iterations()) * s_Billboards,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLBillboards)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
