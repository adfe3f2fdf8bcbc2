// shdQKPeople: the people shader of the game's shader set.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdFXShader.h"
#include "shdQKSkinning.h"

class qgTextureDx;
class shdStdmat;
struct shdContext;

// Draws the citizens from their standard material on the effect file it is given ("Data/Shader/QKPeople.fx"),
// lit by the sun and the terrain light map and faded by the object's opacity. A skinned part is cut into pieces of
// at most 20 bones, skinned on the card ("_SKINNING", the bones in "SkinMatrixArray"), one draw call a piece; a
// part without skin, or one whose cut would drop a triangle, draws whole from one copy of the mesh.
class shdQKPeople : public shdFXShader
{
public:
    static constexpr uint32_t BONE_LIMIT = 20;

    shdQKPeople() = default;
    ~shdQKPeople() override;

    shdShader* NewInstance() const override;
    // The pass (alpha blended), the diffuse texture, the layout, the pieces or the one copy, then the effect;
    // false when there is no part or the effect did not load.
    using shdFXShader::Load;
    virtual bool Load(const shdStdmat* material, const shdContext* meshPart, const char* effectFile,
                      const qkString& textureFolder);
    // The object's opacity, then the effect's Begin.
    uint32_t Begin(qgRenderContext* context) override;
    // The pieces with their bones, or the whole part through the base draw.
    void Draw(uint32_t bufferIndex) const override;
    // The skin (kind 0) is the card's unless it could not be cut; the morph (kind 1) is the processor's.
    bool HandlesDeformer(uint32_t kind) const override;
    // Every pass: opacity, texture, matrices, the sun and the terrain light map.
    void ActivateParameters(uint32_t passIndex) override;
    // The buffers of one copy of the part.
    virtual void CreatePartBuffer(const shdContext& meshPart);

    const shdQKSkinning& GetSkinning() const { return m_Skinning; }
    qgTextureDx* GetDiffuseTexture() const { return m_DiffuseTexture.get(); }
    float GetOpacityCoeff() const { return m_OpacityCoeff; }
    const shdStdmat* GetMaterial() const { return m_Material; }
    const qkString& GetEffectFile() const { return m_EffectFile; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    mutable shdQKSkinning m_Skinning;
    boost::shared_ptr<qgTextureDx> m_DiffuseTexture;
    float m_OpacityCoeff = 1.0f;
    const shdStdmat* m_Material = nullptr;
    qkString m_EffectFile;
    qkString m_TextureFolder;
};
