// Tests of the road network's edits: overlaps with existing roads, crossings and splits, bridges, merges,
// retyping and deleting, the piece analysis, and the same network built from the same pieces in two processes.
#include "srdRoadManager.h"

#include "qkINI.h"
#include "simMapManagerModule.h"
#include "simTrafficCrossroad.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadDraw.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int s_Changed = 0;
int s_Offered = 0;

class srdRoadEditTest : public ::testing::Test
{
protected:
    srdRoadEditTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 0.0f; })
    {
        s_Changed = 0;
        s_Offered = 0;
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        // After the manager's start, which fills the citizens' entry with the real citizen manager.
        srdGetRoadHooks().m_SegmentChanged = [](srdMeshSegment*, bool) { ++s_Changed; };
        srdGetRoadHooks().m_OfferSegment = [](srdMeshSegment*) { ++s_Offered; };
    }

    void Lay(float x0, float y0, float x1, float y1, int32_t type = 0, bool extend = false)
    {
        m_Roads.SetCurrentRoadType(type);
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0), P3f(x1, y1, 0)}, extend, false, false);
    }

    // The segments as "x0,y0-x1,y1:type" in list order.
    std::string Segments() const
    {
        std::string text;
        for (const srdMeshSegment* s : m_Roads.GetSegments())
        {
            char line[128];
            std::snprintf(line, sizeof line, "%g,%g-%g,%g:%d ", double(s->GetStart()->GetPosition().x),
                          double(s->GetStart()->GetPosition().y), double(s->GetEnd()->GetPosition().x),
                          double(s->GetEnd()->GetPosition().y), int(s->GetType()));
            text += line;
        }
        return text;
    }

    // Every invariant of the network after an edit.
    void ExpectSound() const
    {
        for (const srdMeshSegment* s : m_Roads.GetSegments())
        {
            EXPECT_NE(s->GetStart(), s->GetEnd());
            EXPECT_GE(s->GetStart()->IndexOf(s), 0);
            EXPECT_GE(s->GetEnd()->IndexOf(s), 0);
        }
        for (const srdRoadMeshPoint* p : m_Roads.GetPoints())
        {
            EXPECT_FALSE(p->HasNoSegment());
            for (const srdMeshSegment* s : p->GetSegments())
                EXPECT_TRUE(s->GetStart() == p || s->GetEnd() == p);
        }
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    srdRoadManager m_Roads;
};

TEST_F(srdRoadEditTest, LayingOverARoadOfTheSameTypeChangesNothingAndAnotherTypeRetypesTheOverlapOnly)
{
    Lay(0, 0, 10000, 0, 1);
    const std::string before = Segments();
    Lay(2000, 0, 6000, 0, 1);
    EXPECT_EQ(Segments(), before);
    EXPECT_EQ(m_Roads.GetTouched().size(), 2u);

    Lay(2000, 0, 6000, 0, 3);
    // The old segment keeps the part after the overlap; the parts before it and the overlap are new.
    EXPECT_EQ(Segments(), "6000,0-10000,0:1 0,0-2000,0:1 2000,0-6000,0:3 ");
    ExpectSound();
}

TEST_F(srdRoadEditTest, ARoadBeyondBothEndsOfACollinearOneLaysBothRemainders)
{
    Lay(4000, 0, 6000, 0, 0);
    Lay(0, 0, 10000, 0, 0);
    // The remainders join the old road, and the straight points are merged away: one road of type 0 (the
    // second remainder runs from the piece's end, so the merged road does too).
    EXPECT_EQ(Segments(), "10000,0-0,0:0 ");
    // Of another type: the new ends and the retyped middle are of one type again and merge into one road.
    Lay(-4000, 0, 14000, 0, 2);
    EXPECT_EQ(Segments(), "14000,0--4000,0:2 ");
    ExpectSound();
}

