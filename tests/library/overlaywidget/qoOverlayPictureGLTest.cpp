// Picture tests of the overlay on the GL device: the sample panel, the nine-piece hint box, the eight button
// frames and a stroked text, drawn with point filtering one texel a pixel and compared with the pictures' own
// pixels (blended over the clear colour); headless through EGL and again in a window on Xvfb.
#include "pfRenderDevice.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgTestGLEngine.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoResizableObject.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetManager.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Clear = 0xFF404040u;

// The picture's pixel (x, y) as 0x00RRGGBB after blending by its alpha over the clear colour.
uint32_t Blended(const qgImageClass& image, uint32_t x, uint32_t y)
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

// The largest channel difference of two colours.
uint32_t Off(uint32_t a, uint32_t b)
{
    uint32_t worst = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int32_t d = int32_t((a >> (8 * c)) & 0xFF) - int32_t((b >> (8 * c)) & 0xFF);
        worst = std::max(worst, uint32_t(d < 0 ? -d : d));
    }
    return worst;
}

} // namespace

TEST(qoOverlayPictureGLTest, PanelHintBoxButtonFramesAndStrokedTextMatchTheirPictures)
{
    qgTestGLEngine engine(320, 240);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qoOverlayPicture"));
    std::filesystem::create_directories(temp.Path() / "bin");
    std::filesystem::create_directory_symlink(VH_DATA_DIR, temp.Path() / "Data");
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(temp.Path() / "two.fnt"));
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path() / "bin");

    auto widgets = std::make_unique<qoWidgetManager>();
    qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
    graphics.CreateVertexBuffer();
    ASSERT_TRUE(widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    widgets->MakeHintFrame();
    ASSERT_TRUE(widgets->GetHintFrame()->IsValid());
    graphics.SetFiltering(false);
    ASSERT_EQ(widgets->GetFontBank().FindOrLoadFont(qkString((temp.Path() / "two.fnt").string().c_str()), 256), 0);
    qoWidget* label = qkNEW(29, qoWidget);
    widgets->AddWidget(label);
    label->SetPositionAndUpdate(260, 100);
    label->SetSizeAndUpdate(40, 20);
    label->SetVisibleAndEnable(true);
    label->SetText(qkUniString(u"A"));
    label->SetFont(0);
    label->SetTextColor(255, 255, 255, 255);
    label->GetTextureState(0)->SetStroke(true);

    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, s_Clear, 1.0f, 0);
    graphics.BeginFrame();
    widgets->GetRoot()->Draw();
    const uint32_t panel = uint32_t(graphics.FindGraphic("PANEL"));
    const uint32_t button = uint32_t(graphics.FindGraphic("BUTTON_STANDARD"));
    graphics.DrawGraphic(qoRect{10, 10, 64, 64}, 0.5f, panel, 0, 0xFFFFFFFFu, nullptr);
    for (uint32_t frame = 0; frame < 8; ++frame)
        graphics.DrawGraphic(qoRect{float(90 + (frame % 2) * 50), float(10 + (frame / 2) * 22), 48, 20}, 0.5f, button,
                             frame, 0xFFFFFFFFu, nullptr);
    qoRect hint{200, 10, 24, 24};
    widgets->GetHintFrame()->Draw(hint, 0.5f);
    graphics.EndFrame();
    graphics.Flush();
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    ASSERT_GE(width, 320u);
    ASSERT_GE(height, 240u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };

    qgImageClass panelImage, buttons, hintImage;
    ASSERT_TRUE(panelImage.Load("..\\Data\\Overlay\\graphics\\panel.tga"));
    ASSERT_TRUE(buttons.Load("..\\Data\\Overlay\\graphics\\buttons.tga"));
    ASSERT_TRUE(hintImage.Load("..\\Data\\Overlay\\graphics\\hint.tga"));
    std::filesystem::current_path(kept);

    uint32_t worst = 0, exactMisses = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            worst = std::max(worst, Off(at(10 + x, 10 + y), Blended(panelImage, x, y)));
    // The buttons are opaque: one texel a pixel, exactly.
    for (uint32_t frame = 0; frame < 8; ++frame)
        for (uint32_t y = 0; y < 20; ++y)
            for (uint32_t x = 0; x < 48; ++x)
                exactMisses +=
                    at(90 + (frame % 2) * 50 + x, 10 + (frame / 2) * 22 + y) != Blended(buttons, frame * 48 + x, y);
    // A hint box of twice the corner size and its edges' 8 pixels is the whole hint picture.
    for (uint32_t y = 0; y < 24; ++y)
        for (uint32_t x = 0; x < 24; ++x)
            worst = std::max(worst, Off(at(200 + x, 10 + y), Blended(hintImage, x, y)));
    EXPECT_LE(worst, 2u);
    EXPECT_EQ(exactMisses, 0u) << "first button pixel " << std::hex << at(90, 10) << " wanted "
                               << Blended(buttons, 0, 0);
    // Outside the pictures the clear colour stays.
    EXPECT_EQ(at(9, 9), s_Clear & 0xFFFFFFu);
    EXPECT_EQ(at(74, 74), s_Clear & 0xFFFFFFu);
    // The stroke: black one pixel up and left of the glyph's first pixel, the glyph itself not black.
    EXPECT_LE(Off(at(259, 99), 0), 2u);
    EXPECT_LE(Off(at(268, 108), 0), 2u);
    EXPECT_GT(Off(at(263, 103), 0), 2u);
    EXPECT_GT(Off(at(263, 103), s_Clear), 2u);
    widgets.reset();
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qoOverlayPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qoOverlayPictureGLTest.*", 1));
}
