// simFireGrid: a uniform grid over the entities the fires look at, for the neighbours within the spread radius.
#include "simFireGrid.h"

#include "simFireHooks.h"
#include "simIncendieModule.h"

#include <algorithm>
#include <cmath>

namespace {

// False when a coordinate is NaN or infinite. Build leaves such an entity out of every cell, since
// casting its cell number to an integer would be undefined.
bool IsFinite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

void simFireGrid::Build(const qkVector<simFireEntity>& entities, float radius)
{
    // Zero columns is what IsBuilt tests, so each early return below leaves a grid whose queries
    // fall back to the plain scan.
    m_Columns = m_Rows = 0;
    m_Starts.clear();
    m_Entries.clear();
    if (!(radius > 0.0f) || !std::isfinite(radius))
        return;
    float maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    for (const simFireEntity& entity : entities)
    {
        if (!IsFinite(entity.m_Position))
            continue;
        if (!any)
        {
            m_MinX = maxX = entity.m_Position.x;
            m_MinY = maxY = entity.m_Position.y;
            any = true;
        }
        m_MinX = std::min(m_MinX, entity.m_Position.x);
        m_MinY = std::min(m_MinY, entity.m_Position.y);
        maxX = std::max(maxX, entity.m_Position.x);
        maxY = std::max(maxY, entity.m_Position.y);
    }
    if (!any)
        return;
    // A little wider than the radius, so that a distance the float arithmetic finds below the radius never spans
    // more than one cell.
    m_Cell = radius * 1.001f;
    // Worked in double. A width of 25000 with a radius of 10000 gives cells of 10010, and
    // floor(2.49) + 1 makes 3 columns.
    const double columns = std::floor((double(maxX) - double(m_MinX)) / double(m_Cell)) + 1.0;
    const double rows = std::floor((double(maxY) - double(m_MinY)) / double(m_Cell)) + 1.0;
    // Tested before the casts, so the column and row numbers fit in uint32_t; 2048 by 2048 cells
    // is exactly the limit.
    if (!(columns * rows <= double(MAX_CELLS)))
        return;
    m_Columns = uint32_t(columns);
    m_Rows = uint32_t(rows);
    // Counted, then filled: each cell's entities stay in list order.
    qkVector<uint32_t> cells(entities.size(), UINT32_MAX);
    m_Starts.assign(size_t(m_Columns) * m_Rows + 1, 0u);
    for (uint32_t i = 0; i < entities.size(); ++i)
    {
        const P3f& p = entities[i].m_Position;
        if (!IsFinite(p))
            continue;
        const uint32_t cx = std::min(m_Columns - 1, uint32_t((double(p.x) - double(m_MinX)) / double(m_Cell)));
        const uint32_t cy = std::min(m_Rows - 1, uint32_t((double(p.y) - double(m_MinY)) / double(m_Cell)));
        cells[i] = cy * m_Columns + cx;
        // Counted one slot higher, so that the running sum turns counts into starts: counts 2, 0,
        // 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3. Cell c then owns the entries from
        // m_Starts[c] up to, not including, m_Starts[c + 1].
        ++m_Starts[cells[i] + 1];
    }
    for (size_t c = 1; c < m_Starts.size(); ++c)
        m_Starts[c] += m_Starts[c - 1];
    m_Entries.assign(m_Starts.back(), 0u);
    // A moving copy of the starts, one write position per cell; m_Starts itself must stay intact
    // for the queries.
    qkVector<uint32_t> fill(m_Starts.begin(), m_Starts.end() - 1);
    for (uint32_t i = 0; i < entities.size(); ++i)
        if (cells[i] != UINT32_MAX)
            m_Entries[fill[cells[i]]++] = i;
}

// The entities must be the list given to Build with their positions unchanged, because the stored
// indices and cells refer to it. The radius behind radiusSquared must not exceed the one used
// there, or neighbours beyond the 3 × 3 cells are missed.
void simFireGrid::FindNeighbours(const qkVector<simFireEntity>& entities, uint32_t index, float radiusSquared,
                                 qkVector<uint32_t>& out) const
{
    if (!IsBuilt())
    {
        simIncendieModule::FindNeighbours(entities, index, radiusSquared, out);
        return;
    }
    out.clear();
    const P3f centre = entities[index].m_Position;
    if (!IsFinite(centre))
        return;
    const int64_t cx = int64_t((double(centre.x) - double(m_MinX)) / double(m_Cell));
    const int64_t cy = int64_t((double(centre.y) - double(m_MinY)) / double(m_Cell));
    for (int64_t y = std::max<int64_t>(0, cy - 1); y <= std::min<int64_t>(m_Rows - 1, cy + 1); ++y)
        for (int64_t x = std::max<int64_t>(0, cx - 1); x <= std::min<int64_t>(m_Columns - 1, cx + 1); ++x)
        {
            const size_t cell = size_t(y) * m_Columns + size_t(x);
            for (uint32_t e = m_Starts[cell]; e < m_Starts[cell + 1]; ++e)
            {
                const uint32_t i = m_Entries[e];
                if (i == index)
                    continue;
                const float dx = entities[i].m_Position.x - centre.x;
                const float dy = entities[i].m_Position.y - centre.y;
                const float dz = entities[i].m_Position.z - centre.z;
                if (dx * dx + dy * dy + dz * dz < radiusSquared)
                    out.push_back(i);
            }
        }
    // The cells are visited row by row, which mixes the indices; sorting restores the rising order
    // of the plain scan.
    std::sort(out.begin(), out.end());
}
