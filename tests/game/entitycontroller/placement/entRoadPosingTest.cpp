// Tests of the placement's road, field and bridge rules: snapping, the planned pieces, the road-piece test and
// its crossroads tests, the field outline's tests and the bridge's layout and tests, over fixture networks laid
// through the road edits; one table reaches every code these rules give.
#include "entForest.h"
#include "entForestModule.h"
#include "entForestSelection.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entPosingCarpet.h"
#include "entTestGround.h"
#include "entWorldEdit.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "sgNode.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "srdMeshSegment.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Multiplying degrees by this gives radians, which the cosine and sine calls below take: 20
// degrees become about 0.349.
constexpr float s_Degree = 0.017453292f;

// The corners of an axis-aligned rectangle, counter-clockwise.
std::vector<P2f> RectPoints(float x, float y, float w, float h)
{
    // The first corner is not repeated at the end. Whether the outline counts as closed is told to
    // the placement apart from the points.
    return {P2f(x, y), P2f(x + w, y), P2f(x + w, y + h), P2f(x, y + h)};
}

// The carpets the placement sees, set by each test.
std::vector<entPosingCarpet> s_Carpets;

// Each test gets a fresh ground, road manager and placement, so roads laid in one test are gone in
// the next. A test lays its network with Lay or LayBridge, then either hands pieces straight to
// the road test through Test, or sets the clicked points and the cursor and calls one of the
// placement's handlers. The declaration order of the members matters both for building and for
// tearing down, so keep it when adding one.
class entRoadPosingTest : public ::testing::Test
{
protected:
    entRoadPosingTest()
    {
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        s_Carpets.clear();
        // The lambda captures nothing and reads the file's own list. A carpet is reported when at
        // least one of its corners lies in the asked rectangle, borders included, so a test carpet
        // needs a corner within the area its test looks at.
        entGetInterfaceHooks().m_GetCarpetsInRect = [](float x0, float y0, float x1, float y1,
                                                       qkVector<entPosingCarpet>& out) {
            for (const entPosingCarpet& carpet : s_Carpets)
            {
                bool inside = false;
                for (const P2f& p : carpet.m_Outline)
                    inside = inside || (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1);
                if (inside)
                    out.push_back(carpet);
            }
        };
        // The ground lies at 0, so water at -100 keeps everything dry until a test raises it.
        m_Ground.m_Water = -100.0f;
        m_Posing.m_Mode = entPOSING_ROAD;
        m_Posing.m_bGrid = true;
        // With a clearance of 1000, the decks at 1500 that several tests lay leave room beneath. A
        // test that wants the opposite raises this value, not the deck.
        m_Pattern.m_fBeneathCollisionSpace = 1000.0f;
        m_Bridge.SetName(qkString("test_bridge"));
        m_Bridge.m_BridgePattern = &m_Pattern;
    }
    ~entRoadPosingTest() override
    {
        // Members are destroyed in reverse order, so the prototype and its pattern would go before
        // the road manager. Bridge segments were built with a pointer to that prototype, hence
        // they are cleared while it still exists.
        m_Roads.Clear();
        // The pattern is a member of the fixture and was not allocated for the prototype, so the
        // prototype lets go of it before its own destructor runs.
        m_Bridge.m_BridgePattern = nullptr;
    }

    void Lay(float x0, float y0, float x1, float y1)
    {
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0), P3f(x1, y1, 0)}, false, false, false);
    }
    // Lays a road and makes it a bridge whose deck runs its whole length at the height.
    srdMeshSegment* LayBridge(float x0, float y0, float x1, float y1, float deck)
    {
        Lay(x0, y0, x1, y1);
        // The last entry of the manager's list is taken as the segment just laid.
        srdMeshSegment* segment = m_Roads.GetSegments().back();
        srdRoadSubPiece piece;
        piece.m_Start = P3f(x0, y0, deck);
        piece.m_End = P3f(x1, y1, deck);
        segment->BuildBridge(&m_Bridge, piece, qkVector<int32_t>(), qkVector<P2f>());
        return segment;
    }
    // Replaces the planned pieces and runs only the piece test, without snapping or planning. The
    // result is -1 when the pieces are accepted, else one error code. Clicked points and the
    // cursor are left as they were.
    int32_t Test(const std::vector<PosingRoadPiece>& pieces)
    {
        m_Posing.m_ConnectionPieces.assign(pieces.begin(), pieces.end());
        return m_Posing.TestRoadPieces();
    }
    static PosingRoadPiece Piece(float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        return PosingRoadPiece{P3f(x0, y0, z), P3f(x1, y1, z)};
    }
    // A piece of the length through the point, at the angle.
    static PosingRoadPiece Through(float x, float y, float angle, float half)
    {
        // The last argument is half the length. Through(10000, 0, 30 degrees, 6000) runs from
        // about (4804, -3000) to (15196, 3000), so it is 12000 long with the given point in its
        // middle.
        return Piece(x - half * std::cos(angle), y - half * std::sin(angle), x + half * std::cos(angle),
                     y + half * std::sin(angle));
    }

    // The table is made first, so that the kept entries include it.
    entInterfaceHooks& m_Table = entGetInterfaceHooks();
    // Members are initialised in the order they are declared, so this table too must stay above
    // m_Hooks to be among the kept entries.
    simTerritoryHooks& m_TerritoryTable = simGetTerritoryHooks();
    vhKeptHooks m_Hooks;
    entTestGround m_Ground{192, 0.0f};
    srdRoadManager m_Roads;
    entPosing m_Posing;
    srdRoadBridgePattern m_Pattern;
    proPrototype m_Bridge;
};

