// simTerritoryCell: a district of the map, one face of the territory puzzle.
#include "simTerritoryCell.h"

#include "simTerritory.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritorySegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The shift that moves the centre to the middle of a pair of crossings of one line (see GetLabelPosition).
float PairShift(const float* kept, uint32_t count, bool wide, float centre)
{
    // A lone pair of crossings is used as it stands. A longer row counts only when both lines have
    // at least four crossings, which the caller passes as wide; otherwise, as with three
    // crossings, the centre is not moved.
    if (!(count == 2 || wide))
        return 0.0f;
    // The caller goes on counting past the eight crossings it stores, so the count is cut here to
    // what the array holds.
    const uint32_t usable = std::min<uint32_t>(count, 8);
    uint32_t best = 0;
    // Pairs are taken in the order of the polygon's edges: 0 with 1, 2 with 3. Crossings at 0, 10,
    // 30 and 60 give spans of 10 and 30, so the second pair wins and its middle is 45. An odd
    // count keeps the first pair.
    if (wide && count % 2 == 0)
    {
        float widest = -1.0f;
        for (uint32_t i = 0; i + 1 < usable; i += 2)
        {
            const float span = std::fabs(kept[i + 1] - kept[i]);
            if (span > widest)
            {
                widest = span;
                best = i;
            }
        }
    }
    return (kept[best] + kept[best + 1]) * 0.5f - centre;
}

} // namespace

void simTerritoryCell::SetOwner(simTerritory* owner)
{
    if (m_Owner != nullptr && m_Owner != owner)
        m_Owner->RemoveCell(this);
    m_Owner = owner;
    if (simTerritoryModule* module = simTerritoryModule::Get())
        module->SetNeedUpdate();
}

// Adding a half before the truncation rounds a positive price to the nearest whole number: an area
// of 2.5 at 3.3 gives 8.25, then 8.75, then 8. A product that is not finite gives a price of zero.
void simTerritoryCell::ResetCost(float costPerSquareMetre)
{
    // The integer part, kept within the float range: a stored price per square metre may be anything finite.
    const double value = std::trunc(double(costPerSquareMetre) * double(m_Area) + 0.5);
    const double limit = double(std::numeric_limits<float>::max());
    m_Cost = std::isfinite(value) ? float(std::clamp(value, -limit, limit)) : 0.0f;
}

bool simTerritoryCell::IsAdjacentTo(const simTerritoryCell* other) const
{
    for (const simTerritorySegment* segment : m_Segments)
        if (segment->m_Side[0] == other || segment->m_Side[1] == other)
            return true;
    return false;
}

bool simTerritoryCell::IsPlayerOwned() const
{
    return m_Owner != nullptr && m_Owner->m_Kind == simTerritory::KIND_PLAYER;
}

bool simTerritoryCell::ContainsPoint(float x, float y) const
{
    if (x < m_Bounds.xmin || x > m_Bounds.xmax || y < m_Bounds.ymin || y > m_Bounds.ymax)
        return false;
    return IsPointInPointList(m_Polygon.data(), int32_t(m_Polygon.size()), P2f(x, y), true);
}

// The repeated closing point makes the first corner weigh twice: the square from 0 to 10 that
// starts at its corner (0, 0) has its centre at (4, 4), not (5, 5).
P3f simTerritoryCell::GetCentre() const
{
    P3f centre;
    if (m_Polygon.empty())
        return centre;
    for (const P2f& point : m_Polygon)
    {
        centre.x += point.x;
        centre.y += point.y;
    }
    centre.x /= float(m_Polygon.size());
    centre.y /= float(m_Polygon.size());
    centre.z = simGetTerritoryHooks().m_GetTerrainHeight(centre.x, centre.y);
    return centre;
}

