// Tests of the carpet objects: triangulation, the geometry given to the drawer, borders, edges, colours and the
// carpets' blocks across versions.
#include "scaCarpetDesc.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetSurface.h"

#include "cLinkTable.h"
#include "proPrototype.h"
#include "qkRandom.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The motif and variants keep their defaults here, so a test that needs them sets them on the
// result. Points are taken in the order given, and either winding is used by the callers.
scaCarpetDesc Desc(std::initializer_list<P2f> points, int32_t type = E_SCA_Carpet_Bobo_1, float height = 0.0f)
{
    scaCarpetDesc desc;
    desc.m_Polygon.assign(points.begin(), points.end());
    desc.m_Type = type;
    desc.m_Height = height;
    return desc;
}

// Half the cross product of two sides, made positive, so a triangle counts the same in either
// winding and areas added up over a triangulation cannot cancel out.
float TriangleArea(const P2f& a, const P2f& b, const P2f& c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Adds the signed cross product of each point with the next and drops the sign only at the end,
// which is what makes notches subtract. The L shape below adds up to 6,000,000 and so gives
// 3,000,000: its 2000 by 2000 square less the missing 1000 by 1000 corner.
float PolygonArea(const qkVector<P2f>& points)
{
    float twice = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const P2f& a = points[i];
        // The modulo pairs the last point with the first, which closes the outline.
        const P2f& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The words of a stream, from its start.
std::vector<uint8_t> Bytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// A stream that has just been written stands at its end in write mode, so it needs both the seek
// and the change of mode before a block can be read back from it.
void Rewind(qkStreamBin& stream)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

void Put32(qkStreamBin& stream, uint32_t value)
{
    stream.Write(&value, 4, 1);
}

void PutF(qkStreamBin& stream, float value)
{
    stream.Write(&value, 4, 1);
}

// A base block of a version: self reference 7, the draw cells {5} (version 2), bounds (versions 1, 2), legacy 3.
void PutBase(qkStreamBin& stream, uint32_t version, const float bounds[4])
{
    // The version comes first because the reader needs it to know which of the following fields
    // are present. Version 2 takes 4 + 4 + 8 + 16 + 4 = 36 bytes, and version 1 lacks the 8 bytes
    // of the cell list.
    Put32(stream, version);
    Put32(stream, 7);
    if (version >= 2)
    {
        // The list is a count followed by its cells. The cell 5 differs from the legacy word 3
        // below, so a test can tell which of the two the reader used.
        Put32(stream, 1);
        Put32(stream, 5);
    }
    if (version >= 1)
        stream.Write(bounds, 4, 4);
    Put32(stream, 3);
}

// A surface block of a version over the unit square of side 1000: border 20 in version 6.
void PutSurface(qkStreamBin& stream, uint32_t version)
{
    const float bounds[4] = {0.0f, 0.0f, 1000.0f, 1000.0f};
    // The base is version 2 whatever surface version is asked for, so a test that runs through the
    // versions varies the surface's own fields alone.
    PutBase(stream, 2, bounds);
    Put32(stream, version);
    // Later versions put their fields in front of the older ones, so the conditions run from the
    // newest version down and the order of these writes is the layout itself. Moving one shifts
    // every field behind it, and with it the offsets used by the test of bad blocks.
    if (version >= 6)
        Put32(stream, 20);
    if (version >= 4)
        Put32(stream, 0);
    if (version >= 3)
    {
        // A length of 1 and then a single byte: the string takes five bytes in all, so the fields
        // after it no longer lie on multiples of four.
        Put32(stream, 1);
        stream.Write("", 1, 1);
        Put32(stream, 0);
    }
    if (version >= 2)
        for (int i = 0; i < 4; ++i)
            Put32(stream, 0);
    if (version >= 1)
    {
        // The height, then six indices that split the square into the triangles 0 1 2 and 0 2 3. A
        // version 0 block has neither, so its height has to come out as 0.
        PutF(stream, 250.0f);
        Put32(stream, 6);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            Put32(stream, i);
    }
    // The point count and the points are in every version, and they come after the triangles that
    // index them. A reader can therefore check the indices only once it has got this far.
    Put32(stream, 4);
    for (const P2f& p : {P2f(0, 0), P2f(0, 1000), P2f(1000, 1000), P2f(1000, 0)})
    {
        PutF(stream, p.x);
        PutF(stream, p.y);
    }
    Put32(stream, E_SCA_Carpet_Low_1);
}

// Gives each test its own link table, published for as long as the test runs. The members are made
// before SetUp and destroyed after TearDown, the table before the kept hooks.
class scaCarpetObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Links.Reset();
    }
    // The published pointer is taken back while the table still exists; otherwise it would point
    // at a destroyed member until the next SetUp.
    void TearDown() override { cLinkTable::Publish(nullptr); }

    vhKeptHooks m_KeptHooks;
    cLinkTable m_Links;
};

} // namespace

