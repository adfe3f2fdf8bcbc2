// renderCityScene: the generated city of the city frame benchmark (buildings and street furniture in the sector
// graph of a flat 24-patch map, ground carpets under buildings through the carpet drawer, billboards at the plots'
// corners through the billboard control), its camera path, and the folder that hands the same scene to the plain
// GL peer.
#pragma once

#include "P3f.h"
#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "pfEffect.h"
#include "pfEffectFile.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "qgBillboardCtrl.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "scaCarpetDraw.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaCarpetTileBuffers.h"
#include "secEFireSystemType.h"
#include "secFireParticleController.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActionCtrl.h"
#include "sgBillboard.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "shdFXCarpet.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rcCity {

// The map: 24 patches of 8 cells of 800 units a side, flat at the sector graph's ground height.
constexpr float kMapSize = 24.0f * 8.0f * 800.0f;
constexpr float kGround = 3750.0f;
constexpr uint32_t kFrames = 600;

// A city size: its name, buildings, pieces of street furniture, ground carpets (one under each of the first
// buildings) and billboards (four at the corners of each of the first buildings' plots).
struct Size
{
    const char* m_Name;
    uint32_t m_Buildings;
    uint32_t m_Furniture;
    uint32_t m_Carpets;
    uint32_t m_Billboards;
};
constexpr Size kSizes[] = {{"S", 500, 1500, 400, 2000}, {"M", 2000, 6000, 1600, 8000}, {"L", 5000, 15000, 4000, 20000}};
// The billboards' textures (plain ones of 16 x 16 until the scene's materials exist), their half width and height
// (upright quads facing south, as tree impostors placed without a camera), in the blended billboard pass.
constexpr uint32_t kBillboardTextures = 8;
constexpr float kBillboardHalfWidth = 150.0f, kBillboardHalfHeight = 300.0f;
// The carpet drawer's cells of 64 terrain cells: the 192 x 192 cells of the map give 3 x 3.
constexpr float kCarpetCellSpan = 64.0f * 800.0f;

