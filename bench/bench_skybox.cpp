// bench_skybox: a frame of the sky box while a fade runs on the GL device (llvmpipe): the day's sky cube (the
// sample faces, 128 a side) blended into the six faces of the 512 x 512 cube map, 12 triangles a face, then the
// cube drawn around the eye into a 512 x 512 view, against a plain OpenGL program doing the same: the same 72
// triangles into the six faces of a cube map of its own through six framebuffers, with the same blending and
// lookups, then the same cube (the peer).

#include "cVirtualTable.h"
#include "envDayEffect.h"
#include "envSkyBox.h"
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "qpPropertyManager.h"
#include "shdFXBank.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Screen = 512, s_Edge = 512, s_SkyEdge = 128;

// The GL engine with the sample shaders, sky boxes and day effects, the game clock paused (so that the fade stands
// still and every frame redraws the faces), and the day's sky faded into the sky box.
struct Sky
{
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<genModuleChrono> m_Chrono;
    std::unique_ptr<envDayEffect> m_Day;
    std::unique_ptr<envDayEffect> m_Night;
    std::unique_ptr<envSkyBox> m_Box;
    bool m_Ready = false;

    static std::unique_ptr<envDayEffect> Effect(int32_t phase, const char* file)
    {
        auto effect = std::make_unique<envDayEffect>();
        effect->m_Phase = phase;
        if (const qkString* path = cVirtualTable::Get()->Find(qkString(file)))
            effect->ReadFile(path->c_str());
        return effect;
    }

    Sky()
    {
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, s_Screen, s_Screen);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return;
        qpPropertyManager::Start(false);
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        cVirtualTable* table = cVirtualTable::Create();
        const std::filesystem::path data(VH_DATA_DIR);
        for (const char* folder : {"Shader", "environment/skyboxes", "system/nightdayeffect"})
            table->AddFolder(qkString((data / folder).string().c_str()));
        m_Chrono = std::make_unique<genModuleChrono>(nullptr);
        m_Chrono->SetPaused(true);
        m_Day = Effect(1, "jour.ndfx");
        m_Night = Effect(3, "nuit.ndfx");
        m_Box = std::make_unique<envSkyBox>();
        m_Box->Init();
        if (!m_Day->GetSkyTexture() || !m_Night->GetSkyTexture() || !m_Box->GetCubeMap())
            return;
        // The night's sky in whole, then halfway through a fade to the day's: while paused every refresh redraws
        // the six faces at the fade it stands at.
        m_Box->SetTexture(1, m_Night->GetSkyTexture());
        m_Chrono->Advance(16);
        m_Box->Refresh();
        m_Box->SetTexture(1, m_Day->GetSkyTexture());
        for (int i = 0; i < 62; ++i)
        {
            m_Chrono->SetPaused(false);
            m_Chrono->Advance(16);
            m_Box->Refresh();
        }
        m_Chrono->SetPaused(true);
        m_Chrono->Advance(16);
        qmMatrix view, projection;
        view.LookAtRH(P3f{0.0f, 0.0f, 100.0f}, P3f{300.0f, 1000.0f, 450.0f}, P3f{0.0f, 0.0f, 1.0f});
        projection.PerspectiveFovYRH(1.0471976f, 1.0f, 10.0f, 100000.0f);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
        m_Ready = m_Box->GetFade() < 1.0f;
    }
    ~Sky()
    {
        m_Box.reset();
        m_Day.reset();
        m_Night.reset();
        m_Chrono.reset();
        m_Bank.reset();
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
};

void BM_SkyBoxFadingFrame(benchmark::State& state)
{
    Sky sky;
    if (!sky.m_Ready)
    {
        state.SkipWithError("no GL device, sky effects or sample sky");
        return;
    }
    pfRenderDevice& device = sky.m_Engine->GetDevice();
    const uint32_t before = sky.m_Engine->GetPrimitivesDrawn();
    auto frame = [&] {
        sky.m_Box->Refresh();
        device.BeginScene();
        const pfD3DVIEWPORT9 viewport{0, 0, s_Screen, s_Screen, 0.0f, 1.0f};
        device.SetViewport(viewport);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        sky.m_Box->Render(P3f{0.0f, 0.0f, 100.0f});
        device.EndScene();
        device.Finish();
    };
    // The first frame links the programs and makes the face targets; it is not timed.
    frame();
    int64_t frames = 1;
    for (auto _ : state)
    {
        frame();
        ++frames;
    }
    state.counters["triangles a frame"] = double(sky.m_Engine->GetPrimitivesDrawn() - before) / double(frames);
}
BENCHMARK(BM_SkyBoxFadingFrame)->Unit(benchmark::kMillisecond);

const char* const s_CubeVertex = "#version 330 core\n"
                                 "layout(location = 0) in vec3 aPosition;\n"
                                 "uniform mat4 uMatrix; out vec3 vDirection;\n"
                                 "void main() { vDirection = aPosition;\n"
                                 "  gl_Position = uMatrix * vec4(aPosition, 1.0); }\n";
