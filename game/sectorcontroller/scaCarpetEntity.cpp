// scaCarpetEntity: the building's carpet: its border, geometry, outline and tagged block.
#include "scaCarpetEntity.h"

#include "proPrototype.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmGeometry2D.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"

#include <cmath>
#include <limits>

namespace {

// The entity kind whose carpets of no type carry no border (the decors).
constexpr uint32_t DECOR_KIND = 26;

// Measures with the height included, so the ground texture is not stretched on a sloping carpet.
float Distance3(const P3f& a, const P3f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Splits a quad into two triangles along the diagonal from its first to its third vertex; v = 8
// gives 8, 9, 10 and 8, 10, 11. The vertices must be written in order around the quad.
void PutQuadIndices(uint32_t*& indices, uint32_t v)
{
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t k : order)
        *indices++ = v + k;
}

} // namespace

// Does not touch the drawer: a carpet that is already registered must be added again to move to
// the cells of its new bounds. The border word of the rectangle is not read.
void scaCarpetEntity::Set(const scaCarpetRect& rect, entBase* entity)
{
    for (int i = 0; i < 4; ++i)
        m_Corners[i] = rect.m_Corners[i];
    m_Type = rect.m_Type;
    bool noBorder = false;
    // A carpet with a ground type, or one without an entity, skips these questions and gets a
    // drawn border.
    if (m_Type == E_SCA_Carpet_None && entity != nullptr)
    {
        const scaCarpetHooks& hooks = scaGetCarpetHooks();
        const proPrototype* prototype = hooks.m_GetEntityPrototype(entity);
        noBorder = hooks.m_IsEntityKind(entity, DECOR_KIND) || (prototype != nullptr && prototype->m_PosingBorderWater);
    }
    m_Border = noBorder ? int32_t(E_SCA_Carpet_None) : DrawBorder();
    m_Entity = entity;
    UpdateBounds();
}

float scaCarpetEntity::GetEntityValue() const
{
    return m_Entity != nullptr ? scaGetCarpetHooks().m_GetEntityValue(m_Entity) : 0.0f;
}

// The drawer picks the carpet's home cell from this mean of the corners.
void scaCarpetEntity::GetCentroid(float& x, float& y, float& z) const
{
    x = (m_Corners[0].x + m_Corners[1].x + m_Corners[2].x + m_Corners[3].x) * 0.25f;
    y = (m_Corners[0].y + m_Corners[1].y + m_Corners[2].y + m_Corners[3].y) * 0.25f;
    z = (m_Corners[0].z + m_Corners[1].z + m_Corners[2].z + m_Corners[3].z) * 0.25f;
}

// Has to write exactly what CountTile announces for the same tile, or the cell drops the tile. The
// cursors are moved on for the next carpet and baseVertex grows by the vertices written.
uint32_t scaCarpetEntity::FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices,
                                   uint32_t& baseVertex) const
{
    // Leaves before the comparisons, so that a negative type or border word never matches a tile.
    if (tile < 0)
        return 0;
    const float s = scaCARPET_TEXTURE_WORLD_SIZE;
    uint32_t written = 0;
    auto put = [&](const P3f& p, int16_t nx, int16_t ny, float u, float v) {
        scaCarpetVertex& out = *vertices++;
        out.x = p.x;
        out.y = p.y;
        out.z = p.z;
        out.nx = nx;
        out.ny = ny;
        out.u = u;
        out.v = v;
        ++written;
    };
    if (tile == m_Type)
    {
        // One texture repeat covers s world units, so a side of 3 x s gets the coordinate 3.
        // Corner 1 is the texture's origin, with u running to corner 2 and v to corner 0.
        const float across = Distance3(m_Corners[2], m_Corners[1]) / s;
        const float along = Distance3(m_Corners[0], m_Corners[1]) / s;
        // The indices go first because written still counts the vertices before this quad, which
        // is its first vertex.
        PutQuadIndices(indices, baseVertex + written);
        put(m_Corners[0], 0, 0, 0.0f, along);
        put(m_Corners[1], 0, 0, 0.0f, 0.0f);
        put(m_Corners[2], 0, 0, across, 0.0f);
        put(m_Corners[3], 0, 0, across, along);
    }
    // Not an else: when type and border are the same tile both parts are written, and the skirt's
    // indices start 4 vertices after the interior's.
    if (tile == m_Border)
    {
        for (int j = 0; j < 4; ++j)
        {
            const P3f& a = m_Corners[j];
            const P3f& b = m_Corners[(j + 1) % 4];
            const float dx = b.x - a.x, dy = b.y - a.y;
            // The normal is the side's direction turned by a quarter in the plane and scaled to 16
            // bits: dx = 3, dy = 4 has length 5 and gives nx = -26213, ny = 19660.
            const float length = std::sqrt(dx * dx + dy * dy);
            // A side of no length has no direction: its skirt gets no normal.
            const int16_t nx = length > 0.0f ? int16_t(-dy / length * 32767.0f) : int16_t(0);
            const int16_t ny = length > 0.0f ? int16_t(dx / length * 32767.0f) : int16_t(0);
            PutQuadIndices(indices, baseVertex + written);
            put(a, nx, ny, 0.0f, 0.0f);
            put(b, nx, ny, length / s, 0.0f);
            // The skirt reaches 20 texture repeats down, and v runs to 20 over the same distance,
            // so its texture keeps the scale of the ground.
            put(P3f(b.x, b.y, b.z - 20.0f * s), nx, ny, length / s, 20.0f);
            put(P3f(a.x, a.y, a.z - 20.0f * s), nx, ny, 0.0f, 20.0f);
        }
    }
    baseVertex += written;
    return written;
}

