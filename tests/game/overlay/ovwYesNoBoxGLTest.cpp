// Tests of the yes/no question box drawn by the overlay's frame on the GL device, headless through EGL and again in
// a window on Xvfb: nothing before the question, the box while it is asked, nothing again once it is answered.
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "ovwYesNoBoxModule.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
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

constexpr uint32_t s_BoxWidth = 1024;
constexpr uint32_t s_BoxHeight = 768;
constexpr uint32_t s_BoxClear = 0xFF000000u;

class ovwYesNoBoxGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_BoxWidth, s_BoxHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("ovwYesNoBoxGL"));
        // The box in a plain green fill.
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[MS_BOXYESNO_BACK]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 312 284 400 200\nVISIBLE = 0\n"
               "BACK_COLOR = 40 160 40 255\n"
               "[MS_BOXYESNO_LISTBOX2]\nTYPE = LIST\nPARENT = MS_BOXYESNO_BACK\nSIZE = 10 10 380 100\n"
               "LB_VSCROLL_WIDTH = 16\nLB_LINE_HEIGHT = 20\nLB_NB_COLUMNS = 1\n"
               "[MS_BOXYESNO_BUTTON_YES]\nTYPE = BUTTON\nPARENT = MS_BOXYESNO_BACK\nSIZE = 50 150 100 30\n"
               "[MS_BOXYESNO_BUTTON_NO]\nTYPE = BUTTON\nPARENT = MS_BOXYESNO_BACK\nSIZE = 250 150 100 30\n";
        qoRegisterWidgetCreators();
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(-1); };
        m_FolderText = m_Folder.Path().string() + "/";
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
        m_Box = m_Controller->GetYesNoBox();
        ASSERT_NE(m_Box, nullptr);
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
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_BoxClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_BoxWidth);
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y)
    {
        return pixels[size_t(y) * s_BoxWidth + x] & 0xFFFFFFu;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwYesNoBoxModule* m_Box = nullptr;
};

} // namespace

TEST_F(ovwYesNoBoxGLTest, TheBoxShowsWhileItAsksAndGoesWithTheAnswer)
{
    // The box's middle below its list, and two corners inside it.
    const uint32_t box[2] = {512, 420};
    std::vector<uint32_t> pixels = Frame();
    ASSERT_EQ(pixels.size(), size_t(s_BoxWidth) * s_BoxHeight);
    EXPECT_EQ(At(pixels, box[0], box[1]), s_BoxClear & 0xFFFFFFu) << "no box before the question";

    m_Box->Ask(qkUniString(u"Build the bridge?"));
    pixels = Frame();
    const uint32_t inside[3][2] = {{box[0], box[1]}, {314, 482}, {709, 286}};
    for (const auto& at : inside)
        EXPECT_EQ(At(pixels, at[0], at[1]), 0x28A028u)
            << at[0] << " " << at[1] << ": " << std::hex << At(pixels, at[0], at[1]);
    // Outside it, and just outside its edges: untouched.
    const uint32_t outside[3][2] = {{100, 100}, {309, 380}, {715, 380}};
    for (const auto& at : outside)
        EXPECT_EQ(At(pixels, at[0], at[1]), s_BoxClear & 0xFFFFFFu) << at[0] << " " << at[1];

    // The Yes button answers and the box goes.
    qoWidget* button = m_Controller->GetManager()->FindWidget(qkString("MS_BOXYESNO_BUTTON_YES"));
    ASSERT_NE(button, nullptr);
    const qoWidgetCallbacks* table = button->CreateCallbackTable();
    ASSERT_NE(table->m_OnButtonUp, nullptr);
    table->m_OnButtonUp(button, 0, nullptr);
    pixels = Frame();
    EXPECT_EQ(At(pixels, box[0], box[1]), s_BoxClear & 0xFFFFFFu) << "no box after the answer";
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwYesNoBoxGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwYesNoBoxGLTest.*", 1));
}
