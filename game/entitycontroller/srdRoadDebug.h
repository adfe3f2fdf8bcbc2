// srdRoadDebug: the debug marks of the road views: lines and wire cubes in the 3-D view.
#pragma once

#include "P3f.h"

#include <cstdint>

// A line between the two points, each raised by 10, in one colour (0xAARRGGBB).
void srdRoadDebugLine(const P3f& from, const P3f& to, uint32_t colour);
// A wire cube of edge 200 centred on the point.
void srdRoadDebugCube(const P3f& centre, uint32_t colour);
