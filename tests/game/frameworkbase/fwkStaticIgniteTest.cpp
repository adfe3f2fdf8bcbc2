// Tests of the later steps of the frame's static start-up: the shader bank's loaders, sound, graphics options, video,
// the screen size and the loading picture, and what the shutdown takes down.
#include "fvEditorFrameWnd.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureBank.h"
#include "qiKeyTranslator.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkUniDesc.h"
#include "shdBank.h"
#include "shdCompositeLoader.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Calls;
bool s_SoundStarts = true;

// A loader that names itself and says when it goes.
class NamedLoader : public shdLoader
{
public:
    explicit NamedLoader(const char* name) : shdLoader(nullptr), m_Name(name) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override { result.reset(); }
    bool Accepts(const qkString&) override { return false; }
    ~NamedLoader() override { s_Calls.push_back(std::string("free ") + m_Name); }
    std::string m_Name;
    float m_Scale = 0.0f;
    bool m_On = false;
};

class fwkStaticIgniteTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        setenv("VH_WINDOW", "headless", 1);
        s_Calls.clear();
        s_SoundStarts = true;
        wdGetProgramHooks().m_CreateTerrainTextureLoader = [] { return Loader("terrain"); };
        wdGetProgramHooks().m_CreateShaderSetLoader = [] { return Loader("shaders"); };
        wdGetProgramHooks().m_SetUpShaderSetLoader = [](shdLoader& loader, float scale, bool on) {
            static_cast<NamedLoader&>(loader).m_Scale = scale;
            static_cast<NamedLoader&>(loader).m_On = on;
        };
        wdGetProgramHooks().m_StartSoundEngine = [](const fwkSoundSettings& settings) {
            s_Calls.push_back("sound " + std::to_string(settings.m_Channels) + " " + std::to_string(settings.m_Rate) +
                              " " + std::to_string(settings.m_Bits) + " " + settings.m_Driver.c_str() +
                              (settings.m_Enabled ? " on" : " off"));
            return s_SoundStarts;
        };
        wdGetProgramHooks().m_StopSoundEngine = [] { s_Calls.push_back("sound stop"); };
        wdGetProgramHooks().m_IgniteGraphicsOptions = [] { s_Calls.push_back("options"); };
        wdGetProgramHooks().m_GetGraphicsResolution = [](uint32_t& width, uint32_t& height) {
            width = 1280;
            height = 720;
            return true;
        };
        wdGetProgramHooks().m_StartVideo = [] { s_Calls.push_back("video"); };
        wdGetProgramHooks().m_PlayIntroVideos = [] { s_Calls.push_back("intro"); };
        wdGetProgramHooks().m_StopVideo = [] { s_Calls.push_back("video stop"); };
        std::filesystem::create_directories(m_Folder / "run");
        std::filesystem::current_path(m_Folder / "run");
    }
    void TearDown() override
    {
        if (fwkFrameWnd::IsIgnited())
            fwkFrameWnd::StaticShutdown();
        fwkFrameWnd::SetRequestedMode(640, 480, 32, false);
        fwkFrameWnd::SetCurrentMode(640, 480, 32, false);
        fwkFolderTest::TearDown();
    }

    static shdLoader* Loader(const char* name)
    {
        s_Calls.push_back(std::string("loader ") + name);
        return qkNEW(0, NamedLoader, name);
    }

    // A 40 x 30 picture whose left half is red and right half blue.
    void WritePicture(const std::string& name)
    {
        ASSERT_TRUE(vhWriteBytes(
            PathOf(name), vhMakeBmp24(40, 30, [](uint32_t x, uint32_t) { return x < 20 ? 0xFF0000u : 0x0000FFu; })));
    }

    int Ignite(bool fullScreen)
    {
        fwkFrameWnd::SetRequestedMode(800, 600, 32, fullScreen);
        return fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr);
    }

    vhKeptHooks m_KeptHooks;
};

TEST_F(fwkStaticIgniteTest, TheLoadersSoundOptionsAndVideoComeUpInOrder)
{
    ASSERT_EQ(Ignite(false), 0);
    const std::vector<std::string> expected = {"loader terrain", "loader shaders", "sound 2 22050 16 Miles on",
                                               "options", "video"};
    EXPECT_EQ(s_Calls, expected);

    // The shader bank's list: the water surface's loader, the frame's composite loader, the shader set's.
    shdBank& bank = *shdBank::GetEngineBank();
    ASSERT_EQ(bank.GetLoaderCount(), 3u);
    EXPECT_EQ(static_cast<NamedLoader*>(bank.GetLoader(0))->m_Name, "terrain");
    EXPECT_NE(dynamic_cast<shdCompositeLoader*>(bank.GetLoader(1)), nullptr);
    EXPECT_EQ(qgEngineDx::Get()->GetTextureBank().GetLoaderCount(), 0u) << "the texture bank has none";
    const NamedLoader* shaders = static_cast<NamedLoader*>(bank.GetLoader(2));
    EXPECT_EQ(shaders->m_Name, "shaders");
    EXPECT_EQ(shaders->m_Scale, 2.0f);
    EXPECT_TRUE(shaders->m_On);
    // In a window the screen is 1024 x 768 whatever the graphics options hold.
    EXPECT_EQ(fwkFrameWnd::GetRequestedWidth(), 1024u);
    EXPECT_EQ(fwkFrameWnd::GetRequestedHeight(), 768u);

    s_Calls.clear();
    fwkFrameWnd::StaticShutdown();
    // Video, then sound; the loaders go with the engine, the last added first.
    const std::vector<std::string> down = {"video stop", "sound stop", "free shaders", "free terrain"};
    EXPECT_EQ(s_Calls, down);
}

