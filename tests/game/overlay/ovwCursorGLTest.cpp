// Tests of the software cursor drawn on the GL device, headless through EGL and again in a window on Xvfb: each of
// the nine images of the sample cursor sheet, drawn by the overlay's frame at the mouse, shows the sheet's square.
#include "fwkFrameWnd.h"
#include "ovwCursor.h"
#include "ovwOrderModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfAsyncInput.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qoWidgetCreators.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The overlay's own size: its pixels are the screen's.
constexpr uint32_t s_CursorWidth = 1024;
constexpr uint32_t s_CursorHeight = 768;
constexpr uint32_t s_CursorClear = 0xFF203040u;

int CursorChannel(uint32_t c, int shift)
{
    return int((c >> shift) & 0xFF);
}

class ovwCursorGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_CursorWidth, s_CursorHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("ovwCursorGL"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[WID_NOTHING]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 1 1\n";
        std::filesystem::create_directories(m_Folder.Path() / "Graphics");
        std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "overlay" / "graphics" / "curseur01.tga",
                                   m_Folder.Path() / "Graphics" / "curseur01.tga",
                                   std::filesystem::copy_options::overwrite_existing);
        qoRegisterWidgetCreators();
        // The software cursor: the overlay draws the image.
        fwkFrameWnd::SetCustomCursor(true);
        fwkFrameWnd::SetHardwareCursor(false);
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        m_FolderText = m_Folder.Path().string() + "/";
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
            ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
            fwkFrameWnd::SetCustomCursor(false);
            fwkFrameWnd::SetHardwareCursor(true);
            pfSetCursorHidden(false);
        }
        m_GL.Stop();
    }
    // The sheet's square of an image, as 0xAARRGGBB words, the top row first.
    static std::vector<uint32_t> Square(int32_t image)
    {
        qgImageClass loaded, sheet;
        EXPECT_TRUE(loaded.Load(
            (std::filesystem::path(VH_DATA_DIR) / "overlay" / "graphics" / "curseur01.tga").string().c_str()));
        EXPECT_TRUE(sheet.ConvertToARGB(loaded));
        int32_t x = 0, y = 0;
        ovwCursor::GetSheetSquare(image, x, y);
        std::vector<uint32_t> pixels(32 * 32);
        for (int32_t row = 0; row < 32; ++row)
            std::memcpy(&pixels[size_t(row) * 32], sheet.GetRow(uint32_t(y + row)) + size_t(x) * 4, 32 * 4);
        return pixels;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
};

} // namespace

// Each image drawn at the mouse shows the sheet's square there, its hotspot (0, 0) at the mouse: its opaque pixels
// in their colours, its clear pixels leaving the screen's colour; the rest of the screen is untouched.
TEST_F(ovwCursorGLTest, TheNineImagesAreDrawnAtTheMouse)
{
    ovwOrderModule* order = m_Controller->GetOrder();
    ASSERT_NE(order, nullptr);
    ovwCursor* cursor = order->GetCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->GetImages().size(), 9u);
    pfRenderDevice& device = m_Engine->GetDevice();
    for (int32_t image = 0; image < ovwCursor::IMAGE_COUNT; ++image)
    {
        SCOPED_TRACE(image);
        const std::vector<uint32_t> square = Square(image);
        const int32_t left = 200 + (image % 3) * 40;
        const int32_t top = 300 + (image / 3) * 40;
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_CursorClear, 1.0f, 0);
        m_Controller->SelectCursor(image);
        cursor->SetPosition(float(left), float(top));
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        ASSERT_EQ(width, s_CursorWidth);
        ASSERT_EQ(height, s_CursorHeight);
        uint32_t opaque = 0, clear = 0, wrong = 0;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
            {
                const uint32_t want = square[size_t(y) * 32 + size_t(x)];
                const uint32_t seen = pixels[size_t(top + y) * s_CursorWidth + size_t(left + x)];
                const uint32_t alpha = want >> 24;
                if (alpha != 0 && alpha != 255)
                    continue;
                const uint32_t expected = alpha == 255 ? want : s_CursorClear;
                bool same = true;
                for (const int shift : {0, 8, 16})
                    same = same && std::abs(CursorChannel(seen, shift) - CursorChannel(expected, shift)) <= 3;
                wrong += !same;
                opaque += alpha == 255;
                clear += alpha == 0;
            }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(opaque, 20u);
        EXPECT_GT(clear, 20u);
        // Away from the cursor: the screen's colour.
        EXPECT_EQ(pixels[size_t(700) * s_CursorWidth + 900] & 0xFFFFFFu, s_CursorClear & 0xFFFFFFu);
    }
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwCursorGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwCursorGLTest.*", 1));
}
