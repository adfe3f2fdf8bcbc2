// srdRoadFunctions: the small geometry and colour functions that the roads, the placement and the street
// furniture share.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "P4f.h"

#include <cstdint>

class srdMeshSegment;
class srdRoadMeshPoint;

// a modulo n in 0 .. n − 1 for any a; 0 when n ≤ 0 (there is no such range).
int32_t PositiveModulo(int32_t a, int32_t n);
int32_t ClampInt(int32_t value, int32_t lo, int32_t hi);
// The smallest difference of two angles in radians (both in [0, 2π)).
float AngleDistance(float a, float b);
// rect is (left, top, right, bottom) with top the largest y; widened to hold the point.
void GrowRectangle(float rect[4], const P2f& point);
// Channel by channel c0 + t·(c1 − c0) of two packed colours, kept to 0 .. 255 and rounded.
uint32_t LerpColour(uint32_t c0, uint32_t c1, float t);
// The packed colour as (red, green, blue, alpha) floats in 0 .. 1, written to out and returned.
P4f& ColorToP4f(P4f& out, uint32_t colour);
// The squared distance from p to the segment a–b, and in t the parameter of the nearest point (0 at a).
float SqDistPointSegment2D(const P2f& p, const P2f& a, const P2f& b, float& t);
float Distance2D(const P2f& p, const P2f& q);
// The speed (world units per second) of a road of a type under a traffic load, from the city parameters'
// normal speeds and congestion range: the normal speed on a free road, falling linearly to 100; 0 without
// parameters.
float srdRoadSpeed(int32_t type, float load);
// The colour of a traffic load: green through yellow to red, half transparent.
uint32_t TrafficLoadColour(float t);

// The unit direction into the point along the segment and its left normal (−direction.y, direction.x).
void CrossroadsArmDirection(const srdRoadMeshPoint& point, const srdMeshSegment& segment, P2f& direction, P2f& normal);
// The join of two segments at the point: positions 0 and 1 the segments' other ends, 2 the point; the two
// directions into the point; normal 0 the left normal of the first direction, normal 1 the right normal
// (direction.y, −direction.x) of the second.
void CrossroadsCornerFrame(const srdRoadMeshPoint& point, const srdMeshSegment& first, const srdMeshSegment& second,
                           P2f positions[3], P2f directions[2], P2f normals[2]);

// A debugging line between the points, each raised by 10, in one colour.
void srdRoadDebugLine(const P3f& from, const P3f& to, uint32_t colour);
// A wire cube of edge 200 centred on the point, in one colour.
void srdRoadDebugCube(const P3f& centre, uint32_t colour);
