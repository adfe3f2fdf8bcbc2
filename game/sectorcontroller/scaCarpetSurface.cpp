// scaCarpetSurface: the surface carpet's outline, triangles, geometry, colour and block.
#include "scaCarpetSurface.h"

#include "P3f.h"
#include "cLinkTable.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkStreamIO.h"
#include "qmGeometry2D.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Writes the two triangles of a quad whose four vertices lie in a row from v, and moves the
// caller's cursor on by six: v = 8 gives 8, 9, 10 and 8, 10, 11.
void PutSurfaceQuadIndices(uint32_t*& indices, uint32_t v)
{
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t k : order)
        *indices++ = v + k;
}

// The diagonal ac of the outline is valid when no edge that touches neither a nor c meets it and, unless only
// the triangle is left (a = d), its midpoint lies inside.
bool IsValidDiagonal(const qkVector<P2f>& points, uint32_t a, uint32_t c, uint32_t d)
{
    const uint32_t n = uint32_t(points.size());
    // An edge whose box misses the diagonal's cannot meet it: the box test spares most intersection tests.
    const P2f& pa = points[a];
    const P2f& pc = points[c];
    const float minX = std::fmin(pa.x, pc.x), maxX = std::fmax(pa.x, pc.x);
    const float minY = std::fmin(pa.y, pc.y), maxY = std::fmax(pa.y, pc.y);
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t j = i + 1 < n ? i + 1 : 0;
        // An edge that ends in a or c shares that corner with the diagonal, so testing it could
        // report a hit on a good diagonal.
        if (i == a || i == c || j == a || j == c)
            continue;
        const P2f& pi = points[i];
        const P2f& pj = points[j];
        // The comparisons are strict, so an edge that only touches the box still goes through the
        // intersection test.
        if ((pi.x < minX && pj.x < minX) || (pi.x > maxX && pj.x > maxX) || (pi.y < minY && pj.y < minY) ||
            (pi.y > maxY && pj.y > maxY))
            continue;
        P2f hit;
        if (qmSegmentIntersection2D(hit, points[a], points[c], points[i], points[j]))
            return false;
    }
    if (a == d)
        return true;
    // A chord can miss the other edges and still run outside, across a notch; the midpoint tells
    // the two cases apart.
    const P2f middle = (points[a] + points[c]) * 0.5f;
    return IsPointInPointList(points.data(), int32_t(n), middle, false);
}

} // namespace

// The order matters: the outline gets its direction first, because the triangles index its points
// and the skirt normals in FillTile depend on it.
void scaCarpetSurface::Set(const scaCarpetDesc& desc)
{
    // A carpet set again is dressed again: the earlier props must not stay beside the new ones.
    ClearFill();
    m_Desc = desc;
    qmMakePolygonClockwise(m_Desc.m_Polygon.data(), int32_t(m_Desc.m_Polygon.size()), false);
    // The border handed in with the description is overwritten here.
    m_Desc.m_Border = DrawBorder();
    UpdateBounds();
    m_Triangles.clear();
    Triangulate(m_Desc, m_Triangles);
    Fill(false);
}

// Borrows the manager's work list as scratch, or a local one when there is no manager. The content
// of that list is overwritten.
uint32_t scaCarpetSurface::Triangulate(const scaCarpetDesc& desc, qkVector<uint32_t>& out)
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    if (manager != nullptr)
        return Triangulate(desc, out, manager->GetTriangulationWork());
    qkVector<uint32_t> work;
    return Triangulate(desc, out, work);
}

