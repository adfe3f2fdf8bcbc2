// bench_waterframe: the water's frame below high water quality on the GL device (llvmpipe): the fallback wave map
// made (the grayscale waves blitted into a 256 x 256 target, summed through two transforms, turned into normals),
// then the plane drawn with water.fx and the shore foam of a 128 x 128 map with a coast, against a plain OpenGL
// program doing the same: three passes into 256 x 256 textures of its own with the same texture reads, then the
// same quad and the same foam strip (the physical peer).

#define GL_GLEXT_PROTOTYPES 1

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "tcFoam.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"
#include "wdGeneralHooks.h"
#include "wdTerrainHooks.h"

#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// s_Side is also written into the normal shader as its texel step of 1 / 256, so the two must
// change together.
constexpr uint32_t s_Cells = 128, s_Side = 256, s_Screen = 512;

// The GL engine, the sample data's file table and a 128 x 128 map whose coast winds down its middle.
struct Sea
{
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<tcTerrainController> m_Terrain;
    // Stays false on every early return of the constructor, so a user must test it before touching
    // the terrain or the water.
    bool m_Ready = false;

    // The steps depend on each other: the device comes first, then the file table, then the
    // terrain with its heights, and last the foam built from them. A failed step returns with
    // whatever exists so far, which the destructor can take down.
    Sea()
    {
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, s_Screen, s_Screen);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return;
        cVirtualTable::Create()->AddFolder(qkString((std::string(VH_SOURCE_DIR) + "/data").c_str()));
        m_Terrain = std::make_unique<tcTerrainController>();
        m_Terrain->Ignite("");
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Cells;
        m_Terrain->SetMapDimensions(d);
        tcHeightField& field = *m_Terrain->GetHeightField();
        for (uint32_t row = 0; row < s_Cells; ++row)
            for (uint32_t column = 0; column < s_Cells; ++column)
            {
                // The coast swings between columns 44 and 84. In row 0 it lies at 64, so columns 0
                // to 63 get 9000 and the rest 1000; in row 20 it lies just below 84, so the high
                // ground reaches column 83.
                const float coast = 64.0f + 20.0f * std::sin(float(row) * 0.08f);
                field.GetHeights().At(column, row) = float(column) < coast ? 9000 : 1000;
            }
        // The bounds name the last cell, 127, not the count. The heights were written straight
        // into the field, so the terrain is told of the change before the foam is rebuilt.
        m_Terrain->OnHeightsChanged(0, 0, int32_t(s_Cells) - 1, int32_t(s_Cells) - 1, false);
        tcWaterModule* water = m_Terrain->GetWaterModule();
        if (water == nullptr || water->GetFoam() == nullptr || water->GetEffect() == nullptr)
            return;
        water->GetFoam()->Rebuild();
        // From above: the whole map fills the picture.
        const float size = m_Terrain->GetWorldSizeX();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Laid out for row vectors, with the translation in the last row. World x and y from 0 to
        // size land on -1 to 1, and one size serves both axes because the map is square. Height 0
        // gets depth 0.5, height 40000 gets 0 and height -40000 gets 1.
        const float projection[16] = {2 / size, 0, 0, 0, 0, 2 / size, 0, 0, 0, 0, -1 / 80000.0f, 0, -1, -1, 0.5f, 1};
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        // Answering false selects the path below high quality, which is the one measured. The hook
        // is global, so the destructor clears it again.
        wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return false; };
        // Without a foam mesh the frame would lack its strip and the comparison would not hold, so
        // that counts as not ready.
        m_Ready = water->GetFoam()->GetMesh() != nullptr;
    }
    // Takes things down in reverse: the terrain goes while the file table and the engine still
    // exist. The pointer is tested because a failed device start leaves no terrain.
    ~Sea()
    {
        wdGetGeneralHooks().m_IsWaterQualityHigh = nullptr;
        if (m_Terrain)
            m_Terrain->Shutdown();
        m_Terrain.reset();
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
};

