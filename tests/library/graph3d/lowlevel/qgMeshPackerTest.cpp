// Tests of the mesh packer: quantised positions, unit-vector bytes, half-float texture pairs.
#include "qgMeshPacker.h"
#include "qgHalfFloat.h"
#include "qgTriMeshdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

TEST(qgMeshPackerTest, PositionsQuantiseOverTheBox)
{
    qgTriMeshdata mesh;
    mesh.m_Positions = {P3f(-1, 2, 5), P3f(3, 4, 5), P3f(1, 10, 5)};
    qgMeshPacker packer;
    packer.Pack(mesh);
    EXPECT_EQ(packer.m_Min[0], -1.0f);
    EXPECT_EQ(packer.m_Extent[0], 4.0f);
    EXPECT_EQ(packer.m_Extent[1], 8.0f);
    // The top coordinate of each axis gives 65535; a flat Z stores 0 everywhere.
    EXPECT_EQ(packer.m_QuantX[1], 65535);
    EXPECT_EQ(packer.m_QuantY[2], 65535);
    EXPECT_EQ(packer.m_QuantX[2], 32767);
    for (uint16_t z : packer.m_QuantZ)
        EXPECT_EQ(z, 0);
    qgTriMeshdata out;
    packer.Unpack(out);
    ASSERT_EQ(out.m_Positions.size(), 3u);
    EXPECT_NEAR(out.m_Positions[1].x, 3.0f, 1e-5f);
    EXPECT_NEAR(out.m_Positions[2].y, 10.0f, 1e-5f);
    for (const P3f& p : out.m_Positions)
        EXPECT_EQ(p.z, 5.0f);
}

TEST(qgMeshPackerTest, UnitVectorsTakeOneBytePerComponent)
{
    struct UnitCase
    {
        P3f m_Vector;
        uint8_t m_Bytes[3];
    };
    const UnitCase cases[] = {
        {P3f(0, 0, 1), {127, 127, 255}},
        {P3f(-1, 0, 0), {0, 127, 127}},
        {P3f(0.5f, -0.5f, 0), {191, 63, 127}},
        // Outside -1 to 1 a component is taken at the bound.
        {P3f(3, -7, 0), {255, 0, 127}},
    };
    for (const UnitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Vector.x << " " << c.m_Vector.y << " " << c.m_Vector.z);
        qgTriMeshdata mesh;
        mesh.m_Positions = {P3f()};
        mesh.m_Tangents = {c.m_Vector};
        qgMeshPacker packer;
        packer.Pack(mesh);
        for (int axis = 0; axis < 3; ++axis)
        {
            ASSERT_EQ(packer.m_Units[6 + axis].size(), 1u);
            EXPECT_EQ(packer.m_Units[6 + axis][0], c.m_Bytes[axis]) << axis;
            EXPECT_TRUE(packer.m_Units[axis].empty());
        }
    }
    qgTriMeshdata mesh;
    mesh.m_Positions = {P3f()};
    mesh.m_Normals = {P3f(0, 0, 1)};
    qgMeshPacker packer;
    packer.Pack(mesh);
    qgTriMeshdata out;
    packer.Unpack(out);
    const P3f expected = P3f(-0.0039215f, -0.0039215f, 1.0f).Normalized();
    EXPECT_NEAR(out.m_Normals[0].x, expected.x, 1e-6f);
    EXPECT_NEAR(out.m_Normals[0].z, expected.z, 1e-6f);
    EXPECT_NEAR(out.m_Normals[0].Length(), 1.0f, 1e-6f);
}

TEST(qgMeshPackerTest, OnlyTheUsedTextureSetIsPacked)
{
    qgTriMeshdata mesh;
    mesh.m_Positions = {P3f(), P3f(1, 1, 1)};
    mesh.m_TexCoords[3] = {P2f(0.5f, -2.0f), P2f(1.0f, 0.25f)};
    qgMeshPacker packer;
    packer.Pack(mesh);
    for (int set = 0; set < qgMeshPacker::TEXTURE_SET_COUNT; ++set)
        EXPECT_EQ(packer.m_TexSets[set].size(), set == 3 ? 2u : 0u) << set;
    // u in the low half, v in the high half.
    EXPECT_EQ(packer.m_TexSets[3][0], 0x3800u | 0xC000u << 16);
    qgTriMeshdata out;
    packer.Unpack(out);
    EXPECT_EQ(out.m_TexCoords[3][1].y, 0.25f);
    EXPECT_TRUE(out.m_TexCoords[2].empty());
}

TEST(qgMeshPackerTest, HalvesRoundToNearestEven)
{
    struct HalfCase
    {
        float m_Value;
        uint16_t m_Half;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const HalfCase cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},                   // half-way to the next power: rounds to even, the infinity
        {65519.0f, 0x7BFF},                   // below half-way: the largest half
        {1.0f + 0x1p-11f, 0x3C00},            // tie, even mantissa stays
        {1.0f + 3 * 0x1p-11f, 0x3C02},        // tie, odd mantissa rounds up
        {1.0f + 0x1p-11f + 0x1p-20f, 0x3C01}, // above the tie
        {0x1p-24f, 0x0001},                   // smallest subnormal
        {0x1p-25f, 0x0000},                   // half of it: tie to even zero
        {0x1.8p-24f, 0x0002},                 // 1.5 subnormal steps: tie to even two
        {0x1p-14f, 0x0400},                   // smallest normal
        {inf, 0x7C00},
        {-inf, 0xFC00},
        {1e-30f, 0x0000},
    };
    for (const HalfCase& c : cases)
    {
        SCOPED_TRACE(c.m_Value);
        EXPECT_EQ(qgFloat32To16(c.m_Value), c.m_Half);
        if ((c.m_Half & 0x7C00) != 0x7C00 || (c.m_Half & 0x3FF) == 0)
        {
            EXPECT_EQ(qgFloat32To16(qgFloat16To32(c.m_Half)), c.m_Half);
        }
    }
    EXPECT_TRUE(std::isnan(qgFloat16To32(qgFloat32To16(std::numeric_limits<float>::quiet_NaN()))));
    // Every half reads back to itself through the float.
    for (uint32_t half = 0; half < 0x10000; ++half)
    {
        if ((half & 0x7C00) == 0x7C00 && (half & 0x3FF) != 0)
            continue;
        ASSERT_EQ(qgFloat32To16(qgFloat16To32(uint16_t(half))), half) << half;
    }
}
