// Tests of the territory puzzle: the default puzzle, segments added across, inside and along districts,
// crossings merged, removals, and the order that makes every machine number districts alike.
#include "simTerritoryTestSupport.h"

#include <cmath>
#include <set>
#include <string>

namespace {

// Collects the districts' identifier texts without order or duplicates, so puzzles can be compared
// whatever order the module lists its districts in. The texts are copied, so a set taken before an
// edit can still be compared after the edit has replaced districts.
std::set<std::string> Identifiers(const simTerritoryModule& module)
{
    std::set<std::string> out;
    for (const simTerritoryCell* cell : module.GetCells())
        out.insert(cell->m_Identifier.c_str());
    return out;
}

// Shoelace sum: positive when the points run counter-clockwise with y pointing up, negative when
// they run clockwise. The polygon must repeat its first point at the end, because no closing edge
// is added here. The points (0,0), (2,0), (2,3), (0,3), (0,0) add 0, 6, 6 and 0, and 12 halved
// gives 6.
double SignedArea(const qkVector<P2f>& polygon)
{
    double twice = 0.0;
    // Comparing i + 1 with the size, not i with the size less one, keeps an unsigned size from
    // wrapping round on an empty polygon, which gives 0.
    for (size_t i = 0; i + 1 < polygon.size(); ++i)
        twice += double(polygon[i].x) * polygon[i + 1].y - double(polygon[i + 1].x) * polygon[i].y;
    return twice * 0.5;
}

} // namespace

