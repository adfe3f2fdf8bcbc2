// Tests of the reflecting water surface: its grid, its placement and reflection plane, its properties, and
// its passes drawn on the engine's null device.
#include "tcWaterSurface.h"

#include "cVirtualTable.h"
#include "pfFile.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qmPlane.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "shdQKLoader.h"
#include "shdQKWaterReflection.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

class tcWaterSurfaceTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(qpPropertyManager::Start(false), nullptr); }
    void TearDown() override { qpPropertyManager::Stop(); }
    // The water module's first placement of the surface.
    void PlaceAsTheModuleDoes(tcWaterSurface& surface)
    {
        surface.Build(qpP2f{{250000.0f, 250000.0f}}, qpP2u32{{32, 32}});
        surface.SetTranslation(qpP3f{{0.0f, 0.0f, 5500.0f}});
    }
};

} // namespace

TEST_F(tcWaterSurfaceTest, TheModulesDefaultsGiveAGridOf32By32QuadsAtHeight5500)
{
    tcWaterSurface surface;
    PlaceAsTheModuleDoes(surface);
    ASSERT_EQ(surface.GetVertexCount(), 6144u);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[2], 5500.0f);
    const std::vector<tcWaterSurface::Vertex>& v = surface.GetVertices();
    const float step = 250000.0f / 32.0f;
    // The first quad's two triangles, then the last quad's far corner.
    const float first[6][4] = {{0, 0, 0, 0},    {step, 0, 1, 0}, {0, step, 0, 1},
                               {0, step, 0, 1}, {step, 0, 1, 0}, {step, step, 1, 1}};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].m_X, first[i][0]);
        EXPECT_FLOAT_EQ(v[i].m_Y, first[i][1]);
        EXPECT_FLOAT_EQ(v[i].m_Z, 0.0f);
        EXPECT_FLOAT_EQ(v[i].m_U, first[i][2] / 32.0f);
        EXPECT_FLOAT_EQ(v[i].m_V, first[i][3] / 32.0f);
    }
    EXPECT_FLOAT_EQ(v.back().m_X, 250000.0f);
    EXPECT_FLOAT_EQ(v.back().m_Y, 250000.0f);
    EXPECT_FLOAT_EQ(v.back().m_U, 1.0f);
    EXPECT_FLOAT_EQ(v.back().m_V, 1.0f);
}

TEST_F(tcWaterSurfaceTest, ThePropertiesRebuildTheGridAndPlaceTheSurface)
{
    tcWaterSurface surface;
    PlaceAsTheModuleDoes(surface);
    qpVariable* subdivision = surface.FindVariable("Subdivision");
    ASSERT_NE(subdivision, nullptr);
    ASSERT_TRUE(subdivision->FromString(qkString("16,8")));
    ASSERT_EQ(surface.GetVertexCount(), 768u);
    // Row i starts at 16 × 6 × i vertices; its rows lie d / 8 apart.
    EXPECT_FLOAT_EQ(surface.GetVertices()[16 * 6].m_Y, 250000.0f / 8.0f);
    EXPECT_FLOAT_EQ(surface.GetVertices()[16 * 6 * 7].m_Y, 7.0f * 250000.0f / 8.0f);

    qpVariable* widthDepth = surface.FindVariable("WidthDepth");
    ASSERT_NE(widthDepth, nullptr);
    ASSERT_TRUE(widthDepth->FromString(qkString("1600,800")));
    EXPECT_EQ(surface.GetVertexCount(), 768u) << "the subdivision stays";
    EXPECT_FLOAT_EQ(surface.GetVertices()[1].m_X, 100.0f);

    qpVariable* translation = surface.FindVariable("Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_TRUE(translation->FromString(qkString("0,0,3750")));
    EXPECT_FLOAT_EQ(surface.GetTransform().GetTranslation().z, 3750.0f);
    qpVariable* bias = surface.FindVariable("ClipBias");
    ASSERT_NE(bias, nullptr);
    ASSERT_TRUE(bias->FromString(qkString("50")));
    EXPECT_FLOAT_EQ(surface.GetClipBias(), 50.0f);
}

// The campaign board's back button: the surface stands again as the module makes it, its campaign texture set and
// colour kept.
TEST_F(tcWaterSurfaceTest, AResetGivesTheModulesDefaultsBackAndKeepsTheCampaignsSetAndColour)
{
    tcWaterSurface surface;
    surface.Reset();
    EXPECT_EQ(surface.GetVertexCount(), 6144u);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[2], 5500.0f);
    surface.Build(qpP2f{{1600.0f, 800.0f}}, qpP2u32{{16, 8}});
    surface.SetTranslation(qpP3f{{10.0f, 20.0f, 3750.0f}});
    surface.SetClipBias(50.0f);
    surface.SetTextureSetName(qkString("Set_Sky07"));
    surface.SetColour(0xFFFF0014u);
    surface.Reset();
    EXPECT_EQ(surface.GetVertexCount(), 6144u);
    EXPECT_FLOAT_EQ(surface.GetWidthDepth()[0], 250000.0f);
    EXPECT_FLOAT_EQ(surface.GetWidthDepth()[1], 250000.0f);
    EXPECT_EQ(surface.GetSubdivision()[1], 32u);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[0], 0.0f);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[1], 0.0f);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[2], 5500.0f);
    EXPECT_FLOAT_EQ(surface.GetClipBias(), 0.0f);
    EXPECT_STREQ(surface.GetTextureSetName().c_str(), "Set_Sky07");
    EXPECT_EQ(surface.GetColour(), 0xFFFF0014u);
}

