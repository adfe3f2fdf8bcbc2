// Tests of the sky box and its two sky effects on the null device: the fade a new sky texture starts and the
// frames it redraws the six faces on, paused or not, the first refresh, the cube map's size before and after a
// device reset, the cube drawn at the eye, the two shaders' techniques, constants, copies and save blocks, and
// the weather module handing the sky box its day effect's sky.
#include "envSkyBox.h"

#include "envTestSupport.h"
#include "envWeatherHooks.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdFXEnvSkyBox.h"
#include "shdFXSkyBox.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// One redraw: six faces of the cube's 12 triangles.
constexpr uint32_t s_RedrawPrimitives = 72;

int32_t s_Quality = 0;

// The null device's engine with the effect bank, the game clock and the sample shaders, sky boxes and day effects
// in the virtual file table.
class envSkyBoxTest : public envPresetTest
{
protected:
    void SetUp() override
    {
        envPresetTest::SetUp();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        cVirtualTable::Destroy();
        cVirtualTable* table = cVirtualTable::Create();
        const std::filesystem::path data(vhTestPath("VH_DATA_DIR"));
        for (const char* folder : {"Shader", "environment/skyboxes", "system/nightdayeffect"})
            table->AddFolder(qkString((data / folder).string().c_str()));
        m_Chrono = std::make_unique<genModuleChrono>(nullptr);
        m_Chrono->SetPaused(false);
        s_Quality = 0;
        envGetWeatherHooks().m_GetTextureQuality = []() { return s_Quality; };
    }
    void TearDown() override
    {
        envGetWeatherHooks().m_GetTextureQuality = nullptr;
        m_Chrono.reset();
        m_Bank.reset();
        qgEngineDx::Destroy();
        envPresetTest::TearDown();
    }
    // A cube texture of its own name, as a day effect's sky texture is.
    qgTextureCtrl::Texture Sky(const char* name)
    {
        qgTextureCtrl::Texture cube;
        m_Engine->GetTextureCtrl().CreateCubeTexture(cube, qkString(name), 4, 1, 0, pfD3DFMT_A8R8G8B8,
                                                     pfD3DPOOL_MANAGED);
        return cube;
    }
    // One frame of the game time given: the refresh, and whether it redrew the six faces.
    bool Frame(envSkyBox& sky, int64_t milliseconds)
    {
        m_Chrono->Advance(milliseconds);
        const uint32_t before = m_Engine->GetPrimitivesDrawn();
        sky.Refresh();
        const uint32_t drawn = m_Engine->GetPrimitivesDrawn() - before;
        EXPECT_TRUE(drawn == 0 || drawn == s_RedrawPrimitives) << drawn;
        return drawn == s_RedrawPrimitives;
    }
    static uint32_t Edge(const envSkyBox& sky)
    {
        auto* cube = dynamic_cast<qgCubeTextureDx*>(sky.GetCubeMap().get());
        if (cube == nullptr || cube->GetD3DCubeTexture() == nullptr)
            return 0;
        pfD3DSURFACE_DESC desc;
        cube->GetD3DCubeTexture()->GetLevelDesc(0, desc);
        return desc.Width;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<genModuleChrono> m_Chrono;
};

// A new texture in slot 1 starts the fade at 0; the one held again, or any texture in slot 0, changes nothing.
TEST_F(envSkyBoxTest, OnlyANewTextureInSlotOneStartsAFade)
{
    envSkyBox sky;
    sky.Init();
    const qgTextureCtrl::Texture day = Sky("day"), night = Sky("night");
    sky.SetTexture(0, day);
    EXPECT_FALSE(sky.GetTexture()) << "slot 0 is ignored";
    EXPECT_FALSE(Frame(sky, 16)) << "nothing without a sky texture";
    sky.SetTexture(1, day);
    EXPECT_EQ(sky.GetTexture(), day);
    // The first refresh redraws all faces from almost full weight, at once reaching 1.
    EXPECT_TRUE(Frame(sky, 16));
    EXPECT_EQ(sky.GetFade(), 1.0f);
    EXPECT_FALSE(Frame(sky, 16));
    sky.SetTexture(1, night);
    EXPECT_EQ(sky.GetFade(), 0.0f);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Frame(sky, 16));
    const float fade = sky.GetFade();
    EXPECT_NEAR(fade, 0.08f, 1e-5f);
    sky.SetTexture(1, night);
    sky.SetTexture(0, day);
    EXPECT_EQ(sky.GetFade(), fade) << "the texture held keeps its fade";
    EXPECT_EQ(sky.GetTexture(), night);
}

