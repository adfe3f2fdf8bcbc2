// Pictures of the sample oak, pine and birch on the GL device, side by side over a ground plane: at full detail,
// at the middle level and as billboards, each as the scene pass draws it (the tree shaders with their vertex
// programs, the low-detail shader for the billboards) and as the shadow pass casts it (ACCURATE on rendering
// path 0: every caster writes its distance through "stShadowMapPixelShader", the billboards through
// "ATIShadow"), each within 2 of its expected picture; headless through EGL and again in a window on the test's
// own Xvfb; and, larger, at full detail against their billboards in brightness. VH_TREE_PICTURES names a folder
// to write the pictures drawn into instead of comparing them (the brightness pictures are written beside, and
// still checked).
#include "pfRenderDevice.h"
#include "pfTreeRuntime.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkFileSystem.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdPass.h"
#include "shdShader.h"
#include "stCompositeTextureLoader.h"
#include "stCtrl.h"
#include "stTree.h"
#include "stTreeInstanceData.h"
#include "stTreeLight.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 192, kHeight = 96;
constexpr uint32_t kSky = 0x6080A0u;
const char* const s_Files[3] = {"oak.spt", "pine.spt", "Birch.spt"};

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

enum class Detail
{
    Full,
    Middle,
    Billboard
};

class stTreePicturesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(m_Width), int32_t(m_PictureHeight));
        m_Engine->SetFullScreenSize(int32_t(m_Width), int32_t(m_PictureHeight));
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
    }
    void TearDown() override
    {
        m_Trees.clear();
        m_Composite.reset();
        m_Ctrl.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_Searched)
            qkGetSearchFolders().pop_back();
    }

    // The three models side by side, 1.2 heights of the tallest apart, with their day and night sets.
    void LoadTrees()
    {
        // The record builds the three shaders with the engine running.
        const stShadowConfig shadow{stEShadowTech_ACCURATE, 128, 128};
        stCtrlInit init;
        init.m_Shadow = &shadow;
        m_Ctrl = std::make_unique<stCtrl>(init);
        stTree::SetLodBounds(0.0f, 1.0f);
        const std::string folder = std::string(VH_DATA_DIR) + "/Trees";
        const float nearFar[2] = {5.0f, 50.0f};
        for (uint32_t m = 0; m < 3; ++m)
        {
            auto tree = std::make_unique<stTree>();
            tree->Load((folder + "/" + s_Files[m]).c_str(), m, 1400.0f, nearFar, 11, m_Ctrl.get(), false, nullptr);
            ASSERT_NE(tree->GetRuntime(), nullptr) << s_Files[m];
            tree->LoadLowDetailTexture(0, folder.c_str(), "Day");
            float box[6];
            tree->GetBoundingBox(box);
            m_Height = std::max(m_Height, box[5] - box[2]);
            m_Trees.push_back(std::move(tree));
        }
        for (uint32_t m = 0; m < 3; ++m)
            m_Trees[m]->SetTreePosition((float(m) - 1.0f) * 1.2f * m_Height, 0.0f, 0.0f);
        m_Composite = stCompositeTextureLoader::LoadComposite((folder + "/Composite_city_tree.tga").c_str());
        ASSERT_TRUE(m_Composite);
    }
    // An orthographic camera from the front, a little above, over the three trees; the tree programs'
    // constants of the frame: view × projection, wind at rest, a sun from the front left, no fog, unit scale.
    void SetCamera()
    {
        const float h = m_Height;
        m_Eye = P3f(0.0f, -4.0f * h, 0.9f * h);
        qmMatrix world, view, projection;
        world.SetIdentity();
        view.LookAtRH(m_Eye, P3f(0.0f, 0.0f, 0.45f * h), P3f(0.0f, 0.0f, 1.0f));
        projection.SetIdentity();
        float* p = projection.GetElements();
        p[0] = 1.0f / (1.9f * h);
        p[5] = 1.0f / (0.95f * h);
        p[10] = -1.0f / (10.0f * h);
        p[14] = 0.5f;
        m_Engine->SetWorldMatrix(world, true);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
        m_Engine->GetWorldViewProj();
        qmMatrix transposed;
        transposed.Transpose(m_Engine->GetViewProjMatrix());
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetShaderConstantF(false, 0, transposed.GetElements(), 4);
        static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t w = 0; w < 4; ++w)
            device.SetShaderConstantF(false, 54 + 4 * w, s_Identity, 4);
        const float light[12] = {-0.5f, -0.6f, 0.62f, 0, 0.5f, 0.5f, 0.5f, 1, 1.0f, 1.0f, 0.9f, 1};
        device.SetShaderConstantF(false, 71, light, 3);
        const float fog[4] = {0, 0, 0, 1}, eye[4] = {m_Eye.x, m_Eye.y, m_Eye.z, 1}, scale[4] = {1, 1, 1, 1};
        device.SetShaderConstantF(false, 85, fog, 1);
        device.SetShaderConstantF(false, 89, eye, 1);
        device.SetShaderConstantF(false, 90, scale, 1);
        const float eyeAt[3] = {m_Eye.x, m_Eye.y, m_Eye.z}, forward[3] = {0.0f, 1.0f, 0.0f};
        pfTreeRuntime::SetCamera(eyeAt, forward);
    }
    // The ground: a quad under the trees in the fixed pipeline.
    void DrawGround()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetVertexShader(nullptr);
        device.SetPixelShader(nullptr);
        device.SetTexture(0, nullptr);
        device.SetRenderState(137, 0);        // no lighting
        device.SetRenderState(15, 0);         // no alpha test
        device.SetRenderState(22, 1);         // no culling
        device.SetTextureStageState(0, 1, 2); // colour = diffuse
        device.SetTextureStageState(0, 2, 0);
        const float g = 3.0f * m_Height;
        float green = 0;
        const uint32_t colour = 0xFF405A30u;
        std::memcpy(&green, &colour, 4);
        const float quad[24] = {-g, -g, 0, green, g, -g, 0, green, g,  g, 0, green,
                                -g, -g, 0, green, g, g,  0, green, -g, g, 0, green};
        device.SetFVF(0x002 | 0x040); // XYZ, DIFFUSE
        device.DrawPrimitiveUP(4, 2, quad, 16);
    }
    void DrawTrees(Detail detail, bool shadow)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        for (const auto& tree : m_Trees)
        {
            if (detail == Detail::Billboard)
            {
                tree->Advance(true);
                qkVector<stTree*> list;
                list.push_back(tree.get());
                m_Ctrl->RenderLowDetail(list, shadow);
                continue;
            }
            tree->Advance(false);
            tree->GetRuntime()->SetLodLevel(detail == Detail::Full ? 1.0f : 0.5f);
            const uint32_t pass = shadow ? 1 : 0;
            m_Ctrl->GetBranchShader()->GetPass(pass)->Activate();
            stCtrl::SetupATIShadowConstants(shadow, &m_Eye.x, tree->GetPosition());
            tree->BeginBranch();
            tree->SetupVertexShaderWindConstant();
            tree->RenderBranch();
            // Fronds and leaves take their pictures from the composite, as the controller sets it.
            m_Composite->Activate(0);
            tree->BeginFronds();
            tree->RenderFronds();
            m_Ctrl->GetLeafShader()->GetPass(pass)->Activate();
            m_Composite->Activate(0);
            m_Composite->Activate(1);
            tree->BeginLeaves();
            tree->RenderLeaves();
        }
        device.SetVertexShader(nullptr);
        device.SetPixelShader(nullptr);
    }
    void Draw(Detail detail, bool shadow)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, shadow ? 0xFF000000u : 0xFF000000u | kSky,
                     1.0f, 0);
        device.BeginScene();
        SetCamera();
        if (m_DefaultLight)
            m_Ctrl->SetupLightAttributes(false);
        if (!shadow && m_Ground)
            DrawGround();
        DrawTrees(detail, shadow);
        device.EndScene();
    }

    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    bool m_Searched = false;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<stCtrl> m_Ctrl;
    std::vector<std::unique_ptr<stTree>> m_Trees;
    boost::shared_ptr<qgTextureDx> m_Composite;
    float m_Height = 0.0f;
    P3f m_Eye;
    bool m_Ground = true;
    bool m_DefaultLight = false;
    uint32_t m_Width = kWidth, m_PictureHeight = kHeight;
};