TEST_F(entRoadPosingTest, TheFirstRoadIsFreeAndTheNextMustConnect)
{
    // No road exists yet, so there is nothing to connect to and the piece is accepted anywhere.
    EXPECT_EQ(Test({Piece(0, 0, 8000, 0)}), -1);
    Lay(0, 0, 8000, 0);
    EXPECT_EQ(Test({Piece(0, 20000, 8000, 20000)}), entPOSINGERROR_UNCONNECTEDROAD);
    EXPECT_EQ(Test({Piece(8000, 0, 8000, 8000)}), -1) << "from the road's end point";
    // With a building prototype in the interface, or in an unrestricted game, no connection is asked.
    entGetInterfaceHooks().m_HasSelectedBuildingPrototype = [] { return true; };
    // These are the pieces refused above over the same network. Only the hook has changed, so the
    // hook alone lifts the demand for a connection.
    EXPECT_EQ(Test({Piece(0, 20000, 8000, 20000)}), -1);
}

TEST_F(entRoadPosingTest, ACrossedBridgeGivesNoConnection)
{
    // The deck at 1500 clears the 1000 the pattern asks, so the crossing road has room beneath it.
    // It still ends up unconnected, because passing under a deck is not a junction.
    LayBridge(0, 0, 20000, 0, 1500.0f);
    EXPECT_EQ(Test({Piece(10000, -6000, 10000, 6000)}), entPOSINGERROR_UNCONNECTEDROAD);
    // Under a deck lower than the clearance the road has no room.
    m_Pattern.m_fBeneathCollisionSpace = 2000.0f;
    // The road has no connection here either, but the missing room is the code that is reported.
    EXPECT_EQ(Test({Piece(10000, -6000, 10000, 6000)}), entPOSINGERROR_NOROOM);
}

TEST_F(entRoadPosingTest, RoadsMeetAtWideAnglesOrNearlyAlong)
{
    Lay(0, 0, 20000, 0);
    const struct
    {
        float degrees;
        // 150 degrees is 30 degrees measured from the road's other direction, so both count as
        // narrow, and the limit lies somewhere between 30 and 50. The last case is 0.005 radians,
        // about 0.29 degrees: so nearly along the road that it is not treated as a narrow
        // crossing.
        bool narrow;
    } cases[] = {{30.0f, true}, {50.0f, false}, {90.0f, false}, {150.0f, true}, {0.005f / s_Degree, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        // The wide cases only rule out the angle code. Another code may come back for them without
        // failing the test.
        const int32_t code = Test({Through(10000.0f, 0.0f, c.degrees * s_Degree, 6000.0f)});
        if (c.narrow)
            EXPECT_EQ(code, entPOSINGERROR_CROSSROADSANGLE);
        else
            EXPECT_NE(code, entPOSINGERROR_CROSSROADSANGLE);
    }
    // At a road point, the arm nearest the new road's direction decides.
    const float a = 20.0f * s_Degree;
    // The new road leaves the end point (20000, 0) towards about (12482, 2736), which is 20
    // degrees from the existing arm that runs back to the origin. The next check leaves the same
    // point at a right angle and passes.
    EXPECT_EQ(Test({Piece(20000, 0, 20000 - 8000 * std::cos(a), 8000 * std::sin(a))}), entPOSINGERROR_CROSSROADSANGLE);
    EXPECT_EQ(Test({Piece(20000, 0, 20000, 8000)}), -1);
}

TEST_F(entRoadPosingTest, BendsOfThePlannedChain)
{
    const float a = 20.0f * s_Degree;
    const struct
    {
        const char* name;
        std::vector<PosingRoadPiece> pieces;
        // No road is laid, so any angle code comes from the planned pieces themselves. The folding
        // case returns to about (482, 2736), 20 degrees from the first leg. In the last case the
        // second piece also runs back, but starts 100 away from the first one's end, so the two
        // share no joint and no bend is judged.
        int32_t code;
    } cases[] = {
        {"perpendicular legs", {Piece(0, 0, 8000, 0), Piece(8000, 0, 8000, 8000)}, -1},
        {"folding back at 20 degrees",
         {Piece(0, 0, 8000, 0), Piece(8000, 0, 8000 - 8000 * std::cos(a), 8000 * std::sin(a))},
         entPOSINGERROR_CROSSROADSANGLE},
        {"straight on", {Piece(0, 0, 8000, 0), Piece(8000, 0, 16000, 0)}, -1},
        {"pieces apart", {Piece(0, 0, 8000, 0), Piece(8000, 100, 0, 200)}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Test(c.pieces), c.code);
    }
}

TEST_F(entRoadPosingTest, ShortPiecesAndPiecesAlongRoads)
{
    // One step is 2000, so the limit is 1999.975: a length of 1999.9 falls under it, and the full
    // 2000 on the next line passes.
    EXPECT_EQ(Test({Piece(0, 0, 1999.9f, 0)}), entPOSINGERROR_NOROOM) << "under one grid step less 0.025";
    EXPECT_EQ(Test({Piece(0, 0, 2000, 0)}), -1);
    Lay(0, 0, 10000, 0);
    // The piece covers the road from 2000 to 10000 and goes on for another 6000. Lying exactly on
    // the road's axis counts as a connection, while the same piece shifted sideways by 1000 or
    // 3000 is refused below, each time with a different code.
    EXPECT_EQ(Test({Piece(2000, 0, 16000, 0)}), -1) << "along the road, then on from its end";
    EXPECT_EQ(Test({Piece(2000, 3000, 16000, 3000)}), entPOSINGERROR_UNCONNECTEDROAD);
    EXPECT_EQ(Test({Piece(2000, 1000, 16000, 1000)}), entPOSINGERROR_NOROOM) << "beside the road, on it";
    LayBridge(0, 20000, 10000, 20000, 1500.0f);
    EXPECT_EQ(Test({Piece(2000, 20000, 16000, 20000)}), entPOSINGERROR_NOROOM) << "along a bridge";
}

TEST_F(entRoadPosingTest, TheCursorSnapsToTheGridToSegmentsAndBackToTheFirstPoint)
{
    Lay(0, 0, 20000, 20000);
    const struct
    {
        const char* name;
        std::vector<P3f> clicked;
        P3f cursor;
        P3f expected;
        // Tells whether the cursor's click must refer to a segment. Snapping to a road's end point
        // leaves it null, while snapping to a crossing of a grid line and a road sets it.
        bool onSegment;
    } cases[] = {
        {"a grid node", {}, P3f(9100, 3900, 0), P3f(10000, 4000, 0), false},
        {"a grid line crossing the road", {}, P3f(6300, 5700, 0), P3f(6000, 6000, 0), true},
        {"back on the first point", {P3f(4500, 30000, 0)}, P3f(5900, 30000, 0), P3f(4500, 30000, 0), false},
        // Before, the crossing one grid step inside the road took the cursor from the road's own end.
        {"the end of a road", {}, P3f(40400, 20700, 0), P3f(40000, 20000, 0), false},
        {"a crossing nearer than the road's end", {}, P3f(41700, 20300, 0), P3f(42000, 20000, 0), true},
    };
    // The second road lies far from the diagonal one. Its end at (40000, 20000) is about 806 from
    // the cursor (40400, 20700) and wins there. From (41700, 20300) the crossing at (42000, 20000)
    // is about 424 away and the end about 1726, so the crossing wins.
    Lay(40000, 20000, 48000, 20000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In the case with a clicked point, the grid node (6000, 30000) is only 100 from the
        // cursor and the first point 1400, yet the cursor goes back to the first point. That pull
        // is therefore tried ahead of the grid.
        m_Posing.m_Points.assign(c.clicked.begin(), c.clicked.end());
        m_Posing.m_Clicks.clear();
        m_Posing.m_Position = c.cursor;
        m_Posing.SnapRoadPosition();
        EXPECT_FLOAT_EQ(m_Posing.m_Position.x, c.expected.x);
        EXPECT_FLOAT_EQ(m_Posing.m_Position.y, c.expected.y);
        // The cursor's own click follows those of the clicked points, so its index is their
        // number: 0 before the first click, 1 after it. The list was emptied above, so the
        // snapping itself has to fill it up to that index.
        EXPECT_EQ(m_Posing.m_Clicks[c.clicked.size()].m_pSegment != nullptr, c.onSegment);
    }
    // On the first point the handler leaves the placement as it was.
    m_Posing.m_Valid = false;
    // The last case left no clicked point, so the handler has only a cursor. The error is set to a
    // value that would not survive if the handler wrote a result.
    m_Posing.m_Error = 7;
    m_Posing.TestValidPosingRoad();
    EXPECT_FALSE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_Error, 7);
}

