// Tests of the cutscene overlay: its settings, the bars' and fades' timers, the subtitles' fades and line
// breaks, and what it draws in and out of the cutscene game state.
#include "secCutsceneFX.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "vhFontFile.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdGameModeHooks.h"
#include "wdSimulationHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int s_GameState = 13;
std::vector<std::string> s_Calls;

// The engine on its detached null device, the two-letter test font (A 8 pixels wide, B 6, lines of 8) and a
// game state the test sets.
class secCutsceneFXTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("secCutsceneFXTest"));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetSize(400, 300);
        const std::string path = (m_Temp.Path() / "two.fnt").string();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
        m_Font = qgFontDx::Create(path.c_str(), 32, 0, 3);
        ASSERT_NE(m_Font, nullptr);
        m_Fx.SetFont(m_Font);
        s_GameState = 13;
        s_Calls.clear();
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        wdGetGameModeHooks().m_SetGameState = [](int state) {
            s_GameState = state;
            s_Calls.push_back("state " + std::to_string(state));
        };
        wdGetSimulationHooks().m_OnCutsceneEnd = [] { s_Calls.push_back("cutscene end"); };
    }
    void TearDown() override
    {
        m_Fx.SetFont(nullptr);
        qkDELETE(m_Font);
        qgEngineDx::Destroy();
    }
    uint32_t Count(qgDrawRecord::Kind kind) const
    {
        uint32_t n = 0;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            n += record.m_Kind == kind ? 1 : 0;
        return n;
    }

    // The tables exist before their entries are kept.
    bool m_Tables = (wdGetGameModeHooks(), wdGetSimulationHooks(), true);
    vhKeptHooks m_Kept;
    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
    secCutsceneFX m_Fx;
};

} // namespace

TEST_F(secCutsceneFXTest, ReadsItsSettingsAndKeepsTheDefaultsOfTheOthers)
{
    qkINI settings;
    settings.Parse("[CUTSCENEFX]\nBorder_Ratio=0.25\nText_Fade_Time=0.5\nSubtitle_Font=missing.fnt\n", false);
    m_Fx.SetFont(nullptr);
    m_Fx.LoadSettings(&settings);
    EXPECT_FLOAT_EQ(m_Fx.GetBorderRatio(), 0.25f);
    EXPECT_FLOAT_EQ(m_Fx.GetBorderTime(), 1.5f);
    EXPECT_FLOAT_EQ(m_Fx.GetFadeTime(), 1.5f);
    EXPECT_FLOAT_EQ(m_Fx.GetTextFadeTime(), 0.5f);
    EXPECT_STREQ(m_Fx.GetFontName().c_str(), "missing.fnt");
    // A font that cannot be read leaves the subtitles without one: they are not drawn.
    EXPECT_EQ(m_Fx.GetFont(), nullptr);
    EXPECT_EQ(secCutsceneFX::Get(), &m_Fx);
}

TEST_F(secCutsceneFXTest, TheCutsceneStateGoesThroughTheGameStateAndTellsItsEnd)
{
    EXPECT_FALSE(m_Fx.IsInCutscene());
    m_Fx.SetCutsceneState(true);
    EXPECT_TRUE(m_Fx.IsInCutscene());
    m_Fx.SetCutsceneState(false);
    EXPECT_FALSE(m_Fx.IsInCutscene());
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"state 10", "state 13", "cutscene end"}));
}

TEST_F(secCutsceneFXTest, BarsAndFadesStayUntilTheyWereUndoneAndAFrameAdvancesHalfASecondAtMost)
{
    m_Fx.StartBorders(true);
    m_Fx.StartFade(true);
    m_Fx.Advance(2000);
    EXPECT_FLOAT_EQ(m_Fx.GetBorderTimer(), 1.0f);
    EXPECT_FLOAT_EQ(m_Fx.GetFadeTimer(), 1.0f);
    for (int i = 0; i < 4; ++i)
        m_Fx.Advance(500);
    EXPECT_FLOAT_EQ(m_Fx.GetBorderTimer(), 0.0f);
    EXPECT_TRUE(m_Fx.AreBordersActive());
    EXPECT_TRUE(m_Fx.IsFadeActive());
    m_Fx.StartBorders(false);
    m_Fx.StartFade(false);
    m_Fx.Advance(1000);
    EXPECT_TRUE(m_Fx.AreBordersActive());
    m_Fx.Advance(500);
    // 1.5 - 1 - 0.5 lands on 0 exactly: the slide out has ended.
    m_Fx.Advance(500);
    EXPECT_FALSE(m_Fx.AreBordersActive());
    EXPECT_FALSE(m_Fx.IsFadeActive());
}

