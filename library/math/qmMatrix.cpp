// qmMatrix: the 4x4 float matrix, its products, camera matrices, inverse and frames.
#include "qmMatrix.h"

#include "qkStreamIO.h"
#include "qmPlane.h"

#include <cmath>
#include <cstring>

namespace {

// r = a x b for row-major matrices; r must not alias a or b. Each row of r is a combination of the rows
// of b, which the compiler turns into four-wide vector operations.
void Multiply(float* __restrict r, const float* __restrict a, const float* __restrict b)
{
    for (int row = 0; row < 4; ++row)
    {
        const float a0 = a[4 * row];
        const float a1 = a[4 * row + 1];
        const float a2 = a[4 * row + 2];
        const float a3 = a[4 * row + 3];
        for (int column = 0; column < 4; ++column)
            r[4 * row + column] = a0 * b[column] + a1 * b[4 + column] + a2 * b[8 + column] + a3 * b[12 + column];
    }
}

// Writes three elements and leaves column 3 of the row as it was, so a caller that builds a whole
// matrix has to set elements 3, 7, 11 and 15 itself.
void SetRow(float* m, int row, const P3f& v)
{
    m[4 * row] = v.x;
    m[4 * row + 1] = v.y;
    m[4 * row + 2] = v.z;
}

P3f GetRow(const float* m, int row)
{
    return P3f(m[4 * row], m[4 * row + 1], m[4 * row + 2]);
}

// With row vectors a positive angle turns +Y towards +Z: at a quarter turn row 1 becomes (0, 0,
// 1).
void RotationX(qmMatrix& m, float angle)
{
    m.SetIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

} // namespace

qmMatrix::qmMatrix()
{
    SetIdentity();
}

qmMatrix::qmMatrix(bool identity)
{
    if (identity)
        SetIdentity();
}

qmMatrix::qmMatrix(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
                   float a10, float a11, float a12, float a13, float a14, float a15)
{
    const float args[16] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
    // Argument 1 lands in element 4 and argument 3 in element 12. A call therefore reads like a
    // column-vector matrix written row by row, with the translation in a3, a7 and a11.
    for (int k = 0; k < 16; ++k)
        m_Elements[4 * (k % 4) + k / 4] = args[k];
}

void qmMatrix::Copy(const qmMatrix& other)
{
    std::memcpy(m_Elements, other.m_Elements, sizeof(m_Elements));
}

void qmMatrix::SetIdentity()
{
    // The diagonal elements 0, 5, 10 and 15 are the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m_Elements[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void qmMatrix::SetTranslationMatrix(const P3f& t)
{
    SetIdentity();
    SetTranslation(t);
}

// Replaces elements 12 to 14 only; the axes stay, whereas SetTranslationMatrix resets them to the
// identity first.
void qmMatrix::SetTranslation(const P3f& t)
{
    SetRow(m_Elements, 3, t);
}
P3f qmMatrix::GetTranslation() const
{
    return GetRow(m_Elements, 3);
}
void qmMatrix::SetAxisY(const P3f& v)
{
    SetRow(m_Elements, 1, v);
}
void qmMatrix::SetAxisZ(const P3f& v)
{
    SetRow(m_Elements, 2, v);
}
void qmMatrix::SetAxisYNegated(const P3f& v)
{
    SetRow(m_Elements, 1, -v);
}
P3f qmMatrix::GetAxisY() const
{
    return GetRow(m_Elements, 1);
}
P3f qmMatrix::GetAxisZ() const
{
    return GetRow(m_Elements, 2);
}
P3f qmMatrix::GetAxisYNegated() const
{
    return -GetRow(m_Elements, 1);
}
// The dot product of this column with (x, y, z, 1) is the x that qmTransformPoint computes.
P4f qmMatrix::GetColumn0() const
{
    return P4f(m_Elements[0], m_Elements[4], m_Elements[8], m_Elements[12]);
}
P4f qmMatrix::GetColumn1() const
{
    return P4f(m_Elements[1], m_Elements[5], m_Elements[9], m_Elements[13]);
}

void qmMatrix::SetAxes(const P3f& x, const P3f& y, const P3f& z, const P3f& position)
{
    SetRow(m_Elements, 0, x);
    SetRow(m_Elements, 1, y);
    SetRow(m_Elements, 2, z);
    SetRow(m_Elements, 3, position);
    m_Elements[3] = 0.0f;
    m_Elements[7] = 0.0f;
    m_Elements[11] = 0.0f;
    m_Elements[15] = 1.0f;
}

void qmMatrix::SetScaling(const P3f& s)
{
    SetIdentity();
    m_Elements[0] = s.x;
    m_Elements[5] = s.y;
    m_Elements[10] = s.z;
}

// A positive angle turns +Z towards +X: at a quarter turn row 2 becomes (1, 0, 0) and row 0
// becomes (0, 0, -1).
void qmMatrix::RotationY(float angle)
{
    SetIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_Elements[0] = c;
    m_Elements[2] = -s;
    m_Elements[8] = s;
    m_Elements[10] = c;
}

void qmMatrix::RotationZ(float angle)
{
    SetIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_Elements[0] = c;
    m_Elements[1] = s;
    m_Elements[4] = -s;
    m_Elements[5] = c;
}

// Rodrigues' formula laid out for row vectors, hence the signs of the s terms. For the axis (0, 0,
// 1) it reduces to the matrix of RotationZ, with s in element 1 and -s in element 4.
void qmMatrix::RotationAxis(const P3f& axis, float angle)
{
    const P3f n = axis.Normalized();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    SetIdentity();
    m_Elements[0] = t * n.x * n.x + c;
    m_Elements[1] = t * n.x * n.y + s * n.z;
    m_Elements[2] = t * n.x * n.z - s * n.y;
    m_Elements[4] = t * n.x * n.y - s * n.z;
    m_Elements[5] = t * n.y * n.y + c;
    m_Elements[6] = t * n.y * n.z + s * n.x;
    m_Elements[8] = t * n.x * n.z + s * n.y;
    m_Elements[9] = t * n.y * n.z - s * n.x;
    m_Elements[10] = t * n.z * n.z + c;
}

// The formula gives a pure rotation only for a unit quaternion. With z = w = 0.7071 and x = y = 0,
// element 0 is 0 and element 1 is 1, a quarter turn taking +X to +Y.
void qmMatrix::RotationQuaternion(const P4f& q)
{
    SetIdentity();
    m_Elements[0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m_Elements[1] = 2.0f * (q.x * q.y + q.z * q.w);
    m_Elements[2] = 2.0f * (q.x * q.z - q.y * q.w);
    m_Elements[4] = 2.0f * (q.x * q.y - q.z * q.w);
    m_Elements[5] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m_Elements[6] = 2.0f * (q.y * q.z + q.x * q.w);
    m_Elements[8] = 2.0f * (q.x * q.z + q.y * q.w);
    m_Elements[9] = 2.0f * (q.y * q.z - q.x * q.w);
    m_Elements[10] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
}

void qmMatrix::SetProduct(const qmMatrix& a, const qmMatrix& b)
{
    // The product goes through a local array because Multiply declares its pointers __restrict,
    // while a or b may be this matrix. The arguments are passed in swapped order, b on the left,
    // so that b acts on a point first.
    float r[16];
    Multiply(r, b.m_Elements, a.m_Elements);
    std::memcpy(m_Elements, r, sizeof(r));
}

// The new factor acts on a point before the transform already held, so PreTranslate, PreScale and
// PreRotateZ work in the local frame. PreTranslate by (1, 0, 0) on a matrix that scales by 2 moves
// the origin by 2.
void qmMatrix::PreMultiply(const qmMatrix& m)
{
    float r[16];
    Multiply(r, m.m_Elements, m_Elements);
    std::memcpy(m_Elements, r, sizeof(r));
}

void qmMatrix::PreTranslate(const P3f& t)
{
    qmMatrix m;
    m.SetTranslationMatrix(t);
    PreMultiply(m);
}

void qmMatrix::PreScale(const P3f& s)
{
    qmMatrix m;
    m.SetScaling(s);
    PreMultiply(m);
}

void qmMatrix::PreRotateZ(float angle)
{
    qmMatrix m;
    m.RotationZ(angle);
    PreMultiply(m);
}

void qmMatrix::LookAtRH(const P3f& eye, const P3f& at, const P3f& up)
{
    // The z axis points from the target back to the eye, so whatever lies ahead has a negative
    // view z. The eye must differ from the target and up must not be parallel to the line between
    // them, or a cross product or difference is zero and defines no axis.
    const P3f zAxis = (eye - at).Normalized();
    const P3f xAxis = up.Cross(zAxis).Normalized();
    const P3f yAxis = zAxis.Cross(xAxis);
    // The axes go into the columns because the inverse of a rotation is its transpose. The last
    // row holds the negated dot products with the eye, which bring the eye to the origin.
    m_Elements[0] = xAxis.x;
    m_Elements[1] = yAxis.x;
    m_Elements[2] = zAxis.x;
    m_Elements[3] = 0.0f;
    m_Elements[4] = xAxis.y;
    m_Elements[5] = yAxis.y;
    m_Elements[6] = zAxis.y;
    m_Elements[7] = 0.0f;
    m_Elements[8] = xAxis.z;
    m_Elements[9] = yAxis.z;
    m_Elements[10] = zAxis.z;
    m_Elements[11] = 0.0f;
    m_Elements[12] = -xAxis.Dot(eye);
    m_Elements[13] = -yAxis.Dot(eye);
    m_Elements[14] = -zAxis.Dot(eye);
    m_Elements[15] = 1.0f;
}

void qmMatrix::PerspectiveFovRH(float fovX, float aspect, float nearZ, float farZ)
{
    // With a horizontal angle of 90 degrees and aspect 2, tan(fovY / 2) is 0.5, so yScale is 2 and
    // xScale is 1, which is 1 / tan(fovX / 2).
    const float fovY = 2.0f * std::atan(std::tan(fovX * 0.5f) / aspect);
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    std::memset(m_Elements, 0, sizeof(m_Elements));
    m_Elements[0] = xScale;
    m_Elements[5] = yScale;
    // Element 11 makes w equal to -z, the distance ahead of the eye. For near 1 and far 101,
    // elements 10 and 14 are both -1.01: z = -1 gives depth 0, and z = -101 gives 101 / 101 = 1.
    m_Elements[10] = farZ / (nearZ - farZ);
    m_Elements[11] = -1.0f;
    m_Elements[14] = nearZ * farZ / (nearZ - farZ);
}

void qmMatrix::PerspectiveFovYRH(float fovY, float aspect, float nearZ, float farZ)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    std::memset(m_Elements, 0, sizeof(m_Elements));
    m_Elements[0] = yScale / aspect;
    m_Elements[5] = yScale;
    m_Elements[10] = farZ / (nearZ - farZ);
    m_Elements[11] = -1.0f;
    m_Elements[14] = nearZ * farZ / (nearZ - farZ);
}

void qmMatrix::OrthoRH(float width, float height, float nearZ, float farZ)
{
    OrthoOffCenterRH(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, nearZ, farZ);
}

// Column 3 stays (0, 0, 0, 1), so w remains 1 and depth is linear: z = -nearZ gives 0 and z =
// -farZ gives 1. With left 0 and right 200, element 0 is 0.01 and element 12 is -1, so x runs from
// -1 to 1. Each pair of bounds must differ, since their differences are divisors.
void qmMatrix::OrthoOffCenterRH(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    std::memset(m_Elements, 0, sizeof(m_Elements));
    m_Elements[0] = 2.0f / (right - left);
    m_Elements[5] = 2.0f / (top - bottom);
    m_Elements[10] = 1.0f / (nearZ - farZ);
    m_Elements[12] = (left + right) / (left - right);
    m_Elements[13] = (top + bottom) / (bottom - top);
    m_Elements[14] = nearZ / (nearZ - farZ);
    m_Elements[15] = 1.0f;
}

void qmMatrix::ShiftNearFar(float nearOffset, float farOffset)
{
    // Recovers the planes from the two depth elements, which works only for the form the
    // perspective methods write. Elements 10 and 14 of -1.01 give near 1 and far -1.01 / -0.01 =
    // 101. The field of view is kept, as elements 0 and 5 are not touched.
    const float nearZ = m_Elements[14] / m_Elements[10];
    const float farZ = m_Elements[10] * nearZ / (m_Elements[10] + 1.0f);
    const float newNear = nearZ + nearOffset;
    const float newFar = farZ + farOffset;
    m_Elements[10] = newFar / (newNear - newFar);
    // Uses the element 10 just written, so this line has to come second.
    m_Elements[14] = m_Elements[10] * newNear;
}

void qmMatrix::Reflect(const qmPlane& plane)
{
    const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    // The plane's w is scaled with the normal to keep the same plane. A zero normal gives the
    // factor 0, and the result is then the identity.
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    const float n[4] = {plane.x * inverse, plane.y * inverse, plane.z * inverse, plane.w * inverse};
    for (int row = 0; row < 4; ++row)
    {
        // Row 3 becomes the translation -2 * w * normal. For the plane z = 5, with normal (0, 0,
        // 1) and w = -5, element 10 is -1 and element 14 is 10, so z = 3 maps to 7.
        for (int column = 0; column < 3; ++column)
            m_Elements[4 * row + column] = (row == column ? 1.0f : 0.0f) - 2.0f * n[row] * n[column];
        m_Elements[4 * row + 3] = row == 3 ? 1.0f : 0.0f;
    }
}

void qmMatrix::Transpose(const qmMatrix& m)
{
    // A local copy is needed when m is this matrix, since writing in place would overwrite
    // elements not yet read.
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r[4 * column + row] = m.m_Elements[4 * row + column];
    std::memcpy(m_Elements, r, sizeof(r));
}

bool qmMatrix::Inverse(const qmMatrix& m)
{
    // Laplace expansion by complementary minors: the 2x2 determinants of rows 0-1 and of rows 2-3.
    const float* a = m.m_Elements;
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];
    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];
    // Each minor of the upper rows is paired with the lower minor on the other two columns: s0
    // uses columns 0 and 1, c5 columns 2 and 3.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Leaves before anything is written, so the old elements survive a failure. Only an exact zero
    // or a non-finite determinant is refused; a uniform scale of 0.001, with a determinant near
    // 1e-9, is still inverted.
    if (det == 0.0f || !std::isfinite(det))
        return false;
    const float k = 1.0f / det;
    float r[16];
    r[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * k;
    r[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k;
    r[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * k;
    r[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k;
    r[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k;
    r[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * k;
    r[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k;
    r[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * k;
    r[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * k;
    r[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k;
    r[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * k;
    r[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k;
    r[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k;
    r[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * k;
    r[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k;
    r[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * k;
    std::memcpy(m_Elements, r, sizeof(r));
    return true;
}

bool qmMatrix::IsEqual(const qmMatrix& m) const
{
    for (int i = 0; i < 16; ++i)
        if (!(m_Elements[i] == m.m_Elements[i]))
            return false;
    return true;
}

P3f qmMatrix::GetScale() const
{
    return P3f(GetRow(m_Elements, 0).Length(), GetRow(m_Elements, 1).Length(), GetRow(m_Elements, 2).Length());
}

void qmMatrix::SetScale(const P3f& lengths)
{
    const P3f current = GetScale();
    const float wanted[3] = {lengths.x, lengths.y, lengths.z};
    const float have[3] = {current.x, current.y, current.z};
    for (int row = 0; row < 3; ++row)
    {
        // A zero row has no direction to stretch, and the division below would fail. A row (0, 3,
        // 4) with wanted length 10 gets the factor 2 and becomes (0, 6, 8). Row 3, the
        // translation, is not scaled.
        if (have[row] == 0.0f)
            continue;
        const float factor = wanted[row] / have[row];
        for (int column = 0; column < 3; ++column)
            m_Elements[4 * row + column] *= factor;
    }
}

void qmMatrix::SetRotationEuler(float angleZ, float angleX, float angleY)
{
    // Each PreMultiply puts its factor on the left, so a point is turned about Y first, then X,
    // then Z, the reverse of the order of the calls. The step matrix can be reused because each
    // rotation starts from the identity.
    RotationZ(angleZ);
    qmMatrix step;
    RotationX(step, -angleX);
    PreMultiply(step);
    step.RotationY(angleY);
    PreMultiply(step);
}

void qmMatrix::SetOrientation(const P3f& direction, const P3f& up)
{
    std::memset(m_Elements, 0, sizeof(m_Elements));
    m_Elements[15] = 1.0f;
    // The direction is kept exactly and up only fixes the roll, so up need not be perpendicular
    // but must not be parallel to it. Direction (0, -1, 0) with up (0, 0, 1) yields the identity.
    // The translation is cleared.
    const P3f c = up.Cross(direction);
    const P3f dn = direction.Normalized();
    const P3f cn = c.Normalized();
    SetRow(m_Elements, 0, cn);
    SetRow(m_Elements, 1, -dn);
    SetRow(m_Elements, 2, dn.Cross(cn));
}

void qmMatrix::SetFrameFromUp(const P3f& up, const P3f& direction)
{
    std::memset(m_Elements, 0, sizeof(m_Elements));
    m_Elements[15] = 1.0f;
    // Here up is kept exactly and the direction is flattened into the plane perpendicular to it;
    // the two must not be parallel. Up (0, 0, 1) with direction (1, 0, 0) yields the identity.
    const P3f c = direction.Cross(up);
    const P3f un = up.Normalized();
    const P3f cn = c.Normalized();
    SetRow(m_Elements, 0, un.Cross(cn));
    SetRow(m_Elements, 1, -cn);
    SetRow(m_Elements, 2, un);
}

bool qmMatrix::Serialize(qkStreamIO& stream)
{
    // The 64 is the size of m_Elements, sixteen floats of 4 bytes, and has to stay in step with
    // it.
    return stream.Serialize(m_Elements, 64, 1) == 1;
}

// Column 3 is ignored, so a projection matrix needs qmTransformVector4, which also returns w.
P3f qmTransformPoint(const P3f& p, const qmMatrix& m)
{
    return P3f(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
               p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

// Row 3 is left out, so translation has no effect, but any scale in the axes changes the length of
// the result.
P3f qmTransformDirection(const P3f& d, const qmMatrix& m)
{
    return P3f(d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
               d.x * m[2] + d.y * m[6] + d.z * m[10]);
}