TEST_F(entRoadPosingTest, PlannedPiecesFollowTheGrid)
{
    const struct
    {
        const char* name;
        P3f start, end;
        bool grid;
        // With the grid on, the longer axis goes first: from (0, 0) to (8000, 4000) the first leg
        // runs 8000 in x. The Z has both ends off the grid in x, so its long leg needs a grid line
        // of its own. The middle between 1000 and 9000 is 5000, and the leg stands on the grid
        // line at 6000.
        std::vector<float> points; // x, y of each piece's start, then the last end
    } cases[] = {
        {"without the grid, one piece back to the start", P3f(0, 0, 0), P3f(6000, 4000, 0), false, {6000, 4000, 0, 0}},
        {"an L along the first axis first", P3f(0, 0, 0), P3f(8000, 4000, 0), true, {0, 0, 8000, 0, 8000, 4000}},
        {"an L along the second axis first", P3f(0, 0, 0), P3f(4000, 8000, 0), true, {0, 0, 0, 8000, 4000, 8000}},
        {"a straight line", P3f(0, 0, 0), P3f(8000, 0, 0), true, {0, 0, 8000, 0}},
        {"a Z between two points off the grid in x",
         P3f(1000, 0, 0),
         P3f(9000, 8000, 0),
         true,
         {1000, 0, 6000, 0, 6000, 8000, 9000, 8000}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Posing.m_bGrid = c.grid;
        m_Posing.m_Points.assign(1, c.start);
        m_Posing.m_Position = c.end;
        // The pieces of the previous case are still in the list here, so the planning has to
        // replace them and not append to them.
        m_Posing.BuildRoadPieces();
        std::vector<float> points;
        for (const PosingRoadPiece& piece : m_Posing.m_ConnectionPieces)
        {
            points.push_back(piece.m_Start.x);
            points.push_back(piece.m_Start.y);
        }
        if (!m_Posing.m_ConnectionPieces.empty())
        {
            points.push_back(m_Posing.m_ConnectionPieces.back().m_End.x);
            points.push_back(m_Posing.m_ConnectionPieces.back().m_End.y);
        }
        // The floats are compared exactly. This works because every coordinate expected here is a
        // whole number that a float holds without rounding.
        EXPECT_EQ(points, c.points);
    }
}

TEST(entRoadMergeTest, RunsMergeAlongOneDirection)
{
    qkVector<PosingRoadPiece> chain, out;
    chain.push_back(PosingRoadPiece{P3f(0, 0, 0), P3f(1000, 0, 1)});
    chain.push_back(PosingRoadPiece{P3f(1000, 0, 1), P3f(1001, 1, 1)}); // under 2 in x and y: skipped
    // It starts where the first piece ended and keeps its direction, so both become one run from x
    // = 0 to 3000, with the height 2 of this piece's end. The short piece between them does not
    // break the run.
    chain.push_back(PosingRoadPiece{P3f(1000, 0, 1), P3f(3000, 0, 2)});
    chain.push_back(PosingRoadPiece{P3f(3000, 0, 2), P3f(3000, 3000, 3)});
    // Moves only 0.5 in x and y and so makes no piece of its own. Its end still becomes the end of
    // the last run, which is why out[1] ends at y = 3000.5 and the chain's final point is not
    // lost.
    chain.push_back(PosingRoadPiece{P3f(3000, 3000, 3), P3f(3000.5f, 3000.5f, 3)});
    entPosing::MergePieces(chain, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].m_End.x, 3000.0f);
    EXPECT_FLOAT_EQ(out[0].m_End.z, 2.0f) << "the joint keeps the previous piece's end height";
    EXPECT_FLOAT_EQ(out[1].m_Start.x, 3000.0f);
    EXPECT_FLOAT_EQ(out[1].m_End.y, 3000.5f);
}