TEST_F(srdRoadEditTest, ACrossingOfTwoRoadsSplitsBothAndCutsTheNewRoadThreeTimes)
{
    Lay(3000, -5000, 3000, 5000);
    Lay(7000, -5000, 7000, 5000);
    s_Changed = 0;
    Lay(0, 0, 10000, 0);
    EXPECT_EQ(m_Roads.GetPoints().size(), 8u);
    EXPECT_EQ(m_Roads.GetSegments().size(), 7u);
    EXPECT_EQ(Segments(), "3000,-5000-3000,0:0 7000,-5000-7000,0:0 3000,0-3000,5000:0 7000,0-7000,5000:0 "
                          "0,0-3000,0:0 3000,0-7000,0:0 7000,0-10000,0:0 ");
    EXPECT_EQ(s_Changed, 2); // the two crossed segments
    EXPECT_GE(s_Offered, 3);
    ExpectSound();
}

TEST_F(srdRoadEditTest, ACrossingNearTheNewRoadsEndJoinsThroughTheSplitOnly)
{
    Lay(10010, -5000, 10010, 5000);
    // t of the crossing is about 0.999: the new road is not cut there, its end joins the split point.
    Lay(0, 0, 10015, 0);
    EXPECT_EQ(m_Roads.GetSegments().size(), 3u);
    EXPECT_EQ(m_Roads.GetPoints().size(), 4u);
    ExpectSound();
}

TEST_F(srdRoadEditTest, ACrossingWithinTheToleranceOfACrossedEndDoesNotSplitIt)
{
    Lay(5000, 0, 5000, 5000);
    // Crosses the first road 5 units from its start.
    Lay(0, 5, 10000, 5);
    EXPECT_EQ(m_Roads.GetSegments().size(), 3u);
    const srdMeshSegment* first = m_Roads.GetSegments()[0];
    EXPECT_EQ(first->GetStart()->GetPosition().y, 0.0f);
    EXPECT_EQ(first->GetEnd()->GetPosition().y, 5000.0f);
    ExpectSound();
}

TEST_F(srdRoadEditTest, ARoadEndingOnAnotherWithTheExtensionSplitsIt)
{
    Lay(0, 0, 10000, 0);
    Lay(5000, 5000, 5000, 0, 0, true);
    EXPECT_EQ(m_Roads.GetSegments().size(), 3u);
    const srdRoadMeshPoint* join = m_Roads.FindPointNear(P3f(5000, 0, 0));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->GetSegmentCount(), 3);
    ExpectSound();
}

TEST_F(srdRoadEditTest, CollinearRoadsMergeUnlessATypeOrABridgeStandsBetween)
{
    const struct
    {
        const char* name;
        int32_t secondType;
        bool bridge;
        size_t segments;
    } cases[] = {
        {"same type", 0, false, 1},
        {"other type", 2, false, 2},
        {"bridge", 0, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdRoadManager roads;
        roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(5000, 0, 0)}, false, false, false);
        roads.SetCurrentRoadType(c.secondType);
        if (c.bridge)
        {
            srdRoadSubPiece deck;
            deck.m_Start = P3f(5000, 0, 500);
            deck.m_End = P3f(10000, 0, 500);
            roads.AddBridge(deck, qkVector<int32_t>{0, 0}, qkVector<P2f>{});
        }
        else
            roads.AddStraightRoad(PosingRoadPiece{P3f(5000, 0, 0), P3f(10000, 0, 0)}, false, false, false);
        EXPECT_EQ(roads.GetSegments().size(), c.segments);
        EXPECT_EQ(roads.GetPoints().size(), c.segments + 1);
    }
}

TEST_F(srdRoadEditTest, RemovingTheOnlySegmentRemovesItsPointsAndRetypingChangesItsType)
{
    Lay(0, 0, 10000, 3000);
    srdMeshSegment* only = m_Roads.GetSegments()[0];
    m_Roads.RetypeSegment(only, 2);
    ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_EQ(m_Roads.GetSegments()[0]->GetType(), 2);
    EXPECT_EQ(m_Roads.GetCurrentRoadType(), 0);

    // Nothing selected: nothing happens.
    m_Roads.RemoveCurrentSegment();
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    ASSERT_TRUE(m_Roads.SelectSegmentAt(P2f(5000.0f, 1500.0f)));
    m_Roads.RemoveCurrentSegment();
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_TRUE(m_Roads.GetPoints().empty());
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
    for (int32_t i = 0; i < m_Roads.GetRoadDraw()->GetCellCount(); ++i)
    {
        EXPECT_TRUE(m_Roads.GetRoadDraw()->GetCell(i)->m_PrimarySegments.empty());
        EXPECT_TRUE(m_Roads.GetRoadDraw()->GetCell(i)->m_Points.empty());
    }
}

