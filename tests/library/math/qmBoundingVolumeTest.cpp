// Tests of the axis-aligned box, the bounding sphere and the oriented box.
#include "qmBox3f.h"

#include "qkStreamBin.h"
#include "qmMathTestSupport.h"
#include "qmOrientedBox.h"
#include "qmSphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(qmBox3f, MeasuresGrowsAndListsCornersByBit)
{
    // The sides are 3, 4 and 12, so the diagonal is the square root of 9 + 16 + 144, which is
    // exactly 13, and the radius is half of it.
    qmBox3f box(P3f(1, 2, 3), P3f(4, 6, 15));
    EXPECT_EQ(box.GetCenter(), P3f(2.5f, 4, 9));
    EXPECT_FLOAT_EQ(box.GetDiagonal(), 13.0f);
    EXPECT_FLOAT_EQ(box.GetRadius(), 6.5f);
    P3f corners[8];
    box.GetCorners(corners);
    // The index is read as bits: bit 0 picks the maximum z, bit 1 the maximum y and bit 2 the
    // maximum x. Index 4 therefore has only x at its maximum, and index 7 is m_Max itself.
    EXPECT_EQ(corners[0], P3f(1, 2, 3));
    EXPECT_EQ(corners[1], P3f(1, 2, 15));
    EXPECT_EQ(corners[2], P3f(1, 6, 3));
    EXPECT_EQ(corners[4], P3f(4, 2, 3));
    EXPECT_EQ(corners[7], P3f(4, 6, 15));
    // Each axis grows by itself: x = 0 lowers the minimum, y = 10 raises the maximum, and z = 5
    // already lies between 3 and 15 and changes nothing.
    box.AddPoint(P3f(0, 10, 5));
    EXPECT_EQ(box.m_Min, P3f(0, 2, 3));
    EXPECT_EQ(box.m_Max, P3f(4, 10, 15));
}

TEST(qmBox3f, TransformMovesTheTwoCornersWithoutReordering)
{
    qmMatrix rotation;
    // A quarter turn takes (x, y) to (-y, x), so the minimum (1, 2, 0) goes to (-2, 1, 0) and the
    // maximum (3, 5, 1) to (-5, 3, 1).
    rotation.RotationZ(float(M_PI / 2));
    const qmBox3f box(P3f(1, 2, 0), P3f(3, 5, 1));
    const qmBox3f turned = box.Transform(rotation);
    // Not the enclosing box of the turned box: min.x comes out above max.x.
    EXPECT_GT(turned.m_Min.x, turned.m_Max.x);
    EXPECT_TRUE(qmVectorsNear(turned.m_Min, P3f(-2, 1, 0), 1e-6f));
    EXPECT_TRUE(qmVectorsNear(turned.m_Max, P3f(-5, 3, 1), 1e-6f));

    qmTestRandom random;
    const qmMatrix m = random.Affine();
    P3f corners[8];
    P3f transformed[8];
    box.GetCorners(corners);
    box.GetTransformedCorners(m, transformed);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(qmVectorsNear(transformed[i], qmTransformPoint(corners[i], m), 0.0f));
}

// A caller cannot detect a short read of a box from the return value, unlike that of a sphere.
TEST(qmBox3f, SerializeIsTrueWhateverTheStreamDid)
{
    qmBox3f box(P3f(1, 2, 3), P3f(4, 5, 6));
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(box.Serialize(stream));
    // Two points of three 4-byte floats, with no version word in front.
    EXPECT_EQ(stream.GetLength(), 24u);
    // Writing leaves the position at the end, so the stream must be rewound before it is read.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    qmBox3f back;
    EXPECT_TRUE(back.Serialize(stream));
    EXPECT_EQ(back.m_Min, box.m_Min);
    EXPECT_EQ(back.m_Max, box.m_Max);
    // An exhausted stream still gives true.
    EXPECT_TRUE(back.Serialize(stream));
}

TEST(qmSphere, ContainmentTests)
{
    const qmSphere big(P3f(0, 0, 0), 10);
    const qmSphere small(P3f(3, 0, 0), 2);
    // A sphere is inside when the distance of the centres plus its own radius does not exceed the
    // other radius: 3 + 2 is below 10, 8 + 2 just fits, and 8.5 + 2 does not.
    EXPECT_TRUE(small.IsInside(big));
    EXPECT_FALSE(big.IsInside(small));
    EXPECT_TRUE(qmSphere(P3f(8, 0, 0), 2).IsInside(big)); // touching from inside
    EXPECT_FALSE(qmSphere(P3f(8.5f, 0, 0), 2).IsInside(big));
    EXPECT_TRUE(big.ContainsPoint(P3f(0, 10, 0)));
    EXPECT_FALSE(big.ContainsPoint(P3f(0, 10.001f, 0)));
    EXPECT_TRUE(qmSphere().IsEmpty());
    EXPECT_FALSE(qmSphere(P3f(0, 0, 0), 1).IsEmpty());
}

