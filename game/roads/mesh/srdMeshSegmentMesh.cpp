// srdMeshSegment: the segment's road layers: preparation, counts, span pieces, caps, point marks and decals.
#include "entOrientedRect.h"
#include "qkReportError.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadDecalList.h"
#include "srdRoadGround.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdRoadVertex.h"

#include <algorithm>
#include <cmath>

namespace {

// A transition piece is this long. ListPieces cuts it off a span's end wherever the outer edge or
// the pavement band changes, so a change is spread over 200 units of road instead of happening at
// one cross-section.
constexpr float s_TransitionLength = 200.0f;
constexpr float s_NeighbourPiece = 100.0f;
constexpr float s_CutDrop = 60.0f;
constexpr float s_DetailV = 0.9f;
constexpr float s_TerrainCutFactor = 0.9f;
constexpr float s_DecalReach = 0.2f;
constexpr float s_MinLength = 1e-3f;

P3f Unit(const P3f& v)
{
    // A zero, NaN or infinite length falls through to straight up, so degenerate pieces still get
    // a usable normal and nothing divides by zero.
    const float length = v.Length();
    return length > 1e-12f && std::isfinite(length) ? v * (1.0f / length) : P3f(0.0f, 0.0f, 1.0f);
}

// Plan position and height come in separately because callers place points in plan and then offset
// the height for kerbs, skirts and drops. Just x and y of the normal are packed; its z is not
// stored.
srdRoadVertex Vertex(const P2f& position, float z, const P3f& normal, float u0, float v0, float u1, float v1)
{
    srdRoadVertex v;
    v.x = position.x;
    v.y = position.y;
    v.z = z;
    v.nx = srdPackNormal(normal.x);
    v.ny = srdPackNormal(normal.y);
    v.u0 = u0;
    v.v0 = v0;
    v.u1 = u1;
    v.v1 = v1;
    return v;
}

// Writes the item's vertices and its triangles (local indices), then moves the batch's running count on.
void Emit(srdRoadMeshCursor& cursor, const srdRoadVertex* vertices, int32_t vertexCount, const uint16_t* local,
          int32_t indexCount)
{
    // The cursor is shared by everything written into the batch, so the vertex pointer is left
    // just past this item, ready for the next one.
    for (int32_t k = 0; k < vertexCount; ++k)
        *cursor.vertices++ = vertices[k];
    // Local indices are shifted by the vertices already in the batch, so the base may move on only
    // after this loop. With a base of 12, the quad order 2, 0, 1, 2, 1, 3 becomes 14, 12, 13, 14,
    // 13, 15 and the base ends at 16.
    for (int32_t k = 0; k < indexCount; ++k)
        cursor.PutIndex(cursor.base + local[k]);
    cursor.base += vertexCount;
}

// A span quad: vertices 0 and 1 at p0, 2 and 3 at p1, triangles (2, 0, 1), (2, 1, 3).
void EmitQuad(srdRoadMeshCursor& cursor, const srdRoadVertex quad[4])
{
    static const uint16_t s_Order[6] = {2, 0, 1, 2, 1, 3};
    Emit(cursor, quad, 4, s_Order, 6);
}

// The up-facing normal of a piece whose chord advances by length along the direction and rises by rise.
P3f PieceUp(const P2f& direction, float length, float rise)
{
    // The normal is the slope direction crossed with a horizontal side vector, so it leans along
    // the road but not sideways. A piece 100 long rising by 10 along x gives about (-0.0995, 0,
    // 0.995). A vertical or empty chord ends in Unit's fallback, straight up.
    const P3f t = Unit(P3f(direction.x * length, direction.y * length, rise));
    const P3f side = Unit(P3f(-t.y, t.x, 0.0f));
    return Unit(t.Cross(side));
}

// The up-facing normal of the quad with corners a (p0, first edge), b (p0, second edge) and c (p1, first edge).
P3f FaceUp(const P3f& a, const P3f& b, const P3f& c)
{
    // The cross product points up or down depending on whether b lies to the left or the right of
    // a. Flipping on a negative z lets both sides of the road use the same call.
    P3f n = (c - a).Cross(b - a);
    if (n.z < 0.0f)
        n = -n;
    return Unit(n);
}

// What both span builders share of a piece: the plan frame, the heights and end normals, the texture length.
struct PieceFrame
{
    // Distances run from the start point along the chord, not from the trim, and positive offsets
    // lie to the left of the direction of travel.
    P2f start;
    P2f direction;
    P2f left;
    float h0 = 0.0f;
    float h1 = 0.0f;
    P3f n0;
    P3f n1;
    float u1 = 0.0f;

