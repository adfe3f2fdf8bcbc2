// Tests of the game-mode screens' pictures on the GL device, drawn by the interface driver over the sample overlay,
// headless through EGL and again in a window on Xvfb: the main screen, the in-game menu, the start-game box and the
// loading screen each match their committed picture within 2 a channel (VH_RECORD_UI_SHOTS records them again),
// and each shows what makes it itself: the menu darkens the view, the box and the loading bar stand where the
// overlay puts them; the navigation bar's speed buttons write their texts inside them.
#include "gmoInGameScreenModule.h"
#include "gmoMainPanel.h"
#include "gmoStartGameBox.h"
#include "qoWidget.h"
#include "vhTestPath.h"
#include "vhTgaFile.h"
#include "vhUiShotFixture.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = vhUiShotFixture::s_Width;
constexpr uint32_t s_Height = vhUiShotFixture::s_Height;

// The number of pixels farther than 2 from the other picture in a channel, and where the first one lies.
uint32_t CountDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::string& first)
{
    uint32_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        bool differs = false;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
            differs |= d > 2 || d < -2;
        }
        if (differs && count++ == 0)
            first = "at " + std::to_string(i % s_Width) + "," + std::to_string(i / s_Width);
    }
    return count;
}

uint32_t Brightness(uint32_t c)
{
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
}

class gmoUiShotsGLTest : public vhUiShotFixture
{
protected:
    // The picture matches its committed picture within 2 a channel, or is recorded as it.
    void Compare(const std::vector<uint32_t>& pixels, const char* name)
    {
        ASSERT_EQ(pixels.size(), size_t(s_Width) * s_Height) << name;
        const std::string path = std::string(VH_FIXTURES_DIR) + "/ui/" + name + ".tga";
        uint32_t width = 0, height = 0;
        if (std::getenv("VH_RECORD_UI_SHOTS") != nullptr && !vhXvfbRerun::IsChild())
        {
            ASSERT_TRUE(vhWriteTga24(path, s_Width, s_Height, pixels));
            ASSERT_EQ(vhReadTga24(path, width, height), pixels) << "the recorded picture reads back as it was";
            return;
        }
        const std::vector<uint32_t> expected = vhReadTga24(path, width, height);
        ASSERT_EQ(width, s_Width) << path;
        ASSERT_EQ(height, s_Height) << path;
        std::string first;
        EXPECT_EQ(CountDifferences(pixels, expected, first), 0u) << name << " " << first;
    }
    static size_t Colours(const std::vector<uint32_t>& pixels)
    {
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }
};

} // namespace

TEST_F(gmoUiShotsGLTest, TheMainScreen)
{
    ASSERT_TRUE(m_Ui.IsVisible("MAINSCREEN"));
    const std::vector<uint32_t> pixels = Shot();
    ASSERT_FALSE(pixels.empty());
    // Buttons with their texts over the screen's backdrop: more than a handful of colours.
    EXPECT_GT(Colours(pixels), 16u);
    const qoWidget* button = m_Ui.Find("BUT_MAINSCREEN_CREATE_PROFIL");
    ASSERT_NE(button, nullptr);
    const qoWidget* screen = m_Ui.Find("MAINSCREEN");
    EXPECT_NE(At(pixels, button, 0.05f, 0.5f), At(pixels, screen, 0.9f, 0.9f)) << "the button stands out";
    Compare(pixels, "mainscreen");
}

TEST_F(gmoUiShotsGLTest, TheInGameMenuDarkensTheViewUnderIt)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    const std::vector<uint32_t> game = Shot();
    gmoInGameScreenModule* screen = gmoInGameScreenModule::Get();
    ASSERT_NE(screen, nullptr);
    screen->ToggleMenu();
    m_Ui.Frames(1, 0);
    ASSERT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    const std::vector<uint32_t> menu = Shot();
    ASSERT_FALSE(menu.empty());
    std::string first;
    EXPECT_GT(CountDifferences(game, menu, first), 10000u) << "the menu lies over the game";
    const qoWidget* resume = m_Ui.Find("MENUINGAME_CONTINUER");
    ASSERT_NE(resume, nullptr);
    EXPECT_GT(Colours(menu), 8u);
    Compare(menu, "ingame_menu");
    screen->ToggleMenu();
    m_Ui.Frames(1, 0);
    EXPECT_EQ(CountDifferences(game, Shot(), first), 0u) << "closed, the game as before: " << first;
}

