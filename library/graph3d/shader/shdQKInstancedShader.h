// shdQKInstancedShader: the instancing batches shared by the bridge and street-furniture shaders.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdContext.h"
#include "shdFXShader.h"
#include "shdQKInstanceBatchList.h"
#include "shdQKInstancing.h"

class qgTextureDx;
class shdPass;
class shdStdmat;
class shdTexmap;

// An effect shader drawn by instancing: during the scene each object only queues its world matrix and opacity in
// the shader's batch of one of the loader's batch lists; when the list is flushed the shader draws all of them, up
// to 10 a draw call, from a buffer of 10 copies of the mesh. The bridge and street-furniture shaders differ only
// in their effect, what they queue in a shadow-casting pass and a few material values.
class shdQKInstancedShader : public shdFXShader
{
public:
    static constexpr uint32_t MAX_BATCH = 10;

    // Joins the list with a batch of its own; the effect file and the profile label of the load are the kind's.
    shdQKInstancedShader(shdQKInstanceBatchList* batches, const char* effectFile, const char* loadLabel);
    ~shdQKInstancedShader() override;

    // The material's pass, textures and defines, the layout with the blend indices, the buffers of the part's
    // instance count, then the effect; false when there is no part or the effect did not load.
    using shdFXShader::Load;
    virtual bool Load(const shdStdmat* material, const shdContext* meshPart, const qkString& textureFolder);
    // Drawing a batch (the context's instance lists hold matrices): the technique by pass kind and shadow, the
    // shared values, and one pass a draw call. Otherwise the object is queued and nothing is drawn (0).
    uint32_t Begin(qgRenderContext* context) override;
    // The effect's pass 0, whatever the index: one draw call of the batch.
    bool RenderPass(uint32_t pass) const override;
    void ActivateParameters(uint32_t passIndex) override;
    // The shader binds no handles: it sets its parameters by name.
    void BindParameters() override {}
    // As many copies of the mesh as the call's instances.
    void Draw(uint32_t bufferIndex) const override;
    // The batch's shared values: textures, shadow matrices, camera, sun, self-illumination.
    virtual void SetDrawParameters(qgRenderContext* context);
    // Kind 11: the batch list is going; the shader forgets its batch.
    void OnSetting(const shdSettings& settings) override;

    shdQKInstanceBatchList* GetBatchList() const { return m_Batches; }
    const shdQKInstanceBatchList::Batch* GetBatch() const { return m_Batches != nullptr ? &*m_Batch : nullptr; }
    const shdQKInstancing& GetInstancing() const { return m_Instancing; }
    qgTextureDx* GetDiffuseTexture() const { return m_DiffuseTexture.get(); }
    qgTextureDx* GetSelfTexture() const { return m_SelfTexture.get(); }
    const shdStdmat* GetMaterial() const { return m_Material; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }
    const qkString& GetEffectFile() const { return m_EffectFile; }

protected:
    // Whether an object drawn in a pass of the kind joins the batch.
    virtual bool QueuesInPass(uint32_t) const { return true; }
    // The map whose grey becomes the diffuse texture's alpha when there is no opacity map, or null.
    virtual const shdTexmap* GetDiffuseAlphaMap(const shdStdmat*) const { return nullptr; }
    // The kind's own load step and defines, before the layout; and its own shared values, after the others.
    virtual void LoadKind(const shdStdmat*, shdFXDefines&) {}
    virtual void SetKindParameters(pfEffect*) {}
    // Sets a parameter by name when the effect has it.
    static void SetByName(pfEffect* effect, const char* name, const float* values, uint32_t count);

private:
    shdQKInstanceBatchList* m_Batches = nullptr;
    shdQKInstanceBatchList::Position m_Batch;
    mutable shdQKInstancing m_Instancing;
    boost::shared_ptr<qgTextureDx> m_DiffuseTexture;
    boost::shared_ptr<qgTextureDx> m_SelfTexture;
    const shdStdmat* m_Material = nullptr;
    qkString m_TextureFolder;
    qkString m_EffectFile;
    const char* m_LoadLabel;
};
