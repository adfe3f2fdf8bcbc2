// Benchmark of the loading-screen frame at 1024 x 768 on the GL device (llvmpipe without a GPU): clear, the
// picture as a textured quad, the two bar rectangles, present and wait, against a plain OpenGL program doing
// the same through EGL and its own framebuffer object.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t s_Width = 1024;
constexpr uint32_t s_Height = 768;

// An opaque test pattern in 0xAARRGGBB order that repeats every 256 pixels: x = 3, y = 5 gives
// 0xFF030506.
std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> pixels(size_t(s_Width) * s_Height);
    for (uint32_t y = 0; y < s_Height; ++y)
        for (uint32_t x = 0; x < s_Width; ++x)
            pixels[size_t(y) * s_Width + x] = 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF);
    return pixels;
}

void BM_EngineLoadingFrame(benchmark::State& state)
{
    // Both variables are set before the engine is created, so that they are there when it picks
    // its renderer and window.
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, int32_t(s_Width), int32_t(s_Height));
    // The name is checked too, because a device other than GL would start well and yet give a
    // figure that cannot be set beside the plain GL one.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    pfRenderTexture* texture = nullptr;
    device.CreateTexture(s_Width, s_Height, 1, 0, pfD3DFMT_A8R8G8B8, texture);
    pfD3DLOCKED_RECT locked;
    texture->LockRect(0, locked, nullptr, 0);
    const std::vector<uint32_t> picture = Picture();
    // Copied as one block, which relies on a locked row being exactly 1,024 pixels, or 4,096
    // bytes, long.
    std::copy(picture.begin(), picture.end(), static_cast<uint32_t*>(locked.pBits));
    texture->UnlockRect(0);
    for (auto _ : state)
    {
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
        engine->BeginScene();
        // The depths fall from 0.05 to 0.03 in drawing order, all below the 1.0 that the depth
        // buffer is cleared to.
        engine->DrawScreenQuad(0, 0, float(s_Width), float(s_Height), 0xFFFFFFFFu, 0.05f, texture);
        // The bar runs from x = 412 to 612, centred on 512. The second rectangle covers 190 of its
        // 200 pixels, a bar at 95 per cent.
        engine->DrawScreenQuad(412, 718, 200, 8, 0x80FFFF00u, 0.04f, nullptr);
        engine->DrawScreenQuad(412, 718, 190, 8, 0xFFFFFF80u, 0.03f, nullptr);
        engine->EndScene();
        engine->SwapBuffers();
        // The wait puts the drawing itself on the clock, as glFinish does in the peer.
        engine->FlushPipeline();
    }
    // The texture goes back to the device before the engine that holds the device is destroyed.
    device.ReleaseTexture(texture);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_EngineLoadingFrame)->Unit(benchmark::kMillisecond);

const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
out vec2 vTexCoord;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); vTexCoord = aTexCoord; }
)";
// One program serves all three draws, with uTextured choosing between picture and flat colour.
// uSampler is not set and so keeps its default of 0, the unit the picture is bound to.
const char* const s_Fragment = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uSampler;
uniform vec4 uColour;
uniform bool uTextured;
out vec4 oColour;
void main() { oColour = uTextured ? texture(uSampler, vTexCoord) : uColour; }
)";

// The peer: what a plain GL program does for the same picture, with nothing of the engine's.
void BM_PlainGLLoadingFrame(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint texture = 0, vao = 0, vbo = 0;
    const std::vector<uint32_t> picture = Picture();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and would not show the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // On a little-endian machine a 0xAARRGGBB value lies in memory as B, G, R, A, which is what
    // GL_BGRA with unsigned bytes reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s_Width, s_Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.data());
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
    // Each vertex is x, y, u, v. The first four make the full-screen strip, with v = 0 at the top
    // so that the picture's first row is uppermost. The last four make the bar: in pixels about
    // 410 to 614 across and 718 to 726 down, close to the engine's rectangle.
    const float quads[] = {-1,    1,      0, 0, 1,    1,      1, 0, -1,    -1,     0, 1, 1,    -1,     1, 1,
                           -0.2f, -0.87f, 0, 0, 0.2f, -0.87f, 0, 0, -0.2f, -0.89f, 0, 0, 0.2f, -0.89f, 0, 0};
    glGenVertexArrays(1, &vao);
    // A core profile needs a bound vertex array before attributes can be enabled or anything
    // drawn.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glViewport(0, 0, s_Width, s_Height);
    const GLint textured = glGetUniformLocation(program, "uTextured");
    const GLint tint = glGetUniformLocation(program, "uColour");
    for (auto _ : state)
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The vertices go up each frame, as the engine's screen quads do.
        glBufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        // The stride of 16 bytes is four floats, and the texture coordinates start 8 bytes in,
        // after the two position floats.
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glUniform1i(textured, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Blending is on for the bars only and is switched off again below, so the next frame's
        // picture is drawn without it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(textured, 0);
        glUniform4f(tint, 1, 1, 0, 0.5f);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
        glUniform4f(tint, 1, 1, 0.5f, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
        glDisable(GL_BLEND);
        // GL calls may only queue work; without this wait the loop would time the queueing and not
        // the frame.
        glFinish();
    }
}
BENCHMARK(BM_PlainGLLoadingFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
