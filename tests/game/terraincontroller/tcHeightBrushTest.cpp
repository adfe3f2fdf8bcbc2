// Tests of the brush footprint and the ground brushes: the cell function of each of the 21 height brushes over
// a 9 x 9 fixture, the level, smooth, roughen and image rules, the footprint's size, images refused, and the
// soil, texture, passage and tool brushes on the terrain.
#include "tcHeightBrush.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "tcBrush.h"
#include "tcBrushTestWorld.h"
#include "tcGroundBrushes.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A 9 x 9 grid of samples 100 apart, flat at 30000, under an axis-aligned footprint of side 800 centred on
// sample (4, 4): sample (c, r) has u = c / 8 and v = 1 - r / 8.
class tcHeightCellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Grid.Resize(9, 9);
        Fill(30000);
        m_Stroke.m_Footprint =
            tcBrush::MakeFootprint(P2f(400.0f, 400.0f), P2f(400.0f, 400.0f), 800.0f, true, 100.0f, 9, 9);
        m_Stroke.m_Amount = 1.0f;
    }
    void Fill(uint16_t h)
    {
        for (uint32_t i = 0; i < 81; ++i)
            m_Grid[i] = h;
    }
    tcHeightBrush& Brush(int32_t id, const char* settings = "")
    {
        qkINI ini;
        ini.Parse(qkString(settings), false);
        m_Brush.Load(id, ini);
        return m_Brush;
    }
    int32_t At(int32_t c, int32_t r) const { return m_Grid.At(uint32_t(c), uint32_t(r)); }

    qmArray2<uint16_t> m_Grid;
    tcBrushStroke m_Stroke;
    tcHeightBrush m_Brush{nullptr};
};

// The draw of the roughen brush's own generator for a sample at world (x, y) of cells 100 apart.
int32_t Roughened(float x, float y, float falloff)
{
    qkRandom random(uint32_t(int32_t((x + y) / 100.0f)));
    const float n = float(random.Next()) / 32767.0f - 0.5f;
    return 30000 + int32_t(2.0f * n * falloff * 2000.0f);
}

} // namespace

TEST_F(tcHeightCellTest, EachOfTheTwentyOneHeightBrushesChangesTheFixtureByItsShape)
{
    // The centre (4, 4) at r = 0, (2, 4) at r^2 = 1/16, (0, 4) on the inscribed circle, the corner (0, 0) at
    // r^2 = 1/2; the level brushes aim at 29000. The sharp peak's (0.71 - 0.5) x 20000 is 4199.99... in
    // floating point, truncated to 4199.
    const int32_t centreRough = Roughened(400.0f, 400.0f, 1.0f);
    const int32_t sideRough = Roughened(200.0f, 400.0f, 2.0f * std::cos(0.25f * 0.25f * 0.25f * 0.25f) - 1.0f);
    const int32_t edgeRough = Roughened(0.0f, 400.0f, 2.0f * std::cos(1.0f) - 1.0f);
    const struct
    {
        int32_t id;
        int32_t centre, side, edge, corner;
    } cases[] = {
        {0, 35000, 33750, 30000, 30000},
        {1, 40000, 35000, 30000, 30000},
        {2, 44200, 34199, 30057, 30000},
        {3, 35000, 33750, 30000, 30000},
        {4, 35000, 33750, 30000, 30000},
        {5, 35000, 33750, 30000, 30000},
        {6, 35000, 33750, 30000, 30000},
        {7, 25000, 26250, 30000, 30000},
        {8, 25000, 26250, 30000, 30000},
        {9, 25000, 26250, 30000, 30000},
        {10, 25000, 26250, 30000, 30000},
        {11, 29000, 29000, 29759, 30000},
        {12, 29000, 29000, 29759, 30000},
        {13, 30000, 30000, 30000, 30000},
        {14, 30000, 30000, 30000, 30000},
        {15, centreRough, sideRough, edgeRough, 30000},
        {16, centreRough, sideRough, edgeRough, 30000},
        {17, 35000, 33750, 30000, 30000},
        {18, 35000, 33750, 30000, 30000},
        {19, 35000, 33750, 30000, 30000},
        {20, 35000, 33750, 30000, 30000},
    };
    m_Stroke.m_LevelHeight = 29000.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        Fill(30000);
        Brush(c.id).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
        EXPECT_EQ(At(4, 4), c.centre);
        EXPECT_EQ(At(2, 4), c.side);
        EXPECT_EQ(At(0, 4), c.edge);
        EXPECT_EQ(At(0, 0), c.corner);
        // The shapes are symmetric about the footprint's centre.
        EXPECT_EQ(At(6, 4), c.id == 15 || c.id == 16 ? At(6, 4) : c.side);
    }
}

