// scaCarpet: the carpet types, the edges of an outline and the carpet's base block.
#include "scaCarpet.h"

#include "cLinkTable.h"
#include "qkEnum.h"
#include "qkRandom.h"
#include "qkStreamIO.h"
#include "qmGeometry2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds the carpet type names and the code that carpets of both kinds share: edge queries on the
// outline, the list of draw cells and the common block of the saved data. The edge queries see the
// outline only through the virtual GetPointCount and GetPoint, so they work for a rectangle and a
// polygon alike. SerializeBase runs one sequence for reading and writing, so its order of steps is
// the data layout.
const char* const s_CarpetEnumTable[] = {
    "E_SCA_Carpet_UseCulture = -2",
    "E_SCA_Carpet_None",
    "E_SCA_Carpet_AllAm_1",
    "E_SCA_Carpet_AllAm_2",
    "E_SCA_Carpet_Bobo_1",
    "E_SCA_Carpet_Bobo_2",
    "E_SCA_Carpet_Fringe_1",
    "E_SCA_Carpet_Fringe_2",
    "E_SCA_Carpet_Low_1",
    "E_SCA_Carpet_Low_2",
    "E_SCA_Carpet_Preppy_1",
    "E_SCA_Carpet_Preppy_2",
    "E_SCA_Carpet_Suit_1",
    "E_SCA_Carpet_Suit_2",
    "E_SCA_Carpet_AllAm_3",
    "E_SCA_Carpet_Bobo_3",
    "E_SCA_Carpet_Fringe_3",
    "E_SCA_Carpet_Low_3",
    "E_SCA_Carpet_Preppy_3",
    "E_SCA_Carpet_Suit_3",
    "E_SCA_Carpet_Ground_Last",
    "E_SCA_Carpet_Foundation_First = 18",
    "E_SCA_Carpet_Foundation_1 = 18",
    "E_SCA_Carpet_Foundation_2",
    "E_SCA_Carpet_Foundation_3",
    "E_SCA_Carpet_Foundation_4",
    "E_SCA_Carpet_Last = 23",
    nullptr,
};

// These values are written out and must stay in step with the enum and the table above. Three
// names share 18, so a search by value has to settle for one of them, and 22 has no name.
const scaCarpetTypeName s_CarpetTypeNames[] = {
    {"UseCulture", -2},   {"None", -1},
    {"AllAm_1", 0},       {"AllAm_2", 1},
    {"Bobo_1", 2},        {"Bobo_2", 3},
    {"Fringe_1", 4},      {"Fringe_2", 5},
    {"Low_1", 6},         {"Low_2", 7},
    {"Preppy_1", 8},      {"Preppy_2", 9},
    {"Suit_1", 10},       {"Suit_2", 11},
    {"AllAm_3", 12},      {"Bobo_3", 13},
    {"Fringe_3", 14},     {"Low_3", 15},
    {"Preppy_3", 16},     {"Suit_3", 17},
    {"Ground_Last", 18},  {"Foundation_First", 18},
    {"Foundation_1", 18}, {"Foundation_2", 19},
    {"Foundation_3", 20}, {"Foundation_4", 21},
    {"Last", 23},
};

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(E_SCA_Carpet, "E_SCA_Carpet_", s_CarpetEnumTable)

    const scaCarpetTypeName* scaGetCarpetTypeNames(uint32_t& count)
{
    // This table has no null terminator, unlike the descriptor's, so callers must stop at the
    // count.
    count = uint32_t(sizeof(s_CarpetTypeNames) / sizeof(s_CarpetTypeNames[0]));
    return s_CarpetTypeNames;
}

bool scaCarpet::FindCrossedEdge(P2f& point, int32_t& edge, bool& side, const P2f& a, const P2f& b) const
{
    const uint32_t n = GetPointCount();
    // The normal is ab turned a quarter turn: a = (0, 0), b = (10, 0) gives (0, 10). An edge from
    // (5, 5) to (5, -5) hits at (5, 0); its end gives -50, so side is true. An end lying exactly
    // on the line gives 0 and also true.
    const P2f normal(a.y - b.y, b.x - a.x);
    bool found = false;
    for (uint32_t i = 0; i < n; ++i)
    {
        const P2f start = GetPoint(i);
        const P2f end = GetPoint((i + 1) % n);
        P2f hit;
        if (!qmSegmentIntersection2D(hit, start, end, a, b))
            continue;
        point = hit;
        edge = int32_t(i);
        side = !((end - hit).Dot(normal) > 0.0f);
        found = true;
    }
    // When nothing crosses, point, edge and side keep what the caller had in them.
    return found;
}

