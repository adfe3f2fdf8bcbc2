// scaCarpetManager: what placement asks of the carpets: enclosed areas, the drawing flag, footprint overlaps.
#include "scaCarpetManager.h"

#include "qmGeometry2D.h"
#include "scaCarpet.h"
#include "scaCarpetSurface.h"

#include <cmath>

namespace {

// Whether the carpet's outline and the quad meet: an edge of one crossing the other, or one inside the other.
bool CarpetMeetsQuad(const scaCarpet& carpet, const P2f quad[4], qkVector<P2f>& outline)
{
    const uint32_t count = carpet.GetPointCount();
    if (count < 3)
        return false;
    // The caller lends the buffer so that a loop over many carpets reuses one allocation; earlier
    // contents are dropped here.
    outline.clear();
    for (uint32_t i = 0; i < count; ++i)
        outline.push_back(carpet.GetPoint(i));
    // The second test catches a carpet lying wholly within the quad, where no edges cross; one
    // outline point is enough, since without a crossing the whole outline lies on one side.
    return qmIsPolygonCrossingPolygon(outline.data(), int32_t(count), quad, 4, true, true) ||
           IsPointInPointList(quad, 4, outline[0], true);
}

// Gives the axis-aligned box of a quad in whatever corner order or rotation, widened by margin on
// four sides. Corners (0,0), (100,0), (100,50), (0,50) with margin 10 give -10, -10, 110, 60.
void QuadBounds(const P2f quad[4], float margin, float& minX, float& minY, float& maxX, float& maxY)
{
    minX = maxX = quad[0].x;
    minY = maxY = quad[0].y;
    for (int i = 1; i < 4; ++i)
    {
        minX = std::fmin(minX, quad[i].x);
        minY = std::fmin(minY, quad[i].y);
        maxX = std::fmax(maxX, quad[i].x);
        maxY = std::fmax(maxY, quad[i].y);
    }
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
}

// Has to run before QuadBounds: std::fmin and std::fmax pass over a NaN operand, so a bad corner
// could vanish from the box unnoticed.
bool IsFiniteQuad(const P2f quad[4])
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(quad[i].x) || !std::isfinite(quad[i].y))
            return false;
    return true;
}

} // namespace

// Grows a region from the point with the manual builder, gaps included, and hands out its outline
// and height. Both outputs keep their old values when it fails. On success the builder is left
// active with this region.
bool scaCarpetManager::FindEnclosedArea(const P2f& point, qkVector<P2f>& outline, float& height)
{
    m_ManualBuilder.SetActive(false);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) ||
        !m_ManualBuilder.TryGrow(point, m_Parameters.m_MinManualCarpetArea, m_Parameters.m_MaxManualCarpetArea, false))
    {
        // TryGrow switches the builder on before it knows whether it will succeed, so a failed
        // attempt has to switch it off again.
        m_ManualBuilder.SetActive(false);
        return false;
    }
    // Copied out because the region belongs to the builder and the next TryGrow resets it.
    outline = m_ManualBuilder.GetCurrentRegion().m_Polygon;
    height = m_ManualBuilder.GetCurrentRegion().m_Height;
    return outline.size() >= 3;
}

bool scaCarpetManager::OverlapsFootprint(const P2f corners[4], float margin)
{
    if (corners == nullptr || !IsFiniteQuad(corners))
        return false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // A NaN, infinite or negative margin counts as zero, so the search box stays finite and no
    // smaller than the quad's own.
    QuadBounds(corners, std::isfinite(margin) && margin > 0.0f ? margin : 0.0f, minX, minY, maxX, maxY);
    qkVector<P2f> outline;
    for (const scaCarpet* carpet : GetCarpetsInRect(minX, minY, maxX, maxY))
        if (CarpetMeetsQuad(*carpet, corners, outline))
            return true;
    return false;
}

// Removes the surface carpets without an owner that meet the footprint, then seeds new automatic
// ones around it. Carpets that have an owner, and entity carpets, stay.
void scaCarpetManager::ClearCarpetsUnderBuilding(const P2f corners[4])
{
    if (corners == nullptr || !IsFiniteQuad(corners))
        return;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    QuadBounds(corners, 0.0f, minX, minY, maxX, maxY);
    // The list in the rectangle is the manager's own and changes with each removal: the met carpets first.
    qkVector<scaCarpetSurface*> met;
    qkVector<P2f> outline;
    for (scaCarpet* carpet : GetCarpetsInRect(minX, minY, maxX, maxY))
        if (carpet->IsSurface() && static_cast<scaCarpetSurface*>(carpet)->GetOwner() == nullptr &&
            CarpetMeetsQuad(*carpet, corners, outline))
            met.push_back(static_cast<scaCarpetSurface*>(carpet));
    for (scaCarpetSurface* carpet : met)
        RemoveSurfaceCarpet(carpet);
    // Seeding comes after the removal because IsPointBlocked refuses points inside a carpet; the
    // removed ones would otherwise still keep seeds away.
    AddSeedsAroundBuilding(corners);
}
