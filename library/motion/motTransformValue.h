// motTransformValue: a node's transform as a motion samples it: position, rotation quaternion and scale.
#pragma once

#include "P3f.h"
#include "P4f.h"

class qmMatrix;

// A plain value; the identity by default.
struct motTransformValue
{
    P3f m_Position;
    P4f m_Rotation = P4f(0.0f, 0.0f, 0.0f, 1.0f);
    P3f m_Scale = P3f(1.0f, 1.0f, 1.0f);

    // out = scaling x rotation (row vectors), with the position as the translation row.
    void ToMatrix(qmMatrix& out) const;
    // Moves this value towards the other by f: position and scale linearly, the rotation along the shorter arc.
    void Blend(const motTransformValue& other, float f);
};