// One mesh of the scene: vertices (position and colour) and the triangles' 16-bit indices.
struct Mesh
{
    std::vector<sgMesh::Vertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

// A billboard at a building's plot: its centre in the world and its texture.
struct Billboard
{
    P3f m_Centre;
    uint32_t m_Texture;
};

// One placed object: where it stands, the meshes it draws (indices into the scene's meshes) and the billboards it
// holds.
struct Object
{
    P3f m_Position;
    std::vector<uint32_t> m_Meshes;
    std::vector<Billboard> m_Billboards;
};

// A ground carpet under a building: the rectangle's centre, half sides and ground type.
struct Carpet
{
    float m_X, m_Y, m_Half;
    int32_t m_Type;
};

// The scene as both programs draw it: the meshes, the objects, the carpets and, per frame, the camera.
struct Scene
{
    std::vector<Mesh> m_Meshes;
    std::vector<Object> m_Objects;
    std::vector<Carpet> m_Carpets;
    struct Camera
    {
        P3f m_Eye, m_Target;
        float m_Fov;
    };
    std::vector<Camera> m_Path;
};

// Appends an axis-aligned box from low to high, its top face in its own colour.
inline void AddBox(Mesh& mesh, P3f low, P3f high, uint32_t sides, uint32_t top)
{
    const uint16_t base = uint16_t(mesh.m_Vertices.size());
    const float x[2] = {low.x, high.x}, y[2] = {low.y, high.y}, z[2] = {low.z, high.z};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                mesh.m_Vertices.push_back({x[i], y[j ^ i], z[k], k == 1 ? top : sides});
    // Corners 0-3 at the bottom, 4-7 at the top, counter-clockwise seen from above.
    const uint16_t faces[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    for (uint16_t f : faces)
        mesh.m_Indices.push_back(uint16_t(base + f));
}

// The fixed sequence every city is laid out with (a linear congruential generator).
struct Random
{
    uint32_t m_State = 20260101u;
    float Next(float range)
    {
        m_State = m_State * 214013u + 2531011u;
        return float((m_State >> 16) & 0x7FFF) / 32767.0f * range;
    }
};

// The meshes: eight building designs, each a body box and a level mesh of floor bands sized like the sample
// houses and shops (footprints of 1,000 to 1,600 units, 900 to 3,600 high), and three pieces of furniture.
inline void MakeMeshes(Scene& scene, uint32_t& designs)
{
    Random random;
    random.m_State = 77u;
    designs = 8;
    for (uint32_t d = 0; d < designs; ++d)
    {
        const float w = 1000.0f + random.Next(600.0f), l = 1000.0f + random.Next(600.0f);
        const float h = 900.0f + random.Next(2700.0f);
        const uint32_t wall = 0xFF000000u | (0x90 + d * 9) << 16 | (0x70 + d * 7) << 8 | 0x50;
        Mesh body;
        AddBox(body, P3f(-w / 2, -l / 2, 0), P3f(w / 2, l / 2, h), wall, 0xFF803020u + d * 0x0A0A00u);
        scene.m_Meshes.push_back(body);
        Mesh levels;
        const uint32_t floors = 2 + d % 4;
        for (uint32_t f = 0; f < floors; ++f)
        {
            const float z = h * float(f + 1) / float(floors + 1);
            AddBox(levels, P3f(-w / 2 - 30, -l / 2 - 30, z - 40), P3f(w / 2 + 30, l / 2 + 30, z + 40), 0xFFD8D0C0u,
                   0xFFE0D8C8u);
        }
        scene.m_Meshes.push_back(levels);
    }
    // A lamp post (post and head), a bench and a bollard.
    Mesh lamp;
    AddBox(lamp, P3f(-15, -15, 0), P3f(15, 15, 400), 0xFF303030u, 0xFF303030u);
    AddBox(lamp, P3f(-40, -40, 400), P3f(40, 40, 440), 0xFFFFF0A0u, 0xFFFFF0A0u);
    scene.m_Meshes.push_back(lamp);
    Mesh bench;
    AddBox(bench, P3f(-90, -25, 40), P3f(90, 25, 60), 0xFF6A4A2Au, 0xFF7A5A3Au);
    scene.m_Meshes.push_back(bench);
    Mesh bollard;
    AddBox(bollard, P3f(-12, -12, 0), P3f(12, 12, 90), 0xFF505060u, 0xFF707080u);
    scene.m_Meshes.push_back(bollard);
}

// Lays out a city of the size: plots of 1,800 units in blocks of 6 x 6 between streets, taken from the map's
// middle outwards; the furniture along both kerbs of the streets, nearest the middle first; whole, with a carpet
// of 1,700 units a side under each of the first buildings (the ground types in turn) and a billboard at each
// corner of the first buildings' plots (the textures in turn).
inline Scene MakeScene(const Size& size, bool whole = false)
{
    Scene scene;
    uint32_t designs = 0;
    MakeMeshes(scene, designs);
    Random random;
    const float centre = kMapSize / 2, plot = 1800.0f, block = 7 * plot;
    struct Place
    {
        float m_X, m_Y, m_Distance;
    };
    std::vector<Place> plots, kerbs;
    for (float y = plot; y < kMapSize - plot; y += plot)
        for (float x = plot; x < kMapSize - plot; x += plot)
        {
            const bool street = std::fmod(x, block) < 1.0f || std::fmod(y, block) < 1.0f;
            const float d = std::hypot(x - centre, y - centre);
            if (!street)
                plots.push_back({x, y, d});
            else
                for (int k = 0; k < 8; ++k)
                {
                    const float along = plot * 0.25f * float(k / 2), side = k % 2 == 0 ? 700.0f : -700.0f;
                    const bool rowStreet = std::fmod(y, block) < 1.0f;
                    const float kx = rowStreet ? x + along : x + side, ky = rowStreet ? y + side : y + along;
                    kerbs.push_back({kx, ky, std::hypot(kx - centre, ky - centre)});
                }
        }
    auto nearer = [](const Place& a, const Place& b) {
        return a.m_Distance < b.m_Distance || (a.m_Distance == b.m_Distance && (a.m_Y < b.m_Y || a.m_X < b.m_X));
    };
    std::stable_sort(plots.begin(), plots.end(), nearer);
    std::stable_sort(kerbs.begin(), kerbs.end(), nearer);
    for (uint32_t i = 0; i < size.m_Buildings && i < plots.size(); ++i)
    {
        const uint32_t d = uint32_t(random.Next(float(designs) - 0.01f));
        scene.m_Objects.push_back({P3f(plots[i].m_X, plots[i].m_Y, kGround), {2 * d, 2 * d + 1}, {}});
        if (whole && i < size.m_Carpets)
            scene.m_Carpets.push_back({plots[i].m_X, plots[i].m_Y, 850.0f, int32_t(i % 18)});
        for (uint32_t k = 0; whole && k < 4 && 4 * i + k < size.m_Billboards; ++k)
        {
            const float dx = k % 2 == 0 ? -820.0f : 820.0f, dy = k < 2 ? -820.0f : 820.0f;
            scene.m_Objects.back().m_Billboards.push_back(
                {P3f(plots[i].m_X + dx, plots[i].m_Y + dy, kGround + kBillboardHalfHeight),
                 (4 * i + k) % kBillboardTextures});
        }
    }
    for (uint32_t i = 0; i < size.m_Furniture && i < kerbs.size(); ++i)
        scene.m_Objects.push_back({P3f(kerbs[i].m_X, kerbs[i].m_Y, kGround), {2 * designs + i % 3}, {}});

    // The camera path: 200 frames of the street camera along the main street, 200 of the game camera circling
    // the middle, 200 of the overview rising over the whole city.
    const float reach = std::sqrt(float(size.m_Buildings)) * plot * 0.6f;
    const float street = std::round(centre / block) * block;
    for (uint32_t f = 0; f < kFrames; ++f)
    {
        const float t = float(f % 200) / 200.0f;
        Scene::Camera camera{};
        if (f < 200)
        {
            const float x = centre - reach + 2.0f * reach * t, y = street - 350.0f;
            camera = {P3f(x, y, kGround + 250.0f), P3f(x + 3000.0f, y + 200.0f * std::sin(t * 6.0f), kGround + 200.0f),
                      1.0f};
        }
        else if (f < 400)
        {
            const float a = t * 6.2831853f;
            camera = {P3f(centre + 9000.0f * std::cos(a), centre + 9000.0f * std::sin(a), kGround + 7000.0f),
                      P3f(centre, centre, kGround), 0.9f};
        }
        else
            camera = {P3f(centre - reach * 0.2f, centre - reach * (1.0f + t), kGround + reach * (0.8f + t)),
                      P3f(centre, centre, kGround), 0.8f};
        scene.m_Path.push_back(camera);
    }
    return scene;
}

// Builds the scene's objects into the sector graph: one sector graphic an object, holding one mesh node a
// mesh and one billboard node a billboard (in the textures given), inserted into the module's quad tree. Answers
// how many objects the tree took; with a list, each object's graphic goes to it.
inline uint32_t BuildIntoGraph(const Scene& scene, secGraphModule& module,
                               const std::vector<boost::shared_ptr<qgTextureDx>>& textures = {},
                               std::vector<secGraphicVH*>* graphics = nullptr)
{
    uint32_t inserted = 0;
    // The billboard batches learn how many billboards of each texture the city holds, as a scene's loader tells
    // them, so that the ones coming into view later along the path find room in the buffers.
    if (!textures.empty())
    {
        std::vector<uint32_t> counts(textures.size(), 0);
        for (const Object& object : scene.m_Objects)
            for (const Billboard& billboard : object.m_Billboards)
                ++counts[billboard.m_Texture % textures.size()];
        for (size_t t = 0; t < textures.size(); ++t)
            if (counts[t] != 0)
                qgBillboardCtrl::GetInstance()->Reserve(2, textures[t], counts[t]);
    }
    for (const Object& object : scene.m_Objects)
    {
        secGraphicVH* graphic = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        graphic->SetLocalPosition(object.m_Position.x, object.m_Position.y, object.m_Position.z);
        if (graphics != nullptr)
            graphics->push_back(graphic);
        float radius = 0.0f, top = 0.0f;
        for (uint32_t m : object.m_Meshes)
        {
            const Mesh& mesh = scene.m_Meshes[m];
            sgMesh* node = qkNEW(sgNode::s_MemCategory, sgMesh);
            node->SetGeometry(mesh.m_Vertices.data(), uint32_t(mesh.m_Vertices.size()), mesh.m_Indices.data(),
                              uint32_t(mesh.m_Indices.size()));
            node->SetFather(graphic);
            const qmSphere& sphere = node->GetBoundingSphere();
            radius = std::max(radius, std::hypot(sphere.m_Center.x, sphere.m_Center.y) + sphere.m_Radius);
            top = std::max(top, sphere.m_Center.z + sphere.m_Radius);
        }
        for (const Billboard& billboard : object.m_Billboards)
        {
            if (textures.empty())
                break;
            sgBillboard* node = qkNEW(sgNode::s_MemCategory, sgBillboard);
            node->m_ShaderKind = 2;
            node->m_Texture = textures[billboard.m_Texture % textures.size()];
            node->m_Centre = billboard.m_Centre;
            node->m_Right = P3f(kBillboardHalfWidth, 0.0f, 0.0f);
            node->m_Up = P3f(0.0f, 0.0f, kBillboardHalfHeight);
            node->SetFather(graphic);
            const float dx = billboard.m_Centre.x - object.m_Position.x,
                        dy = billboard.m_Centre.y - object.m_Position.y;
            radius = std::max(radius, std::hypot(dx, dy) + kBillboardHalfWidth);
            top = std::max(top, 2.0f * kBillboardHalfHeight);
        }
        graphic->SetBoundingSphere(0.0f, 0.0f, top * 0.5f, std::max(radius, top * 0.5f));
        inserted += module.InsertInQuadTree(graphic) ? 1u : 0u;
    }
    return inserted;
}

// The camera of a frame of the path at the aspect given.
inline void SetCamera(qgCamera& camera, const Scene::Camera& frame, float aspect)
{
    camera.m_Eye = frame.m_Eye;
    camera.m_Target = frame.m_Target;
    camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    camera.m_Fov = frame.m_Fov;
    camera.m_Aspect = aspect;
    camera.m_Near = 50.0f;
    camera.m_Far = 250000.0f;
    camera.m_Ortho = false;
    camera.UpdateMatrices();
}

// One draw of the viewers that draw the meshes alone: a mesh of an object.
struct MeshDraw
{
    uint32_t m_Mesh, m_Object;
};

// The objects whose box is in the engine's current view volume, as their meshes' draws sorted by mesh, then by
// object (the order gl_peer draws them in).
inline void CollectVisibleDraws(const Scene& scene, const std::vector<qmBox3f>& boxes, std::vector<MeshDraw>& draws)
{
    const qgEngineDx& engine = *qgEngineDx::Get();
    qmFrustum volume;
    secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
    draws.clear();
    for (uint32_t o = 0; o < scene.m_Objects.size(); ++o)
        if (volume.IsAxisBoxVisible(boxes[o]))
            for (uint32_t m : scene.m_Objects[o].m_Meshes)
                draws.push_back({m, o});
    std::sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.m_Mesh < b.m_Mesh || (a.m_Mesh == b.m_Mesh && a.m_Object < b.m_Object);
    });
}

