// renderCityGameExtras: what the city frame benchmark's game-shader mode "all" adds to the buildings: the street
// furniture as lamp posts queued ten to a batch, bridges over the streets, 300 people skinned on the card and 200
// cars drawn as one instance list, all from the sample meshes through the engine's mesh bank.
#pragma once

#include "mshBank.h"
#include "mshLoadParams.h"
#include "mshMesh.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qkVector.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qmOrientedBox.h"
#include "renderCityScene.h"
#include "secFrustumTest.h"
#include "shdQKLoader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace rcCity {

constexpr uint32_t kGamePeople = 300;
constexpr uint32_t kGameCars = 200;
constexpr uint32_t kGameBridgesPer = 100; // one bridge a hundred buildings

// A placed piece: its world matrix (scaled from the sample's size to the city's) and its box in the world, with
// the box's corners, found once (the pieces stand still), for the view volume's test.
struct GamePiece
{
    qmMatrix m_World;
    qmBox3f m_Box;
    qmOrientedBox m_Corners{qmBox3f(), qmMatrix(true)};
};

// The pieces of the mode, placed from the scene's furniture (which they replace), and their meshes.
class GameExtras
{
public:
    // The furniture objects are those whose first mesh is at or above firstFurnitureMesh.
    GameExtras(const Scene& scene, uint32_t firstFurnitureMesh, uint32_t buildings)
    {
        std::vector<P3f> kerbs;
        for (const Object& object : scene.m_Objects)
            if (!object.m_Meshes.empty() && object.m_Meshes[0] >= firstFurnitureMesh)
                kerbs.push_back(object.m_Position);
        for (size_t i = 0; i < kerbs.size(); ++i)
            m_Furniture.push_back(Place(kerbs[i], P3f(14.0f, 14.0f, 14.0f), P3f(-1, -3, 0), P3f(1, 1, 30)));
        for (uint32_t i = 0; i < kGamePeople && !kerbs.empty(); ++i)
        {
            const P3f at = kerbs[(size_t(i) * 7) % kerbs.size()] + P3f(60.0f, 40.0f, 0.0f);
            const bool tall = i % 2 == 0;
            (tall ? m_TallPeople : m_SmallPeople)
                .push_back(tall ? Place(at, P3f(1, 1, 1), P3f(-2, -2, 0), P3f(2, 2, 180))
                                : Place(at, P3f(4.5f, 4.5f, 4.5f), P3f(-2, -2, 0), P3f(2, 2, 40)));
        }
        // The cars on the street beside the kerbs, towards the road's middle.
        for (uint32_t i = 0; i < kGameCars && !kerbs.empty(); ++i)
        {
            const P3f at = kerbs[(size_t(i) * 13 + 3) % kerbs.size()] + P3f(250.0f, 250.0f, 0.0f);
            m_Cars.push_back(Place(at, P3f(20, 20, 20), P3f(-10, -4, 1), P3f(10.5f, 4, 7)));
        }
        for (uint32_t i = 0; i * kGameBridgesPer < buildings && !kerbs.empty(); ++i)
        {
            const P3f at = kerbs[(size_t(i) * 31 + 5) % kerbs.size()] + P3f(0.0f, 0.0f, 500.0f);
            m_Bridges.push_back(Place(at, P3f(60.0f, 8.0f, 3.0f), P3f(-10, -10, 0), P3f(10, 10, 20)));
        }
    }

    // The sample meshes through the engine's mesh bank (the game loader in the shader bank); false when one is
    // missing.
    bool Load(const std::string& folder)
    {
        m_Lamp = LoadMesh(folder + "/game_qklamp.tmsh", 10);
        m_Bridge = LoadMesh(folder + "/game_qkbridge.tmsh", 10);
        m_Tall = LoadMesh(folder + "/game_qkpeople45.tmsh", 1);
        m_Small = LoadMesh(folder + "/game_qkpeople10.tmsh", 1);
        m_Car = LoadMesh(folder + "/game_qkcar2.tmsh", 4);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        m_Context.SetAttribute(m_Instances);
        return m_Lamp && m_Bridge && m_Tall && m_Small && m_Car;
    }

    // The pieces in the view volume, found once a frame (at its first pass kind, 1) as the sectors' cull does, then
    // drawn in each pass kind: furniture and bridges queued and flushed, the cars in view as one instance list, the
    // people one by one.
    void Draw(uint32_t kind)
    {
        if (kind == 1 || m_Visible.empty())
            Cull();
        m_Context.m_PassKind = kind;
        for (const GamePiece* piece : m_Visible[0])
            m_Lamp->Render(m_Context, piece->m_World);
        for (const GamePiece* piece : m_Visible[1])
            m_Bridge->Render(m_Context, piece->m_World);
        GetShdQKLoader().FlushInstanceBatches(m_Context);
        if (!m_VisibleCars.empty())
        {
            m_Instances->m_Matrices = &m_VisibleCars;
            m_Car->Render(m_Context, qmMatrix(true));
            m_Instances->m_Matrices = nullptr;
        }
        for (const GamePiece* piece : m_Visible[2])
            m_Tall->Render(m_Context, piece->m_World);
        for (const GamePiece* piece : m_Visible[3])
            m_Small->Render(m_Context, piece->m_World);
    }

