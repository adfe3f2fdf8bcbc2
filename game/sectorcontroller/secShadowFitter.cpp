// secShadowFitter: the shadow distance, the view volume's corners, the fitting of the light and DrawFrustum.
#include "secShadowFitter.h"

#include "P4f.h"
#include "lgtLightMdl.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qmMatrix.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

// Works out how far shadows reach and places the sun's shadow camera over the area a camera looks
// at. secShadowDistance gives the reach that a caller can pass to Fit, which finds the corners of
// the view volume, pulls the far ones in to the ground by walking along the side edges, and then
// sets the light's position, target, size and depth range. The corners run near 0 to 3 and far 4
// to 7, with corner i and corner i + 4 on the same edge; Fit and DrawFrustum both depend on that
// order.
float secShadowDistance(const P3f& p, const P3f& q, float reference, float scale)
{
    if (reference == FLT_MAX)
        return 0.0f;
    const P3f dir = (q - p).Normalized();
    const float h = std::max(p.z - q.z, 10000.0f);
    // The drop to the target is taken as at least 10000, so the cap is never below 50000. A camera
    // at 80000 looking at a point at 79000 over a reference of 0 gets 50000, not 80000.
    const float e = std::min(5.0f * h, p.z - reference);
    // The height is divided by the downward slope to get the length along the view. From 2000
    // above the reference, a slope of 0.5 gives 4000; a level or upward view uses the floor of
    // 0.25 and gives 8000 instead of dividing by zero or turning negative.
    const float distance = e / std::max(-dir.z, 0.25f) * scale;
    return distance > 0.0f ? distance : 0.0f;
}