TEST_F(srdRoadEditTest, TheMapManagerForgetsTheSubjectSegmentWhenItGoesAndKeepsAnother)
{
    Lay(0, 0, 10000, 0);
    Lay(0, 20000, 10000, 20000);
    Lay(0, 40000, 10000, 40000);
    ASSERT_EQ(m_Roads.GetSegments().size(), 3u);
    {
        simMapManagerModule maps(nullptr);
        srdMeshSegment* first = m_Roads.GetSegments()[0];
        // Another segment going leaves the subject alone.
        maps.SetSubjectRoadSegment(first);
        ASSERT_TRUE(m_Roads.SelectSegmentAt(P2f(5000.0f, 20000.0f)));
        m_Roads.RemoveCurrentSegment();
        ASSERT_EQ(m_Roads.GetSegments().size(), 2u);
        EXPECT_EQ(maps.GetSubjectRoadSegment(), first);
        // The subject's own segment going: the formulas read no deleted segment.
        ASSERT_TRUE(m_Roads.SelectSegmentAt(P2f(5000.0f, 0.0f)));
        m_Roads.RemoveCurrentSegment();
        ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
        EXPECT_EQ(maps.GetSubjectRoadSegment(), nullptr);
    }
    // Without a map manager a segment goes all the same.
    ASSERT_TRUE(m_Roads.SelectSegmentAt(P2f(5000.0f, 40000.0f)));
    m_Roads.RemoveCurrentSegment();
    EXPECT_TRUE(m_Roads.GetSegments().empty());
}

TEST_F(srdRoadEditTest, TheQueriesSeeEveryEditAtOnce)
{
    // Each query after each edit answers with the network as it now is, never with a segment that went.
    Lay(0, 0, 5000, 0);
    srdMeshSegment* found = nullptr;
    P3f at;
    m_Roads.GetNearestSegment(found, at, P3f(2500, 10, 0), false);
    ASSERT_EQ(found, m_Roads.GetSegments()[0]);
    Lay(5000, 0, 10000, 0); // merged into one road from 0 to 10000
    ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_EQ(m_Roads.GetNearestSegment(found, at, P3f(9000, 100, 0), false), 100.0f);
    EXPECT_EQ(found, m_Roads.GetSegments()[0]);
    EXPECT_EQ(m_Roads.GetSegmentsInRect(7000, -10, 8000, 10).size(), 1u);
    EXPECT_EQ(m_Roads.GetSegmentAt(P2f(8000, 0), false), m_Roads.GetSegments()[0]);
    Lay(4000, -3000, 4000, 3000); // splits it at x = 4000
    ASSERT_EQ(m_Roads.GetSegments().size(), 4u);
    m_Roads.GetNearestSegment(found, at, P3f(9000, 100, 0), false);
    EXPECT_EQ(found->GetStart()->GetPosition().x, 4000.0f);
    ASSERT_TRUE(m_Roads.SelectSegmentAt(P2f(9000, 0)));
    m_Roads.RemoveCurrentSegment();
    EXPECT_EQ(m_Roads.GetSegmentAt(P2f(9000, 0), false), nullptr);
    EXPECT_EQ(m_Roads.GetSegmentsInRect(8000, -10, 9000, 10).size(), 0u);
    m_Roads.DestroyAll(false);
    EXPECT_EQ(m_Roads.GetNearestSegment(found, at, P3f(0, 0, 0), false), srdRoadManager::NONE_DISTANCE);
}

TEST_F(srdRoadEditTest, DestroyAllEmptiesTheNetworkAndTheGrid)
{
    Lay(0, 0, 60000, 60000);
    Lay(0, 60000, 60000, 0);
    ASSERT_EQ(m_Roads.GetSegments().size(), 4u);
    m_Roads.DestroyAll(true);
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_TRUE(m_Roads.GetPoints().empty());
    EXPECT_EQ(m_Roads.GetUpkeepTotal(), 0.0f);
}

