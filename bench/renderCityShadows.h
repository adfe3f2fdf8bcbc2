// renderCityShadows: the city frame benchmark's shadow mode: each frame the sector module's sun pass draws the
// city's casting meshes into the shadow map on the path asked (the depth texture, or the R32F target beside the
// shared depth buffer), then the main pass draws the city and the ground receives the map (its receiver compares
// each point's depth from the sun with the map's). The light's matrices and the meshes cast of every frame go to the
// folder ("shadows.bin") so that gl_peer --shadows draws the same casters from the same sun.
#pragma once

#include "genCameraModule.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "renderCityScene.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "shdShadowSettings.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace rcCity {

// The shadow distance the sun's map covers, as a game camera's settings give it.
constexpr float kShadowDistance = 60000.0f;

// The ground's receiver on the depth path: the map sampled with its comparison.
inline const char* const kDepthReceiver = "parameter float4x4 WorldViewProj;\n"
                                          "parameter float4x4 ShadowWorldViewProj;\n"
                                          "parameter shadowtexture ShadowTex;\n"
                                          "technique t { pass p {\n"
                                          "    vertex { out vec4 vShadow; void main() {\n"
                                          "        vec4 world = vec4(vh_Position.xyz, 1.0);\n"
                                          "        gl_Position = WorldViewProj * world;\n"
                                          "        vShadow = ShadowWorldViewProj * world; } }\n"
                                          "    fragment { in vec4 vShadow; out vec4 c; void main() {\n"
                                          "        vec3 p = vShadow.xyz / vShadow.w;\n"
                                          "        float lit = texture(ShadowTex, vec3(p.xy, p.z - 0.002));\n"
                                          "        c = vec4(vec3(0.6, 0.55, 0.45) * (0.5 + 0.5 * lit), 1.0); } } } }\n";

// On the float path the map holds the nearest depth as its colour, compared here.
inline const char* const kFloatReceiver = "parameter float4x4 WorldViewProj;\n"
                                          "parameter float4x4 ShadowWorldViewProj;\n"
                                          "parameter texture ShadowTex;\n"
                                          "technique t { pass p {\n"
                                          "    vertex { out vec4 vShadow; void main() {\n"
                                          "        vec4 world = vec4(vh_Position.xyz, 1.0);\n"
                                          "        gl_Position = WorldViewProj * world;\n"
                                          "        vShadow = ShadowWorldViewProj * world; } }\n"
                                          "    fragment { in vec4 vShadow; out vec4 c; void main() {\n"
                                          "        vec3 p = vShadow.xyz / vShadow.w;\n"
                                          "        float lit = p.z - 0.002 <= texture(ShadowTex, p.xy).r ? 1.0 : 0.0;\n"
                                          "        c = vec4(vec3(0.6, 0.55, 0.45) * (0.5 + 0.5 * lit), 1.0); } } } }\n";

// A city mesh that notes its object's and its own index when it draws into the sun's map (pass kind 8), so that the
// peer can cast exactly the meshes the engine's sun pass cast.
class CastNotingMesh : public sgMesh
{
public:
    CastNotingMesh(uint32_t object, uint32_t mesh, std::vector<std::pair<uint32_t, uint32_t>>* cast)
        : m_Object(object), m_Mesh(mesh), m_Cast(cast)
    {
    }
    void Draw(qgRenderContext& context) override
    {
        if (context.m_PassKind == 8)
            m_Cast->emplace_back(m_Object, m_Mesh);
        sgMesh::Draw(context);
    }

private:
    uint32_t m_Object, m_Mesh;
    std::vector<std::pair<uint32_t, uint32_t>>* m_Cast;
};