// The same scene in a larger picture, where the trees stand as large as near trees at full detail do, so that
// the composite is sampled at its finer levels.
class stTreeBrightnessGLTest : public stTreePicturesGLTest
{
protected:
    stTreeBrightnessGLTest()
    {
        m_Width = 8 * kWidth;
        m_PictureHeight = 8 * kHeight;
    }
};

// The mean colour of the pixels other than the sky in columns [x0, x1), and their number.
struct MeanColour
{
    double m_Rgb[3] = {0.0, 0.0, 0.0};
    uint32_t m_Count = 0;
};
MeanColour TreeMeanColour(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t x0, uint32_t x1)
{
    MeanColour mean;
    for (uint32_t y = 0; y < pixels.size() / width; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t pixel = pixels[size_t(y) * width + x] & 0xFFFFFFu;
            if (pixel == kSky)
                continue;
            for (int c = 0; c < 3; ++c)
                mean.m_Rgb[c] += double((pixel >> (16 - 8 * c)) & 0xFF);
            ++mean.m_Count;
        }
    for (double& c : mean.m_Rgb)
        c /= std::max(1u, mean.m_Count);
    return mean;
}

} // namespace

TEST_F(stTreePicturesGLTest, OakPineAndBirchAtThreeLevelsWithTheirShadows)
{
    m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_FLOAT_SURFACE);
    m_Engine->SetPixelShaderVersion(std::max(m_Engine->GetPixelShaderVersion(), 0xFFFF0101u));
    LoadTrees();
    ASSERT_EQ(m_Trees.size(), 3u);
    ASSERT_NE(m_Ctrl->GetLowDetailShader()->GetEffect(), nullptr) << "the low-detail effect compiles on GL";
    struct Picture
    {
        Detail m_Detail;
        bool m_Shadow;
        const char* m_File;
    } const pictures[] = {
        {Detail::Full, false, "trees_full.bmp"},           {Detail::Middle, false, "trees_middle.bmp"},
        {Detail::Billboard, false, "trees_billboard.bmp"}, {Detail::Full, true, "trees_full_shadow.bmp"},
        {Detail::Middle, true, "trees_middle_shadow.bmp"}, {Detail::Billboard, true, "trees_billboard_shadow.bmp"},
    };
    const char* folder = std::getenv("VH_TREE_PICTURES");
    for (const Picture& picture : pictures)
    {
        SCOPED_TRACE(picture.m_File);
        Draw(picture.m_Detail, picture.m_Shadow);
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        uint32_t background = 0;
        for (uint32_t& pixel : pixels)
        {
            pixel &= 0xFFFFFFu;
            background += pixel == (picture.m_Shadow ? 0u : kSky) ? 1u : 0u;
        }
        EXPECT_LT(background, kWidth * kHeight * 19 / 20) << "the trees are drawn";
        if (folder != nullptr)
        {
            EXPECT_TRUE(vhWriteBytes(
                std::string(folder) + "/" + picture.m_File,
                vhMakeBmp24(kWidth, kHeight, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * kWidth + x]; })));
            continue;
        }
        uint32_t ew = 0, eh = 0;
        const std::vector<uint32_t> expected =
            vhReadBmp24(std::string(vhTestPath("VH_FIXTURES_DIR")) + "/trees/" + picture.m_File, ew, eh);
        ASSERT_EQ(expected.size(), pixels.size()) << "the expected picture " << picture.m_File;
        EXPECT_EQ(CountDifferent(pixels, expected), 0u);
    }
}

