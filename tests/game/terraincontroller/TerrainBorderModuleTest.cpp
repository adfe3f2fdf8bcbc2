// Tests of the terrain border: the band's walk around the map, its top over ground and water, the edge
// changes that rebuild it, and its one strip drawn on the engine's null device through the world's entry.
#include "TerrainBorderModule.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdShader.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// A started controller on a square map of 192 samples.
class TerrainBorderModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Border = m_Terrain->GetBorderModule();
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        tcGetTerrainShaderHooks().m_GetLight = nullptr;
    }
    void SetMap(uint32_t x, uint32_t y)
    {
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = x;
        d.m_CellsY = y;
        m_Terrain->SetMapDimensions(d);
    }
    tcHeightField& Field() { return *m_Terrain->GetHeightField(); }

    tcTerrainController* m_Terrain = nullptr;
    TerrainBorderModule* m_Border = nullptr;
};

} // namespace

TEST_F(TerrainBorderModuleTest, TheBandWalksTheFourEdgesCounterClockwiseAndClosesOnItsFirstPair)
{
    ASSERT_TRUE(m_Border->IsDirty());
    m_Terrain->m_bLinkSituation();
    EXPECT_FALSE(m_Border->IsDirty());
    const std::vector<TerrainBorderModule::Vertex>& v = m_Border->GetVertices();
    ASSERT_EQ(v.size(), 1538u);
    EXPECT_EQ(TerrainBorderModule::VertexCountOf(192, 192), 1538u);
    const float cell = m_Terrain->GetDimensions().m_CellSize;
    const float bottom = m_Terrain->GetBaseHeight() - 20000.0f;
    const float far = 191.0f * cell;
    // The first vertex of each edge's walk, then the closing pair.
    struct Corner
    {
        uint32_t m_Index;
        float m_X, m_Y;
    };
    const Corner corners[] = {
        {0, 0.0f, 0.0f},    {2, cell, 0.0f},        {384, far, 0.0f},   {386, far, cell},
        {768, far, far},    {770, far - cell, far}, {1150, 0.0f, far},  {1152, 0.0f, far},
        {1532, 0.0f, cell}, {1534, 0.0f, 0.0f},     {1536, 0.0f, 0.0f},
    };
    for (const Corner& c : corners)
    {
        SCOPED_TRACE(c.m_Index);
        EXPECT_FLOAT_EQ(v[c.m_Index].m_Position.x, c.m_X);
        EXPECT_FLOAT_EQ(v[c.m_Index].m_Position.y, c.m_Y);
        EXPECT_FLOAT_EQ(v[c.m_Index].m_Position.z, bottom);
        EXPECT_FLOAT_EQ(v[c.m_Index + 1].m_Position.x, c.m_X);
        EXPECT_FLOAT_EQ(v[c.m_Index + 1].m_Position.y, c.m_Y);
    }
    EXPECT_FLOAT_EQ(v[1537].m_Position.z, v[1].m_Position.z);
}

TEST_F(TerrainBorderModuleTest, TheTopFollowsTheGroundInsideTheMapOrTheWaterWhereItIsHigher)
{
    SetMap(64, 32);
    // Under the water level, but for a high first row.
    for (uint32_t row = 0; row < 32; ++row)
        for (uint32_t column = 0; column < 64; ++column)
            Field().GetHeights().At(column, row) = row == 0 ? 9000 : 1000;
    tcGetTerrainShaderHooks().m_GetLight = [](tcTerrainLight& light) {
        const float border[4] = {1.0f, 0.5f, 0.0f, 1.0f};
        std::copy(border, border + 4, light.m_BorderColour);
        return true;
    };
    m_Border->Rebuild();
    const std::vector<TerrainBorderModule::Vertex>& v = m_Border->GetVertices();
    ASSERT_EQ(v.size(), 4u * (64 + 32) + 2);
    const float water = m_Terrain->GetWaterHeight();
    ASSERT_GT(water, 1000.0f);
    // Along y = 0 the ground of the first row, sampled one unit inside (its slope takes a little off).
    const float ground = m_Terrain->GetHeight(5.0f * 800.0f, 1.0f);
    EXPECT_GT(ground, water);
    EXPECT_FLOAT_EQ(v[2 * 5 + 1].m_Position.z, ground);
    // The far edge in y lies under water: the skirt's top is the water height.
    EXPECT_FLOAT_EQ(v[2 * (64 + 32) + 1].m_Position.z, water);
    EXPECT_FLOAT_EQ(v[2 * (64 + 32 + 10) + 1].m_Position.z, water);
    for (const TerrainBorderModule::Vertex& vertex : v)
        ASSERT_EQ(vertex.m_Colour, 0xFFFF8000u);
}

TEST_F(TerrainBorderModuleTest, OnlyAHeightChangeTouchingAnEdgeRebuildsTheBand)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_X0, m_Y0, m_X1, m_Y1;
        bool m_Rebuilds;
    };
    const Case cases[] = {
        {"middle", 40, 40, 150, 150, false},  {"first column", 0, 40, 3, 50, true},
        {"first row", 40, 0, 50, 3, true},    {"last column", 180, 40, 191, 50, true},
        {"last row", 40, 180, 50, 191, true}, {"one short of the last", 40, 40, 190, 190, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const uint32_t before = m_Border->GetRebuildCount();
        m_Terrain->OnHeightsChanged(c.m_X0, c.m_Y0, c.m_X1, c.m_Y1, false);
        EXPECT_EQ(m_Border->GetRebuildCount(), before + (c.m_Rebuilds ? 1u : 0u));
    }
}

namespace {

// The controller on an engine of the null device.
class TerrainBorderDrawTest : public TerrainBorderModuleTest
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        TerrainBorderModuleTest::SetUp();
    }
    void TearDown() override
    {
        TerrainBorderModuleTest::TearDown();
        EXPECT_FALSE(static_cast<bool>(wdGetTerrainHooks().m_RenderTerrainBorder));
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(TerrainBorderDrawTest, TheWorldsEntryDrawsOneStripOfTheWholeBandWithItsPassAndKeepsTheBuffer)
{
    ASSERT_TRUE(static_cast<bool>(wdGetTerrainHooks().m_RenderTerrainBorder));
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    wdGetTerrainHooks().m_RenderTerrainBorder();
    std::vector<pfDeviceCall> draws;
    bool cullsCounterClockwise = false;
    for (const pfDeviceCall& call : device.GetCalls())
    {
        if (call.m_Kind == pfDeviceCall::Draw)
            draws.push_back(call);
        cullsCounterClockwise |= call == pfDeviceCall{pfDeviceCall::RenderState, pfD3DRS_CULLMODE, pfD3DCULL_CCW, 0};
    }
    device.RecordCalls(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_A, 5u) << "a triangle strip";
    EXPECT_EQ(draws[0].m_C, 1536u);
    EXPECT_TRUE(cullsCounterClockwise);
    const qgVBDx* buffer = m_Border->GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetVertexCount(), 1538u);
    EXPECT_EQ(buffer->GetStride(), 16u);
    // An edge change of the same map locks the same buffer again.
    const uint32_t locks = buffer->GetLockCount();
    m_Terrain->OnHeightsChanged(0, 0, 2, 2, false);
    EXPECT_EQ(m_Border->GetVertexBuffer(), buffer);
    EXPECT_EQ(buffer->GetLockCount(), locks + 1);
    // The shader's one pass selects the vertex colour for colour and alpha.
    ASSERT_EQ(m_Border->GetShader()->GetPassCount(), 1u);
}
