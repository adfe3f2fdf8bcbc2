// The sky box on the GL device, headless through EGL and again in a window on the test's own Xvfb: the sample
// sky of each of the four day phases faded whole into the cube map and drawn around a camera that looks a little
// above the horizon, the day's sky halfway through its fade into the night's, and the day's lens flare at noon over
// the day's sky (drawn in a child process of its own, whose first flare it is). Each picture is compared with its
// expected picture within 2 a channel (VH_SKY_PICTURES=<folder> writes them instead); the halfway picture is also the
// mix of the day's and the night's pictures that the five blends of the fade give.
#include "cVirtualTable.h"
#include "envDayEffect.h"
#include "envSkyBox.h"
#include "fxLensFlare.h"
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qmMatrix.h"
#include "qpPropertyManager.h"
#include "shdFXBank.h"
#include "shdFXEnvSkyBox.h"
#include "shdFXSkyBox.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_SkyWidth = 128, s_SkyHeight = 96;
const P3f s_NorthEast{300.0f, 1000.0f, 450.0f};
// Set in the child that draws the flare alone.
constexpr const char* s_FlareAlone = "VH_SKY_FLARE_ALONE";

class envSkyBoxPicturesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(s_SkyWidth), int32_t(s_SkyHeight));
        m_Engine->SetFullScreenSize(int32_t(s_SkyWidth), int32_t(s_SkyHeight));
        // The flare's effect and textures are named from the program folder: "Data/Shader/..." from the folder
        // above the sample data, "../DATA/FxCode/..." from a program folder "bin" beside a "DATA" that is the
        // sample data, as the build lays them out.
        const std::filesystem::path data(vhTestPath("VH_DATA_DIR"));
        ASSERT_TRUE(m_Program.Make("env_sky_program"));
        std::filesystem::create_directory(m_Program.Path() / "bin");
        std::filesystem::create_directory_symlink(data, m_Program.Path() / "DATA");
        qkGetSearchFolders().push_back(qkString(data.parent_path().string().c_str()));
        qkGetSearchFolders().push_back(qkString((m_Program.Path() / "bin").string().c_str()));
        m_Searched = true;
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        cVirtualTable* table = cVirtualTable::Create();
        for (const char* folder : {"Shader", "environment/skyboxes", "system/nightdayeffect"})
            table->AddFolder(qkString((data / folder).string().c_str()));
        m_Chrono = std::make_unique<genModuleChrono>(nullptr);
        m_Chrono->SetPaused(false);
    }
    void TearDown() override
    {
        m_Effects.clear();
        m_Chrono.reset();
        m_Bank.reset();
        if (qpPropertyManager::Get() != nullptr)
        {
            cVirtualTable::Destroy();
            qpPropertyManager::Stop();
        }
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_Searched)
        {
            qkGetSearchFolders().pop_back();
            qkGetSearchFolders().pop_back();
        }
    }

    // The sample day effect of a phase, read from its .ndfx file.
    envDayEffect& Effect(int32_t phase)
    {
        auto effect = std::make_unique<envDayEffect>();
        effect->m_Phase = phase;
        const qkString* path = cVirtualTable::Get()->Find(qkString(envDayEffect::PHASE_FILES[phase]));
        EXPECT_NE(path, nullptr) << envDayEffect::PHASE_FILES[phase];
        if (path != nullptr)
        {
            EXPECT_TRUE(effect->ReadFile(path->c_str()));
        }
        m_Effects.push_back(std::move(effect));
        return *m_Effects.back();
    }

    // The camera at the origin, 100 above the ground, looking at the target.
    void Look(const P3f& target)
    {
        qmMatrix view, projection;
        view.LookAtRH(P3f{0.0f, 0.0f, 100.0f}, target, P3f{0.0f, 0.0f, 1.0f});
        projection.PerspectiveFovYRH(1.0471976f, float(s_SkyWidth) / float(s_SkyHeight), 10.0f, 100000.0f);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
    }

    // One refresh after a frame of the game time given.
    void Refresh(envSkyBox& sky, int64_t milliseconds)
    {
        m_Chrono->Advance(milliseconds);
        sky.Refresh();
    }

    // The frame: cleared to black, the sky box at the eye seen towards the target (by default north-east a little
    // above the horizon), then what else is asked; read back.
    template <class Then> std::vector<uint32_t> Draw(envSkyBox& sky, const P3f& target, Then then)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        m_Engine->BeginScene();
        const pfD3DVIEWPORT9 viewport{0, 0, s_SkyWidth, s_SkyHeight, 0.0f, 1.0f};
        device.SetViewport(viewport);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        Look(target);
        sky.Render(P3f{0.0f, 0.0f, 100.0f});
        then();
        m_Engine->EndScene();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_SkyWidth);
        EXPECT_EQ(height, s_SkyHeight);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        device.Finish();
        device.Present(nullptr, nullptr, nullptr);
        return pixels;
    }
    std::vector<uint32_t> Draw(envSkyBox& sky)
    {
        return Draw(sky, s_NorthEast, [] {});
    }

    // The picture against its expected file (or written to the pictures' folder when one is given).
    void Expect(const std::vector<uint32_t>& pixels, const char* file)
    {
        SCOPED_TRACE(file);
        ASSERT_EQ(pixels.size(), size_t(s_SkyWidth) * s_SkyHeight);
        uint32_t black = 0;
        for (uint32_t pixel : pixels)
            black += pixel == 0 ? 1u : 0u;
        EXPECT_EQ(black, 0u) << "the sky covers the whole view";
        if (const char* folder = std::getenv("VH_SKY_PICTURES"))
        {
            EXPECT_TRUE(vhWriteBytes(std::string(folder) + "/" + file,
                                     vhMakeBmp24(s_SkyWidth, s_SkyHeight, [&](uint32_t x, uint32_t y) {
                                         return pixels[size_t(y) * s_SkyWidth + x];
                                     })));
            return;
        }
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> expected =
            vhReadBmp24(std::string(vhTestPath("VH_FIXTURES_DIR")) + "/environment/" + file, w, h);
        ASSERT_EQ(expected.size(), pixels.size()) << "the expected picture";
        EXPECT_LE(LargestDifference(pixels, expected), 2);
    }
    static int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int largest = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        return largest;
    }

    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Program;
    bool m_Searched = false;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<genModuleChrono> m_Chrono;
    std::vector<std::unique_ptr<envDayEffect>> m_Effects;
};

} // namespace