// Three checks work together: the count is n - 2, each triangle with an area has its centroid
// inside, and the areas add up to the outline's. The sum alone could be met by a triangle lying
// across a notch while another part stays uncovered.
TEST_F(scaCarpetObjects, TriangulationCoversConvexLShapedAndCollinearOutlinesWithNMinusTwoTriangles)
{
    const struct
    {
        const char* m_Name;
        scaCarpetDesc m_Desc;
    } cases[] = {
        {"convex hexagon", Desc({{0, 0}, {1000, -500}, {2000, 0}, {2000, 1000}, {1000, 1500}, {0, 1000}})},
        {"L shape", Desc({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}})},
        {"collinear runs", Desc({{0, 0}, {500, 0}, {1000, 0}, {1500, 0}, {1500, 1000}, {750, 1000}, {0, 1000}})},
        {"concave comb", Desc({{0, 0},
                               {3000, 0},
                               {3000, 2000},
                               {2500, 2000},
                               {2500, 500},
                               {2000, 500},
                               {2000, 2000},
                               {1000, 2000},
                               {1000, 500},
                               {500, 500},
                               {500, 2000},
                               {0, 2000}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qkVector<uint32_t> triangles;
        const uint32_t n = uint32_t(c.m_Desc.m_Polygon.size());
        const uint32_t count = scaCarpetSurface::Triangulate(c.m_Desc, triangles);
        // These are assertions, not expectations, because the loop below steps through the indices
        // in threes and would read past the end if the size were not a multiple of three.
        ASSERT_EQ(count, n - 2);
        ASSERT_EQ(triangles.size(), 3u * count);
        float area = 0.0f;
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            // The indices are checked against n before they are used to reach into the polygon.
            ASSERT_LT(triangles[t], n);
            ASSERT_LT(triangles[t + 1], n);
            ASSERT_LT(triangles[t + 2], n);
            const P2f& a = c.m_Desc.m_Polygon[triangles[t]];
            const P2f& b = c.m_Desc.m_Polygon[triangles[t + 1]];
            const P2f& d = c.m_Desc.m_Polygon[triangles[t + 2]];
            area += TriangleArea(a, b, d);
            // Every triangle with an area lies inside the outline: its centroid does.
            if (TriangleArea(a, b, d) > 1.0f)
            {
                const P2f centre = (a + b + d) * (1.0f / 3.0f);
                // The probe is an ordinary carpet of the same outline, so this check relies on
                // Contains being right for concave outlines too.
                scaCarpetSurface probe;
                probe.Set(c.m_Desc);
                EXPECT_TRUE(probe.Contains(centre)) << t;
            }
        }
        // The triangles tile the outline: no overlap, no gap.
        EXPECT_NEAR(area, PolygonArea(c.m_Desc.m_Polygon), 1.0f);
    }
}

TEST_F(scaCarpetObjects, TriangulationOfTooFewPointsGivesNothing)
{
    // The vector starts with stale indices to show that Triangulate empties it even when it has
    // nothing to give.
    qkVector<uint32_t> triangles{1, 2, 3};
    EXPECT_EQ(scaCarpetSurface::Triangulate(Desc({{0, 0}, {10, 0}}), triangles), 0u);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(scaCarpetSurface::Triangulate(Desc({{0, 0}, {10, 0}, {0, 10}}), triangles), 1u);
    EXPECT_EQ(triangles.size(), 3u);
}

TEST_F(scaCarpetObjects, SurfaceTileCountsAndGeometryFollowTheOutline)
{
    scaCarpetSurface carpet;
    carpet.Set(Desc({{1000, 2000}, {3000, 2000}, {3000, 2500}, {1000, 2500}}, E_SCA_Carpet_Low_2, 100.0f));
    // The border is drawn at random in Set, so the test checks its range and then uses whichever
    // tile came out.
    const int32_t border = carpet.GetBorder();
    ASSERT_GE(border, E_SCA_Carpet_Foundation_1);
    ASSERT_LE(border, E_SCA_Carpet_Foundation_4);
    const uint32_t n = 4;

    // Both counters are set to zero before each call so that each expectation is about one tile
    // alone. With four points the ground tile needs 6 indices and 4 vertices, the border 24 and
    // 16, and a tile that the carpet does not use needs none.
    uint32_t indices = 0, vertices = 0;
    carpet.CountTile(E_SCA_Carpet_Low_2, indices, vertices);
    EXPECT_EQ(indices, 3u * (n - 2));
    EXPECT_EQ(vertices, n);
    indices = vertices = 0;
    carpet.CountTile(border, indices, vertices);
    EXPECT_EQ(indices, 6u * n);
    EXPECT_EQ(vertices, 4u * n);
    indices = vertices = 0;
    carpet.CountTile(E_SCA_Carpet_Suit_3, indices, vertices);
    EXPECT_EQ(indices + vertices, 0u);

    // The ground tile: a vertex per point at the height, uv in texture repeats from the outline's minimum corner,
    // indices moved by the base vertex.
    std::vector<scaCarpetVertex> v(64);
    std::vector<uint32_t> i(64);
    // FillTile takes the cursors and the base vertex by reference and moves them past what it
    // wrote, so several carpets can be filled one after another into the same buffers. Starting
    // the base at 10 shows that it is added to the indices: four vertices move it to 14.
    scaCarpetVertex* vc = v.data();
    uint32_t* ic = i.data();
    uint32_t base = 10;
    EXPECT_EQ(carpet.FillTile(E_SCA_Carpet_Low_2, vc, ic, base), n);
    EXPECT_EQ(base, 14u);
    EXPECT_EQ(vc - v.data(), 4);
    EXPECT_EQ(ic - i.data(), 6);
    for (uint32_t k = 0; k < n; ++k)
    {
        // The points are read from the carpet's own description, not from the literals above, so
        // the checks hold in whatever order the carpet keeps them. The corner at x 3000, y 2500
        // gets u 2 and v 0.5.
        const P2f& p = carpet.GetDesc().m_Polygon[k];
        EXPECT_EQ(v[k].x, p.x);
        EXPECT_EQ(v[k].z, 100.0f);
        EXPECT_FLOAT_EQ(v[k].u, (p.x - 1000.0f) / 1000.0f);
        EXPECT_FLOAT_EQ(v[k].v, (p.y - 2000.0f) / 1000.0f);
        EXPECT_EQ(v[k].nx, 0);
    }
    for (uint32_t k = 0; k < 6; ++k)
        EXPECT_EQ(i[k], 10u + carpet.GetTriangles()[k]);

    // The border: four vertices and two triangles per edge, the skirt 20 repeats deep.
    vc = v.data();
    ic = i.data();
    // The base goes back to 0 so that the border's indices can be compared with the plain quad
    // below.
    base = 0;
    EXPECT_EQ(carpet.FillTile(border, vc, ic, base), 4 * n);
    const P2f a = carpet.GetDesc().m_Polygon[0], b = carpet.GetDesc().m_Polygon[1];
    // The normal is the edge's direction turned a quarter to the left and scaled to 16 bits. An
    // edge of 2000 along +x ends at u 2 and has the normal (0, 32767).
    const float length = (b - a).Length();
    EXPECT_FLOAT_EQ(v[1].u, length / 1000.0f);
    EXPECT_EQ(v[2].z, 100.0f - 20000.0f);
    EXPECT_EQ(v[2].v, 20.0f);
    EXPECT_EQ(v[0].nx, int16_t(-(b.y - a.y) / length * 32767.0f));
    EXPECT_EQ(v[0].ny, int16_t((b.x - a.x) / length * 32767.0f));
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t k = 0; k < 6; ++k)
    {
        EXPECT_EQ(i[k], quad[k]);
        // The second edge has four vertices of its own, so its indices are the first quad's moved
        // by 4; edges do not share corner vertices.
        EXPECT_EQ(i[6 + k], quad[k] + 4);
    }

    // The values: the colour word per vertex of the tile.
    carpet.SetColor(0x40112233u);
    // The buffer is larger than needed and filled with 7, so a write past the sixteenth value
    // would show. The colour's alpha 0x40 is 64 and loses 60, which leaves the 0x04 expected
    // below.
    std::vector<uint32_t> values(32, 7);
    uint32_t* cursor = values.data();
    carpet.FillValues(border, cursor);
    EXPECT_EQ(cursor - values.data(), 16);
    EXPECT_EQ(values[15], 0x04112233u);
    EXPECT_EQ(values[16], 7u);
}

