// motRotationCurve: a key curve of rotation quaternions, interpolated along the shorter arc.
#pragma once

#include "P4f.h"
#include "motKeyCurve.h"
#include "motKeys.h"

// Evaluated at a frame into a quaternion (x, y, z, w).
class motRotationCurve : public motKeyCurve<motRotationKey>
{
public:
    virtual ~motRotationCurve() = default;

    // The rotation at the frame; false without keys, and then the output is not written.
    virtual bool Evaluate(P4f& out, float frame) const;
    // Spherical interpolation; b is negated first when it lies on the far side of a, so that q and -q (one
    // orientation) do not turn.
    virtual void Interpolate(P4f& out, const motRotationKey& a, const motRotationKey& b, float f) const;
};