void secViewVolumeCorners(const qmMatrix& view, const qmMatrix& projection, P3f out[8])
{
    static const float s_Clip[8][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                                       {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    qmMatrix inverseProjection, inverseView;
    inverseProjection.Inverse(projection);
    inverseView.Inverse(view);
    for (uint32_t i = 0; i < 8; ++i)
    {
        P4f h = qmTransformVector4(P4f(s_Clip[i][0], s_Clip[i][1], s_Clip[i][2], 1.0f), inverseProjection);
        // The inverse projection yields homogeneous points, which must be divided by w before the
        // view is undone. A w of 0 has no finite point, so the values then stay undivided.
        if (h.w != 0.0f)
        {
            h.x /= h.w;
            h.y /= h.w;
            h.z /= h.w;
        }
        out[i] = qmTransformPoint(P3f(h.x, h.y, h.z), inverseView);
    }
}

void DrawFrustum(const qmMatrix& view, const qmMatrix& projection)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    P3f c[8];
    secViewVolumeCorners(view, projection, c);
    qgShape3D& shapes = engine->GetShape3D();
    const uint32_t colour = 0xFFFFFF00u;
    // The first corner is repeated at the end, because a line strip does not close itself.
    shapes.DrawLineStrip({c[0], c[1], c[2], c[3], c[0]}, colour);
    shapes.DrawLineStrip({c[4], c[5], c[6], c[7], c[4]}, colour);
    for (uint32_t i = 0; i < 4; ++i)
        shapes.DrawLine(c[i], c[i + 4], colour, colour);
    // The six faces, two triangles each.
    static const int s_Faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                      {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<P3f> triangles;
    triangles.reserve(36);
    // Each face is split along the diagonal from its first to its third corner: 6 faces of 6
    // points fill the 36 reserved.
    for (const auto& f : s_Faces)
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
            triangles.push_back(c[k]);
    shapes.DrawTriangles(triangles, 0x20FFFF00u);
}

secShadowFitter::Ground secShadowFitter::TerrainGround()
{
    Ground ground;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcMapDimensions dimensions = terrain != nullptr ? terrain->GetDimensions() : tcMapDimensions();
    // The extent is one cell short of the full count: 5 cells of size 100 give 400.
    ground.m_Width = dimensions.m_CellSize * float(dimensions.m_CellsX - 1);
    ground.m_Depth = dimensions.m_CellSize * float(dimensions.m_CellsY - 1);
    if (terrain != nullptr)
        ground.m_Height = [terrain](float x, float y) { return terrain->GetHeight(x, y); };
    return ground;
}

secShadowFitter::secShadowFitter() : secShadowFitter(TerrainGround()) {}

secShadowFitter::secShadowFitter(Ground ground) : m_Ground(std::move(ground)) {}

bool secShadowFitter::IsOpen(const P3f& point) const
{
    // Written as a negated "inside" test so that a coordinate that is not a number counts as
    // outside. The limits themselves are outside too, while a point exactly at ground height is
    // open.
    if (!(point.x > -MARGIN && point.x < m_Ground.m_Width + MARGIN && point.y > -MARGIN &&
          point.y < m_Ground.m_Depth + MARGIN))
        return false;
    const float ground = m_Ground.m_Height ? m_Ground.m_Height(point.x, point.y) : 0.0f;
    return point.z >= ground;
}

P3f secShadowFitter::Walk(const P3f& a, const P3f& b) const
{
    const P3f edge = b - a;
    const float length = edge.Length();
    // An edge without length has no direction to normalize, and a start that is not open leaves
    // nothing to walk; either way the edge shrinks to its start.
    if (!(length > 0.0f) || !IsOpen(a))
        return a;
    const P3f step = edge.Normalized() * STEP;
    // A very long edge is walked at most this far (a far plane at millions of units).
    const uint32_t steps = uint32_t(std::min(length / STEP, 1.0e5f));
    P3f point = a;
    for (uint32_t i = 1; i <= steps; ++i)
    {
        // Each point is measured from the start rather than added to the last one, so rounding
        // errors do not pile up over many steps.
        const P3f next = a + step * float(i);
        if (!IsOpen(next))
            return point;
        point = next;
    }
    // The end rarely falls on a whole step, so it is tested by itself. A 1700 long edge is tried
    // at 500, 1000 and 1500 and then at 1700; if the end is not open, the answer is the point at
    // 1500. An edge cut off at the step limit stops at its last point, since the rest was not
    // examined.
    return IsOpen(b) && steps < 100000u ? b : point;
}

void secShadowFitter::Fit(lgtLightMdl& light, const qgCamera& camera, const P3f& sunDir, float distance)
{
    secViewVolumeCorners(camera.m_View, camera.m_Projection, m_Corners);
    // Only the far corners move. They are kept for GetCorner; the light below is placed from the
    // eye, target, field of view and distance alone.
    for (uint32_t i = 0; i < 4; ++i)
        m_Corners[i + 4] = Walk(m_Corners[i], m_Corners[i + 4]);

    // Half the field of view times the distance, widened by a quarter: a distance of 10000 and a
    // field of 0.8 give 5000. The centre then lies 5000 ahead of the eye and the projection size
    // is 7500.
    const float r = distance * camera.m_Fov * 0.5f * 1.25f;
    const P3f dir = (camera.m_Target - camera.m_Eye).Normalized();
    m_Centre = camera.m_Eye + dir * r;
    m_FarPoint = m_Centre + sunDir * (2.0f * distance);
    const float lightDistance = std::max(2.0f * distance, MIN_LIGHT_DISTANCE);
    const P3f position = m_Centre - sunDir * lightDistance;
    light.SetPosition(position.x, position.y, position.z);
    light.SetShadowTarget(m_Centre);
    light.SetProjectionSize(r * 1.5f);
    // The far distance reaches as far past the centre when the light stands back at its least distance as when
    // it stands twice the distance away: without the step back the volume would end before the centre.
    const float far = std::max(1.1f * (m_Centre - m_FarPoint).Length(), 2500.0f) + (lightDistance - 2.0f * distance);
    light.SetNearFar(100.0f, far);
}