// Corner 1 is the origin of the texture coordinates: v grows towards corner 0 and u towards corner
// 2. The x = 2000 side lies 10 higher, which separates lengths measured in space from lengths
// measured on the plan.
TEST_F(scaCarpetObjects, EntityTileCountsAndUvsFollowTheCorners)
{
    scaCarpetRect rect;
    rect.m_Corners[0] = P3f(0, 3000, 10);
    rect.m_Corners[1] = P3f(0, 0, 10);
    rect.m_Corners[2] = P3f(2000, 0, 20);
    rect.m_Corners[3] = P3f(2000, 3000, 20);
    rect.m_Type = E_SCA_Carpet_Preppy_2;
    scaCarpetEntity carpet;
    carpet.Set(rect, nullptr);
    const int32_t border = carpet.GetBorder();
    ASSERT_GE(border, 18);
    ASSERT_LE(border, 21);
    uint32_t indices = 0, vertices = 0;
    carpet.CountTile(E_SCA_Carpet_Preppy_2, indices, vertices);
    EXPECT_EQ(indices, 6u);
    EXPECT_EQ(vertices, 4u);
    indices = vertices = 0;
    carpet.CountTile(border, indices, vertices);
    EXPECT_EQ(indices, 24u);
    EXPECT_EQ(vertices, 16u);

    // Sized for exactly the border's 16 vertices and 24 indices, the larger of the two tiles
    // filled here.
    std::vector<scaCarpetVertex> v(16);
    std::vector<uint32_t> i(24);
    scaCarpetVertex* vc = v.data();
    uint32_t* ic = i.data();
    uint32_t base = 0;
    EXPECT_EQ(carpet.FillTile(E_SCA_Carpet_Preppy_2, vc, ic, base), 4u);
    // The width is measured along the slope, so it is a little over 2 repeats, not exactly 2.
    const float across = std::sqrt(2000.0f * 2000.0f + 10.0f * 10.0f) / 1000.0f;
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 3.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].u, across);
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);
    EXPECT_FLOAT_EQ(v[3].u, across);
    EXPECT_FLOAT_EQ(v[3].v, 3.0f);
    EXPECT_EQ(v[2].z, 20.0f);

    vc = v.data();
    ic = i.data();
    base = 0;
    EXPECT_EQ(carpet.FillTile(border, vc, ic, base), 16u);
    // Each skirt keeps its corners' heights above and lies 20 repeats below them.
    EXPECT_EQ(v[4].z, 10.0f);
    // Vertices 4 to 7 are the second skirt, which runs from corner 1 at height 10 to corner 2 at
    // height 20. Its vertex 6 hangs below corner 2, at -19980.
    EXPECT_EQ(v[5].z, 20.0f);
    EXPECT_EQ(v[6].z, 20.0f - 20000.0f);
    EXPECT_EQ(i[23], 15u);

    std::vector<uint32_t> values(20, 9);
    uint32_t* cursor = values.data();
    carpet.FillValues(border, cursor);
    EXPECT_EQ(cursor - values.data(), 16);
    EXPECT_EQ(values[0], 0u) << "no tint";
    EXPECT_EQ(values[16], 9u);
    // The building colouring's tint goes into the values as it is given, on the tile and on the border.
    carpet.SetColor(0xFF20E040u);
    // The second call goes on from where the first left the cursor: 16 border values, then 4 for
    // the tile. Unlike a surface carpet, the entity carpet keeps the tint's alpha of 0xFF whole.
    cursor = values.data();
    carpet.FillValues(border, cursor);
    carpet.FillValues(E_SCA_Carpet_Preppy_2, cursor);
    EXPECT_EQ(cursor - values.data(), 20);
    EXPECT_EQ(values[0], 0xFF20E040u);
    EXPECT_EQ(values[19], 0xFF20E040u);
    // The area is that of the plan, 2000 by 3000. Measured along the slope it would be about
    // 6,000,075, which this comparison would not accept.
    EXPECT_FLOAT_EQ(carpet.GetArea(), 6000000.0f);
}

