// renderCityGameShaders: the city frame benchmark's game-shader mode: every mesh of the city drawn by the game's
// building shader with one of the sample building's materials (in turn), lit by the sun, the opaque parts then
// the transparent ones; with the glow, the frame's glow chain after the scene. The materials' diffuse pictures go
// to the folder for the peer, and the 256 variants' compile time is measured once.
#pragma once

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkFileSystem.h"
#include "qkStreamBin.h"
#include "qmBox3f.h"
#include "qmOrientedBox.h"
#include "qpPropertyManager.h"
#include "renderCityGameExtras.h"
#include "renderCityMaterials.h"
#include "renderCityScene.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdQKBuilding.h"
#include "shdQKGlowPass.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rcCity {

// The sample building's materials the meshes take in turn.
inline const char* const kBuildingMaterials[] = {"BuildingWall",    "BuildingGlass", "BuildingFaded",
                                                 "BuildingWindows", "BuildingMetal", "BuildingRoof"};
// Must equal the length of kBuildingMaterials. WriteBuildingMaterials writes this number as the
// file's count but loops over the array itself, and the viewer uses it as the modulus when giving
// materials to meshes, so change both together.
constexpr uint32_t kBuildingMaterialCount = 6;

// With VH_SOURCE_DIR defined the folder does not depend on where the program starts; without it
// the path is relative to the working directory.
inline std::string BuildingFolder()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/data/Mesh/Samples";
#else
    return std::string("data/Mesh/Samples");
#endif
}

// False when the material's file does not open or Serialize fails. The stream is put in read mode
// first, so that Serialize fills the material from the file.
inline bool ReadBuildingMaterial(const char* name, shdStdmat& material)
{
    qkStreamBin stream;
    if (!stream.Open((BuildingFolder() + "/Shaders/" + name + ".stdmat").c_str()))
        return false;
    stream.SetMode(qkSTREAM_MODE_READ);
    return material.Serialize(stream);
}

