// Benchmark of a frame of the overlay: a full 1024 x 768 screen of 1,500 visible widgets (30 panels of 50
// pictures, three textures) drawn by the widget manager's Render through the graphic bank, on the null device
// against a plain loop writing the same 9,000 vertices (the peer), and on the GL device (llvmpipe without a GPU)
// against a plain OpenGL program drawing the same quads in one call per texture through EGL (the physical peer);
// each frame also drawn from the overlay's texture pages, the three pictures on one page.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoTexturePageSettings.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Draws the same 1,500 textured rectangles by different routes and reports the time per widget.
// OverlayFrame runs the overlay's route: it starts the named device, loads pictures written to a
// temporary folder, builds the widget tree and renders it once per iteration, with or without
// texture pages. The peers take their rectangles from the same Place function, one only filling
// memory and the other drawing with OpenGL directly. The widgets must be gone before the engine is
// destroyed, and the temporary folder is rebuilt from the process id wherever it is needed.
constexpr uint32_t s_Panels = 30;
constexpr uint32_t s_PerPanel = 50;
constexpr uint32_t s_Widgets = s_Panels * s_PerPanel;
constexpr uint32_t s_Textures = 3;

// Widget i's rectangle: 50 columns of 20 x 25 pixels over the screen.
void Place(uint32_t i, float& x, float& y)
{
    // The division is done on integers, before the conversion, to give a whole row. Widget 123 is
    // in column 23 of row 2, at (460, 50); the last one, 1,499, is at (980, 725) and ends at
    // (1000, 750), inside the 1024 x 768 screen.
    x = float((i % 50) * 20);
    y = float((i / 50) * 25);
}

// Three 64 x 64 pictures in a folder of the process and a graphics file naming them; the file's path.
std::string MakeGraphics()
{
    // The process id keeps two runs at once apart. RemoveGraphics and the page settings build the
    // same path again, so the three must change together.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_overlaydraw." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string ini;
    for (uint32_t t = 0; t < s_Textures; ++t)
    {
        qgImageClass image;
        image.SetSize(64, 64, qgImageClass::PixelFormat_32Alpha);
        // A row is 64 pixels of four bytes, hence 256 steps. The factor t + 3 makes each picture
        // different and the sum wraps at 256: for t = 1, x = 100, y = 10 it is 410, stored as 154.
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                image.GetRow(y)[x] = uint8_t(x * (t + 3) + y);
        const std::string path = (folder / ("pic" + std::to_string(t) + ".tga")).string();
        image.Save(path.c_str());
        // The section names G0 to G2 are the ones BuildTree asks for, and the size is that of a
        // widget.
        ini += "[G" + std::to_string(t) + "]\nFILENAME = " + path + "\nSIZE = 0 0 20 25\n";
    }
    const std::string path = (folder / "graphics.ini").string();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(ini.data(), 1, ini.size(), file);
    std::fclose(file);
    return path;
}

void RemoveGraphics()
{
    // With an error code the removal does not throw when the folder is missing or in use.
    std::error_code ignored;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("bench_overlaydraw." + std::to_string(getpid())), ignored);
}

// The widgets: each panel's 50 pictures show one texture, the panels taking the three in turn.
void BuildTree(qoWidgetManager& widgets)
{
    for (uint32_t p = 0; p < s_Panels; ++p)
    {
        qoWidget* panel = qkNEW(29, qoWidget);
        widgets.AddWidget(panel);
        panel->SetPositionAndUpdate(0, 0);
        panel->SetSizeAndUpdate(1024, 768);
        panel->SetVisibleAndEnable(true);
        for (uint32_t c = 0; c < s_PerPanel; ++c)
        {
            // The index runs on across the panels, so each panel fills one row of the screen:
            // panel 2, picture 7 is widget 107, at (140, 50).
            const uint32_t i = p * s_PerPanel + c;
            qoWidget* picture = qkNEW(29, qoWidget);
            widgets.AddWidget(picture, panel);
            float x = 0, y = 0;
            Place(i, x, y);
            picture->SetPositionAndUpdate(x, y);
            picture->SetSizeAndUpdate(20, 25);
            picture->SetVisibleAndEnable(true);
            // Neighbouring panels never share a texture, so drawing in tree order changes texture
            // at each new panel unless the pictures lie on a common page.
            picture->SetTexture(qkString(("G" + std::to_string(p % s_Textures)).c_str()), 0);
        }
    }
}

