// qmQuaternion: quaternions (P4f with w the scalar part) from matrices, and their interpolation.
#pragma once

#include "P4f.h"

class qmMatrix;

// The rotation of the matrix's upper 3x3 part as a unit quaternion.
void qmQuaternionFromMatrix(P4f& out, const qmMatrix& m);
// Spherical interpolation from q1 (t = 0) to q2 (t = 1).
void qmQuaternionSlerp(P4f& out, const P4f& q1, const P4f& q2, float t);
// The same along the shorter arc: q2 is negated first when |q1 + q2|² < |q1 - q2|².
void qmQuaternionSlerpShortest(P4f& out, const P4f& q1, const P4f& q2, float t);
