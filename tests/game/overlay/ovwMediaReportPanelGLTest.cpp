// Picture tests of the media report panel on the GL device, headless through EGL and again in a window on Xvfb: a
// launched report's film drawn in the sample panel's frame at its frame 25, against ffmpeg's picture of that frame.
#include "genModuleChrono.h"
#include "ovwMediaReportPanelModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkClock.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCreators.h"
#include "qpPropertyManager.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_ReportWidth = 1024;
constexpr uint32_t s_ReportHeight = 768;
constexpr uint32_t s_ReportClear = 0xFF000000u;

class ovwReportFilmClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// The largest channel difference of two 0x..RRGGBB pixels.
uint32_t ReportPixelDistance(uint32_t a, uint32_t b)
{
    uint32_t most = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int d = int((a >> (8 * c)) & 0xFF) - int((b >> (8 * c)) & 0xFF);
        most = std::max<uint32_t>(most, uint32_t(std::abs(d)));
    }
    return most;
}

uint32_t ReportPictureAt(const qgImageClass& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.GetRow(y) + size_t(x) * (image.GetBitsPerPixel() / 8);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

class ovwMediaReportPanelGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_ReportWidth, s_ReportHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        m_Started = true;
        ASSERT_TRUE(m_Temp.Make("ovwMediaReportGL"));
        // The sample data as the game finds it, beside its working folder: overlay, fonts, pictures and films.
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "Data");
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        qoRegisterWidgetCreators();
        m_Video.Init(false, nullptr);
        m_Video.SetClock(&m_FilmClock);
        m_Clock.SetGameTime(10000);
        const std::string kinds = (m_Temp.Path() / "MediaReports.ini").string();
        std::ofstream(kinds) << "[MR_404]\nVideoName=MR_404\n[MR_TEST]\nVideoName=mr_test\nDurationMessage=600\n";
        ASSERT_TRUE(m_Reports.LoadKinds(kinds.c_str()));
        m_Reports.GetRequests()->Init();
        simMediaReportManager::FillPanelHooks();
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(1); };
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
        m_Panel = m_Controller->GetMediaReportPanel();
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Panel->GetPanel(), nullptr);
        ASSERT_NE(m_Panel->GetFrame(), nullptr);
        // Only the panel is shown: the sample's other screens are hidden.
        for (qoWidget* screen : m_Controller->GetManager()->GetRoot()->GetChildren())
            screen->SetVisible(false);
        for (qoWidget* shown = m_Panel->GetPanel(); shown != nullptr; shown = shown->GetParent())
            shown->SetVisible(true);
        m_Panel->GetPanel()->SetVisibleAndEnable(true);
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
        }
        m_Video.CloseAll();
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        if (m_Started)
            qpPropertyManager::Stop();
        m_GL.Stop();
    }
    // The frame's picture.
    std::vector<uint32_t> Frame()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ReportClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_ReportWidth);
        EXPECT_EQ(pixels.size(), size_t(s_ReportWidth) * s_ReportHeight);
        return pixels;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    bool m_Started = false;
    vhTempFolder m_Temp;
    std::filesystem::path m_Kept;
    ovwReportFilmClock m_FilmClock;
    qvVideoEngine m_Video;
    genModuleChrono m_Clock{nullptr};
    simMediaReportManager m_Reports{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwMediaReportPanelModule* m_Panel = nullptr;
};

} // namespace

// The report's film plays in the panel's 320 x 240 frame; at its frame 25 the frame shows ffmpeg's picture of it.
TEST_F(ovwMediaReportPanelGLTest, TheReportsFilmShowsItsFrame25InThePanel)
{
    const float at[3] = {100.0f, 200.0f, 0.0f};
    ASSERT_TRUE(m_Reports.GetRequests()->Request("MR_TEST", at, -1, -1, 0, 0, 0));
    m_Reports.Process();
    ASSERT_NE(m_Reports.GetCurrent(), nullptr);
    m_Controller->Process();
    qvMovieTexture* movie = m_Panel->GetFrame()->GetMovie();
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->m_Open, 1);
    // Frame n is due (n - 1) x 40 ms after the start; the controller's pass advances the film.
    while (movie->GetFrame() < 26u && m_FilmClock.m_Now < 3000)
    {
        m_FilmClock.m_Now += 40;
        m_Controller->Process();
    }
    ASSERT_EQ(movie->GetFrame(), 26u) << "frame 25 is shown, 26 next";
    // The films are copied into their textures after the widgets are drawn: the second frame shows the copy.
    Frame();
    const std::vector<uint32_t> pixels = Frame();
    ASSERT_EQ(pixels.size(), size_t(s_ReportWidth) * s_ReportHeight);
    auto pixel = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * s_ReportWidth + x] & 0xFFFFFFu; };

    qgImageClass expected;
    ASSERT_TRUE(expected.Load((std::string(VH_FIXTURES_DIR) + "/video/mr_test_frame25.png").c_str()));
    qoWidget* frame = m_Panel->GetFrame();
    const uint32_t left = uint32_t(frame->GetX()), top = uint32_t(frame->GetY());
    ASSERT_EQ(uint32_t(frame->GetWidth()), 320u);
    ASSERT_EQ(uint32_t(frame->GetHeight()), 240u);
    // Every pixel away from the picture's edges (whose neighbours all match it: filtering and the chroma's
    // upsampling mix neighbours at the edges) carries the film's colour.
    auto flat = [&](uint32_t x, uint32_t y) {
        const uint32_t middle = ReportPictureAt(expected, x, y);
        for (uint32_t ny = y - 1; ny <= y + 1; ++ny)
            for (uint32_t nx = x - 1; nx <= x + 1; ++nx)
                if (ReportPixelDistance(ReportPictureAt(expected, nx, ny), middle) > 2)
                    return false;
        return true;
    };
    uint32_t compared = 0, misses = 0, first = 0;
    for (uint32_t y = 1; y + 1 < 240; ++y)
        for (uint32_t x = 1; x + 1 < 320; ++x)
        {
            if (!flat(x, y))
                continue;
            ++compared;
            if (ReportPixelDistance(pixel(left + x, top + y), ReportPictureAt(expected, x, y)) > 2 && misses++ == 0)
                first = y * 320 + x;
        }
    EXPECT_GT(compared, 320u * 240u / 2u);
    EXPECT_EQ(misses, 0u) << "first at " << first % 320 << "," << first / 320 << ": " << std::hex
                          << pixel(left + first % 320, top + first / 320) << " wanted "
                          << ReportPictureAt(expected, first % 320, first / 320);
    // Around the frame: the panel, not the film.
    EXPECT_NE(pixel(left - 4, top + 100), pixel(left + 4, top + 100));
}

// The same picture in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwMediaReportPanelGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture test itself";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwMediaReportPanelGLTest.*", 1));
}
