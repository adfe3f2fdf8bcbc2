// Tests of two light messages drawn by the overlay's frame on the GL device, headless through EGL and again in a
// window on Xvfb, with the clock in the test's hand: half-way up their slide, each box stands half a row below its
// row, over the screen's colour, and nothing is drawn above the first.
#include "genModuleChrono.h"
#include "ovwLightmessageModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkUniString.h"
#include "qoWidgetCreators.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_MessageWidth = 1024;
constexpr uint32_t s_MessageHeight = 768;
constexpr uint32_t s_MessageClear = 0xFF808080u;

class ovwLightmessageGLClock : public qkClock
{
public:
    explicit ovwLightmessageGLClock(uint64_t* now) : m_Now(now) {}
    uint64_t GetTime() override { return *m_Now; }

private:
    uint64_t* m_Now;
};

// Whether a pixel differs clearly from the screen's colour.
bool MessageDrawn(uint32_t c)
{
    int difference = 0;
    for (const int shift : {0, 8, 16})
        difference += std::abs(int((c >> shift) & 0xFF) - int((s_MessageClear >> shift) & 0xFF));
    return difference > 30;
}

class ovwLightmessageGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_MessageWidth, s_MessageHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("ovwLightmessageGL"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[VIEWPORT]\nTYPE = RENDER\nPARENT = ROOT\nSIZE = 0 0 1024 768\nVISIBLE = 1\nENABLE = 1\n"
               "[_TEMPL_TEMPLATES]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 0 0\nVISIBLE = 0\n"
               "[BOX_LIGHTMESSAGE]\nTYPE = WIDGET\nPARENT = _TEMPL_TEMPLATES\nSIZE = 300 40 420 50\n"
               "[PICTURE_ADVISERHEAD]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 5 5 40 40\n"
               "[PICTURE_ADVISERHEAD_BORDER1]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 4 4 42 42\n"
               "[PICTURE_ADVISERHEAD_BORDER2]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 3 3 44 44\n"
               "[FLECHE_GOTO]\nTYPE = BUTTON\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 390 10 24 24\n"
               "[LIGHTMESSAGE_ADVISER_TEXT]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 15 330 20\n"
               "[LIGHTMESSAGE_ADVISER_TEXT1]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 5 330 20\n"
               "[LIGHTMESSAGE_ADVISER_TEXT2]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 25 330 20\n"
               "[LIGHTMESSAGE_ADVISER_LISTBOX_TEST]\nTYPE = LIST\nPARENT = _TEMPL_TEMPLATES\n"
               "SIZE = 350 45 330 100\nLB_LINE_HEIGHT = 20\nLB_NB_COLUMNS = 1\n";
        qoRegisterWidgetCreators();
        m_Clock.SetClock(std::make_unique<ovwLightmessageGLClock>(&m_Now));
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        m_FolderText = m_Folder.Path().string() + "/";
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
        m_Module = m_Controller->GetLightMessages();
        ASSERT_NE(m_Module, nullptr);
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
            ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        }
        m_GL.Stop();
    }
    // The frame at the time: the modules' step, then the overlay's picture.
    std::vector<uint32_t> Frame(uint64_t now)
    {
        m_Now = now;
        m_Controller->Process();
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_MessageClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_MessageWidth);
        return pixels;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    uint64_t m_Now = 1000;
    genModuleChrono m_Clock{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwLightmessageModule* m_Module = nullptr;
};

} // namespace

TEST_F(ovwLightmessageGLTest, TwoMessagesHalfWayUpTheirSlideStandHalfARowBelowTheirRows)
{
    m_Module->AddMessage(qkUniString(u"One"), qkString(), 5000, 5000);
    m_Module->AddMessage(qkUniString(u"Two"), qkString(), 5000, 5000);
    Frame(1000);
    // 350 of the 700 ms: the rows start at 40 and 100, a row is 60 high, the boxes are 50 high.
    const std::vector<uint32_t> pixels = Frame(1350);
    ASSERT_EQ(pixels.size(), size_t(s_MessageWidth) * s_MessageHeight);
    const auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * s_MessageWidth + x]; };
    const struct
    {
        uint32_t m_Y;
        bool m_Drawn;
    } rows[] = {{65, false}, {72, true}, {118, true}, {125, false}, {132, true}, {178, true}, {185, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Y);
        EXPECT_EQ(MessageDrawn(at(310, row.m_Y)), row.m_Drawn) << std::hex << at(310, row.m_Y);
    }
    // Left and right of the boxes: the screen's colour.
    EXPECT_FALSE(MessageDrawn(at(295, 90)));
    EXPECT_FALSE(MessageDrawn(at(725, 90)));
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwLightmessageGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwLightmessageGLTest.*", 1));
}
