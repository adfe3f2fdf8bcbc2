// qmMathFunc: angle wrapping, field-of-view conversion and the projection of a point to viewport UV.
#pragma once

#include "P3f.h"

class qmMatrix;

// The angle from a to b wrapped into [-pi, pi).
float qmAngleDiff(float a, float b);
// The vertical field of view of a horizontal one: 2 atan(tan(fovX / 2) / aspect).
float qmFovXToFovY(float fovX, float aspect);
// (u, v, depth) of a world point: u and v run from 0 to 1 across the viewport, v downwards.
P3f qmWorldToViewportUV(const qmMatrix& view, const qmMatrix& projection, const P3f& point);
