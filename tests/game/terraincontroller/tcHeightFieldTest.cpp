// Tests of the height field: interpolation on both triangles, normals, raw samples, slopes and saved versions.
#include "tcHeightField.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds small height fields with known raw heights and checks what the field works out from them:
// interpolated heights, normals, raw samples, land counts and slope maps. The tests write raw
// heights straight through GetHeights(), so the land count and the slope map are asked for again,
// with CountLand or a rebuild call, before they are checked. For the saved form, Saved and
// OldBlock make byte blocks, ReadFrom turns them into reading streams, and Serialize reads or
// writes by the stream's mode.
constexpr float s_Cell = 800.0f;

// A 4 x 4 field whose raw height at (col, row) is 1000 + 100 * col + 10 * row, so that every triangle has a
// different plane.
void MakeRamp(tcHeightField& field, float heightScale = 1.0f)
{
    field.SetGeometry(s_Cell, heightScale);
    ASSERT_TRUE(field.Reset(4, 4, 0.0f));
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t col = 0; col < 4; ++col)
            field.GetHeights().At(col, row) = uint16_t(1000 + 100 * col + 10 * row);
}

// Gives the height MakeRamp stores, as a float. The remainders repeat the ramp beyond its 4
// samples, as wrapped access does: Raw(5, 9) is 1000 + 100 + 10 = 1110, the same as Raw(1, 1).
float Raw(uint32_t col, uint32_t row)
{
    return float(1000 + 100 * (col % 4) + 10 * (row % 4));
}

// A reading stream over the bytes.
void ReadFrom(qkStreamBin& stream, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
}

// EXPECT_TRUE is used because the ASSERT macros return without a value and so need a void
// function. The bytes are copied out of the stream before it is destroyed.
std::vector<uint8_t> Saved(tcHeightField& field)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(field.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Builds a block of an older version by hand.
struct BlockWriter
{
    std::vector<uint8_t> m_Bytes;
    template <class T> void Put(T value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), p, p + sizeof(T));
    }
    void PutGrid(uint32_t cells, uint8_t value) { m_Bytes.insert(m_Bytes.end(), cells, value); }
};

// Writes the parts in the order a reader meets them, and the conditions add what each version has.
// 3 by 2 samples give 4 + 8 + 12 = 24 bytes in version 1 and 4 + 4 + 8 + 6 + 8 + 4 + 12 + 6 = 52
// in version 5. Versions 0 and 6 can be asked for too, to get blocks that must be refused.
std::vector<uint8_t> OldBlock(uint32_t version, uint32_t width, uint32_t height, uint16_t raw, float base)
{
    BlockWriter w;
    w.Put(version);
    const uint32_t cells = width * height;
    if (version == 5)
        w.Put(uint32_t(cells));
    if (version >= 3)
    {
        // This grid carries its own sizes, so a block from version 3 on states width and height
        // twice and the two can disagree.
        w.Put(width);
        w.Put(height);
        w.PutGrid(cells, 0);
    }
    w.Put(width);
    w.Put(height);
    if (version >= 2)
        w.Put(base);
    for (uint32_t i = 0; i < cells; ++i)
        w.Put(raw);
    if (version >= 2)
        w.PutGrid(cells, 0);
    return w.m_Bytes;
}

} // namespace

