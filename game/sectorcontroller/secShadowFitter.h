// secShadowFitter: fits the sun's shadow camera to the part of the world a camera sees; the shadow distance.
#pragma once

#include "P3f.h"

#include <cstdint>
#include <functional>

class lgtLightMdl;
class qgCamera;
class qmMatrix;

// How far the shadows reach from a camera at p looking at q: 0 when the reference height is the largest
// float (no terrain to stand on); otherwise min(5 x max(p.z - q.z, 10000), p.z - reference), divided by the
// view's downward slope (at least 0.25), times the scale. Never below 0: a camera under the reference height
// has no shadows to fit (the plain formula would give a negative projection size).
float secShadowDistance(const P3f& p, const P3f& q, float reference, float scale);

// The eight corners of the view volume of a view and projection (four near, then four far, x and y of the
// clip box -1 or 1, depth 0 near and 1 far), taken back through the inverse matrices.
void secViewVolumeCorners(const qmMatrix& view, const qmMatrix& projection, P3f out[8]);

// Debug drawing of a view volume through the engine's debug shapes: the near and far rectangles as closed
// line strips, the four side edges, then the six faces as twelve triangles with alpha 32.
void DrawFrustum(const qmMatrix& view, const qmMatrix& projection);

// A short-lived object: the corners of one camera's view volume, the far corners pulled in to where the
// view meets the ground, and the light placed above the centre of what the player sees.
class secShadowFitter
{
public:
    // The terrain the far corners are walked over: its extent (0 to width along x, 0 to depth along y) and
    // its ground height. Made from the terrain controller; without one, the default map's extent over flat
    // ground at height 0.
    struct Ground
    {
        float m_Width = 0.0f;
        float m_Depth = 0.0f;
        std::function<float(float x, float y)> m_Height;
    };
    static Ground TerrainGround();

    static constexpr float STEP = 500.0f;
    static constexpr float MARGIN = 20000.0f;
    static constexpr float MIN_LIGHT_DISTANCE = 40000.0f;

    secShadowFitter();
    explicit secShadowFitter(Ground ground);

    // Places the light: its position, target, projection size, near and far distances (sunDir points from
    // the sun, unit length).
    void Fit(lgtLightMdl& light, const qgCamera& camera, const P3f& sunDir, float distance);

    const P3f& GetCorner(uint32_t index) const { return m_Corners[index]; }
    const P3f& GetCentre() const { return m_Centre; }
    const P3f& GetFarPoint() const { return m_FarPoint; }

private:
    // Walks from a towards b in steps of STEP while the point stays over the widened terrain and not under
    // the ground; the answer is the last point reached (b itself when the whole edge is walked).
    P3f Walk(const P3f& a, const P3f& b) const;
    bool IsOpen(const P3f& point) const;

    Ground m_Ground;
    P3f m_Corners[8];
    P3f m_Centre = P3f(0.0f, 0.0f, 0.0f);
    P3f m_FarPoint = P3f(0.0f, 0.0f, 0.0f);
};
