// motFloatCurve: a key curve of one value, interpolated linearly.
#pragma once

#include "motKeyCurve.h"
#include "motKeys.h"

// Evaluated at a frame into one float.
class motFloatCurve : public motKeyCurve<motFloatKey>
{
public:
    virtual ~motFloatCurve() = default;

    // The value at the frame; false without keys, and then the output is not written.
    virtual bool Evaluate(float& out, float frame) const;
    virtual void Interpolate(float& out, const motFloatKey& a, const motFloatKey& b, float f) const;
};