void BM_WaterFrameWithTheFallbackWaveMap(benchmark::State& state)
{
    // The scene lives for one call of this function. The benchmark library may call it several
    // times while it settles the iteration count, and each call builds and destroys a whole engine
    // outside the timed loop.
    Sea sea;
    if (!sea.m_Ready)
    {
        state.SkipWithError("no GL device, water effect or foam");
        return;
    }
    pfRenderDevice& device = sea.m_Engine->GetDevice();
    // Finish waits until the device has done the work; without it the loop would time little more
    // than the queuing of commands.
    auto frame = [&device] {
        device.BeginScene();
        wdGetTerrainHooks().m_RenderWater();
        device.EndScene();
        device.Finish();
    };
    // The first frame makes the wave targets and links the programs; it is not timed.
    frame();
    for (auto _ : state)
        frame();
    state.counters["foam vertices"] = double(sea.m_Terrain->GetWaterModule()->GetFoam()->GetVertices().size());
}
BENCHMARK(BM_WaterFrameWithTheFallbackWaveMap)->Unit(benchmark::kMillisecond);

// Builds one program from a vertex and a fragment source. Attribute locations are fixed in the
// shader texts, so the vertex arrays can be set up without asking the program for them.
GLuint Compile(const char* vertex, const char* fragment)
{
    auto stage = [](GLenum kind, const char* text) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, stage(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, stage(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    return program;
}

// Derives texture coordinates from the corner position, so that -1 to 1 becomes 0 to 1, and sends
// them through two 3 x 3 transforms. The third column of each matrix is the shift.
const char* const s_QuadVertex = "#version 330 core\n"
                                 "layout(location = 0) in vec2 aPosition;\n"
                                 "uniform mat3 uA; uniform mat3 uB;\n"
                                 "out vec2 vA; out vec2 vB;\n"
                                 "void main() {\n"
                                 "  vec2 uv = aPosition * 0.5 + 0.5;\n"
                                 "  vA = (uA * vec3(uv, 1.0)).xy; vB = (uB * vec3(uv, 1.0)).xy;\n"
                                 "  gl_Position = vec4(aPosition, 0.0, 1.0);\n"
                                 "}\n";
const char* const s_Blit = "#version 330 core\n"
                           "in vec2 vA; in vec2 vB; uniform sampler2D uSource; out vec4 colour;\n"
                           "void main() { colour = texture(uSource, vA); }\n";
// Reads the same source at two places and adds them, held at 1.0: 0.7 + 0.6 gives 1.0. Alpha, 1 in
// both reads, stays 1.
const char* const s_Sum = "#version 330 core\n"
                          "in vec2 vA; in vec2 vB; uniform sampler2D uSource; out vec4 colour;\n"
                          "void main() { colour = min(texture(uSource, vA) + texture(uSource, vB), vec4(1.0)); }\n";
const char* const s_Normal =
    "#version 330 core\n"
    "in vec2 vA; in vec2 vB; uniform sampler2D uSource; out vec4 colour;\n"
    "void main() {\n"
    "  float t = 1.0 / 256.0;\n"
    "  float l = texture(uSource, vA - vec2(t, 0.0)).r, r = texture(uSource, vA + vec2(t, 0.0)).r;\n"
    "  float d = texture(uSource, vA - vec2(0.0, t)).r, u = texture(uSource, vA + vec2(0.0, t)).r;\n"
    "  colour = vec4(normalize(vec3((l - r) * 4.0, (d - u) * 4.0, 1.0)) * 0.5 + 0.5, 1.0);\n"
    "}\n";
const char* const s_PlaneVertex = "#version 330 core\n"
                                  "layout(location = 0) in vec3 aPosition; layout(location = 1) in vec2 aUV;\n"
                                  "uniform mat4 uMatrix; out vec3 vWorld; out vec2 vUV;\n"
                                  "void main() { vWorld = aPosition; vUV = aUV;\n"
                                  "  gl_Position = uMatrix * vec4(aPosition, 1.0); }\n";
// The eye is a fixed point 100000 units above the map's origin, independent of the matrix. Looking
// straight along the normal gives the water colour alone; at a grazing angle the mix is 40 percent
// water colour and 60 percent sky.
const char* const s_Plane =
    "#version 330 core\n"
    "in vec3 vWorld; in vec2 vUV; uniform sampler2D uNormal; uniform sampler2D uSky;\n"
    "uniform vec4 uColour; out vec4 colour;\n"
    "void main() {\n"
    "  vec3 bump = texture(uNormal, vUV).rgb * 2.0 - 1.0;\n"
    "  vec3 n = normalize(vec3(bump.xy, 1.0)); vec3 eye = normalize(vec3(0.0, 0.0, 1e5) - vWorld);\n"
    "  float facing = clamp(dot(eye, n), 0.0, 1.0);\n"
    "  vec3 sky = texture(uSky, reflect(-eye, n).xy * 0.5 + 0.5).rgb;\n"
    "  colour = vec4(mix(sky, uColour.rgb, 0.4 + 0.6 * facing), uColour.a);\n"
    "}\n";
// The first coordinate set is moved by two transforms for the colour reads, while the second
// passes unchanged to the alpha read.
const char* const s_FoamVertex = "#version 330 core\n"
                                 "layout(location = 0) in vec3 aPosition; layout(location = 1) in vec4 aColour;\n"
                                 "layout(location = 2) in vec2 aUV0; layout(location = 3) in vec2 aUV1;\n"
                                 "uniform mat4 uMatrix; uniform mat3 uA; uniform mat3 uB;\n"
                                 "out vec4 vColour; out vec2 vA; out vec2 vB; out vec2 vC;\n"
                                 "void main() { vColour = aColour; vA = (uA * vec3(aUV0, 1.0)).xy;\n"
                                 "  vB = (uB * vec3(aUV0, 1.0)).xy; vC = aUV1;\n"
                                 "  gl_Position = uMatrix * vec4(aPosition, 1.0); }\n";
// Three reads of one texture: two moving ones add up to the colour, held at 1.0, and the third
// shapes the alpha. The vertex colour scales both results.
const char* const s_Foam = "#version 330 core\n"
                           "in vec4 vColour; in vec2 vA; in vec2 vB; in vec2 vC; uniform sampler2D uFoam;\n"
                           "out vec4 colour;\n"
                           "void main() {\n"
                           "  vec3 c = min(texture(uFoam, vA).rgb + texture(uFoam, vB).rgb, vec3(1.0)) * vColour.rgb;\n"
                           "  colour = vec4(c, texture(uFoam, vC).a * vColour.a);\n"
                           "}\n";

// Null pixels allocate storage only, for a texture that a pass will fill. The linear minifying
// filter is needed because no mipmaps are made, and the default filter would leave the texture
// incomplete. Repeat wrapping matters since the waves scroll and the plane's coordinates run past
// 1. The new texture stays bound on return.
GLuint Texture(uint32_t side, const std::vector<uint32_t>* pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(side), GLsizei(side), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels != nullptr ? pixels->data() : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

// The peer: the grayscale waves (128 x 128) blitted, summed with itself through two transforms and turned into
// normals, each pass into a 256 x 256 texture of its own framebuffer; then into a 512 x 512 framebuffer the plane
// (the same four corners and texture coordinates) with the same reads and blending, and the same foam vertices
// with the same three reads, additively.
void BM_PlainGLWaterFrame(benchmark::State& state)
{
    // The peer starts no context of its own: its GL calls go to the one the engine made here. The
    // scene also supplies the foam vertices, map size and water height, so both programs draw the
    // same geometry.
    Sea sea;
    if (!sea.m_Ready)
    {
        state.SkipWithError("no GL device, water effect or foam");
        return;
    }
    const tcWaterModule& water = *sea.m_Terrain->GetWaterModule();
    // This refers to the foam's own vector, so the scene must outlive it and the foam must not be
    // rebuilt meanwhile.
    const std::vector<tcFoam::Vertex>& foam = water.GetFoam()->GetVertices();
    std::vector<uint32_t> grey(128 * 128), white(128 * 128, 0xFFFFFFFFu);
    for (size_t i = 0; i < grey.size(); ++i)
    {
        const uint32_t g = 128 + uint32_t(100.0 * std::sin(double(i % 128) * 0.2) * std::cos(double(i / 128) * 0.15));
        // The multiplication copies the grey byte into all three colour channels: 0x80 becomes
        // 0x808080, and with full alpha 0xFF808080.
        grey[i] = 0xFF000000u | g * 0x010101u;
    }
    // Foam and sky are plain white; their reads still take place, though their content adds no
    // detail.
    const GLuint waves = Texture(128, &grey), foamTexture = Texture(128, &white), sky = Texture(128, &white);
    // Framebuffers 0 to 2 each own one wave target; number 3 is the picture itself.
    GLuint targets[3], framebuffers[4];
    glGenFramebuffers(4, framebuffers);
    for (int i = 0; i < 3; ++i)
    {
        targets[i] = Texture(s_Side, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
    }
    // Colour and depth-stencil storage for the picture. Nothing samples them, so renderbuffers are
    // enough.
    GLuint screen[2];
    glGenRenderbuffers(2, screen);
    glBindRenderbuffer(GL_RENDERBUFFER, screen[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s_Screen, s_Screen);
    glBindRenderbuffer(GL_RENDERBUFFER, screen[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s_Screen, s_Screen);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[3]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screen[1]);

    const GLuint blit = Compile(s_QuadVertex, s_Blit), sum = Compile(s_QuadVertex, s_Sum),
                 normal = Compile(s_QuadVertex, s_Normal), plane = Compile(s_PlaneVertex, s_Plane),
                 strip = Compile(s_FoamVertex, s_Foam);
    GLuint arrays[3], buffers[3];
    glGenVertexArrays(3, arrays);
    glGenBuffers(3, buffers);
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindVertexArray(arrays[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    // The texture coordinates reach 128 / 8 = 16, so the normal map repeats 16 times across the
    // map.
    const float size = sea.m_Terrain->GetWorldSizeX(), h = sea.m_Terrain->GetWaterHeight(), uv = float(s_Cells) / 8;
    // Four corners of x, y, z, u, v, 20 bytes each, in triangle strip order. v grows as y falls:
    // the corner at y = size has v = 0 and the one at y = 0 has v = 16.
    const float corners[20] = {0, size, h, 0, 0, 0, 0, h, 0, uv, size, size, h, uv, 0, size, 0, h, uv, uv};
    glBindVertexArray(arrays[1]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
    glBindVertexArray(arrays[2]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(foam.size() * sizeof(tcFoam::Vertex)), foam.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // These offsets must follow tcFoam::Vertex: position at 0, colour at 24, the two coordinate
    // sets at 28 and 36, 44 bytes in all. Bytes 12 to 23 are not read. A change to that struct has
    // to be repeated here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 44, nullptr);
    glEnableVertexAttribArray(1);
    // GL_BGRA matches a colour packed as 0xAARRGGBB in little-endian memory, and normalising turns
    // its bytes into 0 to 1.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 44, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 44, reinterpret_cast<void*>(28));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 44, reinterpret_cast<void*>(36));
    glBindVertexArray(0);

    // Column-major: the map from above, as the engine's projection.
    const float matrix[16] = {2 / size, 0, 0, 0, 0, 2 / size, 0, 0, 0, 0, -2 / 80000.0f, 0, -1, -1, 0, 1};
    const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float colour[4] = {0.1f, 0.24f, 0.32f, 0.8f};
    // Draws the full quad with one program from one texture into one wave target. It leaves its
    // framebuffer, viewport and program bound, so the plane's part of the frame sets all three
    // again.
    auto pass = [&](GLuint program, GLuint framebuffer, GLuint source, float t) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, s_Side, s_Side);
        glUseProgram(program);
        // Column-major, with the shift in elements 6 and 7. The first transform mirrors and
        // scrolls, u to t - u; the second gives u + 1.1t and v + 0.2t. At t = 0.01 the point
        // (0.25, 0.5) is read at (-0.24, 0.5) and (0.261, 0.502).
        const float a[9] = {-1, 0, 0, 0, 1, 0, t, 0, 1}, b[9] = {1, 0, 0, 0, 1, 0, 1.1f * t, 0.2f * t, 1};
        glUniformMatrix3fv(glGetUniformLocation(program, "uA"), 1, GL_FALSE, program == sum ? a : identity3);
        // A program that never uses the second coordinate may have no uB left after linking. Its
        // location is then -1, which glUniform ignores.
        glUniformMatrix3fv(glGetUniformLocation(program, "uB"), 1, GL_FALSE, program == sum ? b : identity3);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(glGetUniformLocation(program, "uSource"), 0);
        glBindVertexArray(arrays[0]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };
    float t = 0.0f;
    // t is captured by reference and so advances through all frames, moving the waves each time.
    auto frame = [&] {
        t += 0.01f;
        // The end of the previous frame leaves depth test and blending on, and either would spoil
        // the wave passes, whose results must replace the old texels.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // The passes form a chain: waves into target 0, that into target 1, that into target 2,
        // which the plane reads as its normal map. The order cannot change, and no pass samples
        // the texture it draws into.
        pass(blit, framebuffers[0], waves, t);
        pass(sum, framebuffers[1], targets[0], t);
        pass(normal, framebuffers[2], targets[1], t);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[3]);
        glViewport(0, 0, s_Screen, s_Screen);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        // Ordinary alpha blending: with the colour's alpha of 0.8, a fifth of what was in the
        // picture remains.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(plane);
        glUniformMatrix4fv(glGetUniformLocation(plane, "uMatrix"), 1, GL_FALSE, matrix);
        glUniform4fv(glGetUniformLocation(plane, "uColour"), 1, colour);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets[2]);
        glUniform1i(glGetUniformLocation(plane, "uNormal"), 0);
        // The plane needs two textures at once, so the sky goes to unit 1 and the sampler is
        // pointed there.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sky);
        glUniform1i(glGetUniformLocation(plane, "uSky"), 1);
        glBindVertexArray(arrays[1]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        // The foam is tested against the plane's depth but writes none, so overlapping triangles
        // do not hide one another and their light adds up. Writing is switched on again after the
        // draw, or the next frame's plane would leave no depth.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUseProgram(strip);
        glUniformMatrix4fv(glGetUniformLocation(strip, "uMatrix"), 1, GL_FALSE, matrix);
        // Both transforms scroll u by 0.2t, the second after mirroring it, and their v shifts of
        // 0.1 and -0.1 keep the two reads apart.
        const float a[9] = {1, 0, 0, 0, 1, 0, t * 0.2f, 0.1f, 1}, b[9] = {-1, 0, 0, 0, 1, 0, t * 0.2f, -0.1f, 1};
        glUniformMatrix3fv(glGetUniformLocation(strip, "uA"), 1, GL_FALSE, a);
        glUniformMatrix3fv(glGetUniformLocation(strip, "uB"), 1, GL_FALSE, b);
        // Unit 1 is still active from the sky, so unit 0 must be chosen again before the foam
        // texture is bound.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, foamTexture);
        glUniform1i(glGetUniformLocation(strip, "uFoam"), 0);
        glBindVertexArray(arrays[2]);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(foam.size()));
        glDepthMask(GL_TRUE);
        // Waits for the drawing to end, as the engine's frame does, so that both timings cover
        // finished work.
        glFinish();
    };
    // The first frame links the programs in the driver; it is not timed, as the engine's first frame is not.
    frame();
    for (auto _ : state)
        frame();
    state.counters["foam vertices"] = double(foam.size());
    // All names are released while the scene, and with it the context, still exists; it goes only
    // when the function returns.
    glBindVertexArray(0);
    glDeleteVertexArrays(3, arrays);
    glDeleteBuffers(3, buffers);
    glDeleteFramebuffers(4, framebuffers);
    glDeleteRenderbuffers(2, screen);
    glDeleteTextures(3, targets);
    const GLuint textures[3] = {waves, foamTexture, sky};
    glDeleteTextures(3, textures);
    // The foam program is still in use at this point, so GL marks it and frees it once it is no
    // longer current.
    for (GLuint program : {blit, sum, normal, plane, strip})
        glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLWaterFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