// Adds to the running totals of all carpets in the cell. The skirt is four quads, hence 24 indices
// and 16 vertices; a change to FillTile needs the same change here and in FillValues.
void scaCarpetEntity::CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const
{
    if (tile < 0)
        return;
    if (tile == m_Type)
    {
        indexCount += 6;
        vertexCount += 4;
    }
    if (tile == m_Border)
    {
        indexCount += 24;
        vertexCount += 16;
    }
}

// Writes one value per vertex of FillTile. Interior and skirt carry the same colour, so their
// order does not matter here.
void scaCarpetEntity::FillValues(int32_t tile, uint32_t*& cursor) const
{
    if (tile < 0)
        return;
    const uint32_t count = (tile == m_Type ? 4u : 0u) + (tile == m_Border ? 16u : 0u);
    for (uint32_t i = 0; i < count; ++i)
        *cursor++ = m_Color;
}

void scaCarpetEntity::SetColor(uint32_t colour)
{
    // An unchanged colour asks for no refresh, which would refill the values of every cell and not
    // just this carpet's.
    if (colour == m_Color)
        return;
    m_Color = colour;
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->RequestDrawerRefresh();
}

bool scaCarpetEntity::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t baseVersion = 0;
    if (!SerializeBase(stream, baseVersion))
        return false;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    if (reading && version > VERSION)
        return false;
    // Newer fields stand before the older ones: the border since version 3, then an unused word
    // since version 2, then corners and type in every version.
    if (version >= 3 && stream.Serialize32(&m_Border) != 1)
        return false;
    if (version >= 2)
    {
        uint32_t reserved = 0;
        if (stream.Serialize32(&reserved) != 1)
            return false;
    }
    // The four corners are read as 12 floats of 4 bytes each.
    if (stream.Serialize(m_Corners, 4, 12) != 12 || stream.Serialize32(&m_Type) != 1)
        return false;
    if (!tag.CheckSectionTag())
        return false;
    if (!reading)
        return true;
    // Checked before the corners are used for bounds, since the drawer derives cells from them.
    for (const P3f& corner : m_Corners)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z))
            return false;
    if (version == 0 || baseVersion == 0)
        UpdateBounds();
    // Older records hold no border, so one is drawn at random and may differ from one load to the
    // next.
    if (version < 3)
        m_Border = DrawBorder();
    return HasFiniteBounds();
}

bool scaCarpetEntity::Contains(const P2f& point) const
{
    // The bounds, tested with the point as a rectangle of no size, turn away most distant points
    // before the outline is examined.
    if (!Overlaps(point.x, point.y, point.x, point.y))
        return false;
    const P2f outline[4] = {GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3)};
    return IsPointInPointList(outline, 4, point, false);
}

// Must run after every change of the corners, because Contains and the drawer's overlap test rely
// on the bounds.
void scaCarpetEntity::UpdateBounds()
{
    m_Bounds[0] = m_Bounds[2] = m_Corners[0].x;
    m_Bounds[1] = m_Bounds[3] = m_Corners[0].y;
    for (const P3f& corner : m_Corners)
    {
        m_Bounds[0] = std::fmin(m_Bounds[0], corner.x);
        m_Bounds[1] = std::fmin(m_Bounds[1], corner.y);
        m_Bounds[2] = std::fmax(m_Bounds[2], corner.x);
        m_Bounds[3] = std::fmax(m_Bounds[3], corner.y);
    }
}

// Sums the cross products of neighbouring corners, ignoring heights. A 10 x 4 rectangle from the
// origin gives 0 + 40 + 40 + 0 = 80 and so an area of 40; the absolute value makes the direction
// of the corners irrelevant.
float scaCarpetEntity::GetArea() const
{
    // In double, and at most the largest float: a finite outline never has an area that is not a number.
    double twice = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        const P3f& a = m_Corners[i];
        const P3f& b = m_Corners[(i + 1) % 4];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(std::fmin(std::fabs(twice) * 0.5, double(std::numeric_limits<float>::max())));
}
