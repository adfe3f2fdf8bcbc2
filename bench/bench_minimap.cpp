// Benchmark of the minimap's draw on the GL device (llvmpipe without a GPU): every frame the map quad, sixteen
// pulsing flashes and the camera's ground area clipped to the map with its outline, against a plain OpenGL program
// through EGL drawing the same triangles and lines (made by the module's own geometry functions) from one buffer in
// four calls, as a physical peer. The terrain's two map effects stand in as plain coloured draws on both sides.
// Both upload their vertices every frame and wait for the device at the end of the frame.
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "ovwMinimapModule.h"
#include "ovwOverlayWidgetController.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qoWidgetCreators.h"
#include "qpPropertyManager.h"
#include "wdGameModeHooks.h"
#include "wdMinimapHooks.h"
#include "wdTerrainHooks.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The peer's vertex shader divides by 512 and 384, the halves of these two sizes, so they have to
// change together.
constexpr int s_Width = 1024;
constexpr int s_Height = 768;
constexpr float s_Map = 4096.0f;
// The eye stands 1,500 above the ground on the map's middle line in x and looks down along +y. The
// module's camera and the peer's CameraGround call both take these values, which keeps the two
// ground areas comparable.
const float s_Eye[3] = {2048.0f, 600.0f, 1500.0f};
const float s_Target[3] = {2048.0f, 2500.0f, 0.0f};
const float s_Up[3] = {0.0f, 0.0f, 1.0f};

// A vertex of screen position with rhw and a colour word, as both sides draw them.
struct Vertex
{
    // Four floats fill the first 16 bytes and the colour word follows, 20 bytes in all. The peer
    // passes that 16 as its colour offset, and the device's vertex format names the same order.
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
};

// The quad arrives as four vertices of ten floats. Only the first four of each are used, as x, y,
// z and rhw, so the last vertex is read from elements 30 to 33. The rest is dropped for one fixed
// colour.
void DrawQuad(const float* quad)
{
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = Vertex{quad[i * 10], quad[i * 10 + 1], quad[i * 10 + 2], quad[i * 10 + 3], 0xFF406030u};
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    device.SetTexture(0, nullptr);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex));
}

// The count is of vertices while the device wants triangles, hence the division by 3. The format
// names a texture coordinate because FlashVertex is passed on as it is, though no texture is
// bound.
void DrawFlashes(const void* vertices, uint32_t count)
{
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    device.SetTexture(0, nullptr);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, count / 3, vertices, sizeof(ovwMinimapModule::FlashVertex));
}

// Sixteen flashes spread over the map.
std::vector<ovwMinimapModule::Flash> Flashes()
{
    std::vector<ovwMinimapModule::Flash> flashes;
    for (int i = 0; i < 16; ++i)
    {
        // Two rows of eight, inside the 4,096 map: the integer division i / 8 picks the row. Flash
        // 9 gets x = 256 + 512 = 768, y = 1024 + 2048 = 3072 and time 0.45. The differing times
        // put the flashes at different points of their pulse.
        ovwMinimapModule::Flash flash;
        flash.m_X = 256.0f + 512.0f * float(i % 8);
        flash.m_Y = 1024.0f + 2048.0f * float(i / 8);
        flash.m_Time = 0.05f * float(i);
        flashes.push_back(flash);
    }
    return flashes;
}

