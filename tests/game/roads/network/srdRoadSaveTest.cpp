// Tests of the road network's saved block: the point, crossroads and segment records in their versions, a block
// written by hand and written back, save–load–save identity of a network with crossings and bridges, older
// data versions, and damaged blocks.
#include "srdRoadManager.h"

#include "cLinkTable.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadDecalList.h"
#include "srdRoadDraw.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Little-endian bytes as the tables give them.
class Bytes
{
public:
    // The writers return the object, so a record reads as one chained line in the order of its
    // fields. Each appends a fixed width, 4 bytes for I, U and F, 2 for Tag and 1 for B, and the
    // offsets computed in the tests below are sums of these.
    Bytes& I(int32_t v) { return Raw(&v, 4); }
    Bytes& U(uint32_t v) { return Raw(&v, 4); }
    Bytes& F(float v) { return Raw(&v, 4); }
    Bytes& B(uint8_t v) { return Raw(&v, 1); }
    Bytes& Tag(uint16_t v) { return Raw(&v, 2); }
    // Six bytes: the version with its top bit set, then the tag. Open(2) gives 02 00 00 80 BE BE,
    // so the first byte of a record is the low byte of its version. Close adds two more.
    Bytes& Open(uint32_t version) { return U(version | 0x80000000u).Tag(0xBEBE); }
    Bytes& Close() { return Tag(0xEDED); }
    Bytes& Zeros(size_t n)
    {
        m_Data.insert(m_Data.end(), n, 0);
        return *this;
    }
    Bytes& Append(const std::vector<uint8_t>& more)
    {
        m_Data.insert(m_Data.end(), more.begin(), more.end());
        return *this;
    }
    // Copies the value's memory as it lies, so the bytes are little-endian only on a little-endian
    // host.
    Bytes& Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Data.insert(m_Data.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> m_Data;
};

// Moves the position to 0, so whoever needs the written length from Tell must take it before
// calling this.
void Rewind(qkStreamBin& stream)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

void Fill(qkStreamBin& stream, const std::vector<uint8_t>& bytes)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // An empty vector may give a null data pointer, so nothing is written for it.
    if (!bytes.empty())
        stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    Rewind(stream);
}