TEST(tcHeightFieldTest, HeightLiesOnTheTriangleOfTheCell)
{
    tcHeightField field;
    MakeRamp(field);
    const float c = s_Cell;
    struct Case
    {
        const char* m_Name;
        float m_X, m_Y;
        float m_Expected;
    } cases[] = {
        {"a sample", c, 2 * c, Raw(1, 2)},
        {"lower-left triangle", 1.25f * c, 1.5f * c, Raw(1, 1) + 0.25f * 100 + 0.5f * 10},
        {"upper-right triangle", 1.75f * c, 1.5f * c, Raw(2, 2) - 0.25f * 100 - 0.5f * 10},
        // dx + dy equal to the cell size belongs to the upper-right triangle; both planes agree on the diagonal.
        {"on the diagonal", 1.5f * c, 1.5f * c, Raw(1, 1) + 0.5f * 100 + 0.5f * 10},
        {"below the origin clamps to it", -5000.0f, -1.0f, Raw(0, 0)},
        {"the far edge", 3 * c, 3 * c, Raw(3, 3)},
        {"beyond the far edge clamps", 1e9f, 2 * c, Raw(3, 2)},
        {"not a number is taken as 0", std::numeric_limits<float>::quiet_NaN(), 0.0f, Raw(0, 0)},
        {"infinity is taken as 0", std::numeric_limits<float>::infinity(), c, Raw(0, 1)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        EXPECT_NEAR(field.GetHeight(k.m_X, k.m_Y), k.m_Expected, 1e-2f);
        P3f point(k.m_X, k.m_Y, 0.0f);
        P3f normal;
        field.GetHeightAndNormal(point, normal);
        EXPECT_NEAR(point.z, k.m_Expected, 1e-2f);
        EXPECT_NEAR(normal.Length(), 1.0f, 1e-5f);
        EXPECT_GT(normal.z, 0.0f);
    }
}

TEST(tcHeightFieldTest, HeightScaleMultipliesEveryCorner)
{
    tcHeightField field;
    MakeRamp(field, 2.0f);
    EXPECT_NEAR(field.GetHeight(1.25f * s_Cell, 1.5f * s_Cell), 2.0f * (Raw(1, 1) + 25 + 5), 1e-2f);
}

TEST(tcHeightFieldTest, TheFarEdgeGivesNoWeightToTheWrappedNeighbour)
{
    tcHeightField field;
    MakeRamp(field);
    // The last column's neighbour wraps to column 0, whose heights are much lower: none of it may show.
    for (float y : {0.0f, 0.3f * s_Cell, 1.9f * s_Cell, 3.0f * s_Cell})
    {
        SCOPED_TRACE(y);
        // Along column 3 the height rises by 10 per row: y = 1.9 cells gives 1300 + 19 = 1319.
        // Column 0 is 300 lower, so even a weight of 0.001 for it would take off 0.3, thirty times
        // the tolerance.
        const float expected = Raw(3, 0) + y / s_Cell * 10.0f;
        EXPECT_NEAR(field.GetHeight(3 * s_Cell, y), expected, 1e-2f);
    }
}

TEST(tcHeightFieldTest, NormalsOfAPlane)
{
    tcHeightField field;
    field.SetGeometry(s_Cell, 1.0f);
    // With 5 by 5 samples, the corners of the cells tested below, columns 1 to 2 and rows 1 to 3,
    // have their neighbours inside the field, so no wrapped height bends the plane.
    ASSERT_TRUE(field.Reset(5, 5, 0.0f));
    // A plane rising 400 units per cell along x.
    for (uint32_t row = 0; row < 5; ++row)
        for (uint32_t col = 0; col < 5; ++col)
            field.GetHeights().At(col, row) = uint16_t(400 * col);
    // A rise of 400 over 800 has the normal (-400, 0, 800) divided by its length of about 894.4,
    // so about (-0.447, 0, 0.894).
    const P3f expected = P3f(-400.0f, 0.0f, s_Cell).Normalized();
    P3f vertex;
    field.GetVertexNormal(s_Cell, 1.0f, 2, 2, vertex);
    EXPECT_NEAR(vertex.x, expected.x, 1e-5f);
    EXPECT_NEAR(vertex.z, expected.z, 1e-5f);
    for (float x : {1.2f * s_Cell, 1.8f * s_Cell})
    {
        SCOPED_TRACE(x);
        P3f face;
        // Face normals point down into the ground, opposite to the vertex and interpolated
        // normals, hence the minus signs. With y at half a cell, x at 0.2 and 0.8 of the cell
        // falls into the lower-left and the upper-right triangle.
        field.GetFaceNormal(P3f(x, 1.5f * s_Cell, 0.0f), face);
        EXPECT_NEAR(face.x, -expected.x, 1e-5f);
        EXPECT_NEAR(face.z, -expected.z, 1e-5f);
        P3f point(x, 2.5f * s_Cell, 0.0f), smooth;
        field.GetHeightAndNormal(point, smooth);
        EXPECT_NEAR(smooth.x, expected.x, 1e-5f);
        EXPECT_NEAR(point.z, 400.0f * x / s_Cell, 1e-2f);
    }
}

TEST(tcHeightFieldTest, RawSamplesAndWrapping)
{
    tcHeightField field;
    MakeRamp(field);
    EXPECT_FLOAT_EQ(field.SampleRaw(1.5f, 2.0f), Raw(1, 2) + 50.0f);
    EXPECT_FLOAT_EQ(field.SampleRaw(1.0f, 2.5f), Raw(1, 2) + 5.0f);
    // Positions outside the grid get the marker value, not a clamped or wrapped height; 1e30
    // covers positions that fit no integer index. The integer access below wraps instead, so -1
    // means column or row 3.
    EXPECT_FLOAT_EQ(field.SampleRaw(-1.0f, 0.0f), tcHeightField::OUTSIDE_SAMPLE);
    EXPECT_FLOAT_EQ(field.SampleRaw(4.0f, 0.0f), tcHeightField::OUTSIDE_SAMPLE);
    EXPECT_FLOAT_EQ(field.SampleRaw(0.0f, 1e30f), tcHeightField::OUTSIDE_SAMPLE);
    EXPECT_EQ(field.GetRawWrapped(-1, -1), uint16_t(Raw(3, 3)));
    EXPECT_EQ(field.GetRawWrapped(5, 9), uint16_t(Raw(1, 1)));
}

TEST(tcHeightFieldTest, AResetMapIsFlatAtItsBaseHeight)
{
    tcHeightField field;
    field.SetGeometry(s_Cell, 1.0f);
    ASSERT_TRUE(field.Reset(192, 192, tcHeightField::DEFAULT_BASE_HEIGHT));
    EXPECT_FLOAT_EQ(field.GetHeight(12345.0f, 678.0f), 4096.0f);
    EXPECT_FLOAT_EQ(field.GetLandRatio(), 1.0f);
    EXPECT_EQ(field.GetLandCount(), 0u);
    for (uint32_t i = 0; i < 192 * 192; ++i)
        ASSERT_EQ(field.GetSlopeMap()[i], 0.0f) << i;
    // Half of the map below the land level.
    for (uint32_t row = 0; row < 96; ++row)
        for (uint32_t col = 0; col < 192; ++col)
            field.GetHeights().At(col, row) = tcHeightField::LAND_LEVEL;
    // A height equal to LAND_LEVEL is not land. Rows 0 to 95 hold just that value, so rows 96 to
    // 191 at 4096 are counted: 18432 of 36864 samples, half.
    field.CountLand();
    EXPECT_EQ(field.GetLandCount(), 192u * 96u);
    EXPECT_FLOAT_EQ(field.GetLandRatio(), 0.5f);
}

TEST(tcHeightFieldTest, SlopeMapRisesOnWideSlopesAndKeepsItsRingAtZero)
{
    tcHeightField field;
    field.SetGeometry(s_Cell, 1.0f);
    ASSERT_TRUE(field.Reset(16, 16, 0.0f));
    // Flat up to column 6, then a slope rising half a cell per cell. The filters take away features narrower
    // than a few samples, so the slope is wide.
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t col = 6; col < 16; ++col)
            field.GetHeights().At(col, row) = uint16_t(400 * (col - 6));
    field.RebuildSlopeMap();
    // A rise of 400 over 800 gives the normal a z of 1 / sqrt(1 + 0.25), about 0.894, so the
    // expected slope is about 0.1056 * 1020 = 107.7. Column 11 lies well inside the slope, clear
    // of its foot at column 6.
    const float expected = (1.0f - 1.0f / std::sqrt(1.25f)) * 255.0f * 4.0f;
    EXPECT_NEAR(field.GetSlopeMap().At(11, 8), expected, 1e-2f);
    EXPECT_EQ(field.GetSlopeMap().At(2, 8), 0.0f);
    // A single cliff line is smoothed away.
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t col = 0; col < 16; ++col)
            field.GetHeights().At(col, row) = col < 8 ? 0 : 4000;
    field.RebuildSlopeMap();
    EXPECT_EQ(field.GetSlopeMap().At(8, 8), 0.0f);
    field.GetHeights().At(8, 8) = 0;
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t col = 6; col < 16; ++col)
            field.GetHeights().At(col, row) = uint16_t(400 * (col - 6));
    field.RebuildSlopeMap();
    for (uint32_t i = 0; i < 16; ++i)
    {
        // Row 0 and column 15 cross the slope, so a 0 there comes from the ring being held at
        // zero, not from flat ground.
        EXPECT_EQ(field.GetSlopeMap().At(i, 0), 0.0f);
        EXPECT_EQ(field.GetSlopeMap().At(0, i), 0.0f);
        EXPECT_EQ(field.GetSlopeMap().At(15, i), 0.0f);
    }
}