// The field rules: a fixture field drawn by its clicked points.
class entFieldPosingTest : public entRoadPosingTest
{
protected:
    // Sets up a whole drawing state and runs the field's handler on it. For a closed outline all
    // points are clicked corners and the cursor rests on the first. For an open one the last point
    // becomes the cursor and the others stay clicked. The list must not be empty, since its first
    // or last element is read without a check.
    void Field(const std::vector<P2f>& points, bool closed)
    {
        m_Posing.m_Mode = entPOSING_CARPET;
        m_Posing.m_Points.clear();
        for (const P2f& p : points)
            m_Posing.m_Points.push_back(P3f(p.x, p.y, 0.0f));
        m_Posing.m_PolygonClosed = closed;
        m_Posing.m_Position = closed ? m_Posing.m_Points[0] : m_Posing.m_Points.back();
        if (!closed && points.size() >= 2)
        {
            m_Posing.m_Position = m_Posing.m_Points.back();
            m_Posing.m_Points.pop_back();
        }
        // The results of an earlier call are wiped, so that what a test reads afterwards comes
        // from this call.
        m_Posing.m_Error = -1;
        m_Posing.m_Valid = false;
        m_Posing.m_bSoftError = false;
        m_Posing.TestValidPosingCarpetField();
    }
    static std::vector<P2f> Rect(float x, float y, float w, float h) { return RectPoints(x, y, w, h); }
};

