// qmMatrix: the 4x4 float matrix of the math helpers (row vectors, translation in elements 12 to 14).
#pragma once

#include "P3f.h"
#include "P4f.h"

#include <cstdint>

class qkStreamIO;
class qmPlane;

// Sixteen floats, row-major: element (row r, column c) at index 4r + c. Rows 0, 1 and 2 are the X, Y and Z
// axes of the frame the matrix describes and row 3 is its translation. A point p is transformed as the row
// vector (x, y, z, 1) times the matrix, so a product A x B applied to a point applies A first, then B. The
// world is right-handed with Z up. No member but the sixteen floats.
class qmMatrix
{
public:
    // The identity.
    qmMatrix();
    // The identity when the flag is set; otherwise the elements are left uninitialised for the caller to fill.
    explicit qmMatrix(bool identity);
    // The elements column by column: argument k goes to row k mod 4, column k div 4.
    qmMatrix(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
             float a10, float a11, float a12, float a13, float a14, float a15);

    float& operator[](int index) { return m_Elements[index]; }
    float operator[](int index) const { return m_Elements[index]; }
    float& At(int row, int column) { return m_Elements[4 * row + column]; }
    float At(int row, int column) const { return m_Elements[4 * row + column]; }
    const float* GetElements() const { return m_Elements; }
    float* GetElements() { return m_Elements; }

    void Copy(const qmMatrix& other);
    void SetIdentity();
    void SetTranslationMatrix(const P3f& t);
    void SetTranslation(const P3f& t);
    P3f GetTranslation() const;
    void SetAxisY(const P3f& v);
    void SetAxisZ(const P3f& v);
    void SetAxisYNegated(const P3f& v);
    P3f GetAxisY() const;
    P3f GetAxisZ() const;
    P3f GetAxisYNegated() const;
    // Elements (0, 4, 8, 12) and (1, 5, 9, 13).
    P4f GetColumn0() const;
    P4f GetColumn1() const;
    // Rows 0 to 3 from the four vectors, column 3 = (0, 0, 0, 1).
    void SetAxes(const P3f& x, const P3f& y, const P3f& z, const P3f& position);

    void SetScaling(const P3f& s);
    void RotationY(float angle);
    void RotationZ(float angle);
    // Rotation about the axis, which need not be of unit length.
    void RotationAxis(const P3f& axis, float angle);
    // Rotation of the quaternion (x, y, z, w), taken as it is (not normalised).
    void RotationQuaternion(const P4f& q);

    // this = b x a: a point is transformed by b first, then by a. Either argument may be this matrix.
    void SetProduct(const qmMatrix& a, const qmMatrix& b);
    // this = m x this.
    void PreMultiply(const qmMatrix& m);
    void PreTranslate(const P3f& t);
    void PreScale(const P3f& s);
    void PreRotateZ(float angle);

    // The right-handed view matrix of an eye looking at a point.
    void LookAtRH(const P3f& eye, const P3f& at, const P3f& up);
    // The right-handed perspective projection from the horizontal field of view (depth 0 to 1).
    void PerspectiveFovRH(float fovX, float aspect, float nearZ, float farZ);
    // The right-handed perspective projection from the vertical field of view (depth 0 to 1).
    void PerspectiveFovYRH(float fovY, float aspect, float nearZ, float farZ);
    // The right-handed orthographic projection of a view volume width by height centred on the view axis.
    void OrthoRH(float width, float height, float nearZ, float farZ);
    // The right-handed orthographic projection of the view-space box from (left, bottom) to (right, top).
    void OrthoOffCenterRH(float left, float right, float bottom, float top, float nearZ, float farZ);
    // Moves the near and far clip planes of a right-handed perspective projection by the two offsets.
    void ShiftNearFar(float nearOffset, float farOffset);
    // Reflection through the plane (normalised first).
    void Reflect(const qmPlane& plane);
    // this = transpose of m (m may be this matrix).
    void Transpose(const qmMatrix& m);
    // this = inverse of m (m may be this matrix); false for a singular matrix, which leaves this unchanged.
    bool Inverse(const qmMatrix& m);
    // True when all 16 elements compare equal as floats: 0 equals -0, a NaN equals nothing.
    bool IsEqual(const qmMatrix& m) const;

    // The lengths of rows 0, 1 and 2.
    P3f GetScale() const;
    // Rescales each axis row to the requested length; a row of length 0 keeps its values.
    void SetScale(const P3f& lengths);
    // this = RotationY(angleY) x RotationX(-angleX) x RotationZ(angleZ).
    void SetRotationEuler(float angleZ, float angleX, float angleY);
    // An orthonormal frame whose -Y axis is the direction, for models whose front faces -Y.
    void SetOrientation(const P3f& direction, const P3f& up);
    // An orthonormal frame whose Z axis is the up vector and whose X axis follows the direction.
    void SetFrameFromUp(const P3f& up, const P3f& direction);

    // The 64 bytes as one element; true when exactly one element moved.
    bool Serialize(qkStreamIO& stream);

private:
    float m_Elements[16];
};

// The point (x, y, z, 1) times m, without division by w.
P3f qmTransformPoint(const P3f& p, const qmMatrix& m);
// The direction (x, y, z, 0) times m.
P3f qmTransformDirection(const P3f& d, const qmMatrix& m);
// The four-component row vector v times m (inline: the screen projections of many points per frame use it).
inline P4f qmTransformVector4(const P4f& v, const qmMatrix& m)
{
    return P4f(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
               v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
               v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
}