// Cuts ears until two corners are left, which takes n - 2 triangles. For a convex square 0 1 2 3
// the first attempt gives 3 0 1, then 2 3 1. If an attempt gets stuck, the next starts one corner
// further on, so the ears are cut in another order. When none succeeds, out and the returned count
// hold what the last attempt had cut.
uint32_t scaCarpetSurface::Triangulate(const scaCarpetDesc& desc, qkVector<uint32_t>& out, qkVector<uint32_t>& work)
{
    const qkVector<P2f>& points = desc.m_Polygon;
    const uint32_t n = uint32_t(points.size());
    uint32_t triangles = 0;
    out.clear();
    if (n < 3)
        return 0;
    for (uint32_t attempt = 0; attempt < n; ++attempt)
    {
        work.resize(n);
        for (uint32_t i = 0; i < n; ++i)
            work[i] = i;
        out.clear();
        triangles = 0;
        uint32_t e = attempt;
        uint32_t failures = 0;
        while (work.size() >= 3)
        {
            const uint32_t f = uint32_t(work.size());
            // The list does not change while failures add up, so f failures in a row mean that no
            // start position has an ear left.
            if (failures >= f)
                break;
            // Positions in the shrinking work list, not point numbers; a to d below are the point
            // numbers. With three corners left pd equals pa, which is how IsValidDiagonal sees a =
            // d.
            const uint32_t pa = (e + f - 1) % f, pb = e % f, pc = (e + 1) % f, pd = (e + 2) % f;
            const uint32_t a = work[pa], b = work[pb], c = work[pc], d = work[pd];
            if (IsValidDiagonal(points, a, c, d))
            {
                out.push_back(a);
                out.push_back(b);
                out.push_back(c);
                ++triangles;
                work.erase(work.begin() + pb);
                // Steps back to corner a, whose neighbour has just gone. With pb = 0 and f = 5 the
                // result is 3, the last place of the shorter list, where a now stands.
                e = (pb + (f - 1) - 1) % (f - 1);
                failures = 0;
            }
            else if (IsValidDiagonal(points, b, d, work[(e + 3) % f]))
            {
                // The ear at b was refused, so the one at c is cut instead, along the diagonal b
                // to d.
                out.push_back(b);
                out.push_back(c);
                out.push_back(d);
                ++triangles;
                work.erase(work.begin() + pc);
                // Stays on corner b. If c was at position 0 and b at the end, the erase moved b
                // down by one: f = 5, pb = 4, pc = 0 gives 3.
                e = (pc < pb ? pb - 1 : pb) % (f - 1);
                failures = 0;
            }
            else
            {
                e = (pb + 1) % f;
                ++failures;
            }
        }
        if (work.size() < 3)
            return triangles;
    }
    return triangles;
}

// Sets both sides of the link for an entity. Null only empties this side; ClearOwner also tells
// the entity.
void scaCarpetSurface::SetOwner(entBase* entity)
{
    m_Entity = entity;
    if (entity != nullptr)
        scaGetCarpetHooks().m_SetSurfaceCarpet(entity, this);
}

void scaCarpetSurface::ClearOwner()
{
    // The hook needs the owner, so it is called before the reference is emptied.
    if (m_Entity != nullptr)
        scaGetCarpetHooks().m_SetSurfaceCarpet(GetOwner(), nullptr);
    m_Entity = nullptr;
}

// The top byte is alpha and is lowered by 60 where that cannot wrap: 0xFF102030 is stored as
// 0xC3102030, alpha 60 becomes 0, and alpha 59 stays 59. FillValues hands out the stored colour,
// so a change asks for a drawer refresh.
void scaCarpetSurface::SetColor(uint32_t colour)
{
    const uint32_t alpha = colour >> 24;
    m_Color = alpha >= 60 ? ((alpha - 60) << 24) | (colour & 0x00FFFFFFu) : colour;
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->RequestDrawerRefresh();
}

void scaCarpetSurface::ClearAlpha()
{
    m_Color &= 0x00FFFFFFu;
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->RequestDrawerRefresh();
}

// The circle is centred on the mean of the corners and reaches the farthest one, so it covers the
// outline but need not be the smallest circle. An empty outline gives radius 0 at the origin.
void scaCarpetSurface::GetBoundingCircle(P2f& centre, float& radius) const
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    GetCentroid(x, y, z);
    centre = P2f(x, y);
    radius = 0.0f;
    for (const P2f& p : m_Desc.m_Polygon)
        radius = std::max(radius, (p - centre).Length());
}

void scaCarpetSurface::DrawOutline() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_Highlight || engine == nullptr || m_Desc.m_Polygon.empty())
        return;
    // Colour bytes 0, 255, 0, 255 in memory order: opaque green.
    const uint32_t green = 0xFF00FF00u;
    // The lines run 20 units above the carpet's height, out of the plane of its triangles.
    const float z = m_Desc.m_Height + 20.0f;
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    for (uint32_t i = 0; i < n; ++i)
    {
        const P2f& a = m_Desc.m_Polygon[i];
        const P2f& b = m_Desc.m_Polygon[(i + 1) % n];
        engine->GetShape3D().DrawLine(P3f(a.x, a.y, z), P3f(b.x, b.y, z), green, green);
    }
}

// This is the mean of the corners, not the centre of the area: a 100 by 100 square at the origin
// gives (50, 50), but an extra point at (50, 0) moves it to (50, 40).
void scaCarpetSurface::GetCentroid(float& x, float& y, float& z) const
{
    x = y = 0.0f;
    z = m_Desc.m_Height;
    if (m_Desc.m_Polygon.empty())
        return;
    for (const P2f& p : m_Desc.m_Polygon)
    {
        x += p.x;
        y += p.y;
    }
    x /= float(m_Desc.m_Polygon.size());
    y /= float(m_Desc.m_Polygon.size());
}

