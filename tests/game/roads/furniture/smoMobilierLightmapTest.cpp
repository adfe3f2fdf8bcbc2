// Tests of the street light map on the null device: the target's size by terrain and texture quality, the spots of
// the lamps (half-axes of their light sizes), buffers that only grow, groups of 16,384 lights per draw, and the
// rebuild at the next frame after a device reset.
#include "smoMobilierLightmap.h"
#include "cVirtualTable.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "shdFXMobilierLM.h"
#include "shdQKLoader.h"
#include "smoTestFurniture.h"
#include "srdTestGround.h"
#include "vhTestPath.h"

#include <cstdlib>

namespace {

TEST(smoMobilierLightmap, TheTargetFollowsTheTerrainAndTheTextureQuality)
{
    const struct
    {
        int32_t cellsX, cellsY, quality;
        uint32_t width, height;
    } cases[] = {{256, 257, 0, 512, 1024},
                 {256, 257, 2, 256, 512},
                 {192, 192, 1, 512, 512},
                 {1024, 1024, 2, 512, 512},
                 {0, 0, 0, 512, 512}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cellsX << " x " << c.cellsY << " quality " << c.quality);
        uint32_t width = 0, height = 0;
        smoMobilierLightmap::GetTargetSize(c.cellsX, c.cellsY, c.quality, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// The furniture fixture on a started null device over a flat ground of 193 samples.
class smoLightmapTest : public smoFurnitureTest
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_Render = render != nullptr ? render : "";
        m_HadRender = render != nullptr;
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 64, 64);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Shader").c_str()));
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures").c_str()));
        smoFurnitureTest::SetUp();
    }
    void TearDown() override
    {
        smoFurnitureTest::TearDown();
        GetShdQKLoader().SetLightMap(boost::shared_ptr<qgTextureDx>());
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    srdTestGround m_Ground{193, 800.0f, 1.0f, [](float, float) { return 0.0f; }};
    qgEngineDx* m_Engine = nullptr;
    std::string m_Render;
    bool m_HadRender = false;
};

TEST_F(smoLightmapTest, ALampOfLightSize300PaintsA600Square)
{
    srdMeshSegment* street = m_Net.Segment(m_Net.Point(10000, 10000), m_Net.Point(12500, 10000), 1);
    m_Manager->UpdateSegment(street, false);
    m_Manager->RebuildLightMap();
    const qkVector<smoMobilierLight>& lights = m_Manager->GetLightList()->m_Lights;
    // Two lamps; the signs, road ends and benches carry no light.
    ASSERT_EQ(lights.size(), 2u);
    for (const smoMobilierLight& light : lights)
    {
        EXPECT_EQ(light.m_Colour, 0xFFFFC080u);
        smoMobilierLightmap::Vertex quad[4];
        smoMobilierLightmap::WriteQuad(light, quad);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : quad)
        {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            EXPECT_EQ(v.colour, light.m_Colour);
        }
        EXPECT_NEAR(maxX - minX, 600.0f, 1e-2f);
        EXPECT_NEAR(maxY - minY, 600.0f, 1e-2f);
        EXPECT_NEAR((maxX + minX) * 0.5f, light.m_Matrix.At(3, 0), 1e-2f);
        EXPECT_NEAR((maxY + minY) * 0.5f, light.m_Matrix.At(3, 1), 1e-2f);
        // The corners' texture coordinates, in the order of the indices.
        EXPECT_FLOAT_EQ(quad[0].v, 1.0f);
        EXPECT_FLOAT_EQ(quad[1].v, 0.0f);
        EXPECT_FLOAT_EQ(quad[2].u, 1.0f);
    }
    // The light map of a 193-sample terrain and its inverse extent reach the shader set's loader every frame.
    m_Manager->PrepareRender();
    ASSERT_NE(m_Manager->GetLightMap()->GetTarget(), nullptr);
    EXPECT_EQ(m_Manager->GetLightMap()->GetTarget()->GetTargetWidth(), 512u);
    EXPECT_EQ(GetShdQKLoader().GetLightMap(), m_Manager->GetLightMap()->GetTarget());
    EXPECT_FLOAT_EQ(GetShdQKLoader().GetInverseTerrainExtent()[0], 1.0f / (193.0f * 800.0f));
}

TEST_F(smoLightmapTest, TheBuffersOnlyGrowAndADrawHoldsAtMost16384Lights)
{
    smoMobilierLightmap& map = *m_Manager->GetLightMap();
    smoMobilierLight light;
    const struct
    {
        size_t lights;
        uint32_t capacity;
        uint32_t creations;
        uint32_t vertices;
    } cases[] = {{3, 12, 1, 12}, {4, 16, 2, 16}, {2, 16, 2, 8}, {0, 16, 2, 0}, {4, 16, 2, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lights);
        map.Render(qkVector<smoMobilierLight>(c.lights, light));
        EXPECT_EQ(map.GetCapacity(), c.capacity);
        EXPECT_EQ(map.GetBufferCreations(), c.creations);
        EXPECT_EQ(map.GetVertexCount(), c.vertices);
        EXPECT_EQ(map.GetIndexCount(), c.vertices * 3 / 2);
    }
    ASSERT_NE(map.GetEffect()->GetEffect(), nullptr);
    // MobilierLM.fx has one pass.
    const uint32_t passes = 1;
    const struct
    {
        size_t lights;
        uint32_t draws;
    } groups[] = {{16384, 1}, {16385, 2}, {40000, 3}};
    for (const auto& g : groups)
    {
        SCOPED_TRACE(g.lights);
        map.Render(qkVector<smoMobilierLight>(g.lights, light));
        EXPECT_EQ(map.GetLastDrawCount(), g.draws * passes);
    }
}

TEST_F(smoLightmapTest, AfterADeviceResetTheMapIsRebuiltAtTheNextFrame)
{
    srdMeshSegment* street = m_Net.Segment(m_Net.Point(10000, 10000), m_Net.Point(12500, 10000), 1);
    m_Manager->UpdateSegment(street, false);
    m_Manager->SetLightMapCountdown(0.0f);
    m_Manager->GetLightMap()->OnLostDevice();
    EXPECT_EQ(m_Manager->GetLightMap()->GetTarget(), nullptr);
    m_Manager->GetLightMap()->OnResetDevice();
    EXPECT_NE(m_Manager->GetLightMap()->GetTarget(), nullptr);
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), -1.0f);
    EXPECT_TRUE(m_Manager->StepLightMap(0.0f));
    EXPECT_EQ(m_Manager->GetLightList()->m_Lights.size(), 2u);
    // An edit waits for the delay: not at the next frame of 16 ms, but once a second has gone.
    m_Manager->UpdateSegment(street, false);
    EXPECT_FALSE(m_Manager->StepLightMap(0.016f));
    EXPECT_TRUE(m_Manager->StepLightMap(1.0f));
    EXPECT_FALSE(m_Manager->StepLightMap(1.0f));
}

} // namespace