// "materials.bin" as the materials mode writes it, of the building materials' diffuse pictures (a blend's first).
inline bool WriteBuildingMaterials(const std::string& folder)
{
    std::FILE* file = std::fopen((folder + "/materials.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    // The layout is the count, then for each material a colour, the width and height, and the
    // texels row by row with no padding. All numbers are raw 32-bit values in the machine's byte
    // order.
    std::fwrite(&kBuildingMaterialCount, 4, 1, file);
    for (const char* name : kBuildingMaterials)
    {
        shdStdmat material;
        ReadBuildingMaterial(name, material);
        // The colour is a constant opaque white; the material's own colours are not written.
        const uint32_t colour = 0xFFFFFFFFu;
        std::fwrite(&colour, 4, 1, file);
        const shdTexmap* map = material.GetBitmapMap(0);
        // A blend in the first slot gives no bitmap of its own, so the first of its bitmaps stands
        // for it. With neither, map stays null and the record has no picture.
        if (map == nullptr && material.m_Slots[0].IsBlend())
            map = static_cast<const shdTexmapBlend&>(*material.m_Slots[0].m_Map).GetBitmap(0);
        std::vector<uint32_t> texels;
        // Stays 0 by 0 when there is no map or its picture does not load. The record is still
        // written, so the number of records always agrees with the count at the head of the file.
        uint32_t size[2] = {0, 0};
        qgImageClass image;
        if (map != nullptr)
        {
            std::string picture = static_cast<const shdTexmapBitmap*>(map)->m_Path.c_str();
            // Only the file name is kept, since the picture is looked for in the sample's Textures
            // folder: "art\wall.png" becomes "wall.png". A path with no separator is kept whole,
            // because npos + 1 wraps to 0.
            picture = picture.substr(picture.find_last_of("\\/") + 1);
            if (image.Load((BuildingFolder() + "/Textures/" + picture).c_str()))
            {
                size[0] = image.GetWidth(), size[1] = image.GetHeight();
                // Any format other than PixelFormat_32Alpha is read as three bytes a pixel, which
                // sets both the step along the row and the alpha of 255 below.
                const bool alpha = image.GetColorType() == qgImageClass::PixelFormat_32Alpha;
                for (uint32_t y = 0; y < size[1]; ++y)
                {
                    const uint8_t* row = image.GetRow(y);
                    for (uint32_t x = 0; x < size[0]; ++x)
                    {
                        const uint8_t* p = row + x * (alpha ? 4 : 3);
                        // The first byte goes lowest: bytes 0x10, 0x20, 0x30 of a picture without
                        // alpha become 0xFF302010.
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
    // The error flag must be read before fclose, which ends the file's life. fclose is tested as
    // well, because buffered bytes may fail to reach the disk only then.
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// The city's meshes drawn by building shaders, frame by frame along the camera path.
class GameShaderViewer
{
public:
    // With all, the street furniture gives way to the game mode's extras (renderCityGameExtras.h).
    GameShaderViewer(const Scene& scene, bool glow, bool all = false) : m_Scene(scene), m_Glow(glow)
    {
        // The scene's last three meshes are taken to be the furniture. With 20 meshes, indices 17
        // to 19 are furniture and those below belong to buildings, so a change to the order in
        // which the scene adds its meshes must be followed here.
        m_FirstFurniture = uint32_t(scene.m_Meshes.size()) - 3;
        if (all)
        {
            uint32_t buildings = 0;
            // An object counts as a building by its first mesh alone, the same test that
            // CollectDraws and GameExtras use to tell furniture. The total sets the number of
            // bridges: 250 buildings give three, one for each hundred begun.
            for (const Object& object : scene.m_Objects)
                buildings += !object.m_Meshes.empty() && object.m_Meshes[0] < m_FirstFurniture ? 1 : 0;
            m_Extras = std::make_unique<GameExtras>(scene, m_FirstFurniture, buildings);
        }
        for (uint32_t i = 0; i < kBuildingMaterialCount; ++i)
        {
            m_Materials.push_back(std::make_unique<shdStdmat>());
            // A material that cannot be read ends the constructor here with m_Ready still false,
            // so IsReady must be asked before any frame is drawn.
            if (!ReadBuildingMaterial(kBuildingMaterials[i], *m_Materials.back()))
                return;
        }
        const qkString textures((BuildingFolder() + "/Textures/").c_str());
        for (size_t m = 0; m < scene.m_Meshes.size(); ++m)
        {
            const Mesh& mesh = scene.m_Meshes[m];
            auto data = std::make_unique<qgTriMeshdata>();
            data->m_Name = "QKBuilding";
            const std::vector<P3f> normals = MaterialViewer::MakeMaterialNormals(mesh);
            // The box starts inside out, so that the first vertex replaces all six bounds.
            P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
            for (size_t v = 0; v < mesh.m_Vertices.size(); ++v)
            {
                const sgMesh::Vertex& vertex = mesh.m_Vertices[v];
                data->m_Positions.push_back(P3f(vertex.m_X, vertex.m_Y, vertex.m_Z));
                data->m_Normals.push_back(normals[v]);
                data->m_Colors.push_back(vertex.m_Colour);
                // The picture is laid on by x and z alone, one unit of texture for every
                // kTexelSpan of the city; y has no part in it. Both coordinate sets get the same
                // values.
                const P2f uv(vertex.m_X / kTexelSpan, vertex.m_Z / kTexelSpan);
                data->m_TexCoords[0].push_back(uv);
                data->m_TexCoords[1].push_back(uv);
                low = P3f(std::fmin(low.x, vertex.m_X), std::fmin(low.y, vertex.m_Y), std::fmin(low.z, vertex.m_Z));
                high = P3f(std::fmax(high.x, vertex.m_X), std::fmax(high.y, vertex.m_Y), std::fmax(high.z, vertex.m_Z));
            }
            for (uint16_t i : mesh.m_Indices)
                data->m_Indices.push_back(i);
            shdContext part;
            part.m_Name = ("CITYMESH" + std::to_string(m)).c_str();
            part.m_MeshData = part.m_MeshData2 = data.get();
            // The last vertex is inclusive while the end index is one past the last: a mesh of 24
            // vertices and 36 indices gives 23 and 36.
            part.m_LastVertex = uint32_t(mesh.m_Vertices.size()) - 1;
            part.m_EndIndex = uint32_t(mesh.m_Indices.size());
            const float box[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
            std::copy(box, box + 6, part.m_Box);
            auto shader = std::make_unique<shdQKBuilding>();
            // Materials go round by mesh index: mesh 7 takes material 1, BuildingGlass. A shader
            // that fails to load or has no effect ends the constructor with the viewer not ready.
            if (!shader->Load(m_Materials[m % kBuildingMaterialCount].get(), "", textures, &part) ||
                shader->GetEffect() == nullptr)
                return;
            // Data and shader are added together, one per mesh in the scene's order, so a mesh
            // index also finds its shader in Frame. Moving the unique_ptr leaves the data at the
            // address the part was given.
            m_Data.push_back(std::move(data));
            m_Shaders.push_back(std::move(shader));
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
            // The world box is the box of all the object's meshes moved by its position, with no
            // rotation or scale, which matches the world matrix Frame sets. One is added for each
            // object, so an object's index also finds its corners in CollectDraws.
            m_Boxes.push_back(
                qmBox3f(P3f(low.x + p.x, low.y + p.y, low.z + p.z), P3f(high.x + p.x, high.y + p.y, high.z + p.z)));
            // The objects stand still: their boxes' corners are found once.
            m_Corners.emplace_back(m_Boxes.back(), qmMatrix(true));
            m_Corners.back().GetWorldCorners();
        }
        // The sun from above and aside, as the materials mode's light.
        m_Sun.SetPosition(-4082.0f, -4082.0f, 8165.0f);
        m_Sun.SetDiffuse(0xFFFFFFFFu);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // Reached only when no load above has returned early; then there is one shader for each
        // mesh.
        m_Ready = m_Shaders.size() == scene.m_Meshes.size();
    }
    GameShaderViewer(const GameShaderViewer&) = delete;
    GameShaderViewer& operator=(const GameShaderViewer&) = delete;

    bool IsReady() const { return m_Ready; }
    // Null unless the viewer was made with all. The viewer keeps ownership.
    GameExtras* GetExtras() const { return m_Extras.get(); }

    // One frame: clear, the sun, the objects in view in kind 1 then kind 2, the glow, present and the wait.
    void Frame(const Scene::Camera& frame)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        // Must come before CollectDraws and the extras' cull, which build their view volumes from
        // the engine's view and projection matrices.
        m_Camera.Activate();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        // Each channel is 0x40 of 255, about 0.25, the same ambient that RunGameShaders gives the
        // loader for the extras.
        device.SetRenderState(139, 0xFF404040u); // AMBIENT
        engine.GetDispDev().ResetLights(false);
        engine.GetDispDev().AddLight(&m_Sun, false);
        CollectDraws();
        qmMatrix world;
        for (uint32_t kind : {1u, 2u})
        {
            m_Context.m_PassKind = kind;
            for (const MeshDraw& draw : m_Draws)
            {
                // CollectDraws drops objects whose first mesh is furniture; this test is per mesh
                // and also stops a furniture mesh listed later in a building's object.
                if (m_Extras != nullptr && draw.m_Mesh >= m_FirstFurniture)
                    continue;
                const P3f& p = m_Scene.m_Objects[draw.m_Object].m_Position;
                world.SetIdentity();
                world.SetTranslation(p);
                engine.SetWorldMatrix(world, true);
                shdQKBuilding& shader = *m_Shaders[draw.m_Mesh];
                // The same draws are offered in both kinds. The shader reads the kind from the
                // context and answers how many passes it has for it; at zero nothing is drawn and
                // End is not called.
                const uint32_t passes = shader.Begin(&m_Context);
                for (uint32_t i = 0; i < passes; ++i)
                    shader.RenderPass(i);
                if (passes > 0)
                    shader.End();
            }
            // Kind 1 has to come first, since the extras find their visible pieces then and use
            // the same lists again for kind 2.
            if (m_Extras != nullptr)
                m_Extras->Draw(kind);
        }
        if (m_Glow)
            shdQKGlowPass().Apply();
        engine.GetDispDev().ResetLights(false);
        engine.EndScene();
        engine.SwapBuffers();
        // The wait is part of Frame, so the time measured around it covers the work queued for the
        // card as well as the calls that queued it.
        engine.FlushPipeline();
    }

    // Milliseconds to compile all 256 key variants of one building with every load-time define.
    double CompileAllVariants()
    {
        // Index 3 is BuildingWindows. Call this only on a ready viewer, whose materials have all
        // been read.
        shdStdmat& material = *m_Materials[3];
        shdContext part;
        part.m_Name = "VARIANTS";
        if (m_Data.empty())
            return 0.0;
        part.m_MeshData = part.m_MeshData2 = m_Data[0].get();
        part.m_LastVertex = uint32_t(m_Data[0]->m_Positions.size()) - 1;
        part.m_EndIndex = uint32_t(m_Data[0]->m_Indices.size());
        shdQKBuilding shader;
        shader.Load(&material, "", qkString((BuildingFolder() + "/Textures/").c_str()), &part);
        // The clock starts after Load, so only the FindEffect calls are timed.
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t bits = 0; bits < 256; ++bits)
            shader.FindEffect(shdQKBuildingKey::FromBits(bits));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // The objects in the view volume as their meshes' draws, sorted as CollectVisibleDraws sorts them; with the
    // extras the furniture objects, which give way to them, are not tested.
    void CollectDraws()
    {
        const qgEngineDx& engine = *qgEngineDx::Get();
        qmFrustum volume;
        secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
        m_Draws.clear();
        for (uint32_t o = 0; o < m_Scene.m_Objects.size(); ++o)
        {
            const std::vector<uint32_t>& meshes = m_Scene.m_Objects[o].m_Meshes;
            if (m_Extras != nullptr && !meshes.empty() && meshes[0] >= m_FirstFurniture)
                continue;
            // The object is tested as a whole: either all its meshes are drawn or none.
            if (volume.IsBoxVisible(m_Corners[o]))
                for (uint32_t m : meshes)
                    m_Draws.push_back({m, o});
        }
        // Draws of one mesh, and so of one shader, end up side by side. Pairs of mesh and object
        // (2,0), (1,5), (1,3) become (1,3), (1,5), (2,0), and the order is the same on every run.
        std::sort(m_Draws.begin(), m_Draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
            return a.m_Mesh < b.m_Mesh || (a.m_Mesh == b.m_Mesh && a.m_Object < b.m_Object);
        });
    }

    // Held by reference: the scene must outlive the viewer, and its objects and meshes must not be
    // added to or reordered, since the vectors below are matched to them by index.
    const Scene& m_Scene;
    bool m_Glow = false;
    bool m_Ready = false;
    std::vector<std::unique_ptr<shdStdmat>> m_Materials;
    std::vector<std::unique_ptr<qgTriMeshdata>> m_Data;
    // Declared after the materials and the mesh data whose addresses the shaders were given, so
    // the shaders are destroyed first.
    std::vector<std::unique_ptr<shdQKBuilding>> m_Shaders;
    std::vector<qmBox3f> m_Boxes;
    std::vector<qmOrientedBox> m_Corners;
    std::vector<MeshDraw> m_Draws;
    qgCamera m_Camera;
    lgtLightMdl m_Sun;
    qgRenderContext m_Context;
    uint32_t m_FirstFurniture = 0;
    std::unique_ptr<GameExtras> m_Extras;
};

// The game-shader mode on one device along the path, as the materials mode measures it; with a folder, the
// building materials written there for the peer; the 256 variants' compile time printed once per device.
template <class Figures>
Figures RunGameShaders(const Scene& scene, const char* device, uint32_t frames, const std::string& folder, bool glow,
                       bool all = false)
{
    Figures figures;
    // Written before the engine starts. A failure is only reported and the measurement goes on.
    if (!folder.empty() && !WriteBuildingMaterials(folder))
        std::printf("cannot write %s/materials.bin\n", folder.c_str());
        // The effects load from Data/Shader under the source folder, as beside the program.
#ifdef VH_SOURCE_DIR
    qkGetSearchFolders().push_back(qkString(VH_SOURCE_DIR));
#else
    qkGetSearchFolders().push_back(qkString("."));
#endif
    qgEngineDx* engine = StartEngine(device, 1024, 768);
    if (engine == nullptr)
    {
        // The search folder added above is taken off on this path too, so that a run for another
        // device does not find it twice.
        qkGetSearchFolders().pop_back();
        return figures;
    }
    {
        // The bank, the loader and the viewer live in this inner block so that they are gone
        // before the engine is destroyed below.
        shdFXBank bank(&engine->GetDevice());
        // With all, the sample meshes load through the engine's banks, the game loader among the shader bank's.
        const bool properties = all && qpPropertyManager::Get() == nullptr;
        // A property manager that already exists is left as it is, and the value types and shader
        // classes are not registered a second time.
        if (properties)
        {
            qpPropertyManager::Start(true)->RegisterValueTypes();
            shdQKShaderClassRegistration();
        }
        boost::shared_ptr<shdQKLoader> shared = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdQKLoader);
        shdQKLoader& loader = *shared;
        loader.GetSettings().m_ShadingLevel = 1;
        loader.GetSettings().m_GlowEnable = glow;
        if (all)
        {
            // The loader has to be in the engine's shader bank before the extras load their meshes
            // further down.
            shdBank::GetEngineBank()->AddLoader(shared);
            const float direction[3] = {0.4082f, 0.4082f, -0.8165f}, colour[3] = {1.0f, 1.0f, 1.0f},
                        ambient[3] = {0.25f, 0.25f, 0.25f};
            // The direction is the way the light travels, from the viewer's sun at (-4082, -4082,
            // 8165) towards the origin, scaled to length one. Change the two together, or
            // buildings and extras are lit from different sides.
            loader.SetSunLight(direction, colour, ambient);
        }
        GameShaderViewer viewer(scene, glow, all);
        // Extras that fail to load end the run here: no frame is drawn and m_Ran is not set.
        if (viewer.GetExtras() != nullptr && !viewer.GetExtras()->Load(BuildingFolder()))
            std::printf("%s: the game meshes were not all loaded\n", device);
        else if (viewer.IsReady())
        {
            if (viewer.GetExtras() != nullptr && !folder.empty() && !viewer.GetExtras()->Write(folder))
                std::printf("cannot write %s/game.bin\n", folder.c_str());
            if (viewer.GetExtras() != nullptr)
                std::printf("%s: %zu lamp posts, %zu bridges, %u people, %u cars through the game shaders\n", device,
                            viewer.GetExtras()->GetFurnitureCount(), viewer.GetExtras()->GetBridgeCount(), kGamePeople,
                            kGameCars);
            pfRenderDevice& dev = engine->GetDevice();
            std::vector<double> times;
            for (uint32_t f = 0; f < frames; ++f)
            {
                // A copy, so that it keeps the values from before the frame; the differences taken
                // after it are this frame's share of the running totals.
                const pfDeviceCounters before = dev.GetCounters();
                const auto start = std::chrono::steady_clock::now();
                // The path starts again when there are more frames than cameras: with 100 cameras,
                // frame 249 uses camera 49.
                viewer.Frame(scene.m_Path[f % scene.m_Path.size()]);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                const pfDeviceCounters& after = dev.GetCounters();
                figures.m_Draws += after.m_DrawCalls - before.m_DrawCalls;
                figures.m_Triangles += after.m_Primitives - before.m_Primitives;
                figures.m_States += after.m_StateChanges - before.m_StateChanges;
                figures.m_Worlds += after.m_WorldMatrixSets - before.m_WorldMatrixSets;
            }
            // The sums over all frames become averages per frame.
            const double n = double(frames);
            figures.m_Draws /= n;
            figures.m_Triangles /= n;
            figures.m_States /= n;
            figures.m_Worlds /= n;
            std::sort(times.begin(), times.end());
            auto at = [&times](double p) {
                // The nearest rank of the sorted times: of 200, the 0.50 point is index 100 and
                // the 0.99 point is index 197. The min keeps the rounding from passing the last
                // one.
                return times[std::min(times.size() - 1, size_t(p * double(times.size() - 1) + 0.5))];
            };
            figures.m_P50 = at(0.50);
            figures.m_P99 = at(0.99);
            figures.m_Max = times.back();
            // Set only on this path, so a caller can tell a measured run from one that stopped
            // early.
            figures.m_Ran = true;
            // Compiled after the frames, so the compile time is not among the frame times.
            std::printf("%s: the 256 variants of one building compile in %.1f ms\n", device,
                        viewer.CompileAllVariants());
        }
        else
            std::printf("%s: the building shaders were not made\n", device);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    // Takes off the last folder of the list, which must still be the one added at the start of
    // this run.
    qkGetSearchFolders().pop_back();
    return figures;
}

} // namespace rcCity
