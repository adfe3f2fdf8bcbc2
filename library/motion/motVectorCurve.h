// motVectorCurve: a key curve of three values, interpolated linearly per component.
#pragma once

#include "P3f.h"
#include "motKeyCurve.h"
#include "motKeys.h"

// Evaluated at a frame into three floats.
class motVectorCurve : public motKeyCurve<motVectorKey>
{
public:
    virtual ~motVectorCurve() = default;

    // The value at the frame; false without keys, and then the output is not written.
    virtual bool Evaluate(P3f& out, float frame) const;
    virtual void Interpolate(P3f& out, const motVectorKey& a, const motVectorKey& b, float f) const;
};
