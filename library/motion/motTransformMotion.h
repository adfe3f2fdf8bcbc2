// motTransformMotion: the channel of a node's transform: position, rotation and scale curves.
#pragma once

#include "motMotion.h"
#include "motRotationCurve.h"
#include "motTransformValue.h"
#include "motVectorCurve.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstddef>

// Kind 0. Evaluation samples the position, then the scale, then the rotation, each only when the one before
// produced, and succeeds when all three did. The values of the frames sampled last are kept (a crowd playing one
// motion samples the same few frames for every actor): a frame met again takes its kept value, while no curve
// has gained a key since.
class motTransformMotion : public motMotion
{
public:
    static constexpr uint32_t KEPT_FRAMES = 64;

    motTransformMotion() : motMotion(motKIND_TRANSFORM) {}

    bool Evaluate(float frame) override;
    // The matrix of the value the last evaluation produced (motTransformValue::ToMatrix), made once a kept frame.
    const qmMatrix& GetMatrix() const;
    float GetStartFrame() const override;
    float GetEndFrame() const override;

    motTransformValue m_Value;
    motVectorCurve m_Position;
    motRotationCurve m_Rotation;
    motVectorCurve m_Scale;

private:
    struct Sampled
    {
        float m_Frame;
        motTransformValue m_Value;
        bool m_HasMatrix;
        qmMatrix m_Matrix;
    };
    bool Sample(float frame);

    // By the frame's bits; a frame that is no number is never kept.
    qkVector<Sampled> m_Sampled;
    // The curves' key counts when the kept values were sampled.
    size_t m_SampledKeys[3] = {0, 0, 0};
    // The kept frame the value came from; null after a failed sampling, when the matrix is made in m_Matrix.
    mutable Sampled* m_Current = nullptr;
    mutable qmMatrix m_Matrix;
};
