// qmPlane: a plane (a, b, c, d) in the form a·x + b·y + c·z + d = 0.
#pragma once

#include "P4f.h"

class qmMatrix;

// A P4f read as a plane: the points with a·x + b·y + c·z + d = 0 lie on it. A new plane is the ground
// z = 0 with its normal +Z.
class qmPlane : public P4f
{
public:
    constexpr qmPlane() : P4f(0.0f, 0.0f, 1.0f, 0.0f) {}
    constexpr qmPlane(float a, float b, float c, float d) : P4f(a, b, c, d) {}

    // The plane moved by m: the plane as a row vector times the transposed inverse of m. A singular m
    // leaves the inverse at the identity, so the plane comes out unchanged.
    static void Transform(qmPlane& out, const qmMatrix& m, const qmPlane& plane);
};
