// Benchmark of a frame of 200 lines of 80 characters drawn with the debug font on the GL device (llvmpipe
// without a GPU): glyph by glyph through the font's vertex ring, and with the font manager's text cache on
// (16 of the lines come from cached pictures, the others are drawn glyph by glyph); against a plain OpenGL
// program drawing the same 16,000 textured quads in one call through EGL (the physical peer). Each waits for
// the device at the end of the frame.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qkMem.h"
#include "qkUniString.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// With s_Lines this fixes the load at 200 x 80 = 16,000 characters a frame in all the benchmarks
// here. s_Size is the side of the square target, and s_Vertex has half of it, 512, written in, so
// the two must change together.
constexpr uint32_t s_Lines = 200;
constexpr uint32_t s_Columns = 80;
constexpr uint32_t s_Size = 1024;

// Line i: 80 printable characters, each line different.
std::u16string Line(uint32_t i)
{
    std::u16string line;
    for (uint32_t c = 0; c < s_Columns; ++c)
        line.push_back(char16_t(33 + (i * 7 + c * 13) % 94));
    return line;
}

// Shared body of both engine benchmarks. The engine, font and strings are made before the loop, so
// only drawing is timed.
void EngineText(benchmark::State& state, bool cache)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Size, s_Size);
    // The name is checked as well, so that a run which ended up on another device is skipped
    // instead of being timed as GL.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    qgFontDx* font = qgFontDx::Create(VH_DATA_DIR "/Fonte/debug.fnt", 256, 1, 3);
    if (font == nullptr)
    {
        state.SkipWithError("no debug font");
        qgEngineDx::Destroy();
        return;
    }
    engine->GetFontManager().SetCacheOn(cache);
    std::vector<qkUniString> lines;
    for (uint32_t i = 0; i < s_Lines; ++i)
        lines.emplace_back(Line(i).c_str());
    pfRenderDevice& device = engine->GetDevice();
    for (auto _ : state)
    {
        engine->BeginScene();
        // Lines start 5 units apart, so the last starts at 995, inside the target of 1024.
        for (uint32_t i = 0; i < s_Lines; ++i)
            font->DrawTxtW(0.0f, float(i * 5), 0.0f, 0xFFFFFFFFu, lines[i], 0, 0);
        engine->EndScene();
        // Without this wait the loop would time only the handing over of the work, not the
        // drawing.
        device.Finish();
        engine->ClearDrawList();
    }
    // An inverted rate: seconds divided by characters drawn. A frame of 16 ms gives 16 ms /
    // 16,000, one microsecond.
    state.counters["us/char"] = benchmark::Counter(double(state.iterations()) * s_Lines * s_Columns,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cached"] = double(engine->GetFontManager().GetCacheFills());
    qkDELETE(font);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}

void BM_EngineTextGlyphs(benchmark::State& state)
{
    EngineText(state, false);
}
BENCHMARK(BM_EngineTextGlyphs)->Unit(benchmark::kMillisecond);

void BM_EngineTextCached(benchmark::State& state)
{
    EngineText(state, true);
}
BENCHMARK(BM_EngineTextCached)->Unit(benchmark::kMillisecond);

// Maps pixels to clip space with y turned over: pixel (0, 0) becomes (-1, 1), the top left, and
// (1024, 1024) becomes (1, -1).
const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 512.0, 0.0, 1.0);
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";
// uPage is never set, so it keeps its default of 0, the texture unit the page is bound to.
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uPage;
out vec4 oColour;
void main() { oColour = texture(uPage, vTexCoord) * vColour; }
)";

// The peer: one program, one 256 x 256 page texture and one vertex array; the frame's 96,000 glyph vertices
// (the same quads of 7 x 13 pixels) written into it and drawn as triangles in one call.
void BM_PlainGLText(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Size, s_Size))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0, vbo = 0, page = 0;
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
    std::vector<uint32_t> texels(256 * 256, 0xFFFFFFFFu);
    glGenTextures(1, &page);
    glBindTexture(GL_TEXTURE_2D, page);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter reads mipmaps. Only level 0 is given, so with it the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // 20 bytes with no padding: the colour lies at byte 8 and the texture coordinates at byte 12,
    // as the attribute pointers state.
    struct Vertex
    {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    std::vector<Vertex> vertices(6 * s_Lines * s_Columns);
    glGenVertexArrays(1, &vao);
    // Bound before the attribute calls, because it records them; a core context also refuses to
    // draw without one.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // GL_BGRA reads a little-endian 0xAARRGGBB value in the right channel order; OpenGL accepts it
    // only with normalised bytes.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state)
    {
        size_t n = 0;
        for (uint32_t i = 0; i < s_Lines; ++i)
            for (uint32_t c = 0; c < s_Columns; ++c)
            {
                const float x0 = float(c * 7) - 0.5f, y0 = float(i * 5) - 0.5f, x1 = x0 + 7.0f, y1 = y0 + 13.0f;
                // 36 cells of 7 texels fill 252 of the page's 256. Column 40 falls in cell 4 of
                // row 1: u0 = 28 / 256, v0 = 13 / 256.
                const float u0 = float(c % 36) * 7.0f / 256.0f, v0 = float(c / 36) * 13.0f / 256.0f;
                const float u1 = u0 + 7.0f / 256.0f, v1 = v0 + 13.0f / 256.0f;
                // Two triangles sharing the diagonal from top left to bottom right, hence six
                // vertices a quad.
                vertices[n++] = {x0, y1, 0xFFFFFFFFu, u0, v1};
                vertices[n++] = {x0, y0, 0xFFFFFFFFu, u0, v0};
                vertices[n++] = {x1, y1, 0xFFFFFFFFu, u1, v1};
                vertices[n++] = {x1, y0, 0xFFFFFFFFu, u1, v0};
                vertices[n++] = {x1, y1, 0xFFFFFFFFu, u1, v1};
                vertices[n++] = {x0, y0, 0xFFFFFFFFu, u0, v0};
            }
        // Giving the whole store anew lets the driver use fresh memory instead of waiting for a
        // draw that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glFinish();
    }
    state.counters["us/char"] = benchmark::Counter(double(state.iterations()) * s_Lines * s_Columns,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
