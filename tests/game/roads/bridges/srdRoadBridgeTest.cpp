// Tests of bridge objects: chunks along the deck, the parts' graphics and which way they face, the footprint
// outline and its edges, and the save form.
#include "srdRoadBridge.h"

#include "cLinkTable.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "secGraphicVH.h"
#include "sgGraphEngine.h"
#include "srdMeshSegment.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds bridges on segments of a small test network and checks their chunks, graphics, footprint
// edges and saved form. The fixture registers a bridge prototype and four part prototypes, and
// replaces model loading with BuildPart, so that each part shown becomes one named node under its
// chunk. Its helper Bridge passes parts and piers straight to BuildBridge, without the pattern's
// Layout, so a test can choose lengths and parts that do not match. Quad tree insertions are only
// counted, in variables that SetUp resets.
int s_Inserted = 0;
int s_Removed = 0;

// Every model is one node named after its file.
bool BuildPart(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    // With exactly one node per model, the number of sons of a chunk equals the number of parts
    // shown in it, which the tests rely on.
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// A bridge prototype whose four parts are prototypes with a model each, except where a test says not.
class srdRoadBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are shared by all tests of the file, so each test has to start them from
        // zero.
        s_Inserted = 0;
        s_Removed = 0;
        srdFillBridgePatternHooks();
        srdGetRoadHooks().m_InsertInQuadTree = [](sgNode*, const P3f&, float, const P3f&, const P3f&) { ++s_Inserted; };
        srdGetRoadHooks().m_RemoveFromQuadTree = [](sgNode*) { ++s_Removed; };
        // The builder is static and outlasts the fixture, so TearDown sets it back to null.
        secGraphicVH::SetHierarchyBuilder(&BuildPart);
        for (const char* name : {"part_begin", "part_deck", "part_pier", "part_main"})
        {
            proPrototype* part = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            part->SetName(qkString(name));
            // The part needs a model name here to be given a graphic; the pattern finds the part
            // itself by the prototype name set above.
            part->m_MeshState[0] = qkString(name) + ".max";
            m_Buildings.AddPrototype(part);
        }
        m_Bridge.SetName(qkString("bridge"));
        m_Bridge.m_BridgePattern = new srdRoadBridgePattern;
        const char* names[] = {"part_begin", "part_deck", "part_pier", "part_main"};
        // k is the part kind, so the order of names must match the kind values: abutment, deck,
        // pier, main pier.
        for (int32_t k = 0; k < 4; ++k)
            m_Bridge.m_BridgePattern->GetPart(k).m_Prototype = names[k];
        m_Buildings.AddPrototype(&m_Bridge);
    }
    void TearDown() override
    {
        secGraphicVH::SetHierarchyBuilder(nullptr);
        // ReleaseAll hands the prototypes back for deletion. The four parts were made with qkNEW,
        // but m_Bridge is a member of the fixture and is destroyed with it, so deleting it here
        // would destroy it twice.
        for (proPrototype* prototype : m_Buildings.ReleaseAll())
            if (prototype != &m_Bridge)
                qkDELETE(prototype);
    }

    // Builds a straight bridge along +x from (1000, 2000) at height 500. A distance s along the
    // deck is therefore at x = 1000 + s, which is where the 1000 in the expected values comes
    // from. The segment stays with m_Net.
    srdMeshSegment* Bridge(float length, const qkVector<int32_t>& parts, const qkVector<P2f>& piers)
    {
        srdMeshSegment* segment =
            m_Net.Segment(m_Net.Point(1000.0f, 2000.0f, 500.0f), m_Net.Point(1000.0f + length, 2000.0f, 500.0f));
        srdRoadSubPiece deck;
        deck.m_Start = P3f(1000.0f, 2000.0f, 500.0f);
        deck.m_End = P3f(1000.0f + length, 2000.0f, 500.0f);
        segment->BuildBridge(&m_Bridge, deck, parts, piers);
        return segment;
    }

    // Members are destroyed in reverse order: the network with its segments and bridges goes
    // first, then the prototype they point to, then the manager, and the hooks last.
    vhKeptHooks m_Hooks;
    proBuildingManager m_Buildings;
    proPrototype m_Bridge;
    srdTestNetwork m_Net;
};

