// shdFXMapRenderQuad: the effect shader that lays a layer texture over the view as one quad.
#pragma once

#include "qgVBDeclaration.h"
#include "shdFXShader.h"

// Draws with "SimMapRenderQuad.fx": a pass without depth test or writes, blended additively (source and
// destination factor one) and without culling, over vertices of a clip-space position (4 floats) and a texture
// coordinate (2 floats); it sets "LayerTex" and "v2WindowSize" (the layer texture's size).
class shdFXMapRenderQuad : public shdFXShader
{
public:
    static constexpr const char* FILE = "SimMapRenderQuad.fx";

    shdFXMapRenderQuad();
    ~shdFXMapRenderQuad() override;
    static shdFXMapRenderQuad* Create();

    // The base's copy, then the layer texture and the two handles.
    void Copy(const shdShader& other) override;
    void GetHandles() override;
    // The base matrices, the layer texture and its size (nothing of the texture without one).
    void SetParameters(qgRenderContext* context);
    void SetLayerTexture(qgTextureDx* texture) { m_LayerTexture = texture; }
    qgTextureDx* GetLayerTexture() const { return m_LayerTexture; }
    bool LoadFile(const char* name);

    pfEffectHandle GetLayerTexHandle() const { return m_hLayerTex; }
    pfEffectHandle GetWindowSizeHandle() const { return m_hWindowSize; }
    qgVBDeclaration& GetLayout() { return m_Layout; }

private:
    qgVBDeclaration m_Layout;
    qgTextureDx* m_LayerTexture = nullptr;
    pfEffectHandle m_hLayerTex = nullptr;
    pfEffectHandle m_hWindowSize = nullptr;
};