// The city in the sector graph over a flat terrain of the map's size with every mesh casting, the sun's hooks set for
// shadows on, the ground's receiver and its quad over the whole map; Frame draws one frame and keeps the light's
// matrices.
class ShadowViewer
{
public:
    ShadowViewer(const Scene& scene, bool floatPath)
        : m_CameraModule(&m_General), m_KeptCamera(secGetGeneralHooks().m_GetCurrentCamera),
          m_KeptShadowsOn(secGetGeneralHooks().m_GetShadowsOn), m_KeptOptions(secGetGeneralHooks().m_GetShadowOptions),
          m_KeptSettings(secGetGeneralHooks().m_GetCameraShadowSettings), m_FloatPath(floatPath)
    {
        // The terrain of the map's size: the sun's fit and its distance take the ground's height from it.
        tcMapDimensions dimensions = m_Terrain.GetDimensions();
        dimensions.m_CellsX = dimensions.m_CellsY = uint32_t(kMapSize / 800.0f);
        dimensions.m_CellSize = 800.0f;
        m_Terrain.SetMapDimensions(dimensions);
        m_Controller.Ignite("");
        m_Module = secGraphModule::Get();
        for (uint32_t o = 0; o < scene.m_Objects.size(); ++o)
        {
            const Object& object = scene.m_Objects[o];
            secGraphicVH* graphic = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            graphic->SetLocalPosition(object.m_Position.x, object.m_Position.y, object.m_Position.z);
            float radius = 0.0f, top = 0.0f;
            for (uint32_t m : object.m_Meshes)
            {
                const Mesh& mesh = scene.m_Meshes[m];
                sgMesh* node = qkNEW(sgNode::s_MemCategory, CastNotingMesh, o, m, &m_Cast);
                node->SetGeometry(mesh.m_Vertices.data(), uint32_t(mesh.m_Vertices.size()), mesh.m_Indices.data(),
                                  uint32_t(mesh.m_Indices.size()));
                node->SetShadowCast(true);
                node->SetFather(graphic);
                const qmSphere& sphere = node->GetBoundingSphere();
                radius = std::max(radius, std::hypot(sphere.m_Center.x, sphere.m_Center.y) + sphere.m_Radius);
                top = std::max(top, sphere.m_Center.z + sphere.m_Radius);
            }
            graphic->SetBoundingSphere(0.0f, 0.0f, top * 0.5f, std::max(radius, top * 0.5f));
            m_Module->InsertInQuadTree(graphic);
        }
        s_Camera = &m_Camera;
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetCurrentCamera = []() -> qgCamera* { return s_Camera; };
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetShadowOptions = [](secShadowOptions&) { return true; };
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            current.m_ShadowDistance = kShadowDistance;
            current.m_Switches[2] = true;
            blend = 1.0f;
            return false;
        };
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        const char* text = floatPath ? kFloatReceiver : kDepthReceiver;
        std::string errors;
        if (pfEffect::Create(device, text, uint32_t(std::strlen(text)), "Receiver.fx", nullptr, nullptr, 0, m_Receiver,
                             &errors) != pfD3D_OK)
            std::printf("the ground's receiver was not made: %s\n", errors.c_str());
        const float ground[12] = {0, 0,        kGround, kMapSize, 0,        kGround,
                                  0, kMapSize, kGround, kMapSize, kMapSize, kGround};
        void* bytes = nullptr;
        if (device.CreateVertexBuffer(sizeof ground, 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, m_Ground) == pfD3D_OK &&
            m_Ground->Lock(0, 0, bytes, 0) == pfD3D_OK)
        {
            std::memcpy(bytes, ground, sizeof ground);
            m_Ground->Unlock();
        }
        m_WorldViewProj = m_Receiver != nullptr ? m_Receiver->GetParameterByName(nullptr, "WorldViewProj") : nullptr;
    }
    ~ShadowViewer()
    {
        pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
        if (m_Ground != nullptr)
            device.ReleaseBuffer(m_Ground);
        if (m_Receiver != nullptr)
            m_Receiver->Release();
        m_Controller.Shutdown();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetCurrentCamera = m_KeptCamera;
        general.m_GetShadowsOn = m_KeptShadowsOn;
        general.m_GetShadowOptions = m_KeptOptions;
        general.m_GetCameraShadowSettings = m_KeptSettings;
        s_Camera = nullptr;
    }
    ShadowViewer(const ShadowViewer&) = delete;
    ShadowViewer& operator=(const ShadowViewer&) = delete;

    // The receiver and the ground made, the device on the path asked.
    bool IsReady() const
    {
        const qgEShadowMapRenderingPath path = qgEngineDx::Get()->GetShadowMapCtrl().GetRenderingPath();
        return m_Receiver != nullptr && m_Ground != nullptr &&
               path == (m_FloatPath ? qgEShadowMapRenderingPath_FLOAT_SURFACE : qgEShadowMapRenderingPath_DEPTH_BUFFER);
    }
    uint32_t GetCasters() const { return m_Module->GetShadowCasterCount(); }

    // One frame: the sun's pass, then clear, the main pass of the graph from the frame's camera, the ground
    // comparing with the map, the end, present and the wait for the device. The light's view and projection
    // (row vectors, depth 0 to 1) are appended to `light`, and the meshes cast into the map (their count, then
    // each one's object and mesh index, in increasing order) to `cast`.
    void Frame(const Scene::Camera& frame, std::vector<float>& light, std::vector<uint32_t>& cast)
    {
        m_Cast.clear();
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        m_Camera.Activate();
        m_CameraModule.SetCurrentCameraPosition(frame.m_Eye);
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        const auto start = std::chrono::steady_clock::now();
        m_Module->RenderShadowPass();
        const auto lit = std::chrono::steady_clock::now();
        std::sort(m_Cast.begin(), m_Cast.end());
        m_Cast.erase(std::unique(m_Cast.begin(), m_Cast.end()), m_Cast.end());
        cast.push_back(uint32_t(m_Cast.size()));
        for (const auto& [object, mesh] : m_Cast)
            cast.insert(cast.end(), {object, mesh});
        if (const qgCamera* sun = m_Module->GetLightCamera())
        {
            light.insert(light.end(), sun->m_View.GetElements(), sun->m_View.GetElements() + 16);
            light.insert(light.end(), sun->m_Projection.GetElements(), sun->m_Projection.GetElements() + 16);
        }
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        device.SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
        m_Module->SetLodCamera(secLodCamera::MODE_ORDINARY, &m_Camera);
        qgRenderContext& context = m_Module->GetRenderContext();
        context.m_Eye = frame.m_Eye;
        sgGraphEngine& graph = *m_Module->GetGraphEngine();
        qmFrustum volume;
        secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
        graph.SetViewVolume(volume);
        sgActionCulling& culling = m_Module->GetActionController()->GetCulling();
        culling.Traverse(graph.GetRoot(), volume);
        graph.DrawList(context, m_Module->GetPassList(), culling.GetCollected());
        const auto drawn = std::chrono::steady_clock::now();
        // The receiver takes the map and its matrix from the shadow attribute the sun's pass left in the context.
        shdShadowSettings settings;
        if (settings.Update(&context))
        {
            static const char* const s_Names[4] = {"AtiShadowBias", "ShadowCasterPos", "ShadowWorldViewProj",
                                                   "ShadowTex"};
            settings.ApplyByNames(*m_Receiver, s_Names, qmMatrix());
            qmMatrix viewProjection;
            viewProjection.SetProduct(engine.GetProjectionMatrix(), engine.GetViewMatrix());
            m_Receiver->SetMatrix(m_WorldViewProj, viewProjection.GetElements());
            device.SetFVF(pfD3DFVF_XYZ);
            device.SetStreamSource(0, m_Ground, 0, 12);
            uint32_t passes = 0;
            m_Receiver->Begin(&passes, 0);
            m_Receiver->BeginPass(0);
            device.DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2);
            m_Receiver->EndPass();
            m_Receiver->End();
            device.SetStreamSource(0, nullptr, 0, 0);
        }
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
        const auto finished = std::chrono::steady_clock::now();
        m_SunTime += std::chrono::duration<double, std::milli>(lit - start).count();
        m_MainTime += std::chrono::duration<double, std::milli>(drawn - lit).count();
        m_GroundTime += std::chrono::duration<double, std::milli>(finished - drawn).count();
    }

    // The milliseconds spent so far in the sun's pass, the main pass (clear, walk and draws), and the ground with
    // the frame's end and the wait for the device.
    double m_SunTime = 0.0, m_MainTime = 0.0, m_GroundTime = 0.0;

