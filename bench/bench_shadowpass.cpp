// Benchmark of the sun's shadow pass over a large city (20,000 objects on a 24-patch map) on the GL device
// (llvmpipe without a GPU): the shadow pass of a frame against the main pass of the same frame, and against a
// plain OpenGL program drawing the same casters depth-only from the same light through EGL (the physical
// peer); the pass runs on the depth-buffer and the float-surface paths, each with and without the trapezoid. Each waits
// for the device at the end of its frame.
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "secShadowFitter.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "tcTerrainController.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float s_Distance = 60000.0f;

const sgMesh::Vertex s_Corners[8] = {{-1, -1, 0, 0xFF808080}, {1, -1, 0, 0xFF808080},  {1, 1, 0, 0xFF808080},
                                     {-1, 1, 0, 0xFF808080},  {-1, -1, 2, 0xFF808080}, {1, -1, 2, 0xFF808080},
                                     {1, 1, 2, 0xFF808080},   {-1, 1, 2, 0xFF808080}};
const uint16_t s_Faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                              1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};

// The objects: 2,000 buildings, 15,000 pieces of street furniture and 3,000 road pieces placed by a fixed
// linear congruential sequence (the sector benchmark's city), each a box of its size.
struct Placed
{
    P3f m_Position;
    float m_Half;
};
std::vector<Placed> CityObjects()
{
    std::vector<Placed> out;
    uint32_t state = 12345;
    auto next = [&state](float range) {
        state = state * 214013u + 2531011u;
        return float((state >> 16) & 0x7FFF) / 32767.0f * range;
    };
    const struct
    {
        int count;
        float half;
    } kinds[] = {{2000, 1000.0f}, {15000, 80.0f}, {3000, 500.0f}};
    const float size = 192.0f * 800.0f;
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.count; ++i)
        {
            const float x = next(size), y = next(size);
            out.push_back({P3f(x, y, 3750.0f), kind.half});
        }
    return out;
}

// The game camera above the city, looking across a quarter of it.
qgCamera s_Camera;
void MakeCamera()
{
    s_Camera = qgCamera();
    s_Camera.m_Eye = P3f(40000, 40000, 30000);
    s_Camera.m_Target = P3f(70000, 70000, 3750);
    s_Camera.m_Up = P3f(0, 0, 1);
    s_Camera.SetProjection(0.8f * 4.0f / 3.0f, 4.0f / 3.0f, 100.0f, 100000.0f);
    s_Camera.UpdateMatrices();
}

// The engine on the GL device with the terrain, the sectors and the city, shadows on.
struct EngineCity
{
    qgEngineDx* m_Engine = nullptr;
    tcTerrainController* m_Terrain = nullptr;
    secSectorController* m_Controller = nullptr;
    secGraphModule* m_Module = nullptr;

    bool Start()
    {
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 512, 512);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return false;
        m_Terrain = new tcTerrainController;
        m_Controller = new secSectorController;
        m_Controller->Ignite("");
        m_Module = secGraphModule::Get();
        for (const Placed& placed : CityObjects())
        {
            secGraphicVH* object = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            object->SetLocalPosition(placed.m_Position.x, placed.m_Position.y, placed.m_Position.z);
            sgMesh::Vertex corners[8];
            for (int i = 0; i < 8; ++i)
                corners[i] = {s_Corners[i].m_X * placed.m_Half, s_Corners[i].m_Y * placed.m_Half,
                              s_Corners[i].m_Z * placed.m_Half, s_Corners[i].m_Colour};
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            mesh->SetGeometry(corners, 8, s_Faces, 36);
            mesh->SetShadowCast(true);
            mesh->SetFather(object);
            const qmSphere& sphere = mesh->GetBoundingSphere();
            object->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
            m_Module->InsertInQuadTree(object);
        }
        MakeCamera();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetCurrentCamera = []() -> qgCamera* { return &s_Camera; };
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            current.m_ShadowDistance = s_Distance;
            current.m_Switches[2] = true;
            blend = 1.0f;
            return false;
        };
        return true;
    }
    ~EngineCity()
    {
        secGetGeneralHooks().m_GetShadowsOn = nullptr;
        secGetGeneralHooks().m_GetCurrentCamera = nullptr;
        secGetGeneralHooks().m_GetCameraShadowSettings = nullptr;
        if (m_Controller != nullptr)
        {
            m_Controller->Shutdown();
            delete m_Controller;
        }
        delete m_Terrain;
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
};