TEST(tcHeightFieldTest, OverridesPushTheSlopeAcrossTheThreshold)
{
    tcHeightField field;
    field.SetGeometry(s_Cell, 1.0f);
    ASSERT_TRUE(field.Reset(8, 8, 4096.0f));
    // The field is flat, so without an override its slope is 0 throughout. The threshold is set
    // before the rebuild, and the value at (3, 3) has to end above it.
    field.SetSlopeMax(500.0f);
    field.GetSlopeOverrides().At(3, 3) = 1;
    field.GetSlopeOverrides().At(0, 0) = 1; // the outer ring is never overridden
    field.RebuildSlopeMapWithOverrides();
    EXPECT_GT(field.GetSlopeMap().At(3, 3), 500.0f);
    EXPECT_EQ(field.GetSlopeMap().At(0, 0), 0.0f);
    EXPECT_EQ(field.GetSlopeMap().At(4, 4), 0.0f);
    field.RebuildSlopeMapClearOverrides();
    EXPECT_EQ(field.GetSlopeMap().At(3, 3), 0.0f);
    EXPECT_EQ(field.GetSlopeOverrides().At(3, 3), 0);
}

TEST(tcHeightFieldTest, SavedFieldReadsBackAndSavesTheSameBytes)
{
    tcHeightField field;
    MakeRamp(field);
    field.GetOccupationMap().At(2, 1) = 7;
    field.GetSlopeOverrides().At(1, 2) = 2;
    field.GetHeights().At(0, 3) = 5000;
    field.CountLand();
    ASSERT_FLOAT_EQ(field.GetLandRatio(), 1.0f / 16.0f);
    const std::vector<uint8_t> first = Saved(field);

    tcHeightField loaded;
    loaded.SetGeometry(s_Cell, 1.0f);
    loaded.SetExpectedSize(4, 4);
    qkStreamBin in;
    ReadFrom(in, first);
    ASSERT_TRUE(loaded.Serialize(in));
    EXPECT_EQ(loaded.GetHeights().At(3, 2), uint16_t(Raw(3, 2)));
    EXPECT_EQ(loaded.GetOccupationMap().At(2, 1), 7);
    EXPECT_EQ(loaded.GetLandCount(), field.GetLandCount());
    EXPECT_FLOAT_EQ(loaded.GetLandRatio(), field.GetLandRatio());
    EXPECT_EQ(loaded.GetHighestRaw(), 5000);
    EXPECT_EQ(Saved(loaded), first);
}

