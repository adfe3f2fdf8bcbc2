// Pictures of the sample building drawn by the game's building shader on the GL device: in the sun with cloud
// shadows, highlighted, burning, as the shadow pass writes it into the shadow map, and with the frame's glow,
// each within 2 of its expected picture; headless through EGL and again in a window on the test's own Xvfb.
// VH_BUILDING_PICTURES names a folder to write the pictures drawn into instead.
#include "dispDev.h"
#include "fxDynaGlow.h"
#include "fxPoissonBlur.h"
#include "fxRenderTarget.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgRenderTextureDx.h"
#include "qgShadowAttribute.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdLocalShaderSettings.h"
#include "shdQKBuilding.h"
#include "shdQKBuildingLocalSettings.h"
#include "shdQKGlowPass.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSide = 96;
constexpr uint32_t kBackground = 0x304050u;
// The six faces' materials in the order of the sample's sub-meshes.
const char* const s_Faces[6] = {"BuildingMetal", "BuildingRoof",    "BuildingWall",
                                "BuildingGlass", "BuildingWindows", "BuildingFaded"};

// Pixels of the two pictures further apart than 2 in a channel.
uint32_t CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    uint32_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2)
            {
                ++different;
                break;
            }
    return different;
}

// The pictures of one run.
enum class Scene
{
    Sun,
    Highlight,
    Burning,
    ShadowMap,
    Glow
};
struct Picture
{
    Scene m_Scene;
    const char* m_File;
};
const Picture s_Pictures[] = {{Scene::Sun, "building_sun.bmp"},
                              {Scene::Highlight, "building_highlight.bmp"},
                              {Scene::Burning, "building_burning.bmp"},
                              {Scene::ShadowMap, "building_shadowmap.bmp"},
                              {Scene::Glow, "building_glow.bmp"}};

class shdQKBuildingPicturesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(kSide), int32_t(kSide));
        m_Engine->SetFullScreenSize(int32_t(kSide), int32_t(kSide));
        // The effects load from Data/Shader under the folder above the sample data, as beside the program.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Searched = true;
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL context can be made here";
        }
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
    }
    void TearDown() override
    {
        m_Shaders.clear();
        m_Loader.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
        {
            m_Engine->GetDispDev().ResetLights(false);
            m_Engine->End3D();
        }
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_Searched)
            qkGetSearchFolders().pop_back();
    }

    // The sample building's mesh data and its six faces' shaders.
    void LoadBuilding()
    {
        const std::filesystem::path samples = std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples";
        qkFile file((samples / "game_qkbuilding.trdt").string().c_str(), "rb");
        ASSERT_TRUE(file.IsOpen());
        file.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(m_Data.Serialize(file, 0));
        const qkString folder(((samples / "Textures").string() + "/").c_str());
        for (uint32_t face = 0; face < 6; ++face)
        {
            qkFile material((samples / "Shaders" / (std::string(s_Faces[face]) + ".stdmat")).string().c_str(), "rb");
            ASSERT_TRUE(material.IsOpen()) << s_Faces[face];
            material.SetMode(qkSTREAM_MODE_READ);
            m_Materials[face] = std::make_unique<shdStdmat>();
            ASSERT_TRUE(m_Materials[face]->Serialize(material));
            shdContext part;
            part.m_Name = "game_qkbuilding";
            part.m_MeshData = part.m_MeshData2 = &m_Data;
            part.m_FirstIndex = face * 6;
            part.m_EndIndex = face * 6 + 6;
            part.m_FirstVertex = face * 4;
            part.m_LastVertex = face * 4 + 3;
            const float box[6] = {-10, -10, 0, 10, 10, 20};
            std::copy(box, box + 6, part.m_Box);
            auto shader = std::make_unique<shdQKBuilding>();
            ASSERT_TRUE(shader->Load(m_Materials[face].get(), "", folder, &part));
            m_Shaders.push_back(std::move(shader));
        }
    }

    // The camera above the front left corner, an orthographic view of the box in the middle of the picture.
    void SetCamera()
    {
        qmMatrix world, view, projection;
        world.SetIdentity();
        view.LookAtRH(P3f(-40.0f, -50.0f, 45.0f), P3f(0.0f, 0.0f, 8.0f), P3f(0.0f, 0.0f, 1.0f));
        projection.SetIdentity();
        float* p = projection.GetElements();
        // Right-handed: the view looks along -z; depths 1 to 200 onto 0 to 1.
        p[0] = 1.0f / 22.0f;
        p[5] = 1.0f / 22.0f;
        p[10] = -1.0f / 199.0f;
        p[14] = -1.0f / 199.0f;
        m_Engine->SetWorldMatrix(world, true);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
    }

    // Draws the building in the context's pass kind: the opaque faces, then the transparent ones.
    void DrawBuilding(qgRenderContext& context)
    {
        const uint32_t kinds[2] = {1, 2};
        const uint32_t passKind = context.m_PassKind;
        for (uint32_t k = 0; k < (passKind == 8 ? 1u : 2u); ++k)
        {
            context.m_PassKind = passKind == 8 ? 8u : kinds[k];
            for (const auto& shader : m_Shaders)
            {
                const uint32_t passes = shader->Begin(&context);
                for (uint32_t i = 0; i < passes; ++i)
                    EXPECT_TRUE(shader->RenderPass(i));
                if (passes != 0)
                    shader->End();
            }
        }
        context.m_PassKind = passKind;
    }

    void DrawScene(Scene scene)
    {
        shdQKSettings& settings = m_Loader->GetSettings();
        settings.m_Burning = scene == Scene::Burning ? 0.6f : 0.0f;
        settings.m_GlowEnable = scene == Scene::Glow;
        settings.m_SelfIllum = 0.8f;
        settings.m_GlowMultiplier0 = 0.125f;
        settings.m_GlowMultiplier1 = 0.25f;
        settings.m_GlowMultiplier2 = 0.25f;
        settings.m_GlowThreshold = 0.5f;
        // Two cloud layers over the ground's x and y, their shadow at 40% of the light.
        const float transform0[4] = {0.1f, 0.0f, 0.04f, 1.0f}, transform1[4] = {0.0f, 0.3f, 0.03f, 1.0f};
        std::copy(transform0, transform0 + 4, settings.m_CloudTransform0);
        std::copy(transform1, transform1 + 4, settings.m_CloudTransform1);
        const float colour0[4] = {0.4f, 0.4f, 0.4f, 0.4f}, colour1[4] = {1, 1, 1, 1};
        std::copy(colour0, colour0 + 4, settings.m_CloudColor0);
        std::copy(colour1, colour1 + 4, settings.m_CloudColor1);
        settings.m_CloudTextures[0].Set(m_Clouds);

        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        shdLocalShaderSettings local;
        local.m_Highlight = scene == Scene::Highlight;
        local.m_HighlightColor = qgColor(0x80FF2000u);
        local.SetShaderRecord(static_cast<shdLocalShaderRecord*>(m_Shaders[0]->CreateLocalSettings()));
        context.m_LocalSettings = &local;
        boost::shared_ptr<qgShadowAttribute> shadow;
        if (scene == Scene::ShadowMap)
        {
            shadow = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgShadowAttribute);
            shadow->m_ShadowsOn = true;
            shadow->SetCastShadow(true);
            shadow->SetReceiveShadow(false);
            ASSERT_TRUE(context.SetAttribute(shadow));
            context.m_PassKind = 8;
        }

        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetRenderState(139, 0xFF404040u); // AMBIENT
        const uint32_t clear = scene == Scene::ShadowMap ? 0xFFFFFFFFu : 0xFF000000u | kBackground;
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device.BeginScene();
        m_Engine->GetDispDev().ResetLights(false);
        m_Engine->GetDispDev().AddLight(&m_Sun, false);
        SetCamera();
        DrawBuilding(context);
        if (scene == Scene::Glow)
        {
            shdQKGlowPass().Apply();
            fxDynaGlow* glow = fxDynaGlow::GetInstance();
            ASSERT_TRUE(glow != nullptr && glow->IsLoaded() && fxPoissonBlur::GetInstance()->IsLoaded());
            for (const auto& level : glow->m_Levels)
                ASSERT_TRUE(level && level->GetTexture()) << "the glow had its four levels";
        }
        device.EndScene();
    }

    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    bool m_Searched = false;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgTriMeshdata m_Data;
    std::unique_ptr<shdStdmat> m_Materials[6];
    std::vector<std::unique_ptr<shdQKBuilding>> m_Shaders;
    lgtLightMdl m_Sun;
    boost::shared_ptr<qgTextureDx> m_Clouds;
};

} // namespace

