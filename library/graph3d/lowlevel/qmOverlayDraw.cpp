// qmOverlayDraw: the overlay drawings at world points, through the engine's font, quad and shape drawers,
// which they call directly from beside the engine.
#include "qmOverlayDraw.h"

#include "P4f.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qgShape3D.h"
#include "qmFrustum.h"
#include "qmGeometry2D.h"
#include "qmMatrix.h"

#include <cmath>
#include <vector>

namespace {

// Read afresh at every drawing, so an entry that a subsystem fills late takes effect from the next
// call.
qmOverlayDrawHooks s_Hooks;

constexpr float CullRadius = 0.5f;

// The point in viewport pixels, or false when it is culled or there is no engine to draw with.
bool ProjectVisiblePoint(const P3f& point, P4f& screen)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    // A null frustum stops the condition before the sphere test, which takes the frustum by
    // reference and so must never be reached without one.
    const qmFrustum* frustum = s_Hooks.m_GetCameraFrustum();
    if (frustum != nullptr && !s_Hooks.m_IsSphereInFrustum(*frustum, point, CullRadius))
        return false;
    // The matrices are copied, so that a draw cannot see them change under it.
    const qmMatrix view = engine->GetViewMatrix();
    const qmMatrix projection = engine->GetProjectionMatrix();
    const qgViewPortDx& viewport = engine->GetDeviceViewPort();
    // The w of 1 lets the view matrix's translation act on the point. Callers use only x and y of
    // the result; the depth they draw at is their own.
    ProjectToScreen(screen, projection, view, P4f(point.x, point.y, point.z, 1.0f),
                    qmViewport{viewport.m_X, viewport.m_Y, viewport.m_Width, viewport.m_Height});
    return true;
}

} // namespace

qmOverlayDrawHooks& qmGetOverlayDrawHooks()
{
    return s_Hooks;
}

void qmDrawTextAtWorldPoint(const P3f& point, const P2f& offset, const char* text, uint32_t colour)
{
    P4f screen;
    if (!ProjectVisiblePoint(point, screen))
        return;
    // The engine needs no second null check here, because a successful projection has already
    // found one.
    if (qgFontDx* font = qgEngineDx::Get()->GetDebugFont())
        font->DrawTxt(screen.x + offset.x, screen.y + offset.y, 0.01f, colour, text, 0);
}

void qmDrawLabelAtWorldPoint(const P3f& point, const P2f& offset, float depth, const char* text, uint32_t colour)
{
    // Fetched before projecting, so that without a label font neither the cull nor the projection
    // is run.
    qgFontDx* font = s_Hooks.m_GetLabelFont();
    P4f screen;
    if (font == nullptr || !ProjectVisiblePoint(point, screen))
        return;
    font->DrawTxt(screen.x + offset.x, screen.y + offset.y, depth, colour, text, 0);
}

void qmDrawBarAtWorldPoint(const P3f& point, const P2f& offset, uint32_t fillColour, float percent, float width,
                           float height, uint32_t flags)
{
    P4f screen;
    if (!ProjectVisiblePoint(point, screen))
        return;
    qgQuadRenderer& quads = qgEngineDx::Get()->GetQuadRenderer();
    // With screen.x 400, no x offset and width 100, left is 350: the frame starts at 349 and is
    // 102 wide, and 25 percent fills 350 to 375. The fill stays inside the frame only for a
    // percent from 0 to 100.
    const float left = screen.x + offset.x - width / 2.0f;
    const float top = screen.y + offset.y;
    const uint32_t frame = 0x80000000u; // black, alpha 128
    // The frame is drawn before the fill, which has to lie over it.
    quads.DrawRectFilledOutlined(left - 1.0f, top - 1.0f, width + 2.0f, height + 2.0f, flags, &frame, &frame);
    quads.DrawRectFilledOutlined(left, top, width * percent * 0.01f, height, flags, &fillColour, &fillColour);
}

void qmDrawMatrixAxes(const qmMatrix& matrix)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const P3f origin = matrix.GetTranslation();
    // The ends are in the matrix's own space, so its scale counts too: a matrix scaling by 2 draws
    // axes 2000 long.
    static const struct
    {
        P3f m_End;
        uint32_t m_Colour;
    } s_Axes[] = {{P3f(1000.0f, 0.0f, 0.0f), 0xFFFF0000u},
                  {P3f(0.0f, 1000.0f, 0.0f), 0xFF00FF00u},
                  {P3f(0.0f, 0.0f, 1000.0f), 0xFF0000FFu}};
    for (const auto& axis : s_Axes)
        engine->GetShape3D().DrawLine(origin, qmTransformPoint(axis.m_End, matrix), axis.m_Colour, axis.m_Colour);
}

void qmDrawGroundCircle(const P3f& centre, float radius, uint32_t colour, bool startAtCentre, float heightOffset,
                        bool followTerrain)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    static constexpr int PointCount = 50;
    // Tied to PointCount: 50 points make 49 steps, so changing one without the other leaves the
    // circle open or overlapping.
    static constexpr float Step = 0.12822828f; // 2 pi / 49: the last point meets the first
    std::vector<P3f> points;
    // One more than the circle needs, for the optional centre point.
    points.reserve(PointCount + 1);
    // The centre takes the height offset but is not snapped to the terrain. The strip's first line
    // then runs from it along +X, where the angle is 0.
    if (startAtCentre)
        points.push_back(P3f(centre.x, centre.y, centre.z + heightOffset));
    // Without the terrain's snap the circle keeps the centre's height (and says nothing of it).
    const bool onTerrain = followTerrain && static_cast<bool>(s_Hooks.m_SnapToGround);
    const float floor = onTerrain ? s_Hooks.m_GetFloorHeight() : -INFINITY;
    for (int i = 0; i < PointCount; ++i)
    {
        const float angle = float(i) * Step;
        P3f point(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
        if (onTerrain)
        {
            s_Hooks.m_SnapToGround(point);
            if (point.z < floor)
                point.z = floor;
        }
        // Added after the floor is applied, so the floor limits the ground height and not the
        // lifted point: ground 7, floor 10 and offset 2 give 12.
        point.z += heightOffset;
        points.push_back(point);
    }
    engine->GetShape3D().DrawLineStrip(points, colour);
}
