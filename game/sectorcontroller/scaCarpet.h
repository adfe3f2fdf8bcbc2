// scaCarpet: the abstract ground carpet, the carpet types, the drawer's vertex and the carpet's base block.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

class qkEnum;
class qkStreamIO;

// The carpet types; a value is also the tile of the carpet texture atlas. 0 to 17 are the ground types (three
// per culture), 18 to 21 the foundation borders; the atlas has 23 tiles.
enum E_SCA_Carpet : int32_t
{
    E_SCA_Carpet_UseCulture = -2,
    E_SCA_Carpet_None = -1,
    E_SCA_Carpet_AllAm_1 = 0,
    E_SCA_Carpet_AllAm_2,
    E_SCA_Carpet_Bobo_1,
    E_SCA_Carpet_Bobo_2,
    E_SCA_Carpet_Fringe_1,
    E_SCA_Carpet_Fringe_2,
    E_SCA_Carpet_Low_1,
    E_SCA_Carpet_Low_2,
    E_SCA_Carpet_Preppy_1,
    E_SCA_Carpet_Preppy_2,
    E_SCA_Carpet_Suit_1,
    E_SCA_Carpet_Suit_2,
    E_SCA_Carpet_AllAm_3,
    E_SCA_Carpet_Bobo_3,
    E_SCA_Carpet_Fringe_3,
    E_SCA_Carpet_Low_3,
    E_SCA_Carpet_Preppy_3,
    E_SCA_Carpet_Suit_3,
    E_SCA_Carpet_Ground_Last = 18,
    E_SCA_Carpet_Foundation_First = 18,
    E_SCA_Carpet_Foundation_1 = 18,
    E_SCA_Carpet_Foundation_2 = 19,
    E_SCA_Carpet_Foundation_3 = 20,
    E_SCA_Carpet_Foundation_4 = 21,
    E_SCA_Carpet_Last = 23,
};
qkEnum* qkGetEnumDescriptor(const E_SCA_Carpet*);

// The names of the carpet types without their prefix, with their values, in the table's order.
struct scaCarpetTypeName
{
    const char* m_Name;
    int32_t m_Value;
};
const scaCarpetTypeName* scaGetCarpetTypeNames(uint32_t& count);

// Tiles of the atlas, and the world units per texture repeat of a carpet's ground and border.
constexpr uint32_t scaCARPET_TILE_COUNT = 23;
constexpr float scaCARPET_TEXTURE_WORLD_SIZE = 1000.0f;

// A vertex of the drawer's position stream: position, a 2-D normal scaled by 32767, texture coordinates.
struct scaCarpetVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int16_t nx = 0;
    int16_t ny = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(scaCarpetVertex) == 24, "the drawer's vertices are 24 bytes");

// A ground carpet as the manager and the drawer see it: its bounds on the ground plane, the drawer cells it is
// registered in (its home cell first), the geometry it gives each tile, and its outline's edges. The two kinds
// are the rectangle under a building and the free polygon.
class scaCarpet
{
public:
    // The most points a carpet's outline may have in a situation.
    static constexpr uint32_t MAX_POINTS = 4096;

    scaCarpet() = default;
    virtual ~scaCarpet() = default;
    scaCarpet(const scaCarpet&) = delete;
    scaCarpet& operator=(const scaCarpet&) = delete;

    // The reference point the drawer files the carpet under.
    virtual void GetCentroid(float& x, float& y, float& z) const = 0;
    // Writes the carpet's vertices and indices of the tile at the cursors and moves them on; the base vertex
    // advances by the vertices written, which is the result.
    virtual uint32_t FillTile(int32_t tile, scaCarpetVertex*& vertices, uint32_t*& indices,
                              uint32_t& baseVertex) const = 0;
    // Adds the carpet's counts of the tile.
    virtual void CountTile(int32_t tile, uint32_t& indexCount, uint32_t& vertexCount) const = 0;
    // Writes one 4-byte value per vertex of the tile and moves the cursor on.
    virtual void FillValues(int32_t tile, uint32_t*& cursor) const = 0;
    // The carpet's block, as the stream's mode says; false on a short read, a newer version or a bad carpet.
    virtual bool Serialize(qkStreamIO& stream) = 0;
    // The link step after a situation was read.
    virtual void PostLink() = 0;
    virtual float GetHeight() const = 0;
    virtual bool IsSurface() const = 0;
    // Inside the bounds, then inside the outline (even-odd).
    virtual bool Contains(const P2f& point) const = 0;
    virtual void UpdateBounds() = 0;
    // The outline's area, square world units.
    virtual float GetArea() const = 0;
    // The outline's points (the four corners of an entity carpet).
    virtual uint32_t GetPointCount() const = 0;
    virtual P2f GetPoint(uint32_t index) const = 0;

    // Over every edge crossing the segment ab: the crossing point, the edge, and whether the edge's end lies
    // off the positive side of (a.y - b.y, b.x - a.x) seen from the crossing; the last crossing edge wins.
    bool FindCrossedEdge(P2f& point, int32_t& edge, bool& side, const P2f& a, const P2f& b) const;
    // Edge i runs from point i to point i + 1 (cyclic); reversed swaps them.
    void GetEdge(int32_t i, P2f& a, P2f& b, bool reversed) const;
    // After: the edge following edge i, end first; else the edge preceding it, start first.
    void GetNeighbourEdge(int32_t i, P2f& a, P2f& b, bool after) const;
    // After: the edge preceding edge i, end first; else the edge following it, start first.
    void GetOtherNeighbourEdge(int32_t i, P2f& a, P2f& b, bool after) const;

    // The serial identifier the manager gives the carpet (0 none), which a placement command names it by: the
    // same on every machine, since the carpets are made in the same order and numbered afresh after a load.
    uint32_t GetSerial() const { return m_Serial; }
    void SetSerial(uint32_t serial) { m_Serial = serial; }

    // The drawer's registration: an index is appended only once.
    void AddDrawCell(uint32_t cell);
    void ClearDrawCells() { m_DrawCells.clear(); }
    const qkVector<uint32_t>& GetDrawCells() const { return m_DrawCells; }
    qkVector<uint32_t>& GetDrawCells() { return m_DrawCells; }

    // minx, miny, maxx, maxy.
    const float* GetBounds() const { return m_Bounds; }
    // Whether the bounds meet the rectangle, touching included.
    bool Overlaps(float minX, float minY, float maxX, float maxY) const
    {
        return !(m_Bounds[0] > maxX || m_Bounds[1] > maxY || m_Bounds[2] < minX || m_Bounds[3] < minY);
    }

    // A list of 32-bit values: a count, then each value. Reading goes value by value and stops, false, at the
    // end of the data, so that no count reserves memory; a count above the limit is refused.
    static bool SerializeU32List(qkStreamIO& stream, qkVector<uint32_t>& list, uint32_t limit = 0xFFFFFFFFu);
    // The next value of the cosmetic random stream: borders change no simulated value.
    static int32_t DrawRandom();
    // A new border: 18 + r mod 4.
    static int32_t DrawBorder() { return E_SCA_Carpet_Foundation_First + DrawRandom() % 4; }

protected:
    // The base block: version 2, the self reference, the draw cells, the bounds and the legacy cell word.
    bool SerializeBase(qkStreamIO& stream, uint32_t& version);
    // Whether the bounds are finite numbers.
    bool HasFiniteBounds() const;

    qkVector<uint32_t> m_DrawCells;
    float m_Bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_Serial = 0;
};