private:
    static inline qgCamera* s_Camera = nullptr;
    tcTerrainController m_Terrain;
    secSectorController m_Controller;
    wdControllerBase m_General;
    genCameraModule m_CameraModule;
    decltype(secGetGeneralHooks().m_GetCurrentCamera) m_KeptCamera;
    decltype(secGetGeneralHooks().m_GetShadowsOn) m_KeptShadowsOn;
    decltype(secGetGeneralHooks().m_GetShadowOptions) m_KeptOptions;
    decltype(secGetGeneralHooks().m_GetCameraShadowSettings) m_KeptSettings;
    bool m_FloatPath;
    secGraphModule* m_Module = nullptr;
    qgCamera m_Camera;
    pfEffect* m_Receiver = nullptr;
    pfEffectHandle m_WorldViewProj = nullptr;
    pfRenderBuffer* m_Ground = nullptr;
    // The meshes the current frame's sun pass cast, as they noted themselves.
    std::vector<std::pair<uint32_t, uint32_t>> m_Cast;
};

// "shadows.bin" of the folder: the magic "VHSH", version 2, the path (0 float, 1 depth), the frame count, then each
// frame's light view and projection (row vectors, depth 0 to 1), then each frame's cast meshes (a count, then each
// one's object index and mesh index).
inline bool WriteShadows(const std::string& folder, bool floatPath, const std::vector<float>& light,
                         const std::vector<uint32_t>& cast)
{
    std::FILE* file = std::fopen((folder + "/shadows.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    const uint32_t header[3] = {2, floatPath ? 0u : 1u, uint32_t(light.size() / 32)};
    std::fwrite("VHSH", 1, 4, file);
    std::fwrite(header, 4, 3, file);
    std::fwrite(light.data(), 4, light.size() / 32 * 32, file);
    std::fwrite(cast.data(), 4, cast.size(), file);
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// The shadow mode's frames on the GL device along the path; the light's matrices written to the folder. The
// search folders gain the sources' folder while the engine starts, so that the float clear's effect loads.
template <class Figures>
Figures RunShadows(const Scene& scene, uint32_t frames, bool floatPath, const std::string& folder)
{
    Figures figures;
#ifdef VH_SOURCE_DIR
    qkGetSearchFolders().push_back(qkString(VH_SOURCE_DIR));
#endif
    qgEngineDx* engine = StartEngine("gl", 1024, 768);
#ifdef VH_SOURCE_DIR
    qkGetSearchFolders().pop_back();
#endif
    if (engine == nullptr)
        return figures;
    engine->GetShadowMapCtrl().SetRenderingPath(floatPath ? qgEShadowMapRenderingPath_FLOAT_SURFACE
                                                          : qgEShadowMapRenderingPath_DEPTH_BUFFER);
    {
        ShadowViewer viewer(scene, floatPath);
        if (viewer.IsReady())
        {
            pfRenderDevice& dev = engine->GetDevice();
            std::vector<double> times;
            std::vector<float> light;
            light.reserve(size_t(frames) * 32);
            std::vector<uint32_t> cast;
            double casters = 0.0;
            for (uint32_t f = 0; f < frames; ++f)
            {
                const pfDeviceCounters before = dev.GetCounters();
                const auto start = std::chrono::steady_clock::now();
                viewer.Frame(scene.m_Path[f % scene.m_Path.size()], light, cast);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                const pfDeviceCounters& after = dev.GetCounters();
                figures.m_Draws += after.m_DrawCalls - before.m_DrawCalls;
                figures.m_Triangles += after.m_Primitives - before.m_Primitives;
                figures.m_States += after.m_StateChanges - before.m_StateChanges;
                figures.m_Worlds += after.m_WorldMatrixSets - before.m_WorldMatrixSets;
                casters += viewer.GetCasters();
            }
            const double n = double(frames);
            figures.m_Draws /= n;
            figures.m_Triangles /= n;
            figures.m_States /= n;
            figures.m_Worlds /= n;
            std::sort(times.begin(), times.end());
            auto at = [&times](double p) {
                return times[std::min(times.size() - 1, size_t(p * double(times.size() - 1) + 0.5))];
            };
            figures.m_P50 = at(0.50);
            figures.m_P99 = at(0.99);
            figures.m_Max = times.back();
            figures.m_Ran = true;
            std::printf(
                "gl: %.0f casters a frame into the sun's map on the %s path; a frame's mean: sun's pass %.2f ms, "
                "main pass %.2f ms, ground receiving, end and wait %.2f ms\n",
                casters / n, floatPath ? "float-surface" : "depth-buffer", viewer.m_SunTime / n, viewer.m_MainTime / n,
                viewer.m_GroundTime / n);
            if (!folder.empty() && !WriteShadows(folder, floatPath, light, cast))
                std::printf("cannot write %s/shadows.bin\n", folder.c_str());
        }
        else
            std::printf("gl: the shadow mode was not made (receiver, ground or the %s path)\n",
                        floatPath ? "float" : "depth");
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return figures;
}

// render_city --shadows: the city's meshes alone at one size on the GL device with the sun's map on the path asked,
// written to a folder for gl_peer --shadows unless told not to run it; both figures (by `print`) and the ratio.
template <class Figures, class Print>
void RunShadowMode(const char* sizeName, const Scene& scene, uint32_t frames, bool floatPath, bool peer, Print print)
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("render_city_shadows_" + std::string(sizeName))).string();
    std::filesystem::create_directories(folder);
    if (!WriteFolder(scene, folder, 1024, 768))
    {
        std::printf("%-2s cannot write %s\n", sizeName, folder.c_str());
        return;
    }
    const Figures gl = RunShadows<Figures>(scene, frames, floatPath, folder);
    if (!gl.m_Ran)
    {
        std::filesystem::remove_all(folder);
        return;
    }
    print(sizeName, "gl", gl, true);
    Figures plain;
#ifdef VH_GL_PEER
    if (peer)
    {
        const std::string command = std::string("'") + VH_GL_PEER + "' --frames " + std::to_string(frames) +
                                    " --shadows " + (floatPath ? "float" : "depth") + " '" + folder + "'";
        if (std::FILE* pipe = popen(command.c_str(), "r"))
        {
            char line[512];
            while (std::fgets(line, sizeof line, pipe) != nullptr)
            {
                if (std::sscanf(line, "figures %lf %lf %lf %lf %lf %lf", &plain.m_P50, &plain.m_P99, &plain.m_Max,
                                &plain.m_Draws, &plain.m_Triangles, &plain.m_States) == 6)
                    plain.m_Ran = true;
                // The peer's casters and its cast pass's time.
                else if (std::strncmp(line, "gl_peer: ", 9) == 0 && std::strstr(line, "casters") != nullptr)
                    std::fputs(line, stdout);
            }
            pclose(pipe);
        }
    }
#else
    (void)peer;
#endif
    if (plain.m_Ran)
    {
        print(sizeName, "gl_peer", plain, false);
        std::printf("%-2s shadows (%s) engine / peer: %.2f at p50, %.2f at p99 (goal at M: 1.5 at most)\n", sizeName,
                    floatPath ? "float" : "depth", gl.m_P50 / plain.m_P50, gl.m_P99 / plain.m_P99);
    }
    else if (peer)
        std::printf("%-2s gl_peer did not run\n", sizeName);
    std::filesystem::remove_all(folder);
}

} // namespace rcCity
