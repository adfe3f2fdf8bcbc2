// tcHeightField: the terrain's grid of raw 16-bit heights with its slope, override and occupation grids.
#pragma once

#include "P3f.h"
#include "qmArray2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

class qkStreamIO;

// The height samples of one map and every query that reads them: interpolated heights and normals, raw
// samples, the slope map that the path finding reads, and the land count. Sample (col, row) lies at world
// (col * cell size, row * cell size); a world height is raw * height scale. Queries clamp their positions and
// never fail; a coordinate that is not a finite number is taken as 0.
class tcHeightField
{
public:
    // What a raw sample must exceed to count as land.
    static constexpr uint16_t LAND_LEVEL = 3750;
    // The base height a reset fills in by default.
    static constexpr float DEFAULT_BASE_HEIGHT = 4096.0f;
    // The sizes a saved grid may have, per side.
    static constexpr uint32_t MIN_SIDE = 2;
    static constexpr uint32_t MAX_SIDE = 2048;
    // What SampleRaw gives for a position outside the grid: the lowest float.
    static constexpr float OUTSIDE_SAMPLE = -3.402823e38f;
    // The version Serialize writes.
    static constexpr uint32_t VERSION = 5;

    tcHeightField() = default;
    tcHeightField(const tcHeightField&) = delete;
    tcHeightField& operator=(const tcHeightField&) = delete;

    // The world geometry the queries use: world units between samples and per raw height step.
    void SetGeometry(float cellSize, float heightScale);
    float GetCellSize() const { return m_CellSize; }
    float GetHeightScale() const { return m_HeightScale; }

    // The interpolated world height at (x, y), on the triangle of the cell that holds the point; the cell is
    // split along its diagonal from (col, row + 1) to (col + 1, row). Inline, below the class.
    void GetHeight(float x, float y, float& out) const;
    float GetHeight(float x, float y) const
    {
        float height = 0.0f;
        GetHeight(x, y, height);
        return height;
    }
    // Sets point.z to the interpolated height and writes the smooth normal blended from the vertex normals.
    void GetHeightAndNormal(P3f& point, P3f& normal) const;
    // The unit normal of the plane of the triangle under (x, y), pointing downwards (negative z).
    void GetFaceNormal(const P3f& point, P3f& normal) const;
    // The unit normal at a sample from its four neighbours (a missing neighbour counts as the sample itself).
    void GetVertexNormal(float cellSize, float heightScale, int32_t col, int32_t row, P3f& out) const;
    // The bilinear raw height at cell coordinates; OUTSIDE_SAMPLE outside the grid.
    float SampleRaw(float u, float v) const;
    // The raw height of sample (col mod width, row mod height), negative indices wrapping too; 0 without data.
    uint16_t GetRawWrapped(int32_t col, int32_t row) const;

    // Sizes the grids, fills the heights with the value and clears the occupation; land ratio 1.0.
    bool Reset(uint32_t width, uint32_t height, float value);
    // Computes the slope map from the vertex normals and smooths it.
    void RebuildSlopeMap();
    // Pushes the overridden samples above (1) or below (2) the slope threshold; takes the change time.
    void ApplySlopeOverrides(bool recompute);
    void RebuildSlopeMapClearOverrides();
    void RebuildSlopeMapWithOverrides();
    // Counts the samples above LAND_LEVEL and the ratio of land to all samples.
    void CountLand();

    // Reads or writes the grids as the stream's mode says (modes 1 and 3 read). Reading checks the block
    // before it changes anything: a version it does not know, a size outside MIN_SIDE..MAX_SIDE, a size
    // unlike the one expected (SetExpectedSize) or a grid beyond the bytes left is reported, and the field is
    // left as it was; the result is then false.
    bool Serialize(qkStreamIO& stream);
    // The size a read block must have; 0 x 0 accepts any size in range.
    void SetExpectedSize(uint32_t width, uint32_t height)
    {
        m_ExpectedWidth = width;
        m_ExpectedHeight = height;
    }

    // The slope threshold of the overrides (the path finding's "SlopeMax").
    void SetSlopeMax(float value) { m_SlopeMax = value; }
    float GetSlopeMax() const { return m_SlopeMax; }

