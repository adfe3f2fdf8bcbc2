// motVectorMotion: a channel of three float values (shader colours and offsets).
#pragma once

#include "P3f.h"
#include "motMotion.h"
#include "motVectorCurve.h"

// One vector curve and its value.
class motVectorMotion : public motMotion
{
public:
    explicit motVectorMotion(int32_t kind) : motMotion(kind) {}

    bool Evaluate(float frame) override { return m_Curve.Evaluate(m_Value, frame); }
    float GetStartFrame() const override { return m_Curve.GetStartFrame(); }
    float GetEndFrame() const override { return m_Curve.GetEndFrame(); }

    motVectorCurve m_Curve;
    P3f m_Value;
};
