// shdFXPosingInfluence: the placement's influence decal effect: a texture times the vertex colours.
#pragma once

#include "qgTextureCtrl.h"
#include "qgVBDeclaration.h"
#include "shdFXShader.h"

// Draws the influence decal of a placement with "PosingInfluence.fx" (technique t0 on pixel shaders 1.1, t1
// otherwise), its vertices a position, texture coordinates and a packed colour, in one pass without depth test
// or writes, alpha blended, without culling; below pixel shaders 1.1 stage 0 modulates the texture by the vertex
// colour. Each draw sets the matrices, the decal lift and the texture.
class shdFXPosingInfluence : public shdFXShader
{
public:
    shdFXPosingInfluence() = default;
    ~shdFXPosingInfluence() override;
    static shdFXPosingInfluence* Create();

    // The effect, its declaration and pass, and the texture of the name (through the virtual file table, the
    // previous one released); false when the effect did not load.
    using shdFXShader::Load;
    bool Load(const char* effectName, const char* textureName);
    void SetParameters();

    const qgTextureCtrl::Texture& GetTexture() const { return m_Texture; }
    const qgVBDeclaration& GetVertexDeclaration() const { return m_VertexDeclaration; }
    pfEffectHandle GetTechnique() const { return m_Technique; }

private:
    qgTextureCtrl::Texture m_Texture;
    qgVBDeclaration m_VertexDeclaration;
    pfEffectHandle m_Technique = nullptr;
};
