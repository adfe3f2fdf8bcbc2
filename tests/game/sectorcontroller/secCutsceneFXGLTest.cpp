// Tests of the cutscene overlay on the GL device through EGL: bars half slid in, a half fade and a two-line
// subtitle in the sample subtitle font, read back from the picture; and the same picture in a window on Xvfb.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "secCutsceneFX.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Clear = 0xFF8090A0u;

// The channel of a packed colour after black of alpha a (0 to 255) was blended over it, as 8-bit blending
// rounds it.
int Darkened(uint32_t colour, int shift, int alpha)
{
    return int((colour >> shift) & 0xFF) * (255 - alpha) / 255;
}

} // namespace

TEST(secCutsceneFXGL, BarsHalfSlidAHalfFadeAndATwoLineSubtitle)
{
    bool tables = (wdGetGameModeHooks(), true);
    ASSERT_TRUE(tables);
    vhKeptHooks kept;
    wdGetGameModeHooks().m_GetGameState = [] { return secCutsceneFX::GAME_STATE_CUTSCENE; };
    setenv("VH_RENDER", "gl", 1);
    // The child of the Xvfb rerun draws in a window on the display it was given.
    if (!vhXvfbRerun::IsChild())
        setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 320, 240);
    const bool ready =
        engine->InitDirect3D() && engine->Begin3D(nullptr) && std::string(engine->GetRenderSystemName()) == "gl";
    if (!ready)
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        unsetenv("VH_RENDER");
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    {
        const std::string font = (std::filesystem::path(VH_DATA_DIR) / "Fonte" / "MedievalFont.fnt").string();
        qgFontDx* subtitles = qgFontDx::Create(font.c_str(), 256, 0, 3);
        ASSERT_NE(subtitles, nullptr);
        secCutsceneFX fx;
        fx.SetFont(subtitles);
        fx.StartBorders(true);
        fx.StartFade(true);
        fx.SetSubtitle(qkUniString(u"The lord of the valley rides to the city gates at dawn"), 3.0f);
        // Half of the 1.5 s of the bars and of the fade.
        fx.Advance(500);
        fx.Advance(250);
        ASSERT_EQ(fx.GetLines().size(), 2u);

        pfRenderDevice& device = engine->GetDevice();
        engine->BeginScene();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        fx.Draw(320, 240);
        engine->EndScene();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
        ASSERT_EQ(width, 320u);
        ASSERT_EQ(height, 240u);
        auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; };
        auto near = [](int a, int b) { return std::abs(a - b) <= 3; };

        // The bars are 240 x 0.16 x 0.5 = 19.2 pixels high at half their alpha (127), under the half fade
        // (127); between them only the fade darkens the picture.
        const int bar = 127, fade = 127;
        for (const uint32_t y : {0u, 10u, 18u, 221u, 230u, 239u})
        {
            SCOPED_TRACE(y);
            const uint32_t shown = at(5, y);
            for (int shift = 0; shift < 24; shift += 8)
            {
                const uint32_t barred = uint32_t(Darkened(s_Clear, shift, bar)) << shift;
                EXPECT_TRUE(near(int((shown >> shift) & 0xFF), Darkened(barred, shift, fade))) << std::hex << shown;
            }
        }
        for (const uint32_t y : {25u, 120u, 200u})
        {
            SCOPED_TRACE(y);
            const uint32_t shown = at(5, y);
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_TRUE(near(int((shown >> shift) & 0xFF), Darkened(s_Clear, shift, fade))) << std::hex << shown;
        }
        // The subtitle's two lines lie in the lower bar: two bands of rows with bright text pixels, nothing
        // bright above the bar.
        std::vector<bool> bright(height, false);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                bright[y] = bright[y] || ((at(x, y) >> 8) & 0xFF) > 0x70;
        uint32_t bands = 0;
        for (uint32_t y = 0; y < height; ++y)
        {
            // A band starts after at least four rows without text (a dot above a letter is not a line).
            if (bright[y] && (y < 4 || (!bright[y - 1] && !bright[y - 2] && !bright[y - 3] && !bright[y - 4])))
                ++bands;
            if (bright[y])
            {
                EXPECT_GE(y, uint32_t(240.0f * 0.84f) - 20u) << "a bright row above the lower bar";
            }
        }
        EXPECT_EQ(bands, 2u);
        fx.SetFont(nullptr);
        qkDELETE(subtitles);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    unsetenv("VH_RENDER");
}

TEST(secCutsceneFXXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("secCutsceneFXGL.*", 1));
}
