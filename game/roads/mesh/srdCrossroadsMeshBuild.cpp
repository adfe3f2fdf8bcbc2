// srdCrossroadsMesh: the crossroads' vertex generators for the three road layers.
#include "qkReportError.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdRoadVertex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float s_DetailV = 0.9f;
// Index 0 and index 8 hold the end points and 1 to 7 the curve points. The code below writes 8
// literally for the last pair and divides by 8.0f for heights, so this count and srdKERB_POINTS,
// which has to be 7, cannot change alone.
constexpr int32_t s_Pairs = 9; // strips along a corner: two end points and the seven curve points

// Writes one generator item: vertices with layer 0 and 1 texture rules (U1 = U0, V1 = 0.9) or equal pairs
// (layer 2), and triangles by local index; the base moves on when the item ends.
class ItemWriter
{
public:
    explicit ItemWriter(srdRoadMeshCursor& cursor) : m_Cursor(cursor) {}
    // Local indices count from the base as it stood when the item began, so two writers must not
    // be alive on one cursor while indices are written. That is why the generators close one
    // item's scope before they open the next.
    ~ItemWriter() { m_Cursor.base += m_Count; }
    ItemWriter(const ItemWriter&) = delete;
    ItemWriter& operator=(const ItemWriter&) = delete;

    // The vertex pointer advances at once, while the base waits for the destructor. There is no
    // check for room: the caller's buffer must already hold the number that CountVertices gives
    // for the layer.
    void Put(const P2f& at, float z, const P2f& normal, float u, float v, bool decal = false)
    {
        srdRoadVertex& out = *m_Cursor.vertices++;
        out.x = at.x;
        out.y = at.y;
        out.z = z;
        out.nx = srdPackNormal(normal.x);
        out.ny = srdPackNormal(normal.y);
        out.u0 = u;
        out.v0 = v;
        out.u1 = u;
        out.v1 = decal ? v : s_DetailV;
        ++m_Count;
    }
    // Takes indices local to the item: with a base of 20, Tri(0, 2, 3) writes 20, 22, 23. The
    // order of the arguments is the winding, so swapping two of them turns the triangle over.
    void Tri(int32_t a, int32_t b, int32_t c)
    {
        m_Cursor.PutIndex(m_Cursor.base + a);
        m_Cursor.PutIndex(m_Cursor.base + b);
        m_Cursor.PutIndex(m_Cursor.base + c);
    }
    // The quad (a, b, c, d): triangles (a, b, d), (a, d, c).
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        // The arguments come in strip order, not around the outline: a and b are one pair, c and d
        // the next. Quad(0, 1, 2, 3) gives (0, 1, 3) and (0, 3, 2), which share the edge from a to
        // d.
        Tri(a, b, d);
        Tri(a, d, c);
    }

private:
    srdRoadMeshCursor& m_Cursor;
    int32_t m_Count = 0;
};

// Maps t = 0 to band.x and t = 1 to band.y. There is no clamp, so a t outside that range reads the
// texture outside the band.
float Lerp(const P2f& band, float t)
{
    return band.x + (band.y - band.x) * t;
}

P2f Unit2(const P2f& v)
{
    const float length = v.Length();
    // Coincident points give a zero vector instead of a division by zero; RightNormal then returns
    // a zero normal as well.
    return length > 1e-6f ? P2f(v.x / length, v.y / length) : P2f(0.0f, 0.0f);
}

// The unit right-hand normal (dy, −dx) of the direction from a to b.
P2f RightNormal(const P2f& a, const P2f& b)
{
    // From (0, 0) to (0, 5) the direction is (0, 1) and the result (1, 0). Swapping a and b flips
    // the normal.
    const P2f d = Unit2(b - a);
    return P2f(d.y, -d.x);
}

