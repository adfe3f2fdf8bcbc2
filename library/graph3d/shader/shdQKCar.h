// shdQKCar: the car shader of the game's shader set.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdContext.h"
#include "shdFXShader.h"
#include "shdQKInstancing.h"

class qgTextureDx;
class shdStdmat;

// Draws the cars from their standard material on the effect file it is given ("Data/Shader/QKCar.fx"), lit by
// the sun and the terrain light map and faded by the object's opacity. A part of several instances draws its
// batches up to 10 cars a call from a buffer of that many copies; the shader-wide values go once a Begin.
class shdQKCar : public shdFXShader
{
public:
    static constexpr uint32_t MAX_BATCH = 10;

    shdQKCar() = default;
    ~shdQKCar() override;

    shdShader* NewInstance() const override;
    // The pass (additive with "_ADD_BLEND" for mode 1), textures and defines, the layout, the instancing and its
    // buffers, then the effect; false when there is no part or the effect did not load.
    using shdFXShader::Load;
    virtual bool Load(const shdStdmat* material, const shdContext* meshPart, const char* effectFile,
                      const qkString& textureFolder);
    // The object's opacity, the effect's Begin, and one pass a batch (1 without an instance list).
    uint32_t Begin(qgRenderContext* context) override;
    // The effect's pass 0, whatever the index.
    bool RenderPass(uint32_t pass) const override;
    void BindParameters() override {}
    // The shader-wide values before the first batch of a Begin, then the batch's instance arrays.
    void ActivateParameters(uint32_t passIndex) override;
    // A single car through the base draw; a batch as its copies of the mesh.
    void Draw(uint32_t bufferIndex) const override;

    const shdStdmat* GetMaterial() const { return m_Material; }
    const qkString& GetEffectFile() const { return m_EffectFile; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }
    const shdQKInstancing& GetInstancing() const { return m_Instancing; }
    qgTextureDx* GetDiffuseTexture() const { return m_DiffuseTexture.get(); }
    qgTextureDx* GetReflectionTexture() const { return m_ReflTexture.get(); }
    qgTextureDx* GetSelfTexture() const { return m_SelfTexture.get(); }
    float GetOpacityCoeff() const { return m_OpacityCoeff; }

private:
    boost::shared_ptr<qgTextureDx> m_DiffuseTexture;
    boost::shared_ptr<qgTextureDx> m_ReflTexture;
    boost::shared_ptr<qgTextureDx> m_SelfTexture;
    float m_OpacityCoeff = 1.0f;
    mutable shdQKInstancing m_Instancing;
    const shdStdmat* m_Material = nullptr;
    qkString m_EffectFile;
    qkString m_TextureFolder;
};