// Only a carpet of type None can lose its border, and only when its entity is of kind 26 or has a
// prototype posed on the water border. The other cases change one of these conditions at a time
// and must keep a border.
TEST_F(scaCarpetObjects, AnEntityCarpetOfNoTypeUnderADecorOrOnTheWaterBorderHasNoBorder)
{
    static proPrototype s_Water;
    s_Water.m_PosingBorderWater = true;
    // The hooks capture nothing, so the kind they answer to is held in a static that each case
    // sets before it makes its carpet.
    static uint32_t s_Kind = 0;
    scaGetCarpetHooks().m_IsEntityKind = [](const entBase*, uint32_t kind) { return kind == s_Kind; };
    scaGetCarpetHooks().m_GetEntityPrototype = [](const entBase* entity) -> const proPrototype* {
        return reinterpret_cast<uintptr_t>(entity) == 2 ? &s_Water : nullptr;
    };
    // These are made-up addresses that serve only to tell the two entities apart. The hooks
    // compare them as numbers, and nothing may read through them.
    entBase* decor = reinterpret_cast<entBase*>(uintptr_t(1));
    entBase* shore = reinterpret_cast<entBase*>(uintptr_t(2));
    const struct
    {
        int32_t m_Type;
        entBase* m_Entity;
        uint32_t m_DecorKind;
        bool m_Bordered;
    } cases[] = {
        {E_SCA_Carpet_None, decor, 26, false},   {E_SCA_Carpet_None, shore, 0, false},
        {E_SCA_Carpet_None, decor, 25, true},    {E_SCA_Carpet_None, nullptr, 26, true},
        {E_SCA_Carpet_AllAm_1, decor, 26, true}, {E_SCA_Carpet_AllAm_1, shore, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Type << " kind " << c.m_DecorKind << " entity " << c.m_Entity);
        s_Kind = c.m_DecorKind;
        scaCarpetRect rect;
        rect.m_Type = c.m_Type;
        scaCarpetEntity carpet;
        carpet.Set(rect, c.m_Entity);
        if (c.m_Bordered)
        {
            EXPECT_GE(carpet.GetBorder(), 18);
            EXPECT_LE(carpet.GetBorder(), 21);
        }
        else
            EXPECT_EQ(carpet.GetBorder(), E_SCA_Carpet_None);
    }
}