TEST_F(tcHeightCellTest, ARaiseStopsAtTheTopAndALevelNeverOvershoots)
{
    Fill(65000);
    Brush(0).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(At(4, 4), 65535);
    EXPECT_EQ(At(0, 0), 65000);
    // A sample 10 below the target ends on it, from below and from above.
    Fill(28990);
    m_Stroke.m_LevelHeight = 29000.0f;
    Brush(11).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(At(4, 4), 29000);
    EXPECT_EQ(At(0, 4), 29000);
    Fill(29010);
    Brush(12).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(At(4, 4), 29000);
    // The target is in raw units: a world height of 58000 at height scale 2.
    Fill(28000);
    m_Stroke.m_LevelHeight = 58000.0f;
    Brush(11).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 2.0f);
    EXPECT_EQ(At(4, 4), 29000);
}

TEST_F(tcHeightCellTest, SmoothingFlatGroundChangesNothingAndPullsASpikeToItsNeighbours)
{
    Brush(13).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    for (uint32_t i = 0; i < 81; ++i)
        EXPECT_EQ(m_Grid[i], 30000);
    m_Grid.At(4, 4) = 38000;
    Brush(14).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    // The samples change in place, columns outer: (3, 3) first, by 0.875 x (31000 - 30000) = 875, then (3, 4)
    // with (3, 3) among its neighbours: (6 x 30000 + 30875 + 38000) / 8 = 31109, by 0.9375 x 1109 = 1039.
    EXPECT_EQ(At(3, 3), 30875);
    EXPECT_EQ(At(3, 4), 31039);
    EXPECT_LT(At(4, 4), 32000);
    EXPECT_GT(At(4, 4), 30000);
}

TEST_F(tcHeightCellTest, TheRoughenBrushDrawsOnceForEveryDiagonalAndMovesNoOtherStream)
{
    qkGetRandom().Seed(77);
    const int32_t before = qkRandom(77).Next();
    Brush(15).ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(qkGetRandom().Next(), before);
    // (3, 5) and (5, 3) share trunc((X + Y) / cell) = 8 and their distance from the centre.
    EXPECT_EQ(At(3, 5), At(5, 3));
    EXPECT_EQ(At(3, 4), At(4, 3));
}

TEST_F(tcHeightCellTest, AnImageIsPrintedRelativelyOrAbsolutelyAndABadOneIsRefused)
{
    // A 4 x 4 grey image of value 100: samples 100 x 10 + 0 = 1000 (relative), 100 x 400 = 40000 (absolute).
    uint8_t* pixels = nullptr;
    qgImageClass image;
    ASSERT_TRUE(image.SetSize(4, 4, qgImageClass::PixelFormat_8));
    for (uint32_t y = 0; y < 4; ++y)
        std::memset(image.GetRow(y), 100, 4);
    (void)pixels;
    tcHeightBrush& relative = Brush(7, "[BRUSH_HEIGHT_VALLEY1]\nImageZScale=10\n");
    ASSERT_TRUE(relative.SetImage(image));
    EXPECT_EQ(relative.GetShape(), tcHeightBrush::SHAPE_IMAGE_RELATIVE);
    relative.ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(At(4, 4), 31000);
    EXPECT_EQ(At(0, 0), 30000);
    Fill(30000);
    tcHeightBrush& absolute =
        Brush(0, "[BRUSH_HEIGHT_HILL1]\nImageAbsolute=1\nImageZScale=400\nImageAbsoluteSize=1000\n");
    ASSERT_TRUE(absolute.SetImage(image));
    absolute.ApplyToGrid(m_Stroke, m_Grid, 100.0f, 1.0f);
    EXPECT_EQ(At(4, 4), 40000);
    EXPECT_EQ(At(0, 4), 30000);
    // Clearing the data gives the id's own shape back.
    absolute.ClearData();
    EXPECT_EQ(absolute.GetShape(), tcHeightBrush::SHAPE_DOME);
    // A picture wider than 4096 is refused and leaves the brush as it was.
    qgImageClass wide;
    ASSERT_TRUE(wide.SetSize(4097, 1, qgImageClass::PixelFormat_8));
    EXPECT_FALSE(absolute.SetImage(wide));
    EXPECT_FALSE(absolute.HasImage());
}

