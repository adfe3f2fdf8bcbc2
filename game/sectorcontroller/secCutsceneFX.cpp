// secCutsceneFX: the cutscene overlay's settings, timers, subtitle wrapping and drawing.
#include "secCutsceneFX.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qkINI.h"
#include "qkMem.h"
#include "wdGameModeHooks.h"
#include "wdSimulationHooks.h"

#include <algorithm>

namespace {

// Runs the cutscene overlay from three countdown timers, for bars, fade and subtitle. The Start
// calls and SetSubtitle load a timer, Advance counts it down, and Draw turns the time left into a
// position or an opacity, so Draw changes no state. Bars and fade also have an active flag that
// outlives their timer, which is how they stay on screen once finished. Subtitles are wrapped
// once, when set, with the font of that moment, so the font has to be in place before. The
// constructor registers the instance that Get returns.
secCutsceneFX* s_CutsceneFX = nullptr;

bool IsBlank(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

float WidthOf(const qgFontDx& font, const qkUniString& text)
{
    uint32_t extent[2] = {0, 0};
    font.GetTextExtent(text, extent, 0, 0, 0);
    return float(extent[0]);
}

// Black with the alpha (0 to 255) in the top byte.
uint32_t Black(uint32_t alpha)
{
    return alpha << 24;
}

} // namespace

secCutsceneFX::secCutsceneFX()
{
    s_CutsceneFX = this;
}

secCutsceneFX::~secCutsceneFX()
{
    SetFont(nullptr);
    if (s_CutsceneFX == this)
        s_CutsceneFX = nullptr;
}

secCutsceneFX* secCutsceneFX::Get()
{
    return s_CutsceneFX;
}

void secCutsceneFX::SetFont(qgFontDx* font)
{
    // Only a font made by LoadSettings is deleted here; one handed in from outside stays its
    // giver's.
    if (m_OwnsFont)
        qkDELETE(m_Font);
    m_Font = font;
    // Each font counts as borrowed at first; LoadSettings claims its own after this call, so that
    // order must stay.
    m_OwnsFont = false;
}

void secCutsceneFX::LoadSettings(qkINI* settings)
{
    if (settings != nullptr)
    {
        m_BorderRatio = settings->GetFloat("CUTSCENEFX", "Border_Ratio", 0.16f);
        m_BorderTime = settings->GetFloat("CUTSCENEFX", "Border_Time", 1.5f);
        m_FadeTime = settings->GetFloat("CUTSCENEFX", "Fade_Time", 1.5f);
        m_TextFadeTime = settings->GetFloat("CUTSCENEFX", "Text_Fade_Time", 0.2f);
        if (settings->GetValue("CUTSCENEFX", "Subtitle_Font", "MedievalFont.fnt"))
            m_FontName = settings->GetCurrentValue();
    }
    // The data folder's file of that name, as the program's other fonts are found, else the path as it is.
    qkString path = qkString("Data/Fonte/") + m_FontName;
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* found = table->Find(m_FontName.c_str()))
            path = *found;
    SetFont(qgFontDx::Create(path.c_str(), 256, 0, 3));
    // When creation fails the font is null and nothing is owned; WrapSubtitle then makes no lines
    // and Draw leaves the subtitle out.
    m_OwnsFont = m_Font != nullptr;
}

void secCutsceneFX::SetCutsceneState(bool on)
{
    wdGetGameModeHooks().m_SetGameState(on ? GAME_STATE_CUTSCENE : GAME_STATE_IN_GAME);
    // Told after the state switch, so the state has already been set back to in-game by then.
    if (!on)
        wdGetSimulationHooks().m_OnCutsceneEnd();
}

bool secCutsceneFX::IsInCutscene() const
{
    return wdGetGameModeHooks().m_GetGameState() == GAME_STATE_CUTSCENE;
}

void secCutsceneFX::StartBorders(bool in)
{
    m_BordersActive = true;
    m_BordersIn = in;
    // The timer holds the time left, so a call in mid-slide starts the movement over from its
    // beginning.
    m_BorderTimer = m_BorderTime;
}

void secCutsceneFX::StartFade(bool toBlack)
{
    m_FadeActive = true;
    m_FadeToBlack = toBlack;
    m_FadeTimer = m_FadeTime;
}

void secCutsceneFX::SetSubtitle(const qkUniString& text, float duration)
{
    m_SubtitleTimer = m_SubtitleDuration = duration;
    qgEngineDx* engine = qgEngineDx::Get();
    // On a screen 1920 wide the limit is 1728.
    WrapSubtitle(text, 0.9f * float(engine != nullptr ? engine->GetWidth() : 0));
}