TEST_F(envSkyBoxPicturesGLTest, TheFourPhasesSkiesAndAFadeHalfway)
{
    envSkyBox sky;
    sky.Init();
    ASSERT_NE(sky.GetRenderToCubeShader(), nullptr);
    ASSERT_NE(sky.GetSkyShader()->GetEffect(), nullptr) << "Skybox.fx compiles on GL";
    ASSERT_TRUE(sky.GetCubeMap());
    const char* const pictures[4] = {"sky_aube.bmp", "sky_jour.bmp", "sky_crepuscule.bmp", "sky_nuit.bmp"};
    std::vector<uint32_t> shown[4];
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        SCOPED_TRACE(phase);
        envDayEffect& effect = Effect(phase);
        const qgTextureCtrl::Texture& texture = effect.GetSkyTexture();
        ASSERT_TRUE(texture);
        // A whole redraw, as after a situation is read: the faces take the new sky at full weight.
        sky.SetTexture(1, texture);
        sky.SetFirstRefresh();
        Refresh(sky, 16);
        ASSERT_EQ(sky.GetFade(), 1.0f);
        shown[phase] = Draw(sky);
        Expect(shown[phase], pictures[phase]);
    }
    for (int32_t phase = 1; phase < 4; ++phase)
        EXPECT_GT(LargestDifference(shown[phase], shown[0]), 16) << "phase " << phase << " shows its own sky";

    // Halfway: the day's sky, then five frames of 200 ms towards the night's (fades 0.1 to 0.5), which leave
    // 0.9 x 0.8 x 0.7 x 0.6 x 0.5 of the day.
    envDayEffect& day = *m_Effects[1];
    envDayEffect& night = *m_Effects[3];
    sky.SetTexture(1, day.GetSkyTexture());
    sky.SetFirstRefresh();
    Refresh(sky, 16);
    sky.SetTexture(1, night.GetSkyTexture());
    for (int i = 0; i < 5; ++i)
        Refresh(sky, 200);
    EXPECT_NEAR(sky.GetFade(), 0.5f, 1e-5f);
    const std::vector<uint32_t> halfway = Draw(sky);
    Expect(halfway, "sky_fade_half.bmp");
    const float dayWeight = 0.9f * 0.8f * 0.7f * 0.6f * 0.5f;
    std::vector<uint32_t> mix(halfway.size());
    for (size_t i = 0; i < mix.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const float a = float((shown[1][i] >> shift) & 0xFF), b = float((shown[3][i] >> shift) & 0xFF);
            mix[i] |= uint32_t(std::lround(a * dayWeight + b * (1.0f - dayWeight))) << shift;
        }
    EXPECT_LE(LargestDifference(halfway, mix), 4) << "the five blends of the fade";
}