    // An upper bound of the raw heights, kept by the reset, the loads and NoteHeightsChanged; the ray casts end
    // once a ray is above it and does not descend.
    uint16_t GetHighestRaw() const { return m_HighestRaw; }
    // Raises the bound to the highest raw height of the rectangle (sample indices, corners inclusive).
    void NoteHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    uint32_t GetGridWidth() const { return m_Heights.GetWidth(); }
    uint32_t GetGridHeight() const { return m_Heights.GetHeight(); }
    // The raw heights, for the brushes and the entity manager to write; their size changes only through Reset
    // and Serialize, which keep the query's clamp.
    qmArray2<uint16_t>& GetHeights() { return m_Heights; }
    const qmArray2<uint16_t>& GetHeights() const { return m_Heights; }
    const qmArray2<float>& GetSlopeMap() const { return m_SlopeMap; }
    qmArray2<uint8_t>& GetSlopeOverrides() { return m_Overrides; }
    qmArray2<uint8_t>& GetOccupationMap() { return m_Occupation; }
    const qmArray2<uint8_t>& GetOccupationMap() const { return m_Occupation; }
    float GetBaseHeight() const { return m_BaseHeight; }
    uint32_t GetLandCount() const { return m_LandCount; }
    float GetLandRatio() const { return m_LandRatio; }
    uint64_t GetChangeTime() const { return m_ChangeTime; }

private:
    // The triangle under a clamped point: its three corners' raw indices and the weights of the x- and
    // y-corners.
    struct Triangle
    {
        int32_t m_Base[2];
        int32_t m_XCorner[2];
        int32_t m_YCorner[2];
        float m_WeightX;
        float m_WeightY;
        bool m_Upper;
    };
    bool FindTriangle(float x, float y, Triangle& out) const;
    float Scaled(const int32_t corner[2]) const;
    void TakeChangeTime();
    void UpdateBounds();
    void RecomputeHighest();

    qmArray2<uint16_t> m_Heights;
    qmArray2<float> m_SlopeMap;
    qmArray2<uint8_t> m_Overrides;
    qmArray2<uint8_t> m_Occupation;
    uint64_t m_ChangeTime = 0;
    float m_BaseHeight = DEFAULT_BASE_HEIGHT;
    uint32_t m_LandCount = 0;
    float m_LandRatio = 1.0f;
    float m_CellSize = 800.0f;
    float m_InvCellSize = 1.0f / 800.0f;
    float m_HeightScale = 1.0f;
    float m_SlopeMax = 500.0f;
    // The clamp of the height query: the last sample's world position and indices, kept by UpdateBounds.
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    int32_t m_LastCol = 0;
    int32_t m_LastRow = 0;
    uint16_t m_HighestRaw = 0;
    uint32_t m_ExpectedWidth = 0;
    uint32_t m_ExpectedHeight = 0;
};

// Defined here so that the loops of the many callers (every object on the ground, every frame) keep it inline.
inline void tcHeightField::GetHeight(float x, float y, float& out) const
{
    // The same triangle as FindTriangle, read through offsets from the sample (col, row).
    const uint16_t* heights = m_Heights.GetData();
    if (heights == nullptr)
    {
        out = 0.0f;
        return;
    }
    x = std::isfinite(x) ? x : 0.0f;
    y = std::isfinite(y) ? y : 0.0f;
    x = std::min(std::max(x, 0.0f), m_MaxX);
    y = std::min(std::max(y, 0.0f), m_MaxY);
    const int32_t width = int32_t(m_Heights.GetWidth());
    const int32_t col = std::min(int32_t(x * m_InvCellSize), m_LastCol);
    const int32_t row = std::min(int32_t(y * m_InvCellSize), m_LastRow);
    const float dx = x - float(col) * m_CellSize;
    const float dy = y - float(row) * m_CellSize;
    // The neighbours of the last column and row wrap to the first; they carry no weight there.
    const int32_t right = col < m_LastCol ? 1 : -m_LastCol;
    const int32_t down = row < m_LastRow ? width : -m_LastRow * width;
    const uint16_t* corner = heights + col + row * width;
    // All four corners are read before the triangle is chosen, and the choice is arithmetic: the points of a
    // frame fall on either side at random, and a mispredicted branch would wait for each read in turn. On either
    // triangle the height is a + fx * b + fy * c; the upper one's a, b and c differ from the lower one's by the
    // same twist of the cell. The samples are whole numbers below 2^16, so a, b, c and the twist are exact.
    const float h00 = corner[0];
    const float h10 = corner[right];
    const float h01 = corner[down];
    const float h11 = corner[right + down];
    const float upper = dx + dy < m_CellSize ? 0.0f : 1.0f;
    const float twist = upper * ((h00 + h11) - (h10 + h01));
    const float a = h00 - twist;
    const float b = (h10 - h00) + twist;
    const float c = (h01 - h00) + twist;
    out = (a + dx * m_InvCellSize * b + dy * m_InvCellSize * c) * m_HeightScale;
}