void BM_MinimapDraw(benchmark::State& state)
{
    // Set before the engine is created, overwriting values already in the environment. The render
    // system's name is checked below all the same.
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
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_minimap";
    std::filesystem::create_directories(folder);
    // The rectangle 8 396 200 200 is repeated in MakePeerFrame and has to stay equal to it. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // controller ignites.
    std::ofstream(folder / "overlay.ini")
        << "[WID_MINIMAP]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 8 396 200 200\nZPRIORITY = 0.5\nVISIBLE = 1\n";
    const std::string folderText = folder.string() + "/";
    qpPropertyManager* properties = qpPropertyManager::Start(true);
    properties->RegisterValueTypes();
    genCameraModule::SetParamsFolder(folderText.c_str());
    {
        // The scopes fix the lifetimes: the controller goes first, then the cameras, and only then
        // are the property manager and the engine stopped.
        genCameraModule cameras(nullptr);
        cameras.Ignite("genCameraModule");
        genCameraEx* camera = cameras.GetCurrentCamera();
        // A missing camera is passed over here and reported further down, where the run is
        // skipped.
        if (camera != nullptr)
        {
            camera->SetPosition(P3f(s_Eye[0], s_Eye[1], s_Eye[2]), true);
            camera->SetTarget(P3f(s_Target[0], s_Target[1], s_Target[2]), true);
        }
        // 64 cells of 4096 / 64 = 64 units make a map of 4,096 on each side, the size the peer
        // hands to the geometry functions.
        wdGetTerrainHooks().m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
            x = 64;
            y = 64;
            size = s_Map / 64.0f;
            return true;
        };
        wdGetMinimapHooks().m_HasMinimapTextures = [] { return true; };
        wdGetMinimapHooks().m_DrawMinimapQuad = DrawQuad;
        wdGetMinimapHooks().m_DrawMinimapFlashes = DrawFlashes;
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder(folderText.c_str());
        {
            ovwOverlayWidgetController controller;
            controller.Ignite("");
            ovwMinimapModule* minimap = controller.GetMinimap();
            pfRenderDevice& device = engine->GetDevice();
            // With culling off the winding of the triangles does not matter; the peer disables it
            // as well.
            device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
            if (minimap == nullptr || camera == nullptr)
                state.SkipWithError("no minimap or camera");
            else
            {
                // The list is replaced once, before timing starts, so filling it is not measured.
                minimap->GetFlashes() = Flashes();
                size_t area = 0;
                for (auto _ : state)
                {
                    minimap->Draw();
                    device.Finish();
                    // Keeps the size from the last frame for the counter below.
                    area = minimap->GetCameraArea().size();
                }
                // The peer reports counters of the same names, so a difference between the two
                // shows that they did not draw the same geometry.
                state.counters["flash_vertices"] = double(minimap->GetFlashVertexCount());
                state.counters["area_vertices"] = double(area);
            }
            controller.Shutdown();
        }
        // The folder setting is static and would outlast this function, so it goes back to the
        // default before the temporary folder is deleted.
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        cameras.Shutdown();
    }
    genCameraModule::SetParamsFolder(nullptr);
    qpPropertyManager::Stop();
    qgEngineDx::Destroy();
    pfWindowShutdown();
    // Comes last, after the objects that were pointed at the folder have been shut down.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MinimapDraw)->Unit(benchmark::kMicrosecond);

// Turns screen pixels into clip space: x of 0 to 1024 becomes -1 to 1, and y is flipped because it
// counts downwards on the screen. Depth goes from 0..1 to -1..1, so 0.45 becomes -0.1. The fourth
// component is ignored and w is 1.
const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
out vec4 vColour;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, aPosition.z * 2.0 - 1.0, 1.0);
    vColour = aColour;
}
)";
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
out vec4 oColour;
void main() { oColour = vColour; }
)";

// The peer's one frame: the quad as two triangles, the flashes' triangles, the area's fan and its outline.
struct PeerFrame
{
    // All four draws share this array. The quad takes vertices 0 to 5 and the flashes start at 6,
    // so only the later parts need a stored first index.
    std::vector<Vertex> m_Vertices;
    GLint m_Flashes = 0;
    GLint m_FanFirst = 0;
    GLsizei m_Fan = 0;
    GLint m_LineFirst = 0;
    GLsizei m_Line = 0;
};

