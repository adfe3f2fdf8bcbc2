// motMultiCurveMotion: a channel of any number of float curves, each with its value (morph target weights).
#pragma once

#include "motFloatCurve.h"
#include "motMotion.h"
#include "qkVector.h"

#include <cstdint>

// Kind 4. A channel without curves spans FLT_MAX / 160 to -FLT_MAX / 160, as an empty curve does, and
// produces nothing.
class motMultiCurveMotion : public motMotion
{
public:
    struct Element
    {
        motFloatCurve m_Curve;
        float m_Value = 0.0f;
    };

    motMultiCurveMotion() : motMotion(motKIND_MULTI_CURVE) {}

    bool Evaluate(float frame) override;
    float GetStartFrame() const override;
    float GetEndFrame() const override;

    // The current value of element i (below the element count): a morph weight in percent.
    float GetValue(uint32_t i) const { return m_Elements[i].m_Value; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Elements.size()); }

    qkVector<Element> m_Elements;
};
