// entScaffoldingSet: the construction sites' scaffolding of a frame: walls, platforms and frames in three batches.
#include "entScaffoldingSet.h"

#include "entInterfaceHooks.h"

#include <algorithm>
#include <cmath>

// Turns each construction site's footprint into quads for three shared batches. SetTiling comes
// first, as its lengths shape whatever is added after it; AddScaffolding then stacks rings through
// AddRing, and FlushAll draws the batches. Outlines gather in a separate list, which FlushAll
// empties.
entScaffoldingSet::entScaffoldingSet()
{
    m_Walls.Create(CAPACITY, WALL_TEXTURE);
    m_Platforms.Create(CAPACITY, PLATFORM_TEXTURE);
    m_Frames.Create(CAPACITY, FRAME_TEXTURE);
}

void entScaffoldingSet::SetTiling(float tileLength, float storeyHeight)
{
    m_TileLength = tileLength;
    m_StoreyHeight = storeyHeight;
}

void entScaffoldingSet::AddRing(entScaffolding& batch, const P3f& level, const P3f& u, const P3f& v, const P3f& w)
{
    // Quads are placed by their centre, so each side is lifted by half a storey to stand on the
    // level.
    const P3f up = w * 0.5f;
    const float t = m_TileLength;
    const float s = m_StoreyHeight;
    batch.AddQuad(level - v * 0.5f + up, u, w, t, s);
    batch.AddQuad(level + v * 0.5f + up, u, w, t, s);
    batch.AddQuad(level - u * 0.5f + up, v, w, t, s);
    batch.AddQuad(level + u * 0.5f + up, v, w, t, s);
}

void entScaffoldingSet::AddScaffolding(const P3f& centre, const P3f& u, const P3f& v, float height)
{
    const float storeys = std::trunc(height / m_StoreyHeight);
    // A storey height of zero makes the quotient infinite or NaN, which ends here before anything
    // is counted.
    if (!std::isfinite(storeys))
        return;
    // With storeys of 1000, a height of 2500 truncates to 2 and gives 3 levels, 0 gives 1, and
    // -1000 gives none, leaving just the walls. Clamping before the cast keeps huge quotients
    // within int32_t.
    const int32_t n = static_cast<int32_t>(std::clamp(storeys, -1.0f, static_cast<float>(MAX_STOREYS - 1))) + 1;
    ++m_ScaffoldingCount;
    const P3f w(0.0f, 0.0f, m_StoreyHeight);
    AddRing(m_Walls, centre, u, v, w);
    P3f level = centre;
    for (int32_t i = 0; i < n; ++i)
    {
        if (i % 4 == 0)
            m_Platforms.AddQuad(level, u, v, m_TileLength, m_StoreyHeight);
        AddRing(m_Frames, level, u, v, w);
        level += w;
    }
}

void entScaffoldingSet::FlushAll()
{
    m_Platforms.Flush();
    m_Frames.Flush();
    m_Walls.Flush();
    m_Outlines.clear();
}

void entScaffoldingSet::AddOutline(const P3f* points, uint32_t count, float lift)
{
    Outline outline;
    outline.m_Count = std::min<uint32_t>(count, 5);
    for (uint32_t i = 0; i < outline.m_Count; ++i)
    {
        outline.m_Points[i] = points[i];
        outline.m_Points[i].z = entGetInterfaceHooks().m_GetTerrainHeight(points[i].x, points[i].y) + lift;
    }
    outline.m_Lift = lift;
    m_Outlines.push_back(outline);
}