TEST_F(scaCarpetObjects, BordersDrawFromTheCosmeticStream)
{
    qkRandom& cosmetic = qkGetRandom();
    cosmetic.Seed(1);
    // The classic generator from seed 1 gives 41, 18467, 6334, 26500: borders 18 + r mod 4.
    scaCarpetSurface a, b;
    // Each Set takes one number from the stream, in order: 41 mod 4 is 1 and gives border 19,
    // 18467 mod 4 is 3 and gives 21. An additional draw inside Set would change the second border.
    a.Set(Desc({{0, 0}, {10, 0}, {0, 10}}));
    b.Set(Desc({{0, 0}, {10, 0}, {0, 10}}));
    EXPECT_EQ(a.GetBorder(), 18 + 41 % 4);
    EXPECT_EQ(b.GetBorder(), 18 + 18467 % 4);
}

TEST_F(scaCarpetObjects, CrossedEdgesNeighbourEdgesAndContainment)
{
    scaCarpetSurface carpet;
    carpet.Set(Desc({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}));
    // The expectations are stated in the carpet's own points, so they do not depend on the order
    // in which Set keeps the outline.
    const P2f p0 = carpet.GetPoint(0), p1 = carpet.GetPoint(1), p2 = carpet.GetPoint(2), p3 = carpet.GetPoint(3);
    P2f a, b;
    // The last edge wraps round to point 0.
    carpet.GetEdge(3, a, b, false);
    EXPECT_EQ(a, p3);
    EXPECT_EQ(b, p0);
    // The flag swaps the edge's ends, as if the outline were walked the other way.
    carpet.GetEdge(0, a, b, true);
    EXPECT_EQ(a, p1);
    EXPECT_EQ(b, p0);
    // In the walking direction chosen by the flag, this gives the edge that leads into edge 1.
    // Forwards edge 1 starts at p1, so the result is p0 to p1; backwards it starts at p2, so the
    // result is p3 to p2.
    carpet.GetNeighbourEdge(1, a, b, true);
    EXPECT_EQ(a, p3);
    EXPECT_EQ(b, p2);
    carpet.GetNeighbourEdge(1, a, b, false);
    EXPECT_EQ(a, p0);
    EXPECT_EQ(b, p1);
    // The counterpart gives the edge that leads away from edge 1: p2 to p3 forwards, p1 to p0
    // backwards.
    carpet.GetOtherNeighbourEdge(1, a, b, true);
    EXPECT_EQ(a, p1);
    EXPECT_EQ(b, p0);
    carpet.GetOtherNeighbourEdge(1, a, b, false);
    EXPECT_EQ(a, p2);
    EXPECT_EQ(b, p3);

    // A segment through the whole square crosses two edges: the last one wins.
    P2f hit;
    int32_t edge = -1;
    bool side = false;
    ASSERT_TRUE(carpet.FindCrossedEdge(hit, edge, side, P2f(-500, 500), P2f(1500, 500)));
    EXPECT_EQ(hit.y, 500.0f);
    const P2f start = carpet.GetPoint(uint32_t(edge)), end = carpet.GetPoint(uint32_t(edge + 1) % 4);
    // Both edges that the segment crosses run along y, so the hit has the x of either end of its
    // edge.
    EXPECT_NEAR(hit.x, start.x, 0.01f);
    // The vector (0, 2000) is the segment's direction turned a quarter to the left. The side is
    // false when the edge's end lies to the left of the segment: an end at y 1000, 500 above the
    // hit, gives a positive product and so false, while an end at y 0 gives true.
    EXPECT_EQ(side, !((end - hit).Dot(P2f(500 - 500, 1500 + 500)) > 0.0f));
    // A segment that lies wholly inside meets no edge, so containment cannot be told from this
    // call.
    EXPECT_FALSE(carpet.FindCrossedEdge(hit, edge, side, P2f(100, 100), P2f(200, 200)));

    EXPECT_TRUE(carpet.Contains(P2f(500, 500)));
    EXPECT_FALSE(carpet.Contains(P2f(1500, 500)));
    P2f centre;
    float radius = 0.0f;
    carpet.GetBoundingCircle(centre, radius);
    EXPECT_EQ(centre, P2f(500, 500));
    // The radius is half the square's diagonal, about 707.
    EXPECT_FLOAT_EQ(radius, std::sqrt(2.0f) * 500.0f);
}

