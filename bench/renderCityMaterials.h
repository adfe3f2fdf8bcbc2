// renderCityMaterials: the city frame benchmark's materials mode: every mesh of the city drawn through the
// fixed-function shader that the engine's shader bank builds for one of the sample data's standard materials (in
// turn), lit by one directional light, and the materials' diffuse pictures written to the folder for the peer.
#pragma once

#include "pfRenderDevice.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTriMeshdata.h"
#include "qkStreamBin.h"
#include "qkVector.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "renderCityScene.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rcCity {

// The sample materials the meshes take in turn (the composite one is an effect shader's, not drawn here).
inline const char* const kMaterials[] = {"Colour",   "Diffuse",  "Opacity",      "Cutout",
                                         "Additive", "LightMap", "VertexColour", "Reflection"};
constexpr uint32_t kMaterialCount = 8;
// Texture coordinates: one repeat of a picture every 400 units of a mesh's x (u) and z (v).
constexpr float kTexelSpan = 400.0f;

inline std::string MaterialFolder()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/data/Mesh/Materials";
#else
    return std::string("data/Mesh/Materials");
#endif
}

// The sun of the materials mode: a white directional light from above and aside, a grey ambient.
inline void SetMaterialLight(pfRenderDevice& device)
{
    pfD3DLIGHT9 light;
    light.Type = pfD3DLIGHT_DIRECTIONAL;
    const float d[3] = {0.4082f, 0.4082f, -0.8165f};
    std::copy(d, d + 3, light.Direction);
    for (uint32_t i = 0; i < 4; ++i)
        light.Diffuse[i] = 1.0f;
    device.SetLight(0, light);
    device.LightEnable(0, true);
    device.SetRenderState(139, 0xFF404040u); // AMBIENT
}

