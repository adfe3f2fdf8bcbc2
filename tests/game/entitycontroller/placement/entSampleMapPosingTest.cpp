// A road, a field and a bridge placed on the sample map's ground (its height picture turned into heights as the
// map maker turns it, samples 800 apart, the water at raw height 3750), each with the code its rules give.
#include "entPosing.h"
#include "proPrototype.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "qkString.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdTestGround.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float s_Cell = 800.0f;
constexpr float s_Water = 3750.0f;

// The heights of the picture, read before the ground samples them: raw 3200 + grey · 3000 / 255, row 0 of the
// picture being the map's north edge.
struct entSampleHeights
{
    entSampleHeights()
    {
        qgImageClass image;
        m_Loaded = image.Load((std::string(VH_DATA_DIR) + "/maps/sample_height.png").c_str()) &&
                   image.GetFormat() == qgImageClass::PixelFormat_8;
        if (!m_Loaded)
            return;
        m_Size = static_cast<int32_t>(image.GetWidth());
        m_Heights.resize(static_cast<size_t>(m_Size * m_Size));
        for (int32_t row = 0; row < m_Size; ++row)
            for (int32_t column = 0; column < m_Size; ++column)
            {
                const float grey = image.GetRow(static_cast<uint32_t>(m_Size - 1 - row))[column];
                m_Heights[static_cast<size_t>(column + row * m_Size)] = std::round(3200.0f + grey / 255.0f * 3000.0f);
            }
    }
    float Sample(int32_t column, int32_t row) const
    {
        column = std::clamp(column, 0, m_Size - 1);
        row = std::clamp(row, 0, m_Size - 1);
        return m_Heights[static_cast<size_t>(column + row * m_Size)];
    }
    // Between the samples, the heights are interpolated on both axes.
    float At(float x, float y) const
    {
        if (!m_Loaded)
            return 0.0f;
        const float u = std::clamp(x / s_Cell, 0.0f, static_cast<float>(m_Size - 1));
        const float v = std::clamp(y / s_Cell, 0.0f, static_cast<float>(m_Size - 1));
        const int32_t c = std::min(static_cast<int32_t>(u), m_Size - 2);
        const int32_t r = std::min(static_cast<int32_t>(v), m_Size - 2);
        const float fu = u - static_cast<float>(c), fv = v - static_cast<float>(r);
        const float low = Sample(c, r) + (Sample(c + 1, r) - Sample(c, r)) * fu;
        const float high = Sample(c, r + 1) + (Sample(c + 1, r + 1) - Sample(c, r + 1)) * fu;
        return low + (high - low) * fv;
    }

    bool m_Loaded = false;
    int32_t m_Size = 2;
    std::vector<float> m_Heights;
};

class entSampleGround : public entSampleHeights, public srdTestGround
{
public:
    entSampleGround() : srdTestGround(m_Size, s_Cell, 1.0f, [this](float x, float y) { return At(x, y); }) {}
    float GetWaterHeight() const override { return s_Water; }
};

class entSampleMapPosingTest : public ::testing::Test
{
protected:
    entSampleMapPosingTest()
    {
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        m_Posing.m_bGrid = true;
        qkINI ini;
        m_PatternRead = ini.Load(qkString((std::string(VH_DATA_DIR) +
                                           "/Prototype/design/Unit/Building/Transmitter/bridge_stone.ini")
                                              .c_str()),
                                 true, true) &&
                        m_Pattern.Read(ini);
        m_Bridge.SetName(qkString("bridge_stone"));
        m_Bridge.m_BridgePattern = &m_Pattern;
    }
    ~entSampleMapPosingTest() override
    {
        m_Roads.Clear();
        m_Bridge.m_BridgePattern = nullptr;
    }
    // A point of the ground at a column and row of its samples, as a click picks it.
    P3f Cell(float column, float row) const
    {
        return P3f(column * s_Cell, row * s_Cell, m_Ground.At(column * s_Cell, row * s_Cell));
    }
    int32_t Road(const P3f& from, const P3f& to)
    {
        m_Posing.m_Mode = entPOSING_ROAD;
        m_Posing.m_Points.assign(1, from);
        m_Posing.m_Position = to;
        m_Posing.TestValidPosingRoad();
        return m_Posing.m_Error;
    }
    int32_t Field(const std::vector<P3f>& corners)
    {
        m_Posing.m_Mode = entPOSING_CARPET;
        m_Posing.m_Points.assign(corners.begin(), corners.end());
        m_Posing.m_PolygonClosed = true;
        m_Posing.m_Error = entPOSINGERROR_NONE;
        m_Posing.TestValidPosingCarpetField();
        return m_Posing.m_Error;
    }
    int32_t Bridge(const P3f& from, const P3f& to)
    {
        m_Posing.m_Mode = entPOSING_BRIDGE;
        m_Posing.m_Prototype = &m_Bridge;
        m_Posing.m_Points.assign(1, from);
        m_Posing.m_Position = to;
        m_Posing.m_Error = entPOSINGERROR_NONE;
        m_Posing.m_Valid = false;
        m_Posing.TestValidPosingBridge();
        return m_Posing.m_Error;
    }
    std::vector<P3f> Square(float column, float row, float cells) const
    {
        return {Cell(column, row), Cell(column + cells, row), Cell(column + cells, row + cells),
                Cell(column, row + cells)};
    }

