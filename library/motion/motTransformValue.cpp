// motTransformValue: the matrix of a transform sample and the blend of two samples.
#include "motTransformValue.h"

#include "qmMatrix.h"
#include "qmQuaternion.h"

void motTransformValue::ToMatrix(qmMatrix& out) const
{
    // Scaling before the rotation, in row vectors, scales each row of the rotation by its axis's factor.
    out.RotationQuaternion(m_Rotation);
    const float scale[3] = {m_Scale.x, m_Scale.y, m_Scale.z};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            out.At(row, column) *= scale[row];
    }
    out.SetTranslation(m_Position);
}

void motTransformValue::Blend(const motTransformValue& other, float f)
{
    const float g = 1.0f - f;
    m_Position = P3f(g * m_Position.x + f * other.m_Position.x, g * m_Position.y + f * other.m_Position.y,
                     g * m_Position.z + f * other.m_Position.z);
    m_Scale = P3f(g * m_Scale.x + f * other.m_Scale.x, g * m_Scale.y + f * other.m_Scale.y,
                  g * m_Scale.z + f * other.m_Scale.z);
    P4f rotation;
    qmQuaternionSlerpShortest(rotation, m_Rotation, other.m_Rotation, f);
    m_Rotation = rotation;
}