TEST_F(srdRoadEditTest, AnalysisSplitsAPieceIntoExistingAndNewPartsAndIgnoresATinyOne)
{
    Lay(4000, 0, 6000, 0, 1);
    qkVector<srdRoadSubPiece> items;
    m_Roads.SetCurrentRoadType(1);
    m_Roads.AnalysePiece(PosingRoadPiece{P3f(10000, 0, 0), P3f(0, 0, 0)}, items, false);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_Flags, 0x1000u);
    EXPECT_EQ(items[1].m_Flags, 0u);
    EXPECT_EQ(items[2].m_Flags, 0u);
    // Every item runs like the piece, from larger x to smaller.
    for (const srdRoadSubPiece& item : items)
        EXPECT_GT(item.m_Start.x, item.m_End.x);
    // Another type: the existing part is one to retype.
    items.clear();
    m_Roads.SetCurrentRoadType(2);
    m_Roads.AnalysePiece(PosingRoadPiece{P3f(0, 0, 0), P3f(10000, 0, 0)}, items, false);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_Flags, 0x100u);
    items.clear();
    m_Roads.AnalysePiece(PosingRoadPiece{P3f(100, 100, 0), P3f(100.05f, 100.05f, 0)}, items, false);
    EXPECT_TRUE(items.empty());
    // The analysis changed nothing.
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
}

TEST_F(srdRoadEditTest, ABridgeJoinsTheRoadsAtItsEndsOnlyAndCountsInTheTotals)
{
    Lay(0, 0, 5000, 0);
    Lay(12000, -5000, 12000, 5000);
    srdRoadSubPiece deck;
    deck.m_Start = P3f(5000, 0, 600);
    deck.m_End = P3f(20000, 0, 600);
    m_Roads.SetCurrentRoadType(1);
    m_Roads.AddBridge(deck, qkVector<int32_t>{0, 1, 0}, qkVector<P2f>{P2f(0, 300)});
    // The bridge passes over the road at x = 12000 without splitting it.
    ASSERT_EQ(m_Roads.GetSegments().size(), 3u);
    const srdMeshSegment* bridge = m_Roads.GetSegments().back();
    ASSERT_TRUE(bridge->IsBridge());
    EXPECT_EQ(bridge->GetType(), 1);
    EXPECT_EQ(bridge->GetBridge()->GetParts().size(), 3u);
    EXPECT_FLOAT_EQ(m_Roads.GetLargestBridgeValue(), 150.0f);
    EXPECT_FLOAT_EQ(m_Roads.GetBridgeValueSum(), 150.0f);
    // Queries may leave bridges out.
    srdMeshSegment* found = nullptr;
    P3f nearest;
    m_Roads.GetNearestSegment(found, nearest, P3f(16000, 100, 0), true);
    EXPECT_FALSE(found->IsBridge());
    m_Roads.GetNearestSegment(found, nearest, P3f(16000, 100, 0), false);
    EXPECT_TRUE(found->IsBridge());
    ExpectSound();
}

// The dump of a network: every point and segment in list order, with their serials and exact coordinates.
std::string Dump(const srdRoadManager& roads)
{
    std::ostringstream out;
    for (const srdRoadMeshPoint* p : roads.GetPoints())
    {
        uint32_t bits[3];
        std::memcpy(bits, &p->GetPosition(), sizeof bits);
        out << "p" << p->m_nSerial << " " << bits[0] << " " << bits[1] << " " << bits[2] << "\n";
    }
    for (const srdMeshSegment* s : roads.GetSegments())
        out << "s" << s->m_nSerial << " " << s->GetStart()->m_nSerial << " " << s->GetEnd()->m_nSerial << " "
            << s->GetType() << " " << s->GetProfileCount() << "\n";
    return out.str();
}