namespace {

using tcBrushFootprintTest = tcBrushTestWorld;

} // namespace

TEST_F(tcBrushFootprintTest, AnAxisAlignedBrushOfSizeFiftyCoversFiveThousandUnitsWhenNotPainting)
{
    tcBrush* brush = Brushes().SelectBrush(0);
    ASSERT_NE(brush, nullptr);
    brush->SetSize(50.0f);
    brush->Layout(P2f(25600.0f, 25600.0f), P2f(25600.0f, 25600.0f), 0.0f);
    const tcBrushFootprint& f = brush->GetFootprint();
    EXPECT_FLOAT_EQ(f.m_Size, 5000.0f);
    EXPECT_FLOAT_EQ(f.m_Origin.x, 23100.0f);
    EXPECT_FLOAT_EQ(f.m_Origin.y, 28100.0f);
    EXPECT_FLOAT_EQ(f.m_EdgeA.x, 5000.0f);
    EXPECT_FLOAT_EQ(f.m_EdgeB.y, -5000.0f);
    // trunc(23100 / 800) = 28 to trunc(28100 / 800) + 1 = 36.
    EXPECT_EQ(f.m_MinColumn, 28);
    EXPECT_EQ(f.m_MaxColumn, 36);
    EXPECT_EQ(f.m_MinRow, 28);
    EXPECT_EQ(f.m_MaxRow, 36);
    // A turned footprint follows the stroke: its first edge along the motion.
    const tcBrushFootprint turned =
        tcBrush::MakeFootprint(P2f(1000.0f, 1000.0f), P2f(1000.0f, 0.0f), 400.0f, false, 800.0f, 64, 64);
    EXPECT_FLOAT_EQ(turned.m_EdgeA.y, 400.0f);
    EXPECT_FLOAT_EQ(turned.m_EdgeB.x, 400.0f);
    EXPECT_FLOAT_EQ(turned.m_Origin.x, 800.0f);
    EXPECT_FLOAT_EQ(turned.m_Origin.y, 800.0f);
    // At the map's corner the rectangle is clamped to the grid.
    const tcBrushFootprint corner =
        tcBrush::MakeFootprint(P2f(0.0f, 0.0f), P2f(0.0f, 0.0f), 4000.0f, true, 800.0f, 64, 64);
    EXPECT_EQ(corner.m_MinColumn, 0);
    EXPECT_EQ(corner.m_MaxColumn, 3);
}

