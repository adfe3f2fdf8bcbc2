// fxClearFloatSurface: the post effect that fills the current render target's viewport with one float colour.
#pragma once

#include "fxHLSL.h"

#include <cstdint>

class qgVBDx;

// Fills the current viewport of the current render target with a four-float colour through the effect
// "ClearFloatSurface.fx", where a device clear of a float surface cannot give values beyond one. Without the
// effect file it has no shader and draws nothing.
class fxClearFloatSurface : public fxHLSL
{
public:
    static constexpr const char* SHADER_FILE = "Data/Shader/ClearFloatSurface.fx";
    // The square root of the largest float (bit pattern 0x5F7FFFFF), which stands for nothing in front.
    static constexpr float FAR_VALUE = 1.8446743e19f;

    // Loads the effect (from the path given, else the program's shader file) when its file exists.
    explicit fxClearFloatSurface(const char* path = nullptr);
    ~fxClearFloatSurface() override;

    void SetClearColor(float r, float g, float b, float a);
    const float* GetClearColor() const { return m_Colour; }
    // The colour set, the pass's states, then the quad over the current viewport.
    void RenderPass(uint32_t pass) override;

private:
    float m_Colour[4] = {FAR_VALUE, FAR_VALUE, FAR_VALUE, FAR_VALUE};
    boost::shared_ptr<qgVBDx> m_Buffer;
};