TEST_F(srdRoadBridgeTest, ChunksHoldAtMost10000UnitsOfDeckEach)
{
    // The deck is cut into equal chunks, as few as the limit allows, and the radius is half a
    // chunk plus 1000. For 10001 that means two chunks of 5000.5, so 2500.25 + 1000 = 3500.25. The
    // two parts cover only 4000 units, so the number of chunks follows the length and not the
    // parts.
    const struct
    {
        float length;
        size_t chunks;
        float radius;
    } cases[] = {{10000.0f, 1, 6000.0f}, {9999.0f, 1, 5999.5f}, {10001.0f, 2, 3500.25f}, {30000.0f, 3, 6000.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        srdMeshSegment* segment = Bridge(c.length, {0, 0}, {});
        const srdRoadBridge* bridge = segment->GetBridge();
        ASSERT_EQ(bridge->GetChunks().size(), c.chunks);
        EXPECT_FLOAT_EQ(bridge->GetChunks()[0].m_fRadius, c.radius);
        // The first centre lies half a chunk from the start; taking 1000 off the radius gives that
        // half back.
        EXPECT_FLOAT_EQ(bridge->GetChunks()[0].m_Centre.x, 1000.0f + c.radius - 1000.0f);
        EXPECT_FLOAT_EQ(bridge->GetChunks()[0].m_BoxMax.z, 65536.0f);
        EXPECT_FLOAT_EQ(bridge->GetChunks()[0].m_BoxMin.z, 0.0f);
    }
    // Each chunk is inserted once, and the count runs over all four cases, so it can only be
    // checked after the loop.
    EXPECT_EQ(s_Inserted, 1 + 1 + 2 + 3);
}

TEST_F(srdRoadBridgeTest, TheSecondHalfOfThePartsFacesTheOtherBank)
{
    // An even and an odd count: with 5 parts, 5 / 2 = 2 face forward, so the middle one already
    // faces back.
    for (size_t count : {size_t(4), size_t(5)})
    {
        SCOPED_TRACE(count);
        qkVector<int32_t> parts(count, srdBRIDGE_DECK);
        parts.front() = parts.back() = srdBRIDGE_BEGIN;
        const srdRoadBridge* bridge = Bridge(2000.0f * static_cast<float>(count), parts, {})->GetBridge();
        // Gathers the nodes chunk by chunk, which gives them in order along the deck, so that
        // index i below is the part index.
        std::vector<const sgNode*> graphics;
        for (const srdRoadBridgeChunk& chunk : bridge->GetChunks())
            for (uint32_t i = 0; i < chunk.m_pNode->GetNbSons(); ++i)
                graphics.push_back(chunk.m_pNode->GetSon(i));
        ASSERT_EQ(graphics.size(), count);
        for (size_t i = 0; i < count; ++i)
        {
            const qmMatrix& m = graphics[i]->GetLocalMatrix();
            // Row 0 is the x axis: +D for the first half (count / 2 parts), −D after.
            EXPECT_FLOAT_EQ(m.At(0, 0), i < count / 2 ? 1.0f : -1.0f) << i;
            // Centred on its part, at the deck height less the carriageway depth.
            EXPECT_FLOAT_EQ(m.At(3, 0), 1000.0f + 2000.0f * static_cast<float>(i) + 1000.0f);
            EXPECT_FLOAT_EQ(m.At(3, 2), 500.0f - 30.0f);
        }
    }
}

TEST_F(srdRoadBridgeTest, APartWithoutAGraphicIsLeftOutAndItsLengthStillCounted)
{
    // Changed before the bridge is built, because the parts' graphics are made during BuildBridge.
    m_Bridge.m_BridgePattern->GetPart(srdBRIDGE_PIER).m_Prototype = "no_such_part";
    const srdRoadBridge* bridge = Bridge(6000.0f, {0, 2, 0}, {})->GetBridge();
    ASSERT_EQ(bridge->GetChunks().size(), 1u);
    const sgNode* chunk = bridge->GetChunks()[0].m_pNode;
    ASSERT_EQ(chunk->GetNbSons(), 2u);
    // The third part covers 4000 to 6000 and is centred at 5000. If the missing pier's length were
    // skipped, it would sit at 3000 and leave the bridge short.
    EXPECT_FLOAT_EQ(chunk->GetSon(1)->GetLocalMatrix().At(3, 0), 1000.0f + 5000.0f);
    // The bridge's costs come from its pattern.
    m_Bridge.m_BridgePattern->m_fUpkeepCost = 4.0f;
    // The cost was changed after building and still counts, so the bridge asks its pattern on each
    // call: 4 × 6000 / 2000 = 12. Destruction keeps its default of 2, which gives 6.
    EXPECT_FLOAT_EQ(bridge->GetUpkeepCost(6000.0f), 12.0f);
    EXPECT_FLOAT_EQ(bridge->GetDestructionCost(6000.0f), 6.0f);
}

TEST_F(srdRoadBridgeTest, TheFootprintOutlineHasOneQuadPerPierWithTheSegmentsCornersAtTheEnds)
{
    // A single quad is both first and last, so all four of its corners come from the segment and
    // the pier's 3000 to 5000 does not show.
    srdMeshSegment* single = Bridge(8000.0f, {0, 1, 1, 0}, {P2f(3000.0f, 5000.0f)});
    const srdRoadBridge* one = single->GetBridge();
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(one->GetQuadCorner(0, k).x, single->GetCornerPoint(k).x) << k;
        EXPECT_EQ(one->GetQuadCorner(0, k).y, single->GetCornerPoint(k).y) << k;
    }
    srdMeshSegment* three = Bridge(8000.0f, {0, 1, 1, 0}, {P2f(0, 300), P2f(3000, 5000), P2f(7700, 8000)});
    const srdRoadBridge* bridge = three->GetBridge();
    // Quad 1 spans its pier from 3000 to 5000 along the deck, 1000 to each side.
    EXPECT_FLOAT_EQ(bridge->GetQuadCorner(1, 0).x, 1000.0f + 5000.0f);
    // Corner 0 is at the far end of the pier on the +y side and corner 2 at the near end on the −y
    // side. Edge k runs from corner k to the next, and edges are numbered through the quads, so
    // quad 1 has edges 4 to 7.
    EXPECT_FLOAT_EQ(bridge->GetQuadCorner(1, 0).y, 2000.0f + 1000.0f);
    EXPECT_FLOAT_EQ(bridge->GetQuadCorner(1, 2).x, 1000.0f + 3000.0f);
    EXPECT_FLOAT_EQ(bridge->GetQuadCorner(1, 2).y, 2000.0f - 1000.0f);
    // Edge 5 is edge 1 of quad 1; forward its neighbour is edge 6 (reversed), backward edge 4.
    P2f edge[2];
    P2f other[2];
    bridge->GetEdge(5, edge, false);
    EXPECT_EQ(edge[0].x, bridge->GetQuadCorner(1, 1).x);
    EXPECT_EQ(edge[1].x, bridge->GetQuadCorner(1, 2).x);
    bridge->GetAdjacentEdge(5, edge, true);
    bridge->GetEdge(6, other, true);
    EXPECT_EQ(edge[0].x, other[0].x);
    EXPECT_EQ(edge[1].y, other[1].y);
    bridge->GetAdjacentEdge(5, edge, false);
    bridge->GetEdge(4, other, false);
    EXPECT_EQ(edge[0].x, other[0].x);
    bridge->GetAdjacentEdge(4, edge, true);
    bridge->GetEdge(5, other, true);
    EXPECT_EQ(edge[0].y, other[0].y);
    // Edge 4 is the first of quad 1, so going backward wraps to edge 7 of the same quad and not to
    // edge 3 of quad 0.
    bridge->GetAdjacentEdge(4, edge, false);
    bridge->GetEdge(7, other, false);
    EXPECT_EQ(edge[0].x, other[0].x);
    EXPECT_EQ(edge[1].y, other[1].y);
    // A line across the middle of the bridge crosses quad 1's two long edges (5 and 7); the last crossed wins.
    int32_t crossed = -1;
    bool side = false;
    P2f at;
    EXPECT_TRUE(bridge->IntersectLine(P2f(5000.0f, 0.0f), crossed, side, P2f(5000.0f, 4000.0f), at, P2f(0.0f, 1.0f)));
    EXPECT_EQ(crossed, 7);
    // Edge 7 is the +y side of quad 1, at 2000 + 1000; edge 5 is met earlier, at y = 1000. The
    // quads at the two ends lie away from x = 5000.
    EXPECT_FLOAT_EQ(at.y, 3000.0f);
    EXPECT_FALSE(side);
    // The bridge starts at x = 1000, so this line passes before it and meets no edge.
    EXPECT_FALSE(bridge->IntersectLine(P2f(-5000.0f, 0.0f), crossed, side, P2f(-5000.0f, 4000.0f), at, P2f(0, 1)));
}

