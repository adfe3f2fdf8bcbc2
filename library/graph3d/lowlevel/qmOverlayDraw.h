// qmOverlayDraw: texts, labels, bars, axis crosses and ground circles drawn over the 3-D scene.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"

#include <cmath>
#include <cstdint>

class qgFontDx;
class qmFrustum;
class qmMatrix;

// What the overlay drawings take from subsystems built on the render engine: the graphics options' frustum of
// the current camera, the sectors' sphere test, the terrain's ground snap and floor height, and the placement
// tool's label font. Each subsystem fills its entries when it starts; an empty entry leaves out what it serves
// (no frustum or no sphere test: nothing is culled; no ground snap: circles keep the centre's height; no label
// font: no label is drawn).
struct qmOverlayDrawHooks
{
    static constexpr const char* TABLE = "qmOverlayDrawHooks";
    qkHook<const qmFrustum*()> m_GetCameraFrustum{TABLE, "GetCameraFrustum", nullptr}; // graphics options
    qkHook<bool(const qmFrustum& frustum, const P3f& centre, float radius)> m_IsSphereInFrustum{
        TABLE, "IsSphereInFrustum", true};                                // sectors
    qkHook<void(P3f& point)> m_SnapToGround{TABLE, "SnapToGround"};       // terrain: z := the height under x, y
    qkHook<float()> m_GetFloorHeight{TABLE, "GetFloorHeight", -INFINITY}; // terrain: the lowest z it has
    qkHook<qgFontDx*()> m_GetLabelFont{TABLE, "GetLabelFont", nullptr};   // placement tool
};

// The program's one table.
qmOverlayDrawHooks& qmGetOverlayDrawHooks();

// The three drawings at a world point first cull the point as a sphere of radius 0.5 against the current
// camera's frustum, then project it with the engine's current view, projection and viewport.

// The text in the engine's debug font at the projected point plus the offset, depth 0.01.
void qmDrawTextAtWorldPoint(const P3f& point, const P2f& offset, const char* text, uint32_t colour);
// The same in the placement tool's label font at the depth given.
void qmDrawLabelAtWorldPoint(const P3f& point, const P2f& offset, float depth, const char* text, uint32_t colour);
// A bar centred under the projected point plus the offset: a frame of half-transparent black one pixel
// larger on every side, then percent of the width filled and outlined in the fill colour.
void qmDrawBarAtWorldPoint(const P3f& point, const P2f& offset, uint32_t fillColour, float percent, float width,
                           float height, uint32_t flags);
// Lines from the matrix's translation along its X, Y and Z axes (1000 units) in opaque red, green and blue.
void qmDrawMatrixAxes(const qmMatrix& matrix);
// A circle of 50 points as a line strip, the last meeting the first; with the start flag the strip begins
// at the centre. The points lie on the terrain (not below its floor) when the follow flag is set, else at
// the centre's height; the height offset is added to every point.
void qmDrawGroundCircle(const P3f& centre, float radius, uint32_t colour, bool startAtCentre, float heightOffset,
                        bool followTerrain);
