// Picture test of a cut-scene started by a script on the GL device, headless through EGL and again in a window on
// Xvfb: the script's game state, bars and subtitle (a text key without a text shows the key) drawn once the bars
// have slid in: black bars, the picture between them, and the subtitle's line in the lower bar only; the frame
// matches the committed picture of its block means (VH_RECORD_UI_SHOTS records it again from the headless run).
#include "genFunctionsScript.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "qscRuntime.h"
#include "secCutsceneFX.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhStoredPicture.h"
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

constexpr uint32_t s_CutClear = 0xFF8090A0u;
int s_CutState = secCutsceneFX::GAME_STATE_IN_GAME;

class genFuncScriptCutsceneGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_CutState = secCutsceneFX::GAME_STATE_IN_GAME;
        wdGetGameModeHooks().m_GetGameState = [] { return s_CutState; };
        wdGetGameModeHooks().m_SetGameState = [](int state) { s_CutState = state; };
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 320, 240);
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        const std::string font = (std::filesystem::path(VH_DATA_DIR) / "Fonte" / "MedievalFont.fnt").string();
        m_Font = qgFontDx::Create(font.c_str(), 256, 0, 3);
        ASSERT_NE(m_Font, nullptr);
        m_Fx = std::make_unique<secCutsceneFX>();
        m_Fx->SetFont(m_Font);
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override
    {
        if (m_Runtime != nullptr)
            qscShutdown();
        if (m_Fx)
            m_Fx->SetFont(nullptr);
        m_Fx.reset();
        qkDELETE(m_Font);
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    void Run(const std::string& body)
    {
        const std::string text = "void Cut() { " + body + " }\n";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\Cut.scp", text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames("Cut", qkVString()));
    }

    vhKeptHooks m_Hooks;
    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
    std::unique_ptr<secCutsceneFX> m_Fx;
    qscRuntime* m_Runtime = nullptr;
};

} // namespace

TEST_F(genFuncScriptCutsceneGLTest, TheScriptsBarsAndSubtitleAreDrawnOnceTheBarsHaveSlidIn)
{
    ASSERT_EQ(secCutsceneFX::Get(), m_Fx.get());
    Run("SetCutsceneMode(1); SetCutsceneBlackBorders(1); SetCutsceneScreenText(\"CUT_KEY_WITHOUT_TEXT\", 4.0);");
    EXPECT_EQ(s_CutState, secCutsceneFX::GAME_STATE_CUTSCENE);
    ASSERT_EQ(m_Fx->GetLines().size(), 1u);
    EXPECT_EQ(m_Fx->GetLines()[0], qkUniString(u"CUT_KEY_WITHOUT_TEXT")) << "the key stands for its missing text";
    // The bars' slide (1.5 s) done, the subtitle well within its four seconds.
    m_Fx->Advance(500);
    m_Fx->Advance(500);
    m_Fx->Advance(500);
    m_Fx->Advance(100);
    m_Engine->BeginScene();
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_CutClear, 1.0f, 0);
    m_Fx->Draw(320, 240);
    m_Engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 320u);
    ASSERT_EQ(height, 240u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };
    // The bars are 240 x 0.16 = 38.4 pixels high and black; between them the picture stays.
    for (const uint32_t y : {0u, 20u, 37u, 203u, 239u})
        EXPECT_EQ(at(3, y), 0u) << y;
    for (const uint32_t y : {40u, 120u, 200u})
        EXPECT_EQ(at(3, y), s_CutClear & 0xFFFFFFu) << y;
    // The subtitle: bright text pixels in the lower bar, none in the upper bar or between the bars.
    uint32_t lower = 0, elsewhere = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = at(x, y);
            const bool bright = ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0;
            if (bright)
                (y >= 202 ? lower : elsewhere) += 1;
        }
    EXPECT_GT(lower, 20u);
    EXPECT_EQ(elsewhere, 0u);
    const std::string stored = std::string(VH_FIXTURES_DIR) + "/ui/cutscene_subtitle.tga";
    EXPECT_EQ(vhCompareWithStoredPicture(pixels, width, 0, 0, width, height, stored, 3,
                                         vhRecordingStoredPictures() && !vhXvfbRerun::IsChild()),
              "")
        << stored;
    // Back in game, the subtitle is no longer drawn.
    Run("SetCutsceneMode(0);");
    EXPECT_EQ(s_CutState, secCutsceneFX::GAME_STATE_IN_GAME);
}

// The same picture in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(genFuncScriptCutsceneGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("genFuncScriptCutsceneGLTest.*", 1));
}