TEST_F(entFieldPosingTest, OutlinesAndTheirCodes)
{
    // At 0.05 radians, just under 3 degrees, the third corner lies at about (19975, 999.6) and the
    // outline is a long thin wedge.
    const float a = 0.05f;
    const std::vector<P2f> sliver = {P2f(0, 0), P2f(20000, 0), P2f(20000 * std::cos(a), 20000 * std::sin(a))};
    const struct
    {
        const char* name;
        std::vector<P2f> points;
        bool closed;
        int32_t code;
        // A soft error leaves an open outline valid, so drawing can go on, but makes a closed one
        // invalid. The bow tie's error is not soft. Areas count 100 units to the metre: 1000 by
        // 990 units are 99 square metres, and 8001 by 10000 are 8001.
        bool soft, valid;
    } cases[] = {
        {"a sliver, open",
         {sliver[0], sliver[1], sliver[2], sliver[0]},
         false,
         entPOSINGERROR_FIELDACUTEANGLE,
         true,
         true},
        {"a sliver, closed", sliver, true, entPOSINGERROR_FIELDACUTEANGLE, true, false},
        {"a bow tie",
         {P2f(0, 0), P2f(10000, 10000), P2f(10000, 0), P2f(0, 10000)},
         true,
         entPOSINGERROR_FIELDSELFINTERSECTION,
         false,
         false},
        {"99 square metres", Rect(0, 0, 1000, 990), true, entPOSINGERROR_FIELDTOOSMALL, true, false},
        {"8001 square metres", Rect(0, 0, 8001, 10000), true, entPOSINGERROR_FIELDTOOBIG, true, false},
        {"a good field", Rect(0, 0, 5000, 5000), true, -1, false, true},
        {"a field still open, too small", Rect(0, 0, 100, 100), false, entPOSINGERROR_FIELDTOOSMALL, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Field(c.points, c.closed);
        EXPECT_EQ(m_Posing.m_Error, c.code);
        EXPECT_EQ(m_Posing.m_bSoftError, c.soft);
        EXPECT_EQ(m_Posing.m_Valid, c.valid);
    }
}

TEST_F(entFieldPosingTest, ASharpBowTieReportsTheAngle)
{
    // The outline's signed area is zero, because its two halves wind in opposite directions and
    // cancel out. With a minimum of 0 the size rule has nothing to object to, which leaves the
    // angle and the crossing edges to compete. The corner at (10000, 0) measures about 2.9
    // degrees, and that angle is what gets reported.
    m_Posing.m_Params.m_MinManualCarpetFieldArea = 0.0f;
    Field({P2f(0, 0), P2f(10000, 0), P2f(0, 500), P2f(10000, 400)}, true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_FIELDACUTEANGLE);
    EXPECT_TRUE(m_Posing.m_bSoftError);
}

TEST_F(entFieldPosingTest, WaterUnderAnEdge)
{
    m_Ground.m_Water = 50.0f;
    const struct
    {
        const char* name;
        // The ground is 100 high and drops to 0 between dipFrom and dipTo, which is 50 under the
        // water. Only points along the segment are sampled: one falls between 1190 and 1210, none
        // between 1000 and 1100, and one in the last 10 units before the end at 1500. The dry case
        // puts its dip at -1, outside the segment.
        float dipFrom, dipTo, length;
        bool dry;
    } cases[] = {{"a dip at a sampling point", 1190.0f, 1210.0f, 2000.0f, false},
                 {"a dip between sampling points", 1000.0f, 1100.0f, 2000.0f, true},
                 {"a dip at the end", 1490.0f, 1600.0f, 1500.0f, false},
                 {"dry ground", -1.0f, -1.0f, 2000.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case is captured by value, because the ground keeps this function after the loop has
        // moved on.
        m_Ground.m_Shape = [c](float x, float) { return x >= c.dipFrom && x <= c.dipTo ? 0.0f : 100.0f; };
        EXPECT_EQ(m_Posing.IsSegmentDry(P2f(0, 0), P2f(1, 0), 0.0f, c.length), c.dry);
    }
    // The dip is a strip across all y, so the field's two edges along x both pass through it, and
    // the handler must report what the segment test found.
    m_Ground.m_Shape = [](float x, float) { return x >= 1190.0f && x <= 1210.0f ? 0.0f : 100.0f; };
    Field(Rect(0, 0, 5000, 5000), true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_INVALIDTERRAINTYPE);
}

TEST_F(entFieldPosingTest, RoadsCarpetsAndBridgesBesideAField)
{
    Lay(0, 20000, 10000, 20000);
    Field(Rect(2000, 19000, 4000, 4000), true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
    // Under a bridge's deck, away from its ends, a field has room.
    LayBridge(20000, 20000, 40000, 20000, 1500.0f);
    // The deck at 1500 clears the 1000 asked beneath, and the field from x = 28000 to 32000 lies
    // well inside the bridge's 20000 to 40000. The field tested next spans x = 19000 to 23000 and
    // so covers the bridge's end at 20000.
    Field(Rect(28000, 19000, 4000, 4000), true);
    EXPECT_EQ(m_Posing.m_Error, -1);
    EXPECT_TRUE(m_Posing.m_Valid);
    Field(Rect(19000, 19000, 4000, 4000), true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM) << "over the bridge's end";
    entPosingCarpet carpet;
    carpet.m_Kind = 1;
    for (const P2f& p : Rect(50000, 50000, 3000, 3000))
        carpet.m_Outline.push_back(p);
    s_Carpets.push_back(carpet);
    // The two squares overlap by 1000 on each side. The carpet's corner (53000, 53000) lies inside
    // the field, which is also what makes the fixture's hook report the carpet.
    Field(Rect(52000, 52000, 3000, 3000), true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
}

TEST_F(entFieldPosingTest, OneClickTestsItsEdgeAndNoneIsAlwaysValid)
{
    Lay(0, 20000, 10000, 20000);
    m_Posing.m_Mode = entPOSING_CARPET;
    m_Posing.m_Points.clear();
    // Set to false first, so that a true afterwards can only come from the handler.
    m_Posing.m_Valid = false;
    m_Posing.TestValidPosingCarpetField();
    EXPECT_TRUE(m_Posing.m_Valid);
    m_Posing.m_Points.assign(1, P3f(5000, 15000, 0));
    // The edge from the single click to the cursor crosses the road at y = 20000.
    m_Posing.m_Position = P3f(5000, 25000, 0);
    m_Posing.TestValidPosingCarpetField();
    EXPECT_FALSE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
    // Neither the flag nor the error is reset here. The handler has to make the placement valid
    // again by itself once the cursor stops 3000 short of the road.
    m_Posing.m_Position = P3f(5000, 17000, 0);
    m_Posing.TestValidPosingCarpetField();
    EXPECT_TRUE(m_Posing.m_Valid);
}

TEST_F(entFieldPosingTest, TheLongestSharedBorderChoosesTheNeighbour)
{
    // Makes a click that touches up to two neighbours, where -1 marks a free slot.
    auto click = [](float x, float y, int32_t a, int32_t b) {
        entPosingClick c;
        c.m_Position = P3f(x, y, 0);
        c.m_Neighbours[0] = a;
        c.m_Neighbours[1] = b;
        return c;
    };
    const struct
    {
        const char* name;
        std::vector<entPosingClick> clicks;
        // A border is shared when both clicks of an edge name the same neighbour, in either slot.
        // In the second case 4 is named at both ends of the first edge, 1000 long, and 7 at both
        // ends of the next, 3000 long, so 7 wins. Without any shared border the answer is 0, not
        // -1.
        int32_t id;
    } cases[] = {
        {"none", {click(0, 0, -1, -1), click(10, 0, -1, -1)}, 0},
        {"the longer border",
         {click(0, 0, 4, -1), click(1000, 0, 7, 4), click(1000, 3000, 7, -1), click(0, 3000, -1, -1)},
         7},
        {"the first of equals", {click(0, 0, 5, -1), click(1000, 0, 6, 5), click(2000, 0, 6, -1)}, 5},
        {"the second id when the first is none", {click(0, 0, -1, 9), click(500, 0, 9, -1)}, 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Posing.m_Clicks.assign(c.clicks.begin(), c.clicks.end());
        EXPECT_EQ(m_Posing.GetDominantNeighbourId(), c.id);
    }
}

// The bridge rules: a bridge prototype with the default pattern (begin and deck parts of 2000, no pier
// footprints), banks clicked on flat ground.
class entBridgePosingTest : public entRoadPosingTest
{
protected:
    // Runs after the base constructor and replaces its road mode and its clearance of 1000. With
    // the altitude minima and the clearance at 0, a bridge over flat ground is accepted, and each
    // test then brings in the one limit it is about.
    entBridgePosingTest()
    {
        m_Posing.m_Mode = entPOSING_BRIDGE;
        m_Posing.m_Prototype = &m_Bridge;
        m_Pattern.m_fMinAltitude = 0.0f;
        m_Pattern.m_fMinAltitudeBegin = 0.0f;
        m_Pattern.m_fBeneathCollisionSpace = 0.0f;
    }
    // The first bank is the single clicked point and the second is the cursor. The error and the
    // flag are reset before the handler runs, so both can be read afterwards as its result.
    void Place(const P3f& s, const P3f& e)
    {
        m_Posing.m_Points.assign(1, s);
        m_Posing.m_Position = e;
        m_Posing.m_Error = -1;
        m_Posing.m_Valid = false;
        m_Posing.TestValidPosingBridge();
    }
};

TEST_F(entBridgePosingTest, TheSecondBankIsHeldWithinThePatternsLimits)
{
    const struct
    {
        const char* name;
        P3f s, e;
        // The limits can be read from the cases: the shortest span is 18000 - 10000 = 8000, the
        // longest 24000. Banks 0.5 apart give no usable direction, so the small move along x
        // supplies one, and the span is then stretched along it to 8000.
        float x;
    } cases[] = {{"a second bank on the first moves 5 in x, then to the shortest span", P3f(10000, 10000, 0),
                  P3f(10000.5f, 10000, 0), 18000.0f},
                 {"a span beyond the longest is cut", P3f(0, 10000, 0), P3f(50000, 10000, 0), 24000.0f},
                 {"a span within the limits stays", P3f(0, 10000, 0), P3f(12000, 10000, 0), 12000.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Posing.m_Points.assign(1, c.s);
        m_Posing.m_Position = c.e;
        m_Posing.SnapBridgePosition();
        EXPECT_FLOAT_EQ(m_Posing.m_Position.x, c.x);
        EXPECT_FLOAT_EQ(m_Posing.m_Position.y, 10000.0f);
    }
}

TEST_F(entBridgePosingTest, TheLayoutPlansThreePiecesOrOneWithCode24)
{
    ASSERT_TRUE([&] {
        m_Posing.m_Points.assign(1, P3f(0, 10000, 0));
        m_Posing.m_Position = P3f(13000, 10000, 100);
        // The layout is called on its own here, without the handler's tests, and returns whether
        // the pieces could be planned.
        return m_Posing.LayoutBridge();
    }());
    ASSERT_EQ(m_Posing.m_ConnectionPieces.size(), 3u);
    const PosingRoadPiece& deck = m_Posing.m_ConnectionPieces[1];
    // The banks are at 0 and 100 and the pattern's deck height is 500, so the deck lies at 100 +
    // 500 = 600. The sum of its two x values is twice its middle, 6500, whatever its length.
    EXPECT_FLOAT_EQ(deck.m_Start.z, 600.0f) << "the higher bank plus the deck height";
    EXPECT_FLOAT_EQ(deck.m_Start.x + deck.m_End.x, 13000.0f) << "centred between the banks";
    // A begin part of a million units cannot fit into a span of 13000. The layout then falls back
    // to a single piece, and the three of the earlier layout must be gone.
    m_Pattern.GetPart(0).m_fLength = 1.0e6f;
    Place(P3f(0, 10000, 0), P3f(13000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_BRIDGETOOSHORT);
    EXPECT_EQ(m_Posing.m_ConnectionPieces.size(), 1u);
    EXPECT_FALSE(m_Posing.m_Valid);
}

TEST_F(entBridgePosingTest, BanksDeckAndWhatLiesBelow)
{
    Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, -1);
    EXPECT_TRUE(m_Posing.m_Valid);
    // A bank in the water: the bank is raised to it, but the ground inside the span must be dry.
    m_Ground.m_Water = 50.0f;
    // The ground is 100 high up to x = 1500 and 0 beyond it, which is 50 below the water. The
    // second bank is given at 50, the water's own height.
    m_Ground.m_Shape = [](float x, float) { return x > 1500.0f ? 0.0f : 100.0f; };
    Place(P3f(0, 10000, 100), P3f(14000, 10000, 50));
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_INVALIDTERRAINTYPE);
    m_Ground.m_Water = -100.0f;
    m_Ground.m_Shape = [](float, float) { return 0.0f; };
    // A road beneath: room only when the deck clears the pattern's clearance beneath.
    Lay(7000, 0, 7000, 20000);
    m_Pattern.m_fBeneathCollisionSpace = 1000.0f;
    Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
    // The road lies at 0, so a deck at 500 leaves less than the 1000 asked. A deck at 1000 leaves
    // exactly that much and is accepted: only less than the clearance is refused.
    m_Pattern.m_fDeckHeight = 1000.0f;
    Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, -1);
}

TEST_F(entBridgePosingTest, CrossingAHigherBridge)
{
    // The higher bridge's deck at 3000, its clearance beneath 1000; this one's deck at 500, clearance above
    // 2000: 3000 − (500 + 2000) = 500 is below 1000.
    LayBridge(7000, 0, 7000, 20000, 3000.0f);
    // Both bridges use the same pattern, so a change made here applies to the laid one and to the
    // planned one alike.
    m_Pattern.m_fBeneathCollisionSpace = 1000.0f;
    m_Pattern.m_fAboveCollisionSpace = 2000.0f;
    Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
    // Now 3000 - (500 + 1000) = 1500, which is no longer below the lowered clearance of 500, so
    // the crossing is accepted.
    m_Pattern.m_fAboveCollisionSpace = 1000.0f;
    m_Pattern.m_fBeneathCollisionSpace = 500.0f;
    Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
    EXPECT_EQ(m_Posing.m_Error, -1);
}

// Every code these rules give, reached once: a table of pieces (or a field, or a bridge) and its code.
TEST_F(entBridgePosingTest, EveryCodeOnce)
{
    const float a = 30.0f * s_Degree;
    // The territory of the two cases that need one: the map split at x = 4000, the player owning the west.
    std::unique_ptr<simTerritoryModule> territory;
    // The map hook is set before the module is made and reset. The extent matches the dividing
    // line: 200 steps of 800 make 160000, the y at which the line ends.
    const auto split = [&territory](bool blocked) {
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = 201;
            y = 201;
            size = 800.0f;
            return true;
        };
        territory = std::make_unique<simTerritoryModule>(nullptr);
        territory->Reset();
        territory->AddSegment(P3f(4000, 0, 0), P3f(4000, 160000, 0));
        // The cell holding (1000, 5000) is the western one and goes to the player. The other stays
        // unowned, and its blocked flag decides which of the two territory codes a placement there
        // gets.
        for (simTerritoryCell* cell : territory->GetCells())
        {
            if (cell->ContainsPoint(1000, 5000))
            {
                // Ownership is recorded on both sides, in the cell and in the territory's own
                // list, so that the two agree.
                cell->SetOwner(territory->GetPlayerTerritory());
                territory->GetPlayerTerritory()->AddCell(cell);
            }
            else
                cell->m_Blocked = blocked ? 1 : 0;
        }
    };
    const struct
    {
        const char* name;
        int kind; // 0 road pieces, 1 field, 2 bridge
        // May be empty; it is checked before it is called. It runs after the common reset, so
        // whatever it changes holds for its own case.
        std::function<void()> setUp;
        std::vector<PosingRoadPiece> pieces;
        std::vector<P2f> field;
        // Some values worked out: the cliff rises 1 for each unit of x, a slope of 45 degrees.
        // Fields of 9000 and 900 units a side have 8100 and 81 square metres. The road along y =
        // 5000 leaves the player's cell at x = 4000.
        int32_t code;
    } cases[] = {
        {"1 a road under water",
         0,
         [this] { m_Ground.m_Water = 50.0f; },
         {Piece(0, 0, 8000, 0)},
         {},
         entPOSINGERROR_INVALIDTERRAINTYPE},
        {"2 a road up a cliff",
         0,
         [this] { m_Ground.m_Shape = [](float x, float) { return x; }; },
         {Piece(0, 0, 8000, 0)},
         {},
         entPOSINGERROR_SLOPETOOHIGH},
        {"3 a piece too short", 0, nullptr, {Piece(0, 0, 1000, 0)}, {}, entPOSINGERROR_NOROOM},
        {"9 a deck too high", 2, [this] { m_Pattern.m_fMaxAltitude = 100.0f; }, {}, {}, entPOSINGERROR_BRIDGETOOHIGH},
        {"10 a field too big", 1, nullptr, {}, RectPoints(0, 0, 9000, 9000), entPOSINGERROR_FIELDTOOBIG},
        {"11 a field too small", 1, nullptr, {}, RectPoints(0, 0, 900, 900), entPOSINGERROR_FIELDTOOSMALL},
        {"12 a sliver field",
         1,
         nullptr,
         {},
         {P2f(0, 0), P2f(20000, 0), P2f(19975, 999.6f)},
         entPOSINGERROR_FIELDACUTEANGLE},
        {"13 a bow tie",
         1,
         nullptr,
         {},
         {P2f(0, 0), P2f(10000, 10000), P2f(10000, 0), P2f(0, 10000)},
         entPOSINGERROR_FIELDSELFINTERSECTION},
        {"20 an unconnected road",
         0,
         [this] { Lay(0, 0, 8000, 0); },
         {Piece(0, 20000, 8000, 20000)},
         {},
         entPOSINGERROR_UNCONNECTEDROAD},
        {"24 a bridge too short",
         2,
         [this] { m_Pattern.GetPart(0).m_fLength = 1.0e6f; },
         {},
         {},
         entPOSINGERROR_BRIDGETOOSHORT},
        {"35 a road into a cell not bought",
         0,
         [&split] { split(false); },
         {Piece(0, 5000, 8000, 5000)},
         {},
         entPOSINGERROR_DISTRICTBUYFIRST},
        {"36 a field in a restricted cell",
         1,
         [&split] { split(true); },
         {},
         RectPoints(5000, 5000, 3000, 3000),
         entPOSINGERROR_DISTRICTRESTRICTEDZONE},
        {"40 a narrow crossing",
         0,
         [this] { Lay(0, 0, 20000, 0); },
         {Through(10000, 0, a, 6000)},
         {},
         entPOSINGERROR_CROSSROADSANGLE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each starts by undoing what earlier ones changed.
        // Without this the maximum altitude of 100 from the case of the high deck would still hold
        // for the later bridge, whose deck is meant to be at 500. A case that changes another
        // setting needs a line here too.
        m_Roads.Clear();
        m_Ground.m_Water = -100.0f;
        m_Ground.m_Shape = [](float, float) { return 0.0f; };
        m_Pattern.GetPart(0).m_fLength = 2000.0f;
        m_Pattern.m_fMaxAltitude = 10000.0f;
        m_Pattern.m_fMinAltitude = 0.0f;
        m_Pattern.m_fMinAltitudeBegin = 0.0f;
        if (c.setUp)
            c.setUp();
        if (c.kind == 0)
        {
            m_Posing.m_Mode = entPOSING_ROAD;
            // The piece test returns its code directly, while the field and bridge handlers leave
            // theirs in m_Error.
            EXPECT_EQ(Test(c.pieces), c.code);
        }
        else if (c.kind == 1)
        {
            m_Posing.m_Mode = entPOSING_CARPET;
            m_Posing.m_Points.clear();
            for (const P2f& p : c.field)
                m_Posing.m_Points.push_back(P3f(p.x, p.y, 0));
            m_Posing.m_PolygonClosed = true;
            m_Posing.m_Error = -1;
            m_Posing.TestValidPosingCarpetField();
            EXPECT_EQ(m_Posing.m_Error, c.code);
        }
        else
        {
            m_Posing.m_Mode = entPOSING_BRIDGE;
            Place(P3f(0, 10000, 0), P3f(14000, 10000, 0));
            EXPECT_EQ(m_Posing.m_Error, c.code);
        }
        // Drops the territory after the case that made it, so the crossing case at the end of the
        // table runs without one.
        territory.reset();
    }
}

// The trees along a planned road are priced, not removed; the road's edit removes them.
TEST_F(entRoadPosingTest, TreesAlongARoadArePricedAndEachTestPricesAfresh)
{
    entForestModule forests(nullptr);
    forests.Reset();
    proPrototype oak;
    oak.m_DestructionCost = 12.0f;
    // The first two trees stand 100 beside the road planned from x = 0 to 8000. The third is far
    // beyond its end and falls into another forest, so the forest looked at below counts two
    // trees.
    for (float x : {4000.0f, 5000.0f, 30000.0f})
    {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetLocalPosition(x, 100.0f, 0.0f);
        forests.GetForestAt(P2f(x, 100))->AddPart(node, &oak);
    }
    entForest* forest = forests.GetForestAt(P2f(4000, 100));
    m_Posing.m_Points.assign(1, P3f(0, 0, 0));
    m_Posing.m_Position = P3f(8000, 0, 0);
    // The second pass runs on the marks left by the first. The entries must still number two and
    // not four, and the trees must all still stand.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        m_Posing.TestValidPosingRoad();
        EXPECT_TRUE(m_Posing.m_Valid);
        ASSERT_EQ(m_Posing.m_DestroyedEntries.size(), 2u);
        EXPECT_FLOAT_EQ(m_Posing.m_DestroyedEntries[1].m_Cost, 12.0f);
        EXPECT_EQ(forest->GetTreeCount(), 2u);
    }
    // This is the removal itself, which returns how many trees it took. The planning before it
    // only marked them.
    EXPECT_EQ(forests.ClearTreesAlongSegment(P3f(0, 0, 0), P3f(8000, 0, 0), 1800.0f), 2u);
    EXPECT_EQ(forest->GetTreeCount(), 0u);
    // The placement belongs to the fixture and outlives the forests deleted below, so its pointers
    // to them are dropped first.
    m_Posing.m_DestroyedForests.clear();
    qkVector<entForest*> all;
    forests.CollectForests(0.0f, 0.0f, 1.0e9f, 1.0e9f, all);
    // The forests made through GetForestAt are deleted here by hand. The loop walks a list of its
    // own, not one held by the module.
    for (entForest* made : all)
        qkDELETE(made);
}

// A field's test prices the trees of its outline and removes none; the field's edit finds the trees inside its
// own polygon afresh and clears those only, whatever an earlier preview marked.
TEST_F(entRoadPosingTest, TreesInAFieldArePricedByItsTestAndClearedByItsEdit)
{
    entForestModule forests(nullptr);
    forests.Reset();
    proPrototype oak;
    oak.m_DestructionCost = 12.0f;
    // Two trees inside the field, one outside it in the same forest cell.
    for (const P2f& at : {P2f(3000, 3000), P2f(4000, 4000), P2f(5500, 3000)})
    {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetLocalPosition(at.x, at.y, 0.0f);
        forests.GetForestAt(at)->AddPart(node, &oak);
    }
    entForest* forest = forests.GetForestAt(P2f(3000, 3000));
    ASSERT_EQ(forest->GetTreeCount(), 3u);
    // The preview of a wider outline marks all three and removes none.
    m_Posing.m_Mode = entPOSING_CARPET;
    m_Posing.m_Points.clear();
    // The outline spans 2000 to 6000 both ways, so it takes in the tree at x = 5500 as well.
    for (const P2f& p : RectPoints(2000, 2000, 4000, 4000))
        m_Posing.m_Points.push_back(P3f(p.x, p.y, 0));
    m_Posing.m_PolygonClosed = true;
    m_Posing.TestValidPosingCarpetField();
    ASSERT_EQ(m_Posing.m_DestroyedEntries.size(), 3u);
    EXPECT_FLOAT_EQ(m_Posing.m_DestroyedEntries[0].m_Cost, 12.0f);
    EXPECT_EQ(forest->GetTreeCount(), 3u);

    // The field laid is smaller: its edit clears the two trees inside it and keeps the marked one outside.
    const std::vector<P2f> square = RectPoints(2000, 2000, 2500, 2500);
    // Spans only 2000 to 4500, so the trees at (3000, 3000) and (4000, 4000) are inside and the
    // one at x = 5500, which the preview marked, is outside.
    const qkVector<P2f> field(square.begin(), square.end());
    ASSERT_TRUE(entWorldEdit::LayCarpet(0, field, 0.0f, qkString(), -1, 0.0f, false, 0.0f));
    ASSERT_EQ(forest->GetTreeCount(), 1u);
    EXPECT_FLOAT_EQ(forest->GetTreePosition(0).x, 5500.0f);
    // The edit must also leave no selection behind, although the preview had marked three trees.
    EXPECT_TRUE(forest->GetSelection().m_Indices.empty());
    // A field over no tree clears nothing.
    EXPECT_EQ(forests.ClearTreesInPolygon(field), 0u);
    EXPECT_EQ(forest->GetTreeCount(), 1u);

    // As in the test above, the placement must forget the forests before they are deleted.
    m_Posing.m_DestroyedForests.clear();
    qkVector<entForest*> all;
    forests.CollectForests(0.0f, 0.0f, 1.0e9f, 1.0e9f, all);
    for (entForest* made : all)
        qkDELETE(made);
}

} // namespace