// Frames of 16 ms of game time take a fade from 0 to 1 in about 125 redraws, the one that reaches 1 included;
// paused frames leave the fade where it is and redraw all the same.
TEST_F(envSkyBoxTest, AFadeRedrawsOnEveryFrameUntilItReachesOneAndPausedFramesStillRedraw)
{
    envSkyBox sky;
    sky.Init();
    sky.SetTexture(1, Sky("first"));
    ASSERT_TRUE(Frame(sky, 16));
    sky.SetTexture(1, Sky("second"));
    int32_t redraws = 0;
    for (int i = 0; i < 10; ++i)
        redraws += Frame(sky, 16) ? 1 : 0;
    const float fade = sky.GetFade();
    m_Chrono->SetPaused(true);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(Frame(sky, 16)) << "paused, the faces are still drawn";
        EXPECT_EQ(sky.GetFade(), fade) << "paused, the fade stands still";
    }
    m_Chrono->SetPaused(false);
    bool last = true;
    for (int i = 0; i < 200 && last; ++i)
    {
        last = Frame(sky, 16);
        redraws += last ? 1 : 0;
    }
    EXPECT_GE(redraws, 125);
    EXPECT_LE(redraws, 126);
    EXPECT_EQ(sky.GetFade(), 1.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Frame(sky, 16)) << "idle";
    // A situation read asks for a whole redraw again.
    sky.SetFirstRefresh();
    EXPECT_TRUE(Frame(sky, 0));
    EXPECT_NEAR(sky.GetFade(), 0.999f, 1e-6f);
}

// The cube map is 256 a side at texture quality Low and 512 otherwise; a reset makes it 512 in every case and
// has the next refresh redraw the faces.
TEST_F(envSkyBoxTest, TheCubeMapIsMadeAgainAt512AfterADeviceReset)
{
    const struct
    {
        int32_t quality;
        uint32_t edge;
    } cases[] = {{0, 512}, {1, 512}, {2, 256}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quality);
        s_Quality = c.quality;
        envSkyBox sky;
        sky.Init();
        EXPECT_EQ(Edge(sky), c.edge);
        EXPECT_EQ(m_Engine->GetTextureCtrl().Find(qkString(envSkyBox::CUBE_NAME)), sky.GetCubeMap());
        sky.SetTexture(1, Sky("reset"));
        ASSERT_TRUE(Frame(sky, 16));
        m_Engine->OnLostDevice();
        EXPECT_FALSE(sky.GetCubeMap()) << "dropped at the loss";
        EXPECT_FALSE(m_Engine->GetTextureCtrl().Find(qkString(envSkyBox::CUBE_NAME)));
        m_Engine->OnResetDevice();
        EXPECT_EQ(Edge(sky), 512u);
        EXPECT_NEAR(sky.GetFade(), 0.999f, 1e-6f);
        EXPECT_TRUE(Frame(sky, 16));
    }
}

