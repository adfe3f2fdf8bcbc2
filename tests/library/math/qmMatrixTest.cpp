// Tests of qmMatrix: every operation cross-checked against glm on random inputs, and the documented fixed cases.
#include "qmMatrix.h"

#include "qkStreamBin.h"
#include "qmMathTestSupport.h"
#include "qmPlane.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int s_Rounds = 200;
// Relative, not absolute: qmMatricesNear multiplies it by the largest magnitude in either matrix,
// but at least by 1. With a largest element of 50 the allowed difference is 0.001.
constexpr float s_Tolerance = 2e-5f;

// The arguments read like a matrix written for column vectors, while the storage runs the other
// way. Counting from zero, argument n lands in element (n % 4) * 4 + n / 4: the fifth argument, n
// = 4, goes to element 1.
TEST(qmMatrix, SixteenFloatConstructorFillsColumnByColumn)
{
    const qmMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Arguments 1 to 4 become elements 0, 4, 8 and 12.
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[4], 2.0f);
    EXPECT_EQ(m[8], 3.0f);
    EXPECT_EQ(m[12], 4.0f);
    EXPECT_EQ(m[1], 5.0f);
    EXPECT_EQ(m[15], 16.0f);
    EXPECT_TRUE(qmMatrix(true).IsEqual(qmMatrix()));
}

// Elements 0 to 2 hold the X axis, 4 to 6 the Y axis, 8 to 10 the Z axis and 12 to 14 the
// translation. The fourth element of a row belongs to none of them, so the setters for a single
// row must leave it alone.
TEST(qmMatrix, RowAccessorsReadAndWriteOnlyTheirElements)
{
    qmMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.SetTranslation(P3f(-1, -2, -3));
    EXPECT_EQ(m.GetTranslation(), P3f(-1, -2, -3));
    EXPECT_EQ(m[15], 16.0f);
    m.SetAxisYNegated(P3f(1, 2, 3));
    EXPECT_EQ(m.GetAxisY(), P3f(-1, -2, -3));
    EXPECT_EQ(m.GetAxisYNegated(), P3f(1, 2, 3));
    m.SetAxisZ(P3f(7, 8, 9));
    EXPECT_EQ(m.GetAxisZ(), P3f(7, 8, 9));
    // Element 11 ends the Z row and came from the fifteenth argument; SetAxisZ must not touch it.
    EXPECT_EQ(m[11], 15.0f);
    // The X axis is read straight from the first three elements, which were filled by arguments 1,
    // 5 and 9.
    P3f x;
    x.Copy(m.GetElements());
    EXPECT_EQ(x, P3f(1, 5, 9));
    // A column takes one element from each row, here 0, 4, 8 and 12, so it shows the rows written
    // above: the negated Y axis, the new Z axis and the translation.
    EXPECT_EQ(m.GetColumn0(), P4f(1, -1, 7, -1));
    EXPECT_EQ(m.GetColumn1(), P4f(5, -2, 8, -2));
    // Unlike the setters for one row, SetAxes must also write the fourth elements: they still hold
    // 13 to 16 here, and the exact comparison below wants 0, 0, 0 and 1.
    m.SetAxes(P3f(1, 0, 0), P3f(0, 1, 0), P3f(0, 0, 1), P3f(4, 5, 6));
    glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(4, 5, 6));
    EXPECT_TRUE(qmMatricesNear(m, expected, 0.0f));
}

