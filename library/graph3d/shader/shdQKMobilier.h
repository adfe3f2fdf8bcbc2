// shdQKMobilier: the street-furniture shader of the game's shader set.
#pragma once

#include "qkString.h"
#include "shdContext.h"
#include "shdFXShader.h"
#include "shdQKInstanceBatchList.h"

class shdStdmat;

// Draws the street furniture in instancing batches on "Data/Shader/QKMobilier.fx"; its batch lives in the loader's
// street-furniture list. Until its drawing comes it keeps what it was loaded with and draws nothing (Begin gives no
// pass).
class shdQKMobilier : public shdFXShader
{
public:
    // Joins the list with a batch of its own.
    explicit shdQKMobilier(shdQKInstanceBatchList* batches);
    ~shdQKMobilier() override;

    shdShader* NewInstance() const override;
    // What the loader hands over; true once given a mesh part.
    using shdFXShader::Load;
    bool Load(const shdStdmat* material, const shdContext* meshPart, const qkString& textureFolder);
    uint32_t Begin(qgRenderContext* context) override;
    // Kind 11: the batch list is going; the shader forgets its batch.
    void OnSetting(const shdSettings& settings) override;
    shdQKInstanceBatchList* GetBatchList() const { return m_Batches; }

    const shdStdmat* GetMaterial() const { return m_Material; }
    // A copy of the mesh part it was loaded for (its mesh data file name left out), or null.
    const shdContext* GetMeshPart() const { return m_HasMeshPart ? &m_MeshPart : nullptr; }
    const qkString& GetEffectFile() const { return m_EffectFile; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    const shdStdmat* m_Material = nullptr;
    shdContext m_MeshPart;
    bool m_HasMeshPart = false;
    qkString m_EffectFile;
    qkString m_TextureFolder;
    shdQKInstanceBatchList* m_Batches = nullptr;
};
