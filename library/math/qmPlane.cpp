// qmPlane: moving a plane by a matrix.
#include "qmPlane.h"

#include "qmMatrix.h"

// Moves a plane through local copies and writes out last, so out and plane may be one object; the
// normal is not renormalised.
void qmPlane::Transform(qmPlane& out, const qmMatrix& m, const qmPlane& plane)
{
    qmMatrix inverse;
    inverse.Inverse(m);
    qmMatrix inverseTransposed;
    inverseTransposed.Transpose(inverse);
    const P4f moved = qmTransformVector4(plane, inverseTransposed);
    out = qmPlane(moved.x, moved.y, moved.z, moved.w);
}
