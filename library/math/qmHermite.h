// qmHermite: the cubic Hermite curve between two points with given tangents, in two and three dimensions.
#pragma once

#include "P2f.h"
#include "P3f.h"

// The curve at parameter s (0 gives p0, 1 gives p1): h00·p0 + h10·t0 + h01·p1 + h11·t1 with the four basis
// polynomials h00 = 2s³ − 3s² + 1, h10 = s³ − 2s² + s, h01 = −2s³ + 3s², h11 = s³ − s². The sums run in
// this fixed order, so that every machine of a network game draws the same kerbs and flies the same paths.
P2f qmVec2Hermite(const P2f& p0, const P2f& t0, const P2f& p1, const P2f& t1, float s);
P3f qmVec3Hermite(const P3f& p0, const P3f& t0, const P3f& p1, const P3f& t1, float s);
