// qoInterpolationTextureAnim: the animation that runs a widget's normal graphic through its frames.
#pragma once

#include "qoInterpolation.h"

#include <cstdint>

// A texture animation (kind 6) over the frames 0 to count - 1 during the duration, looping or not. It shows
// and enables the widget when it starts; when it ends the widget's visibility and enable state become the
// two end flags.
class qoInterpolationTextureAnim : public qoInterpolation
{
public:
    // A count below 1 is taken as 1; a duration that is not above 0 shows the last frame at once.
    qoInterpolationTextureAnim(qoWidget* widget, float duration, int32_t timeBase, int32_t frameCount, bool loop,
                               bool visibleAtEnd, bool enabledAtEnd);

    void Start() override;
    void Stop() override;
    bool Update(float firstElapsed, float secondElapsed) override;
    // Update decides the end itself; this answers as its end test: the duration passed and the last frame reached.
    bool IsFinished() override { return !IsBeforeEnd() && m_CurrentFrame >= static_cast<float>(m_FrameCount - 1); }

    uint32_t GetFrameCount() const { return m_FrameCount; }
    float GetCurrentFrame() const { return m_CurrentFrame; }
    bool IsLoop() const { return m_Loop; }
    bool IsVisibleAtEnd() const { return m_VisibleAtEnd; }
    bool IsEnabledAtEnd() const { return m_EnabledAtEnd; }

private:
    uint32_t m_FrameCount;
    float m_CurrentFrame = 0.0f;
    float m_Speed = 0.0f;
    bool m_Loop;
    bool m_VisibleAtEnd;
    bool m_EnabledAtEnd;
};

// The name under which the interface's own description knows this kind.
using qoInterpolationTextureAnimation = qoInterpolationTextureAnim;
