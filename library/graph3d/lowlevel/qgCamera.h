// qgCamera: the camera: view and projection matrices from its model, the frustum, projection and picking.
#pragma once

#include "qgCameraMdl.h"

class lgtLightMdl;
class qmFrustum;
class qmPlane;

// A view that the engine renders through. Its matrices are right-handed with row vectors; they are stale until
// UpdateMatrices or Activate runs. Its property template holds the model's properties under "Mdl/".
class qgCamera : public qgCameraMdl
{
public:
    // A picking ray: origin and unit direction.
    struct Ray
    {
        P3f m_Origin;
        P3f m_Direction;
    };
    // A screen rectangle in pixels.
    struct Rect
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
    };

    static qpPropertySet<qgCamera>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    // normalize(target - eye).
    P3f GetDirection() const;
    // normalize(up x direction): with the right-handed view this points to the screen's left edge.
    P3f GetRight() const;
    // direction x GetRight().
    P3f GetUp() const;

    // view = look-at x rotation about Z by -roll; projection orthographic (aspect x distance by distance) or
    // perspective by the vertical field of view.
    void UpdateMatrices();
    // UpdateMatrices, then the engine's current view and projection (when an engine exists).
    void Activate();
    // Screen fractions from the top-left corner and the projected depth of a world point.
    P3f ProjectToScreen(const P3f& point);
    // The culling description of the current fields and matrices (no recomputation).
    void GetFrustum(qmFrustum& out) const;
    // The perspective ray through a pixel of the rectangle, also for an orthographic camera.
    void GetPickRay(Ray& out, float px, float py, const Rect& rect) const;
    // The light's shadow camera: from the light's world position towards its shadow target, orthographic over
    // a square of its projection size, between its near and far distances; the matrices are updated.
    void SetFromLight(const lgtLightMdl& light);
    // Renders from the mirror image through the plane (moved by the matrix): the engine and this camera keep
    // the mirrored matrices, eye, target and up are restored, and out receives the mirrored frustum.
    void ActivateReflected(qmFrustum& out, const qmPlane& plane, const qmMatrix& matrix);
};