// The Pre operations put the new transformation on the right of the product in column-vector
// terms, so it acts on a point before the one already in the matrix.
TEST(qmMatrix, ProductsMatchGlm)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const qmMatrix a = random.General();
        const qmMatrix b = random.General();
        qmMatrix product;
        product.SetProduct(a, b);
        // A point goes through b first, then a: in column-vector terms a * b.
        EXPECT_TRUE(qmMatricesNear(product, qmToGlm(a) * qmToGlm(b), s_Tolerance));

        // The target is also the left operand. A product written element by element into the
        // target would read values it had already overwritten, so the result must equal the one
        // computed into a separate matrix.
        qmMatrix aliased = a;
        aliased.SetProduct(aliased, b);
        EXPECT_TRUE(aliased.IsEqual(product));

        qmMatrix pre = a;
        pre.PreMultiply(b);
        EXPECT_TRUE(qmMatricesNear(pre, qmToGlm(a) * qmToGlm(b), s_Tolerance));

        const P3f t = random.Vector();
        qmMatrix translated = a;
        translated.PreTranslate(t);
        EXPECT_TRUE(qmMatricesNear(translated, qmToGlm(a) * glm::translate(glm::mat4(1.0f), qmToGlm(t)), s_Tolerance));

        qmMatrix scaled = a;
        scaled.PreScale(t);
        EXPECT_TRUE(qmMatricesNear(scaled, qmToGlm(a) * glm::scale(glm::mat4(1.0f), qmToGlm(t)), s_Tolerance));

        // The range passes a full turn, about 6.28, in both directions, so angles that wrap around
        // are covered as well.
        const float angle = random.Uniform(-7.0f, 7.0f);
        qmMatrix rotated = a;
        rotated.PreRotateZ(angle);
        EXPECT_TRUE(
            qmMatricesNear(rotated, qmToGlm(a) * glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1)), s_Tolerance));
    }
}

TEST(qmMatrix, ProductOfTranslationAndRotationRotatesFirst)
{
    qmMatrix translation;
    translation.SetTranslationMatrix(P3f(10, 0, 0));
    qmMatrix rotation;
    rotation.RotationZ(float(M_PI / 2));
    qmMatrix m;
    // The right operand acts first. With the operands swapped, the point would move to (11, 0, 0)
    // and then turn to (0, 11, 0).
    m.SetProduct(translation, rotation);
    // (1, 0, 0) turns to (0, 1, 0), then moves to (10, 1, 0).
    EXPECT_TRUE(qmVectorsNear(qmTransformPoint(P3f(1, 0, 0), m), P3f(10, 1, 0), 1e-6f));
}

TEST(qmMatrix, RotationsScalingAndTransformsMatchGlm)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const float angle = random.Uniform(-7.0f, 7.0f);
        // The axis is deliberately not of unit length. glm::rotate normalises its axis, so
        // RotationAxis has to do the same to agree.
        const P3f axis = random.Vector(3.0f);
        qmMatrix m;
        m.RotationY(angle);
        EXPECT_TRUE(qmMatricesNear(m, glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0)), s_Tolerance));
        m.RotationZ(angle);
        EXPECT_TRUE(qmMatricesNear(m, glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1)), s_Tolerance));
        m.RotationAxis(axis, angle);
        EXPECT_TRUE(qmMatricesNear(m, glm::rotate(glm::mat4(1.0f), angle, qmToGlm(axis)), s_Tolerance));
        m.SetScaling(axis);
        // Scaling and translation place their arguments in the matrix without arithmetic, so the
        // comparison allows no difference.
        EXPECT_TRUE(qmMatricesNear(m, glm::scale(glm::mat4(1.0f), qmToGlm(axis)), 0.0f));
        m.SetTranslationMatrix(axis);
        EXPECT_TRUE(qmMatricesNear(m, glm::translate(glm::mat4(1.0f), qmToGlm(axis)), 0.0f));

        // glm::angleAxis expects a unit axis, unlike glm::rotate, so the axis is normalised here.
        const glm::quat q = glm::angleAxis(angle, glm::normalize(qmToGlm(axis)));
        // The quaternion is passed with its scalar part last, whereas glm's own four-value
        // constructor takes w first by default.
        m.RotationQuaternion(P4f(q.x, q.y, q.z, q.w));
        EXPECT_TRUE(qmMatricesNear(m, glm::mat4_cast(q), s_Tolerance));

        const qmMatrix g = random.General();
        const P3f p = random.Vector();
        // A general matrix gives the result a w other than 1. The expected x, y and z are taken
        // without dividing by it, so qmTransformPoint must not divide either.
        const glm::vec4 expected = qmToGlm(g) * glm::vec4(qmToGlm(p), 1.0f);
        EXPECT_TRUE(qmVectorsNear(qmTransformPoint(p, g), P3f(expected.x, expected.y, expected.z), 1e-4f));
        // With w = 0 the translation row drops out, which is what sets a direction apart from a
        // point.
        const glm::vec4 direction = qmToGlm(g) * glm::vec4(qmToGlm(p), 0.0f);
        EXPECT_TRUE(qmVectorsNear(qmTransformDirection(p, g), P3f(direction.x, direction.y, direction.z), 1e-4f));
    }
}