TEST_F(simTerritoryTest, DefaultPuzzleIsTheMapRectangleCounterClockwise)
{
    ASSERT_EQ(m_Module.GetNodes().size(), 4u);
    ASSERT_EQ(m_Module.GetSegments().size(), 4u);
    ASSERT_EQ(m_Module.GetCells().size(), 1u);
    const simTerritoryCell* cell = m_Module.GetCells()[0];
    // Four corners take five points, since a district's polygon is closed by repeating its first
    // point.
    const std::vector<P2f> expected = {{0, 0}, {MAX, 0}, {MAX, MAX}, {0, MAX}, {0, 0}};
    ASSERT_EQ(cell->m_Polygon.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(cell->m_Polygon[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(cell->m_Polygon[i].y, expected[i].y) << i;
    }
    EXPECT_GT(SignedArea(cell->m_Polygon), 0.0);
    EXPECT_FLOAT_EQ(cell->m_Area, MAX * MAX * 0.0001f);
    // The floor of the value plus a half rounds to the nearest whole number: an area of 10000
    // gives floor(1000.5), a cost of 1000.
    EXPECT_FLOAT_EQ(cell->m_Cost, std::floor(0.1f * cell->m_Area + 0.5f));
    // A map edge has its district on side 0 and Outside() on side 1. The tests that look for a
    // dangling segment by its side 1 depend on this order.
    for (const simTerritorySegment* segment : m_Module.GetSegments())
    {
        EXPECT_EQ(segment->m_Side[0], cell);
        EXPECT_EQ(segment->m_Side[1], simTerritorySegment::Outside());
    }
    EXPECT_STREQ(cell->m_Identifier.c_str(), "CELL_0");
    EXPECT_TRUE(m_Module.HasFewCells());
    EXPECT_NE(m_Module.GetPlayerTerritory(), nullptr);
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, SegmentAcrossTheMapMakesTwoNewDistricts)
{
    Add(0, 4000, MAX, 4000);
    ASSERT_EQ(m_Module.GetCells().size(), 2u);
    // The border's two ends split the left and right edges: 4 corners and 2 splits make 6 nodes,
    // and 6 pieces of edge and the border make 7 segments.
    EXPECT_EQ(m_Module.GetNodes().size(), 6u);
    EXPECT_EQ(m_Module.GetSegments().size(), 7u);
    // CELL_0 is gone: both halves are new districts with fresh numbers, and neither keeps the old
    // identifier.
    EXPECT_EQ(Identifiers(m_Module), (std::set<std::string>{"CELL_1", "CELL_2"}));
    const simTerritoryCell* below = CellAt(5000, 2000);
    const simTerritoryCell* above = CellAt(5000, 7000);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_NE(below, above);
    EXPECT_NEAR(below->m_Area, MAX * 4000 * 0.0001f, 1.0f);
    EXPECT_NEAR(above->m_Area, MAX * 6000 * 0.0001f, 1.0f);
    EXPECT_GT(SignedArea(below->m_Polygon), 0.0);
    EXPECT_GT(SignedArea(above->m_Polygon), 0.0);
    EXPECT_TRUE(below->IsAdjacentTo(above));
    EXPECT_FALSE(m_Module.HasFewCells());
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, DanglingSegmentBelongsTwiceToItsDistrict)
{
    // From the bottom edge to a point inside: the segment does not reach another border.
    Add(3000, 0, 6000, 5000);
    ASSERT_EQ(m_Module.GetCells().size(), 1u);
    const simTerritoryCell* cell = m_Module.GetCells()[0];
    const simTerritorySegment* dangling = nullptr;
    // The pieces of the map's edge have Outside() on side 1, so the one segment that passes this
    // test is the dangling one.
    for (const simTerritorySegment* segment : m_Module.GetSegments())
        if (segment->m_Side[1] != simTerritorySegment::Outside())
            dangling = segment;
    ASSERT_NE(dangling, nullptr);
    EXPECT_EQ(dangling->m_Side[0], cell);
    EXPECT_EQ(dangling->m_Side[1], cell);
    // The walk round the district goes up one side of the segment and back down the other, so the
    // list holds it twice.
    EXPECT_EQ(std::count(cell->m_Segments.begin(), cell->m_Segments.end(), dangling), 2);
    // There is still one district, but it was rebuilt, and a rebuilt district takes the next
    // number.
    EXPECT_STREQ(cell->m_Identifier.c_str(), "CELL_1");
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, StartWithinManhattanFourReusesTheNode)
{
    Add(0, 4000, MAX, 4000);
    const size_t nodes = m_Module.GetNodes().size();
    // (5000 + 1, 4000 + 2) lies at Manhattan 3 from the border; the crossing there splits it at one node.
    Add(5000, 0, 5000, 4000);
    const size_t afterFirst = m_Module.GetNodes().size();
    EXPECT_EQ(afterFirst, nodes + 2); // the splits of the bottom edge and of the border
    // The start is 1 + 2 = 3 away from the node at (5000, 4000) and must snap to it. Without the
    // snap, the start would need a node of its own and the count would rise by two.
    Add(5001, 4002, 5000, MAX);
    EXPECT_EQ(m_Module.GetNodes().size(), afterFirst + 1); // only the split of the top edge
    EXPECT_EQ(m_Module.GetCells().size(), 4u);
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, CrossingsCloserThanTheToleranceMakeOneChainNode)
{
    struct Case
    {
        const char* m_Name;
        float m_SecondX; // a second vertical border this far along x
        // Zero means that the number of districts is not checked for this case. Apart, the two
        // vertical borders make three columns, and the horizontal one halves them into 6.
        size_t m_Cells;
    } cases[] = {
        {"apart", 3500.0f, 6u},
        {"within the tolerance", 3002.0f, 0u},
    };
    for (const Case& c : cases)
    {
        // Each case starts again from the default puzzle, or the borders of the case before would
        // add crossings.
        m_Module.Reset();
        Add(3000, 0, 3000, MAX);
        Add(c.m_SecondX, 0, c.m_SecondX, MAX);
        const size_t before = m_Module.GetNodes().size();
        Add(0, 5000, MAX, 5000);
        EXPECT_TRUE(m_Module.IsPuzzleConsistent()) << c.m_Name;
        if (c.m_Cells != 0)
        {
            EXPECT_EQ(m_Module.GetCells().size(), c.m_Cells) << c.m_Name;
        }
        // Each vertical border is split; the chain gets a node of its own only where the crossings are apart.
        size_t chainNodes = 0;
        // Counts the nodes on the line y = 5000 strictly inside the map; the limits on x leave out
        // the border's two ends on the left and right edges.
        for (const simTerritoryNode* node : m_Module.GetNodes())
            if (std::fabs(node->m_Position.y - 5000.0f) < 1.0f && node->m_Position.x > 1.0f &&
                node->m_Position.x < MAX - 1.0f)
                ++chainNodes;
        EXPECT_EQ(chainNodes, c.m_SecondX - 3000.0f < simTerritoryModule::SAME_PLACE ? 1u : 2u) << c.m_Name;
        // The 2 stands for those two ends, where the new border splits the left and right edges.
        // With crossings 500 apart the total grows by 4, with crossings 2 apart by 3.
        EXPECT_EQ(m_Module.GetNodes().size(), before + chainNodes + 2) << c.m_Name;
    }
}

TEST_F(simTerritoryTest, RemovingTheBorderMergesTwoDistrictsIntoANewOne)
{
    Add(0, 4000, MAX, 4000);
    simTerritorySegment* border = nullptr;
    // Only the border between the two districts has a district on both sides; the pieces of the
    // map's edge have Outside() on one.
    for (simTerritorySegment* segment : m_Module.GetSegments())
        if (segment->m_Side[0] != simTerritorySegment::Outside() &&
            segment->m_Side[1] != simTerritorySegment::Outside())
            border = segment;
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(m_Module.RemoveSegment(border), 0);
    ASSERT_EQ(m_Module.GetCells().size(), 1u);
    // CELL_1 and CELL_2 were used up by the two halves, so the merged district takes the next
    // number and revives neither of them, nor CELL_0.
    EXPECT_STREQ(m_Module.GetCells()[0]->m_Identifier.c_str(), "CELL_3");
    EXPECT_NEAR(m_Module.GetCells()[0]->m_Area, MAX * MAX * 0.0001f, 1.0f);
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, RemovingADanglingSegmentDeletesTheNodesItLeavesBare)
{
    Add(3000, 0, 6000, 5000);
    ASSERT_EQ(m_Module.GetNodes().size(), 6u);
    simTerritorySegment* dangling = nullptr;
    for (simTerritorySegment* segment : m_Module.GetSegments())
        if (segment->m_Side[1] != simTerritorySegment::Outside())
            dangling = segment;
    ASSERT_NE(dangling, nullptr);
    EXPECT_EQ(m_Module.RemoveSegment(dangling), 0);
    // The inner end goes; the node that split the bottom edge keeps its two edge segments.
    EXPECT_EQ(m_Module.GetNodes().size(), 5u);
    // The bottom edge stays in two pieces, which with the other three edges makes 5 segments; they
    // are not joined again.
    EXPECT_EQ(m_Module.GetSegments().size(), 5u);
    EXPECT_EQ(m_Module.GetCells().size(), 1u);
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, RemovingAMapEdgeIsRefusedAndChangesNothing)
{
    Add(0, 4000, MAX, 4000);
    const std::set<std::string> before = Identifiers(m_Module);
    const size_t segments = m_Module.GetSegments().size();
    // The test counts on the first segment in the list still being a piece of the map's edge after
    // the border was added. A refusal returns -1, where a removal returns 0.
    EXPECT_EQ(m_Module.RemoveSegment(m_Module.GetSegments()[0]), -1);
    EXPECT_EQ(m_Module.GetSegments().size(), segments);
    // Equal identifiers show that nothing was rebuilt, since a rebuild would have handed out new
    // numbers.
    EXPECT_EQ(Identifiers(m_Module), before);
}

TEST_F(simTerritoryTest, TooShortASegmentIsIgnored)
{
    // The ends are 1 apart in x and 2 in y, a length of about 2.24.
    Add(5000, 5000, 5001, 5002);
    EXPECT_EQ(m_Module.GetSegments().size(), 4u);
    EXPECT_EQ(m_Module.GetCells().size(), 1u);
    EXPECT_STREQ(m_Module.GetCells()[0]->m_Identifier.c_str(), "CELL_0");
}

TEST_F(simTerritoryTest, TheSameEditsGiveTheSameIdentifiersAndPolygons)
{
    // Resetting first puts both modules at the same start, with the default puzzle and its
    // numbering, whatever they held before.
    auto draw = [](simTerritoryModule& module) {
        module.Reset();
        module.AddSegment(P3f(0, 4000, 0), P3f(MAX, 4000, 0));
        module.AddSegment(P3f(5000, 0, 0), P3f(5000, MAX, 0));
        // The diagonal runs from corner to corner and crosses the earlier borders at (4000, 4000)
        // and (5000, 5000), so it cuts three of the four districts and several are rebuilt in one
        // edit.
        module.AddSegment(P3f(0, 0, 0), P3f(MAX, MAX, 0));
    };
    draw(m_Module);
    // A second module has its districts and nodes at other addresses, so an order that depended on
    // pointers could show up as different identifiers.
    simTerritoryModule other(nullptr);
    draw(other);
    ASSERT_EQ(m_Module.GetCells().size(), other.GetCells().size());
    for (size_t i = 0; i < other.GetCells().size(); ++i)
    {
        EXPECT_STREQ(m_Module.GetCells()[i]->m_Identifier.c_str(), other.GetCells()[i]->m_Identifier.c_str());
        EXPECT_EQ(m_Module.GetCells()[i]->m_Polygon.size(), other.GetCells()[i]->m_Polygon.size());
    }
    EXPECT_TRUE(m_Module.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, WithoutTheCornerNodeTheProblemIsReportedAndDistrictsStay)
{
    simCaughtReports reports;
    // A module that has not been reset holds no nodes, so the corner that the computation starts
    // from is absent.
    simTerritoryModule bare(nullptr);
    qkVector<simTerritorySegment*> none;
    EXPECT_FALSE(bare.ComputeConnectivity(none));
    EXPECT_TRUE(simCaughtReports::Contains("ComputeConnectivity() problem"));
    EXPECT_TRUE(bare.GetCells().empty());
}

TEST_F(simTerritoryTest, NearestNodeAndSegmentPoint)
{
    struct Case
    {
        P3f m_Point;
        // Zero means that the node distance is not checked. For (30, 40) the nearest corner is the
        // origin, at the square root of 900 + 1600, which is 50.
        float m_NodeDistance;
        P3f m_SegmentPoint;
        // Distance to the nearest point on a segment, not on its endless line: (MAX + 10, MAX +
        // 10) lies past the ends of both edges there, so the answer is the corner itself, about
        // 14.14 away.
        float m_SegmentDistance;
    } cases[] = {
        {P3f(30, 40, 0), 50.0f, P3f(0, 40, 0), 30.0f},
        {P3f(5000, -300, 0), 0.0f, P3f(5000, 0, 0), 300.0f},
        {P3f(MAX + 10, MAX + 10, 0), std::sqrt(200.0f), P3f(MAX, MAX, 0), std::sqrt(200.0f)},
    };
    for (const Case& c : cases)
    {
        P3f position;
        simTerritoryNode* node = nullptr;
        const float d = m_Module.FindNearestNode(c.m_Point, position, node);
        ASSERT_NE(node, nullptr);
        if (c.m_NodeDistance > 0.0f)
        {
            EXPECT_NEAR(d, c.m_NodeDistance, 0.01f);
        }
        simTerritorySegment* segment = nullptr;
        // This call overwrites the position that the node search filled in, so the checks below
        // concern the segment point.
        const float ds = m_Module.FindNearestSegmentPoint(c.m_Point, position, segment);
        ASSERT_NE(segment, nullptr);
        EXPECT_NEAR(ds, c.m_SegmentDistance, 0.01f);
        EXPECT_NEAR(position.x, c.m_SegmentPoint.x, 0.01f);
        EXPECT_NEAR(position.y, c.m_SegmentPoint.y, 0.01f);
    }
    simTerritoryModule bare(nullptr);
    P3f position;
    simTerritoryNode* node = nullptr;
    // With no nodes to search, the result is the starting distance of 1e10 and the node pointer
    // stays null, so a caller can test either.
    EXPECT_EQ(bare.FindNearestNode(P3f(1, 1, 0), position, node), 1e10f);
    EXPECT_EQ(node, nullptr);
}
