// Tests of the profiler report on the GL device through EGL: its translucent background, its white lines, the
// selected line in yellow and the total in green, in the debug font, read back from the picture.
#include "pfRenderDevice.h"
#include "qgFontDx.h"
#include "qgProfilerDisplay.h"
#include "qgTestGLEngine.h"
#include "qkProbase.h"
#include "qkTimeStampClock.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

const char s_Update[] = "Game::Update()";
const char s_Render[] = "Render::Draw()";

void ShortSleep(uint32_t) {}

// How many pixels of the band of rows [top, top + 10) and columns [left, right) the test accepts.
uint32_t CountIn(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t top, uint32_t left, uint32_t right,
                 bool (*accept)(uint32_t red, uint32_t green, uint32_t blue))
{
    uint32_t n = 0;
    for (uint32_t y = top; y < top + 10; ++y)
        for (uint32_t x = left; x < right; ++x)
        {
            const uint32_t p = pixels[size_t(y) * width + x];
            n += accept(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF) ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(qgProfilerDisplayGL, TheReportIsItsLinesOverATranslucentGreyRectangle)
{
    qgTestGLEngine engine(320, 240);
    if (!engine.IsReady())
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    const std::filesystem::path path = std::filesystem::path(VH_DATA_DIR) / "Fonte" / "debug.fnt";
    qgFontDx* font = qgFontDx::Create(path.string().c_str(), 256, 1, 3);
    ASSERT_NE(font, nullptr);
    engine->SetDebugFont(font);
    qkTimeStampClock::SleepFunction previous = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
    qkProbase::End();
    qkProbase::ClearTree();
    qgProfilerDisplay::Init();
    // Two top samples a frame: the report lists two lines, the first selected.
    qgProfilerDisplay::RequestStart();
    qgProfilerDisplay::EndFrame();
    for (int frame = 0; frame < 2; ++frame)
    {
        qkProbase::StartSample(s_Update);
        qkProbase::StopSample();
        qkProbase::StartSample(s_Render);
        qkProbase::StopSample();
        qgProfilerDisplay::EndFrame();
    }
    // Stopped, the profiler records nothing of the frames that draw the report.
    qgProfilerDisplay::RequestStop();
    qgProfilerDisplay::EndFrame();
    // The first report counts its lines; the second has the background of that many.
    pfRenderDevice& device = engine->GetDevice();
    for (int pass = 0; pass < 2; ++pass)
    {
        engine->BeginScene();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        qgProfilerDisplay::Draw(20.0f, 20.0f, 0);
        engine->EndScene();
    }
    ASSERT_EQ(qgProfilerDisplay::GetLineCount(), 2u);
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 320u);
    ASSERT_EQ(height, 240u);
    qgProfilerDisplay::Shutdown();
    qkProbase::End();
    qkProbase::ClearTree();
    qkTimeStampClock::SetCalibrationSleep(previous);

    // The rectangle from (10, 15), 2 x 10 + 70 = 90 high: grey 64 at alpha 160 over black is 40; black below it.
    auto grey = [](uint32_t r, uint32_t g, uint32_t b) {
        return r >= 37 && r <= 43 && g >= 37 && g <= 43 && b >= 37 && b <= 43;
    };
    auto black = [](uint32_t r, uint32_t g, uint32_t b) { return r + g + b == 0; };
    EXPECT_EQ(CountIn(pixels, width, 16, 11, 19, grey), 80u) << "left of the text, inside the rectangle";
    EXPECT_EQ(CountIn(pixels, width, 95, 11, 19, grey), 80u) << "its last ten rows, 95 to 104";
    EXPECT_EQ(CountIn(pixels, width, 105, 11, 19, black), 80u) << "its bottom at 105";
    EXPECT_EQ(CountIn(pixels, width, 110, 0, 320, black), 3200u) << "below the rectangle";
    EXPECT_EQ(CountIn(pixels, width, 16, 0, 9, black), 90u) << "left of the rectangle";
    // The header line in white, the selected first line (at y + 30) in yellow, the second in white, the total
    // (at y + 50 + 20) in green.
    auto white = [](uint32_t r, uint32_t g, uint32_t b) { return r > 200 && g > 200 && b > 200; };
    auto yellow = [](uint32_t r, uint32_t g, uint32_t b) { return r > 200 && g > 200 && b < 60; };
    auto green = [](uint32_t r, uint32_t g, uint32_t b) { return g > 200 && r < 60 && b < 60; };
    EXPECT_GT(CountIn(pixels, width, 20, 20, 320, white), 20u);
    EXPECT_GT(CountIn(pixels, width, 50, 20, 320, yellow), 20u);
    EXPECT_EQ(CountIn(pixels, width, 50, 20, 320, white), 0u);
    EXPECT_GT(CountIn(pixels, width, 60, 20, 320, white), 20u);
    EXPECT_GT(CountIn(pixels, width, 90, 20, 320, green), 20u);
    EXPECT_EQ(CountIn(pixels, width, 90, 20, 320, white), 0u);
}
