// Tests of the brushes' polygon mask: closing on the first corner, the radius test before the polygon test,
// open polygons passing everything, strokes inside and outside an inverted polygon, and the points kept above
// the ground.
#include "tcBrush.h"
#include "tcBrushTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class tcBrushPolygonTest : public tcBrushTestWorld
{
protected:
    void SetUp() override
    {
        tcBrushTestWorld::SetUp();
        // The default bindings: nothing on the left press and the move.
        m_Events.TakeDefaultCopy();
    }
    // The actions bound to the left press and to the move under no modifier ("" for none).
    std::vector<std::string> Bound() const
    {
        std::vector<std::string> bound;
        for (int32_t event : {genModuleEvent::EVENT_CLICDOWNLEFT, genModuleEvent::EVENT_MOVE})
        {
            const char* action = m_Events.GetBoundAction(event, 0, genModuleEvent::MODIFIER_NONE);
            bound.push_back(action != nullptr ? action : "");
        }
        return bound;
    }
    // The square of corners (x0, y0) and (x1, y1), clicked and closed on its first corner.
    void Square(float x0, float y0, float x1, float y1)
    {
        Brushes().SetPolygonMode(true);
        for (const P3f& p : {P3f(x0, y0, 0.0f), P3f(x1, y0, 0.0f), P3f(x1, y1, 0.0f), P3f(x0, y1, 0.0f)})
            Brushes().ClickPolygonPoint(p);
        Brushes().ClickPolygonPoint(P3f(x0 + 300.0f, y0 + 300.0f, 0.0f));
    }
    // One stroke of the dome brush of size 10 (1000 units) centred on the point, at k = 1.
    void Stroke(float x, float y)
    {
        tcBrushStroke stroke;
        stroke.m_BrushId = 0;
        stroke.m_Amount = 1.0f;
        stroke.m_Mask = Brushes().GetMask();
        stroke.m_Footprint = tcBrush::MakeFootprint(P2f(x, y), P2f(x, y), 4000.0f, true, 800.0f, 64, 64);
        ASSERT_TRUE(tcBrushModule::ApplyStrokeToGround(stroke));
    }
};

} // namespace

TEST_F(tcBrushPolygonTest, AClickNearTheFirstOfThreeCornersClosesTheMaskAndTwoCornersTakeAThird)
{
    Brushes().SetPolygonMode(true);
    EXPECT_EQ(Bound(), (std::vector<std::string>{"OnMouseClicEditPolygon", "OnMouseMoveEditPolygon"}));
    Brushes().ClickPolygonPoint(P3f(10000.0f, 10000.0f, 0.0f));
    Brushes().ClickPolygonPoint(P3f(20000.0f, 10000.0f, 0.0f));
    // Two corners: a click by the first adds a third.
    Brushes().ClickPolygonPoint(P3f(10500.0f, 10300.0f, 0.0f));
    EXPECT_EQ(Brushes().GetPolygonPoints().size(), 3u);
    EXPECT_FALSE(Brushes().GetMask().m_Closed);
    // The rubber band snaps to the first corner once it could close.
    Brushes().MovePolygonPoint(P3f(10200.0f, 10100.0f, 0.0f));
    EXPECT_FLOAT_EQ(Brushes().GetRubberBand().x, 10000.0f);
    Brushes().ClickPolygonPoint(P3f(10200.0f, 10100.0f, 0.0f));
    ASSERT_TRUE(Brushes().GetMask().m_Closed);
    // The first corner again closes the points and the outline; the centre is the mean of all four.
    ASSERT_EQ(Brushes().GetPolygonPoints().size(), 4u);
    EXPECT_EQ(Brushes().GetMask().m_Outline.size(), 4u);
    EXPECT_FLOAT_EQ(Brushes().GetMask().m_Centre.x, (10000.0f * 2 + 20000.0f + 10500.0f) / 4.0f);
    EXPECT_EQ(Bound(), (std::vector<std::string>{"", ""}));
    // Every corner floats 200 above the ground.
    Brushes().RelaxPolygon();
    EXPECT_FLOAT_EQ(Brushes().GetPolygonPoints()[1].z, 30200.0f);
}

TEST_F(tcBrushPolygonTest, AnOpenPolygonPassesEveryStroke)
{
    Brushes().SetPolygonMode(true);
    Brushes().ClickPolygonPoint(P3f(10000.0f, 10000.0f, 0.0f));
    Brushes().ClickPolygonPoint(P3f(12000.0f, 10000.0f, 0.0f));
    Brushes().ClickPolygonPoint(P3f(12000.0f, 12000.0f, 0.0f));
    EXPECT_TRUE(Brushes().PolygonMaskPasses(40000.0f, 40000.0f));
    EXPECT_TRUE(Brushes().PolygonMaskPasses(11000.0f, 10500.0f));
    Stroke(40000.0f, 40000.0f);
    EXPECT_EQ(Raw(50, 50), 35000);
}

TEST_F(tcBrushPolygonTest, BeyondTheLargestCornerDistanceOnlyTheInvertFlagAnswers)
{
    // An outline that holds the whole map, but a radius of 1000 about (0, 0): the far point is outside the
    // radius, so the outline is never asked.
    tcBrushMask mask;
    mask.m_On = mask.m_Closed = true;
    mask.m_Outline = {P2f(-1.0e6f, -1.0e6f), P2f(1.0e6f, -1.0e6f), P2f(1.0e6f, 1.0e6f), P2f(-1.0e6f, 1.0e6f),
                      P2f(-1.0e6f, -1.0e6f)};
    mask.m_RadiusSquared = 1.0e6f;
    EXPECT_FALSE(mask.Passes(30000.0f, 30000.0f));
    EXPECT_TRUE(mask.Passes(100.0f, 100.0f));
    mask.m_Invert = true;
    EXPECT_TRUE(mask.Passes(30000.0f, 30000.0f));
    EXPECT_FALSE(mask.Passes(100.0f, 100.0f));
}

TEST_F(tcBrushPolygonTest, AnInvertedMaskKeepsStrokesInsideItsPolygonOffTheGround)
{
    Square(16000.0f, 16000.0f, 32000.0f, 32000.0f);
    ASSERT_TRUE(Brushes().GetMask().m_Closed);
    Brushes().SetPolygonInvert(true);
    Stroke(24000.0f, 24000.0f);
    EXPECT_EQ(Raw(30, 30), 30000);
    Stroke(44000.0f, 44000.0f);
    EXPECT_EQ(Raw(55, 55), 35000);
    // Not inverted: inside changes, outside not.
    Brushes().SetPolygonInvert(false);
    Stroke(44000.0f, 20000.0f);
    EXPECT_EQ(Raw(55, 25), 30000);
    Stroke(24000.0f, 24000.0f);
    EXPECT_EQ(Raw(30, 30), 35000);
    // The corners follow the raised ground after a stroke.
    Brushes().RelaxPolygon();
    EXPECT_GE(Brushes().GetPolygonPoints()[0].z, 30200.0f);
    // Switching the mode off empties it and gives the default bindings back.
    Brushes().SetPolygonMode(false);
    EXPECT_TRUE(Brushes().GetPolygonPoints().empty());
    EXPECT_EQ(Bound(), (std::vector<std::string>{"", ""}));
}