// Writes the top, the skirt or both, depending on which of the carpet's two tiles match, and
// advances the cursors and baseVertex for the next caller. Nothing is checked against the buffers'
// size: they need the room that CountTile reports.
uint32_t scaCarpetSurface::FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices,
                                    uint32_t& baseVertex) const
{
    // A negative tile draws nothing, even if the carpet's own type or border is the same negative
    // number.
    if (tile < 0)
        return 0;
    const float s = scaCARPET_TEXTURE_WORLD_SIZE;
    const float h = m_Desc.m_Height;
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    uint32_t written = 0;
    auto put = [&](const P2f& p, float z, int16_t nx, int16_t ny, float u, float v) {
        scaCarpetVertex& out = *vertices++;
        out.x = p.x;
        out.y = p.y;
        out.z = z;
        out.nx = nx;
        out.ny = ny;
        out.u = u;
        out.v = v;
        ++written;
    };
    if (tile == m_Desc.m_Type)
    {
        // The triangles index the outline's points, so the top's vertices must be the first ones
        // written after baseVertex, in outline order.
        for (uint32_t index : m_Triangles)
            *indices++ = baseVertex + index;
        for (const P2f& p : m_Desc.m_Polygon)
            put(p, h, 0, 0, (p.x - m_Bounds[0]) / s, (p.y - m_Bounds[1]) / s);
    }
    if (tile == m_Desc.m_Border)
    {
        // Neighbouring edges differ in normal and u, so they share no vertices: each edge writes
        // four of its own.
        for (uint32_t j = 0; j < n; ++j)
        {
            const P2f& a = m_Desc.m_Polygon[j];
            const P2f& b = m_Desc.m_Polygon[(j + 1) % n];
            // The normal is (-dy, dx), scaled to 16 bits. On an outline that runs clockwise with y
            // up it points outwards: the edge (0, 0) to (0, 100) gives (-32767, 0).
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // An edge of no length has no direction: its skirt gets no normal.
            const int16_t nx = length > 0.0f ? int16_t(-dy / length * 32767.0f) : int16_t(0);
            const int16_t ny = length > 0.0f ? int16_t(dx / length * 32767.0f) : int16_t(0);
            // Must come before the four vertices, since written is the offset of the first of
            // them. If the top of a square is in the same tile, the first skirt starts at
            // baseVertex + 4.
            PutSurfaceQuadIndices(indices, baseVertex + written);
            put(a, h, nx, ny, 0.0f, 0.0f);
            put(b, h, nx, ny, length / s, 0.0f);
            // The skirt drops 20 texture sizes while v runs to 20, the same scale as u along the
            // edge.
            put(b, h - 20.0f * s, nx, ny, length / s, 20.0f);
            put(a, h - 20.0f * s, nx, ny, 0.0f, 20.0f);
        }
    }
    baseVertex += written;
    return written;
}

// Adds to the caller's totals and must match FillTile: a square with two triangles and one tile
// for both parts adds 6 + 24 indices and 4 + 16 vertices.
void scaCarpetSurface::CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const
{
    if (tile < 0)
        return;
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    if (tile == m_Desc.m_Type)
    {
        indexCount += uint32_t(m_Triangles.size());
        vertexCount += n;
    }
    if (tile == m_Desc.m_Border)
    {
        indexCount += 6 * n;
        vertexCount += 4 * n;
    }
}

// Writes one colour for each vertex FillTile writes for the tile, so the count here must follow
// the same two conditions.
void scaCarpetSurface::FillValues(int32_t tile, uint32_t*& cursor) const
{
    if (tile < 0)
        return;
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    const uint32_t count = (tile == m_Desc.m_Type ? n : 0u) + (tile == m_Desc.m_Border ? 4 * n : 0u);
    for (uint32_t i = 0; i < count; ++i)
        *cursor++ = m_Color;
}

