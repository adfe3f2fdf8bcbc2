// qoInterpolationTextureAnim: the frame steps of a texture animation.
#include "qoInterpolationTextureAnim.h"

#include "qoWidget.h"

qoInterpolationTextureAnim::qoInterpolationTextureAnim(qoWidget* widget, float duration, int32_t timeBase,
                                                       int32_t frameCount, bool loop, bool visibleAtEnd,
                                                       bool enabledAtEnd)
    : qoInterpolation(widget, duration, timeBase), m_FrameCount(frameCount > 1 ? static_cast<uint32_t>(frameCount) : 1),
      m_Loop(loop), m_VisibleAtEnd(visibleAtEnd), m_EnabledAtEnd(enabledAtEnd)
{
    SetKind(Kind_AnimatedTexture);
    // Without a positive duration the speed would be infinite (or NaN for one frame), and a NaN frame
    // number cannot be turned into a frame; such an animation goes to its last frame at the first update.
    m_Speed = SpeedOf(static_cast<float>(m_FrameCount - 1));
}

void qoInterpolationTextureAnim::Start()
{
    m_CurrentFrame = 0.0f;
    m_Elapsed = 0.0f;
    if (m_Widget != nullptr)
        m_Widget->SetVisibleAndEnable(true);
}

void qoInterpolationTextureAnim::Stop()
{
    if (m_Widget == nullptr)
        return;
    m_Widget->SetStateFlag(m_VisibleAtEnd);
    m_Widget->SetEnable(m_EnabledAtEnd);
}

bool qoInterpolationTextureAnim::Update(float firstElapsed, float secondElapsed)
{
    const float step = ChooseElapsed(firstElapsed, secondElapsed);
    const float last = static_cast<float>(m_FrameCount - 1);
    m_Elapsed += step;
    m_CurrentFrame = HasDuration() ? m_CurrentFrame + m_Speed * step : last;
    if (!(m_CurrentFrame <= last))
        m_CurrentFrame = last;
    if (!(m_CurrentFrame >= 0.0f))
        m_CurrentFrame = 0.0f;
    if (m_Widget != nullptr)
        m_Widget->SetTextureFrame(static_cast<int32_t>(m_CurrentFrame), 0);
    if (!IsBeforeEnd() && m_CurrentFrame >= last)
    {
        if (!m_Loop)
            return false;
        m_CurrentFrame = 0.0f;
        m_Elapsed = 0.0f;
    }
    return true;
}
