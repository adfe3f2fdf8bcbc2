// saySurfaceProvider: the ground a saynete stands on, when it is not flat.
#pragma once

#include "P3f.h"

// Gives the unit normal of the surface at a point (the catastrophe records set one on the saynete they show).
class saySurfaceProvider
{
public:
    virtual ~saySurfaceProvider() = default;
    virtual P3f GetNormal(const P3f& position) const = 0;
};
