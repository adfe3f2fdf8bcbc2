// Tests of the territory shading of the ground: the alphas of three districts side by side (the player's on the
// left) worked out from the distance to the player's border, a single district, the rectangle rebuilds, and the
// pass on the engine's null device, which the first-person camera suspends.
#include "genCameraModule.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "shdFXTerritory.h"
#include "tcTerrainController.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerrainTerritoryDraw.h"
#include "tcTerritoryMap.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr float s_TerritoryCell = 100.0f;
constexpr uint32_t s_Size = 128;

tcTerritoryMap s_Map;

bool GiveMap(tcTerritoryMap& map)
{
    map = s_Map;
    return true;
}

tcTerritoryCellView Box(float x0, float y0, float x1, float y1, bool player)
{
    tcTerritoryCellView cell;
    cell.m_Outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    cell.m_Bounds = {x0, y0, x1, y1};
    cell.m_Player = player;
    return cell;
}

// Three districts across a 12,800-unit map: the player's (x < 6600), one beside it (6600 - 11000) whose border
// at x = 6600 touches the player, and one beyond (x > 11000) that touches only the middle one. The outer edges
// lie a cell beyond the map, so that no sample sits on them.
tcTerritoryMap ThreeDistricts(bool middleOwned = false)
{
    tcTerritoryMap map;
    const float top = float(s_Size) * s_TerritoryCell + s_TerritoryCell;
    map.m_Cells.push_back(Box(-s_TerritoryCell, -s_TerritoryCell, 6600, top, true));
    map.m_Cells.push_back(Box(6600, -s_TerritoryCell, 11000, top, middleOwned));
    map.m_Cells.push_back(Box(11000, -s_TerritoryCell, top, top, false));
    map.m_Cells[1].m_PlayerBorders.push_back({{6600, -s_TerritoryCell}, {6600, top}});
    if (middleOwned)
        map.m_Cells[2].m_PlayerBorders.push_back({{11000, -s_TerritoryCell}, {11000, top}});
    return map;
}

class tcTerrainTerritoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tcGetTerrainShaderHooks().m_GetTerritory = &GiveMap;
        s_Map = ThreeDistricts();
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n[DEFAULT1]\n"), false);
        m_Shader->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Size;
        d.m_CellSize = s_TerritoryCell;
        m_Terrain->SetMapDimensions(d);
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        tcGetTerrainShaderHooks().m_GetTerritory = nullptr;
    }
    // The alpha of the sample at a world point, from the patch that holds it.
    int Alpha(float x, float y) const
    {
        const int32_t column = int32_t(x / s_TerritoryCell), row = int32_t(y / s_TerritoryCell);
        for (const tcTerrainPatch* patch : m_Shader->GetPatches())
        {
            const int32_t q = column - int32_t(patch->GetOriginColumn());
            const int32_t r = int32_t(s_Size) - int32_t(patch->GetOriginRow()) - 1 - row;
            if (q >= 0 && r >= 0 && q < int32_t(patch->GetWidth()) && r < int32_t(patch->GetHeight()))
                return patch->GetTerritoryDraw()->AlphaAt(uint32_t(q), uint32_t(r));
        }
        return -1;
    }

    tcTerrainController* m_Terrain = nullptr;
    tcTerrainShaderModule* m_Shader = nullptr;
};

} // namespace