// The write position serves as the length, so this is only right straight after writing, before
// any seek.
std::vector<uint8_t> Written(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

// A corner record of the current layout: 38 floats of points and curves, 6 kerb lengths, flags A, B, J, D.
Bytes& Corner(Bytes& b, float seed, uint8_t pavement, uint8_t joined, uint8_t level)
{
    // 44 floats and four flag bytes make 180 bytes, the size the corner count test relies on. The
    // values rise by one from the seed, so two exchanged fields would show when the bytes are
    // compared.
    for (int32_t i = 0; i < 38 + 6; ++i)
        b.F(seed + static_cast<float>(i));
    return b.B(1).B(pavement).B(joined).B(level);
}

// A road manager over a flat ground with a published link table; saving and loading go through it.
class srdRoadSaveTest : public ::testing::Test
{
protected:
    // The flat ground at 100 matches the height 160 in the hand block's points: ground plus the
    // lift of 60 that new points receive.
    srdRoadSaveTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 100.0f; })
    {
        cLinkTable::Publish(&m_Links);
        // The manager's Serialize depends on this version when it reads: with 26 it takes nothing
        // from the stream. A test that changes it must put it back before its next load.
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    ~srdRoadSaveTest() override
    {
        // The body runs before the members are destroyed, so the table is withdrawn while it still
        // exists.
        cLinkTable::Publish(nullptr);
        wdSetLoadedVersion(0);
    }

    std::vector<uint8_t> Save(srdRoadManager& roads)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        // Identifiers are handed out between BeginSave and EndSave, starting from 1 in the order
        // the objects are first met. Two saves of networks in the same order therefore give the
        // same numbers.
        m_Links.BeginSave();
        EXPECT_TRUE(roads.Serialize(stream));
        m_Links.EndSave();
        return Written(stream);
    }

    // Reads a block into the manager and links it; the results of both steps.
    std::pair<bool, bool> Load(srdRoadManager& roads, const std::vector<uint8_t>& bytes)
    {
        qkStreamBin stream;
        Fill(stream, bytes);
        // The order matters: the table is emptied of earlier identifiers, reading fills it,
        // linking turns identifiers into pointers, and only then is it freed. Linking runs even
        // after a failed read, because the damaged block tests check both results.
        m_Links.Reset();
        const bool read = roads.Serialize(stream);
        const bool linked = roads.m_bLinkSituation();
        m_Links.Free();
        return {read, linked};
    }

    // The network part of the block written by hand: two points joined by one segment, identifiers in the
    // order the writer gives them (point, its segment, the other point).
    Bytes HandBlock()
    {
        Bytes b;
        b.I(3).F(7.0f).F(9.0f).F(12.5f);      // version, bridge values, upkeep
        // The three values before this and the version make four words, this line seven more, the
        // reserved pair two, so the point count is the 14th word, at byte 52, and the first point
        // starts at byte 56.
        b.U(0).F(1).F(0).F(0).F(1).F(0).F(0); // grid word, axes, origin
        b.I(0).I(0);                          // reserved
        b.I(2);                               // points
        // The point names segment 2 before that segment's own record appears. This is why the
        // identifiers run 1, 2, 3 across point, segment, point.
        Point(b, 1, 4000.0f, 2);              // point A, its segment 2
        Point(b, 3, 14000.0f, 2);             // point B
        b.I(1);                               // segments
        b.Open(13).U(2);                      // segment 2
        b.U(1).I(0);                          // draw cells: cell 0
        b.F(160.0f).F(161.0f);                // trim heights
        b.B(0);                               // no bridge
        b.I(-1).F(0.0f);                      // culture
        b.B(0).B(0).B(0);                     // lines
        b.F(0.0f);                            // traffic load
        b.U(1).F(170.0f).F(5000.0f);          // profile
        b.F(300.0f).F(9700.0f);               // trims
        // Eight pairs from (0, 0) to (700, -700), all different, so exchanged or dropped pairs
        // cannot pass the byte comparison.
        for (int32_t i = 0; i < 8; ++i)
            b.F(static_cast<float>(100 * i)).F(static_cast<float>(-100 * i));
        b.U(2).U(0).I(1).F(300.0f).F(5000.0f).U(0).I(0).F(5000.0f).F(9700.0f); // spans
        // The points lie at x 4000 and 14000 with y 4000. Grown by 2000 on each side this gives
        // 2000, 2000 to 16000, 6000.
        b.F(2000.0f).F(2000.0f).F(16000.0f).F(6000.0f);                        // bounds
        b.U(2).U(0).U(0).U(0);                                                 // legacy words
        b.U(0).B(0);                                                           // no entity list, legacy byte
        b.U(1).U(3);                                                           // ends
        b.F(0.0f).F(10000.0f).I(1);                                            // heading, length, type
        // The first word after the tag is the owner, segment 2, and the next is the count. The one
        // decal covers 9000 to 9700, up to the end trim, and its last word is the style.
        b.Open(2).U(2).U(1).F(9000.0f).F(9700.0f).I(0).I(1).Close();           // decal list
        b.I(0);                                                                // legacy draw cell
        b.Close();
        return b;
    }

    // One corner is written because the point has one segment; a count that differs marks the
    // crossroads for rebuilding. The whole record is 249 bytes, 213 of them the nested crossroads
    // record, so the second point starts at 56 + 249 = 305.
    static void Point(Bytes& b, uint32_t id, float x, uint32_t segment)
    {
        b.Open(2).U(id).I(0);
        // The nested crossroads record: no squares, the owning point's identifier, and the corner
        // count, which lies 28 bytes into the point record.
        b.Open(4).I(0).U(id).I(1);
        Corner(b, x, 1, 0, 1);
        b.F(x + 1.0f).F(4001.0f).I(1).B(0).Close();
        b.I(1).U(segment).F(x).F(4000.0f).F(160.0f).Close();
    }

    // The renderer's block of an empty grid over the ground.
    std::vector<uint8_t> EmptyGrid()
    {
        // A manager's block ends with the renderer's part, so tests that expect a full read append
        // these bytes to their network part.
        srdRoadDraw draw;
        draw.ResetGrid();
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(draw.Serialize(stream, wdDATA_VERSION));
        return Written(stream);
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    cLinkTable m_Links;
};