    // "game.bin" for the peer: the magic "VHGX", version 1, the sample descriptions' folder (length, bytes), then
    // the lamp posts, bridges, people of 45 and of 10 bones and cars: each a count, then per piece its world
    // matrix (16 floats, row vectors) and its sphere (centre, radius).
    bool Write(const std::string& folder) const
    {
        std::FILE* file = std::fopen((folder + "/game.bin").c_str(), "wb");
        if (file == nullptr)
            return false;
#ifdef VH_SOURCE_DIR
        const std::string descriptions = std::string(VH_SOURCE_DIR) + "/tools/assetmake/meshes";
#else
        const std::string descriptions = "tools/assetmake/meshes";
#endif
        const uint32_t header[3] = {1, uint32_t(descriptions.size()), 0};
        std::fwrite("VHGX", 1, 4, file);
        std::fwrite(header, 4, 2, file);
        std::fwrite(descriptions.data(), 1, descriptions.size(), file);
        for (const std::vector<GamePiece>* list : {&m_Furniture, &m_Bridges, &m_TallPeople, &m_SmallPeople, &m_Cars})
        {
            const uint32_t count = uint32_t(list->size());
            std::fwrite(&count, 4, 1, file);
            for (const GamePiece& piece : *list)
            {
                std::fwrite(piece.m_World.GetElements(), 4, 16, file);
                const P3f low = piece.m_Box.m_Min, high = piece.m_Box.m_Max;
                const P3f centre = (low + high) * 0.5f;
                const float sphere[4] = {centre.x, centre.y, centre.z, (high - low).Length() * 0.5f};
                std::fwrite(sphere, 4, 4, file);
            }
        }
        const bool written = std::ferror(file) == 0;
        return std::fclose(file) == 0 && written;
    }

    size_t GetFurnitureCount() const
    {
        return m_Furniture.size();
    }
    size_t GetBridgeCount() const
    {
        return m_Bridges.size();
    }

private:
    // The lamp posts, bridges, tall and small people in the current view volume, and the cars' matrices.
    void Cull()
    {
        const qgEngineDx& engine = *qgEngineDx::Get();
        qmFrustum volume;
        secMakeViewVolume(volume, engine.GetViewMatrix(), engine.GetProjectionMatrix());
        m_Visible.resize(4);
        std::vector<GamePiece>* lists[4] = {&m_Furniture, &m_Bridges, &m_TallPeople, &m_SmallPeople};
        for (size_t i = 0; i < 4; ++i)
        {
            m_Visible[i].clear();
            for (GamePiece& piece : *lists[i])
                if (volume.IsBoxVisible(piece.m_Corners))
                    m_Visible[i].push_back(&piece);
        }
        m_VisibleCars.clear();
        for (GamePiece& piece : m_Cars)
            if (volume.IsBoxVisible(piece.m_Corners))
                m_VisibleCars.push_back(piece.m_World);
    }
    static GamePiece Place(const P3f& at, const P3f& scale, const P3f& low, const P3f& high)
    {
        GamePiece piece;
        piece.m_World.SetIdentity();
        float* m = piece.m_World.GetElements();
        m[0] = scale.x, m[5] = scale.y, m[10] = scale.z;
        piece.m_World.SetTranslation(at);
        piece.m_Box = qmBox3f(P3f(at.x + low.x * scale.x, at.y + low.y * scale.y, at.z + low.z * scale.z),
                              P3f(at.x + high.x * scale.x, at.y + high.y * scale.y, at.z + high.z * scale.z));
        piece.m_Corners = qmOrientedBox(piece.m_Box, qmMatrix(true));
        piece.m_Corners.GetWorldCorners();
        return piece;
    }
    mshMesh* LoadMesh(const std::string& path, uint32_t instances)
    {
        mshLoadParams params;
        params.m_Path = path.c_str();
        params.m_InstanceCount = instances;
        mshBank::Ref mesh = mshBank::GetEngineBank()->GetMesh(path.c_str(), params);
        if (!mesh)
        {
            std::printf("cannot load %s\n", path.c_str());
            return nullptr;
        }
        m_Meshes.push_back(mesh);
        return mesh.get();
    }

    std::vector<GamePiece> m_Furniture, m_Bridges, m_TallPeople, m_SmallPeople, m_Cars;
    std::vector<mshBank::Ref> m_Meshes;
    mshMesh *m_Lamp = nullptr, *m_Bridge = nullptr, *m_Tall = nullptr, *m_Small = nullptr, *m_Car = nullptr;
    qgRenderContext m_Context;
    boost::shared_ptr<qgLightsAttribute> m_Instances;
    qkVector<qmMatrix> m_VisibleCars;
    std::vector<std::vector<const GamePiece*>> m_Visible;
};

} // namespace rcCity