// Reads and writes through the same calls, so their order is the stored layout. The version tests
// skip what older data lacks. A read that fails midway leaves the carpet partly filled.
bool scaCarpetSurface::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t baseVersion = 0;
    if (!SerializeBase(stream, baseVersion))
        return false;
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1 || (reading && version > VERSION))
        return false;
    if (version >= 6 && stream.Serialize32(&m_Desc.m_Border) != 1)
        return false;
    if (version >= 4)
    {
        cLinkTable* links = cLinkTable::Get();
        if (links != nullptr)
        {
            // After a read the reference still has to be resolved by PostLink.
            if (!links->SerializeReference(stream, m_Entity))
                return false;
        }
        else
        {
            // Without a link table the word is transferred and the reference stays empty.
            uint32_t none = 0;
            if (stream.Serialize32(&none) != 1)
                return false;
            m_Entity = nullptr;
        }
    }
    if (version >= 3 && (!m_Desc.m_Motif.Serialize(stream) || !SerializeU32List(stream, m_Desc.m_Variants)))
        return false;
    if (version >= 2)
    {
        // Sixteen bytes hold a place in the layout: zeros are written, and what is read is
        // dropped.
        uint8_t reserved[16] = {};
        if (stream.Serialize(reserved, 1, 16) != 16)
            return false;
    }
    if (version >= 1)
    {
        if (stream.Serialize32(&m_Desc.m_Height) != 1 || !SerializeU32List(stream, m_Triangles, 3 * MAX_POINTS))
            return false;
    }
    uint32_t count = uint32_t(m_Desc.m_Polygon.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        m_Desc.m_Polygon.clear();
        // The count is checked before the loop, so a bad one reads no points; the old outline is
        // already gone by then.
        if (count < 3 || count > MAX_POINTS)
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            P2f point;
            if (stream.Serialize(&point, 4, 2) != 2)
                return false;
            m_Desc.m_Polygon.push_back(point);
        }
    }
    else if (stream.Serialize(m_Desc.m_Polygon.data(), 4, 2 * count) != 2 * count)
        return false;
    if (stream.Serialize32(&m_Desc.m_Type) != 1)
        return false;
    if (!reading)
        return true;
    m_Highlight = false;
    m_Color = 0;
    // The bounds come from the outline here, so this has to follow the reading of the points.
    if (version < 5 || baseVersion == 0)
        UpdateBounds();
    if (version < 6)
        m_Desc.m_Border = DrawBorder();
    return IsSound();
}

// Checks what the other methods rely on: at least three finite points, and triangle indices within
// the outline, since FillTile adds them to baseVertex unchecked.
bool scaCarpetSurface::IsSound() const
{
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    if (n < 3 || n > MAX_POINTS || !std::isfinite(m_Desc.m_Height) || !HasFiniteBounds())
        return false;
    for (const P2f& p : m_Desc.m_Polygon)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    for (uint32_t index : m_Triangles)
        if (index >= n)
            return false;
    return true;
}

void scaCarpetSurface::PostLink()
{
    if (cLinkTable* links = cLinkTable::Get())
        links->LinkReference(m_Entity, cLinkKind::Entity);
    else
        m_Entity = nullptr;
    // A saved reference may name anything: only a live entity is kept.
    if (m_Entity != nullptr && !scaGetCarpetHooks().m_IsEntity(m_Entity))
        m_Entity = nullptr;
    // Restores the entity's side of the link, once the reference is known to name a live entity.
    if (m_Entity != nullptr)
        scaGetCarpetHooks().m_SetSurfaceCarpet(GetOwner(), this);
    // The props are not saved: the stored motif and variant choices lay them again as they were.
    Fill(true);
}

bool scaCarpetSurface::Contains(const P2f& point) const
{
    // The point goes in as a box of no size, a cheap refusal before the outline test. It relies on
    // bounds that match the outline.
    if (!Overlaps(point.x, point.y, point.x, point.y))
        return false;
    return IsPointInPointList(m_Desc.m_Polygon.data(), int32_t(m_Desc.m_Polygon.size()), point, false);
}

void scaCarpetSurface::UpdateBounds()
{
    if (m_Desc.m_Polygon.empty())
    {
        m_Bounds[0] = m_Bounds[1] = m_Bounds[2] = m_Bounds[3] = 0.0f;
        return;
    }
    // Starts from the first point, not from zero, which would stretch the box of a distant carpet
    // to the origin. The order is min x, min y, max x, max y.
    m_Bounds[0] = m_Bounds[2] = m_Desc.m_Polygon[0].x;
    m_Bounds[1] = m_Bounds[3] = m_Desc.m_Polygon[0].y;
    for (const P2f& p : m_Desc.m_Polygon)
    {
        m_Bounds[0] = std::fmin(m_Bounds[0], p.x);
        m_Bounds[1] = std::fmin(m_Bounds[1], p.y);
        m_Bounds[2] = std::fmax(m_Bounds[2], p.x);
        m_Bounds[3] = std::fmax(m_Bounds[3], p.y);
    }
}

// Sums the cross products of neighbouring corners, which gives twice the area with a sign set by
// the direction: a 100 by 100 square gives 20000 or -20000, hence 10000 either way. Fewer than
// three points give 0.
float scaCarpetSurface::GetArea() const
{
    const uint32_t n = uint32_t(m_Desc.m_Polygon.size());
    // In double, and at most the largest float: a finite outline never has an area that is not a number.
    double twice = 0.0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const P2f& a = m_Desc.m_Polygon[i];
        const P2f& b = m_Desc.m_Polygon[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(std::fmin(std::fabs(twice) * 0.5, double(std::numeric_limits<float>::max())));
}
