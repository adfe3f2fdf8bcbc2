// Tests of a segment's road layers: counts against writes over a set of fixture networks, the pieces and
// transitions of spans, end normals, texture bands, bridge decks, dead-end caps, point marks and decals.
#include "srdMeshSegment.h"

#include "qkStreamHelpers.h"
#include "srdCrossroadsMesh.h"
#include "srdRoadBridge.h"
#include "srdRoadDecalList.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdRoadVertex.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;

// One layer of one segment as the renderer would lay it: counted, sized exactly, written.
struct Layer
{
    std::vector<srdRoadVertex> vertices;
    std::vector<uint16_t> indices;
};

// Counts, writes into arrays of exactly the counted size (plus a guard slot) and checks that the writes match
// the counts, that every index stays inside the segment's own vertices and that no coordinate is NaN or
// infinite. base0 is the batch's running count before the segment.
Layer Build(const srdMeshSegment& segment, int32_t layer, const std::string& trace, int32_t base0 = 7)
{
    int32_t indexCount = 0;
    int32_t vertexCount = 0;
    segment.CountLayer(layer, indexCount, vertexCount);
    Layer out;
    out.vertices.resize(static_cast<size_t>(vertexCount) + 1);
    out.indices.resize(static_cast<size_t>(indexCount) + 1);
    srdRoadMeshCursor cursor{out.vertices.data(), out.indices.data(), base0};
    segment.BuildMesh(layer, cursor);
    EXPECT_EQ(cursor.vertices - out.vertices.data(), vertexCount) << trace << " layer " << layer;
    EXPECT_EQ(cursor.indices - out.indices.data(), indexCount) << trace << " layer " << layer;
    EXPECT_EQ(cursor.base, base0 + vertexCount) << trace << " layer " << layer;
    out.vertices.resize(static_cast<size_t>(vertexCount));
    out.indices.resize(static_cast<size_t>(indexCount));
    for (uint16_t index : out.indices)
    {
        EXPECT_GE(index, base0) << trace;
        EXPECT_LT(index, base0 + vertexCount) << trace;
    }
    for (const srdRoadVertex& v : out.vertices)
    {
        const float values[7] = {v.x, v.y, v.z, v.u0, v.v0, v.u1, v.v1};
        for (float value : values)
            EXPECT_TRUE(std::isfinite(value)) << trace;
    }
    return out;
}

// A fixture network over flat ground at height 0 (the terrain cut lowers it under the roads).
class srdSegmentMeshTest : public ::testing::Test
{
protected:
    srdSegmentMeshTest() : m_Ground(64, 800.0f, 1.0f, [](float, float) { return 500.0f; }) {}

    // The renderer's preparation of every segment and point.
    void Prepare()
    {
        m_Net.BuildCrossroads();
        for (auto& segment : m_Net.m_Segments)
        {
            segment->UpdateMesh(0);
            segment->UpdateMesh(2);
        }
    }