const char* const s_ToFace = "#version 330 core\n"
                             "in vec3 vDirection; uniform samplerCube uSky; uniform vec4 uFactor0; uniform vec4 "
                             "uFactor1; out vec4 colour;\n"
                             "void main() { vec3 sky = texture(uSky, vDirection).rgb;\n"
                             "  colour = vec4(clamp(sky * uFactor0.rgb * 2.0, 0.0, 1.0), uFactor1.w); }\n";
const char* const s_Around = "#version 330 core\n"
                             "in vec3 vDirection; uniform samplerCube uCube; out vec4 colour;\n"
                             "void main() { colour = vec4(texture(uCube, vDirection).rgb, 1.0); }\n";

// Column-major products for GL: a perspective of a quarter turn and the look along each face's axis.
void Multiply(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

void FaceMatrix(int face, float* out)
{
    // GL's cube faces seen from the centre: the axis looked along and the up vector of each.
    static const float axes[6][2][3] = {{{1, 0, 0}, {0, -1, 0}},  {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}},  {{0, 0, -1}, {0, -1, 0}}};
    const float* f = axes[face][0];
    const float* u = axes[face][1];
    const float s[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2], f[0] * u[1] - f[1] * u[0]};
    const float view[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    const float n = 0.1f, fa = 5.0f;
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(fa + n) / (fa - n), -1, 0, 0, -2 * fa * n / (fa - n),
                                  0};
    Multiply(projection, view, out);
}

void BM_SkyBoxFadingFramePeerGL(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Screen, s_Screen))
    {
        state.SkipWithError("no surfaceless OpenGL 3.3 context");
        return;
    }
    const GLuint toFace = vhBenchGL::Compile(s_CubeVertex, s_ToFace);
    const GLuint around = vhBenchGL::Compile(s_CubeVertex, s_Around);
    // The sky cube of 128 a side (a gradient, as the sample faces are), and the 512 cube map drawn into.
    GLuint cubes[2];
    glGenTextures(2, cubes);
    std::vector<uint32_t> texels(size_t(s_SkyEdge) * s_SkyEdge);
    for (uint32_t y = 0; y < s_SkyEdge; ++y)
        for (uint32_t x = 0; x < s_SkyEdge; ++x)
            texels[size_t(y) * s_SkyEdge + x] = 0xFF000000u | (y * 2) << 16 | (x * 2) << 8 | 0xC0u;
    for (int i = 0; i < 2; ++i)
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubes[i]);
        const uint32_t edge = i == 0 ? s_SkyEdge : s_Edge;
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, GLsizei(edge), GLsizei(edge), 0,
                         GL_BGRA, GL_UNSIGNED_BYTE, i == 0 ? texels.data() : nullptr);
        const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, filter);
    }
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    GLuint faces[6];
    glGenFramebuffers(6, faces);
    for (int face = 0; face < 6; ++face)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, faces[face]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                               cubes[1], 0);
    }
    // The 8 corners and 36 indices of the sky box's cube.
    const float corners[8][3] = {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {0.5f, -0.5f, 0.5f}};
    const uint16_t indices[36] = {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7,
                                  3, 7, 0, 0, 7, 4, 4, 5, 6, 4, 6, 7, 3, 2, 1, 3, 1, 0};
    GLuint array = 0, buffers[2];
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    float faceMatrices[6][16];
    for (int face = 0; face < 6; ++face)
        FaceMatrix(face, faceMatrices[face]);
    // The view: a perspective of 60 degrees around the eye, the cube 51,200 wide.
    const float t = 1.0f / std::tan(0.5235988f), n = 10.0f, f = 100000.0f, k = 51200.0f;
    const float projection[16] = {t, 0, 0, 0, 0, t, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const float scale[16] = {k, 0, 0, 0, 0, 0, -k, 0, 0, k, 0, 0, 0, 0, 0, 1};
    float cubeMatrix[16];
    Multiply(projection, scale, cubeMatrix);
    const GLint toFaceMatrix = glGetUniformLocation(toFace, "uMatrix");
    const GLint aroundMatrix = glGetUniformLocation(around, "uMatrix");
    auto frame = [&] {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(toFace);
        glUniform1i(glGetUniformLocation(toFace, "uSky"), 0);
        glUniform4f(glGetUniformLocation(toFace, "uFactor0"), 0.5f, 0.5f, 0.5f, 1.0f);
        glUniform4f(glGetUniformLocation(toFace, "uFactor1"), 0.5f, 0.5f, 0.5f, 0.5f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubes[0]);
        glViewport(0, 0, GLsizei(s_Edge), GLsizei(s_Edge));
        for (int face = 0; face < 6; ++face)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, faces[face]);
            glUniformMatrix4fv(toFaceMatrix, 1, GL_FALSE, faceMatrices[face]);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
        glViewport(0, 0, GLsizei(s_Screen), GLsizei(s_Screen));
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(around);
        glUniform1i(glGetUniformLocation(around, "uCube"), 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubes[1]);
        glUniformMatrix4fv(aroundMatrix, 1, GL_FALSE, cubeMatrix);
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        glDepthMask(GL_TRUE);
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["triangles a frame"] = 84.0;
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &array);
    glDeleteFramebuffers(6, faces);
    glDeleteTextures(2, cubes);
    glDeleteProgram(toFace);
    glDeleteProgram(around);
}
BENCHMARK(BM_SkyBoxFadingFramePeerGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