// The arguments come in the order z, x, y, but the turns apply in the order y, −x, z: in the
// column-vector product below, the rightmost factor acts first.
TEST(qmMatrix, EulerRotationTurnsAboutYThenNegatedXThenZ)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const float z = random.Uniform(-4.0f, 4.0f);
        const float x = random.Uniform(-4.0f, 4.0f);
        const float y = random.Uniform(-4.0f, 4.0f);
        qmMatrix m;
        m.SetRotationEuler(z, x, y);
        const glm::mat4 expected = glm::rotate(glm::mat4(1.0f), z, glm::vec3(0, 0, 1)) *
                                   glm::rotate(glm::mat4(1.0f), -x, glm::vec3(1, 0, 0)) *
                                   glm::rotate(glm::mat4(1.0f), y, glm::vec3(0, 1, 0));
        EXPECT_TRUE(qmMatricesNear(m, expected, s_Tolerance));
    }
}

TEST(qmMatrix, CameraMatricesMatchGlm)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const P3f eye = random.Vector(100.0f);
        // The target lies at least one unit from the eye, so that the viewing direction has a
        // length to normalise.
        const P3f at = eye + random.UnitVector() * random.Uniform(1.0f, 50.0f);
        qmMatrix view;
        view.LookAtRH(eye, at, P3f(0, 0, 1));
        EXPECT_TRUE(qmMatricesNear(view, glm::lookAtRH(qmToGlm(eye), qmToGlm(at), glm::vec3(0, 0, 1)), 1e-4f));

        const float fovX = random.Uniform(0.3f, 2.5f);
        const float aspect = random.Uniform(0.5f, 2.5f);
        const float nearZ = random.Uniform(0.1f, 5.0f);
        const float farZ = nearZ + random.Uniform(10.0f, 5000.0f);
        qmMatrix projection;
        projection.PerspectiveFovRH(fovX, aspect, nearZ, farZ);
        // PerspectiveFovRH takes the horizontal angle and glm the vertical one. The tangents of
        // the half angles differ by the aspect ratio: 90 degrees across at aspect 2 gives atan(1 /
        // 2) * 2, about 53.1 degrees upwards.
        const float fovY = 2.0f * std::atan(std::tan(fovX * 0.5f) / aspect);
        EXPECT_TRUE(qmMatricesNear(projection, glm::perspectiveRH_ZO(fovY, aspect, nearZ, farZ), s_Tolerance));

        // Moving the clip planes by nothing keeps the projection.
        qmMatrix shifted = projection;
        // The call receives just the two shifts, so the present distances have to come out of the
        // projection itself. Even a shift of zero goes through that rounding, hence a wider
        // tolerance than for the projection above.
        shifted.ShiftNearFar(0.0f, 0.0f);
        EXPECT_TRUE(qmMatricesNear(shifted, qmToGlm(projection), 1e-4f));
        // Moving them gives the projection of the moved distances.
        shifted = projection;
        // The first shift goes to the near distance and the second to the far one. Different
        // amounts would show up an exchange of the two.
        shifted.ShiftNearFar(1.0f, 100.0f);
        EXPECT_TRUE(qmMatricesNear(shifted, glm::perspectiveRH_ZO(fovY, aspect, nearZ + 1.0f, farZ + 100.0f), 1e-3f));
    }
}