    // A straight segment between two dead ends, with one span of the given kind over its whole length.
    srdMeshSegment* Straight(int32_t type, int32_t kind, float length = 10000.0f)
    {
        srdMeshSegment* s = m_Net.Segment(m_Net.Point(5000, 5000), m_Net.Point(5000 + length, 5000), type);
        s->m_Spans.clear();
        s->m_Spans.push_back(srdRoadSpan{kind, s->GetTrimStart(), s->GetTrimEnd()});
        return s;
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    srdTestNetwork m_Net;
};

int32_t Count(const srdMeshSegment& segment, int32_t layer, bool wantIndices)
{
    int32_t indices = 0;
    int32_t vertices = 0;
    segment.CountLayer(layer, indices, vertices);
    return wantIndices ? indices : vertices;
}

TEST_F(srdSegmentMeshTest, SpanPiecesCountAsTheyAreWritten)
{
    // Spans set by hand on a 10000-long segment between dead ends (trims 0 and 10000).
    struct Case
    {
        const char* name;
        int32_t type;
        std::vector<srdRoadSpan> spans;
        int32_t vertices[2]; // layers 0 and 1
        int32_t indices[2];
    };
    const Case cases[] = {
        {"one frontage span, type 0", 0, {{0, 0, 10000}}, {12 + 16, 24}, {18 + 36, 36}},
        {"one open span, type 1", 1, {{1, 0, 10000}}, {12 + 16, 24}, {18 + 36, 36}},
        {"frontage then open", 0, {{0, 0, 5000}, {1, 5000, 10000}}, {36 + 16, 72}, {54 + 36, 108}},
        {"open, frontage, open", 2, {{1, 0, 3000}, {0, 3000, 7000}, {1, 7000, 10000}}, {60 + 16, 120}, {90 + 36, 180}},
        {"boulevard frontage", 3, {{0, 0, 10000}}, {12 + 24, 36}, {18 + 48, 54}},
        {"no span", 0, {}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        srdMeshSegment* s = Straight(c.type, 0);
        s->m_Spans.clear();
        for (const srdRoadSpan& span : c.spans)
            s->m_Spans.push_back(span);
        for (int32_t layer = 0; layer < 2; ++layer)
        {
            EXPECT_EQ(Count(*s, layer, false), c.vertices[layer]) << c.name << " layer " << layer;
            EXPECT_EQ(Count(*s, layer, true), c.indices[layer]) << c.name << " layer " << layer;
            Build(*s, layer, c.name);
        }
    }
}

TEST_F(srdSegmentMeshTest, EveryFixtureWritesWhatItCounts)
{
    struct Fixture
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
    };
    const Fixture fixtures[] = {
        {"straight", {0.0f, s_Pi}, {0, 0}},
        {"bend", {0.0f, 2.0f}, {1, 1}},
        {"T", {0.0f, s_Pi / 2, s_Pi}, {0, 1, 2}},
        {"X", {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, {1, 1, 1, 1}},
        {"five arms", {0.0f, 1.2f, 2.5f, 3.7f, 5.0f}, {0, 1, 2, 3, 0}},
        {"dead end", {0.0f}, {2}},
        {"two boulevards", {0.0f, s_Pi}, {3, 3}},
        {"four boulevards", {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, {3, 3, 3, 3}},
    };
    for (const Fixture& f : fixtures)
    {
        srdTestNetwork net;
        net.Star(P3f(20000, 20000, 500), f.angles, f.types, 12000.0f);
        net.BuildCrossroads();
        int32_t base = 0;
        for (auto& segment : net.m_Segments)
        {
            segment->UpdateMesh(0);
            segment->UpdateMesh(2);
            ASSERT_FALSE(segment->m_Spans.empty()) << f.name;
            for (int32_t layer = 0; layer < 3; ++layer)
            {
                const Layer built = Build(*segment, layer, f.name, base);
                base += static_cast<int32_t>(built.vertices.size());
            }
            EXPECT_GT(Count(*segment, 0, false), 0) << f.name;
        }
    }
}

TEST_F(srdSegmentMeshTest, DeadEndsGetCapsAndCrossroadsDoNot)
{
    srdMeshSegment* lone = Straight(0, 0);
    EXPECT_EQ(Count(*lone, 0, false), 12 + 2 * 8);
    EXPECT_EQ(Count(*lone, 0, true), 18 + 2 * 18);

    srdRoadMeshPoint* a = m_Net.Point(30000, 5000);
    srdRoadMeshPoint* b = m_Net.Point(40000, 5000);
    srdRoadMeshPoint* c = m_Net.Point(40000, 15000);
    srdMeshSegment* first = m_Net.Segment(a, b, 3);
    m_Net.Segment(b, c, 0);
    Prepare();
    // One cap at a, none at the crossroads b; the boulevard's cap adds the median's end.
    int32_t pieces = 0;
    srdRoadMeshPiece list[3];
    for (int32_t i = 0; i < static_cast<int32_t>(first->m_Spans.size()); ++i)
        pieces += first->ListPieces(i, list);
    EXPECT_EQ(Count(*first, 0, false), 12 * pieces + 8 + 4);
    EXPECT_EQ(Count(*first, 0, true), 18 * pieces + 18 + 6);
    const Layer built = Build(*first, 0, "capped boulevard", 0);
    // The cap is the last item: its eight wall vertices face back along the road (−D at the start).
    const srdRoadVertex& wall = built.vertices[built.vertices.size() - 12];
    EXPECT_EQ(wall.nx, -32767);
    EXPECT_EQ(wall.ny, 0);
    EXPECT_FLOAT_EQ(wall.z, 0.0f - 8000.0f);
}

TEST_F(srdSegmentMeshTest, TransitionsDropTheOuterEdgesAndRiseAtACrossroads)
{
    // A frontage span followed by an open span: the frontage ends with a 200-long transition down to −60.
    srdMeshSegment* s = Straight(0, 0);
    s->m_Spans.clear();
    s->m_Spans.push_back(srdRoadSpan{0, 0, 5000});
    s->m_Spans.push_back(srdRoadSpan{1, 5000, 10000});
    srdRoadMeshPiece pieces[3];
    ASSERT_EQ(s->ListPieces(0, pieces), 2);
    EXPECT_FLOAT_EQ(pieces[0].p0, 4800.0f);
    EXPECT_FLOAT_EQ(pieces[0].p1, 5000.0f);
    EXPECT_EQ(pieces[0].edge[0], 4);
    EXPECT_EQ(pieces[0].edge[1], 5);
    EXPECT_FLOAT_EQ(pieces[1].p1, 4800.0f);
    ASSERT_EQ(s->ListPieces(1, pieces), 1);
    EXPECT_EQ(pieces[0].edge[0], 5);
    EXPECT_EQ(pieces[0].edge[1], 5);
    const Layer base = Build(*s, 0, "frontage then open", 0);
    // The transition is the first piece written; its right skirt (quad 1) tops at 0 at p0 and −60 at p1.
    const float h = s->GetHeightAt(4800.0f, true);
    EXPECT_FLOAT_EQ(base.vertices[4].z, h);
    EXPECT_FLOAT_EQ(base.vertices[6].z, h - 60.0f);
    // The open span's main piece (third piece) keeps −60 at both ends.
    EXPECT_FLOAT_EQ(base.vertices[24 + 4].z, h - 60.0f);
    EXPECT_FLOAT_EQ(base.vertices[24 + 6].z, h - 60.0f);

    // An open span reaching a crossroads rises back to level over its last 200.
    srdRoadMeshPoint* a = m_Net.Point(5000, 20000);
    srdRoadMeshPoint* b = m_Net.Point(15000, 20000);
    srdMeshSegment* open = m_Net.Segment(a, b, 1);
    m_Net.Segment(b, m_Net.Point(15000, 30000), 1);
    m_Net.BuildCrossroads();
    open->m_Spans.clear();
    open->m_Spans.push_back(srdRoadSpan{1, open->GetTrimStart(), open->GetTrimEnd()});
    ASSERT_EQ(open->ListPieces(0, pieces), 2);
    EXPECT_FLOAT_EQ(pieces[0].p0, open->GetTrimEnd() - 200.0f);
    EXPECT_EQ(pieces[0].edge[0], 5);
    EXPECT_EQ(pieces[0].edge[1], 4);
    EXPECT_EQ(pieces[0].detail[0], 3);
    EXPECT_EQ(pieces[0].detail[1], 2);
}

TEST_F(srdSegmentMeshTest, PavementBandFollowsTheDominantCulture)
{
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    struct Case
    {
        const char* name;
        int32_t culture;
        int32_t kind;
        float inner; // texture 0 V at the kerb edge of the tops
    };
    const Case cases[] = {
        {"culture 3 gives band 5", 3, 0, 0.52734375f},
        {"no culture gives band 0", -1, 0, 0.087890625f},
        {"open road gives band 1 whatever the culture", 3, 1, 0.17578125f},
    };
    for (const Case& c : cases)
    {
        srdMeshSegment* s = Straight(1, c.kind);
        s->m_nCulture = c.culture;
        const Layer layer = Build(*s, 1, c.name, 0);
        ASSERT_EQ(layer.vertices.size(), 24u) << c.name;
        // Quad 1 is the left top: vertex 0 outer (+W), vertex 1 inner (+w).
        EXPECT_NEAR(layer.vertices[5].v0, c.inner, 1e-6f) << c.name;
        const float a = 45.0f / 512.0f;
        const float b0 = c.inner - a;
        const float w = params.GetHalfWidth(1);
        EXPECT_NEAR(layer.vertices[4].v0, b0 + a * (1.0f - (1000.0f - w) / 700.0f), 1e-6f) << c.name;
        // Kerb faces: top at the band end, bottom 1/128 lower.
        EXPECT_NEAR(layer.vertices[8].v0, c.inner, 1e-6f) << c.name;
        EXPECT_NEAR(layer.vertices[9].v0, c.inner - 0.0078125f, 1e-6f) << c.name;
        // Texture 1: the lateral gradient only on open road (detail codes 3 at both ends).
        EXPECT_FLOAT_EQ(layer.vertices[4].v1, c.kind == 1 ? 0.0f : 0.9f) << c.name;
        EXPECT_NEAR(layer.vertices[5].v1, c.kind == 1 ? 1.4222223f : 0.9f, 1e-6f) << c.name;
    }
}

TEST_F(srdSegmentMeshTest, EndNormalsAverageOnlyInsideTheTrims)
{
    // A road rising from 0 to 1000 over 10000, with a bend of the profile at 5000 (height 200).
    srdMeshSegment* s = m_Net.Segment(m_Net.Point(5000, 5000, 0), m_Net.Point(15000, 5000, 1000), 0);
    s->GetProfile().push_back(srdProfilePoint{200.0f, 5000.0f});
    s->m_Spans.clear();
    s->m_Spans.push_back(srdRoadSpan{0, 0, 5000});
    s->m_Spans.push_back(srdRoadSpan{0, 5000, 10000});
    const Layer layer = Build(*s, 0, "sloped", 0);
    // The first piece starts at the trim start: its p0 normal is the piece normal itself.
    const float rise = 200.0f / 5000.0f;
    const float nx = -rise / std::sqrt(1.0f + rise * rise);
    EXPECT_EQ(layer.vertices[0].nx, static_cast<int16_t>(nx * 32767.0f));
    EXPECT_EQ(layer.vertices[0].ny, 0);
    // At 5000 the two pieces' normals are averaged: the p1 normal of the first piece leans further back.
    EXPECT_LT(layer.vertices[2].nx, layer.vertices[0].nx);
    // The second piece's p0 normal is the same average.
    EXPECT_NEAR(layer.vertices[12].nx, layer.vertices[2].nx, 2);
    // The skirts face outwards: right skirt −L = (0, −1), left skirt +L.
    EXPECT_EQ(layer.vertices[4].ny, -32767);
    EXPECT_EQ(layer.vertices[8].ny, 32767);
    // U runs along the piece in texture lengths of 2000.
    EXPECT_FLOAT_EQ(layer.vertices[0].u0, 0.0f);
    EXPECT_NEAR(layer.vertices[2].u0, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(layer.vertices[2].u1, layer.vertices[2].u0);
    // Carriageway: 30 below the profile; V by the lateral position over the 1800 texture width.
    EXPECT_FLOAT_EQ(layer.vertices[0].z, -30.0f);
    EXPECT_NEAR(layer.vertices[0].v0, 0.4f + 0.2f * (300.0f / 1800.0f + 0.5f), 1e-6f);
    EXPECT_NEAR(layer.vertices[1].v0, 0.4f + 0.2f * (-300.0f / 1800.0f + 0.5f), 1e-6f);
}

TEST_F(srdSegmentMeshTest, BridgeDeckLeavesOutSkirtsAndPavements)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float deck0;
        float deck1;
        int32_t vertices[2];
    };
    const Case cases[] = {
        {"deck over the whole span", 0, 0.0f, 10000.0f, {4 + 16, 0}},
        {"boulevard deck over the whole span", 3, 0.0f, 10000.0f, {4 + 24, 12}},
        {"deck over part of the span", 0, 2000.0f, 8000.0f, {12 + 16, 24}},
    };
    for (const Case& c : cases)
    {
        srdMeshSegment* s = Straight(c.type, 0);
        s->m_pBridge = new srdRoadBridge(s);
        s->GetProfile().push_back(srdProfilePoint{0.0f, c.deck0});
        s->GetProfile().push_back(srdProfilePoint{0.0f, c.deck1});
        for (int32_t layer = 0; layer < 2; ++layer)
        {
            EXPECT_EQ(Count(*s, layer, false), c.vertices[layer]) << c.name << " layer " << layer;
            Build(*s, layer, c.name);
        }
    }
    // A piece that ends at the deck start hangs shorter skirts at p1 (a quarter of the depth, V −0.2).
    srdMeshSegment* s = Straight(0, 0);
    s->m_pBridge = new srdRoadBridge(s);
    s->GetProfile().push_back(srdProfilePoint{0.0f, 10000.0f});
    s->GetProfile().push_back(srdProfilePoint{0.0f, 12000.0f});
    const Layer layer = Build(*s, 0, "before the deck", 0);
    EXPECT_FLOAT_EQ(layer.vertices[5].z, -8000.0f);
    EXPECT_FLOAT_EQ(layer.vertices[7].z, -2000.0f);
    EXPECT_FLOAT_EQ(layer.vertices[7].v0, -0.2f);
}

TEST_F(srdSegmentMeshTest, UpdateCutsTheTerrainAndEmptiesThePointMarks)
{
    srdMeshSegment* s = m_Net.Segment(m_Net.Point(8000, 8000, 500), m_Net.Point(24000, 8000, 500), 0);
    s->m_PointMarks.push_back(srdRoadPointMark{1, 100.0f, 0.0f});
    s->UpdateMesh(0);
    EXPECT_TRUE(s->m_PointMarks.empty());
    EXPECT_EQ(s->m_bDirty, 0);
    // Under the road the ground lies 60 below the road; beyond the cut band it is untouched.
    EXPECT_EQ(m_Ground.GetRawHeight(15, 10), 440);
    EXPECT_EQ(m_Ground.GetRawHeight(15, 13), 500);
    ASSERT_EQ(m_Ground.m_Notices.size(), 1u);
    // A second update of a clean segment changes nothing.
    s->UpdateMesh(0);
    EXPECT_EQ(m_Ground.m_Notices.size(), 1u);
}

TEST_F(srdSegmentMeshTest, PointMarksAndDecalsOnTheCarriageway)
{
    srdMeshSegment* s = Straight(0, 0);
    s->m_PointMarks.push_back(srdRoadPointMark{2, 3000.0f, 100.0f});
    s->m_pDecals->m_Decals.push_back(srdRoadDecal{9000.0f, 10000.0f, 0, 1});
    s->m_pDecals->m_bDirty = 0;
    EXPECT_EQ(Count(*s, 2, false), 8);
    const Layer marks = Build(*s, 2, "mark and decal", 0);
    const float h = 2000.0f * 42.0f / 256.0f / 2.0f;
    EXPECT_FLOAT_EQ(marks.vertices[0].x, 5000.0f + 3000.0f + h);
    EXPECT_FLOAT_EQ(marks.vertices[0].y, 5000.0f + 100.0f + h);
    EXPECT_FLOAT_EQ(marks.vertices[0].u0, 1.0f); // cell 2: U [0.75, 1], V [0, 0.5]
    EXPECT_FLOAT_EQ(marks.vertices[2].v0, 0.5f);
    // The decal (style 1 at a crossroads at the end: cell 3) reaches a fifth onto the pavement band.
    const srdRoadVertex& d0 = marks.vertices[4];
    EXPECT_FLOAT_EQ(d0.y, 5000.0f + 300.0f + 700.0f * 0.2f);
    EXPECT_FLOAT_EQ(d0.z, -30.0f);
    EXPECT_FLOAT_EQ(d0.u0, 0.5f);                 // far from the point: the U0 edge
    EXPECT_FLOAT_EQ(marks.vertices[6].u0, 0.75f); // at the point's end: the U1 edge
    EXPECT_EQ(d0.nx, 0);
    EXPECT_EQ(d0.ny, 0);
    // A profile distance inside a decal adds a quad.
    s->GetProfile().push_back(srdProfilePoint{0.0f, 5000.0f});
    s->m_PointMarks.clear();
    s->m_pDecals->m_Decals.clear();
    s->m_pDecals->m_Decals.push_back(srdRoadDecal{4000.0f, 6000.0f, 3, 0});
    EXPECT_EQ(Count(*s, 2, false), 2 * 4);
    EXPECT_EQ(Count(*s, 2, true), 2 * 6);
    const Layer split = Build(*s, 2, "decal over a profile point", 0);
    EXPECT_FLOAT_EQ(split.vertices[2].x, 5000.0f + 5000.0f);
    EXPECT_FLOAT_EQ(split.vertices[0].u0, 0.75f); // a junction decal (cell 1) at the start side
}

TEST_F(srdSegmentMeshTest, ASegmentWithoutLengthWritesNothing)
{
    srdRoadMeshPoint* p = m_Net.Point(5000, 5000);
    srdRoadMeshPoint* q = m_Net.Point(5000, 5000);
    srdMeshSegment* s = m_Net.Segment(p, q, 3);
    s->UpdateMesh(0);
    s->m_Spans.push_back(srdRoadSpan{0, 0, 0});
    for (int32_t layer = 0; layer < 3; ++layer)
    {
        EXPECT_EQ(Count(*s, layer, false), 0);
        Build(*s, layer, "zero length");
    }
}

// Writes the layer's triangles seen from above as an SVG picture, for the eye.
void WritePicture(const std::string& name, const std::vector<Layer>& layers)
{
    const std::string path = ::testing::TempDir() + "roadmesh-" + name + ".svg";
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return;
    std::fprintf(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40000 40000\">\n");
    const char* colours[3] = {"#555", "#c90", "#06c"};
    for (size_t l = 0; l < layers.size() && l < 3; ++l)
    {
        const Layer& layer = layers[l];
        for (size_t k = 0; k + 2 < layer.indices.size(); k += 3)
        {
            std::fprintf(file, "<polygon fill=\"none\" stroke=\"%s\" stroke-width=\"8\" points=\"", colours[l]);
            for (size_t c = 0; c < 3; ++c)
            {
                const srdRoadVertex& v = layer.vertices[layer.indices[k + c]];
                std::fprintf(file, "%.0f,%.0f ", v.x, 40000.0f - v.y);
            }
            std::fprintf(file, "\"/>\n");
        }
    }
    std::fprintf(file, "</svg>\n");
    std::fclose(file);
}

TEST(srdRoadMeshGolden, EveryLayerOfEveryFixtureKeepsItsBytes)
{
    vhKeptHooks hooks;
    srdTestGround ground(64, 800.0f, 1.0f, [](float x, float y) { return 400.0f + 0.01f * x + 0.005f * y; });
    struct Fixture
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
        bool bridge;
        uint32_t crc[3];
        // Each layer's vertices and indices over the fixture's segments and crossroads.
        int32_t vertices[3];
        int32_t indices[3];
    };
    const Fixture fixtures[] = {
        {"straight", {0.0f, s_Pi}, {0, 0}, false, {0x44ed8f8b, 0xec8ced17, 0}, {118, 168, 0}, {240, 336, 0}},
        {"bend", {0.0f, 2.0f}, {1, 1}, false, {0x6cb9a995, 0x304b604, 0}, {100, 168, 0}, {204, 336, 0}},
        {"T",
         {0.0f, s_Pi / 2, s_Pi},
         {0, 1, 2},
         false,
         {0xc27de9af, 0x630da67, 0x2195961a},
         {148, 228, 24},
         {297, 468, 36}},
        {"X",
         {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2},
         {1, 1, 1, 1},
         false,
         {0x379d8794, 0x2520e3bf, 0x5e1a9439},
         {165, 336, 36},
         {324, 672, 54}},
        {"five-arms",
         {0.0f, 1.2f, 2.5f, 3.7f, 5.0f},
         {0, 1, 2, 3, 0},
         false,
         {0xaa47f265, 0xaf7901f4, 0xa39e50fb},
         {252, 448, 40},
         {501, 915, 60}},
        {"dead-end", {0.0f}, {2}, false, {0xca828680, 0x3f8db200, 0}, {28, 24, 0}, {54, 36, 0}},
        {"two-boulevards", {0.0f, s_Pi}, {3, 3}, false, {0x45efe52, 0x8cd016fa, 0}, {126, 270, 0}, {252, 552, 0}},
        {"four-boulevards",
         {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2},
         {3, 3, 3, 3},
         false,
         {0xa4945ca9, 0x39fa9fea, 0x5e1a9439},
         {181, 544, 36},
         {348, 1116, 54}},
        {"bridge-deck", {0.0f, s_Pi}, {1, 1}, true, {0x32e123d0, 0x66c3a3bf, 0}, {98, 120, 0}, {210, 264, 0}},
    };
    for (const Fixture& f : fixtures)
    {
        srdTestNetwork net;
        net.Star(P3f(20000, 20000, 600), f.angles, f.types, 12000.0f);
        if (f.bridge)
        {
            // The first arm is a bridge segment whose deck covers its whole length.
            srdMeshSegment* s = net.m_Segments.front().get();
            s->m_pBridge = new srdRoadBridge(s);
            s->GetProfile().push_back(srdProfilePoint{600.0f, 0.0f});
            s->GetProfile().push_back(srdProfilePoint{600.0f, s->GetLength()});
        }
        net.BuildCrossroads();
        std::vector<Layer> pictures(3);
        for (int32_t layer = 0; layer < 3; ++layer)
        {
            std::vector<uint8_t> bytes;
            int32_t base = 0;
            auto add = [&](const Layer& built) {
                const auto* v = reinterpret_cast<const uint8_t*>(built.vertices.data());
                bytes.insert(bytes.end(), v, v + built.vertices.size() * sizeof(srdRoadVertex));
                const auto* i = reinterpret_cast<const uint8_t*>(built.indices.data());
                bytes.insert(bytes.end(), i, i + built.indices.size() * sizeof(uint16_t));
                const uint16_t offset = static_cast<uint16_t>(pictures[static_cast<size_t>(layer)].vertices.size());
                for (const srdRoadVertex& v : built.vertices)
                    pictures[static_cast<size_t>(layer)].vertices.push_back(v);
                for (uint16_t i : built.indices)
                    pictures[static_cast<size_t>(layer)].indices.push_back(static_cast<uint16_t>(i - base + offset));
                base += static_cast<int32_t>(built.vertices.size());
            };
            for (auto& segment : net.m_Segments)
            {
                if (layer == 0)
                {
                    segment->UpdateMesh(0);
                    segment->UpdateMesh(2);
                }
                add(Build(*segment, layer, f.name, base));
            }
            for (auto& point : net.m_Points)
            {
                int32_t indexCount = 0;
                int32_t vertexCount = 0;
                point->GetCrossroads().CountVertices(layer, indexCount, vertexCount);
                Layer built;
                built.vertices.resize(static_cast<size_t>(vertexCount));
                built.indices.resize(static_cast<size_t>(indexCount));
                srdRoadMeshCursor cursor{built.vertices.data(), built.indices.data(), base};
                point->BuildVertices(layer, cursor);
                ASSERT_EQ(cursor.vertices - built.vertices.data(), vertexCount) << f.name;
                ASSERT_EQ(cursor.indices - built.indices.data(), indexCount) << f.name;
                add(built);
            }
            const uint32_t crc = qkCrc32(bytes.data(), static_cast<uint32_t>(bytes.size()));
            EXPECT_EQ(crc, f.crc[layer]) << f.name << " layer " << layer << std::hex << " crc 0x" << crc;
            const Layer& whole = pictures[static_cast<size_t>(layer)];
            EXPECT_EQ(static_cast<int32_t>(whole.vertices.size()), f.vertices[layer]) << f.name << " layer " << layer;
            EXPECT_EQ(static_cast<int32_t>(whole.indices.size()), f.indices[layer]) << f.name << " layer " << layer;
        }
        WritePicture(f.name, pictures);
    }
}

} // namespace
