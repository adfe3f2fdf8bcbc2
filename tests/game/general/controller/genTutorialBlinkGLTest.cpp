// Picture test of the tutorial's blinking button on the GL device, headless through EGL and again in a window on
// Xvfb: every 300 ms of real time, also with the game paused, the button shows its pushed frame and its normal frame
// of the sample button picture in turn, one texel a pixel, the screen as committed for each look (pictures of
// block means; VH_RECORD_UI_SHOTS records them again from the headless run); stopped, it stays normal.
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhStoredPicture.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_BlinkClear = 0xFF404040u;
constexpr float s_ButtonX = 100.0f;
constexpr float s_ButtonY = 80.0f;

class BlinkClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

class genTutorialBlinkGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 320, 240);
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Temp.Make("genTutorialBlinkGL"));
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "Data");
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        m_Widgets = std::make_unique<qoWidgetManager>();
        qoGraphicCtrl& graphics = m_Widgets->GetGraphicCtrl();
        graphics.CreateVertexBuffer();
        ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
        graphics.SetFiltering(false);
        ASSERT_TRUE(m_Buttons.Load("..\\Data\\Overlay\\graphics\\buttons.tga"));
        m_Button = qkNEW(0, qoWidgetButton);
        m_Widgets->AddWidget(m_Button);
        m_Button->SetName(qkString("BUT_TUTO_TARGET"));
        m_Button->SetPositionAndUpdate(s_ButtonX, s_ButtonY);
        m_Button->SetSizeAndUpdate(48.0f, 20.0f);
        m_Button->SetVisibleAndEnable(true);
        m_Button->SetTexture(qkString("BUTTON_STANDARD"), 1);
        m_Chrono.SetClock(std::unique_ptr<qkClock>(m_Clock = new BlinkClock));
    }
    void TearDown() override
    {
        m_Script.StopTutorialBlink();
        m_Widgets.reset();
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // The frame at that real time: the blinking's step, then the widgets drawn over the screen's colour.
    void Frame(uint64_t now)
    {
        m_Clock->m_Now = now;
        m_Script.UpdateTutorialBlink();
        qoGraphicCtrl& graphics = m_Widgets->GetGraphicCtrl();
        m_Engine->BeginScene();
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, s_BlinkClear, 1.0f, 0);
        graphics.BeginFrame();
        m_Widgets->GetRoot()->Draw();
        graphics.EndFrame();
        graphics.Flush();
        m_Engine->EndScene();
        ASSERT_TRUE(m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height));
        ASSERT_GE(m_Width, 320u);
    }
    // The pixels of the button that differ from frame f of the sample button picture (the frames are opaque).
    uint32_t MissesOfFrame(uint32_t f) const
    {
        uint32_t misses = 0;
        for (uint32_t y = 0; y < 20; ++y)
            for (uint32_t x = 0; x < 48; ++x)
            {
                const uint8_t* p = m_Buttons.GetRow(y) + size_t(f * 48 + x) * 4;
                const uint32_t picture = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                const uint32_t drawn =
                    m_Pixels[size_t(uint32_t(s_ButtonY) + y) * m_Width + uint32_t(s_ButtonX) + x] & 0xFFFFFFu;
                misses += drawn != picture ? 1u : 0u;
            }
        return misses;
    }

    vhKeptHooks m_Hooks;
    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    std::filesystem::path m_Kept;
    std::unique_ptr<qoWidgetManager> m_Widgets;
    qgImageClass m_Buttons;
    qoWidgetButton* m_Button = nullptr;
    genModuleChrono m_Chrono{nullptr};
    BlinkClock* m_Clock = nullptr;
    genModuleScript m_Script{nullptr};
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

} // namespace

TEST_F(genTutorialBlinkGLTest, TheButtonShowsItsPushedAndItsNormalFrameInTurnEvery300Milliseconds)
{
    // The button's frames: 4 up, 6 down (enabled, not highlighted).
    ASSERT_GT(m_Buttons.GetWidth(), 7u * 48u);
    m_Script.StartTutorialBlink(m_Button);
    m_Chrono.SetPaused(true);
    const struct
    {
        uint64_t m_Now;
        uint32_t m_Frame;
    } frames[] = {{1000, 4}, {1300, 4}, {1301, 6}, {1500, 6}, {1602, 4}, {1903, 6}};
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.m_Now);
        Frame(frame.m_Now);
        EXPECT_EQ(MissesOfFrame(frame.m_Frame), 0u);
        EXPECT_NE(MissesOfFrame(frame.m_Frame == 4 ? 6 : 4), 0u) << "the two looks differ";
        // The whole screen as committed for that look.
        const std::string stored =
            std::string(VH_FIXTURES_DIR) + "/ui/tutorial_blink_" + (frame.m_Frame == 4 ? "up" : "down") + ".tga";
        EXPECT_EQ(vhCompareWithStoredPicture(m_Pixels, m_Width, 0, 0, 320, 240, stored, 3,
                                             vhRecordingStoredPictures() && !vhXvfbRerun::IsChild()),
                  "")
            << stored;
    }
    // Stopped, the button stays up whatever the time.
    m_Script.StopTutorialBlink();
    Frame(2500);
    EXPECT_EQ(MissesOfFrame(4), 0u);
    Frame(2900);
    EXPECT_EQ(MissesOfFrame(4), 0u);
}

// The same picture in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(genTutorialBlinkGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("genTutorialBlinkGLTest.*", 1));
}