    P2f At(float d, float offset) const
    {
        return P2f(start.x + direction.x * d + left.x * offset, start.y + direction.y * d + left.y * offset);
    }
};

// Both layers build their vertices from this frame, so the heights and end normals of the base and
// of the pavement agree for the same piece.
PieceFrame MakeFrame(const srdMeshSegment& segment, const srdRoadMeshPiece& piece)
{
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    PieceFrame f;
    const P3f& s = segment.GetStart()->GetPosition();
    f.start = P2f(s.x, s.y);
    f.direction = segment.GetChordDirection();
    f.left = P2f(-f.direction.y, f.direction.x);
    f.h0 = segment.GetHeightAt(piece.p0, true);
    f.h1 = segment.GetHeightAt(piece.p1, true);
    const float outer = params.m_OuterHalfWidth;
    // Both points have the same offset, so it cancels out and the chord is simply the piece's
    // extent along the direction.
    const P2f chord = f.At(piece.p1, outer) - f.At(piece.p0, outer);
    const float length = chord.Dot(f.direction);
    const P3f n = PieceUp(f.direction, length, f.h1 - f.h0);
    f.n0 = n;
    f.n1 = n;
    // At an end inside the trims the normal is averaged with the 100-long piece beyond it, so that the shading
    // of neighbouring pieces meets without a seam.
    if (piece.p0 > segment.GetTrimStart())
    {
        // The neighbouring slope is sampled over a fixed 100 units, whatever the real length of
        // the next piece. The two unit normals are added with equal weight and normalised again.
        const float before = segment.GetHeightAt(piece.p0 - s_NeighbourPiece, false);
        f.n0 = Unit(n + PieceUp(f.direction, s_NeighbourPiece, f.h0 - before));
    }
    if (piece.p1 < segment.GetTrimEnd())
    {
        const float after = segment.GetHeightAt(piece.p1 + s_NeighbourPiece, false);
        f.n1 = Unit(n + PieceUp(f.direction, s_NeighbourPiece, after - f.h1));
    }
    const P2f flat(chord.x, chord.y);
    const float flatLength = flat.Length();
    const float along = flatLength > 0.0f ? chord.Dot(P2f(flat.x / flatLength, flat.y / flatLength)) : 0.0f;
    // The texture starts again at 0 on each piece and ends at its length divided by the road
    // scale: 400 units at a scale of 1000 end at 0.4. A zero-length chord gives 0.
    f.u1 = along / params.m_RoadScale;
    return f;
}

} // namespace

bool srdMeshSegment::IsOnDeck(float from, float to) const
{
    // The deck lies between the first two profile points, ends included. A piece that straddled
    // one of them would count as off the deck; SplitAtProfile prevents that by cutting spans at
    // the profile distances.
    return m_pBridge != nullptr && m_Profile.size() >= 2 && m_Profile[0].distance <= from &&
           to <= m_Profile[1].distance;
}

// Preparation has to run before counting and building, because CountLayer and BuildMesh just read
// the spans, marks and decals stored here. Layer 0 does the work for layer 1 as well, so a call
// for layer 1 changes nothing. Decals have a dirty flag of their own and are refreshed through
// layer 2.
void srdMeshSegment::UpdateMesh(int32_t layer)
{
    if (layer == 2)
    {
        UpdateDecals();
        return;
    }
    if (layer != 0 || m_bDirty == 0)
        return;
    UpdateCorners(); // meets crossed trims at their mean, then the eight corners
    UpdateTrimHeights();
    // Spans are clamped to the trims, so the corners, which may move the trims, have to be settled
    // first.
    ComputeSpans();
    UpdateBounds();
    if (m_pStart != nullptr && m_pEnd != nullptr && m_fLength >= s_MinLength)
    {
        // Without a ground, or with a cell size of zero, the terrain is left as it is.
        const srdRoadGround* ground = srdRoadGround::Get();
        const float cell = ground != nullptr ? ground->GetCellSize() : 0.0f;
        if (cell > 0.0f)
        {
            const P3f& s = m_pStart->GetPosition();
            const P3f& e = m_pEnd->GetPosition();
            entOrientedRect cut;
            // The cut is wider than the road by nine tenths of a terrain cell. With cells of 500
            // that adds 450 to the outer half-width.
            cut.SetAlongChord(P2f(s.x, s.y), P2f(e.x, e.y),
                              cell * s_TerrainCutFactor + srdRoadParameters::GetActive().m_OuterHalfWidth);
            cut.LowerTerrain(*this, -s_CutDrop);
        }
    }
    // Marks are stored as distances along the segment, and a rebuild can change what those
    // distances meet. They are dropped here and have to be placed again after the update.
    m_PointMarks.clear();
    m_bDirty = 0;
}

