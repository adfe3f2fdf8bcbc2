// Picture tests of the films on the GL device: the first intro film centred in the back buffer at its frame 25,
// and the menu film on the SAMPLER screen's video widget, both against ffmpeg's pictures of frame 25 within 2
// levels; headless through EGL and again in a window on Xvfb.
#include "pfRenderDevice.h"
#include "qgImageClass.h"
#include "qgTestGLEngine.h"
#include "qkClock.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "qvMovieBackbuffer.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

class FrameClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// The channel differences of two 0x..RRGGBB pixels, the largest.
uint32_t Distance(uint32_t a, uint32_t b)
{
    uint32_t most = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int d = int((a >> (8 * c)) & 0xFF) - int((b >> (8 * c)) & 0xFF);
        most = std::max<uint32_t>(most, uint32_t(std::abs(d)));
    }
    return most;
}

uint32_t PictureAt(const qgImageClass& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.GetRow(y) + size_t(x) * (image.GetBitsPerPixel() / 8);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

// Plays the movie to its frame 25 on the injected clock: frame n is due (n - 1) x 40 ms after the start.
void PlayToFrame25(qvVideoEngine& video, FrameClock& clock)
{
    for (int frame = 0; frame < 25; ++frame)
    {
        video.UpdateAll();
        clock.m_Now += 40;
    }
}

} // namespace

TEST(qoVideoPictureGLTest, AnIntroFilmIsCentredAtItsFrame25AndTheMenuFilmFillsTheSamplersVideo)
{
    qgTestGLEngine engine(1024, 768);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    qoRegisterWidgetCreators();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qoVideoPicture"));
    std::filesystem::create_directories(temp.Path() / "bin");
    std::filesystem::create_directory_symlink(VH_DATA_DIR, temp.Path() / "Data");
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path() / "bin");
    const std::string fixtures = std::string(VH_FIXTURES_DIR) + "/video/";
    FrameClock clock;
    auto video = std::make_unique<qvVideoEngine>();
    video->Init(false, nullptr);
    video->SetClock(&clock);

    // The back-buffer film: 320 x 240 in 1024 x 768 lies at (352, 264).
    qvMovieBackbuffer* intro = video->OpenMovie(qkString("../Data/Video/intro01.bik"));
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->m_Open, 1);
    EXPECT_EQ(intro->GetX(), 352);
    EXPECT_EQ(intro->GetY(), 264);
    intro->m_Paused = 0;
    PlayToFrame25(*video, clock);
    EXPECT_EQ(intro->GetFrame(), 26u);
    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    video->RenderAll();
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 1024u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };
    qgImageClass expected;
    ASSERT_TRUE(expected.Load((fixtures + "intro01_frame25.png").c_str()));
    uint32_t misses = 0;
    for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x)
            misses += Distance(at(352 + x, 264 + y), PictureAt(expected, x, y)) > 2 ? 1 : 0;
    EXPECT_EQ(misses, 0u);
    EXPECT_EQ(at(351, 300), 0u) << "nothing left of the film";
    video->Close(intro);

    // The texture film: the SAMPLER's video widget opens the menu film at load and plays it when shown.
    auto widgets = std::make_unique<qoWidgetManager>();
    qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
    graphics.CreateVertexBuffer();
    ASSERT_TRUE(widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    ASSERT_TRUE(widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    for (qoWidget* screen : widgets->GetRoot()->GetChildren())
        screen->SetVisible(false);
    qoWidget* sampler = widgets->FindWidget("SAMPLER");
    ASSERT_NE(sampler, nullptr);
    sampler->SetVisible(true);
    auto* cell = dynamic_cast<qoWidgetAnimation*>(widgets->FindWidget("SAMPLER_VIDEO"));
    ASSERT_NE(cell, nullptr);
    qvMovieTexture* menu = cell->GetMovie();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->m_Open, 1) << menu->GetFile().c_str();
    EXPECT_EQ(menu->m_Loop, 1);
    cell->PlayVideo();
    PlayToFrame25(*video, clock);
    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    widgets->Render();
    video->RenderAll();
    engine->EndScene();
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    std::filesystem::current_path(kept);
    ASSERT_TRUE(expected.Load((fixtures + "menu_frame25.png").c_str()));
    // The film is scaled into the widget's 160 x 120: the middles of its colour bars (away from any edge, where
    // filtering mixes neighbours) carry the film's colours.
    const float left = cell->GetX(), top = cell->GetY();
    const float sx = cell->GetWidth() / 320.0f, sy = cell->GetHeight() / 240.0f;
    for (uint32_t bar = 0; bar < 7; ++bar)
    {
        const uint32_t fx = 320 * bar / 7 + 320 / 14;
        const uint32_t fy = 100;
        const uint32_t x = uint32_t(left + float(fx) * sx);
        const uint32_t y = uint32_t(top + float(fy) * sy);
        EXPECT_LE(Distance(at(x, y), PictureAt(expected, fx, fy)), 2u)
            << "bar " << bar << " at " << x << "," << y << ": " << std::hex << at(x, y) << " wanted "
            << PictureAt(expected, fx, fy);
    }
    widgets.reset();
    video.reset();
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qoVideoPictureGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture test itself";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qoVideoPictureGLTest.*", 1));
}
