// qoInterpolationFade: start, update and end of a colour fade.
#include "qoInterpolationFade.h"

#include "qoGraphicObject.h"
#include "qoWidget.h"

namespace {

// The channel of a packed colour: 0 red, 1 green, 2 blue, 3 alpha.
float Channel(uint32_t colour, int channel)
{
    static const int s_Shift[4] = {16, 8, 0, 24};
    return static_cast<float>((colour >> s_Shift[channel]) & 0xFF);
}

// A channel value truncated to a byte; the running values stay within 0 to 255 but are kept there anyway.
uint32_t Byte(float value)
{
    // Written as a negated test so that NaN also gives 0; converting a NaN or an out-of-range
    // float to an integer is undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint32_t>(value);
}

} // namespace

qoInterpolationFade::qoInterpolationFade(qoWidget* widget, float duration, int32_t timeBase, uint32_t startColor,
                                         uint32_t targetColor, bool showAndEnable)
    : qoInterpolation(widget, duration, timeBase), m_StartColor(startColor), m_TargetColor(targetColor),
      m_ShowAndEnable(showAndEnable)
{
    SetKind(Kind_Fade);
    ComputeSpeed();
}

void qoInterpolationFade::ComputeSpeed()
{
    // Fading from 0xFFFFFFFF to 0x00FFFFFF in 2 seconds gives speeds of 0, 0, 0 and -127.5 per
    // second. Without a duration all four are 0 and Update goes straight to the target.
    for (int c = 0; c < 4; ++c)
        m_Speed[c] = SpeedOf(Channel(m_TargetColor, c) - Channel(m_StartColor, c));
}

void qoInterpolationFade::Start()
{
    if (m_TakeCurrent && m_Widget != nullptr)
    {
        // The speeds from the constructor belong to the old start colour, so they are computed
        // again.
        m_StartColor = m_Widget->GetTextureState(0)->GetPictureColor();
        ComputeSpeed();
    }
    if (m_Widget != nullptr)
    {
        if (Channel(m_TargetColor, 3) == 0.0f)
            m_Widget->SetEnable(false);
        else if (m_ShowAndEnable)
            m_Widget->SetVisibleAndEnable(true);
        else
            m_Widget->SetStateFlag(true);
    }
    for (int c = 0; c < 4; ++c)
        m_Current[c] = Channel(m_StartColor, c);
}

bool qoInterpolationFade::Update(float firstElapsed, float secondElapsed)
{
    const float step = ChooseElapsed(firstElapsed, secondElapsed);
    bool reached = true;
    // Exact float comparison works because the last step assigns the target channels instead of
    // adding up to them. The fade therefore ends one update after the target alpha was applied,
    // and only then is the widget hidden.
    for (int c = 0; c < 4; ++c)
        reached = reached && m_Current[c] == Channel(m_TargetColor, c);
    if (reached)
    {
        m_Elapsed = 0.0f;
        if (Channel(m_TargetColor, 3) == 0.0f && m_Widget != nullptr)
            m_Widget->SetVisible(false);
        return false;
    }
    m_Elapsed += step;
    for (int c = 0; c < 4; ++c)
        m_Current[c] = IsBeforeEnd() ? m_Current[c] + m_Speed[c] * step : Channel(m_TargetColor, c);
    // Must follow the loop, where every channel still tests the elapsed time; resetting it earlier
    // would make the end look like a beginning.
    if (!IsBeforeEnd())
        m_Elapsed = 0.0f;
    // Only the alpha reaches the widgets: a running value of 127.5 is cut to 127 and passed as
    // 0x7F000000.
    if (m_Widget != nullptr)
        qoApplyAlphaToTree(m_Widget, Byte(m_Current[3]) << 24);
    return true;
}

bool qoInterpolationFade::IsFinished()
{
    return m_Widget != nullptr && m_Widget->GetTextureState(0)->GetPictureColor() == m_TargetColor;
}