// Splits one span into at most three pieces, the size of the caller's array, and returns their
// number, 0 for an index out of range. The transitions come first and the remaining middle last,
// so the pieces are not in road order. CountLayer and BuildMesh both go through here, which keeps
// their numbers equal.
int32_t srdMeshSegment::ListPieces(int32_t i, srdRoadMeshPiece out[3]) const
{
    const int32_t n = static_cast<int32_t>(m_Spans.size());
    if (i < 0 || i >= n)
        return 0;
    const srdRoadSpan& span = m_Spans[static_cast<size_t>(i)];
    const bool crossA = m_pStart != nullptr && m_pStart->GetSegmentCount() >= 2;
    const bool crossB = m_pEnd != nullptr && m_pEnd->GetSegmentCount() >= 2;
    // An end counts as open only where at least two segments meet and the crossroads has its
    // complete flag set. A dead end gives 0.
    const int32_t openA = crossA && m_pStart->GetCrossroads().m_nComplete != 0 ? 1 : 0;
    const int32_t openB = crossB && m_pEnd->GetCrossroads().m_nComplete != 0 ? 1 : 0;
    float from = span.from;
    float to = span.to;
    int32_t count = 0;
    // The codes are given for the p0 end and then the p1 end. Edge 5 lowers the outer edge by
    // m_EdgeDrop and 4 leaves it level; band 1 at both ends selects the verge; detail 3 at both
    // ends selects the gradient.
    auto add = [&](float p0, float p1, int32_t e0, int32_t e1, int32_t b0, int32_t b1, int32_t d0, int32_t d1) {
        srdRoadMeshPiece& piece = out[count++];
        piece.p0 = p0;
        piece.p1 = p1;
        piece.edge[0] = e0;
        piece.edge[1] = e1;
        piece.band[0] = b0;
        piece.band[1] = b1;
        piece.detail[0] = d0;
        piece.detail[1] = d1;
    };
    const float t = s_TransitionLength;
    if (span.kind == 1)
    {
        // Open road has a lowered outer edge, so it is brought level where it meets another
        // segment. A lone span from 0 to 3000 with such points at both ends yields 0 to 200, 2800
        // to 3000 and then 200 to 2800. A dead end gets no transition, and its cap is lowered to
        // match.
        if (i == 0 && crossA)
        {
            add(from, from + t, 4, 5, openA, 1, 2, 3);
            from += t;
        }
        if (i == n - 1 && crossB)
        {
            add(to - t, to, 5, 4, 1, openB, 3, 2);
            to -= t;
        }
        add(from, to, 5, 5, 1, 1, 3, 3);
        return count;
    }
    // Next to open road, the transition is taken out of this span and the open span keeps its full
    // length. Neighbours of the same kind, as left by a cut at a profile point, need none.
    const bool openBefore = i > 0 && m_Spans[static_cast<size_t>(i - 1)].kind == 1;
    const bool openAfter = i < n - 1 && m_Spans[static_cast<size_t>(i + 1)].kind == 1;
    if (openBefore || (i == 0 && openA != 0))
    {
        // Only an open neighbour span brings a lowered edge with it. At the segment's own end the
        // edge is level on both sides, and just the band code changes from 1 to 0.
        add(from, from + t, i > 0 ? 5 : 4, 4, 1, 0, i > 0 ? 3 : 2, 2);
        from += t;
    }
    if (openAfter || (i == n - 1 && openB != 0))
    {
        add(to - t, to, 4, i < n - 1 ? 5 : 4, 0, 1, 2, i < n - 1 ? 3 : 2);
        to -= t;
    }
    add(from, to, 4, 4, 0, 0, 2, 2);
    return count;
}

// Adds to the totals passed in, without resetting them, so several segments can be summed for one
// batch. The numbers have to match what BuildMesh writes, so a change to the quads there needs the
// same change here.
void srdMeshSegment::CountLayer(int32_t layer, int32_t& indices, int32_t& vertices) const
{
    // Written as a negated comparison so that a NaN length is rejected too. BuildMesh has the same
    // test, so both skip the same segments.
    if (m_pStart == nullptr || m_pEnd == nullptr || !(m_fLength >= s_MinLength))
        return;
    if (layer == 2)
    {
        vertices += 4 * static_cast<int32_t>(m_PointMarks.size());
        indices += 6 * static_cast<int32_t>(m_PointMarks.size());
        CountDecals(indices, vertices);
        return;
    }
    if (layer != 0 && layer != 1)
        return;
    const bool boulevard = m_nType == 3;
    srdRoadMeshPiece pieces[3];
    for (int32_t i = 0; i < static_cast<int32_t>(m_Spans.size()); ++i)
    {
        const int32_t count = ListPieces(i, pieces);
        for (int32_t k = 0; k < count; ++k)
        {
            // A piece on a bridge deck keeps only its carriageway (layer 0) or its median (layer 1).
            const bool deck = IsOnDeck(pieces[k].p0, pieces[k].p1);
            if (layer == 0)
            {
                // Off the deck the base has three quads, the carriageway and two skirts: 12
                // vertices and 18 indices. On the deck the skirts are left out.
                vertices += deck ? 4 : 12;
                indices += deck ? 6 : 18;
            }
            else
            {
                // The two pavement sides take six quads and a type 3 median three more, so such a
                // piece off the deck adds 36 vertices and 54 indices. On the deck the median
                // remains, and other types add nothing.
                vertices += (deck ? 0 : 24) + (boulevard ? 12 : 0);
                indices += (deck ? 0 : 36) + (boulevard ? 18 : 0);
            }
        }
    }
    // Caps belong to layer 0 and stand where this is the point's only segment. A segment without
    // spans has no caps, as in BuildDeadEndCaps.
    if (layer == 0 && !m_Spans.empty())
        for (const srdRoadMeshPoint* point : {m_pStart, m_pEnd})
            if (point->GetSegmentCount() == 1)
            {
                vertices += 8 + (boulevard ? 4 : 0);
                indices += 18 + (boulevard ? 6 : 0);
            }
}