TEST(qmSphere, EncloseGrowsToHoldBoth)
{
    struct Case
    {
        const char* name;
        qmSphere start;
        qmSphere other;
        P3f centre;
        float radius;
    };
    // For the two apart spheres, the far ends on the x axis are -1 and 12. The new diameter is 13,
    // the radius 6.5 and the centre -1 + 6.5 = 5.5.
    const Case cases[] = {
        {"an empty sphere copies the other", qmSphere(), qmSphere(P3f(5, 5, 5), 3), P3f(5, 5, 5), 3},
        {"a sphere holding the other is unchanged", qmSphere(P3f(0, 0, 0), 10), qmSphere(P3f(2, 0, 0), 1), P3f(0, 0, 0),
         10},
        {"two apart spheres join along their centres", qmSphere(P3f(0, 0, 0), 1), qmSphere(P3f(10, 0, 0), 2),
         P3f(5.5f, 0, 0), 6.5f},
        // Concentric spheres have no line between their centres: the larger radius is taken, never 0.
        {"a concentric larger sphere gives its radius", qmSphere(P3f(1, 2, 3), 2), qmSphere(P3f(1, 2, 3), 5),
         P3f(1, 2, 3), 5},
        {"a sphere within a larger one becomes it", qmSphere(P3f(0.001f, 0, 0), 1), qmSphere(P3f(0, 0, 0), 10),
         P3f(0, 0, 0), 10},
    };
    for (const Case& c : cases)
    {
        qmSphere sphere = c.start;
        sphere.Enclose(c.other);
        EXPECT_TRUE(qmVectorsNear(sphere.m_Center, c.centre, 1e-5f)) << c.name;
        EXPECT_NEAR(sphere.m_Radius, c.radius, 1e-5f) << c.name;
    }
    // Whatever the two spheres, the result holds both.
    qmTestRandom random;
    for (int i = 0; i < 500; ++i)
    {
        qmSphere a(random.Vector(), random.Uniform(0.1f, 5.0f));
        const qmSphere b(random.Vector(), random.Uniform(0.1f, 5.0f));
        // Enclose changes the sphere in place, so the original is kept to check that it is still
        // covered.
        const qmSphere before = a;
        a.Enclose(b);
        // A sphere is held when the distance between the centres plus its radius stays within the
        // new radius. The small factor and the added term allow for float rounding.
        EXPECT_LE((before.m_Center - a.m_Center).Length() + before.m_Radius, a.m_Radius * 1.0001f + 1e-4f);
        EXPECT_LE((b.m_Center - a.m_Center).Length() + b.m_Radius, a.m_Radius * 1.0001f + 1e-4f);
    }
}

TEST(qmSphere, TransformTakesTheLargestScaledRadius)
{
    qmMatrix m;
    m.SetScaling(P3f(1, 3, 2));
    // SetTranslation keeps the scaling already in the matrix: the centre (1, 1, 1) is scaled to
    // (1, 3, 2) and then moved to (11, 3, 2). The radius 2 takes the largest factor, 3, so the
    // result still covers the stretched sphere.
    m.SetTranslation(P3f(10, 0, 0));
    const qmSphere moved = qmSphere(P3f(1, 1, 1), 2).Transform(m);
    EXPECT_TRUE(qmVectorsNear(moved.m_Center, P3f(11, 3, 2), 1e-6f));
    EXPECT_FLOAT_EQ(moved.m_Radius, 6.0f);
}

TEST(qmSphere, SerializeWritesVersionCentreRadiusAndIgnoresTheVersionRead)
{
    qmSphere sphere(P3f(1, 2, 3), 4);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(sphere.Serialize(stream));
    // 4 bytes of version, 12 of centre and 4 of radius.
    ASSERT_EQ(stream.GetLength(), 20u);
    uint32_t version = 0;
    std::memcpy(&version, stream.GetBuffer(), 4);
    EXPECT_EQ(version, 100u);
    // Another version word reads back the same sphere.
    const uint32_t other = 7;
    std::memcpy(stream.GetBuffer(), &other, 4);
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    qmSphere back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(back.m_Center, P3f(1, 2, 3));
    EXPECT_EQ(back.m_Radius, 4.0f);
    // The radius missing: false.
    qkStreamBin shortStream;
    // The radius occupies bytes 16 to 19, so 18 bytes hold the version, the centre and only half
    // of the radius.
    shortStream.CreateCopy(stream.GetBuffer(), 18);
    shortStream.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(back.Serialize(shortStream));
}

TEST(qmOrientedBox, CornersAreCachedUntilTheBoxMoves)
{
    qmMatrix m;
    m.SetTranslationMatrix(P3f(10, 0, 0));
    qmOrientedBox box(qmBox3f(P3f(0, 0, 0), P3f(1, 1, 1)), m);
    // The corners are computed on the first request, not in the constructor. GetWorldCorners
    // clears the dirty state and SetMatrix sets it again.
    EXPECT_TRUE(box.IsDirty());
    EXPECT_EQ(box.GetSecondFlag(), 1);
    const P3f* corners = box.GetWorldCorners();
    EXPECT_FALSE(box.IsDirty());
    EXPECT_EQ(corners[7], P3f(11, 1, 1));
    m.SetTranslationMatrix(P3f(0, 5, 0));
    box.SetMatrix(m);
    EXPECT_TRUE(box.IsDirty());
    // The corners are requested again because the recomputation happens inside this call: (1, 1,
    // 1) moved by (0, 5, 0) gives (1, 6, 1).
    EXPECT_EQ(box.GetWorldCorners()[7], P3f(1, 6, 1));
}

} // namespace
