// motCompoundMotion: a channel of five curves (three float, one vector, one float) driving a light.
#pragma once

#include "P3f.h"
#include "motFloatCurve.h"
#include "motMotion.h"
#include "motVectorCurve.h"

#include <cstdint>

// Kind 3. Every curve is sampled; the mask says which produced (A 1, B 2, C 4, D 8, E 16). The frame range
// covers A to D: curve E never widens it.
class motCompoundMotion : public motMotion
{
public:
    enum : uint32_t
    {
        PRODUCED_A = 1,
        PRODUCED_B = 2,
        PRODUCED_C = 4,
        PRODUCED_D = 8,
        PRODUCED_E = 16,
    };

    motCompoundMotion() : motMotion(motKIND_COMPOUND) {}

    bool Evaluate(float frame) override;
    float GetStartFrame() const override;
    float GetEndFrame() const override;

    motFloatCurve m_CurveA;
    motFloatCurve m_CurveB;
    motFloatCurve m_CurveC;
    motVectorCurve m_CurveD;
    motFloatCurve m_CurveE;
    float m_ValueA = 0.0f;
    float m_ValueB = 0.0f;
    float m_ValueC = 0.0f;
    P3f m_ValueD;
    float m_ValueE = 0.0f;
    uint32_t m_Produced = 0;
};