TEST(qmMatrix, VerticalAndOrthographicProjectionsMatchGlm)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const float fovY = random.Uniform(0.3f, 2.5f);
        const float aspect = random.Uniform(0.5f, 2.5f);
        const float nearZ = random.Uniform(0.1f, 5.0f);
        const float farZ = nearZ + random.Uniform(10.0f, 5000.0f);
        qmMatrix m;
        // This variant takes the vertical angle as it stands, so it needs no conversion through
        // the aspect ratio before the comparison with glm.
        m.PerspectiveFovYRH(fovY, aspect, nearZ, farZ);
        EXPECT_TRUE(qmMatricesNear(m, glm::perspectiveRH_ZO(fovY, aspect, nearZ, farZ), s_Tolerance));

        const float width = random.Uniform(1.0f, 500.0f);
        const float height = random.Uniform(1.0f, 500.0f);
        // The volume is given by its size and lies centred on the view axis: a width of 100 covers
        // x from −50 to 50.
        m.OrthoRH(width, height, nearZ, farZ);
        EXPECT_TRUE(qmMatricesNear(
            m, glm::orthoRH_ZO(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, nearZ, farZ), 1e-5f));

        // Left and right are drawn so that the volume may lie wholly to one side of the axis, such
        // as 50 to 60, while the width stays at least 1 and the projection never divides by zero.
        const float left = random.Uniform(-300.0f, 100.0f);
        const float right = left + random.Uniform(1.0f, 300.0f);
        const float bottom = random.Uniform(-300.0f, 100.0f);
        const float top = bottom + random.Uniform(1.0f, 300.0f);
        m.OrthoOffCenterRH(left, right, bottom, top, nearZ, farZ);
        EXPECT_TRUE(qmMatricesNear(m, glm::orthoRH_ZO(left, right, bottom, top, nearZ, farZ), 1e-4f));
    }
}

TEST(qmMatrix, OrthographicProjectionMapsTheVolumeOntoTheClipCube)
{
    // The corners of the view-space box land on the corners of x, y in [-1, 1] and depth in [0, 1].
    qmMatrix m;
    m.OrthoOffCenterRH(-20.0f, 40.0f, 5.0f, 25.0f, 1.0f, 11.0f);
    // A right-handed view looks along −Z, so the near distance 1 is the plane z = −1 and the far
    // distance 11 is z = −11. In x the centre is 10 and the half width 30: −20 becomes (−20 − 10)
    // / 30 = −1 and 40 becomes 1.
    const P3f low = qmTransformPoint(P3f(-20.0f, 5.0f, -1.0f), m);
    const P3f high = qmTransformPoint(P3f(40.0f, 25.0f, -11.0f), m);
    EXPECT_NEAR(low.x, -1.0f, 1e-6f);
    EXPECT_NEAR(low.y, -1.0f, 1e-6f);
    EXPECT_NEAR(low.z, 0.0f, 1e-6f);
    EXPECT_NEAR(high.x, 1.0f, 1e-6f);
    EXPECT_NEAR(high.y, 1.0f, 1e-6f);
    EXPECT_NEAR(high.z, 1.0f, 1e-6f);
}

TEST(qmMatrix, InverseAndTransposeMatchGlm)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const qmMatrix affine = random.Affine();
        qmMatrix inverse;
        // ASSERT rather than EXPECT: after a failed inversion the target holds no inverse, and
        // comparing it would mean nothing.
        ASSERT_TRUE(inverse.Inverse(affine));
        EXPECT_TRUE(qmMatricesNear(inverse, glm::inverse(qmToGlm(affine)), 1e-4f));

        const qmMatrix general = random.General();
        // Random entries can come close to a singular matrix, where rounding errors grow and two
        // correct methods disagree. Such matrices are passed over.
        if (std::fabs(glm::determinant(qmToGlm(general))) > 0.5f)
        {
            ASSERT_TRUE(inverse.Inverse(general));
            EXPECT_TRUE(qmMatricesNear(inverse, glm::inverse(qmToGlm(general)), 1e-3f));
        }
        // Inverting a matrix into itself must read its source values before they are overwritten.
        qmMatrix aliased = affine;
        ASSERT_TRUE(aliased.Inverse(aliased));
        EXPECT_TRUE(qmMatricesNear(aliased, glm::inverse(qmToGlm(affine)), 1e-4f));

        qmMatrix transposed;
        transposed.Transpose(general);
        EXPECT_TRUE(qmMatricesNear(transposed, glm::transpose(qmToGlm(general)), 0.0f));
        // Transposing in place must swap pairs rather than copy one over the other. Being the
        // second transposition, it also has to restore the source exactly.
        transposed.Transpose(transposed);
        EXPECT_TRUE(transposed.IsEqual(general));
    }
}