// Writes at the shared cursor what CountLayer announced for the same layer. It changes nothing in
// the segment, so UpdateMesh must have run since the last change.
void srdMeshSegment::BuildMesh(int32_t layer, srdRoadMeshCursor& cursor) const
{
    if (m_pStart == nullptr || m_pEnd == nullptr || !(m_fLength >= s_MinLength))
        return;
#ifndef NDEBUG
    // The cursor may already hold other items, so the check at the end compares differences from
    // these starting values.
    const srdRoadVertex* const firstVertex = cursor.vertices;
    const int32_t firstIndex = cursor.written;
#endif
    if (layer == 2)
    {
        BuildPointMarks(cursor);
        BuildDecals(cursor);
    }
    else if (layer == 0 || layer == 1)
    {
        srdRoadMeshPiece pieces[3];
        for (int32_t i = 0; i < static_cast<int32_t>(m_Spans.size()); ++i)
        {
            const int32_t count = ListPieces(i, pieces);
            for (int32_t k = 0; k < count; ++k)
            {
                if (layer == 0)
                    BuildBasePiece(pieces[k], cursor);
                else
                    BuildPavementPiece(pieces[k], cursor);
            }
        }
        if (layer == 0)
            BuildDeadEndCaps(cursor);
    }
#ifndef NDEBUG
    int32_t countedIndices = 0;
    int32_t countedVertices = 0;
    CountLayer(layer, countedIndices, countedVertices);
    const auto wroteVertices = static_cast<int32_t>(cursor.vertices - firstVertex);
    const int32_t wroteIndices = cursor.written - firstIndex;
    qkASSERT_MSG(wroteVertices == countedVertices && wroteIndices == countedIndices,
                 "road segment %u, layer %d: wrote %d vertices and %d indices, counted %d and %d", m_nSerial, layer,
                 wroteVertices, wroteIndices, countedVertices, countedIndices);
#endif
}