// The flare's streaks are drawn from the process's generator, so the flare is the first of its process: run
// alone in a child of the test binary (in the window's run, the first flare of that child).
TEST_F(envSkyBoxPicturesGLTest, TheDaysFlareAtNoonFirstOfItsProcess)
{
    if (!vhXvfbRerun::IsChild() && std::getenv(s_FlareAlone) == nullptr)
    {
        vhTempFolder temp;
        ASSERT_TRUE(temp.Make("env_sky_flare"));
        const vhKeptSetting keptAlone(s_FlareAlone);
        setenv(s_FlareAlone, "1", 1);
        const vhRunResult run = vhRunProgram(
            {"/proc/self/exe", "--gtest_filter=envSkyBoxPicturesGLTest.TheDaysFlareAtNoonFirstOfItsProcess"},
            temp.Path(), temp.Path());
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Output.find("[  PASSED  ] 1 test."), std::string::npos) << run.m_Output;
        return;
    }
    envSkyBox sky;
    sky.Init();
    Effect(0);
    envDayEffect& day = Effect(1);
    ASSERT_TRUE(day.GetSkyTexture());
    sky.SetTexture(1, day.GetSkyTexture());
    sky.SetFirstRefresh();
    Refresh(sky, 16);
    const std::vector<uint32_t> shown = Draw(sky);
    // Noon: the day's sky, then its flare, whose sun lies in the view; the occlusion answers of a frame are read
    // by the next one, so the picture is the fifth frame's.
    envLensFlareCtrl& flare = day.m_LensFlare;
    flare.CreateFlare();
    ASSERT_TRUE(flare.GetFlare().IsEnabled()) << "the three flare textures load";
    // Towards the sun flare position, the sun a little left of the middle and below it.
    const float* sun = flare.m_SunFlarePos.m_V;
    const P3f target{sun[0] + 600.0f, sun[1] + 300.0f, sun[2] + 1500.0f};
    qgCamera camera;
    camera.m_Near = 10.0f;
    camera.m_Far = 100000.0f;
    const envTiledShot whole;
    std::vector<uint32_t> noon;
    for (int frame = 0; frame < 5; ++frame)
        noon = Draw(sky, target, [&] { flare.Render(&camera, whole, false); });
    EXPECT_FLOAT_EQ(flare.GetFlare().GetOcclusion(), 0.0f) << "nothing hides the sun";
    Expect(noon, "sky_jour_flare.bmp");
    EXPECT_GT(LargestDifference(noon, shown), 32) << "the flare lights the day's sky";
}

// The same pictures in the engine's window on an X server, run again in a child process.
TEST(envSkyBoxPicturesGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("envSkyBoxPicturesGLTest.*", 2));
}