TEST_F(tcWaterSurfaceTest, TheReflectionPlaneIsTheSurfacesPlaneAndTheBiasMovesItsDistance)
{
    tcWaterSurface surface;
    PlaceAsTheModuleDoes(surface);
    surface.SetTranslation(qpP3f{{100.0f, 200.0f, 3750.0f}});
    qmPlane plane;
    surface.GetReflectionPlane(plane);
    EXPECT_FLOAT_EQ(plane.x, 0.0f);
    EXPECT_FLOAT_EQ(plane.y, 0.0f);
    EXPECT_FLOAT_EQ(plane.z, 1.0f);
    EXPECT_FLOAT_EQ(plane.w, -3750.0f);
    // The world's pass adds the bias to the distance term.
    surface.SetClipBias(50.0f);
    EXPECT_FLOAT_EQ(plane.w + surface.GetClipBias(), -3700.0f);
}

namespace {

// The surface on an engine of the null device, with the sample reflection effect.
class tcWaterSurfaceDrawTest : public tcWaterSurfaceTest
{
protected:
    void SetUp() override
    {
        tcWaterSurfaceTest::SetUp();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
        tcWaterSurfaceTest::TearDown();
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(tcWaterSurfaceDrawTest, EveryPassDrawsTheWholeGridAsATriangleListAtTheSurfacesPlace)
{
    {
        tcWaterSurface surface;
        surface.Build(qpP2f{{1000.0f, 1000.0f}}, qpP2u32{{4, 2}});
        surface.SetTranslation(qpP3f{{0.0f, 0.0f, 3750.0f}});
        ASSERT_NE(surface.GetVertexBuffer(), nullptr);
        EXPECT_EQ(surface.GetVertexBuffer()->GetVertexCount(), 48u);
        EXPECT_EQ(surface.GetVertexBuffer()->GetStride(), 20u);
        EXPECT_EQ(surface.GetVertexBuffer()->GetPrimitiveType(), 4u);
        EXPECT_NE(surface.GetVertexBuffer()->GetDeviceBuffer(), nullptr);
        const std::string effect = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "QKWaterReflection.fx").string();
        surface.GetShader()->SetFxFileName(effect.c_str());
        pfRenderDevice& device = m_Engine->GetDevice();
        device.RecordCalls(true);
        device.ClearCalls();
        surface.Draw();
        std::vector<pfDeviceCall> draws;
        for (const pfDeviceCall& call : device.GetCalls())
            if (call.m_Kind == pfDeviceCall::Draw)
                draws.push_back(call);
        device.RecordCalls(false);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].m_A, 4u) << "a triangle list";
        EXPECT_EQ(draws[0].m_C, 16u);
        EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix().GetTranslation().z, 3750.0f);
        ASSERT_NE(surface.GetShader()->GetEffect(), nullptr) << "the draw compiled the effect";
        EXPECT_NE(surface.GetShader()->GetEffect()->GetParameterByName(nullptr, "ReflTex"), nullptr);
        EXPECT_EQ(surface.GetShader()->GetVariantCount(), 1u);
        // The texture projection with the surface's reflection attribute: the shader's clip-to-texture step
        // mirrors u, the attribute turns it back, so a point the camera sees at clip (x, y, w) samples the
        // reflection at ((x / w + 1) / 2, (1 - y / w) / 2), where the world's reflected camera drew it.
        pfEffect* fx = surface.GetShader()->GetEffect();
        float uv[16] = {};
        fx->GetFloatArray(fx->GetParameterByName(nullptr, "UVProj"), uv, 16);
        float wvp[16] = {};
        fx->GetFloatArray(fx->GetParameterByName(nullptr, "WorldViewProj"), wvp, 16);
        for (int row = 0; row < 4; ++row)
        {
            const float x = wvp[row * 4 + 0], y = wvp[row * 4 + 1], w = wvp[row * 4 + 3];
            EXPECT_NEAR(uv[row * 4 + 0], 0.5f * x + 0.5f * w, 1e-3f + 1e-5f * std::fabs(x + w)) << row;
            EXPECT_NEAR(uv[row * 4 + 1], -0.5f * y + 0.5f * w, 1e-3f + 1e-5f * std::fabs(y + w)) << row;
        }
        const qmMatrix flip = tcWaterSurface::MakeReflectionTextureMatrix();
        EXPECT_FLOAT_EQ(flip.GetElements()[0], -1.0f);
        EXPECT_FLOAT_EQ(flip.GetElements()[12], 1.0f);
    }
    boost::shared_ptr<qgTextureDx> waves;
    GetShdQKLoader().GetWavesBumpTexture(waves);
    EXPECT_EQ(waves, nullptr) << "the surface lets its wave texture go";
}

// The wave bump texture is found by its file name in the virtual file table (the sample data's Textures folder);
// without a table, or where the table does not list it, the game's own path is kept.
TEST_F(tcWaterSurfaceTest, TheWaveTextureIsFoundByItsNameInTheDataElseByTheGamesPath)
{
    EXPECT_STREQ(tcWaterSurface::WaveTexturePath().c_str(), tcWaterSurface::WAVE_TEXTURE);
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
    const qkString found = tcWaterSurface::WaveTexturePath();
    cVirtualTable::Destroy();
    const std::string path = found.c_str();
    ASSERT_GE(path.size(), 13u);
    EXPECT_EQ(path.substr(path.size() - 13), "wavesbump.dds");
    pfFileInfo info;
    EXPECT_TRUE(pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder) << path;
}