// A tree keeps its brightness when it turns into its billboard: each model's mean colour at full detail and as its
// day billboard, in every channel, lie within the row's ratio of each other. The billboards are baked with the
// trees' own light model in the light of the sample day effect (jour.ndfx) from the controller's default light
// direction, and the atlas's empty texels carry their cell's mean colour, so that filtering adds no black at the
// leaves' edges; under that light they match closely, under the controller's default light (white, ambient 128,
// multiplier 1), a little dimmer than the day's, within a third.
TEST_F(stTreeBrightnessGLTest, FullDetailAndBillboardsAreEquallyBright)
{
    struct Light
    {
        const char* m_Name;
        bool m_Day;
        double m_Ratio;
    } const lights[] = {{"the day effect's light", true, 1.2}, {"the controller's default light", false, 1.35}};
    m_Engine->SetPixelShaderVersion(std::max(m_Engine->GetPixelShaderVersion(), 0xFFFF0101u));
    LoadTrees();
    ASSERT_EQ(m_Trees.size(), 3u);
    m_Ground = false;
    m_DefaultLight = true;
    for (const Light& light : lights)
    {
        SCOPED_TRACE(light.m_Name);
        if (light.m_Day)
        {
            m_Ctrl->SetDiffuseColor(240.0f / 255.0f, 234.0f / 255.0f, 216.0f / 255.0f, 1.0f);
            m_Ctrl->SetAmbientColor(140.0f / 255.0f, 140.0f / 255.0f, 150.0f / 255.0f, 1.0f);
            m_Ctrl->SetLightMultiplier(1.2f);
        }
        else
        {
            const stTreeLight standard;
            m_Ctrl->SetDiffuseColor(standard.m_Diffuse[0], standard.m_Diffuse[1], standard.m_Diffuse[2], 1.0f);
            m_Ctrl->SetAmbientColor(standard.m_Ambient[0], standard.m_Ambient[1], standard.m_Ambient[2], 1.0f);
            m_Ctrl->SetLightMultiplier(standard.m_Multiplier);
        }
        MeanColour means[2][3];
        for (int pass = 0; pass < 2; ++pass)
        {
            Draw(pass == 0 ? Detail::Full : Detail::Billboard, false);
            std::vector<uint32_t> pixels;
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, w, h));
            ASSERT_EQ(w, m_Width);
            ASSERT_EQ(h, m_PictureHeight);
            for (uint32_t m = 0; m < 3; ++m)
                means[pass][m] = TreeMeanColour(pixels, w, m * w / 3, (m + 1) * w / 3);
            if (const char* folder = std::getenv("VH_TREE_PICTURES"))
            {
                const std::string name = std::string(pass == 0 ? "trees_full_" : "trees_billboard_") +
                                         (light.m_Day ? "day" : "default") + ".bmp";
                EXPECT_TRUE(
                    vhWriteBytes(std::string(folder) + "/" + name,
                                 vhMakeBmp24(w, h, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * w + x]; })));
            }
        }
        for (uint32_t m = 0; m < 3; ++m)
        {
            SCOPED_TRACE(s_Files[m]);
            const MeanColour &full = means[0][m], &billboard = means[1][m];
            ASSERT_GT(full.m_Count, 1000u) << "the tree is drawn at full detail";
            ASSERT_GT(billboard.m_Count, 1000u) << "the tree is drawn as its billboard";
            for (int c = 0; c < 3; ++c)
            {
                const double ratio = billboard.m_Rgb[c] / std::max(1.0, full.m_Rgb[c]);
                EXPECT_GT(ratio, 1.0 / light.m_Ratio)
                    << "channel " << c << ": billboard " << billboard.m_Rgb[c] << ", full detail " << full.m_Rgb[c];
                EXPECT_LT(ratio, light.m_Ratio)
                    << "channel " << c << ": billboard " << billboard.m_Rgb[c] << ", full detail " << full.m_Rgb[c];
            }
        }
    }
}

TEST(stTreePicturesGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("stTreePicturesGLTest.*:stTreeBrightnessGLTest.*", 2));
}