TEST_F(srdRoadBridgeTest, TheSaveFormReadsBackAndANameWithoutPrototypeKeepsNoGraphics)
{
    const srdRoadBridge* built = Bridge(12000.0f, {0, 1, 2, 1, 0}, {P2f(5500, 6500)})->GetBridge();
    qkStreamBin out;
    out.Create(256);
    out.SetMode(qkSTREAM_MODE_WRITE);
    // Serialize also reads, so it is not const, while GetBridge hands out a const bridge; in write
    // mode the cast is only needed to make the call.
    ASSERT_TRUE(const_cast<srdRoadBridge*>(built)->Serialize(out));
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.Tell());

    auto read = [&](const std::vector<uint8_t>& data, srdRoadBridge& into) {
        qkStreamBin in;
        in.CreateCopy(data.data(), static_cast<uint32_t>(data.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return into.Serialize(in);
    };
    // Set on the segment that Bridge has just added, so the restored bridge belongs to the same
    // place as the built one.
    srdRoadBridge back(m_Net.m_Segments.back().get());
    ASSERT_TRUE(read(bytes, back));
    // The record finds its prototype again by name through the building manager, which is why the
    // rename further down cuts the link.
    EXPECT_EQ(back.GetPrototype(), &m_Bridge);
    EXPECT_EQ(back.GetParts(), built->GetParts());
    ASSERT_EQ(back.GetPiers().size(), 1u);
    EXPECT_EQ(back.GetPiers()[0].x, 5500.0f);
    EXPECT_EQ(back.GetLength(), 12000.0f);
    EXPECT_EQ(back.GetEnd().x, 13000.0f);
    // The 12000 units exceed one chunk's 10000, so the chunks are built again as two, and the five
    // graphics are divided between them.
    ASSERT_EQ(back.GetChunks().size(), 2u);
    EXPECT_EQ(back.GetChunks()[0].m_pNode->GetNbSons() + back.GetChunks()[1].m_pNode->GetNbSons(), 5u);

    // Without the prototype: the record is kept, nothing is shown.
    m_Bridge.SetName(qkString("renamed"));
    // The bytes still say "bridge", which no prototype is called any more. The parts must survive
    // this.
    srdRoadBridge orphan(m_Net.m_Segments.back().get());
    ASSERT_TRUE(read(bytes, orphan));
    EXPECT_EQ(orphan.GetPrototype(), nullptr);
    EXPECT_EQ(orphan.GetParts().size(), 5u);
    for (const srdRoadBridgeChunk& chunk : orphan.GetChunks())
        EXPECT_EQ(chunk.m_pNode->GetNbSons(), 0u);

    // A cut record or a count beyond the bytes builds nothing.
    for (size_t cut : {size_t(10), bytes.size() - 3})
    {
        srdRoadBridge broken(m_Net.m_Segments.back().get());
        EXPECT_FALSE(
            read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), broken));
        // Even when only the last three bytes are missing, no parts read before the failure may
        // stay in the object.
        EXPECT_TRUE(broken.GetParts().empty());
    }
}

} // namespace