    entSampleGround m_Ground;
    srdRoadManager m_Roads;
    entPosing m_Posing;
    srdRoadBridgePattern m_Pattern;
    bool m_PatternRead = false;
    proPrototype m_Bridge;
};

TEST_F(entSampleMapPosingTest, ARoadAFieldAndABridgeGiveTheirCodes)
{
    ASSERT_TRUE(m_Ground.m_Loaded);
    ASSERT_EQ(m_Ground.GetSamplesX(), 192);
    ASSERT_TRUE(m_PatternRead);
    // The ground as the picture's maker describes it: sea in the west, a plain, a valley about column 87 at
    // row 100, hills in the east.
    EXPECT_LT(m_Ground.At(Cell(2, 100).x, Cell(2, 100).y), s_Water);
    EXPECT_GT(m_Ground.At(Cell(40, 100).x, Cell(40, 100).y), s_Water);

    // Roads: one into the sea, one across the plain (the first road needs no connection), then one far from it.
    EXPECT_EQ(Road(Cell(2, 100), Cell(12, 100)), entPOSINGERROR_INVALIDTERRAINTYPE);
    EXPECT_EQ(Road(Cell(40, 100), Cell(50, 100)), entPOSINGERROR_NONE);
    EXPECT_TRUE(m_Posing.m_Valid);
    m_Roads.AddStraightRoad(PosingRoadPiece{Cell(40, 100), Cell(50, 100)}, false, false, false);
    EXPECT_EQ(Road(Cell(40, 60), Cell(50, 60)), entPOSINGERROR_UNCONNECTEDROAD);
    EXPECT_EQ(Road(Cell(50, 100), Cell(60, 100)), entPOSINGERROR_NONE) << "on from the road's end";

    // Fields: one on the plain beside the road, one reaching into the sea, one too small.
    EXPECT_EQ(Field(Square(40, 104, 5)), entPOSINGERROR_NONE);
    EXPECT_EQ(Field(Square(2, 120, 5)), entPOSINGERROR_INVALIDTERRAINTYPE);
    EXPECT_EQ(Field(Square(40, 110, 1)), entPOSINGERROR_FIELDTOOSMALL);

    // The stone bridge over the valley along row 100, beyond the roads: its deck, 5 m above the higher bank,
    // cannot keep the 10 m the pattern asks above the valley's gentle sides. With no clearance asked, the same
    // span lays out in three pieces and places.
    EXPECT_EQ(Bridge(Cell(78, 100), Cell(96, 100)), entPOSINGERROR_NOROOM);
    EXPECT_FALSE(m_Posing.m_Valid);
    m_Pattern.m_fMinAltitude = 0.0f;
    m_Pattern.m_fMinAltitudeBegin = 0.0f;
    EXPECT_EQ(Bridge(Cell(78, 100), Cell(96, 100)), entPOSINGERROR_NONE);
    EXPECT_TRUE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_ConnectionPieces.size(), 3u);
    // Its banks must stand dry: from the plain into the sea it is refused.
    EXPECT_EQ(Bridge(Cell(30, 120), Cell(5, 120)), entPOSINGERROR_INVALIDTERRAINTYPE);
}

} // namespace
