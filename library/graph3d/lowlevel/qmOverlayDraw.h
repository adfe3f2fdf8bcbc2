// qmOverlayDraw: texts, labels, bars, axis crosses and ground circles drawn over the 3-D scene.
#pragma once

#include "P2f.h"
#include "P3f.h"

#include <cstdint>

class qgFontDx;
class qmFrustum;
class qmMatrix;

// What the overlay drawings take from subsystems built on the math helpers: the graphics options' frustum of
// the current camera, the sectors' sphere test, the terrain's ground snap and floor height, and the
// placement tool's label font. Each subsystem puts its part here when it starts; a missing part leaves out
// what it serves (no frustum or no sphere test: nothing is culled; no label font: no label is drawn).
struct qmOverlayDrawHooks
{
    const qmFrustum* (*m_GetCameraFrustum)() = nullptr;
    bool (*m_IsSphereInFrustum)(const qmFrustum& frustum, const P3f& centre, float radius) = nullptr;
    void (*m_SnapToGround)(P3f& point) = nullptr; // z := the terrain height under x and y
    float (*m_GetFloorHeight)() = nullptr;        // the lowest z the terrain has
    qgFontDx* (*m_GetLabelFont)() = nullptr;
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