TEST_F(fwkStaticIgniteTest, FullScreenTakesTheOptionsResolutionAndTheFramesFirstModeChangeAppliesIt)
{
    ASSERT_EQ(Ignite(true), 0);
    EXPECT_NE(std::find(s_Calls.begin(), s_Calls.end(), "intro"), s_Calls.end());
    EXPECT_EQ(fwkFrameWnd::GetRequestedWidth(), 1280u);
    EXPECT_EQ(fwkFrameWnd::GetRequestedHeight(), 720u);
    // Only the requested size is set at start-up; the device still has the size it was created with.
    EXPECT_EQ(fwkFrameWnd::GetScreenWidth(), 640);
    qgEngineDx* engine = qgEngineDx::Get();
    EXPECT_EQ(engine->GetWidth(), 1024u);

    // The frame's creation changes the mode to the requested one, which reaches the device.
    {
        fvEditorFrameWnd frame;
        frame.Create(0);
        frame.Shutdown();
    }
    EXPECT_EQ(engine->GetWidth(), 1280u);
    EXPECT_EQ(engine->GetHeight(), 720u);
    EXPECT_EQ(engine->GetCurrentMode().m_Width, 1280u);
    EXPECT_EQ(fwkFrameWnd::GetScreenWidth(), 1280);
    EXPECT_EQ(fwkFrameWnd::GetScreenHeight(), 720);
    EXPECT_EQ(m_Reports.CountContaining("change resolution to fullscreen 1280x720... "), 1u);
    EXPECT_EQ(m_Reports.CountContaining("change resolution ... OK"), 1u);
}

TEST_F(fwkStaticIgniteTest, TheInputsStartWithTheDescriptionsAndTheKeyTranslatorThatStartIniCanUse)
{
    static int s_SystemInfos = 0;
    s_SystemInfos = 0;
    wdGetProgramHooks().m_CreateSystemInfo = [] { ++s_SystemInfos; };
    Write("data/start.ini", "qiKeyLoad keys.txt\n");
    Write("run/keys.txt", "0x1E x x Key_Start x x 1 s S\n");
    ASSERT_EQ(Ignite(false), 0);
    ASSERT_NE(qiKeyTranslator::Get(), nullptr);
    EXPECT_STREQ(qiKeyTranslator::Get()->GetDescription(0x1E).c_str(), "Key_Start");
    EXPECT_EQ(qiKeyTranslator::Get()->GetCharacter(0x1E, 1), 'S');
    ASSERT_NE(qkUniDesc::Get(), nullptr);
    EXPECT_NE(qkInstruction::Get()->Find("qkSetLanguage"), nullptr);
    EXPECT_EQ(m_Reports.CountContaining("Can't read"), 0u);
    // The device is up: its system information was asked for once.
    EXPECT_EQ(s_SystemInfos, 1);
}

TEST_F(fwkStaticIgniteTest, ASoundEngineThatCannotStartIsNotStoppedAgain)
{
    s_SoundStarts = false;
    ASSERT_EQ(Ignite(false), 0);
    s_Calls.clear();
    fwkFrameWnd::StaticShutdown();
    EXPECT_EQ(std::find(s_Calls.begin(), s_Calls.end(), "sound stop"), s_Calls.end());
    EXPECT_NE(std::find(s_Calls.begin(), s_Calls.end(), "video stop"), s_Calls.end());
}