// Layer 0 of one piece: the sunken carriageway and, off the deck, a skirt below each outer edge.
void srdMeshSegment::BuildBasePiece(const srdRoadMeshPiece& piece, srdRoadMeshCursor& cursor) const
{
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const PieceFrame f = MakeFrame(*this, piece);
    const float W = params.m_OuterHalfWidth;
    const float w = params.GetHalfWidth(m_nType);
    const float depth = params.m_CarriagewayDepth;
    const float p[2] = {piece.p0, piece.p1};
    const float h[2] = {f.h0, f.h1};
    const P3f n[2] = {f.n0, f.n1};
    const float u[2] = {0.0f, f.u1};
    const P2f carriageway = params.m_TexCoords[1];
    auto lateralV = [&](float lateral) {
        // V is measured from the road's centre against one fixed width, so a narrower type shows
        // the middle of the strip at an unchanged scale. With a width of 1000, a lateral position
        // of 250 lies at 0.75 of the strip and the centre at 0.5.
        return carriageway.x + (carriageway.y - carriageway.x) * (lateral / params.m_Width[2] + 0.5f);
    };
    srdRoadVertex quad[4];
    for (int32_t e = 0; e < 2; ++e)
    {
        // Even vertices are the left edge and odd ones the right, the order EmitQuad expects. The
        // surface lies below the road height by the carriageway depth, which leaves room for the
        // kerb.
        quad[2 * e] = Vertex(f.At(p[e], w), h[e] - depth, n[e], u[e], lateralV(w), u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(f.At(p[e], -w), h[e] - depth, n[e], u[e], lateralV(-w), u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
    if (IsOnDeck(piece.p0, piece.p1))
        return;
    // The skirts hang from the outer edges; next to a bridge deck they are shorter, the bridge's own ends
    // hiding the rest.
    const P2f skirt = params.m_TexCoords[0];
    float bottom[2] = {-params.m_SkirtDepth, -params.m_SkirtDepth};
    float bottomV[2] = {skirt.y, skirt.y};
    if (m_pBridge != nullptr && m_Profile.size() >= 2)
    {
        // A shortened skirt is a quarter as deep, so its V also stops a quarter of the way down.
        // The full range runs from one strip height above skirt.x to one below it; a quarter of
        // that is half a strip height above, hence the -0.5.
        const float shortV = skirt.x + (skirt.y - skirt.x) * -0.5f;
        if (piece.p1 <= m_Profile[0].distance)
        {
            bottom[1] = -params.m_SkirtDepth / 4.0f;
            bottomV[1] = shortV;
        }
        if (m_Profile[1].distance <= piece.p0)
        {
            bottom[0] = -params.m_SkirtDepth / 4.0f;
            bottomV[0] = shortV;
        }
    }
    const float topV = skirt.x - (skirt.y - skirt.x);
    const P3f outwardRight(-f.left.x, -f.left.y, 0.0f);
    const P3f outwardLeft(f.left.x, f.left.y, 0.0f);
    for (int32_t e = 0; e < 2; ++e)
    {
        // The skirt's top follows the same edge code as the pavement's outer edge in
        // BuildPavementPiece, so the two layers meet without a gap.
        const float top = piece.edge[e] == 5 ? -params.m_EdgeDrop : 0.0f;
        const P2f at = f.At(p[e], -W);
        quad[2 * e] = Vertex(at, h[e] + top, outwardRight, u[e], topV, u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(at, h[e] + bottom[e], outwardRight, u[e], bottomV[e], u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
    for (int32_t e = 0; e < 2; ++e)
    {
        const float top = piece.edge[e] == 5 ? -params.m_EdgeDrop : 0.0f;
        const P2f at = f.At(p[e], W);
        // On the left the bottom vertex comes first, the reverse of the right side, so that this
        // skirt faces outward as well.
        quad[2 * e] = Vertex(at, h[e] + bottom[e], outwardLeft, u[e], bottomV[e], u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(at, h[e] + top, outwardLeft, u[e], topV, u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
}

// Layer 1 of one piece: off the deck, two stacked surfaces and a kerb face on each side; for type
// 3 also the median, which stays on a deck.
void srdMeshSegment::BuildPavementPiece(const srdRoadMeshPiece& piece, srdRoadMeshCursor& cursor) const
{
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const PieceFrame f = MakeFrame(*this, piece);
    const float W = params.m_OuterHalfWidth;
    const float w = params.GetHalfWidth(m_nType);
    const float w0 = params.GetHalfWidth(0);
    const float depth = params.m_CarriagewayDepth;
    const float underside = -2.0f * params.m_PointLift;
    const float p[2] = {piece.p0, piece.p1};
    const float h[2] = {f.h0, f.h1};
    const P3f n[2] = {f.n0, f.n1};
    const float u[2] = {0.0f, f.u1};
    const P3f towardsLeft(f.left.x, f.left.y, 0.0f);
    const P3f towardsRight(-f.left.x, -f.left.y, 0.0f);
    srdRoadVertex quad[4];
    if (!IsOnDeck(piece.p0, piece.p1))
    {
        // The band: the verge where the piece is open road at both ends, else the dominant culture's pavement.
        int32_t k = 0;
        // The verge needs open road at both ends, so a piece with a band code of 0 at either end
        // takes the pavement strip. Culture 3 gives k = 5, which is band entry 9 and kerb entry
        // 17; a culture outside 0 to 5 keeps entry 0.
        if (piece.band[0] == 1 && piece.band[1] == 1)
            k = 1;
        else if (m_nCulture >= 0 && m_nCulture <= 5)
            k = m_nCulture + 2;
        const P2f band = params.m_TexCoords[4 + k];
        const P2f kerb = params.m_TexCoords[12 + k];
        // The strip is scaled for the pavement width of type 0, and wider roads cut it off from
        // the outside. With W = 1000, w0 = 400 and w = 700 half the width is left, so the outer
        // edge starts at the strip's middle. W has to differ from w0.
        const float outerV = band.x + (band.y - band.x) * (1.0f - (W - w) / (W - w0));
        const float innerV = band.y;
        // The detail gradient across the pavement is kept for pieces that are open road at both
        // ends. Transitions use the constant detail value.
        const bool gradient = piece.detail[0] == 3 && piece.detail[1] == 3;
        const P2f detail = params.m_TexCoords[23];
        const float outerDetail = gradient ? detail.x : s_DetailV;
        const float innerDetail = gradient ? detail.y : s_DetailV;
        float drop[2];
        for (int32_t e = 0; e < 2; ++e)
            drop[e] = piece.edge[e] == 5 ? -params.m_EdgeDrop : 0.0f;
        // One pavement side: side +1 the left, −1 the right; lateral positions are side × offset.
        auto pavement = [&](float side) {
            // Outer edge first on the left, inner edge first on the right, so that both sides wind alike.
            for (int32_t e = 0; e < 2; ++e)
            {
                // This surface lies twice the point lift below the road height and ignores the
                // edge drop, unlike the one built by top.
                const P2f outerAt = f.At(p[e], side * W);
                const P2f innerAt = f.At(p[e], side * w);
                const srdRoadVertex outerVertex =
                    Vertex(outerAt, h[e] + underside, n[e], u[e], outerV, u[e], s_DetailV);
                const srdRoadVertex innerVertex =
                    Vertex(innerAt, h[e] + underside, n[e], u[e], innerV, u[e], s_DetailV);
                quad[2 * e] = side > 0.0f ? outerVertex : innerVertex;
                quad[2 * e + 1] = side > 0.0f ? innerVertex : outerVertex;
            }
        };
        auto top = [&](float side) {
            P3f normals[2] = {n[0], n[1]};
            // The frame's normals know only the slope along the road. Lowering the outer edge also
            // tilts the surface sideways, so the normal is taken from three real corners and used
            // at both ends.
            if (piece.edge[0] == 5)
            {
                const P3f a(f.At(p[0], side * W).x, f.At(p[0], side * W).y, h[0] + drop[0]);
                const P3f b(f.At(p[0], side * w).x, f.At(p[0], side * w).y, h[0]);
                const P3f c(f.At(p[1], side * W).x, f.At(p[1], side * W).y, h[1] + drop[1]);
                normals[0] = normals[1] = FaceUp(a, b, c);
            }
            for (int32_t e = 0; e < 2; ++e)
            {
                const srdRoadVertex outerVertex =
                    Vertex(f.At(p[e], side * W), h[e] + drop[e], normals[e], u[e], outerV, u[e], outerDetail);
                const srdRoadVertex innerVertex =
                    Vertex(f.At(p[e], side * w), h[e], normals[e], u[e], innerV, u[e], innerDetail);
                quad[2 * e] = side > 0.0f ? outerVertex : innerVertex;
                quad[2 * e + 1] = side > 0.0f ? innerVertex : outerVertex;
            }
        };
        // The kerb spans the step from the pavement's height down to the carriageway that
        // BuildBasePiece lowers by the same depth. Its normal is horizontal.
        auto kerbFace = [&](float side) {
            const P3f facing = side > 0.0f ? towardsRight : towardsLeft; // towards the carriageway
            for (int32_t e = 0; e < 2; ++e)
            {
                const P2f at = f.At(p[e], side * w);
                const srdRoadVertex upper = Vertex(at, h[e], facing, u[e], kerb.y, u[e], s_DetailV);
                const srdRoadVertex lower = Vertex(at, h[e] - depth, facing, u[e], kerb.x, u[e], s_DetailV);
                quad[2 * e] = side > 0.0f ? upper : lower;
                quad[2 * e + 1] = side > 0.0f ? lower : upper;
            }
        };
        pavement(1.0f);
        EmitQuad(cursor, quad);
        top(1.0f);
        EmitQuad(cursor, quad);
        kerbFace(1.0f);
        EmitQuad(cursor, quad);
        kerbFace(-1.0f);
        EmitQuad(cursor, quad);
        pavement(-1.0f);
        EmitQuad(cursor, quad);
        top(-1.0f);
        EmitQuad(cursor, quad);
    }
    if (m_nType != 3)
        return;
    // The median stands at pavement height. Its two side faces go down by the carriageway depth to
    // meet the road surface.
    const float m = params.m_MedianHalfWidth;
    const P2f medianTop = params.m_TexCoords[20];
    const P2f medianFace = params.m_TexCoords[21];
    for (int32_t e = 0; e < 2; ++e)
    {
        quad[2 * e] = Vertex(f.At(p[e], m), h[e], n[e], u[e], medianTop.x, u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(f.At(p[e], -m), h[e], n[e], u[e], medianTop.y, u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
    for (int32_t e = 0; e < 2; ++e)
    {
        const P2f at = f.At(p[e], m);
        quad[2 * e] = Vertex(at, h[e] - depth, towardsLeft, u[e], medianFace.y, u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(at, h[e], towardsLeft, u[e], medianFace.x, u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
    for (int32_t e = 0; e < 2; ++e)
    {
        const P2f at = f.At(p[e], -m);
        quad[2 * e] = Vertex(at, h[e], towardsRight, u[e], medianFace.x, u[e], s_DetailV);
        quad[2 * e + 1] = Vertex(at, h[e] - depth, towardsRight, u[e], medianFace.y, u[e], s_DetailV);
    }
    EmitQuad(cursor, quad);
}

// Closes the open cross-section at an end where no other segment joins. Position and height come
// from the corners and the point itself, not from a piece.
void srdMeshSegment::BuildDeadEndCaps(srdRoadMeshCursor& cursor) const
{
    if (m_Spans.empty())
        return;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float W = params.m_OuterHalfWidth;
    const float w = params.GetHalfWidth(m_nType);
    const float skirt = params.m_SkirtDepth;
    const float depth = params.m_CarriagewayDepth;
    const float edgeU = (W - w) / params.m_RoadScale;
    const float medianU = (W - params.m_MedianHalfWidth) / params.m_RoadScale;
    const P2f direction = GetChordDirection();
    for (int32_t end = 0; end < 2; ++end)
    {
        const srdRoadMeshPoint* point = end == 0 ? m_pStart : m_pEnd;
        if (point->GetSegmentCount() != 1)
            continue;
        const srdRoadSpan& span = end == 0 ? m_Spans.front() : m_Spans.back();
        // ListPieces leaves the edge of open road lowered right up to a dead end, so the wall's
        // outer top corners drop by the same amount.
        const float drop = span.kind == 1 ? params.m_EdgeDrop : 0.0f;
        const float z = point->GetPosition().z;
        const P3f normal = end == 0 ? P3f(-direction.x, -direction.y, 0.0f) : P3f(direction.x, direction.y, 0.0f);
        // Side a is the left at the start and the right at the end, so that the wall faces away from the road.
        const P2f outerA = m_Corners[end == 0 ? 3 : 1];
        // Corners 0 to 3 are the outer ones and 4 to 7 the inner ones in the same order: left and
        // right at the end, then right and left at the start.
        const P2f innerA = m_Corners[end == 0 ? 7 : 5];
        const P2f innerB = m_Corners[end == 0 ? 6 : 4];
        const P2f outerB = m_Corners[end == 0 ? 2 : 0];
        // The rows go round the outline from one foot to the other, dipping by the carriageway
        // depth between the kerbs. Apart from the kerb tops at -0.4, V grows with depth: 40 below
        // the point with a skirt of 400 gives 0.04, and the foot has 0.4.
        const struct
        {
            P2f at;
            float z;
            float u;
            float v;
        } rows[8] = {
            {outerA, z - skirt, -1.0f, 0.4f},
            {outerA, z - drop, -1.0f, 0.4f * drop / skirt},
            {innerA, z, edgeU, -0.4f},
            {innerA, z - depth, edgeU, 0.4f * depth / skirt},
            {innerB, z - depth, 1.0f - edgeU, 0.4f * depth / skirt},
            {innerB, z, 1.0f - edgeU, -0.4f},
            {outerB, z - drop, 1.0f, 0.4f * drop / skirt},
            {outerB, z - skirt, 1.0f, 0.4f},
        };
        srdRoadVertex wall[8];
        for (int32_t k = 0; k < 8; ++k)
            wall[k] = Vertex(rows[k].at, rows[k].z, normal, rows[k].u, rows[k].v, rows[k].u, s_DetailV);
        // The outline is notched at the carriageway, so one fan from a single corner would cover
        // the notch. Four triangles start from foot 0 and two from foot 7.
        static const uint16_t s_Wall[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 7, 7, 4, 5, 7, 5, 6};
        Emit(cursor, wall, 8, s_Wall, 18);
        if (m_nType != 3)
            continue;
        // The corners do not cover the median, so its end is placed from the trim distance. The
        // sides swap at the end for the same reason as sides a and b of the wall.
        const float trim = end == 0 ? m_fTrimStart : m_fTrimEnd;
        const float sideA = end == 0 ? params.m_MedianHalfWidth : -params.m_MedianHalfWidth;
        const P2f a = PlanPoint(trim, sideA);
        const P2f b = PlanPoint(trim, -sideA);
        const srdRoadVertex median[4] = {
            Vertex(a, z - depth, normal, medianU, -0.4f, medianU, s_DetailV),
            Vertex(a, z, normal, medianU, 0.0015f, medianU, s_DetailV),
            Vertex(b, z, normal, 1.0f - medianU, 0.0015f, 1.0f - medianU, s_DetailV),
            Vertex(b, z - depth, normal, 1.0f - medianU, -0.4f, 1.0f - medianU, s_DetailV),
        };
        static const uint16_t s_Median[6] = {0, 1, 2, 0, 2, 3};
        Emit(cursor, median, 4, s_Median, 6);
    }
}

void srdMeshSegment::BuildPointMarks(srdRoadMeshCursor& cursor) const
{
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float half = params.m_DerivedHalfLength;
    static const uint16_t s_Order[6] = {0, 2, 1, 0, 3, 2};
    for (const srdRoadPointMark& mark : m_PointMarks)
    {
        // Clamping keeps an unknown kind inside the six mark cells, U from entry 24 on and V from
        // entry 54 on.
        const int32_t cell = std::clamp(mark.kind, 0, 5);
        const P2f u = params.m_TexCoords[24 + cell];
        const P2f v = params.m_TexCoords[54 + cell];
        P3f normal;
        // Front and rear heights are read separately so that the square follows the slope. With a
        // half-length of 50, a mark at 1000 reads 1050 and 950. The normal read at the front
        // serves all four corners.
        const float ahead = GetHeightAt(mark.along + half, true, &normal);
        const float behind = GetHeightAt(mark.along - half, true);
        const srdRoadVertex square[4] = {
            Vertex(PlanPoint(mark.along + half, mark.lateral + half), ahead, normal, u.y, v.x, u.y, v.x),
            Vertex(PlanPoint(mark.along - half, mark.lateral + half), behind, normal, u.x, v.x, u.x, v.x),
            Vertex(PlanPoint(mark.along - half, mark.lateral - half), behind, normal, u.x, v.y, u.x, v.y),
            Vertex(PlanPoint(mark.along + half, mark.lateral - half), ahead, normal, u.y, v.y, u.y, v.y),
        };
        Emit(cursor, square, 4, s_Order, 6);
    }
}

void srdMeshSegment::BuildDecals(srdRoadMeshCursor& cursor) const
{
    if (m_pDecals == nullptr)
        return;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float W = params.m_OuterHalfWidth;
    const float w = params.GetHalfWidth(m_nType);
    // The decal runs past the kerb line by a fifth of the pavement width, so its sides do not end
    // on the visible carriageway. With w = 700 and W = 1000 it reaches 760.
    const float e = w + (W - w) * s_DecalReach;
    const float depth = params.m_CarriagewayDepth;
    const float texWidth = params.m_Width[2];
    static const uint16_t s_Order[6] = {0, 2, 1, 1, 2, 3};
    qkVector<float> breaks;
    for (const srdRoadDecal& decal : m_pDecals->m_Decals)
    {
        breaks.clear();
        // A decal is cut at the distances ListBreaks returns, and one quad joins each pair of
        // neighbours. CountDecals makes the same call, so both see the same number of quads.
        ListBreaks(decal.from, decal.to, breaks);
        // UpdateDecals gives codes 0 and 1 to decals at crossings and 2 and 3 to those at a change
        // of road type; 1 and 3 are at the segment's start. Crossing styles 0 to 3 select cells 2
        // to 5, the others use cell 1.
        const bool crossing = decal.endCode == 0 || decal.endCode == 1;
        const bool startSide = decal.endCode == 1 || decal.endCode == 3;
        const int32_t cell = crossing ? std::clamp(decal.style + 2, 2, 5) : 1;
        const P2f cu = params.m_TexCoords[24 + cell];
        const P2f cv = params.m_TexCoords[54 + cell];
        const float length = 1000.0f; // the decal length of the list
        auto texU = [&](float b) {
            // The end nearest the point gets cu.y, and U runs towards cu.x over 1000 units into
            // the road. A 500-long decal therefore shows half of its cell at an unchanged scale:
            // for a cell from 0.2 to 0.6 it runs from 0.6 to 0.4.
            const float f = (startSide ? b - decal.from : decal.to - b) / length;
            return cu.x + (cu.y - cu.x) * (1.0f - f);
        };
        const float vLeft = cv.x + (cv.y - cv.x) * (e / texWidth + 0.5f);
        const float vRight = cv.x + (cv.y - cv.x) * (-e / texWidth + 0.5f);
        for (size_t j = 0; j + 1 < breaks.size(); ++j)
        {
            const float b0 = breaks[j];
            const float b1 = breaks[j + 1];
            // The decal is laid at the level of the carriageway, not at that of the pavement.
            const float z0 = GetHeightAt(b0, true) - depth;
            const float z1 = GetHeightAt(b1, true) - depth;
            const P2f a = PlanPoint(b0, e);
            const P2f b = PlanPoint(b0, -e);
            const P2f c = PlanPoint(b1, e);
            const P3f normal = FaceUp(P3f(a.x, a.y, z0), P3f(b.x, b.y, z0), P3f(c.x, c.y, z1));
            const float u0 = texU(b0);
            const float u1 = texU(b1);
            const srdRoadVertex quad[4] = {
                Vertex(a, z0, normal, u0, vLeft, u0, vLeft),
                Vertex(b, z0, normal, u0, vRight, u0, vRight),
                Vertex(c, z1, normal, u1, vLeft, u1, vLeft),
                Vertex(PlanPoint(b1, -e), z1, normal, u1, vRight, u1, vRight),
            };
            Emit(cursor, quad, 4, s_Order, 6);
        }
    }
}