TEST_F(srdRoadSaveTest, ABlockWrittenFromTheTablesIsReadAndWrittenBackByteForByte)
{
    const Bytes hand = HandBlock();
    std::vector<uint8_t> block = hand.m_Data;
    const std::vector<uint8_t> grid = EmptyGrid();
    // The network part must come first; the manager reads the renderer's part from where the
    // segments end.
    block.insert(block.end(), grid.begin(), grid.end());

    srdRoadManager roads;
    const auto [read, linked] = Load(roads, block);
    ASSERT_TRUE(read);
    ASSERT_TRUE(linked);
    ASSERT_EQ(roads.GetPoints().size(), 2u);
    ASSERT_EQ(roads.GetSegments().size(), 1u);
    const srdMeshSegment* s = roads.GetSegments()[0];
    EXPECT_EQ(s->GetStart(), roads.GetPoints()[0]);
    EXPECT_EQ(s->GetEnd(), roads.GetPoints()[1]);
    EXPECT_EQ(roads.GetPoints()[0]->GetSegment(0), s);
    EXPECT_FLOAT_EQ(roads.GetUpkeepTotal(), 12.5f);
    EXPECT_FLOAT_EQ(roads.GetLargestBridgeValue(), 7.0f);
    EXPECT_EQ(s->GetType(), 1);
    EXPECT_EQ(s->m_bDirty, 0); // a record of version 5 or later keeps its corners and spans
    ASSERT_EQ(s->m_Spans.size(), 2u);
    EXPECT_EQ(s->m_Spans[0].kind, 1);
    ASSERT_EQ(s->m_pDecals->m_Decals.size(), 1u);
    EXPECT_EQ(s->m_pDecals->m_Decals[0].style, 1);
    EXPECT_EQ(s->m_pDecals->m_pOwner, s);
    const srdCrossroadsMesh& x = roads.GetPoints()[0]->GetCrossroads();
    ASSERT_EQ(x.m_Corners.size(), 1u);
    EXPECT_EQ(x.m_Corners[0].m_bLevelJoin, 1);
    EXPECT_EQ(x.m_pOwner, roads.GetPoints()[0]);
    EXPECT_FALSE(roads.GetPoints()[0]->NeedsRebuild());

    const std::vector<uint8_t> again = Save(roads);
    // Guards the iterator range below. Only the network part is compared, and the renderer's bytes
    // after it are left out.
    ASSERT_GE(again.size(), hand.m_Data.size());
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(hand.m_Data.size())),
              hand.m_Data);
}

// A network of crossings, junctions of several types and two bridges, built by the edits.
void BuildCity(srdRoadManager& roads)
{
    // Four roads along x and four along y, at 5000, 20000, 35000 and 50000, give sixteen
    // crossings. Each pair of roads has its own type, 0 to 3, so roads of different types meet as
    // well.
    for (int32_t i = 0; i < 4; ++i)
    {
        roads.SetCurrentRoadType(i % 4);
        const float y = 5000.0f + 15000.0f * static_cast<float>(i);
        roads.AddStraightRoad(PosingRoadPiece{P3f(3000, y, 0), P3f(70000, y, 0)}, false, false, false);
        const float x = 5000.0f + 15000.0f * static_cast<float>(i);
        roads.AddStraightRoad(PosingRoadPiece{P3f(x, 3000, 0), P3f(x, 70000, 0)}, false, false, false);
    }
    roads.SetCurrentRoadType(0);
    // Both decks lie beyond 70000, where the roads along y end, so the bridges cross nothing.
    for (float y : {80000.0f, 95000.0f})
    {
        srdRoadSubPiece deck;
        deck.m_Start = P3f(10000.0f, y, 400.0f);
        deck.m_End = P3f(40000.0f, y, 400.0f);
        roads.AddBridge(deck, qkVector<int32_t>{0, 1, 2, 1, 0}, qkVector<P2f>{P2f(1000, 1400), P2f(15000, 15400)});
    }
}

