// genCameraFootprint: the dark band that fades around the ground a new camera view covers.
#pragma once

#include "P3f.h"

#include <cstdint>

// Eight points around the ground footprint of a view (an inner and an outer point at each corner), black,
// drawn as a strip of eight triangles whose alpha fades from 128 to 0 over half a second of real time.
class genCameraFootprint
{
public:
    static constexpr float FadeSeconds = 0.5f;

    // From the eye and look-at point, the field of view and the camera's aspect: the inner corners where the
    // view's corner rays reach the ground plane z = 0 and the outer points beyond them.
    void Build(const P3f& eye, const P3f& lookAt, float fov, float aspect);
    // Runs the fade down by the seconds given (not below 0) and sets the alpha; true while there is something
    // to draw.
    bool Advance(float seconds);
    // Advances and, while it fades, draws through the world's hook.
    void Render(float seconds);

    float GetFadeTime() const { return m_Fade; }
    const P3f& GetPoint(int32_t index) const { return m_Points[index]; }
    uint32_t GetColour(int32_t index) const { return m_Colours[index]; }
    static const uint16_t* GetIndices();

private:
    P3f m_Points[8];
    uint32_t m_Colours[8] = {};
    float m_Fade = 0.0f;
};
