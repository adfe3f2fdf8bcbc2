// shdQKBridge: the bridge shader's load and (for now empty) draw.
#include "shdQKBridge.h"

#include "qkMem.h"

namespace {

constexpr uint32_t s_BridgeForgetsBatch = 11;

} // namespace

shdQKBridge::shdQKBridge(shdQKInstanceBatchList* batches) : m_Batches(batches)
{
    if (m_Batches != nullptr)
        m_Batches->AddBatch(this);
}

shdQKBridge::~shdQKBridge()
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

void shdQKBridge::OnSetting(const shdSettings& settings)
{
    if (settings.m_Kind == s_BridgeForgetsBatch)
        m_Batches = nullptr;
}

shdShader* shdQKBridge::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKBridge, nullptr);
}

bool shdQKBridge::Load(const shdStdmat* material, const shdContext* meshPart, const qkString& textureFolder)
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
    m_EffectFile = "Data/Shader/QKBridge.fx";
    m_TextureFolder = textureFolder;
    return meshPart != nullptr;
}

uint32_t shdQKBridge::Begin(qgRenderContext*)
{
    return 0;
}
