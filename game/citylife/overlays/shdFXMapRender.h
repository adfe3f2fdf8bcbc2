// shdFXMapRender: the effect shader that draws a simulation map's discs into a layer target.
#pragma once

#include "qgTextureCtrl.h"
#include "qgVBDeclaration.h"
#include "shdFXShader.h"

// Draws with "SimMapRender.fx": a pass without depth test or writes, alpha-blended and without culling, over
// vertices of a position (3 floats), a texture coordinate (2 floats) and a colour; it holds the disc texture
// "DiscMap.png" and sets "v2TerrainSize" (1 / the terrain's extent on each axis) and "DiscTex".
class shdFXMapRender : public shdFXShader
{
public:
    static constexpr const char* FILE = "SimMapRender.fx";
    static constexpr const char* DISC_TEXTURE = "DiscMap.png";

    shdFXMapRender();
    ~shdFXMapRender() override;
    // The factory operation: a new map effect shader.
    static shdFXMapRender* Create();

    // The base's copy, then the disc texture and the two handles.
    void Copy(const shdShader& other) override;
    // The base handles, then "DiscTex" and "v2TerrainSize".
    void GetHandles() override;
    // The base matrices, the terrain size and the disc texture.
    void SetParameters(qgRenderContext* context);
    // The layout, the pass and the disc texture, then the effect as every effect shader loads it.
    bool LoadFile(const char* name);

    pfEffectHandle GetDiscTexHandle() const { return m_hDiscTex; }
    pfEffectHandle GetTerrainSizeHandle() const { return m_hTerrainSize; }
    const qgTextureCtrl::Texture& GetDiscTexture() const { return m_DiscTexture; }
    qgVBDeclaration& GetLayout() { return m_Layout; }

private:
    qgVBDeclaration m_Layout;
    qgTextureCtrl::Texture m_DiscTexture;
    pfEffectHandle m_hDiscTex = nullptr;
    pfEffectHandle m_hTerrainSize = nullptr;
};