// The planar texture scale of a side: 1 / side when it exceeds the road scale, else 1 / road scale.
float PlanarScale(float side, float roadScale)
{
    // Keeps the coordinate of a point inside the box between 0 and 1. With a road scale of 300, a
    // side of 500 is stretched over the whole range, while a side of 150 covers just half of it. A
    // side of zero falls back on the road scale, which must not be zero.
    return side > roadScale ? 1.0f / side : 1.0f / roadScale;
}

struct Box
{
    // The limits start inverted so that the first point added sets all four of them.
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;

    void Add(const P2f& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

} // namespace

// The point has no vertices of its own to add; its crossroads must exist before this is called.
void srdRoadMeshPoint::BuildVertices(int32_t layer, srdRoadMeshCursor& cursor) const
{
    m_pCrossroads->BuildVertices(layer, cursor);
}

void srdCrossroadsMesh::BuildVertices(int32_t layer, srdRoadMeshCursor& cursor) const
{
    // Without sizes the corner records cannot be used, so the cursor is left exactly as it was.
    if (!IsSized())
        return;
#ifndef NDEBUG
    // Taken before the generators run, because they move the cursor itself and the totals are the
    // differences from these two values.
    const srdRoadVertex* const firstVertex = cursor.vertices;
    const int32_t firstIndex = cursor.written;
#endif
    if (layer == 0)
    {
        BuildSkirts(cursor);
        BuildSurface(cursor);
        BuildCornerFills(cursor);
    }
    else if (layer == 1)
    {
        BuildPavements(cursor);
        BuildMedians(cursor);
    }
    else if (layer == 2)
        BuildCrossingMarks(cursor);
#ifndef NDEBUG
    int32_t countedIndices = 0;
    int32_t countedVertices = 0;
    // The count and the generators describe the same geometry in two places. Whoever adds a vertex
    // or triangle below must change CountVertices too, or this check fails in debug builds.
    CountVertices(layer, countedIndices, countedVertices);
    const auto wroteVertices = static_cast<int32_t>(cursor.vertices - firstVertex);
    const int32_t wroteIndices = cursor.written - firstIndex;
    qkASSERT_MSG(wroteVertices == countedVertices && wroteIndices == countedIndices,
                 "crossroads of point %u, layer %d: wrote %d vertices and %d indices, counted %d and %d",
                 m_pOwner->m_nSerial, layer, wroteVertices, wroteIndices, countedVertices, countedIndices);
#endif
}

// Builds the vertical wall under the outer edge of the pavements, corner by corner. Corner i lies
// between arm i (x) and arm i + 1 (o), the last one wrapping to arm 0. E3 takes the height of x
// and E1 that of o, a pairing the other generators keep too.
void srdCrossroadsMesh::BuildSkirts(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float s = params.m_RoadScale;
    const float depth = params.m_SkirtDepth;
    const int32_t n = m_nCount;
    for (int32_t i = 0; i < n; ++i)
    {
        const srdCrossroadsCorner& r = m_Corners[static_cast<size_t>(i)];
        if (r.m_bJoinedEdges != 0)
            continue;
        const srdMeshSegment& x = *point.GetSegment(i);
        const srdMeshSegment& o = *point.GetSegment((i + 1) % n);
        const float hX = x.GetTrimHeight(&point);
        const float hO = o.GetTrimHeight(&point);
        P2f positions[3];
        P2f directions[2];
        P2f normals[2];
        // The arms go in as o, then x, so index 0 of the normals belongs to the E1 side and index
        // 1 to the E3 side. Swapping the arms would swap the normals below.
        CrossroadsCornerFrame(point, o, x, positions, directions, normals);
        ItemWriter w(cursor);
        // Here the edge is two straight walls meeting at C. C is written once for each wall, since
        // the walls have different normals and sharing the vertices would round off the edge.
        if (r.m_bConvex != 0 || r.m_bPavementCorner == 0)
        {
            const float hm = (hO + hX) * 0.5f;
            // U runs from E1 through C to E3. With a road scale of 300 and walls of 300 and 600
            // units, E1 gets 0, C gets 1 and E3 gets 3, so the texture does not jump at C.
            const float u1 = Distance2D(r.m_C, r.m_E1) / s;
            const float u2 = u1 + Distance2D(r.m_E3, r.m_C) / s;
            w.Put(r.m_E1, hO - depth, normals[0], 0.0f, 0.4f);
            w.Put(r.m_C, hm - depth, normals[0], u1, 0.4f);
            w.Put(r.m_E1, hO, normals[0], 0.0f, -0.4f);
            w.Put(r.m_C, hm, normals[0], u1, -0.4f);
            w.Put(r.m_C, hm - depth, normals[1], u1, 0.4f);
            w.Put(r.m_E3, hX - depth, normals[1], u2, 0.4f);
            w.Put(r.m_C, hm, normals[1], u1, -0.4f);
            w.Put(r.m_E3, hX, normals[1], u2, -0.4f);
            w.Quad(0, 1, 2, 3);
            w.Quad(4, 5, 6, 7);
            continue;
        }
        // The polyline E3, Ki[0..6], E1 and its U, the length from E1 (0.1 there).
        P2f line[s_Pairs];
        line[0] = r.m_E3;
        for (int32_t j = 0; j < srdKERB_POINTS; ++j)
            line[1 + j] = r.m_Ki[j];
        line[8] = r.m_E1;
        float u[s_Pairs];
        // The length counts from E1, the last entry, so the loop must run downwards: each U needs
        // the one after it.
        u[8] = 0.1f;
        for (int32_t k = 7; k >= 0; --k)
            u[k] = u[k + 1] + Distance2D(line[k + 1], line[k]) / s;
        for (int32_t k = 0; k < s_Pairs; ++k)
        {
            float h = hX;
            P2f normal = normals[1];
            if (k == 8)
            {
                h = hO;
                normal = normals[0];
            }
            else if (k > 0)
            {
                // Height goes evenly by index, not by length: with hX = 100 and hO = 180, k = 3
                // gives 130. The pavement and kerb use the same eighths, so their edges meet this
                // wall without a gap.
                h = hX + (hO - hX) * static_cast<float>(k) / 8.0f;
                // Uses the neighbours on both sides, which gives a smooth change of normal along
                // the curve; the two ends take the normals of the arms instead.
                normal = RightNormal(line[k - 1], line[k + 1]);
            }
            w.Put(line[k], h - depth, normal, u[k], -0.4f);
            w.Put(line[k], h, normal, u[k], 0.4f);
        }
        for (int32_t k = 0; k + 1 < s_Pairs; ++k)
            w.Quad(2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3);
    }
}

// With two arms the carriageway is a strip of nine pairs between the two kerbs, textured along the
// road. With another number of arms it is a fan around the point's position, textured from above.
void srdCrossroadsMesh::BuildSurface(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float s = params.m_RoadScale;
    const float depth = params.m_CarriagewayDepth;
    const int32_t n = m_nCount;
    const P2f zero(0.0f, 0.0f);
    ItemWriter w(cursor);
    if (n == 2)
    {
        const srdCrossroadsCorner& r0 = m_Corners[0];
        const srdCrossroadsCorner& r1 = m_Corners[1];
        const float h0 = point.GetSegment(0)->GetTrimHeight(&point) - depth;
        const float h1 = point.GetSegment(1)->GetTrimHeight(&point) - depth;
        P2f side0[s_Pairs];
        P2f side1[s_Pairs];
        // Both sides must run the same way for the pairs to face each other. Corner 0 is walked
        // backwards from E0 and corner 1 forwards from E4, so pair 0 lies at arm 1 and pair 8 at
        // arm 0. The heights follow: h1 first, h0 last.
        side0[0] = r0.m_E0;
        side1[0] = r1.m_E4;
        for (int32_t j = 0; j < srdKERB_POINTS; ++j)
        {
            side0[1 + j] = r0.m_Ko[6 - j];
            side1[1 + j] = r1.m_Ko[j];
        }
        side0[8] = r0.m_E4;
        side1[8] = r1.m_E0;
        // U along each side's kerb, 0 at its middle.
        float u0[s_Pairs];
        float u1[s_Pairs];
        u0[0] = 0.0f;
        u1[0] = 0.0f;
        for (int32_t k = 1; k < s_Pairs; ++k)
        {
            const bool end = k == 1 || k == 8;
            // The first and last steps join an end point to the curve and are measured here; the
            // six between come from the stored piece lengths. Side 0 walks its curve backwards, so
            // it reads them from the last to the first.
            u0[k] = u0[k - 1] + (end ? Distance2D(side0[k - 1], side0[k]) : r0.m_Lk[srdKERB_PIECES - (k - 1)]) / s;
            u1[k] = u1[k - 1] + (end ? Distance2D(side1[k - 1], side1[k]) : r1.m_Lk[k - 2]) / s;
        }
        // The wider of the two mouths limits the width used for V, so a bulge between the kerbs
        // does not spread the texture further across its band than at the mouths.
        const float cap = std::max(Distance2D(side0[0], side1[0]), Distance2D(side0[8], side1[8]));
        const P2f band = params.m_TexCoords[1];
        for (int32_t k = 0; k < s_Pairs; ++k)
        {
            float h = h1;
            if (k == 8)
                h = h0;
            else if (k > 0)
                h = h0 + (h1 - h0) * static_cast<float>(8 - k) / 8.0f;
            const float width = std::min(Distance2D(side0[k], side1[k]), cap);
            // V lies evenly around the middle of the band: a width of 900 gives 0.25 and 0.75, and
            // 1800 reaches both edges.
            w.Put(side0[k], h, zero, u0[k] - u0[8] * 0.5f, Lerp(band, 0.5f - width / 3600.0f));
            w.Put(side1[k], h, zero, u1[k] - u1[8] * 0.5f, Lerp(band, 0.5f + width / 3600.0f));
        }
        for (int32_t k = 0; k + 1 < s_Pairs; ++k)
        {
            const int32_t b = 2 * k;
            w.Tri(b, b + 2, b + 3);
            w.Tri(b, b + 3, b + 1);
        }
        return;
    }
    // The box also takes in E1, C and E3, which are not vertices of this surface, so the scale
    // follows the whole crossroads and not just the carriageway.
    Box box;
    for (const srdCrossroadsCorner& r : m_Corners)
    {
        for (const P2f* p : {&r.m_E0, &r.m_E1, &r.m_C, &r.m_E3, &r.m_E4})
            box.Add(*p);
        for (const P2f& p : r.m_Ko)
            box.Add(p);
    }
    const float su = PlanarScale(box.maxX - box.minX, s);
    const float sv = PlanarScale(box.maxY - box.minY, s);
    const P2f band = params.m_TexCoords[2];
    auto put = [&](const P2f& p, float z) {
        // V is measured down from maxY, so the negated difference is zero or positive for points
        // in the box.
        w.Put(p, z, zero, (p.x - box.minX) * su, Lerp(band, -(p.y - box.maxY) * sv));
    };
    const P3f& centre = point.GetPosition();
    // The centre must go in first: the triangles below use local index 0 as their hub and start
    // the rim at 1.
    put(P2f(centre.x, centre.y), centre.z - depth);
    for (int32_t i = 0; i < n; ++i)
    {
        const srdCrossroadsCorner& r = m_Corners[static_cast<size_t>(i)];
        const float hX = point.GetSegment(i)->GetTrimHeight(&point);
        const float hO = point.GetSegment((i + 1) % n)->GetTrimHeight(&point);
        // Nine rim points for a corner, from E4 on arm i to E0 on arm i + 1. The next corner
        // starts with E4 on that same arm, so the step between them crosses the arm's mouth.
        put(r.m_E4, hX - depth);
        for (int32_t j = 0; j < srdKERB_POINTS; ++j)
            put(r.m_Ko[j], hX + (hO - hX) * static_cast<float>(j + 1) / 8.0f - depth);
        put(r.m_E0, hO - depth);
    }
    // The modulo closes the ring: with three arms the rim has 27 points, and k = 26 gives the
    // triangle (0, 1, 27).
    const int32_t rim = 9 * n;
    for (int32_t k = 0; k < rim; ++k)
        w.Tri(0, 1 + (k + 1) % rim, 1 + k);
}

void srdCrossroadsMesh::BuildCornerFills(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const P2f zero(0.0f, 0.0f);
    const int32_t n = m_nCount;
    for (int32_t i = 0; i < n; ++i)
    {
        const srdCrossroadsCorner& r = m_Corners[static_cast<size_t>(i)];
        // Fills are needed where BuildSkirts draws the straight walls through C, as the pavement
        // ends at the curve and leaves the area between it and C open. The test has to match the
        // one there.
        if (r.m_bLevelJoin != 0 || !(r.m_bConvex != 0 || r.m_bPavementCorner == 0))
            continue;
        const float hX = point.GetSegment(i)->GetTrimHeight(&point);
        const float hO = point.GetSegment((i + 1) % n)->GetTrimHeight(&point);
        P2f fan[10];
        float height[10];
        fan[0] = r.m_C;
        height[0] = (hO + hX) * 0.5f;
        fan[1] = r.m_E3;
        height[1] = hX;
        for (int32_t j = 0; j < srdKERB_POINTS; ++j)
        {
            fan[2 + j] = r.m_Ki[j];
            height[2 + j] = hX + (hO - hX) * static_cast<float>(j + 1) / 8.0f;
        }
        fan[9] = r.m_E1;
        height[9] = hO;
        Box box;
        for (const P2f& p : fan)
            box.Add(p);
        const float su = PlanarScale(box.maxX - box.minX, params.m_RoadScale);
        const float sv = PlanarScale(box.maxY - box.minY, params.m_RoadScale);
        ItemWriter w(cursor);
        for (int32_t k = 0; k < 10; ++k)
            w.Put(fan[k], height[k], zero, (fan[k].x - box.minX) * su,
                  Lerp(params.m_TexCoords[3], -(fan[k].y - box.maxY) * sv));
        // An open fan of eight triangles, (0, 1, 2) to (0, 8, 9). It does not wrap, since the
        // edges from C to E3 and to E1 are its borders.
        for (int32_t k = 1; k <= 8; ++k)
            w.Tri(0, k, k + 1);
    }
}

int32_t srdCrossroadsMesh::GetPavementBand(int32_t i) const
{
    // Yields a band from 0 to 7: 1 for a complete crossroads, 0 when neither arm has a culture,
    // else the higher culture plus 2. Cultures 3 and -1 give 5.
    if (m_nComplete != 0)
        return 1;
    const srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    if (n <= 0)
        return 0;
    // The clamp keeps the band at 7 or less, so 4 + k stays within 4 to 11 and 12 + k within 12 to
    // 19 in BuildPavements. A higher value would run from the pavement bands into the kerb bands.
    const int32_t cX = std::clamp(point.GetSegment(PositiveModulo(i, n))->m_nCulture, -1, 5);
    const int32_t cO = std::clamp(point.GetSegment(PositiveModulo(i + 1, n))->m_nCulture, -1, 5);
    if (cX < 0 && cO < 0)
        return 0;
    return (cO < cX ? cX : cO) + 2;
}

void srdCrossroadsMesh::BuildPavements(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float s = params.m_RoadScale;
    const float depth = params.m_CarriagewayDepth;
    const float reach = params.m_OuterHalfWidth - params.GetHalfWidth(0);
    const P2f zero(0.0f, 0.0f);
    const int32_t n = m_nCount;
    for (int32_t i = 0; i < n; ++i)
    {
        const srdCrossroadsCorner& r = m_Corners[static_cast<size_t>(i)];
        const srdMeshSegment& x = *point.GetSegment(i);
        const srdMeshSegment& o = *point.GetSegment((i + 1) % n);
        const float hX = x.GetTrimHeight(&point);
        const float hO = o.GetTrimHeight(&point);
        const int32_t k = GetPavementBand(i);
        const P2f band = params.m_TexCoords[4 + k];
        const P2f kerbBand = params.m_TexCoords[12 + k];
        P2f outer[s_Pairs];
        P2f kerb[s_Pairs];
        float height[s_Pairs];
        outer[0] = r.m_E3;
        kerb[0] = r.m_E4;
        height[0] = hX;
        for (int32_t j = 0; j < srdKERB_POINTS; ++j)
        {
            outer[1 + j] = r.m_Ki[j];
            kerb[1 + j] = r.m_Ko[j];
            height[1 + j] = hX + (hO - hX) * static_cast<float>(j + 1) / 8.0f;
        }
        outer[8] = r.m_E1;
        kerb[8] = r.m_E0;
        height[8] = hO;
        // U: the length along the kerb from E0.
        float u[s_Pairs];
        // Starts at E0, the last pair, and adds up backwards; the pavement and its kerb share
        // these values, so their textures line up along the edge.
        u[8] = 0.0f;
        u[7] = Distance2D(r.m_E0, r.m_Ko[6]) / s;
        for (int32_t p = 6; p >= 1; --p)
            u[p] = u[p + 1] + r.m_Lk[p - 1] / s;
        u[0] = u[1] + Distance2D(r.m_Ko[0], r.m_E4) / s;
        {
            // The braces end this item before the kerb face begins; otherwise the kerb's indices
            // would start from the old base and point at pavement vertices.
            ItemWriter w(cursor);
            for (int32_t p = 0; p < s_Pairs; ++p)
            {
                // The kerb edge sits at 1 and the outer edge falls towards 0 with the width: 450
                // units with a reach of 600 give 0.25. Wider places are held at 0 and stretch the
                // texture instead of leaving the band.
                const float f = std::max(0.0f, 1.0f - Distance2D(kerb[p], outer[p]) / reach);
                w.Put(outer[p], height[p], zero, u[p], Lerp(band, f));
                w.Put(kerb[p], height[p], zero, u[p], Lerp(band, 1.0f));
            }
            for (int32_t p = 0; p + 1 < s_Pairs; ++p)
                w.Quad(2 * p, 2 * p + 1, 2 * p + 2, 2 * p + 3);
        }
        P2f positions[3];
        P2f directions[2];
        P2f normals[2];
        CrossroadsCornerFrame(point, o, x, positions, directions, normals);
        ItemWriter w(cursor);
        for (int32_t p = 0; p < s_Pairs; ++p)
        {
            P2f normal;
            if (p == 0)
                normal = -normals[1];
            else if (p == 8)
                normal = -normals[0];
            else
                normal = -RightNormal(kerb[p - 1], kerb[p + 1]);
            // The kerb line runs the same way as the skirt's but faces the other side. So its
            // normals are negated and the upper vertex comes first, which makes the same Quad call
            // wind the other way.
            w.Put(kerb[p], height[p], normal, u[p], kerbBand.y);
            w.Put(kerb[p], height[p] - depth, normal, u[p], kerbBand.x);
        }
        for (int32_t p = 0; p + 1 < s_Pairs; ++p)
            w.Quad(2 * p, 2 * p + 1, 2 * p + 2, 2 * p + 3);
    }
}

// A type three junction gets one median that runs through from arm 0 to arm 1. At other points
// each arm of type 3 ends in its own half-round cap.
void srdCrossroadsMesh::BuildMedians(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float s = params.m_RoadScale;
    const float depth = params.m_CarriagewayDepth;
    const float half = params.m_MedianHalfWidth;
    const P2f top = params.m_TexCoords[20];
    const P2f face = params.m_TexCoords[21];
    const P2f zero(0.0f, 0.0f);
    if (point.IsTypeThreeJunction())
    {
        // Each half q of the special record runs from segment q's median corner over its curve to the other
        // segment's: pair[1], the curve pair[2..8] (sampled from pair[1]'s end), pair[0].
        P2f line[2][s_Pairs];
        float along[2][s_Pairs];
        float height[2][s_Pairs];
        for (int32_t q = 0; q < 2; ++q)
        {
            // Without a special record all points fall on the point's position. The triangles then
            // have no area, but as many vertices and indices are written as with one.
            const P2f* pair = m_pSpecial != nullptr ? m_pSpecial->m_Points[q] : nullptr;
            const float hFrom = point.GetSegment(q)->GetTrimHeight(&point);
            const float hTo = point.GetSegment(1 - q)->GetTrimHeight(&point);
            for (int32_t k = 0; k < s_Pairs; ++k)
            {
                if (pair == nullptr)
                    line[q][k] = P2f(point.GetPosition().x, point.GetPosition().y);
                else
                    line[q][k] = k == 0 ? pair[1] : (k == 8 ? pair[0] : pair[1 + k]);
                height[q][k] = hFrom + (hTo - hFrom) * static_cast<float>(k) / 8.0f;
                along[q][k] = k == 0 ? 0.0f : along[q][k - 1] + Distance2D(line[q][k - 1], line[q][k]) / s;
            }
        }
        {
            // The median top between the curves: half 0 at k pairs with half 1 at 8 − k.
            ItemWriter w(cursor);
            for (int32_t k = 0; k < s_Pairs; ++k)
            {
                w.Put(line[0][k], height[0][k], zero, along[0][k], top.x);
                // Half 1 runs from arm 1 back to arm 0, so it is read from its end to face half 0.
                // Both vertices of a pair take half 0's length as U, which keeps the texture
                // straight across the median.
                w.Put(line[1][8 - k], height[1][8 - k], zero, along[0][k], top.y);
            }
            for (int32_t k = 0; k + 1 < s_Pairs; ++k)
            {
                const int32_t b = 2 * k;
                w.Tri(b, b + 2, b + 3);
                w.Tri(b, b + 3, b + 1);
            }
        }
        for (int32_t q = 0; q < 2; ++q)
        {
            ItemWriter w(cursor);
            for (int32_t k = 0; k < s_Pairs; ++k)
            {
                // At either end the missing neighbour is replaced by the point itself, so the
                // normal comes from the one piece that remains.
                const P2f& prev = line[q][k > 0 ? k - 1 : k];
                const P2f& next = line[q][k < 8 ? k + 1 : k];
                const P2f normal = RightNormal(prev, next);
                w.Put(line[q][k], height[q][k], normal, along[q][k], face.x);
                w.Put(line[q][k], height[q][k] - depth, normal, along[q][k], face.y);
            }
            for (int32_t k = 0; k + 1 < s_Pairs; ++k)
            {
                const int32_t b = 2 * k;
                if (q == 0)
                {
                    w.Tri(b, b + 1, b + 3);
                    w.Tri(b, b + 3, b + 2);
                }
                else
                {
                    w.Tri(b, b + 2, b + 3);
                    w.Tri(b, b + 3, b + 1);
                }
            }
        }
        return;
    }
    const P2f cap = params.m_TexCoords[22];
    for (const srdMeshSegment* segment : point.GetSegments())
    {
        if (segment->GetType() != 3)
            continue;
        const float h = segment->GetTrimHeight(&point);
        const P2f a = segment->GetMedianPoint(&point, 0);
        const P2f b = segment->GetMedianPoint(&point, 1);
        const P2f centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        P2f direction;
        P2f normal;
        CrossroadsArmDirection(point, *segment, direction, normal);
        const P2f lateral = Unit2(a - centre);
        P2f rim[s_Pairs];
        float rimV[s_Pairs];
        float rimU[s_Pairs];
        rim[0] = a;
        rimU[0] = 0.0f;
        rimV[0] = Lerp(cap, 0.0f);
        for (int32_t k = 1; k <= srdKERB_POINTS; ++k)
        {
            const P2f& turn = params.m_TurnTable[k - 1]; // (cos, sin) of kπ/8
            // Sweeps a half circle from a to b, bulging along the arm's direction. At k = 4 the
            // table gives (0, 1): the tip lies half the median's width from the centre and its V
            // is the middle of the cap band.
            rim[k] = centre + lateral * (turn.x * half) + direction * (turn.y * half);
            rimU[k] = turn.y * half / s;
            rimV[k] = Lerp(cap, 0.5f - turn.x * 0.5f);
        }
        rim[8] = b;
        rimU[8] = 0.0f;
        rimV[8] = Lerp(cap, 1.0f);
        {
            ItemWriter w(cursor);
            w.Put(centre, h, zero, 0.0f, Lerp(cap, 0.5f));
            for (int32_t k = 0; k < s_Pairs; ++k)
                w.Put(rim[k], h, zero, rimU[k], rimV[k]);
            // Closes the fan from b back to a. The centre is the midpoint of the two, so this
            // triangle lies on a straight line; the loop draws the visible eight.
            w.Tri(0, 9, 1);
            for (int32_t k = 1; k <= 8; ++k)
                w.Tri(0, k, k + 1);
        }
        ItemWriter w(cursor);
        float u = 0.0f;
        for (int32_t k = 0; k < s_Pairs; ++k)
        {
            if (k > 0)
                u += Distance2D(rim[k - 1], rim[k]) / s;
            // The rim is an arc around the centre, so the direction away from it serves as the
            // normal of the face.
            const P2f outward = Unit2(rim[k] - centre);
            w.Put(rim[k], h, outward, u, face.x);
            w.Put(rim[k], h - depth, outward, u, face.y);
        }
        for (int32_t k = 0; k + 1 < s_Pairs; ++k)
        {
            const int32_t base = 2 * k;
            w.Tri(base, base + 1, base + 3);
            w.Tri(base, base + 3, base + 2);
        }
    }
}

void srdCrossroadsMesh::BuildCrossingMarks(srdRoadMeshCursor& cursor) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const P2f u = params.m_TexCoords[24];
    const P2f v = params.m_TexCoords[54];
    const P2f zero(0.0f, 0.0f);
    // The mark is flat, at the height BuildSurface gives the centre of the carriageway.
    const float z = point.GetPosition().z - params.m_CarriagewayDepth;
    for (size_t item = 0; item < m_SquareCrossings.size(); ++item)
    {
        // A square crossing has four arms, so four corners; a record without them lays its mark on the point.
        P2f corner[4];
        for (size_t k = 0; k < 4; ++k)
            corner[k] =
                k < m_InnerCorners.size() ? m_InnerCorners[k] : P2f(point.GetPosition().x, point.GetPosition().y);
        ItemWriter w(cursor);
        // The last argument makes the second texture pair repeat the first in place of the fixed
        // 0.9 used by the other two layers.
        w.Put(corner[0], z, zero, u.y, v.x, true);
        w.Put(corner[1], z, zero, u.x, v.x, true);
        w.Put(corner[2], z, zero, u.x, v.y, true);
        w.Put(corner[3], z, zero, u.y, v.y, true);
        // The corners go around the outline, so the square is cut from 0 to 2, with the later
        // corner first as in the surface fan.
        w.Tri(0, 2, 1);
        w.Tri(0, 3, 2);
    }
}

bool srdCrossroadsMesh::GetCornerPoints(const srdMeshSegment* segment, P2f out[4]) const
{
    float heights[2];
    // Passes on the result of the fuller query and drops the heights, for callers that need
    // positions alone.
    return GetCornerPointsAndHeight(segment, out, heights);
}