TEST_F(tcBrushFootprintTest, ATextureBrushPaintsOnlyItsGroupAndTheDrySoilBrushMakesRock)
{
    tcTerrainInfoMap& info = *m_Terrain->GetTerrainModule()->GetInfoMap();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 64; ++column)
        {
            info.GetGroupMap().At(column, row) = column < 32 ? 0 : 1;
            info.GetSplattingMap().At(column, row) = 9;
        }
    tcTextureBrush* texture = static_cast<tcTextureBrush*>(Brushes().SelectBrush(55));
    ASSERT_NE(texture, nullptr);
    texture->m_Group = 0;
    texture->m_LayerIndex = 3;
    texture->m_VariantBit = 1;
    tcBrushStroke stroke;
    texture->PrepareStroke(stroke, 16.0f);
    stroke.m_Footprint =
        tcBrush::MakeFootprint(P2f(25600.0f, 25600.0f), P2f(25600.0f, 25600.0f), 16000.0f, true, 800.0f, 64, 64);
    ASSERT_TRUE(texture->Apply(stroke, *m_Terrain));
    EXPECT_EQ(info.GetSplattingMap().At(30, 32), 7);
    EXPECT_EQ(info.GetSplattingMap().At(33, 32), 9);
    EXPECT_EQ(info.GetSplattingMap().At(2, 2), 9);
    // The dry soil brush: group 1, and a sample that changed group loses its layer.
    tcBrush* dry = Brushes().GetBrush(21);
    stroke.m_BrushId = 21;
    ASSERT_TRUE(dry->Apply(stroke, *m_Terrain));
    EXPECT_EQ(info.GetGroupMap().At(30, 32), 1);
    EXPECT_EQ(info.GetSplattingMap().At(30, 32), 0);
    EXPECT_EQ(info.GetSplattingMap().At(33, 32), 9);
    // The rich soil brush lays its footprint out and changes no sample.
    const uint8_t before = info.GetGroupMap().At(20, 20);
    ASSERT_TRUE(Brushes().GetBrush(23)->Apply(stroke, *m_Terrain));
    EXPECT_EQ(info.GetGroupMap().At(20, 20), before);
}

TEST_F(tcBrushFootprintTest, PassageBrushesOverrideTheSlopeAndToolBrushesApplyBothHalves)
{
    tcBrushStroke stroke;
    stroke.m_Footprint =
        tcBrush::MakeFootprint(P2f(25600.0f, 25600.0f), P2f(25600.0f, 25600.0f), 8000.0f, true, 800.0f, 64, 64);
    ASSERT_TRUE(Brushes().GetBrush(57)->Apply(stroke, *m_Terrain));
    EXPECT_EQ(Field().GetSlopeOverrides().At(32, 32), 1);
    EXPECT_EQ(Field().GetSlopeOverrides().At(2, 2), 0);
    ASSERT_TRUE(Brushes().GetBrush(58)->Apply(stroke, *m_Terrain));
    EXPECT_EQ(Field().GetSlopeOverrides().At(32, 32), 2);
    // A tool brush of named halves: the height brush "Up" and the dry soil brush.
    qkINI settings, forest;
    settings.Parse(qkString("[BRUSH_HEIGHT_HILL1]\nName=Up\n[BRUSH_SOIL_TYPE_DRY]\nName=Dry\n[BRUSH_TOOL1]\n"
                            "HeightBrush=Up\nSoilBrush=Dry\n[BRUSH_TOOL2]\nHeightBrush=Nothing\nSoilBrush=Up\n"),
                   false);
    Brushes().CreateBrushes(settings, forest);
    tcToolBrush* tool = static_cast<tcToolBrush*>(Brushes().GetBrush(51));
    EXPECT_EQ(tool->GetHeightBrush(), Brushes().GetBrush(0));
    EXPECT_EQ(tool->GetSoilBrush(), Brushes().GetBrush(21));
    tool->SetSize(30.0f);
    EXPECT_FLOAT_EQ(Brushes().GetBrush(0)->GetSize(), 30.0f);
    // "Up" names no soil brush: that half is left out.
    tcToolBrush* other = static_cast<tcToolBrush*>(Brushes().GetBrush(52));
    EXPECT_EQ(other->GetHeightBrush(), nullptr);
    EXPECT_EQ(other->GetSoilBrush(), nullptr);
    stroke.m_BrushId = 51;
    tool->PrepareStroke(stroke, 1000.0f);
    stroke.m_Footprint =
        tcBrush::MakeFootprint(P2f(25600.0f, 25600.0f), P2f(25600.0f, 25600.0f), 8000.0f, true, 800.0f, 64, 64);
    ASSERT_TRUE(tcBrushModule::ApplyStrokeToGround(stroke));
    // k = 1000 ms x 0.001 x 6: the dome's centre rises by 30000. (The groups then follow the new slopes.)
    EXPECT_EQ(Raw(32, 32), 60000);
    EXPECT_EQ(Raw(2, 2), 30000);
}
