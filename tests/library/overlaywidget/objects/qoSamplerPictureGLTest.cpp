// Picture tests of the sample overlay's SAMPLER screen on the GL device: its eight buttons show the eight frames
// of the button strip and its progress bars fill the rectangles of their values in their steps' colours;
// headless through EGL and again in a window on Xvfb.
#include "pfRenderDevice.h"
#include "qgImageClass.h"
#include "qgTestGLEngine.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t s_Clear = 0xFF404040u;

// The picture's pixel (x, y) as 0x00RRGGBB after blending by its alpha over the clear colour.
uint32_t OverClear(const qgImageClass& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.GetRow(y) + size_t(x) * 4;
    const uint32_t a = p[3];
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t under = (s_Clear >> (8 * c)) & 0xFF;
        out |= ((p[c] * a + under * (255 - a) + 127) / 255) << (8 * c);
    }
    return out;
}

} // namespace

TEST(qoSamplerPictureGLTest, ButtonsShowTheirEightFramesAndBarsTheirFills)
{
    qgTestGLEngine engine(320, 240);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    qoRegisterWidgetCreators();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qoSamplerPicture"));
    std::filesystem::create_directories(temp.Path() / "bin");
    std::filesystem::create_directory_symlink(VH_DATA_DIR, temp.Path() / "Data");
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path() / "bin");

    auto widgets = std::make_unique<qoWidgetManager>();
    qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
    graphics.CreateVertexBuffer();
    ASSERT_TRUE(widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    graphics.SetFiltering(false);
    qgImageClass buttons;
    ASSERT_TRUE(buttons.Load("..\\Data\\Overlay\\graphics\\buttons.tga"));

    // Only the sampler is shown, its highlighted buttons lit as under the pointer.
    for (qoWidget* screen : widgets->GetRoot()->GetChildren())
        screen->SetVisible(false);
    qoWidget* sampler = widgets->FindWidget("SAMPLER");
    ASSERT_NE(sampler, nullptr);
    sampler->SetVisible(true);
    const char* const names[8] = {"SAMPLER_BTN_OFF_UP",       "SAMPLER_BTN_OFF_UP_LIT", "SAMPLER_BTN_OFF_DOWN",
                                  "SAMPLER_BTN_OFF_DOWN_LIT", "SAMPLER_BTN_UP",         "SAMPLER_BTN_UP_LIT",
                                  "SAMPLER_BTN_DOWN",         "SAMPLER_BTN_DOWN_LIT"};
    for (uint32_t frame = 0; frame < 8; ++frame)
    {
        auto* button = dynamic_cast<qoWidgetButton*>(widgets->FindWidget(names[frame]));
        ASSERT_NE(button, nullptr) << names[frame];
        if (frame % 2 == 1)
            button->SetHighlight(true);
        EXPECT_EQ(button->ChooseFrame(), frame) << names[frame];
    }

    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, s_Clear, 1.0f, 0);
    widgets->Render();
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    const bool read = engine->ReadBackBuffer(pixels, width, height);
    // The pictures load when first drawn, from the program folder.
    std::filesystem::current_path(kept);
    ASSERT_TRUE(read);
    ASSERT_GE(width, 320u);
    ASSERT_GE(height, 240u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };

    // The buttons: frame n at (10 + 50 (n mod 2), 10 + 22 (n div 2)), one texel a pixel.
    for (uint32_t frame = 0; frame < 8; ++frame)
    {
        uint32_t misses = 0;
        for (uint32_t y = 0; y < 20; ++y)
            for (uint32_t x = 0; x < 48; ++x)
                misses +=
                    at(10 + (frame % 2) * 50 + x, 10 + (frame / 2) * 22 + y) != OverClear(buttons, frame * 48 + x, y);
        const uint32_t x0 = 10 + (frame % 2) * 50, y0 = 10 + (frame / 2) * 22;
        EXPECT_EQ(misses, 0u) << names[frame] << ": " << std::hex << at(x0, y0) << " wanted "
                              << OverClear(buttons, frame * 48, 0);
    }

    // The bars: the filled rectangle in its step's colour, the rest of the bar the clear colour.
    const struct
    {
        const char* m_Name;
        uint32_t m_X, m_Y, m_Width, m_Height; // the filled pixels
        uint32_t m_Colour;
    } bars[] = {
        {"SAMPLER_PB_QUARTER", 130, 10, 25, 10, 0xFF0000u},  // 25 of 0..100: red
        {"SAMPLER_PB_HALF", 130, 24, 45, 10, 0xFF7F00u},     // 45 %: orange
        {"SAMPLER_PB_YELLOW", 130, 38, 60, 10, 0xFFFF00u},   // 120 of 0..200: yellow
        {"SAMPLER_PB_FULL", 130, 52, 100, 10, 0x00FF00u},    // 150 kept to 100: green
        {"SAMPLER_PB_ZERO", 155, 66, 25, 10, 0xFF0000u},     // -25 of -50..50, left of the zero line
        {"SAMPLER_PB_EMPTY", 130, 80, 0, 0, 0},              // no range: nothing
        {"SAMPLER_PB_VERTICAL", 240, 20, 10, 40, 0x00FF00u}, // 80 %, from the bottom
    };
    for (const auto& bar : bars)
    {
        SCOPED_TRACE(bar.m_Name);
        auto* widget = dynamic_cast<qoWidgetProgressBar*>(widgets->FindWidget(bar.m_Name));
        ASSERT_NE(widget, nullptr);
        const uint32_t x0 = uint32_t(widget->GetX()), y0 = uint32_t(widget->GetY());
        const uint32_t x1 = x0 + uint32_t(widget->GetWidth()), y1 = y0 + uint32_t(widget->GetHeight());
        uint32_t misses = 0, firstX = 0, firstY = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x)
            {
                const bool filled =
                    x >= bar.m_X && x < bar.m_X + bar.m_Width && y >= bar.m_Y && y < bar.m_Y + bar.m_Height;
                if (at(x, y) != (filled ? bar.m_Colour : (s_Clear & 0xFFFFFFu)) && misses++ == 0)
                    firstX = x, firstY = y;
            }
        EXPECT_EQ(misses, 0u) << "first at " << firstX << "," << firstY << ": " << std::hex << at(firstX, firstY);
    }
    widgets.reset();
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qoSamplerPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qoSamplerPictureGLTest.*", 1));
}
