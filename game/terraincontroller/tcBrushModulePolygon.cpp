// tcBrushModule's polygon mask: switching it, drawing its corners on the ground, closing it, keeping its
// points above the terrain.
#include "tcBrushModule.h"

#include "genModuleEvent.h"
#include "tcBrushHooks.h"
#include "tcTerrainController.h"

#include <algorithm>

namespace {

// Squared lengths spare a square root, so a limit compared with this result must be squared as
// well. Height counts too.
float DistanceSquared(const P3f& a, const P3f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Switching either way throws the drawn corners and the closed area away, while the invert setting
// stays as it was.
void tcBrushModule::SetPolygonMode(bool on)
{
    m_Mask.m_On = on;
    m_Mask.m_Outline.clear();
    m_Mask.m_Centre = P3f(0.0f, 0.0f, 0.0f);
    m_Mask.m_RadiusSquared = 0.0f;
    m_Mask.m_Closed = false;
    m_PolygonPoints.clear();
    m_PolygonStarted = false;
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    if (!on)
        events->RestoreDefaultBindings();
    else
    {
        // These two bindings last until the outline closes or the mode is switched off; both paths
        // restore the default ones.
        events->BindAction("OnMouseClicEditPolygon", genModuleEvent::EVENT_CLICDOWNLEFT, genModuleEvent::MODIFIER_NONE);
        events->BindAction("OnMouseMoveEditPolygon", genModuleEvent::EVENT_MOVE, genModuleEvent::MODIFIER_NONE);
    }
}

void tcBrushModule::OnMouseMoveEditPolygon()
{
    P3f hit;
    if (PickUnderMouse(hit))
        MovePolygonPoint(hit);
}

void tcBrushModule::OnMouseClicEditPolygon()
{
    P3f hit;
    if (PickUnderMouse(hit))
        ClickPolygonPoint(hit);
}

void tcBrushModule::MovePolygonPoint(const P3f& hit)
{
    const P3f point(hit.x, hit.y, hit.z + POLYGON_LIFT);
    if (!m_PolygonStarted || m_Mask.m_Closed)
        return;
    // Closing needs three corners already laid. Offsets of 600 and 700 from the first give 850000,
    // below 1000000, so the band snaps onto it; 800 and 700 give 1130000 and it follows the mouse.
    // ClickPolygonPoint makes the same test, so the two must stay equal for the band to show what
    // a click will do.
    const bool closes =
        m_PolygonPoints.size() >= 3 && DistanceSquared(point, m_PolygonPoints[0]) < CLOSE_DISTANCE * CLOSE_DISTANCE;
    m_RubberBand = closes ? m_PolygonPoints[0] : point;
}

void tcBrushModule::ClickPolygonPoint(const P3f& hit)
{
    if (m_Mask.m_Closed)
        return;
    const P3f point(hit.x, hit.y, hit.z + POLYGON_LIFT);
    if (m_PolygonPoints.size() >= 3 && DistanceSquared(point, m_PolygonPoints[0]) < CLOSE_DISTANCE * CLOSE_DISTANCE)
    {
        const P3f first = m_PolygonPoints[0];
        m_LastPoint = first;
        // The first corner is stored again as the last, in both lists, so a triangle holds four
        // points and its closing edge needs no special case.
        m_Mask.m_Outline.push_back(P2f(first.x, first.y));
        m_PolygonPoints.push_back(first);
        m_Mask.m_Closed = true;
        P3f centre(0.0f, 0.0f, 0.0f);
        for (const P3f& p : m_PolygonPoints)
        {
            centre.x += p.x;
            centre.y += p.y;
            centre.z += p.z;
        }
        // The count includes the repeated corner, which pulls the centre towards it: x values 0,
        // 4000, 4000 and 0 average 2000. The radius is measured from this same centre, so the
        // circle still reaches the farthest corner.
        const float n = float(m_PolygonPoints.size());
        centre = P3f(centre.x / n, centre.y / n, centre.z / n);
        float radius = 0.0f;
        for (const P3f& p : m_PolygonPoints)
            radius = std::max(radius, DistanceSquared(p, centre));
        m_Mask.m_Centre = centre;
        m_Mask.m_RadiusSquared = radius;
        if (genModuleEvent* events = genModuleEvent::Get())
            events->RestoreDefaultBindings();
        return;
    }
    m_Mask.m_Outline.push_back(P2f(point.x, point.y));
    m_PolygonPoints.push_back(point);
    m_LastPoint = point;
    m_RubberBand = point;
    m_PolygonStarted = true;
}

// Lifts each corner over the highest of five ground samples, its own spot and four around it, and
// never less than the lift above the water. With a highest sample of 450 and water at 400, z
// becomes 650. Only z changes, so the flat outline stays valid.
void tcBrushModule::RelaxPolygon()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr || m_PolygonPoints.empty())
        return;
    const float water = terrain->GetWaterHeight();
    for (P3f& p : m_PolygonPoints)
    {
        float top = terrain->GetHeight(p.x, p.y);
        const float offsets[4][2] = {{-500.0f, -500.0f}, {500.0f, -500.0f}, {500.0f, 500.0f}, {-500.0f, 500.0f}};
        for (const auto& o : offsets)
            top = std::max(top, terrain->GetHeight(p.x + o[0], p.y + o[1]));
        p.z = std::max(top + POLYGON_LIFT, water + POLYGON_LIFT);
    }
}