// The cube is drawn at the eye, 64 cells of the terrain wide, with the cube map on stage 0; without a sky texture
// nothing is drawn.
TEST_F(envSkyBoxTest, TheCubeIsDrawnAroundTheEyeWithTheCubeMap)
{
    envSkyBox sky;
    sky.Init();
    const P3f eye{100.0f, 200.0f, 300.0f};
    uint32_t before = m_Engine->GetPrimitivesDrawn();
    sky.Render(eye);
    EXPECT_EQ(m_Engine->GetPrimitivesDrawn(), before);
    sky.SetTexture(1, Sky("drawn"));
    before = m_Engine->GetPrimitivesDrawn();
    sky.Render(eye);
    EXPECT_EQ(m_Engine->GetPrimitivesDrawn() - before, 12u);
    const qmMatrix& world = m_Engine->GetWorldMatrix();
    const float scale = 64.0f * 800.0f;
    EXPECT_FLOAT_EQ(world[0], scale);
    EXPECT_FLOAT_EQ(world[5], scale);
    EXPECT_FLOAT_EQ(world[10], scale);
    EXPECT_FLOAT_EQ(world[12], eye.x);
    EXPECT_FLOAT_EQ(world[13], eye.y);
    EXPECT_FLOAT_EQ(world[14], eye.z);
    auto* cube = dynamic_cast<qgCubeTextureDx*>(sky.GetCubeMap().get());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(m_Engine->GetDevice().GetTexture(0), static_cast<const void*>(cube->GetD3DCubeTexture()));
    // The refresh puts back the view, projection and world it found, and the frame's render target.
    qmMatrix view;
    view.SetIdentity();
    view[12] = 5.0f;
    m_Engine->SetViewMatrix(view, true);
    pfRenderSurface* target = nullptr;
    m_Engine->GetDevice().GetRenderTarget(0, target);
    sky.SetTexture(1, Sky("again"));
    ASSERT_TRUE(Frame(sky, 16));
    EXPECT_FLOAT_EQ(m_Engine->GetViewMatrix()[12], 5.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix()[12], eye.x);
    pfRenderSurface* after = nullptr;
    m_Engine->GetDevice().GetRenderTarget(0, after);
    EXPECT_EQ(after, target);
}

