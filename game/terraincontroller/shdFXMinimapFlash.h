// shdFXMinimapFlash: the effect shader of the minimap's flashes, with the flash texture it holds.
#pragma once

#include "qgTextureCtrl.h"
#include "shdFXShader.h"

// Technique "t1": one pass that always passes the depth test without writing depth, blends by the source alpha,
// tests alpha >= 1, does not cull, lights nothing and modulates its texture by the vertex colour. Its texture is
// taken from the texture bank and activated on stage 0 when the parameters of a draw are set; a copy shares it.
class shdFXMinimapFlash : public shdFXShader
{
public:
    static constexpr const char* FILE = "MinimapFlash.fx";
    static constexpr const char* TEXTURE = "MinimapFlash.tga";

    shdFXMinimapFlash() = default;
    ~shdFXMinimapFlash() override = default;
    static shdFXMinimapFlash* Create();

    void Copy(const shdShader& other) override;
    void GetHandles() override;
    // Both names are looked up in the virtual file table: a missing effect reports "Can't find fx file", a
    // missing texture "Can't find texture file", and loading goes on without it.
    using shdFXShader::Load;
    bool Load(const char* effectName, const char* textureName);
    // The matrices and the texture, activated on stage 0.
    void SetParameters();

    pfEffectHandle GetTechnique() const { return m_Technique; }
    const qgTextureCtrl::Texture& GetTexture() const { return m_Texture; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_FlashTex = nullptr;
    qgTextureCtrl::Texture m_Texture;
};