TEST_F(tcTerrainTerritoryTest, AlphasGrowWithTheDistanceToThePlayersBorderAndStayFullWhereNoBorderTouchesIt)
{
    m_Shader->RebuildTerritory();
    struct Case
    {
        const char* m_Where;
        float m_X;
        float m_Y;
        int m_Alpha;
    } cases[] = {
        {"inside the player's district", 1000, 5000, 0},
        {"100 units from its border", 6700, 5000, 6},
        {"1000 units from it", 7600, 5000, 63},
        {"2000 units from it", 8600, 7000, 127},
        {"4000 units from it", 10600, 5000, 255},
        {"in a district that borders no player land, next to the middle one", 11100, 5000, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Alpha(c.m_X, c.m_Y), c.m_Alpha) << c.m_Where;
    // The left patches lie wholly in the player's district: clear, without a buffer.
    EXPECT_TRUE(m_Shader->GetPatches()[0]->GetTerritoryDraw()->IsAllClear());
    EXPECT_TRUE(m_Shader->GetPatches()[2]->GetTerritoryDraw()->IsAllClear());
    EXPECT_FALSE(m_Shader->GetPatches()[1]->GetTerritoryDraw()->IsAllClear());
    EXPECT_EQ(m_Shader->GetPatches()[1]->GetTerritoryDraw()->GetEntries().size(), 3u)
        << "the right patch overlaps the three districts (boxes touching count)";
}

TEST_F(tcTerrainTerritoryTest, ASingleDistrictIsClearInsideAndTheLandOutsideEveryDistrictIsShaded)
{
    s_Map.m_Cells.clear();
    s_Map.m_Cells.push_back(Box(-s_TerritoryCell, -s_TerritoryCell, 6500, 6500, false));
    m_Shader->RebuildTerritory();
    EXPECT_EQ(Alpha(3000, 3000), 0) << "one district: clear everywhere inside it";
    EXPECT_EQ(Alpha(9000, 9000), 255) << "outside every district";
    EXPECT_TRUE(m_Shader->GetPatches()[2]->GetTerritoryDraw()->IsAllClear()) << "the lower left patch";
    // Without a territory at all, the whole ground is shaded.
    s_Map.m_Cells.clear();
    m_Shader->RebuildTerritory();
    EXPECT_EQ(Alpha(3000, 3000), 255);
    EXPECT_FALSE(m_Shader->GetPatches()[2]->GetTerritoryDraw()->IsAllClear());
}

TEST_F(tcTerrainTerritoryTest, ARectangleRebuildsOnlyThePatchesItOverlaps)
{
    m_Shader->RebuildTerritory();
    // The middle district is bought: only the patches that the rebuilt rectangle reaches change.
    s_Map = ThreeDistricts(true);
    // Samples 100 - 127 in x, rows 0 - 40 (storage rows counted from y = 0): the right-hand lower patch.
    m_Shader->RebuildTerritoryInRect(100, 0, 127, 40);
    EXPECT_EQ(Alpha(12000, 1000), 63) << "rebuilt: 1000 units from the new player border";
    EXPECT_EQ(Alpha(8600, 1000), 0) << "the middle district, now the player's";
    EXPECT_EQ(Alpha(12000, 9000), 255) << "the upper right patch is not rebuilt";
    EXPECT_EQ(Alpha(8600, 9000), 127) << "nor is its middle district";
    m_Shader->RebuildTerritory();
    EXPECT_EQ(Alpha(8600, 9000), 0);
    EXPECT_EQ(Alpha(12000, 9000), 63);
}

TEST(tcTerrainTerritoryDrawTest, TheDistanceToASegmentIsToItsNearestPoint)
{
    struct Case
    {
        P2f m_P;
        float m_Sq;
    } cases[] = {{{5, 3}, 9}, {{-3, 4}, 25}, {{14, 0}, 16}, {{0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tcTerrainTerritoryDraw::SqDistPointSegment2D(c.m_P, {0, 0}, {10, 0}), c.m_Sq);
    EXPECT_FLOAT_EQ(tcTerrainTerritoryDraw::SqDistPointSegment2D({3, 4}, {0, 0}, {0, 0}), 25);
}

namespace {

// The same map on an engine of the null device, with the sample territory effect.
class tcTerrainTerritoryPassTest : public tcTerrainTerritoryTest
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        tcTerrainTerritoryTest::SetUp();
        const std::string effect = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "TerrainTerritory.fx").string();
        ASSERT_TRUE(m_Shader->GetTerritoryEffect()->Load(effect.c_str()));
        m_Shader->ReloadAllLayers();
        for (tcTerrainPatch* patch : m_Shader->GetPatches())
            patch->SetVisible(true);
    }
    void TearDown() override
    {
        tcTerrainTerritoryTest::TearDown();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    uint32_t CountDraws()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.RecordCalls(true);
        device.ClearCalls();
        m_Shader->RenderTerritory();
        uint32_t count = 0;
        for (const pfDeviceCall& call : device.GetCalls())
            count += call.m_Kind == pfDeviceCall::DrawIndexed;
        device.RecordCalls(false);
        return count;
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(tcTerrainTerritoryPassTest, PatchesThatAreShadedDrawAndTheFirstPersonCameraSuspendsThePass)
{
    m_Shader->RebuildTerritory();
    EXPECT_EQ(std::string(m_Shader->GetTerritoryEffect()->GetTechniqueName()), "t0");
    EXPECT_EQ(CountDraws(), 2u) << "the two right-hand patches; the left ones are clear";
    genCameraModule camera(nullptr);
    camera.SetCurrentCameraType(GCM_CAMERA_FIRST_PERSON);
    EXPECT_EQ(CountDraws(), 0u);
    camera.SetCurrentCameraType(GCM_CAMERA_GAME);
    EXPECT_EQ(CountDraws(), 2u);
    tcGetTerrainShaderHooks().m_IsTerritoryHidden = [] { return true; };
    EXPECT_EQ(CountDraws(), 0u) << "suspended by the simulation's switch";
    tcGetTerrainShaderHooks().m_IsTerritoryHidden = nullptr;
}
