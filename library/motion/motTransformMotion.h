// motTransformMotion: the channel of a node's transform: position, rotation and scale curves.
#pragma once

#include "motMotion.h"
#include "motRotationCurve.h"
#include "motTransformValue.h"
#include "motVectorCurve.h"

// Kind 0. Evaluation samples the position, then the scale, then the rotation, each only when the one before
// produced, and succeeds when all three did.
class motTransformMotion : public motMotion
{
public:
    motTransformMotion() : motMotion(motKIND_TRANSFORM) {}

    bool Evaluate(float frame) override;
    float GetStartFrame() const override;
    float GetEndFrame() const override;

    motTransformValue m_Value;
    motVectorCurve m_Position;
    motRotationCurve m_Rotation;
    motVectorCurve m_Scale;
};