TEST(tcHeightFieldTest, OlderVersionsRead)
{
    // Up to version 3 raw heights and base are four times those of version 4: 8000 becomes 2000
    // and 16000 becomes 4000. From version 4 on they are taken as stored. Version 1 has no base,
    // so the 4096 from Reset is quartered to 1024.
    struct Case
    {
        uint32_t m_Version;
        uint16_t m_Raw;
        float m_Base;
        uint16_t m_ExpectedRaw;
        float m_ExpectedBase;
    } cases[] = {
        {1, 8000, 0.0f, 2000, 4096.0f * 0.25f}, // version 1 keeps the base height, then quarters it
        {2, 8000, 16000.0f, 2000, 4000.0f},     {3, 8000, 16000.0f, 2000, 4000.0f},
        {4, 8000, 4000.0f, 8000, 4000.0f},      {5, 8000, 4000.0f, 8000, 4000.0f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Version);
        tcHeightField field;
        field.SetGeometry(s_Cell, 1.0f);
        ASSERT_TRUE(field.Reset(3, 2, tcHeightField::DEFAULT_BASE_HEIGHT));
        // A version 1 block has no byte grids, so this 9 has to be cleared by the read, not
        // overwritten from the block.
        field.GetOccupationMap().At(1, 1) = 9;
        qkStreamBin in;
        ReadFrom(in, OldBlock(k.m_Version, 3, 2, k.m_Raw, k.m_Base));
        ASSERT_TRUE(field.Serialize(in));
        // The read must end at the block's last byte, or whatever follows it in a stream would be
        // read from the wrong place.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(field.GetHeights().At(2, 1), k.m_ExpectedRaw);
        EXPECT_FLOAT_EQ(field.GetBaseHeight(), k.m_ExpectedBase);
        EXPECT_EQ(field.GetOccupationMap().At(1, 1), 0);
        EXPECT_EQ(field.GetLandCount(), k.m_ExpectedRaw > tcHeightField::LAND_LEVEL ? 6u : 0u);
    }
}

TEST(tcHeightFieldTest, ABadBlockIsRefusedAndChangesNothing)
{
    tcHeightField good;
    MakeRamp(good);
    const std::vector<uint8_t> saved = Saved(good);
    struct Case
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {
        {"empty", {}},
        {"version 0", OldBlock(0, 4, 4, 1, 1.0f)},
        {"version 6", OldBlock(6, 4, 4, 1, 1.0f)},
        {"cut inside the heights", std::vector<uint8_t>(saved.begin(), saved.end() - 20)},
        {"unlike the map", OldBlock(5, 4, 5, 1, 1.0f)},
        {"too small", OldBlock(5, 1, 4, 1, 1.0f)},
        {"too large", OldBlock(1, 4096, 2, 1, 1.0f)},
        {"grids of two sizes",
         [] {
             // Version 4 puts 4 bytes of version, 8 of sizes and 16 of grid before the second
             // width, so byte 28 is its lowest on a little-endian machine. Setting it to 3 leaves
             // a 4 by 4 grid followed by heights said to be 3 by 4.
             std::vector<uint8_t> bytes = OldBlock(4, 4, 4, 1, 1.0f);
             bytes[4 + 8 + 16] = 3; // the second width
             return bytes;
         }()},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        tcHeightField field;
        MakeRamp(field);
        field.SetExpectedSize(4, 4);
        qkStreamBin in;
        // An empty vector may give a null data pointer, so the stream is left as constructed and
        // just gets its mode below.
        if (!k.m_Bytes.empty())
            ReadFrom(in, k.m_Bytes);
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_FALSE(field.Serialize(in));
        EXPECT_EQ(Saved(field), saved);
    }
}