TEST_F(srdRoadSaveTest, ANetworkWithCrossingsAndBridgesSavesLoadsAndSavesTheSameBytes)
{
    srdRoadManager roads;
    roads.LateIgnite();
    BuildCity(roads);
    // Only ten edits were made, eight roads and two bridges, so more than 20 segments proves that
    // the crossings cut the roads.
    ASSERT_GT(roads.GetSegments().size(), 20u);
    size_t bridges = 0;
    for (const srdMeshSegment* s : roads.GetSegments())
        bridges += s->IsBridge() ? 1 : 0;
    ASSERT_EQ(bridges, 2u);
    const std::vector<uint8_t> first = Save(roads);

    srdRoadManager loaded;
    loaded.LateIgnite();
    const auto [read, linked] = Load(loaded, first);
    ASSERT_TRUE(read);
    ASSERT_TRUE(linked);
    ASSERT_EQ(loaded.GetSegments().size(), roads.GetSegments().size());
    for (size_t i = 0; i < roads.GetSegments().size(); ++i)
    {
        const srdMeshSegment& a = *roads.GetSegments()[i];
        const srdMeshSegment& b = *loaded.GetSegments()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.GetTrimStart(), b.GetTrimStart());
        EXPECT_EQ(a.GetTrimEnd(), b.GetTrimEnd());
        EXPECT_EQ(a.m_fTrimStartHeight, b.m_fTrimStartHeight);
        EXPECT_EQ(a.m_DrawCells, b.m_DrawCells);
        EXPECT_EQ(a.GetProfile().size(), b.GetProfile().size());
        EXPECT_EQ(a.IsBridge(), b.IsBridge());
        for (int32_t k = 0; k < 8; ++k)
            EXPECT_EQ(a.GetCornerPoint(k), b.GetCornerPoint(k));
        EXPECT_EQ(a.m_fTravelTime, b.m_fTravelTime); // recomputed, not read
    }
    // The second save numbers the objects afresh, so equal bytes also need the points and segments
    // to be in the same order after loading.
    EXPECT_EQ(Save(loaded), first);
}

TEST_F(srdRoadSaveTest, AVersionFourSegmentRecordLeavesTheProfileEmptyAndTheSegmentDirty)
{
    // A version-4 record: identifier, bounds, the legacy words, then group 0.
    Bytes b;
    // Bounds follow the identifier at once. The draw cells, trim heights, culture, profile, trims
    // and spans that the hand block's version 13 has between them are absent here.
    b.Open(4).U(9);
    b.F(0).F(0).F(1).F(1);
    b.U(0).U(0).U(0).U(0);
    // Both ends are 0, no reference, so the record can be read alone, without points and without a
    // link step.
    b.U(0).B(0).U(0).U(0).F(0.0f).F(5000.0f).I(0);
    b.Open(2).U(9).U(0).Close();
    b.Zeros(144 + 8 + 4).I(-1); // the legacy data of records older than version 6, the legacy draw cell
    b.Close();
    srdMeshSegment segment;
    qkStreamBin stream;
    Fill(stream, b.m_Data);
    m_Links.Reset();
    ASSERT_TRUE(segment.Serialize(stream, wdDATA_VERSION));
    EXPECT_TRUE(segment.GetProfile().empty());
    EXPECT_EQ(segment.m_bDirty, 1);
    EXPECT_EQ(segment.m_nCulture, -1);
    EXPECT_FALSE(segment.IsBridge());
    EXPECT_EQ(segment.m_fTrafficLoad, 0.0f);  // recomputed from the counters
    EXPECT_TRUE(segment.m_DrawCells.empty()); // the legacy draw cell -1: no cell
    m_Links.Free();
}

