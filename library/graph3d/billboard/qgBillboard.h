// qgBillboard: a billboard's placement toward the camera, its turn by the camera's heading and its fade.
#pragma once

#include "P3f.h"

#include <cstdint>

class qmMatrix;

// The quad a billboard draws this frame: its placed centre, half right and half up axes and colour word.
struct qgBillboardQuad
{
    P3f m_Centre;
    P3f m_Right;
    P3f m_Up;
    uint32_t m_Colour = 0;
};

// Placed at the translation of a world matrix it does not own, moved toward the camera by the camera offset,
// scaled by the size and turned in the view plane by the camera's heading times the spin factor. It is fully
// visible up to the fade start, invisible beyond the fade end and fades linearly between: the fade darkens
// its colour (an additive billboard adds less), and an alpha-blended one carries it in its alpha as well.
class qgBillboard
{
public:
    // The blend kind of the alpha-blended shader; 0 and 1 are additive.
    static constexpr int32_t ALPHA_BLENDED = 2;

    explicit qgBillboard(const qmMatrix* world = nullptr) : m_World(world) {}

    void SetWorldMatrix(const qmMatrix* world) { m_World = world; }
    const qmMatrix* GetWorldMatrix() const { return m_World; }

    // The centre (the world matrix's translation) and the camera's distance and unit direction from it; the
    // camera matrix is the inverse of the view matrix.
    P3f GetCentre() const;
    float GetCameraDistance(const qmMatrix& camera) const;
    P3f GetCameraDirection(const qmMatrix& camera) const;
    // The camera's heading about Z, 0 to 2 pi, from the first column of the camera matrix.
    static float GetHeading(const qmMatrix& camera);
    // The centre moved toward the camera by the camera offset.
    P3f GetPlacedCentre(const qmMatrix& camera) const;
    // 1 up to the fade start, 0 beyond the fade end, linear between (0 for a distance that is not a number).
    float GetFade(float distance) const;
    // The colour word of a fade: red, green and blue f x 255; alpha f x 255 when alpha-blended, else 1.
    uint32_t GetColour(float fade) const;
    // Everything the six vertices need, from the current view matrix and its inverse.
    qgBillboardQuad Place(const qmMatrix& view, const qmMatrix& camera) const;

    int32_t m_BlendKind = 1;
    float m_SpinFactor = 0.0f;
    float m_Size = 1.0f;
    float m_CameraOffset = 50.0f;
    float m_FadeStart = 2000.0f;
    float m_FadeEnd = 10000.0f;

private:
    const qmMatrix* m_World; // not owned
};