// Argument 0: the rendering path (1 the depth-buffer path, 0 the float-surface path, an R32F map cleared to
// the far value beside a shared depth buffer); argument 1: through the trapezoidal projection or not.
void BM_ShadowPass(benchmark::State& state)
{
    EngineCity city;
    if (!city.Start())
    {
        state.SkipWithError("no GL device");
        return;
    }
    static bool s_Trapezoid = false;
    s_Trapezoid = state.range(1) != 0;
    secGetGeneralHooks().m_GetShadowOptions = [](secShadowOptions& options) {
        options.m_Trapezoid = s_Trapezoid;
        return true;
    };
    qgShadowMapCtrl& control = city.m_Engine->GetShadowMapCtrl();
    control.SetRenderingPath(qgEShadowMapRenderingPath(state.range(0)));
    if (control.GetRenderPath() != state.range(0))
    {
        state.SkipWithError("the device lacks the path");
        return;
    }
    for (auto _ : state)
    {
        city.m_Module->RenderShadowPass();
        city.m_Engine->GetDevice().Finish();
    }
    state.counters["casters"] = double(city.m_Module->GetShadowCasterCount());
    state.counters["trapezoid"] = city.m_Module->IsTrapezoidBuilt() ? 1.0 : 0.0;
    secGetGeneralHooks().m_GetShadowOptions = nullptr;
}
BENCHMARK(BM_ShadowPass)
    ->ArgNames({"path", "tsm"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_MainPass(benchmark::State& state)
{
    EngineCity city;
    if (!city.Start())
    {
        state.SkipWithError("no GL device");
        return;
    }
    city.m_Engine->SetCameraMatrices(s_Camera.m_View, s_Camera.m_Projection);
    for (auto _ : state)
    {
        city.m_Module->Render();
        city.m_Engine->GetDevice().Finish();
    }
    state.counters["drawn"] = double(city.m_Module->GetGraphEngine()->GetDrawnCount());
}
BENCHMARK(BM_MainPass)->Unit(benchmark::kMillisecond);

const char* const s_DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
uniform vec4 uPlace;
void main() { gl_Position = uLight * vec4(aPosition * uPlace.w + uPlace.xyz, 1.0); }
)";
const char* const s_DepthFragment = R"(#version 330 core
void main() { }
)";

// The peer: the same light fitted the same way, the objects inside its volume drawn depth-only into a 1024 x
// 1024 depth buffer, one draw of the unit box per object with its place in a uniform.
void BM_PlainGLDepthFromLight(benchmark::State& state)
{
    MakeCamera();
    const float reference = 3750.0f;
    const float distance = std::min(s_Distance, secShadowDistance(s_Camera.m_Eye, s_Camera.m_Target, reference, 1.25f));
    secShadowFitter::Ground ground;
    ground.m_Width = ground.m_Depth = 191.0f * 800.0f;
    ground.m_Height = [](float, float) { return 3750.0f; };
    secShadowFitter fitter(ground);
    lgtLightMdl light;
    fitter.Fit(light, s_Camera, P3f(0, 0, -1), distance);
    qgCamera lightCamera;
    lightCamera.SetFromLight(light);
    qmFrustum volume;
    secMakeViewVolume(volume, lightCamera.m_View, lightCamera.m_Projection);
    std::vector<Placed> casters;
    for (const Placed& placed : CityObjects())
    {
        const float radius = placed.m_Half * 1.7320508f;
        if (IsSphereInFrustum(volume, placed.m_Position + P3f(0, 0, placed.m_Half), radius))
            casters.push_back(placed);
    }
    qmMatrix viewProjection;
    viewProjection.SetProduct(lightCamera.m_Projection, lightCamera.m_View);

    vhBenchGL gl;
    if (!gl.Start(1024, 1024))
    {
        state.SkipWithError("no EGL");
        return;
    }
    GLuint program = vhBenchGL::Compile(s_DepthVertex, s_DepthFragment);
    if (program == 0)
    {
        state.SkipWithError("no program");
        return;
    }
    glUseProgram(program);
    // The row-vector matrix is the column-major one GL takes.
    glUniformMatrix4fv(glGetUniformLocation(program, "uLight"), 1, GL_FALSE, viewProjection.GetElements());
    const GLint place = glGetUniformLocation(program, "uPlace");
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof s_Corners, s_Corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(sgMesh::Vertex), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof s_Faces, s_Faces, GL_STATIC_DRAW);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Placed& caster : casters)
        {
            glUniform4f(place, caster.m_Position.x, caster.m_Position.y, caster.m_Position.z, caster.m_Half);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    state.counters["casters"] = double(casters.size());
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLDepthFromLight)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