PeerFrame MakePeerFrame()
{
    PeerFrame frame;
    const ovwMinimapModule::Frame map = ovwMinimapModule::MakeFrame(8.0f, 396.0f, 200.0f, 200.0f);
    // The corners of the widget's rectangle: 8 + 200 = 208 and 396 + 200 = 596.
    const float x0 = 8.0f, y0 = 396.0f, x1 = 208.0f, y1 = 596.0f, z = 0.45f;
    // The two triangles repeat the corners of their shared diagonal, as a plain triangle list
    // needs six vertices where the module's strip needs four.
    const Vertex quad[6] = {{x0, y0, z, 1, 0xFF406030u}, {x1, y0, z, 1, 0xFF406030u}, {x0, y1, z, 1, 0xFF406030u},
                            {x1, y0, z, 1, 0xFF406030u}, {x1, y1, z, 1, 0xFF406030u}, {x0, y1, z, 1, 0xFF406030u}};
    frame.m_Vertices.assign(quad, quad + 6);
    std::vector<ovwMinimapModule::Flash> flashes = Flashes();
    ovwMinimapModule::FlashVertex flash[ovwMinimapModule::FLASH_VERTICES];
    // The returned count says how many entries of the array were filled; only those are copied.
    const uint32_t count = ovwMinimapModule::BuildFlashes(flashes, map, s_Map, s_Map, 0.125f, 0.0f, flash);
    for (uint32_t i = 0; i < count; ++i)
        frame.m_Vertices.push_back(Vertex{flash[i].m_X, flash[i].m_Y, flash[i].m_Z, 1.0f, flash[i].m_Colour});
    frame.m_Flashes = GLint(count);
    ovwMinimapModule::Point ground[4];
    ovwMinimapModule::CameraGround(s_Eye, s_Target, s_Up, 1.0471976f, 1.3333334f, 0.0f, ground);
    // Clipping can add or remove corners, so the fan's and the outline's counts come from the
    // result and not from the four ground points.
    const std::vector<ovwMinimapModule::Point> clipped =
        ovwMinimapModule::ClipToMap({ground[0], ground[1], ground[2], ground[3]}, s_Map, s_Map);
    // Taken before the fan's points are appended, so it is the index of the first of them.
    frame.m_FanFirst = GLint(frame.m_Vertices.size());
    for (const ovwMinimapModule::Point& p : clipped)
    {
        const ovwMinimapModule::Point s = ovwMinimapModule::MapToScreen(map, s_Map, s_Map, p.m_X, p.m_Y);
        // The alpha 0x80 lets about half of the map show through. The depth 0.425 is nearer than
        // the quad's 0.45, so the area passes the depth test over it.
        frame.m_Vertices.push_back(Vertex{s.m_X, s.m_Y, 0.425f, 1.0f, 0x80FF8080u});
    }
    frame.m_Fan = GLsizei(clipped.size());
    frame.m_LineFirst = GLint(frame.m_Vertices.size());
    // Runs one step past the last point, and the modulo brings back the first to close the strip.
    // With four points, i = 4 gives 4 % 4 = 0 and five line vertices.
    for (size_t i = 0; i <= clipped.size(); ++i)
    {
        // A copy and not a reference, since the push_back below may move the array's storage.
        Vertex v = frame.m_Vertices[size_t(frame.m_FanFirst) + i % clipped.size()];
        v.m_Colour = 0xFFFFFFFFu;
        frame.m_Vertices.push_back(v);
    }
    frame.m_Line = GLsizei(clipped.size() + 1);
    return frame;
}

void BM_PlainGLMinimap(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0, buffer = 0;
    glEnable(GL_DEPTH_TEST);
    // The outline has the same depth as the fan beneath it, so equal depths must pass for it to
    // show.
    glDepthFunc(GL_LEQUAL);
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
    // Built once outside the loop: the peer's time covers the upload, the four draws and the wait,
    // but not the geometry.
    const PeerFrame frame = MakePeerFrame();
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    for (auto _ : state)
    {
        // Giving the buffer new data with its full size each frame replaces its storage, so the
        // driver need not wait for a draw still using the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.m_Vertices.size() * sizeof(Vertex)), frame.m_Vertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        // The colour word is 0xAARRGGBB, which lies in little-endian memory as B, G, R, A. GL_BGRA
        // as the size puts the channels back in order, and it requires unsigned bytes with
        // normalisation on. 0xFF406030 thus has red 0x40, green 0x60 and blue 0x30.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        // The order matters because of blending: the map comes first, then the flashes, the
        // translucent area and its outline on top.
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDrawArrays(GL_TRIANGLES, 6, frame.m_Flashes);
        glDrawArrays(GL_TRIANGLE_FAN, frame.m_FanFirst, frame.m_Fan);
        glDrawArrays(GL_LINE_STRIP, frame.m_LineFirst, frame.m_Line);
        glFinish();
    }
    state.counters["flash_vertices"] = double(frame.m_Flashes);
    state.counters["area_vertices"] = double(frame.m_Fan);
}
BENCHMARK(BM_PlainGLMinimap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