TEST(qmMatrix, InverseOfASingularMatrixFailsAndLeavesTheTarget)
{
    // The second group of four arguments is twice the first, 2, 4, 6, 8 against 1, 2, 3, 4, so the
    // determinant is zero.
    qmMatrix singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 5, 5, 5);
    qmMatrix target(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    const qmMatrix before = target;
    EXPECT_FALSE(target.Inverse(singular));
    // A caller may keep using its old matrix after a failed inversion, so no partial result may be
    // written to it.
    EXPECT_TRUE(target.IsEqual(before));
    qmMatrix zero(false);
    for (int i = 0; i < 16; ++i)
        zero[i] = 0.0f;
    EXPECT_FALSE(target.Inverse(zero));
}

TEST(qmMatrix, ReflectionMirrorsPointsThroughThePlane)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const P3f normal = random.Vector(3.0f);
        const float d = random.Uniform(-10.0f, 10.0f);
        qmMatrix m;
        // The plane is passed with a normal of arbitrary length, so Reflect has to normalise it.
        // The expected value divides d by the same length: for the plane (0, 0, 2, −4) the unit
        // form is (0, 0, 1, −2), and a point at z = 5 goes to 5 − 2 * (5 − 2) = −1.
        m.Reflect(qmPlane(normal.x, normal.y, normal.z, d));
        const glm::vec3 n = glm::normalize(qmToGlm(normal));
        const float dn = d / glm::length(qmToGlm(normal));
        const glm::vec3 p = qmToGlm(random.Vector());
        const glm::vec3 expected = p - 2.0f * (glm::dot(n, p) + dn) * n;
        EXPECT_TRUE(qmVectorsNear(qmTransformPoint(qmFromGlm(p), m), qmFromGlm(expected), 1e-4f));
        EXPECT_EQ(m[15], 1.0f);
    }
}

TEST(qmMatrix, PlaneTransformMovesThePlaneWithTheMatrix)
{
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const P3f n = random.UnitVector();
        const P3f onPlane = random.Vector();
        // A point p lies on the plane when the dot product of n and p, plus w, is zero; solving
        // for w with the known point gives the minus sign.
        const qmPlane plane(n.x, n.y, n.z, -n.Dot(onPlane));
        // The scaling differs per axis. A normal transformed like a direction would then no longer
        // be perpendicular to the moved plane, so this input tells the two ways apart.
        const qmMatrix m = random.Affine();
        qmPlane moved;
        qmPlane::Transform(moved, m, plane);
        const P3f p = qmTransformPoint(onPlane, m);
        // The moved normal need not have unit length. Dividing by its length turns the plane
        // equation into a distance, so that the tolerance means the same in each round.
        const float scale = P3f(moved.x, moved.y, moved.z).Length();
        EXPECT_NEAR((moved.x * p.x + moved.y * p.y + moved.z * p.z + moved.w) / scale, 0.0f, 1e-3f);
        // A point off the plane stays on the same side.
        const P3f above = qmTransformPoint(onPlane + n, m);
        EXPECT_GT(moved.x * above.x + moved.y * above.y + moved.z * above.z + moved.w, 0.0f);
    }
    EXPECT_EQ(qmPlane(), qmPlane(0, 0, 1, 0));
}

TEST(qmMatrix, ScaleRescalesAxisRowsAndKeepsZeroRows)
{
    // The axis rows are (2, 0, 0), (0, 3, 0) and (0, 0, 0); the fourth argument of each of the
    // first three groups, 7, 8 and 9, is the translation.
    qmMatrix m(2, 0, 0, 7, 0, 3, 0, 8, 0, 0, 0, 9, 0, 0, 0, 1);
    EXPECT_EQ(m.GetScale(), P3f(2, 3, 0));
    // A row of zeros has no direction to stretch, so the requested 5 has no effect and the row
    // must stay zero rather than become NaN through a division by its length.
    m.SetScale(P3f(4, 1, 5));
    EXPECT_EQ(m.GetScale(), P3f(4, 1, 0));
    EXPECT_EQ(m.GetAxisZ(), P3f(0, 0, 0));
    EXPECT_EQ(m.GetTranslation(), P3f(7, 8, 9));

    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        qmMatrix a = random.Affine();
        const P3f wanted(random.Uniform(0.1f, 5.0f), random.Uniform(0.1f, 5.0f), random.Uniform(0.1f, 5.0f));
        a.SetScale(wanted);
        EXPECT_TRUE(qmVectorsNear(a.GetScale(), wanted, 1e-4f));
    }
}

