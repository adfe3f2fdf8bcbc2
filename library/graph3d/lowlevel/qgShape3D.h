// qgShape3D: the engine's drawer of debugging shapes in the 3-D scene: lines and line strips.
#pragma once

#include "P3f.h"

#include <cstdint>
#include <vector>

// Lines through the world, drawn with the current view and projection. The null device keeps each line and
// strip, with its points and colours, in the engine's list of draws.
class qgShape3D
{
public:
    // A line with a colour at each end.
    void DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour);
    // A connected polyline through the points in one colour; fewer than two points draw nothing.
    void DrawLineStrip(const std::vector<P3f>& points, uint32_t colour);
};