void secCutsceneFX::WrapSubtitle(const qkUniString& text, float maxWidth)
{
    m_Lines.clear();
    if (m_Font == nullptr)
        return;
    uint32_t extent[2] = {0, 0};
    m_Font->GetTextExtent(text, extent, 0, 0, 0);
    // The height of the text measured as a whole serves as the height of each line, also after
    // wrapping.
    m_LineHeight = float(extent[1]);
    if (float(extent[0]) <= maxWidth)
    {
        m_Lines.push_back(text);
        return;
    }
    const char16_t* s = text.c_str();
    const uint32_t length = text.GetLength();
    std::u16string line;
    float lineWidth = 0.0f;
    for (uint32_t i = 0; i < length;)
    {
        // The blanks before the word become one space each in front of it.
        std::u16string token;
        while (i < length && IsBlank(s[i]))
        {
            token.push_back(u' ');
            ++i;
        }
        // Only blanks were left: they are dropped, so trailing blanks never open a line.
        if (i >= length)
            break;
        while (i < length && !IsBlank(s[i]))
            token.push_back(s[i++]);
        const float w = WidthOf(*m_Font, qkUniString(token.c_str()));
        // The word is measured together with its leading spaces. With a limit of 1728, a line at
        // 1700 and a word of 40 give 1740, so the line is closed and the word starts the next one
        // at 40. Reaching the limit exactly also breaks.
        if (lineWidth + w >= maxWidth)
        {
            m_Lines.emplace_back(line.c_str());
            line = token;
            lineWidth = w;
        }
        else
        {
            line += token;
            lineWidth += w;
        }
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    if (!line.empty())
        m_Lines.emplace_back(line.c_str());
}

void secCutsceneFX::Advance(int64_t realFrameMilliseconds)
{
    // After a two-second stall the timers move by 0.5 s only, so a 1.5 s fade still takes at least
    // three calls.
    const float dt = std::min(float(realFrameMilliseconds) * 0.001f, 0.5f);
    if (m_BorderTimer > 0.0f)
    {
        // A timer that lands on 0 exactly has ended too: a slide out would otherwise never finish.
        m_BorderTimer -= dt;
        if (m_BorderTimer <= 0.0f)
        {
            m_BorderTimer = 0.0f;
            // Bars that slid in stay active with the timer at 0, which Draw shows as fully in;
            // only a slide out switches them off.
            if (!m_BordersIn)
                m_BordersActive = false;
        }
    }
    if (m_FadeTimer > 0.0f)
    {
        m_FadeTimer -= dt;
        if (m_FadeTimer <= 0.0f)
        {
            m_FadeTimer = 0.0f;
            // A finished fade to black stays active and keeps the screen black until
            // StartFade(false) has run out.
            if (!m_FadeToBlack)
                m_FadeActive = false;
        }
    }
    if (m_SubtitleTimer > 0.0f)
    {
        m_SubtitleTimer -= dt;
        if (m_SubtitleTimer < 0.0f)
            m_SubtitleTimer = 0.0f;
    }
}

float secCutsceneFX::GetSubtitleFade() const
{
    float f = m_TextFadeTime;
    // Fade in, full and fade out each need a share: a 0.3 s subtitle with a fade time of 0.2 s
    // gets 0.1 s for each.
    if (3.0f * f > m_SubtitleDuration)
        f = m_SubtitleDuration * 0.33333334f;
    // Also keeps the divisions below from dividing by zero.
    if (f <= 0.0f)
        return 1.0f;
    if (m_SubtitleTimer < f)
        return m_SubtitleTimer / f;
    // The timer runs down, so a high value means the start: with 3 s, a fade of 0.2 s and 2.9 s
    // left, the opacity is 0.1 / 0.2 = 0.5.
    if (m_SubtitleTimer > m_SubtitleDuration - f)
        return (m_SubtitleDuration - m_SubtitleTimer) / f;
    return 1.0f;
}

void secCutsceneFX::Draw(uint32_t width, uint32_t height)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    const float w = float(width), h = float(height);
    if (m_BordersActive)
    {
        float t = m_BorderTime > 0.0f ? m_BorderTimer / m_BorderTime : 0.0f;
        // t is the share of the bar that shows. Sliding in with 0.75 of 1.5 s left gives 0.5: on a
        // height of 1080 and a ratio of 0.16 each bar is 86.4 high, with alpha 127.
        if (m_BordersIn)
            t = 1.0f - t;
        const uint32_t colour = Black(uint32_t(std::clamp(t, 0.0f, 1.0f) * 255.0f));
        quads.DrawRectCorners(P2f{-1.0f, -1.0f}, P2f{w, h * m_BorderRatio * t}, 0.001f, colour, true);
        quads.DrawRectCorners(P2f{-1.0f, h - h * m_BorderRatio * t}, P2f{w, h}, 0.001f, colour, true);
    }
    if (m_SubtitleTimer > 0.0f && m_Font != nullptr)
    {
        const float k = std::clamp(GetSubtitleFade(), 0.0f, 1.0f);
        const uint32_t colour = uint32_t(k * 255.0f) << 24 | 0x00FFFFFFu;
        const float n = float(m_Lines.size());
        // Centres the block of lines, with gaps of 2 between them, in the lower bar. At height
        // 1000, ratio 0.16 and two lines of 30, the block is 62 high in a bar of 160, so y starts
        // at 49 + 840 = 889. The step at the loop's end must use the same gap.
        float y = (h * m_BorderRatio - (2.0f * (n - 1.0f) + m_LineHeight * n)) * 0.5f + h * (1.0f - m_BorderRatio);
        const bool inCutscene = IsInCutscene();
        for (const qkUniString& line : m_Lines)
        {
            const float x = float(int32_t((w - WidthOf(*m_Font, line)) * 0.5f));
            // Outside the cutscene state nothing is written, though the subtitle's timer runs on.
            if (inCutscene)
                m_Font->DrawTxtW(x, y, 0.0001f, colour, line, 0, 0);
            y += m_LineHeight + 2.0f;
        }
    }
    if (m_FadeActive)
    {
        const float t = m_FadeTime > 0.0f ? m_FadeTimer / m_FadeTime : 0.0f;
        // With the timer at 0 a fade to black stands at alpha 1 and a clearing one at 0.
        const float alpha = m_FadeToBlack ? 1.0f - t : t;
        quads.DrawRectCorners(P2f{-1.0f, -1.0f}, P2f{w, h}, 0.01f,
                              Black(uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)), true);
    }
}