// The folder the peer reads: "city.bin" holds the magic "VHRC", version 1, the back buffer's size, the meshes
// (vertex and index counts, vertices of 16 bytes, 16-bit indices), the objects (position, mesh count, mesh
// indices), the frames (view and projection, row vectors, depth 0 to 1, and the eye) and the billboards.
inline bool WriteFolder(const Scene& scene, const std::string& folder, uint32_t width, uint32_t height)
{
    std::FILE* file = std::fopen((folder + "/city.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    auto put = [file](const void* bytes, size_t n) { std::fwrite(bytes, 1, n, file); };
    auto put32 = [&put](uint32_t v) { put(&v, 4); };
    put("VHRC", 4);
    put32(1);
    put32(width);
    put32(height);
    put32(uint32_t(scene.m_Meshes.size()));
    for (const Mesh& mesh : scene.m_Meshes)
    {
        put32(uint32_t(mesh.m_Vertices.size()));
        put32(uint32_t(mesh.m_Indices.size()));
        put(mesh.m_Vertices.data(), mesh.m_Vertices.size() * sizeof(sgMesh::Vertex));
        put(mesh.m_Indices.data(), mesh.m_Indices.size() * 2);
    }
    put32(uint32_t(scene.m_Objects.size()));
    for (const Object& object : scene.m_Objects)
    {
        put(&object.m_Position, 12);
        put32(uint32_t(object.m_Meshes.size()));
        for (uint32_t m : object.m_Meshes)
            put32(m);
    }
    put32(uint32_t(scene.m_Path.size()));
    qgCamera camera;
    for (const Scene::Camera& frame : scene.m_Path)
    {
        SetCamera(camera, frame, float(width) / float(height));
        put(camera.m_View.GetElements(), 64);
        put(camera.m_Projection.GetElements(), 64);
        put(&frame.m_Eye, 12);
    }
    // After the frames, in a city with billboards: their texture count, half width and height, then each
    // object's billboards (a count, then the centre and texture of each).
    const bool billboards = std::any_of(scene.m_Objects.begin(), scene.m_Objects.end(),
                                        [](const Object& object) { return !object.m_Billboards.empty(); });
    if (billboards)
    {
        put32(kBillboardTextures);
        put(&kBillboardHalfWidth, 4);
        put(&kBillboardHalfHeight, 4);
        for (const Object& object : scene.m_Objects)
        {
            put32(uint32_t(object.m_Billboards.size()));
            for (const Billboard& billboard : object.m_Billboards)
            {
                put(&billboard.m_Centre, 12);
                put32(billboard.m_Texture);
            }
        }
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// "carpets.bin" of the folder: the magic "VHCP", version 1; the carpet program's vertex and fragment sources as
// the GL device compiles them (the effect's technique and definitions); its uniforms after a frame (name, float
// count, stage, the floats); then the drawer's draws in its order, tile by tile and cell by cell: the cell's
// column and row, the vertex and index counts, the index size, the position stream (24 bytes a vertex), the value
// stream (4 bytes a vertex) and the indices.
inline bool WriteCarpets(const scaCarpetDraw& draw, const std::string& folder)
{
    const shdFXCarpet* carpet = draw.GetEffect();
    pfEffect* effect = carpet != nullptr ? carpet->GetEffect() : nullptr;
    pfRenderProgram* program = effect != nullptr ? effect->GetProgram(effect->GetCurrentTechnique(), 0) : nullptr;
    if (program == nullptr)
        return false;
    const char* name = effect->GetTechniqueName(effect->GetCurrentTechnique());
    const pfEffectPass* pass = nullptr;
    for (const pfEffectTechnique& technique : effect->GetFile().GetTechniques())
        if (name != nullptr && technique.m_Name == name && !technique.m_Passes.empty())
            pass = &technique.m_Passes[0];
    if (pass == nullptr)
        return false;
    std::vector<pfEffectDefine> defines;
    for (const shdFXDefines::Define* d = carpet->GetDefines().GetDefines(); d->first != nullptr; ++d)
        defines.push_back({d->first, d->second});
    defines.push_back({});
    std::FILE* file = std::fopen((folder + "/carpets.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    auto put = [file](const void* bytes, size_t n) { std::fwrite(bytes, 1, n, file); };
    auto put32 = [&put](uint32_t v) { put(&v, 4); };
    auto putText = [&](const std::string& text) {
        put32(uint32_t(text.size()));
        put(text.data(), text.size());
    };
    put("VHCP", 4);
    put32(2);
    putText(effect->GetFile().BuildStage(*pass, true, defines.data()));
    putText(effect->GetFile().BuildStage(*pass, false, defines.data()));
    put32(program->GetUniformCount());
    for (uint32_t i = 0; i < program->GetUniformCount(); ++i)
    {
        const pfProgramUniform& u = program->GetUniformDesc(i);
        const float* v = program->GetUniform(i);
        putText(u.m_Name);
        put32(v != nullptr ? u.m_Floats : 0u);
        put32(u.m_Stage);
        if (v != nullptr)
            put(v, size_t(u.m_Floats) * 4);
    }
    uint32_t count = 0;
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
        for (uint32_t c = 0; c < draw.GetCellCount(); ++c)
        {
            const scaCarpetTileBuffers* b = draw.GetCell(c)->GetTile(tile);
            count += b != nullptr && b->m_VertexCount != 0 && b->m_IndexCount != 0 ? 1u : 0u;
        }
    put32(count);
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
        for (uint32_t c = 0; c < draw.GetCellCount(); ++c)
        {
            const scaCarpetTileBuffers* b = draw.GetCell(c)->GetTile(tile);
            if (b == nullptr || b->m_VertexCount == 0 || b->m_IndexCount == 0)
                continue;
            put32(c % uint32_t(draw.GetCellsX()));
            put32(c / uint32_t(draw.GetCellsX()));
            put32(b->m_VertexCount);
            put32(b->m_IndexCount);
            const uint32_t size = b->m_Indices->GetIndexSize();
            put32(size);
            const std::pair<pfRenderBuffer*, size_t> streams[3] = {
                {b->m_Positions->GetDeviceBuffer(), size_t(b->m_VertexCount) * 24},
                {b->m_Values->GetDeviceBuffer(), size_t(b->m_VertexCount) * 4},
                {b->m_Indices->GetDeviceBuffer(), size_t(b->m_IndexCount) * size}};
            for (const auto& [buffer, bytes] : streams)
            {
                void* data = nullptr;
                if (buffer == nullptr || buffer->Lock(0, 0, data, 0x10) != pfD3D_OK)
                {
                    std::fclose(file);
                    return false;
                }
                put(data, bytes);
                buffer->Unlock();
            }
        }
    // Version 2: the drawer's cells across and, for each cell, the cells its carpets also cover: a visible cell
    // has the drawer draw those too, so that a carpet across a cell border is drawn whole.
    put32(uint32_t(draw.GetCellsX()));
    put32(draw.GetCellCount());
    for (uint32_t c = 0; c < draw.GetCellCount(); ++c)
    {
        std::vector<uint32_t> forced;
        for (const scaCarpet* carpet : draw.GetCell(c)->m_Overlap)
            for (uint32_t index : carpet->GetDrawCells())
                if (index != c && std::find(forced.begin(), forced.end(), index) == forced.end())
                    forced.push_back(index);
        put32(uint32_t(forced.size()));
        for (uint32_t index : forced)
            put32(index);
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// The memory manager's allocations so far, summed over its heaps (a heap serving several categories counted once).
inline uint64_t CountAllocations()
{
    const qkMem* mem = qkMem::Get();
    if (mem == nullptr)
        return 0;
    std::vector<const qkMemAllocator*> seen;
    uint64_t sum = 0;
    for (uint32_t c = 0; c < qkMEM_CATEGORY_COUNT; ++c)
    {
        const qkMemAllocator* heap = mem->GetHeap(c);
        if (heap == nullptr || std::find(seen.begin(), seen.end(), heap) != seen.end())
            continue;
        seen.push_back(heap);
        sum += heap->GetStats().m_AllocCount;
    }
    return sum;
}

// Starts the engine on the device named ("gl" through EGL without a window unless windowed, or "null") with a
// back buffer of the size; null when that device cannot be had.
inline qgEngineDx* StartEngine(const char* device, uint32_t width, uint32_t height, bool windowed = false)
{
    setenv("VH_RENDER", device, 1);
    if (!windowed)
        setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr)
        return nullptr;
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(width), int32_t(height));
    engine->SetFullScreenSize(int32_t(width), int32_t(height));
    if (std::string(device) == "null")
        engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != device)
    {
        qgEngineDx::Destroy();
        return nullptr;
    }
    return engine;
}

// Where a frame's time went, in milliseconds: the culling walk, the depth sort and the draws of the sector graph
// (the state cache and the emulated fixed function inside them), and the scene's end with the wait for the device.
struct Split
{
    double m_Cull = 0.0, m_Draw = 0.0, m_Carpets = 0.0, m_Finish = 0.0;
    // The burning buildings' fires and smokes stepped (their draws are in the graph's).
    double m_Fires = 0.0;
    // The draws of the graph (meshes and billboards) and of the carpets.
    uint64_t m_GraphDraws = 0, m_CarpetDraws = 0;
};

// The city in the sector graph of a running sector controller, drawn frame by frame on the engine's device
// along the camera path, as the graph module draws its main pass.
class Viewer
{
public:
    // Builds the scene into the graph and becomes the current camera; the engine must be running. The scene's
    // carpets go to a carpet manager over a terrain of the map's size, drawn with the carpet effect of the file
    // named (none without one). With fires, that many buildings spread over the city burn: each holds a fire and a
    // smoke of the sector controller's fire particles, read from the particle folder named.
    explicit Viewer(const Scene& scene, const std::string& carpetEffect = std::string(), uint32_t fires = 0,
                    const std::string& particles = std::string())
        : m_CameraModule(&m_General), m_KeptCamera(secGetGeneralHooks().m_GetCurrentCamera),
          m_KeptPatchVisible(scaGetCarpetHooks().m_IsTerrainPatchVisible)
    {
        m_Controller.Ignite("");
        m_Module = GetSecGraphModule();
        const bool billboards = std::any_of(scene.m_Objects.begin(), scene.m_Objects.end(),
                                            [](const Object& object) { return !object.m_Billboards.empty(); });
        // Every pass of the graph draws the billboards, as the composition root registers it for the game.
        if (billboards)
            sgGraphEngine::AddPassSteps(qgBillboardCtrl::OpenPass, qgBillboardCtrl::ClosePass);
        for (uint32_t t = 0; billboards && t < kBillboardTextures; ++t)
        {
            m_Textures.push_back(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "billboard"));
            m_Textures.back()->Create(16, 16, 10, 1, false);
        }
        std::vector<secGraphicVH*> graphics;
        m_Inserted = BuildIntoGraph(scene, *m_Module, m_Textures, &graphics);
        if (fires != 0)
            MakeFires(scene, graphics, fires, particles);
        s_Camera = &m_Camera;
        secGetGeneralHooks().m_GetCurrentCamera = []() -> qgCamera* { return s_Camera; };
        if (!scene.m_Carpets.empty() && !carpetEffect.empty())
            MakeCarpets(scene, carpetEffect);
    }
    ~Viewer()
    {
        if (m_MadeFiles)
            cVirtualTable::Destroy();
        if (m_Carpets != nullptr)
        {
            m_Carpets->Shutdown();
            m_Carpets.reset();
        }
        scaGetCarpetHooks().m_IsTerrainPatchVisible = m_KeptPatchVisible;
        s_Volume = nullptr;
        secGetGeneralHooks().m_GetCurrentCamera = m_KeptCamera;
        s_Camera = nullptr;
        m_Controller.Shutdown();
    }

    // The carpet drawer, null without carpets.
    scaCarpetDraw* GetCarpetDraw() const { return m_Carpets != nullptr ? m_Carpets->GetDraw() : nullptr; }

    // A carpet draw cell seen in the frame's view volume: its box from the ground to a little above.
    static bool IsCarpetCellVisible(int32_t column, int32_t row)
    {
        if (s_Volume == nullptr)
            return false;
        const qmBox3f box(P3f(float(column) * kCarpetCellSpan, float(row) * kCarpetCellSpan, kGround - 100.0f),
                          P3f(float(column + 1) * kCarpetCellSpan, float(row + 1) * kCarpetCellSpan, kGround + 100.0f));
        return s_Volume->IsAxisBoxVisible(box);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    uint32_t GetInserted() const { return m_Inserted; }
    // The fire and smoke nodes lent to the burning buildings.
    uint32_t GetFireNodes() const { return m_FireNodes; }
    // Those nodes, each with 0 for a fire and 1 for a smoke.
    const std::vector<std::pair<sgPCloud*, uint32_t>>& GetFireClouds() const { return m_FireClouds; }

    // One frame: clear, the scene with the graph's main pass seen from the frame's camera, its end, present and
    // the wait for the device (so that a frame's time is the device's too).
    void Frame(const Scene::Camera& frame, Split* split)
    {
        using Clock = std::chrono::steady_clock;
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        m_Camera.Activate();
        m_CameraModule.SetCurrentCameraPosition(frame.m_Eye);
        const Clock::time_point start = Clock::now();
        // The fires advance by a 60-Hz frame of the game clock, as the fire controller's step does.
        if (m_FireNodes != 0)
        {
            m_FireTime += 16;
            if (secFireParticleController* controller = GetSecFireParticleController())
                controller->Advance(16, m_FireTime);
        }
        const Clock::time_point stepped = Clock::now();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        // The graph module's main pass, step by step: its camera and view volume, the cull into the engine's
        // priority list, then the draws of the list in the engine's render passes.
        m_Module->SetLodCamera(secLodCamera::MODE_ORDINARY, &m_Camera);
        qgRenderContext& context = m_Module->GetRenderContext();
        context.m_Eye = frame.m_Eye;
        sgGraphEngine& graph = *m_Module->GetGraphEngine();
        qmFrustum volume;
        secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
        graph.SetViewVolume(volume);
        graph.FrustumCull(volume, nullptr);
        const Clock::time_point culled = Clock::now();
        const uint64_t drawsBefore = device.GetCounters().m_DrawCalls;
        graph.Render(context, nullptr);
        const uint64_t drawsAfter = device.GetCounters().m_DrawCalls;
        const Clock::time_point drawn = Clock::now();
        // The carpets after the buildings, as the carpet manager's render step draws them in the world's frame.
        if (scaCarpetDraw* carpets = GetCarpetDraw())
        {
            s_Volume = &volume;
            carpets->Render(&context);
            s_Volume = nullptr;
        }
        const Clock::time_point carpeted = Clock::now();
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
        const Clock::time_point finished = Clock::now();
        if (split != nullptr)
        {
            split->m_Fires = std::chrono::duration<double, std::milli>(stepped - start).count();
            split->m_Cull = std::chrono::duration<double, std::milli>(culled - stepped).count();
            split->m_Draw = std::chrono::duration<double, std::milli>(drawn - culled).count();
            split->m_Carpets = std::chrono::duration<double, std::milli>(carpeted - drawn).count();
            split->m_Finish = std::chrono::duration<double, std::milli>(finished - carpeted).count();
            split->m_GraphDraws = drawsAfter - drawsBefore;
            split->m_CarpetDraws = device.GetCounters().m_DrawCalls - drawsAfter;
        }
    }

private:
    // Every n-th building burns (n the buildings over the fires): a fire and a smoke lent by the fire controller,
    // hung under the building's graphic and sized to its box at full intensity.
    void MakeFires(const Scene& scene, const std::vector<secGraphicVH*>& graphics, uint32_t fires,
                   const std::string& particles)
    {
        secFireParticleController* controller = GetSecFireParticleController();
        if (controller == nullptr || graphics.size() != scene.m_Objects.size())
            return;
        if (cVirtualTable::Get() == nullptr)
        {
            cVirtualTable::Create()->AddFolder(qkString(particles.c_str()));
            m_MadeFiles = true;
        }
        uint32_t buildings = 0;
        while (buildings < scene.m_Objects.size() && scene.m_Objects[buildings].m_Meshes.size() == 2)
            ++buildings;
        const uint32_t stride = std::max(1u, buildings / fires);
        for (uint32_t i = 0; i < fires && i * stride < buildings; ++i)
        {
            const Object& object = scene.m_Objects[i * stride];
            P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
            for (uint32_t m : object.m_Meshes)
                for (const sgMesh::Vertex& v : scene.m_Meshes[m].m_Vertices)
                {
                    low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
                    high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
                }
            for (uint32_t type : {uint32_t(secEFireSystemType_FIRE), uint32_t(secEFireSystemType_SMOKE)})
            {
                sgPCloud* node = controller->GetParticle(type);
                if (node == nullptr)
                    continue;
                node->SetFather(graphics[i * stride]);
                controller->UpdateParticle(node, low, high, object.m_Position, 1.0f);
                m_FireClouds.emplace_back(node, type == uint32_t(secEFireSystemType_FIRE) ? 0u : 1u);
                ++m_FireNodes;
            }
        }
    }

    // The terrain of the map's size the carpet drawer takes its cells from, the manager with the scene's carpets
    // (one under a building each, 2 units over the ground) and the effect loaded from the file.
    void MakeCarpets(const Scene& scene, const std::string& effect)
    {
        m_Terrain = std::make_unique<tcTerrainController>();
        tcMapDimensions dimensions = m_Terrain->GetDimensions();
        dimensions.m_CellsX = dimensions.m_CellsY = uint32_t(kMapSize / 800.0f);
        dimensions.m_CellSize = 800.0f;
        m_Terrain->SetMapDimensions(dimensions);
        m_Carpets = std::make_unique<scaCarpetManager>(&m_CarpetSectors);
        m_Carpets->Ignite("");
        m_Carpets->PostIgnite();
        for (const Carpet& carpet : scene.m_Carpets)
        {
            scaCarpetRect rect;
            const float x = carpet.m_X, y = carpet.m_Y, h = carpet.m_Half, z = kGround + 2.0f;
            rect.m_Corners[0] = P3f(x - h, y - h, z);
            rect.m_Corners[1] = P3f(x - h, y + h, z);
            rect.m_Corners[2] = P3f(x + h, y + h, z);
            rect.m_Corners[3] = P3f(x + h, y - h, z);
            rect.m_Type = carpet.m_Type;
            m_Carpets->AddEntityCarpet(rect, nullptr);
        }
        scaCarpetDraw& draw = *m_Carpets->GetDraw();
        if (draw.GetEffect() != nullptr)
            draw.GetEffect()->LoadEffect(effect.c_str());
        draw.RebuildDirty();
        scaGetCarpetHooks().m_IsTerrainPatchVisible = &IsCarpetCellVisible;
    }

    static inline qgCamera* s_Camera = nullptr;
    static inline const qmFrustum* s_Volume = nullptr;
    secSectorController m_Controller;
    wdControllerBase m_General;
    genCameraModule m_CameraModule;
    secGraphModule* m_Module = nullptr;
    qgCamera m_Camera;
    decltype(secGetGeneralHooks().m_GetCurrentCamera) m_KeptCamera;
    uint32_t m_Inserted = 0;
    std::vector<boost::shared_ptr<qgTextureDx>> m_Textures;
    decltype(scaGetCarpetHooks().m_IsTerrainPatchVisible) m_KeptPatchVisible;
    std::unique_ptr<tcTerrainController> m_Terrain;
    wdControllerBase m_CarpetSectors;
    std::unique_ptr<scaCarpetManager> m_Carpets;
    bool m_MadeFiles = false;
    uint32_t m_FireNodes = 0;
    std::vector<std::pair<sgPCloud*, uint32_t>> m_FireClouds;
    int64_t m_FireTime = 0;
};

} // namespace rcCity
