// tcBrushModule's drawing: the cursor circle, the texture brush's orientation marker and the polygon mask.
#include "tcBrushModule.h"

#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "tcBrush.h"
#include "tcBrushHooks.h"
#include "tcForestBrush.h"
#include "tcGroundBrushes.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The two colours of the orientation marker's corners, and the polygon's lines (the rubber band in the warning
// colour when it would cross an edge).
constexpr uint32_t MARKER_COLOURS[2] = {0xFFFFFF00u, 0xFF00FFFFu};
constexpr uint32_t POLYGON_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t WARNING_COLOUR = 0xFFFF0000u;

// Each segment must have the other's ends strictly on opposite sides. From (0,0) to (4,4) against
// (0,4) to (4,0) the sides are 16, -16, -16 and 16, so they cross. A mere touch gives a zero and
// does not count; the rubber band relies on this, as it starts at the end of the last edge and may
// snap to the start of the first.
bool SegmentsCross(const P2f& a, const P2f& b, const P2f& c, const P2f& d)
{
    auto side = [](const P2f& p, const P2f& q, const P2f& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

} // namespace

// Computes the colour, circle and marker that Render draws later, so it has to run first in a
// frame. On an early return they keep their former values.
void tcBrushModule::PrepareRender()
{
    if (!m_Active || m_Current == nullptr)
        return;
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return;
    m_CircleColour = m_Current->GetColour(m_Preview);
    float diameter = m_Current->GetCurrentSize();
    bool floating = false;
    const float water = terrain->GetWaterHeight();
    // In preview a forest brush shows the footprint of the selected tree instead of the brush
    // size. With no prototype selected the brush size stays.
    if (m_Preview && m_Current->GetKind() == tcBrush::KIND_FOREST)
        if (const tcBrushTreeKind* kind = static_cast<tcForestBrush*>(m_Current)->GetSelectedPrototype())
        {
            diameter = kind->m_Size;
            floating = kind->m_Floats;
            P3f at(m_CursorX, m_CursorY, 0.0f);
            terrain->SnapToGround(at);
            // A floating kind rests on the water where the ground lies lower: ground 100 and water
            // 250 give 250.
            if (floating)
                at.z = std::max(at.z, water);
            if (m_GhostShown)
                tcGetBrushHooks().m_ShowGhost(kind->m_Index, at);
        }
    const tcMapDimensions& d = terrain->GetDimensions();
    // The limit is the start of the last cell: 1024 cells of size 100 give 102300. An empty map
    // gives 0 rather than a negative limit.
    const float maxX = float(d.m_CellsX > 0 ? d.m_CellsX - 1 : 0) * d.m_CellSize;
    const float maxY = float(d.m_CellsY > 0 ? d.m_CellsY - 1 : 0) * d.m_CellSize;
    for (int32_t i = 0; i < CIRCLE_VERTICES; ++i)
    {
        // 199 of these steps add up to about 6.28319, a full turn, so the last of the 200 points
        // falls on the first and the line strip closes by itself.
        const float angle = float(i) * 0.031573795f;
        // Points beyond the map are pulled back to its edge before the ground is sampled, which
        // flattens the circle there.
        P3f p(std::min(std::max(m_CursorX + std::cos(angle) * diameter * 0.5f, 0.0f), maxX),
              std::min(std::max(m_CursorY + std::sin(angle) * diameter * 0.5f, 0.0f), maxY), 0.0f);
        terrain->SnapToGround(p);
        if (floating)
            p.z = std::max(p.z, water);
        // The lift keeps the line from sinking into the ground it was just snapped to.
        p.z += 50.0f;
        m_Circle[i] = p;
    }
    if (m_Current->GetKind() == tcBrush::KIND_TEXTURE)
    {
        const tcTextureBrush* texture = static_cast<const tcTextureBrush*>(m_Current);
        const tcTerrainShaderModule* shader = terrain->GetShaderModule();
        const float* a = shader != nullptr ? shader->GetMappingAngle(0) : nullptr;
        const float* b = shader != nullptr ? shader->GetMappingAngle(1) : nullptr;
        // Without a shader module or an angle the direction (1, 0) stands in, which means no tilt.
        const float ax = a != nullptr ? a[0] : 1.0f, ay = a != nullptr ? a[1] : 0.0f;
        const float bx = b != nullptr ? b[0] : 1.0f, by = b != nullptr ? b[1] : 0.0f;
        P3f centre(m_CursorX, m_CursorY, 0.0f);
        terrain->SnapToGround(centre);
        centre.z += 5000.0f;
        const int32_t mapping = texture->m_MappingOrientation;
        // The square's two edge directions: horizontal for 0; for 1 to 3 up and along x by the first angle,
        // the second or the mirrored second; 4 to 6 likewise along y.
        P3f u(1750.0f, 0.0f, 0.0f), v(0.0f, 1750.0f, 0.0f);
        if (mapping >= 1 && mapping <= 6)
        {
            const float cx = mapping == 1 || mapping == 4 ? ax : bx;
            float cy = mapping == 1 || mapping == 4 ? ay : by;
            if (mapping == 3 || mapping == 6)
                cy = -cy;
            // The pair is used as a cosine and a sine. For orientation 3 and a second angle of
            // (0.6, 0.8), cy turns to -0.8 and u becomes (1050, 0, -1400).
            u = mapping <= 3 ? P3f(1750.0f * cx, 0.0f, 1750.0f * cy) : P3f(0.0f, 1750.0f * cx, 1750.0f * cy);
            v = P3f(0.0f, 0.0f, 1750.0f);
        }
        // The fifth corner repeats the first, so Render gets four edges from neighbouring pairs.
        // As u and v are added both ways from the centre, the horizontal square measures 3500 a
        // side.
        const float signs[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
        for (int32_t i = 0; i < 5; ++i)
            m_Marker[i] =
                P3f(centre.x + signs[i][0] * u.x + signs[i][1] * v.x, centre.y + signs[i][0] * u.y + signs[i][1] * v.y,
                    centre.z + signs[i][0] * u.z + signs[i][1] * v.z);
    }
}

void tcBrushModule::Render()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (m_Active && m_Current != nullptr)
    {
        const tcTerrainController* terrain = tcTerrainController::Get();
        P3f at(m_CursorX, m_CursorY, 0.0f);
        if (terrain != nullptr)
            terrain->SnapToGround(at);
        const float position[3] = {at.x, at.y, at.z};
        // The colour is packed as alpha, red, green, blue from the top byte down, while the marker
        // gets red, green, blue, alpha: 0xFFFF0000 becomes 255, 0, 0, 255.
        const uint8_t colour[4] = {uint8_t(m_CircleColour >> 16), uint8_t(m_CircleColour >> 8), uint8_t(m_CircleColour),
                                   uint8_t(m_CircleColour >> 24)};
        engine->DrawDebugMarker(position, m_Current->ShowsBigMarker(m_Preview) ? 100.0f : 5.0f, colour, 0);
        engine->GetShape3D().DrawLineStrip(std::vector<P3f>(m_Circle, m_Circle + CIRCLE_VERTICES), m_CircleColour);
        if (m_Current->GetKind() == tcBrush::KIND_TEXTURE)
            for (int32_t i = 0; i < 4; ++i)
                engine->GetShape3D().DrawLine(m_Marker[i], m_Marker[i + 1], MARKER_COLOURS[i & 1],
                                              MARKER_COLOURS[(i + 1) & 1]);
    }
    // Outside the brush test, so the mask stays visible with no brush active.
    DrawPolygon();
}

void tcBrushModule::DrawPolygon()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Mask.m_On || m_PolygonPoints.empty())
        return;
    std::vector<P3f> points(m_PolygonPoints.begin(), m_PolygonPoints.end());
    engine->GetShape3D().DrawLineStrip(points, POLYGON_COLOUR);
    if (!m_PolygonStarted || m_Mask.m_Closed)
        return;
    // The rubber band warns when it would cross an edge of the corners laid so far.
    const P2f from(m_LastPoint.x, m_LastPoint.y), to(m_RubberBand.x, m_RubberBand.y);
    bool crosses = false;
    // Adding to i instead of subtracting from the size avoids an unsigned wrap. With a single
    // corner there is no edge to test, and the loop ends at the first crossing.
    for (size_t i = 0; i + 1 < m_PolygonPoints.size() && !crosses; ++i)
        crosses = SegmentsCross(from, to, P2f(m_PolygonPoints[i].x, m_PolygonPoints[i].y),
                                P2f(m_PolygonPoints[i + 1].x, m_PolygonPoints[i + 1].y));
    const uint32_t colour = crosses ? WARNING_COLOUR : POLYGON_COLOUR;
    engine->GetShape3D().DrawLine(m_LastPoint, m_RubberBand, colour, colour);
}