TEST_F(srdRoadSaveTest, OlderDataVersionsAndOlderRecords)
{
    const std::vector<uint8_t> grid = EmptyGrid();
    {
        SCOPED_TRACE("data version 26: nothing is read and the renderer is reset at link time");
        // The hand block is passed without a grid, since none of its bytes are consumed.
        wdSetLoadedVersion(26);
        srdRoadManager roads;
        roads.LateIgnite();
        const auto [read, linked] = Load(roads, HandBlock().m_Data);
        EXPECT_TRUE(read);
        EXPECT_TRUE(linked);
        EXPECT_TRUE(roads.GetPoints().empty());
        EXPECT_GT(roads.GetRoadDraw()->GetCellCount(), 0);
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    {
        SCOPED_TRACE("a version-1 block has no totals: they are recomputed");
        Bytes b;
        // The version is followed directly by the grid word, where a version 3 block has its three
        // floats. The last two zeros are the point and segment counts.
        b.I(1).U(0).F(1).F(0).F(0).F(1).F(0).F(0).I(0).I(0).I(0).I(0);
        b.Append(grid);
        srdRoadManager roads;
        // Cleared beforehand, so the 1 expected below can only come from the load.
        roads.m_bAllDirty = 0;
        const auto [read, linked] = Load(roads, b.m_Data);
        EXPECT_TRUE(read);
        EXPECT_TRUE(linked);
        EXPECT_EQ(roads.GetUpkeepTotal(), 0.0f);
        EXPECT_EQ(roads.m_bAllDirty, 1);
    }
    {
        SCOPED_TRACE("a version-1 point record keeps the draw cell -1 and its crossroads is valid");
        Bytes b;
        // Compared with version 2 the draw cell is missing after the identifier, and the nested
        // version 1 crossroads also lacks its leading count of squares.
        b.Open(1).U(5);
        b.Open(1).U(5).I(0).I(1).B(0).Close();
        b.I(0).F(1).F(2).F(3).Close();
        srdRoadMeshPoint point;
        qkStreamBin stream;
        Fill(stream, b.m_Data);
        m_Links.Reset();
        ASSERT_TRUE(point.Serialize(stream));
        EXPECT_EQ(point.m_nDrawCell, -1);
        EXPECT_FALSE(point.NeedsRebuild());
        EXPECT_EQ(point.GetPosition(), P3f(1, 2, 3));
        m_Links.Free();
    }
    // The flag bytes are 1 in each record, so the expected zeros show which versions ignore them:
    // version 2 takes neither flag, version 3 the pavement one, version 4 also the joined and
    // level ones.
    const struct
    {
        uint32_t version;
        uint8_t pavement;
        uint8_t joined;
    } crossroads[] = {{2, 0, 0}, {3, 1, 0}, {4, 1, 1}};
    for (const auto& c : crossroads)
    {
        SCOPED_TRACE(testing::Message() << "crossroads record of version " << c.version);
        Bytes b;
        b.Open(c.version).I(0).U(5).I(1);
        Corner(b, 0.0f, 1, 1, 1);
        b.F(0).F(0).I(1).B(0).Close();
        srdRoadMeshPoint point;
        qkStreamBin stream;
        Fill(stream, b.m_Data);
        ASSERT_TRUE(point.SerializeCrossroads(stream));
        const srdCrossroadsCorner& corner = point.GetCrossroads().m_Corners.at(0);
        EXPECT_EQ(corner.m_bPavementCorner, c.pavement);
        EXPECT_EQ(corner.m_bJoinedEdges, c.joined);
        EXPECT_EQ(corner.m_bLevelJoin, c.joined);
        // Ignored flags must still be consumed, or whatever follows the record would be read from
        // the wrong place.
        EXPECT_EQ(stream.Tell(), b.m_Data.size());
    }
    {
        SCOPED_TRACE("a crossroads without a special record writes the flag 0 and then the end tag");
        srdRoadMeshPoint point;
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        ASSERT_TRUE(point.SerializeCrossroads(stream));
        m_Links.EndSave();
        const std::vector<uint8_t> bytes = Written(stream);
        // The owner's number is 1 because it is the first object this save meets. The record is 6
        // + 4 + 4 + 4 + 4 + 1 + 2 = 25 bytes.
        Bytes expected;
        expected.Open(4).I(0).U(1).I(0).I(1).B(0).Close(); // no squares, the owner's number, no corners
        EXPECT_EQ(bytes, expected.m_Data);
    }
}

// Damage to the layout fails the read, while a wrong reference passes it and fails the link, where
// identifiers are first resolved. Each case must also report corrupt data at least once.
TEST_F(srdRoadSaveTest, DamagedBlocksFailTheLoadAndLeaveAConsistentNetwork)
{
    const std::vector<uint8_t> grid = EmptyGrid();
    const std::vector<uint8_t> good = HandBlock().m_Data;
    // Offsets in the hand block: the point count is the 14th word, the first point record follows it.
    const size_t firstPoint = 14 * 4;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> block;
        bool read;
        bool linked;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        // Changes only the low byte of the version word, from 2 to 3, and leaves the top bit and
        // the tag intact.
        b[firstPoint] = 3; // a point record of version 3
        cases.push_back({"a newer point record", b, false, true});
    }
    {
        std::vector<uint8_t> b = good;
        const uint32_t huge = 0x10000000u;
        std::memcpy(&b[13 * 4], &huge, 4); // a point count beyond the bytes left
        cases.push_back({"a point count beyond the bytes left", b, false, true});
    }
    {
        Bytes h = HandBlock();
        std::vector<uint8_t> b = h.m_Data;
        // The segment's end names point 1, its start: both ends are one point.
        const size_t ends = b.size() - (2 + 4 + (6 + 4 + 4 + 16 + 2) + 12) - 8;
        const uint32_t one = 1;
        std::memcpy(&b[ends + 4], &one, 4);
        cases.push_back({"a segment whose ends are one point", b, true, false});
    }
    {
        std::vector<uint8_t> b = good;
        // Counted from the end: closing tag 2, legacy draw cell 4, decal record 32, then heading,
        // length and type 12, and before these 50 bytes the two identifiers of 8. Adding 4 reaches
        // the second one, the end point.
        const size_t ends = b.size() - (2 + 4 + (6 + 4 + 4 + 16 + 2) + 12) - 8;
        // The block defines only identifiers 1 to 3.
        const uint32_t unknown = 77;
        std::memcpy(&b[ends + 4], &unknown, 4);
        cases.push_back({"a reference that does not resolve", b, true, false});
    }
    {
        std::vector<uint8_t> b = good;
        // Nine bytes are the segment's closing tag, the legacy draw cell, the decal list's closing
        // tag and the last byte of the decal's style. The grid is still appended below, so its
        // bytes follow the cut.
        b.resize(b.size() - 9);
        cases.push_back({"a block cut short", b, false, true});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block = c.block;
        block.insert(block.end(), grid.begin(), grid.end());
        qkMemReportCatcher catcher({qkERR_CORRUPT_DATA});
        srdRoadManager roads;
        const auto [read, linked] = Load(roads, block);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(linked, c.linked);
        EXPECT_GE(catcher.Count(), 1u);
        // Checks the links from both sides: here each segment kept is listed by its two points,
        // and in the loop after it each segment a point lists names that point as an end.
        for (const srdMeshSegment* s : roads.GetSegments())
        {
            ASSERT_NE(s->GetStart(), nullptr);
            ASSERT_NE(s->GetStart(), s->GetEnd());
            EXPECT_GE(s->GetStart()->IndexOf(s), 0);
            EXPECT_GE(s->GetEnd()->IndexOf(s), 0);
        }
        for (const srdRoadMeshPoint* p : roads.GetPoints())
            for (const srdMeshSegment* s : p->GetSegments())
                EXPECT_TRUE(s->GetStart() == p || s->GetEnd() == p);
    }
}