// The render-to-cube shader draws technique t0 with (factor 0, factor 0, factor 0, 1) and (factor 1, factor 1,
// factor 1, fade); its copy takes the factors but not the fade. The sky shader's technique follows the pixel
// shader version. Both save their file name under version 1 and answer false.
TEST_F(envSkyBoxTest, TheSkyShadersTakeTheirTechniquesConstantsAndFileNames)
{
    shdFXEnvSkyBox toCube;
    ASSERT_TRUE(toCube.LoadEffect(qkString(shdFXEnvSkyBox::FILE)));
    pfEffect* effect = toCube.GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(effect->GetTechniqueName(toCube.GetTechniqueHandle()), "t0");
    toCube.m_Factor0 = 0.25f;
    toCube.m_Factor1 = 0.75f;
    toCube.m_Fade = 0.5f;
    toCube.ActivateParameters(0);
    float values[4] = {};
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "Factor0"), values, 4);
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{0.25f, 0.25f, 0.25f, 1.0f}));
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "Factor1"), values, 4);
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.5f}));
    shdFXEnvSkyBox copy;
    copy.Copy(toCube);
    EXPECT_EQ(copy.m_Factor0, 0.25f);
    EXPECT_EQ(copy.m_Factor1, 0.75f);
    EXPECT_EQ(copy.m_Fade, 0.99f) << "the fade is the shader's own";
    EXPECT_STREQ(copy.m_FileName.c_str(), shdFXEnvSkyBox::FILE);

    const struct
    {
        uint32_t version;
        const char* technique;
    } cases[] = {{0xFFFF0100u, "t1"}, {0xFFFF0101u, "t0"}, {0xFFFF0200u, "t0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        m_Engine->SetPixelShaderVersion(c.version);
        shdFXSkyBox sky;
        ASSERT_TRUE(sky.LoadEffect(qkString(shdFXSkyBox::FILE)));
        EXPECT_STREQ(sky.GetEffect()->GetTechniqueName(sky.GetTechniqueHandle()), c.technique);
        sky.ActivateParameters(0);
        sky.GetEffect()->GetFloatArray(sky.GetEffect()->GetParameterByName(nullptr, "Tint"), values, 4);
        EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    }

    // The save blocks: version 1 and the name, read back into another shader; false either way.
    std::vector<uint8_t> bytes;
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_FALSE(toCube.Serialize(out));
        bytes.assign(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    std::vector<uint8_t> expected;
    envPut32(expected, 1);
    envPutString(expected, shdFXEnvSkyBox::FILE);
    EXPECT_EQ(bytes, expected);
    shdFXSkyBox read;
    EXPECT_FALSE(envRead(read, bytes));
    EXPECT_STREQ(read.m_FileName.c_str(), shdFXEnvSkyBox::FILE);

    // A missing effect is reported; its states are recorded all the same.
    cVirtualTable::Destroy();
    cVirtualTable::Create();
    qkMemReportCatcher reports({qkERR_FAILED});
    shdFXSkyBox missing;
    EXPECT_FALSE(missing.LoadEffect(qkString(shdFXSkyBox::FILE)));
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_NE(missing.GetPass(0), nullptr);
}

// The weather module makes its sky box at Ignite, hands it the current day effect's sky texture before each
// frame (another phase starts a fade and lets the sky it replaced go), draws it at the camera only while the sky
// box is enabled, and asks for a whole redraw after a situation is linked.
TEST_F(envSkyBoxTest, TheWeatherModuleFadesTheCurrentDaysSkyIntoItsSkyBox)
{
    envWeatherModule weather;
    EXPECT_EQ(weather.GetSkyBox(), nullptr);
    ASSERT_TRUE(weather.Ignite(""));
    envSkyBox* sky = weather.GetSkyBox();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(Edge(*sky), 512u);
    m_Chrono->Advance(16);
    uint32_t before = m_Engine->GetPrimitivesDrawn();
    weather.PrepareRender();
    const qgTextureCtrl::Texture day = weather.GetDayEffect(1).GetSkyTexture();
    ASSERT_TRUE(day) << "the sample day effect names its sky";
    EXPECT_EQ(sky->GetTexture(), day);
    EXPECT_EQ(m_Engine->GetPrimitivesDrawn() - before, s_RedrawPrimitives);

    weather.SetDayPhase(3);
    weather.PrepareRender();
    const qgTextureCtrl::Texture night = weather.GetDayEffect(3).GetSkyTexture();
    EXPECT_EQ(sky->GetTexture(), night);
    EXPECT_NE(night, day);
    EXPECT_NEAR(sky->GetFade(), 0.008f, 1e-6f);
    EXPECT_FALSE(weather.GetDayEffect(1).m_SkyTexture) << "the sky replaced is let go";

    // Drawn at the camera while enabled.
    genCameraModule cameras(nullptr);
    cameras.SetCurrentCameraPosition(P3f{1.0f, 2.0f, 3.0f});
    before = m_Engine->GetPrimitivesDrawn();
    weather.SetupScene();
    EXPECT_EQ(m_Engine->GetPrimitivesDrawn() - before, 12u);
    EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix()[14], 3.0f);
    weather.SetSkyBoxEnabled(false);
    before = m_Engine->GetPrimitivesDrawn();
    weather.SetupScene();
    EXPECT_EQ(m_Engine->GetPrimitivesDrawn(), before);

    EXPECT_TRUE(weather.m_bPostLinkSituation());
    EXPECT_TRUE(sky->IsFirstRefresh());
    weather.Shutdown();
    EXPECT_EQ(weather.GetSkyBox(), nullptr);
    EXPECT_FALSE(m_Engine->GetTextureCtrl().Find(qkString(envSkyBox::CUBE_NAME)));
}

} // namespace