TEST_F(shdQKBuildingPicturesGLTest, TheSampleBuildingInItsFiveLooks)
{
    // The depth-buffer path: the shadow pass writes the depth the casting variant gives.
    m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_DEPTH_BUFFER);
    // After the start-up the buildings compile their cloud variants.
    m_Loader->GetSettings().m_StartUp = true;
    LoadBuilding();
    ASSERT_EQ(m_Shaders.size(), 6u);
    for (const auto& shader : m_Shaders)
        ASSERT_NE(shader->GetEffect(), nullptr) << "the sample effect compiles on GL";
    // The sun high to the left of the camera, white at its full strength.
    m_Sun.SetPosition(-3000.0f, -1000.0f, 5000.0f);
    m_Sun.SetDiffuse(0xFFFFFFFFu);
    // The clouds' alpha is the panes' picture: bars of cloud a quarter strong, frames fully.
    const std::string panes =
        (std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples" / "Textures" / "panes.tga").string();
    m_Engine->GetTextureCtrl().LoadTextureWithAlphaMap(m_Clouds, qkString(panes.c_str()), qkString(panes.c_str()), 0);
    ASSERT_TRUE(m_Clouds);
    const char* folder = std::getenv("VH_BUILDING_PICTURES");
    for (const Picture& picture : s_Pictures)
    {
        SCOPED_TRACE(picture.m_File);
        DrawScene(picture.m_Scene);
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, w, h));
        ASSERT_EQ(w, kSide);
        ASSERT_EQ(h, kSide);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        const uint32_t middle = pixels[size_t(kSide / 2) * kSide + kSide / 2];
        EXPECT_NE(middle, picture.m_Scene == Scene::ShadowMap ? 0xFFFFFFu : kBackground) << "the building is drawn";
        if (folder != nullptr)
        {
            EXPECT_TRUE(vhWriteBytes(
                std::string(folder) + "/" + picture.m_File,
                vhMakeBmp24(kSide, kSide, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * kSide + x]; })));
            continue;
        }
        uint32_t ew = 0, eh = 0;
        const std::vector<uint32_t> expected =
            vhReadBmp24(std::string(vhTestPath("VH_FIXTURES_DIR")) + "/buildings/" + picture.m_File, ew, eh);
        ASSERT_EQ(expected.size(), pixels.size()) << "the expected picture " << picture.m_File;
        EXPECT_EQ(CountDifferent(pixels, expected), 0u);
    }
    m_Loader->GetSettings().m_CloudTextures[0].Set(boost::shared_ptr<qgTextureDx>());
    m_Clouds.reset();
}

TEST(shdQKBuildingPicturesGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("shdQKBuildingPicturesGLTest.*", 1));
}