TEST_F(srdRoadSaveTest, ACornerCountUnlikeThePointsSegmentsOnlyMarksTheCrossroadsForRebuilding)
{
    Bytes h = HandBlock();
    std::vector<uint8_t> b = h.m_Data;
    // The first point's crossroads claims two corners: one more record of 180 bytes and one more inner corner.
    const size_t countAt = 14 * 4 + 6 + 4 + 4 + 6 + 4 + 4;
    const int32_t two = 2;
    std::memcpy(&b[countAt], &two, 4);
    Bytes extra;
    Corner(extra, 0.0f, 0, 0, 0);
    // Placed after the first corner: 84 + 4 + 180 = byte 268.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(countAt + 4 + 180), extra.m_Data.begin(), extra.m_Data.end());
    Bytes inner;
    inner.F(0).F(0);
    // This offset counts the corner just inserted: 84 + 4 + 360 for two corners + 8 for the
    // existing inner corner = byte 456. Inserting in the other order would need different offsets.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(countAt + 4 + 360 + 8), inner.m_Data.begin(), inner.m_Data.end());
    const std::vector<uint8_t> grid = EmptyGrid();
    b.insert(b.end(), grid.begin(), grid.end());
    srdRoadManager roads;
    const auto [read, linked] = Load(roads, b);
    EXPECT_TRUE(read);
    EXPECT_TRUE(linked);
    ASSERT_EQ(roads.GetPoints().size(), 2u);
    // Two corners against one segment is not treated as damage: the load succeeds and only this
    // point is marked, while the second, with one of each, keeps its crossroads.
    EXPECT_TRUE(roads.GetPoints()[0]->NeedsRebuild());
    EXPECT_FALSE(roads.GetPoints()[1]->NeedsRebuild());
}

} // namespace