void OverlayFrame(benchmark::State& state, const char* render, bool pages = false)
{
    // The variables are set before the engine is created, replacing values from the user's
    // environment or from an earlier benchmark.
    setenv("VH_RENDER", render, 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 1024, 768);
    // The name is compared as well, so that a run on another device than the one asked for is not
    // reported under the wrong benchmark. The graphics folder does not exist yet at this point, so
    // leaving early has nothing to remove.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != render)
    {
        state.SkipWithError("no device");
        qgEngineDx::Destroy();
        return;
    }
    {
        // The inner block ends the manager's life before the engine it draws with is destroyed.
        auto widgets = std::make_unique<qoWidgetManager>();
        widgets->GetGraphicCtrl().CreateVertexBuffer();
        // The graphics are loaded before the tree is built, because the pictures refer to them by
        // name.
        widgets->LoadGraphicFile(qkString(MakeGraphics().c_str()));
        BuildTree(*widgets);
        if (pages)
        {
            // The three pictures copied onto one texture page: the whole frame is one batch.
            qoTexturePageSettings settings;
            // The definition file lies in the process's folder, so RemoveGraphics deletes it with
            // the pictures.
            settings.m_DefinitionFile = (std::filesystem::temp_directory_path() /
                                         ("bench_overlaydraw." + std::to_string(getpid())) / "Pages.dat")
                                            .string()
                                            .c_str();
            settings.m_Format = 10;
            // Even at their full 64 x 64 the three pictures fit side by side: 192 of 256 pixels.
            settings.m_PageWidth = 256;
            settings.m_PageHeight = 256;
            settings.m_LargestArea = 40000;
            widgets->BuildTexturePages(settings);
        }
        pfRenderDevice& device = engine->GetDevice();
        // The count before the loop is subtracted later, so that flushes made while setting up are
        // left out.
        const uint32_t flushes = widgets->GetGraphicCtrl().GetFlushCount();
        for (auto _ : state)
        {
            engine->BeginScene();
            widgets->Render();
            engine->EndScene();
            // Waiting belongs to the timed frame, as the OpenGL peer also ends each of its frames
            // with glFinish.
            device.Finish();
            engine->ClearDrawList();
        }
        // The lower limit of 1 avoids a division by zero when no iteration ran.
        state.counters["batches/frame"] = double(widgets->GetGraphicCtrl().GetFlushCount() - flushes) /
                                          double(std::max<int64_t>(state.iterations(), 1));
        // An inverted rate is time divided by count, in seconds: 1,000 frames are 1,500,000
        // widgets, and if they take 1.5 s the counter is 0.000001, one microsecond.
        state.counters["us/widget"] = benchmark::Counter(double(state.iterations()) * s_Widgets,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    RemoveGraphics();
    qgEngineDx::Destroy();
    pfWindowShutdown();
}

void BM_OverlayNull(benchmark::State& state)
{
    OverlayFrame(state, "null");
}
BENCHMARK(BM_OverlayNull)->Unit(benchmark::kMicrosecond);

// The same frame drawn from the texture pages.
void BM_OverlayPagesNull(benchmark::State& state)
{
    OverlayFrame(state, "null", true);
}
BENCHMARK(BM_OverlayPagesNull)->Unit(benchmark::kMicrosecond);

// The null device's peer: the same 9,000 vertices written by a plain loop.
void BM_PlainLoopNull(benchmark::State& state)
{
    // Six vertices a widget, since the two triangles of a rectangle are written out without an
    // index buffer.
    std::vector<qoOverlayVertex> vertices(6 * s_Widgets);
    for (auto _ : state)
    {
        size_t n = 0;
        for (uint32_t i = 0; i < s_Widgets; ++i)
        {
            float x0 = 0, y0 = 0;
            Place(i, x0, y0);
            x0 -= 0.5f;
            y0 -= 0.5f;
            const float x1 = x0 + 20, y1 = y0 + 25, z = 0.5f;
            // A picture shows one texel per pixel, so its 20 x 25 pixels reach only 0.3125 and
            // 0.390625 into the 64 x 64 texture.
            const float u1 = 20.0f / 64, v1 = 25.0f / 64;
            vertices[n++] = {x0, y1, z, 1, 0xFFFFFFFFu, 0, v1};
            vertices[n++] = {x0, y0, z, 1, 0xFFFFFFFFu, 0, 0};
            vertices[n++] = {x1, y0, z, 1, 0xFFFFFFFFu, u1, 0};
            vertices[n++] = {x0, y1, z, 1, 0xFFFFFFFFu, 0, v1};
            vertices[n++] = {x1, y0, z, 1, 0xFFFFFFFFu, u1, 0};
            vertices[n++] = {x1, y1, z, 1, 0xFFFFFFFFu, u1, v1};
        }
        benchmark::DoNotOptimize(vertices.data());
        // Makes the compiler treat the memory as read, so the writes of a frame are not dropped
        // because the next frame overwrites them.
        benchmark::ClobberMemory();
    }
    state.counters["us/widget"] = benchmark::Counter(double(state.iterations()) * s_Widgets,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoopNull)->Unit(benchmark::kMicrosecond);

void BM_OverlayGL(benchmark::State& state)
{
    OverlayFrame(state, "gl");
}
BENCHMARK(BM_OverlayGL)->Unit(benchmark::kMillisecond);

void BM_OverlayPagesGL(benchmark::State& state)
{
    OverlayFrame(state, "gl", true);
}
BENCHMARK(BM_OverlayPagesGL)->Unit(benchmark::kMillisecond);

// Pixels become clip coordinates with y turned over: x from 0 to 1024 goes to -1 to 1, y from 0 to
// 768 goes to 1 to -1. Widget 123's corner (460, 50) lands near (-0.102, 0.870).
const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, 0.0, 1.0);
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";
// Only the alpha of the vertex colour is used. Pixels whose alpha is below one step of 255 are
// discarded before blending.
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uPicture;
out vec4 oColour;
void main()
{
    vec4 texel = texture(uPicture, vTexCoord);
    oColour = vec4(texel.rgb, texel.a * vColour.a);
    if (oColour.a < 1.0 / 255.0)
        discard;
}
)";

// The physical peer: one program, three 64 x 64 textures and one vertex array; the frame's 9,000 vertices
// written into it and drawn as triangles in one call per texture, blended like the overlay.
void BM_PlainGLQuads(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(1024, 768))
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint program = vhBenchGL::Compile(s_Vertex, s_Fragment);
    if (program == 0)
    {
        state.SkipWithError("the peer's program did not build");
        return;
    }
    GLuint vao = 0, vbo = 0, textures[s_Textures] = {};
    glUseProgram(program);
    glGenTextures(GLsizei(s_Textures), textures);
    for (uint32_t t = 0; t < s_Textures; ++t)
    {
        std::vector<uint8_t> texels(64 * 256);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                texels[y * 256 + x] = uint8_t(x * (t + 3) + y);
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter needs mipmaps; with level 0 alone the texture would be
        // incomplete and would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Tightly packed, 20 bytes: position at 0, colour at 8, texture coordinates at 12. The
    // attribute pointers below repeat these offsets as numbers and must follow any change.
    struct Vertex
    {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    std::vector<Vertex> vertices(6 * s_Widgets);
    glGenVertexArrays(1, &vao);
    // The core profile needs a bound vertex array, and each attribute pointer records the buffer
    // bound at the time of the call, so both are bound first.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // The colour is one 32-bit word with alpha on top, which lies in memory as blue, green, red,
    // alpha on a little-endian machine. OpenGL accepts GL_BGRA here only with normalised values.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state)
    {
        // The quads in texture order: texture t holds the panels p with p % 3 == t.
        size_t n = 0;
        GLint first[s_Textures] = {};
        for (uint32_t t = 0; t < s_Textures; ++t)
        {
            first[t] = GLint(n);
            // Texture 1 takes panels 1, 4 and so on to 28: ten panels of 50 pictures, 3,000
            // vertices. The three ranges therefore start at 0, 3,000 and 6,000.
            for (uint32_t p = t; p < s_Panels; p += s_Textures)
                for (uint32_t c = 0; c < s_PerPanel; ++c)
                {
                    float x0 = 0, y0 = 0;
                    Place(p * s_PerPanel + c, x0, y0);
                    x0 -= 0.5f;
                    y0 -= 0.5f;
                    const float x1 = x0 + 20, y1 = y0 + 25, u1 = 20.0f / 64, v1 = 25.0f / 64;
                    vertices[n++] = {x0, y1, 0xFFFFFFFFu, 0, v1};
                    vertices[n++] = {x0, y0, 0xFFFFFFFFu, 0, 0};
                    vertices[n++] = {x1, y0, 0xFFFFFFFFu, u1, 0};
                    vertices[n++] = {x0, y1, 0xFFFFFFFFu, 0, v1};
                    vertices[n++] = {x1, y0, 0xFFFFFFFFu, u1, 0};
                    vertices[n++] = {x1, y1, 0xFFFFFFFFu, u1, v1};
                }
        }
        // Specifying the whole store again lets the driver hand out fresh memory instead of
        // waiting for a draw that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
        for (uint32_t t = 0; t < s_Textures; ++t)
        {
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            // A range ends where the next begins; the last has no successor and ends at the vertex
            // count.
            const GLint last = t + 1 < s_Textures ? first[t + 1] : GLint(n);
            glDrawArrays(GL_TRIANGLES, first[t], last - first[t]);
        }
        glFinish();
    }
    state.counters["us/widget"] = benchmark::Counter(double(state.iterations()) * s_Widgets,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The context object was declared first and is destroyed last, so it still exists for these
    // deletions.
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(GLsizei(s_Textures), textures);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLQuads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