TEST_F(secCutsceneFXTest, AShortSubtitleFadesInAndOutOverAThirdOfItsTimeEach)
{
    m_Fx.SetSubtitle(qkUniString(u"AB"), 0.3f);
    struct Step
    {
        int64_t m_Milliseconds;
        float m_Fade;
    } steps[] = {{50, 0.5f}, {100, 1.0f}, {100, 0.5f}, {60, 0.0f}};
    for (const Step& step : steps)
    {
        m_Fx.Advance(step.m_Milliseconds);
        SCOPED_TRACE(m_Fx.GetSubtitleTimer());
        EXPECT_NEAR(m_Fx.GetSubtitleFade(), step.m_Fade, 1e-4f);
    }
    EXPECT_FLOAT_EQ(m_Fx.GetSubtitleTimer(), 0.0f);
}

TEST_F(secCutsceneFXTest, SubtitlesBreakIntoLinesWordByWord)
{
    struct Case
    {
        const char16_t* m_Text;
        float m_MaxWidth;
        std::vector<std::u16string> m_Lines;
    } cases[] = {
        {u"AB A", 100.0f, {u"AB A"}},
        // A one-word subtitle wider than the screen leaves the first line empty.
        {u"ABABAB", 20.0f, {u"", u"ABABAB"}},
        // Leading blanks stay in the first line's token; each blank before a word is one space.
        {u"  AB\tAB AB", 40.0f, {u"  AB AB", u" AB"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(qkToNarrow(qkUniString(c.m_Text)).c_str());
        m_Fx.WrapSubtitle(qkUniString(c.m_Text), c.m_MaxWidth);
        std::vector<std::u16string> lines;
        for (const qkUniString& line : m_Fx.GetLines())
            lines.emplace_back(line.c_str());
        EXPECT_EQ(lines, c.m_Lines);
        EXPECT_FLOAT_EQ(m_Fx.GetLineHeight(), 8.0f);
    }
}

TEST_F(secCutsceneFXTest, SubtitlesAreDrawnInTheCutsceneStateOnlyAndTheBarsAndFadeAlways)
{
    m_Fx.StartBorders(true);
    m_Fx.StartFade(true);
    m_Fx.SetSubtitle(qkUniString(u"AB"), 2.0f);
    m_Fx.Advance(500);
    m_Engine->ClearDrawList();
    m_Fx.Draw(400, 300);
    EXPECT_EQ(Count(qgDrawRecord::Kind_Text), 0u);
    EXPECT_EQ(Count(qgDrawRecord::Kind_Rect), 3u);
    s_GameState = secCutsceneFX::GAME_STATE_CUTSCENE;
    m_Engine->ClearDrawList();
    m_Fx.Draw(400, 300);
    ASSERT_EQ(Count(qgDrawRecord::Kind_Text), 1u);
    for (const qgDrawRecord& record : m_Engine->GetDrawList())
    {
        if (record.m_Kind == qgDrawRecord::Kind_Text)
        {
            // Centred: (400 - 14) / 2; in the lower bar: (300 x 0.16 - 8) / 2 + 300 x 0.84.
            EXPECT_FLOAT_EQ(record.m_X, 193.0f);
            EXPECT_NEAR(record.m_Y, 20.0f + 252.0f, 1e-3f);
            EXPECT_EQ(record.m_Colour, 0xFFFFFFFFu);
        }
        if (record.m_Kind == qgDrawRecord::Kind_Rect && record.m_Y < 0.0f && record.m_Height > 200.0f)
        {
            // The fade, a third of the way to black.
            EXPECT_NEAR(double(record.m_Colour >> 24), 85.0, 1.0);
        }
    }
}