TEST_F(gmoUiShotsGLTest, TheStartGameBoxOverTheGame)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    const std::vector<uint32_t> game = Shot();
    gmoStartGameBox* box = gmoMainPanel::Get() != nullptr ? gmoMainPanel::Get()->GetStartGameBox() : nullptr;
    ASSERT_NE(box, nullptr);
    box->Open();
    m_Ui.Frames(1, 0);
    ASSERT_TRUE(m_Ui.IsVisible("BOX_START_GAME"));
    const std::vector<uint32_t> shown = Shot();
    ASSERT_FALSE(shown.empty());
    const qoWidget* start = m_Ui.Find("BOX_START_GAME_START_BUTTON");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(At(shown, start), At(game, start)) << "the start button is drawn where the box puts it";
    Compare(shown, "start_game_box");
}

TEST_F(gmoUiShotsGLTest, TheLoadingScreenWithItsBar)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    gmoInGameScreenModule* screen = gmoInGameScreenModule::Get();
    ASSERT_NE(screen, nullptr);
    screen->ShowLoadingScreen();
    screen->SetLoadProgress(40.0f);
    m_Ui.Frames(1, 0);
    ASSERT_TRUE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_BLACK"));
    const std::vector<uint32_t> pixels = Shot();
    ASSERT_FALSE(pixels.empty());
    const qoWidget* bar = m_Ui.Find("LOAD_SAVE_PROGRESSBAR");
    ASSERT_NE(bar, nullptr);
    // The filled part of the bar, at a fifth of its length, is brighter than its empty part at four fifths.
    EXPECT_GT(Brightness(At(pixels, bar, 0.2f, 0.5f)), Brightness(At(pixels, bar, 0.8f, 0.5f)));
    Compare(pixels, "loading_screen");
}

// The navigation bar's four speed buttons write their texts ("II", ">", ">>", ">>>") inside their faces: light
// strokes within each button, more for the longer texts, and none spilling out between or beside them.
TEST_F(gmoUiShotsGLTest, TheSpeedButtonsWriteTheirTextsInsideThem)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    const std::vector<uint32_t> pixels = Shot();
    ASSERT_EQ(pixels.size(), size_t(s_Width) * s_Height);
    const auto light = [&](float left, float top, float right, float bottom) {
        uint32_t count = 0;
        for (uint32_t y = uint32_t(top); y < uint32_t(bottom); ++y)
            for (uint32_t x = uint32_t(left); x < uint32_t(right); ++x)
            {
                const uint32_t c = pixels[size_t(y) * s_Width + x];
                count += ((c >> 16) & 0xFF) >= 200 && ((c >> 8) & 0xFF) >= 200 && (c & 0xFF) >= 200 ? 1 : 0;
            }
        return count;
    };
    uint32_t previous = 0;
    for (const char* name : {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"})
    {
        SCOPED_TRACE(name);
        const qoWidget* button = m_Ui.Find(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(m_Ui.IsVisible(name));
        // The face without its light top and bottom edges.
        const uint32_t strokes = light(button->GetX() + 1, button->GetY() + 2, button->GetX() + button->GetWidth() - 1,
                                       button->GetY() + button->GetHeight() - 2);
        EXPECT_GE(strokes, 8u);
        if (std::string(name) != "BUT_TIME_PLAY")
        {
            EXPECT_GT(strokes, previous) << "a longer text draws more";
        }
        previous = strokes;
    }
    // Between and beside the buttons, along the row of their texts, the bar's ground: no text spills out.
    const qoWidget* group = m_Ui.Find("GRO_TIME_FREQUENCE");
    ASSERT_NE(group, nullptr);
    const qoWidget* first = m_Ui.Find("BUT_TIME_PAUSE");
    uint32_t spilled = 0;
    for (float x = group->GetX(); x < group->GetX() + group->GetWidth(); x += 1.0f)
    {
        bool inside = false;
        for (const char* name : {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"})
        {
            const qoWidget* button = m_Ui.Find(name);
            inside |= x >= button->GetX() && x < button->GetX() + button->GetWidth();
        }
        if (!inside)
            spilled += light(x, first->GetY() + 2, x + 1, first->GetY() + first->GetHeight() - 2);
    }
    EXPECT_EQ(spilled, 0u);
}

// The same pictures in a window on an X server, in a child process that takes the display and the windowed mode
// from its settings.
TEST(gmoUiShotsGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("gmoUiShotsGLTest.*", 5));
}