// The amount taken off is 60, or 0x3C: 0xFF becomes 0xC3 and 0x3C becomes 0. An alpha below 60 is
// kept as it is, neither held at 0 nor wrapped round, as 0x3B shows.
TEST_F(scaCarpetObjects, TheColourLosesSixtyOfItsAlphaAndClearAlphaClearsIt)
{
    scaCarpetSurface carpet;
    const struct
    {
        uint32_t m_In;
        uint32_t m_Out;
    } cases[] = {{0xFF102030u, 0xC3102030u}, {0x3C102030u, 0x00102030u}, {0x3B102030u, 0x3B102030u}};
    for (const auto& c : cases)
    {
        carpet.SetColor(c.m_In);
        EXPECT_EQ(carpet.GetColor(), c.m_Out) << std::hex << c.m_In;
    }
    carpet.SetColor(0xFF445566u);
    carpet.ClearAlpha();
    EXPECT_EQ(carpet.GetColor(), 0x00445566u);
}

TEST_F(scaCarpetObjects, AVersionFiveSurfaceGetsANewBorderAtEachLoadAndVersionSixKeepsIt)
{
    for (uint32_t version : {0u, 1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(version);
        std::set<int32_t> borders;
        for (uint32_t seed = 1; seed <= 8; ++seed)
        {
            // Each load starts from another seed, so a border that is drawn during loading varies
            // over the eight loads, while one that is read from the block cannot.
            qkGetRandom().Seed(seed * 7919u);
            qkStreamBin stream;
            stream.SetMode(qkSTREAM_MODE_WRITE);
            PutSurface(stream, version);
            Rewind(stream);
            scaCarpetSurface carpet;
            ASSERT_TRUE(carpet.Serialize(stream));
            EXPECT_EQ(carpet.GetDesc().m_Polygon.size(), 4u);
            EXPECT_EQ(carpet.GetType(), E_SCA_Carpet_Low_1);
            EXPECT_EQ(carpet.GetHeight(), version >= 1 ? 250.0f : 0.0f);
            // The cell comes from the version 2 base's list, not from the legacy word 3 that
            // follows it.
            EXPECT_EQ(carpet.GetDrawCells(), qkVector<uint32_t>{5});
            EXPECT_EQ(carpet.GetBounds()[2], 1000.0f);
            borders.insert(carpet.GetBorder());
        }
        if (version >= 6)
            EXPECT_EQ(borders, std::set<int32_t>{20});
        else
        {
            // More than one value proves that the border was drawn anew. The seeds are fixed, so
            // the outcome is the same in each run.
            EXPECT_GT(borders.size(), 1u);
            for (int32_t border : borders)
                EXPECT_TRUE(border >= 18 && border <= 21) << border;
        }
    }
}

TEST_F(scaCarpetObjects, BadSurfaceBlocksAreRefused)
{
    // Every attempt gets a new stream and a new carpet, so nothing left by a refused block can
    // affect the next.
    auto read = [](const std::vector<uint8_t>& bytes) {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        scaCarpetSurface carpet;
        return carpet.Serialize(stream);
    };
    qkStreamBin good;
    good.SetMode(qkSTREAM_MODE_WRITE);
    PutSurface(good, 6);
    const std::vector<uint8_t> bytes = Bytes(good);
    // The unchanged block must be accepted first; otherwise the refusals below would prove nothing
    // about the word that was changed.
    ASSERT_TRUE(read(bytes));
    // Offsets: base 8 + 8 + 16 + 4 = 36; version 36; border 40; entity 44; motif 48..53; variants 53; reserved
    // 57..73; height 73; triangles 77 (count) and 81..105; polygon count 105; points 109..141; type 141.
    const struct
    {
        // Each case overwrites a single word and leaves the rest of the block valid. The index 4
        // is the first one beyond four points, 0x7FC00000 is a NaN and 0x7F800000 is positive
        // infinity.
        const char* m_Name;
        size_t m_Offset;
        uint32_t m_Word;
    } cases[] = {
        {"a newer carpet base", 0, 3},
        {"a newer surface block", 36, 7},
        {"a triangle index beyond the points", 81, 4},
        {"two points", 105, 2},
        {"4097 points", 105, 4097},
        {"a coordinate not finite", 109, 0x7FC00000u},
        {"a height not finite", 73, 0x7F800000u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<uint8_t> bad = bytes;
        // Copied bytewise because the offsets behind the motif are not multiples of four.
        std::memcpy(bad.data() + c.m_Offset, &c.m_Word, 4);
        EXPECT_FALSE(read(bad));
    }
    // Cut anywhere, the block is refused.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size)))) << size;
}

TEST_F(scaCarpetObjects, EntityBlocksReadEveryVersionAndRefuseANewerOne)
{
    // These bounds do not fit the corners written below, so kept bounds can be told from
    // recomputed ones.
    const float bounds[4] = {-1.0f, -2.0f, -3.0f, -4.0f};
    for (uint32_t version : {0u, 1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(version);
        qkGetRandom().Seed(1);
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        // A version 1 base has no cell list, which leaves the legacy word as the only source of a
        // draw cell.
        PutBase(stream, 1, bounds);
        {
            // The tag lives only inside these braces, so it has ended before the stream is rewound
            // and read.
            qkSerializeTag tag(stream, version);
            if (version >= 3)
                Put32(stream, 19);
            // The reader has to step over this word from version 2 on. If it did not, the corners
            // and the type after it would be read from the wrong place.
            if (version >= 2)
                Put32(stream, 0xDEADBEEFu);
            for (const P3f& corner : {P3f(0, 0, 5), P3f(0, 100, 5), P3f(100, 100, 5), P3f(100, 0, 5)})
                stream.Write(&corner, 4, 3);
            Put32(stream, E_SCA_Carpet_Fringe_2);
        }
        Rewind(stream);
        scaCarpetEntity carpet;
        const bool read = carpet.Serialize(stream);
        // The limit is taken from the class, so raising VERSION to 4 makes this loop expect the
        // last block to be read, and the fields written above then have to match the new layout.
        if (version > scaCarpetEntity::VERSION)
        {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(carpet.GetType(), E_SCA_Carpet_Fringe_2);
        // A legacy base gives its single cell word.
        EXPECT_EQ(carpet.GetDrawCells(), qkVector<uint32_t>{3});
        // Version 0 recomputes the bounds; later versions keep the saved ones.
        EXPECT_EQ(carpet.GetBounds()[2], version == 0 ? 100.0f : -3.0f);
        // Below version 3 a new random border is drawn (41 from seed 1 gives 19 as well: the draw is checked
        // by the random stream having moved).
        EXPECT_EQ(carpet.GetBorder(), version >= 3 ? 19 : 18 + 41 % 4);
        // The state still being the seed 1 means that no number was drawn, as is expected when the
        // border was read from the block.
        EXPECT_EQ(qkGetRandom().GetState() != 1u, version < 3);
    }
}

TEST_F(scaCarpetObjects, ACarpetSavedAndReadBackWritesTheSameBytes)
{
    scaCarpetDesc desc = Desc({{0, 0}, {0, 800}, {1200, 800}, {1200, 0}, {600, -300}}, E_SCA_Carpet_Suit_1, 40.0f);
    desc.m_Motif = "Garden";
    desc.m_Variants = {1, 0, 2};
    scaCarpetSurface surface;
    surface.Set(desc);
    // Adding cell 4 twice keeps it once, and the cells stay in the order in which they were added,
    // not sorted.
    surface.AddDrawCell(4);
    surface.AddDrawCell(4);
    surface.AddDrawCell(1);
    EXPECT_EQ(surface.GetDrawCells(), (qkVector<uint32_t>{4, 1}));
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    // Each write has its own BeginSave and EndSave, and the read between them has none. The byte
    // comparison at the end also covers the references, so anything carried over from the first
    // save into the second would show there.
    m_Links.BeginSave();
    ASSERT_TRUE(surface.Serialize(first));
    m_Links.EndSave();
    Rewind(first);
    scaCarpetSurface copy;
    ASSERT_TRUE(copy.Serialize(first));
    EXPECT_EQ(copy.GetDesc().m_Motif, qkString("Garden"));
    EXPECT_EQ(copy.GetDesc().m_Variants, desc.m_Variants);
    // Reading back must not draw a new border or cut the outline differently; either would also
    // change the bytes of the second save.
    EXPECT_EQ(copy.GetBorder(), surface.GetBorder());
    EXPECT_EQ(copy.GetTriangles(), surface.GetTriangles());
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    m_Links.BeginSave();
    ASSERT_TRUE(copy.Serialize(second));
    m_Links.EndSave();
    first.Seek(0, qkSEEK_SET);
    EXPECT_EQ(Bytes(first), Bytes(second));
}
