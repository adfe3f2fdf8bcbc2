// Picture test of the texture pages on the GL device: the sample panel and the eight frames of the sample
// buttons, shown by widgets, drawn from their own images and again from the pages the builder made, agree
// within 1 a channel, with the pictures' filtering off and on; headless through EGL and again in a window on
// Xvfb.
#include "pfRenderDevice.h"
#include "qgTestGLEngine.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicEntry.h"
#include "qoTexturePageSettings.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_PageClear = 0xFF404040u;

uint32_t PageOff(uint32_t a, uint32_t b)
{
    uint32_t worst = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int32_t d = int32_t((a >> (8 * c)) & 0xFF) - int32_t((b >> (8 * c)) & 0xFF);
        worst = std::max(worst, uint32_t(d < 0 ? -d : d));
    }
    return worst;
}

// The widgets' frame drawn and read back.
std::vector<uint32_t> DrawFrame(qgTestGLEngine& engine, qoWidgetManager& widgets, uint32_t& width)
{
    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, s_PageClear, 1.0f, 0);
    qoGraphicCtrl& graphics = widgets.GetGraphicCtrl();
    graphics.BeginFrame();
    widgets.GetRoot()->Draw();
    graphics.EndFrame();
    graphics.Flush();
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t height = 0;
    EXPECT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    return pixels;
}

} // namespace

TEST(qoTexturePagePictureGLTest, PicturesDrawnFromThePagesMatchTheirOwnImages)
{
    qgTestGLEngine engine(320, 240);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    for (const bool filtered : {false, true})
    {
        SCOPED_TRACE(filtered ? "filtered" : "not filtered");
        vhTempFolder temp;
        ASSERT_TRUE(temp.Make(filtered ? "qoTexturePagePictureFiltered" : "qoTexturePagePicture"));
        std::filesystem::create_directories(temp.Path() / "bin");
        std::filesystem::create_directories(temp.Path() / "pages");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, temp.Path() / "Data");
        const std::filesystem::path kept = std::filesystem::current_path();
        std::filesystem::current_path(temp.Path() / "bin");

        auto widgets = std::make_unique<qoWidgetManager>();
        qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
        graphics.CreateVertexBuffer();
        ASSERT_TRUE(widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
        graphics.SetFiltering(filtered);
        auto show = [&](const char* graphic, uint32_t frame, float x, float y, float w, float h) {
            qoWidget* widget = qkNEW(29, qoWidget);
            widgets->AddWidget(widget);
            widget->SetPositionAndUpdate(x, y);
            widget->SetSizeAndUpdate(w, h);
            widget->SetVisibleAndEnable(true);
            widget->SetTexture(graphic, 0);
            widget->SetTextureFrame(int32_t(frame), 0);
        };
        show("PANEL", 0, 10, 10, 64, 64);
        for (uint32_t frame = 0; frame < 8; ++frame)
            show("BUTTON_STANDARD", frame, float(90 + (frame % 2) * 50), float(10 + (frame / 2) * 22), 48, 20);

        uint32_t width = 0;
        const std::vector<uint32_t> unpaged = DrawFrame(engine, *widgets, width);
        const qoGraphicEntry& button = *graphics.GetGraphic(graphics.FindGraphic("BUTTON_STANDARD"));
        EXPECT_TRUE(button.m_FrameRects.empty());

        // The pages, written into the temporary folder (never the data folder).
        qoTexturePageSettings settings;
        settings.m_DefinitionFile = (temp.Path() / "pages" / "Pages.dat").string().c_str();
        settings.m_Format = 10;
        settings.m_PageWidth = 512;
        settings.m_PageHeight = 256;
        settings.m_LargestArea = 40000;
        widgets->BuildTexturePages(settings);
        graphics.SetFiltering(filtered);
        ASSERT_FALSE(button.m_FrameRects.empty());
        ASSERT_TRUE(qoGraphicCtrl::HasPage(button, 3));
        const std::vector<uint32_t> paged = DrawFrame(engine, *widgets, width);
        std::filesystem::current_path(kept);

        ASSERT_EQ(paged.size(), unpaged.size());
        uint32_t worst = 0, differing = 0;
        size_t first = paged.size();
        for (size_t i = 0; i < paged.size(); ++i)
        {
            const uint32_t off = PageOff(paged[i] & 0xFFFFFFu, unpaged[i] & 0xFFFFFFu);
            worst = std::max(worst, off);
            differing += off > 1;
            if (off > 1 && first == paged.size())
                first = i;
        }
        EXPECT_LE(worst, 1u) << differing << " pixels differ by more than 1, the first at " << first % width << ", "
                             << first / width << ": " << std::hex << paged[first] << " from the pages, "
                             << unpaged[first] << " from the image";
        // The pictures were drawn at all: the first button's corner is not the clear colour.
        EXPECT_NE(paged[size_t(10) * width + 90] & 0xFFFFFFu, s_PageClear & 0xFFFFFFu);
        widgets.reset();
    }
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qoTexturePagePictureGLXvfbTest, TheSamePicturesAgreeInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qoTexturePagePictureGLTest.*", 1));
}
