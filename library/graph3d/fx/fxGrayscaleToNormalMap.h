// fxGrayscaleToNormalMap: the post effect that turns a grayscale height image into a normal map.
#pragma once

#include "fxCopyLayer.h"

#include <cstdint>

class shdFXShader;

// Draws like the copy layer, through the effect "fxGrayscaleToNormalMap.fx": each texel's normal from the
// slopes of the source's brightness to its neighbours, packed as colour (x, y, z from -1..1 to 0..1).
class fxGrayscaleToNormalMap : public fxCopyLayer
{
public:
    static constexpr const char* SHADER_FILE = "fxGrayscaleToNormalMap.fx";

    fxGrayscaleToNormalMap() = default;
    ~fxGrayscaleToNormalMap() override;

    // The effect from the path given (else the name in the engine's shader folder); false when it did not
    // compile.
    bool CreateEffect(const char* path);
    // The copy's pass, then the effect's pass with the source and its texel size.
    void BeginDraw() override;
    void Draw() override;
    shdFXShader* GetEffect() const { return m_Effect; }

private:
    shdFXShader* m_Effect = nullptr;
    bool m_Begun = false;
};
