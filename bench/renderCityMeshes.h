// renderCityMeshes: the city frame benchmark's mesh bank mode: every mesh of the city written as a mesh folder
// (mesh data, tri-mesh, a plain material), loaded through the mesh bank and drawn by mshMesh::Render at each
// object in view.
#pragma once

#include "mshBank.h"
#include "mshMesh.h"
#include "mshTriMesh.h"
#include "pfWindowSystem.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkFile.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "renderCityScene.h"
#include "renderCityShaded.h"
#include "shdStdmat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace rcCity {

// Writes each mesh of the scene as "meshes/m<i>/m<i>.tmsh" under the folder, with its mesh data (positions, the
// normals both programs make, colours, indices) and one sub-mesh on "Shaders/plain.stdmat", a white material.
inline bool WriteMeshFolders(const Scene& scene, const std::string& folder, std::vector<std::string>& paths)
{
    paths.clear();
    for (uint32_t m = 0; m < scene.m_Meshes.size(); ++m)
    {
        const Mesh& mesh = scene.m_Meshes[m];
        const std::string name = "m" + std::to_string(m);
        const std::filesystem::path dir = std::filesystem::path(folder) / "meshes" / name;
        std::filesystem::create_directories(dir / "Shaders");
        boost::shared_ptr<qgTriMeshdata> data = qkSHARED_NEW(23, qgTriMeshdata);
        const std::vector<P3f> normals = MakeNormals(mesh);
        P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (size_t v = 0; v < mesh.m_Vertices.size(); ++v)
        {
            const sgMesh::Vertex& vertex = mesh.m_Vertices[v];
            data->m_Positions.push_back(P3f(vertex.m_X, vertex.m_Y, vertex.m_Z));
            data->m_Normals.push_back(normals[v]);
            data->m_Colors.push_back(vertex.m_Colour);
            low = P3f(std::fmin(low.x, vertex.m_X), std::fmin(low.y, vertex.m_Y), std::fmin(low.z, vertex.m_Z));
            high = P3f(std::fmax(high.x, vertex.m_X), std::fmax(high.y, vertex.m_Y), std::fmax(high.z, vertex.m_Z));
        }
        for (uint16_t i : mesh.m_Indices)
            data->m_Indices.push_back(i);
        data->m_Name = name.c_str();
        mshTriMesh tri;
        tri.AddSubMesh("plain.stdmat", 0, uint32_t(mesh.m_Indices.size()));
        tri.SetFileNames((name + ".trdt").c_str(), "", "");
        const P3f centre = (low + high) * 0.5f;
        tri.SetBounds(qmSphere(centre, (high - centre).Length()), qmBox3f(low, high));
        shdStdmat material;
        material.m_Name = "plain";
        for (uint32_t c = 0; c < 4; ++c)
            material.m_ColorA[c] = material.m_ColorB[c] = 1.0f;
        const std::string files[3] = {(dir / (name + ".trdt")).string(), (dir / (name + ".tmsh")).string(),
                                      (dir / "Shaders" / "plain.stdmat").string()};
        for (uint32_t f = 0; f < 3; ++f)
        {
            qkFile file(files[f].c_str(), "wb");
            if (!file.IsOpen())
                return false;
            file.SetMode(qkSTREAM_MODE_WRITE);
            const bool written = f == 0   ? data->Serialize(file)
                                 : f == 1 ? tri.Serialize(file)
                                          : material.Serialize(file);
            if (!written)
                return false;
        }
        paths.push_back(files[1]);
    }
    return true;
}

