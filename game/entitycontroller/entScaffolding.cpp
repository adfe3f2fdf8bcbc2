// entScaffolding: the scaffolds and footprint outlines of the construction sites, gathered for one frame.
#include "entScaffolding.h"

#include "entInterfaceHooks.h"

#include <algorithm>

void entScaffolding::AddScaffold(const P3f& position, float heading, float width, float depth, float height)
{
    Scaffold scaffold;
    scaffold.m_Position = position;
    scaffold.m_Heading = heading;
    scaffold.m_Width = width;
    scaffold.m_Depth = depth;
    scaffold.m_Height = height;
    m_Scaffolds.push_back(scaffold);
}

void entScaffolding::AddOutline(const P3f* points, uint32_t count, float lift)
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

uint32_t entScaffolding::Flush()
{
    // The lines and boxes go to the render engine's line batch when it draws vertex buffers; until then the
    // frame's batch is counted and dropped.
    const uint32_t count = static_cast<uint32_t>(m_Scaffolds.size());
    m_Flushed += count;
    m_Scaffolds.clear();
    m_Outlines.clear();
    return count;
}
