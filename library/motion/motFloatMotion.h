// motFloatMotion: a channel of one float value (camera, light, visibility, force field, shader values).
#pragma once

#include "motFloatCurve.h"
#include "motMotion.h"

// One float curve and its value; a visibility channel (kind 5) holds 1 before its first evaluation.
class motFloatMotion : public motMotion
{
public:
    explicit motFloatMotion(int32_t kind) : motMotion(kind), m_Value(kind == motKIND_VISIBILITY ? 1.0f : 0.0f) {}

    bool Evaluate(float frame) override { return m_Curve.Evaluate(m_Value, frame); }
    float GetStartFrame() const override { return m_Curve.GetStartFrame(); }
    float GetEndFrame() const override { return m_Curve.GetEndFrame(); }

    motFloatCurve m_Curve;
    float m_Value;
};