P2f simTerritoryCell::GetLabelPosition(bool withCorrection) const
{
    P2f centre;
    const size_t n = m_Polygon.size();
    if (n < 2)
        return centre;
    float total = 0.0f;
    float sx = 0.0f;
    float sy = 0.0f;
    // Each edge adds its middle, weighted by its length; the closing point lets the loop reach the
    // last edge too. If all points coincide the total is zero, and the default point is returned
    // instead of a division by zero.
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const P2f& a = m_Polygon[i];
        const P2f& b = m_Polygon[i + 1];
        const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        sx += (a.x + b.x) * 0.5f * length;
        sy += (a.y + b.y) * 0.5f * length;
        total += length;
    }
    if (total == 0.0f)
        return centre;
    centre = P2f(sx / total, sy / total);
    if (!withCorrection)
        return centre;

    // Crossings of the horizontal and the vertical line through the centre, each edge on the half-open span
    // from its first point to its second.
    float xs[8];
    float ys[8];
    uint32_t h = 0;
    uint32_t v = 0;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const P2f& a = m_Polygon[i];
        const P2f& b = m_Polygon[i + 1];
        // An edge lying along the line matches neither case, so the division below never meets a
        // zero height. Where the boundary passes through the line at a corner, only the edge that
        // starts there counts.
        if ((a.y <= centre.y && centre.y < b.y) || (b.y < centre.y && centre.y <= a.y))
        {
            if (h < 8)
                xs[h] = a.x + (centre.y - a.y) / (b.y - a.y) * (b.x - a.x);
            ++h;
        }
        if ((a.x <= centre.x && centre.x < b.x) || (b.x < centre.x && centre.x <= a.x))
        {
            if (v < 8)
                ys[v] = a.y + (centre.x - a.x) / (b.x - a.x) * (b.y - a.y);
            ++v;
        }
    }
    const bool wide = h >= 4 && v >= 4;
    const float dx = h >= 2 ? PairShift(xs, h, wide, centre.x) : 0.0f;
    const float dy = v >= 2 ? PairShift(ys, v, wide, centre.y) : 0.0f;
    // From outside the polygon only the larger shift is applied: it already reaches the middle of
    // a pair of crossings on its own line, and a second shift would leave that line.
    if (IsPointInPointList(m_Polygon.data(), int32_t(n), centre, true))
    {
        centre.x += dx;
        centre.y += dy;
    }
    else if (std::fabs(dx) >= std::fabs(dy))
        centre.x += dx;
    else
        centre.y += dy;
    return centre;
}

bool simTerritoryCell::CanLeaveTerritory(const simTerritory* territory) const
{
    const size_t n = m_Segments.size();
    if (n == 0)
        return false;
    // Entry 1 counts the runs of segments whose far side the territory owns, entry 0 the runs of
    // all others, the map's outside among them.
    int32_t runs[2] = {0, 0};
    bool first = false;
    bool previous = false;
    for (size_t i = 0; i < n; ++i)
    {
        const simTerritorySegment* segment = m_Segments[i];
        const simTerritoryCell* other = segment->m_Side[0] == this ? segment->m_Side[1] : segment->m_Side[0];
        const bool marked = simTerritorySegment::IsValidSide(other) && other != this && other->m_Owner == territory;
        if (i == 0)
            first = marked;
        if (i == 0 || marked != previous)
            ++runs[marked ? 1 : 0];
        previous = marked;
    }
    // The segments form a ring, so equal kinds at both ends are one run counted twice. Marks 1 1 0
    // 0 1 count two owned runs and one other; joining the ends leaves one of each, and the
    // district may leave. A district wholly surrounded by the territory has no other run and may
    // not.
    if (previous == first)
        --runs[first ? 1 : 0];
    return runs[1] <= 1 && runs[0] == 1;
}

// The polygon must be closed, or its last edge is missed. The sign of the sum depends on the
// direction of the walk, hence the absolute value. A square with sides of 1000 sums to 2000000,
// halves to 1000000 and gives an area of 100.
void simTerritoryCell::UpdateGeometry()
{
    double twice = 0.0;
    for (size_t i = 0; i + 1 < m_Polygon.size(); ++i)
        twice += double(m_Polygon[i].x) * m_Polygon[i + 1].y - double(m_Polygon[i + 1].x) * m_Polygon[i].y;
    // Held to the float range: a district of far-flung finite corners has a finite area that a block can hold.
    const double area = std::fabs(twice) * 0.5 * 0.0001;
    const double limit = double(std::numeric_limits<float>::max());
    m_Area = std::isfinite(area) ? float(std::min(area, limit)) : 0.0f;
    GetPointListBounds(m_Polygon, m_Bounds, 0.0f);
}

bool simTerritoryCell::HasSegment(const simTerritorySegment* segment) const
{
    return std::find(m_Segments.begin(), m_Segments.end(), segment) != m_Segments.end();
}
