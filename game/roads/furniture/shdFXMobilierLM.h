// shdFXMobilierLM: the effect that paints the street lights' spots into the street light map.
#pragma once

#include "qgVBDeclaration.h"
#include "qkBoost.h"
#include "shdFXShader.h"

class qgTextureDx;

// Draws with "MobilierLM.fx" in one pass without depth test or writes, alpha blended (source alpha, inverse source
// alpha) and without culling, over vertices of a world position (3 floats), a texture coordinate (2 floats) and a
// packed colour: the spot texture "RoadLight.tga" modulated by the colour, at world x and y times "v2TerrainSize"
// in the target.
class shdFXMobilierLM : public shdFXShader
{
public:
    static constexpr const char* FILE = "MobilierLM.fx";
    static constexpr const char* SPOT_TEXTURE = "RoadLight.tga";

    shdFXMobilierLM();
    ~shdFXMobilierLM() override;

    // The effect file, the vertex format, the pass and the spot texture (found through the virtual file table);
    // false when the effect did not compile.
    using shdFXShader::Load;
    bool Load(const char* name);
    void GetHandles() override;
    // "v2TerrainSize" = the inverse terrain extent, "LightTex" = the spot texture.
    void Bind(float inverseX, float inverseY);

    qgVBDeclaration& GetLayout() { return m_Layout; }
    qgTextureDx* GetSpotTexture() const { return m_SpotTexture.get(); }
    pfEffectHandle GetLightTexHandle() const { return m_hLightTex; }
    pfEffectHandle GetTerrainSizeHandle() const { return m_hTerrainSize; }

private:
    qgVBDeclaration m_Layout;
    boost::shared_ptr<qgTextureDx> m_SpotTexture;
    pfEffectHandle m_hLightTex = nullptr;
    pfEffectHandle m_hTerrainSize = nullptr;
};