// "materials.bin" of the folder: the count, then each material's diffuse colour (ARGB) and its diffuse picture as
// width, height and rows of BGRA texels (0 x 0 without a picture), in the order the meshes take them.
inline bool WriteMaterials(const std::string& folder)
{
    std::FILE* file = std::fopen((folder + "/materials.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fwrite(&kMaterialCount, 4, 1, file);
    for (const char* name : kMaterials)
    {
        shdStdmat material;
        qkStreamBin stream;
        const std::string path = MaterialFolder() + "/Shaders/" + name + ".stdmat";
        if (stream.Open(path.c_str()))
        {
            stream.SetMode(qkSTREAM_MODE_READ);
            material.Serialize(stream);
        }
        uint32_t colour = 0;
        for (uint32_t c = 0; c < 3; ++c)
            colour |= uint32_t(std::fmin(std::fmax(material.m_ColorB[c], 0.0f), 1.0f) * 255.0f) << (16 - 8 * c);
        colour |= 0xFF000000u;
        std::fwrite(&colour, 4, 1, file);
        std::vector<uint32_t> texels;
        uint32_t size[2] = {0, 0};
        qgImageClass image;
        if (const auto* map = static_cast<const shdTexmapBitmap*>(material.GetBitmapMap(0)))
        {
            std::string file = map->m_Path.c_str();
            file = file.substr(file.find_last_of("\\/") + 1);
            if (image.Load((MaterialFolder() + "/Textures/" + file).c_str()))
            {
                size[0] = image.GetWidth(), size[1] = image.GetHeight();
                const bool alpha = image.GetColorType() == qgImageClass::PixelFormat_32Alpha;
                for (uint32_t y = 0; y < size[1]; ++y)
                {
                    const uint8_t* row = image.GetRow(y);
                    for (uint32_t x = 0; x < size[0]; ++x)
                    {
                        const uint8_t* p = row + x * (alpha ? 4 : 3);
                        texels.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                         uint32_t(alpha ? p[3] : 255) << 24);
                    }
                }
            }
        }
        std::fwrite(size, 4, 2, file);
        if (!texels.empty())
            std::fwrite(texels.data(), 4, texels.size(), file);
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// The city's meshes drawn through the bank's shaders of the sample materials, frame by frame along the camera
// path: the objects whose box is in the view volume, sorted by mesh, each with its world matrix.
class MaterialViewer
{
public:
    explicit MaterialViewer(const Scene& scene) : m_Scene(scene)
    {
        shdBank* bank = shdBank::GetEngineBank();
        if (bank == nullptr)
            return;
        for (size_t m = 0; m < scene.m_Meshes.size(); ++m)
        {
            const Mesh& mesh = scene.m_Meshes[m];
            auto data = std::make_unique<qgTriMeshdata>();
            const std::vector<P3f> normals = MakeMaterialNormals(mesh);
            for (size_t v = 0; v < mesh.m_Vertices.size(); ++v)
            {
                const sgMesh::Vertex& vertex = mesh.m_Vertices[v];
                data->m_Positions.push_back(P3f(vertex.m_X, vertex.m_Y, vertex.m_Z));
                data->m_Normals.push_back(normals[v]);
                data->m_Colors.push_back(vertex.m_Colour);
                const P2f uv(vertex.m_X / kTexelSpan, vertex.m_Z / kTexelSpan);
                data->m_TexCoords[0].push_back(uv);
                data->m_TexCoords[1].push_back(uv);
            }
            for (uint16_t i : mesh.m_Indices)
                data->m_Indices.push_back(i);
            // Each mesh its own mesh data name: a shader a mesh, holding that mesh's buffers.
            m_Names.push_back(std::make_unique<qkString>(("CITYMESH" + std::to_string(m)).c_str()));
            shdContext context;
            context.m_MeshDataFileName = m_Names.back().get();
            context.m_MeshData = context.m_MeshData2 = data.get();
            context.m_LastVertex = uint32_t(mesh.m_Vertices.size()) - 1;
            context.m_EndIndex = uint32_t(mesh.m_Indices.size());
            context.m_SubMeshCount = 1;
            const std::string path = MaterialFolder() + "/Shaders/" + kMaterials[m % kMaterialCount] + ".stdmat";
            shdBank::Ref shader;
            bank->Get(shader, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
            if (!shader || shader == bank->GetDefaultShader())
                return;
            m_Data.push_back(std::move(data));
            m_Shaders.push_back(shader);
        }
        for (const Object& object : scene.m_Objects)
        {
            P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
            for (uint32_t m : object.m_Meshes)
                for (const sgMesh::Vertex& v : scene.m_Meshes[m].m_Vertices)
                {
                    low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
                    high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
                }
            const P3f& p = object.m_Position;
            m_Boxes.push_back(
                qmBox3f(P3f(low.x + p.x, low.y + p.y, low.z + p.z), P3f(high.x + p.x, high.y + p.y, high.z + p.z)));
        }
        m_Ready = m_Shaders.size() == scene.m_Meshes.size();
    }
    MaterialViewer(const MaterialViewer&) = delete;
    MaterialViewer& operator=(const MaterialViewer&) = delete;

    bool IsReady() const { return m_Ready; }

    // One frame: clear, the light, the objects in view through their meshes' shaders, the scene's end, present and
    // the wait for the device.
    void Frame(const Scene::Camera& frame)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        m_Camera.Activate();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        SetMaterialLight(device);
        CollectVisibleDraws(m_Scene, m_Boxes, m_Draws);
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (const Draw& draw : m_Draws)
        {
            const P3f& p = m_Scene.m_Objects[draw.m_Object].m_Position;
            world[12] = p.x, world[13] = p.y, world[14] = p.z;
            device.SetTransform(pfD3DTS_WORLD, world);
            shdShader& shader = *m_Shaders[draw.m_Mesh];
            const uint32_t passes = shader.Begin(nullptr);
            for (uint32_t i = 0; i < passes; ++i)
                shader.RenderPass(i);
            if (passes > 0)
                shader.End();
        }
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
    }

    // A mesh's normals: each vertex's direction from the middle of the mesh's box (as gl_peer makes them).
    static std::vector<P3f> MakeMaterialNormals(const Mesh& mesh)
    {
        std::vector<P3f> normals;
        if (mesh.m_Vertices.empty())
            return normals;
        P3f low(mesh.m_Vertices[0].m_X, mesh.m_Vertices[0].m_Y, mesh.m_Vertices[0].m_Z), high = low;
        for (const sgMesh::Vertex& v : mesh.m_Vertices)
        {
            low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
            high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
        }
        const P3f middle((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
        for (const sgMesh::Vertex& v : mesh.m_Vertices)
        {
            const float dx = v.m_X - middle.x, dy = v.m_Y - middle.y, dz = v.m_Z - middle.z;
            const float length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6f);
            normals.push_back(P3f(dx / length, dy / length, dz / length));
        }
        return normals;
    }

private:
    using Draw = MeshDraw;

    const Scene& m_Scene;
    bool m_Ready = false;
    std::vector<std::unique_ptr<qgTriMeshdata>> m_Data;
    std::vector<std::unique_ptr<qkString>> m_Names;
    std::vector<boost::shared_ptr<shdShader>> m_Shaders;
    std::vector<qmBox3f> m_Boxes;
    std::vector<Draw> m_Draws;
    qgCamera m_Camera;
};

// The materials mode on one device along the path: frame times at p50, p99 and the longest, the device's draws,
// triangles and state changes a frame; with a folder, the materials written there for the peer. The figures'
// record is the benchmark's own (any with those fields).
template <class Figures>
Figures RunMaterials(const Scene& scene, const char* device, uint32_t frames, const std::string& folder)
{
    Figures figures;
    if (!folder.empty() && !WriteMaterials(folder))
        std::printf("cannot write %s/materials.bin\n", folder.c_str());
    qgEngineDx* engine = StartEngine(device, 1024, 768);
    if (engine == nullptr)
        return figures;
    {
        MaterialViewer viewer(scene);
        if (viewer.IsReady())
        {
            pfRenderDevice& dev = engine->GetDevice();
            std::vector<double> times;
            for (uint32_t f = 0; f < frames; ++f)
            {
                const pfDeviceCounters before = dev.GetCounters();
                const auto start = std::chrono::steady_clock::now();
                viewer.Frame(scene.m_Path[f % scene.m_Path.size()]);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                const pfDeviceCounters& after = dev.GetCounters();
                figures.m_Draws += after.m_DrawCalls - before.m_DrawCalls;
                figures.m_Triangles += after.m_Primitives - before.m_Primitives;
                figures.m_States += after.m_StateChanges - before.m_StateChanges;
                figures.m_Worlds += after.m_WorldMatrixSets - before.m_WorldMatrixSets;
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
        }
        else
            std::printf("%s: the material shaders were not made\n", device);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return figures;
}

} // namespace rcCity
