// shdFXComposite: the composite effect shader, made for materials whose first texture slot holds a composite map.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdFXShader.h"

#include <cstdint>

class qgTextureDx;
class shdFXDefines;
class shdStdmat;

// Draws a mesh whose material's first slot holds a composite map: up to eight textures in list order, of
// which each draw blends two neighbours by the blend position the render context carries (kind 1, a float).
// It lights the object with the frame's first light and takes part in the shadow pass with the technique of
// the shadow path ("tGF3ShadowMap" on the depth-buffer path, "tR9700ShadowMap" on the float-surface path).
// A composite of one texture draws it with Coeff 1; one without textures draws nothing.
class shdFXComposite : public shdFXShader
{
public:
    static constexpr uint32_t MaxTextures = 8;
    // The effect's parameters, in the order the handles are kept.
    enum Handle : uint32_t
    {
        WorldViewProj,
        DiffTex0,
        DiffTex1,
        Coeff,
        Ambient,
        SelfIllum,
        LightPosObjSpace,
        LightColor,
        HandleCount
    };

    shdFXComposite() = default;
    ~shdFXComposite() override;

    // The pass mask, the one pass, the self-illumination, the textures (with the alpha composite of slot 1
    // when there is one) from the folder, the effect file with the defines, and the buffers of the shader
    // context when one is given. False when the effect did not load.
    virtual bool LoadComposite(const shdStdmat* material, const shdMeshPart* context, const char* effectFile,
                               const qkString& textureFolder, const shdFXDefines& defines);
    // The older entry with its arguments in their first order.
    using shdFXShader::Load;
    bool Load(const char* file, const shdStdmat* material, void* instance, const qkString& textureFolder,
              const shdFXDefines& definitions);

    shdShader* NewInstance() const override;
    uint32_t Begin(qgRenderContext* context) override;
    void Copy(const shdShader& other) override;
    void Dump(qkString& out) const override;
    void InitTechnique() override;
    void BindParameters() override;
    void ActivateParameters(uint32_t passIndex) override;

    const shdStdmat* GetMaterial() const { return m_Material; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }
    uint32_t GetTextureCount() const { return m_TextureCount; }
    const boost::shared_ptr<qgTextureDx>& GetTexture(uint32_t i) const { return m_Textures[i % MaxTextures]; }
    float GetBlendPosition() const { return m_BlendPosition; }
    const float* GetSelfIllumination() const { return m_SelfIllum; }
    pfEffectHandle GetHandle(Handle handle) const { return m_Handles[handle]; }
    // The two textures and the factor of a blend position over a list of count textures (count at least 1).
    static void Blend(uint32_t count, float position, uint32_t& first, uint32_t& second, float& coeff);

private:
    pfEffectHandle m_Handles[HandleCount] = {};
    boost::shared_ptr<qgTextureDx> m_Textures[MaxTextures];
    uint32_t m_TextureCount = 0;
    float m_BlendPosition = 0.0f;
    float m_SelfIllum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const shdStdmat* m_Material = nullptr;
    qkString m_TextureFolder;
};
