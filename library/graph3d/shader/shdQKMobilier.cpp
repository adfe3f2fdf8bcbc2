// shdQKMobilier: the street-furniture shader's load and (for now empty) draw.
#include "shdQKMobilier.h"

#include "qkMem.h"

namespace {

constexpr uint32_t s_MobilierForgetsBatch = 11;

} // namespace

shdQKMobilier::shdQKMobilier(shdQKInstanceBatchList* batches) : m_Batches(batches)
{
    if (m_Batches != nullptr)
        m_Batches->AddBatch(this);
}

shdQKMobilier::~shdQKMobilier()
{
    if (m_Batches == nullptr)
        return;
    auto& batches = m_Batches->GetBatches();
    for (auto batch = batches.begin(); batch != batches.end(); ++batch)
        if (batch->m_Shader == this)
        {
            batches.erase(batch);
            break;
        }
}

void shdQKMobilier::OnSetting(const shdSettings& settings)
{
    if (settings.m_Kind == s_MobilierForgetsBatch)
        m_Batches = nullptr;
}

shdShader* shdQKMobilier::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKMobilier, nullptr);
}

bool shdQKMobilier::Load(const shdStdmat* material, const shdContext* meshPart, const qkString& textureFolder)
{
    m_Material = material;
    // The context lives only while the mesh loads its shaders: the shader keeps a copy, without the pointer to
    // the tri-mesh's file name, which a mesh may drop.
    m_HasMeshPart = meshPart != nullptr;
    if (m_HasMeshPart)
    {
        m_MeshPart = *meshPart;
        m_MeshPart.m_MeshDataFileName = nullptr;
    }
    m_EffectFile = "Data/Shader/QKMobilier.fx";
    m_TextureFolder = textureFolder;
    return meshPart != nullptr;
}

uint32_t shdQKMobilier::Begin(qgRenderContext*)
{
    return 0;
}
