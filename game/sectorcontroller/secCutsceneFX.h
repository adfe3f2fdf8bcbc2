// secCutsceneFX: the cutscene overlay: letterbox bars sliding in and out, fades to and from black, subtitles.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>
#include <vector>

class qgFontDx;
class qkINI;

// Drawn over the finished frame during scripted cutscenes: two black bars that slide in and stay until they
// slide out, a fade to black that stays until it clears, and centred subtitles in the lower bar that fade in
// and out. The sector graph module owns the one instance and advances its timers once a frame; the scripts
// start bars, fades and subtitles and switch the cutscene game state.
class secCutsceneFX
{
public:
    static constexpr int GAME_STATE_CUTSCENE = 10;
    static constexpr int GAME_STATE_IN_GAME = 13;

    secCutsceneFX();
    ~secCutsceneFX();
    secCutsceneFX(const secCutsceneFX&) = delete;
    secCutsceneFX& operator=(const secCutsceneFX&) = delete;

    // The instance (null when there is none).
    static secCutsceneFX* Get();

    // Section "CUTSCENEFX" of the settings (null: the defaults), then the subtitle font "Data/Fonte/<name>",
    // which the overlay owns.
    void LoadSettings(qkINI* settings);
    // On: the cutscene game state; off: back in game, and the cutscene's end is told.
    void SetCutsceneState(bool on);
    bool IsInCutscene() const;
    void StartBorders(bool in);
    void StartFade(bool toBlack);
    // The subtitle for duration seconds, broken into lines no wider than 90 % of the screen.
    void SetSubtitle(const qkUniString& text, float duration);
    void WrapSubtitle(const qkUniString& text, float maxWidth);
    // Advances the timers by the frame's real time in milliseconds, at most half a second.
    void Advance(int64_t realFrameMilliseconds);
    // Bars, subtitle and fade over a screen of width x height pixels.
    void Draw(uint32_t width, uint32_t height);

    // A font the overlay does not own, in place of the settings' one (tests).
    void SetFont(qgFontDx* font);
    const qgFontDx* GetFont() const { return m_Font; }
    const std::vector<qkUniString>& GetLines() const { return m_Lines; }
    float GetLineHeight() const { return m_LineHeight; }
    bool AreBordersActive() const { return m_BordersActive; }
    bool IsFadeActive() const { return m_FadeActive; }
    float GetBorderTimer() const { return m_BorderTimer; }
    float GetFadeTimer() const { return m_FadeTimer; }
    float GetSubtitleTimer() const { return m_SubtitleTimer; }
    float GetBorderRatio() const { return m_BorderRatio; }
    float GetBorderTime() const { return m_BorderTime; }
    float GetFadeTime() const { return m_FadeTime; }
    float GetTextFadeTime() const { return m_TextFadeTime; }
    const qkString& GetFontName() const { return m_FontName; }
    // The subtitle's opacity now (0 to 1).
    float GetSubtitleFade() const;

private:
    bool m_BordersActive = false;
    bool m_BordersIn = true;
    float m_BorderTimer = 0.0f;
    bool m_FadeActive = false;
    bool m_FadeToBlack = true;
    float m_FadeTimer = 0.0f;
    std::vector<qkUniString> m_Lines;
    float m_SubtitleTimer = 0.0f;
    float m_SubtitleDuration = 0.0f;
    qgFontDx* m_Font = nullptr;
    bool m_OwnsFont = false;
    float m_LineHeight = 0.0f;
    float m_BorderRatio = 0.16f;
    float m_BorderTime = 1.5f;
    float m_FadeTime = 1.5f;
    float m_TextFadeTime = 0.2f;
    qkString m_FontName = "MedievalFont.fnt";
};
