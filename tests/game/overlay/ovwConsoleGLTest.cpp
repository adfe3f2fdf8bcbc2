// Tests of the console drawn by the overlay's frame on the GL device, headless through EGL and again in a window on
// Xvfb: nothing while it is closed, its frame over its rectangle once it opens, nothing again once it closes.
#include "ovwModuleConsole.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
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

constexpr uint32_t s_ConsoleWidth = 1024;
constexpr uint32_t s_ConsoleHeight = 768;
constexpr uint32_t s_ConsoleClear = 0xFF000000u;

class ovwConsoleGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_ConsoleWidth, s_ConsoleHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("ovwConsoleGL"));
        // The console's frame in a plain green fill, its history and its edit line, and the player's box.
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[CONSOLEBORDER]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 8 8 640 232\nVISIBLE = 0\nENABLE = 0\n"
               "BACK_COLOR = 40 160 40 255\n"
               "[LISTBOX1]\nTYPE = LIST\nPARENT = CONSOLEBORDER\nSIZE = 8 8 624 192\nVISIBLE = 0\n"
               "LB_VSCROLL_WIDTH = 16\nLB_LINE_HEIGHT = 12\nLB_NB_COLUMNS = 1\n"
               "[CONSOLE]\nTYPE = EDIT\nPARENT = CONSOLEBORDER\nSIZE = 8 204 624 20\nVISIBLE = 0\n"
               "[PLAYER_OUTPUT0]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 312 300 400 168\nVISIBLE = 0\n"
               "[LISTBOX2]\nTYPE = LIST\nPARENT = PLAYER_OUTPUT0\nSIZE = 16 16 368 104\n"
               "LB_LINE_HEIGHT = 20\nLB_NB_COLUMNS = 1\n"
               "[PLAYER_OUTPUT0_VALID]\nTYPE = BUTTON\nPARENT = PLAYER_OUTPUT0\nSIZE = 150 130 100 24\n";
        qoRegisterWidgetCreators();
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(-1); };
        m_FolderText = m_Folder.Path().string() + "/";
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
        m_Console = m_Controller->GetConsole();
        ASSERT_NE(m_Console, nullptr);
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
    // The frame's picture.
    std::vector<uint32_t> Frame()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ConsoleClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_ConsoleWidth);
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y)
    {
        return pixels[size_t(y) * s_ConsoleWidth + x] & 0xFFFFFFu;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwModuleConsole* m_Console = nullptr;
};

} // namespace

TEST_F(ovwConsoleGLTest, TheConsoleShowsWhileItIsOpen)
{
    // Inside the frame: its middle and two corners; outside it, just past its right and bottom edges.
    const uint32_t inside[3][2] = {{328, 120}, {10, 10}, {645, 237}};
    const uint32_t outside[3][2] = {{652, 120}, {328, 243}, {900, 600}};
    std::vector<uint32_t> pixels = Frame();
    ASSERT_EQ(pixels.size(), size_t(s_ConsoleWidth) * s_ConsoleHeight);
    EXPECT_EQ(At(pixels, 328, 120), s_ConsoleClear & 0xFFFFFFu) << "nothing while closed";

    m_Console->Open(true);
    ASSERT_TRUE(m_Console->IsOpen());
    pixels = Frame();
    for (const auto& at : inside)
        EXPECT_EQ(At(pixels, at[0], at[1]), 0x28A028u)
            << at[0] << " " << at[1] << ": " << std::hex << At(pixels, at[0], at[1]);
    for (const auto& at : outside)
        EXPECT_EQ(At(pixels, at[0], at[1]), s_ConsoleClear & 0xFFFFFFu) << at[0] << " " << at[1];

    m_Console->Open(false);
    pixels = Frame();
    EXPECT_EQ(At(pixels, 328, 120), s_ConsoleClear & 0xFFFFFFu) << "nothing once closed";
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwConsoleGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwConsoleGLTest.*", 1));
}