// 300 pieces from the project's own 15-bit generator, laid one after the other.
std::string LayRandomNetwork()
{
    srdTestGround ground(192, 800.0f, 1.0f, [](float x, float y) { return 0.01f * x + 0.02f * y; });
    srdRoadManager roads;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<float>((state >> 16) & 0x7FFF);
    };
    for (int i = 0; i < 300; ++i)
    {
        const float x0 = next() * 4.0f;
        const float y0 = next() * 4.0f;
        // Short pieces, a few of them axis-aligned so that overlaps and merges occur.
        const float length = 2000.0f + next() * 0.3f;
        const float angle = (i % 3 == 0) ? 0.0f : next() / 32767.0f * 6.2831853f;
        roads.SetCurrentRoadType(static_cast<int32_t>(next()) % 4);
        roads.AddStraightRoad(
            PosingRoadPiece{P3f(x0, y0, 0), P3f(x0 + length * std::cos(angle), y0 + length * std::sin(angle), 0)},
            i % 2 == 0, false, false);
    }
    return Dump(roads);
}

TEST(srdRoadDeterminism, TheSamePiecesGiveTheSameNetworkInTwoProcesses)
{
    if (const char* out = std::getenv("VH_ROAD_DUMP"))
    {
        std::ofstream(out) << LayRandomNetwork();
        return;
    }
    vhKeptHooks hooks;
    const std::string here = LayRandomNetwork();
    ASSERT_GT(here.size(), 1000u);
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("srdRoadDeterminism"));
    const std::string dumpFile = (folder.Path() / "dump.txt").string();
    setenv("VH_ROAD_DUMP", dumpFile.c_str(), 1);
    const vhRunResult run =
        vhRunProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                      "--gtest_filter=srdRoadDeterminism.TheSamePiecesGiveTheSameNetworkInTwoProcesses"},
                     folder.Path(), folder.Path());
    unsetenv("VH_ROAD_DUMP");
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    std::ifstream file(dumpFile);
    const std::string there((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(here, there);
}

} // namespace

// The roads are the traffic's roads: the road frame gives every segment its traffic record with the crossroad
// records of its points, a split rebuilds them, and a removed segment or point takes its record along, as does
// clearing the network, so that no record outlives its road.
TEST_F(srdRoadEditTest, TheRoadFrameMakesTheTrafficRecordsAndEveryRemovalTakesThemAlong)
{
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    simTrafficManager traffic;
    traffic.Init(cultures, nullptr);
    Lay(0, 0, 10000, 0, 1);
    m_Roads.StepNetwork();
    ASSERT_EQ(traffic.GetSegments().size(), 1u);
    const srdMeshSegment* first = m_Roads.GetSegments()[0];
    ASSERT_NE(first->m_pTraffic, nullptr);
    EXPECT_EQ(first->m_pTraffic->GetRoad(), first);
    EXPECT_NE(traffic.FindCrossroad(first->GetStart()), nullptr);
    EXPECT_NE(traffic.FindCrossroad(first->GetEnd()), nullptr);
    EXPECT_EQ(first->GetFreeEnd(), first->GetTrimEnd());

    // A crossing road splits the first: four segments meet at the crossing, each with one record.
    Lay(5000, -5000, 5000, 5000, 1);
    m_Roads.StepNetwork();
    EXPECT_EQ(traffic.GetSegments().size(), m_Roads.GetSegments().size());
    for (const srdMeshSegment* s : m_Roads.GetSegments())
    {
        ASSERT_NE(s->m_pTraffic, nullptr);
        EXPECT_EQ(s->m_pTraffic->GetRoad(), s);
    }
    size_t crossings = 0;
    for (const simTrafficCrossroad* c : traffic.GetCrossroads())
        crossings += c->GetPoint() != nullptr && c->GetPoint()->IsCrossroad() ? 1u : 0u;
    EXPECT_EQ(crossings, 1u);

    // Removing a segment takes its record, and its dead-end point's.
    const size_t before = traffic.GetSegments().size();
    srdMeshSegment* removed = m_Roads.GetSegments()[0];
    m_Roads.RemoveSegment(removed);
    m_Roads.StepNetwork();
    EXPECT_EQ(traffic.GetSegments().size(), before - 1);
    EXPECT_EQ(traffic.GetSegments().size(), m_Roads.GetSegments().size());
    EXPECT_EQ(traffic.GetCrossroads().size(), m_Roads.GetPoints().size());

    m_Roads.Clear();
    EXPECT_TRUE(traffic.GetSegments().empty());
    EXPECT_TRUE(traffic.GetCrossroads().empty());
}
