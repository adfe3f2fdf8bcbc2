// motMovieMotion: the channel of a film played with a motion: the film frame shown at each motion frame.
#pragma once

#include "motFloatCurve.h"
#include "motMotion.h"
#include "qkString.h"

#include <cstdint>

// Kind 6. The curve maps motion frames to film frames; the current frame is its value rounded down.
class motMovieMotion : public motMotion
{
public:
    motMovieMotion() : motMotion(motKIND_MOVIE) {}

    bool Evaluate(float frame) override;
    float GetStartFrame() const override { return m_Curve.GetStartFrame(); }
    float GetEndFrame() const override { return m_Curve.GetEndFrame(); }

    int32_t m_CurrentFrame = 0;
    qkString m_Text;
    motFloatCurve m_Curve;
};