TEST(qmMatrix, FramesFromDirectionAndUpFollowTheWorkedExamples)
{
    qmMatrix m;
    // The direction becomes the negated Y axis and up becomes Z. Hence Y is (0, −1, 0), and X, the
    // cross product of Y and Z, is (−1, 0, 0).
    m.SetOrientation(P3f(0, 1, 0), P3f(0, 0, 1));
    EXPECT_TRUE(qmMatricesNear(m, qmToGlm(qmMatrix(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)), 0.0f));
    // Here the first argument becomes Z and the second, already perpendicular to it, becomes X:
    // the rows are (0, 1, 0), (−1, 0, 0) and (0, 0, 1).
    m.SetFrameFromUp(P3f(0, 0, 1), P3f(0, 1, 0));
    EXPECT_TRUE(qmMatricesNear(m, qmToGlm(qmMatrix(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)), 0.0f));

    // Frames of unnormalised random vectors are orthonormal and right-handed, with -Y or Z where asked.
    qmTestRandom random;
    for (int i = 0; i < s_Rounds; ++i)
    {
        const P3f direction = random.Vector(5.0f);
        const P3f up = random.Vector(5.0f);
        // Nearly parallel or very short vectors have a small cross product and do not fix a frame
        // reliably, so they are passed over.
        if (up.Cross(direction).Length() < 0.5f)
            continue;
        m.SetOrientation(direction, up);
        P3f x;
        x.Copy(m.GetElements());
        // The two inputs are seldom perpendicular, so one has to give way. SetOrientation keeps
        // the direction exactly, while SetFrameFromUp below keeps up.
        EXPECT_TRUE(qmVectorsNear(m.GetAxisYNegated(), direction.Normalized(), 1e-5f));
        EXPECT_TRUE(qmVectorsNear(x.Cross(m.GetAxisY()), m.GetAxisZ(), 1e-5f));
        m.SetFrameFromUp(up, direction);
        x.Copy(m.GetElements());
        EXPECT_TRUE(qmVectorsNear(m.GetAxisZ(), up.Normalized(), 1e-5f));
        EXPECT_TRUE(qmVectorsNear(x.Cross(m.GetAxisY()), m.GetAxisZ(), 1e-5f));
    }
}

TEST(qmMatrix, IsEqualComparesFloatsWithoutTolerance)
{
    qmMatrix a;
    qmMatrix b;
    // Negative zero equals zero as a float although its bits differ, so a bytewise comparison
    // would fail here.
    b[3] = -0.0f;
    EXPECT_TRUE(a.IsEqual(b));
    b[3] = 1e-30f;
    EXPECT_FALSE(a.IsEqual(b));
    qmMatrix nan;
    nan[7] = std::numeric_limits<float>::quiet_NaN();
    // NaN differs from itself, so even a matrix compared with itself is unequal; a shortcut for
    // identical addresses would break this.
    EXPECT_FALSE(nan.IsEqual(nan));
}

TEST(qmMatrix, SerializeMovesSixtyFourBytesAsOneElement)
{
    qmTestRandom random;
    qmMatrix m = random.General();
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // The same Serialize call writes or reads depending on the stream's mode.
    ASSERT_TRUE(m.Serialize(stream));
    EXPECT_EQ(stream.GetLength(), 64u);
    P4f v(1, 2, 3, 4);
    ASSERT_TRUE(v.Serialize(stream));
    EXPECT_EQ(stream.GetLength(), 80u);

    // Reading starts again at the first byte and must follow the order of writing: the matrix in
    // bytes 0 to 63, then the vector in bytes 64 to 79.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    qmMatrix back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_TRUE(back.IsEqual(m));
    P4f w;
    ASSERT_TRUE(w.Serialize(stream));
    EXPECT_EQ(w, v);
    // A stream that ends inside the element moves nothing whole.
    qkStreamBin shortStream;
    // Sixty bytes are one float short of a matrix, and the twelve bytes further down are one float
    // short of a P4f.
    shortStream.CreateCopy(stream.GetBuffer(), 60);
    shortStream.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(back.Serialize(shortStream));
    qkStreamBin shorterStream;
    shorterStream.CreateCopy(stream.GetBuffer(), 12);
    shorterStream.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(w.Serialize(shorterStream));
}

} // namespace