void scaCarpet::GetEdge(int32_t i, P2f& a, P2f& b, bool reversed) const
{
    const int32_t n = int32_t(GetPointCount());
    if (n == 0)
        return;
    // The double remainder wraps negative indices too: with 4 points, i = -1 becomes 3, the edge
    // from point 3 back to point 0. With no points, a and b stay untouched.
    const int32_t first = ((i % n) + n) % n;
    a = GetPoint(uint32_t(first));
    b = GetPoint(uint32_t((first + 1) % n));
    if (reversed)
        std::swap(a, b);
}

void scaCarpet::GetNeighbourEdge(int32_t i, P2f& a, P2f& b, bool after) const
{
    // Either way b is the corner shared with edge i and a the far end. For i = 1 of 4 points,
    // after gives points 3 and 2, before gives 0 and 1.
    if (after)
        GetEdge(i + 1, a, b, true);
    else
        GetEdge(i - 1, a, b, false);
}

void scaCarpet::GetOtherNeighbourEdge(int32_t i, P2f& a, P2f& b, bool after) const
{
    // Here a is the corner shared with edge i and b the far end: for i = 1 of 4 points, after
    // gives points 1 and 0, otherwise 2 and 3.
    if (after)
        GetEdge(i - 1, a, b, true);
    else
        GetEdge(i + 1, a, b, false);
}

void scaCarpet::AddDrawCell(uint32_t cell)
{
    // New cells go to the back, which keeps the home cell first.
    if (std::find(m_DrawCells.begin(), m_DrawCells.end(), cell) == m_DrawCells.end())
        m_DrawCells.push_back(cell);
}

bool scaCarpet::SerializeU32List(qkStreamIO& stream, qkVector<uint32_t>& list, uint32_t limit)
{
    uint32_t count = uint32_t(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        for (uint32_t& value : list)
            if (stream.Serialize32(&value) != 1)
                return false;
        return true;
    }
    // The old content goes before the count is judged: a refused count leaves the list empty, a
    // short read leaves the values read so far. The limit is not applied when writing.
    list.clear();
    if (count > limit)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t value = 0;
        if (stream.Serialize32(&value) != 1)
            return false;
        list.push_back(value);
    }
    return true;
}

int32_t scaCarpet::DrawRandom()
{
    return qkGetRandom().Next();
}

bool scaCarpet::SerializeBase(qkStreamIO& stream, uint32_t& version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Writing stores 2; reading replaces it with the stored version, which the caller also gets
    // and which decides the fields below.
    version = 2;
    if (stream.Serialize32(&version) != 1 || (reading && version > 2))
        return false;
    cLinkTable* links = cLinkTable::Get();
    if (links != nullptr)
    {
        if (!links->SerializePointer(stream, this, cLinkKind::Carpet))
            return false;
    }
    else
    {
        // Without a link table a zero word takes the place of the self reference, and on reading
        // its value is dropped.
        uint32_t none = 0;
        if (stream.Serialize32(&none) != 1)
            return false;
    }
    if (version >= 2 && !SerializeU32List(stream, m_DrawCells))
        return false;
    // Data of version 0 carries no bounds, so the members keep their earlier values.
    if (version >= 1 && stream.Serialize(m_Bounds, 4, 4) != 4)
        return false;
    int32_t legacyCell = -1;
    if (stream.Serialize32(&legacyCell) != 1)
        return false;
    // Older data holds one cell, in the last word, instead of a list. Version 1 thus reads its
    // bounds, then makes that word the only draw cell.
    if (reading && version < 2)
    {
        m_DrawCells.clear();
        m_DrawCells.push_back(uint32_t(legacyCell));
    }
    return true;
}

bool scaCarpet::HasFiniteBounds() const
{
    // SerializeBase takes the bounds as they come. A NaN among them fails every comparison in
    // Overlaps, so that edge would never exclude the carpet from a rectangle.
    for (float value : m_Bounds)
        if (!std::isfinite(value))
            return false;
    return true;
}