TEST_F(fwkStaticIgniteTest, WithoutTheSubsystemsTheStartGoesOnWithoutThem)
{
    vhKeptHooks::EmptyAll();
    ASSERT_EQ(Ignite(false), 0);
    // The frame's own composite loader alone.
    ASSERT_EQ(shdBank::GetEngineBank()->GetLoaderCount(), 1u);
    EXPECT_NE(dynamic_cast<shdCompositeLoader*>(shdBank::GetEngineBank()->GetLoader(0)), nullptr);
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(fwkStaticIgniteTest, TheLoadingPictureIsDecodedAndSizedToTheScreen)
{
    WritePicture("run/CID.bmp");
    ASSERT_EQ(Ignite(false), 0);
    const qgImageClass* picture = fwkFrameWnd::GetLoadingPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 1024u);
    EXPECT_EQ(picture->GetHeight(), 768u);
    EXPECT_EQ(picture->GetFormat(), uint32_t(qgImageClass::PixelFormat_24));
    // Resampled bilinearly from each new pixel's top-left corner: the left part stays red and the right half
    // blue (blue, green, red bytes); only the columns just before the middle blend the two.
    const uint8_t* top = picture->GetRow(0);
    EXPECT_EQ(top[0], 0x00);
    EXPECT_EQ(top[2], 0xFF);
    EXPECT_EQ(top[1023 * 3], 0xFF);
    EXPECT_EQ(top[1023 * 3 + 2], 0x00);
    EXPECT_EQ(picture->GetRow(767)[480 * 3 + 2], 0xFF);
    EXPECT_EQ(picture->GetRow(767)[512 * 3], 0xFF);
    EXPECT_GT(picture->GetRow(767)[511 * 3], 0x00);
    EXPECT_LT(picture->GetRow(767)[511 * 3], 0xFF);
    EXPECT_EQ(qgEngineDx::Get()->GetLoadingPicture(), picture);
}

TEST_F(fwkStaticIgniteTest, TheProgressScreenDrawsThePictureTheFrameAndTheBar)
{
    WritePicture("run/CID.bmp");
    ASSERT_EQ(Ignite(false), 0);
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    qgEngineDx* engine = qgEngineDx::Get();
    engine->ClearDrawList();
    const uint32_t presents = engine->GetCounters().m_Presents;
    static std::vector<bool> s_Cursor;
    s_Cursor.clear();
    wdGetGeneralHooks().m_ShowSystemCursor = [](bool show) { s_Cursor.push_back(show); };
    fwkFrameWnd::ShowLoadingProgress(25);
    // The cursor is hidden while the progress screen is drawn.
    EXPECT_EQ(s_Cursor, std::vector<bool>{false});
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].m_Kind, qgDrawRecord::Kind_Picture);
    EXPECT_EQ(draws[0].m_X, 0.0f);
    EXPECT_EQ(draws[0].m_Y, 0.0f);
    EXPECT_EQ(draws[0].m_Width, 1024.0f);
    EXPECT_EQ(draws[0].m_Height, 768.0f);
    struct Expected
    {
        float m_Width;
        uint32_t m_Colour;
        float m_Depth;
    };
    const Expected rects[] = {{200.0f, 0x80FFFF00u, 0.04f}, {50.0f, 0xFFFFFF80u, 0.03f}};
    for (size_t i = 0; i < 2; ++i)
    {
        const qgDrawRecord& rect = draws[i + 1];
        EXPECT_EQ(rect.m_Kind, qgDrawRecord::Kind_Rect);
        EXPECT_EQ(rect.m_X, 412.0f);
        EXPECT_EQ(rect.m_Y, 718.0f);
        EXPECT_EQ(rect.m_Width, rects[i].m_Width);
        EXPECT_EQ(rect.m_Height, 8.0f);
        EXPECT_EQ(rect.m_Colour, rects[i].m_Colour);
        EXPECT_EQ(rect.m_Depth, rects[i].m_Depth);
    }
    EXPECT_EQ(engine->GetCounters().m_Presents, presents + 1);
    EXPECT_EQ(fwkFrameWnd::GetLastPercent(), 25);
}

TEST_F(fwkStaticIgniteTest, AMissingOrDamagedPictureLeavesTheLoadingScreenBlank)
{
    struct Case
    {
        const char* m_Bytes;
        const char* m_Report;
    };
    for (const Case& c :
         {Case{"", "[fwkFrameWnd] no loading picture CID.bmp"},
          Case{"BM not a picture at all", "[fwkFrameWnd] the loading picture CID.bmp could not be loaded"}})
    {
        const char* bytes = c.m_Bytes;
        if (bytes[0] != 0)
            Write("run/CID.bmp", bytes);
        m_Reports.Clear();
        ASSERT_EQ(Ignite(false), 0) << bytes;
        EXPECT_EQ(fwkFrameWnd::GetLoadingPicture(), nullptr);
        EXPECT_FALSE(qgEngineDx::Get()->HasLoadingPicture());
        EXPECT_EQ(m_Reports.CountContaining(c.m_Report), 1u);
        qgEngineDx::Get()->ClearDrawList();
        static int s_CursorCalls = 0;
        s_CursorCalls = 0;
        wdGetGeneralHooks().m_ShowSystemCursor = [](bool) { ++s_CursorCalls; };
        fwkFrameWnd::ShowLoadingProgress(50);
        EXPECT_TRUE(qgEngineDx::Get()->GetDrawList().empty());
        EXPECT_EQ(s_CursorCalls, 0);
        fwkFrameWnd::StaticShutdown();
    }
}

} // namespace