// The city's meshes from the mesh bank, drawn along the path.
class MeshBankViewer
{
public:
    // Loads every mesh folder through the engine's mesh bank (the first load's time is the cold one), drops them
    // and loads them again (the warm one, with the files in the system's cache).
    MeshBankViewer(const Scene& scene, const std::vector<std::string>& paths) : m_Scene(scene)
    {
        using Clock = std::chrono::steady_clock;
        mshBank* bank = mshBank::GetEngineBank();
        if (bank == nullptr)
            return;
        for (int round = 0; round < 2; ++round)
        {
            m_Meshes.clear();
            bank->RemoveUnused();
            const Clock::time_point start = Clock::now();
            for (const std::string& path : paths)
            {
                mshLoadParams params;
                params.m_Path = path.c_str();
                m_Meshes.push_back(bank->GetMesh(path.c_str(), params));
            }
            (round == 0 ? m_ColdMs : m_WarmMs) =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        for (const Object& object : scene.m_Objects)
        {
            P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
            for (uint32_t m : object.m_Meshes)
            {
                const qmBox3f& box = m_Meshes[m]->GetBoundingBox();
                low = P3f(std::fmin(low.x, box.m_Min.x), std::fmin(low.y, box.m_Min.y), std::fmin(low.z, box.m_Min.z));
                high =
                    P3f(std::fmax(high.x, box.m_Max.x), std::fmax(high.y, box.m_Max.y), std::fmax(high.z, box.m_Max.z));
            }
            const P3f& p = object.m_Position;
            m_Boxes.push_back(
                qmBox3f(P3f(low.x + p.x, low.y + p.y, low.z + p.z), P3f(high.x + p.x, high.y + p.y, high.z + p.z)));
        }
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Ready = m_Meshes.size() == scene.m_Meshes.size();
        for (const mshBank::Ref& mesh : m_Meshes)
            m_Ready = m_Ready && mesh && !mesh->GetShaders().empty();
    }
    MeshBankViewer(const MeshBankViewer&) = delete;
    MeshBankViewer& operator=(const MeshBankViewer&) = delete;

    bool IsReady() const { return m_Ready; }
    double GetColdLoadMs() const { return m_ColdMs; }
    double GetWarmLoadMs() const { return m_WarmMs; }

    // One frame: clear, the objects in view through their meshes, the scene's end, present and the wait.
    void Frame(const Scene::Camera& frame)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        m_Camera.Activate();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        qmFrustum volume;
        secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
        qmMatrix world;
        world.SetIdentity();
        m_Context.m_PassKind = 1;
        for (uint32_t o = 0; o < m_Scene.m_Objects.size(); ++o)
            if (volume.IsAxisBoxVisible(m_Boxes[o]))
            {
                const P3f& p = m_Scene.m_Objects[o].m_Position;
                world[12] = p.x, world[13] = p.y, world[14] = p.z;
                for (uint32_t m : m_Scene.m_Objects[o].m_Meshes)
                    m_Meshes[m]->Render(m_Context, world);
            }
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
    }

private:
    const Scene& m_Scene;
    bool m_Ready = false;
    double m_ColdMs = 0.0, m_WarmMs = 0.0;
    std::vector<mshBank::Ref> m_Meshes;
    std::vector<qmBox3f> m_Boxes;
    qgRenderContext m_Context;
    qgCamera m_Camera;
};

} // namespace rcCity

namespace rcCity {

// The mesh bank mode of one city size on the GL device (and the null device unless only one is named): frame
// times at p50 and p99, draws, and the cold and warm loads; then the peer's plain draws of the same meshes from
// the folder, which peer(folder) runs and answers with its p50 and p99 (0 when it did not run).
template <class Peer>
void RunMeshBankMode(const char* sizeName, const Scene& scene, uint32_t frames, const std::string& only,
                     const std::string& folder, Peer peer)
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::string> paths;
    if (!WriteMeshFolders(scene, folder, paths) || !WriteFolder(scene, folder, 1024, 768))
    {
        std::printf("%-2s cannot write %s\n", sizeName, folder.c_str());
        return;
    }
    double glP50 = 0.0, glP99 = 0.0;
    for (const char* device : {"gl", "null"})
    {
        if (!only.empty() && only != device)
            continue;
        qgEngineDx* engine = StartEngine(device, 1024, 768);
        if (engine == nullptr)
        {
            std::printf("%-2s %-7s no device\n", sizeName, device);
            continue;
        }
        {
            MeshBankViewer viewer(scene, paths);
            if (viewer.IsReady())
            {
                std::vector<double> times;
                const pfDeviceCounters before = engine->GetDevice().GetCounters();
                for (uint32_t f = 0; f < frames; ++f)
                {
                    const Clock::time_point start = Clock::now();
                    viewer.Frame(scene.m_Path[f % scene.m_Path.size()]);
                    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                const pfDeviceCounters& after = engine->GetDevice().GetCounters();
                std::sort(times.begin(), times.end());
                const double p50 = times[times.size() / 2],
                             p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
                std::printf("%-2s %-7s p50 %7.2f ms  p99 %7.2f ms | %7.0f draws %9.0f triangles a frame | %zu mesh "
                            "folders loaded cold %.1f ms, warm %.1f ms\n",
                            sizeName, device, p50, p99, double(after.m_DrawCalls - before.m_DrawCalls) / frames,
                            double(after.m_Primitives - before.m_Primitives) / frames, paths.size(),
                            viewer.GetColdLoadMs(), viewer.GetWarmLoadMs());
                if (std::string(device) == "gl")
                    glP50 = p50, glP99 = p99;
            }
            else
                std::printf("%-2s %-7s the meshes were not loaded\n", sizeName, device);
        }
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    if (!only.empty() || glP50 <= 0.0)
        return;
    const auto [peerP50, peerP99] = peer(folder);
    if (peerP50 <= 0.0)
        std::printf("%-2s gl_peer did not run\n", sizeName);
    else
        std::printf("%-2s gl_peer p50 %7.2f ms  p99 %7.2f ms | engine / peer: %.2f at p50, %.2f at p99 (goal at M: "
                    "1.5 at most)\n",
                    sizeName, peerP50, peerP99, glP50 / peerP50, glP99 / peerP99);
}

} // namespace rcCity
