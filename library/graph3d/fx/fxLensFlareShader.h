// fxLensFlareShader: the effect shader that draws the lens flare's elements and its occlusion disc.
#pragma once

#include "qkBoost.h"
#include "shdFXShader.h"

struct fxLensFlareElement;
class qgVBDx;

// Over "Data/Shader/LensFlare.fx", by parameter names only: pass 0 draws the current element (a triangle whose
// uv square is the element's quad), passes 1 and 2 draw the disc around the sun's screen position at the
// near and at the far depth for the two occlusion queries. Positions are in normalised device coordinates,
// through the projection the flare is given (a 2 x 2 orthographic one by default).
class fxLensFlareShader : public shdFXShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/LensFlare.fx";

    fxLensFlareShader();
    ~fxLensFlareShader() override;

    // The effect (no defines, no technique chosen, no handles bound), three passes, the element triangle in
    // the shader's own buffers and the disc's fan of 8 triangles from the engine's buffers. False when the
    // effect did not compile.
    bool LoadFlare(const char* path = EFFECT_FILE);
    // Pass 0: WorldViewProj = rotation by the element's angle x its translation x the projection, its scale,
    // opacity and texture, Depth 0.01, then the element is let go. Passes 1 and 2: the disc at the sun,
    // scale 0.1, Depth 0 (near) or 1 (far).
    void ActivateParameters(uint32_t passIndex) override;
    // The element triangle on stream 0, one primitive.
    void Draw(uint32_t bufferIndex) const override;
    // The disc on stream 0, its 8 triangles.
    void DrawDisc() const;

    void SetCurrentElement(const fxLensFlareElement* element) { m_Current = element; }
    const fxLensFlareElement* GetCurrentElement() const { return m_Current; }
    void SetSunScreenPosition(float x, float y)
    {
        m_SunScreen[0] = x;
        m_SunScreen[1] = y;
    }
    const float* GetSunScreenPosition() const { return m_SunScreen; }
    void SetProjection(const float* matrix16);
    const float* GetProjection() const { return m_Projection; }
    qgVBDx* GetDiscBuffer() const { return m_DiscBuffer.get(); }

    // The last WorldViewProj sent, row-vector order (for the flare's tests).
    const float* GetLastWorldViewProj() const { return m_LastWorldViewProj; }

private:
    float m_SunScreen[2] = {0.0f, 0.0f};
    const fxLensFlareElement* m_Current = nullptr;
    float m_Projection[16];
    boost::shared_ptr<qgVBDx> m_DiscBuffer;
    float m_LastWorldViewProj[16];
};
