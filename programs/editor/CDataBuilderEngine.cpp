// CDataBuilderEngine: the data builder's loads through the graphics options, texture manager and scene import.
#include "CDataBuilderEngine.h"

#include "cVirtualTable.h"
#include "genModuleOptionGraph.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "sgGraphBuilder.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "stCompositeTextureLoader.h"

namespace {

// The running engine's texture manager, or null.
qgTextureCtrl* GetTextures()
{
    // An engine that exists but has not started counts as none. Callers take null as "do nothing",
    // so a load without a running engine is skipped without an error.
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? &engine->GetTextureCtrl() : nullptr;
}

} // namespace

CDataBuilderEngine::CDataBuilderEngine() = default;

// Defined here, where sgGraphEngine is complete. The header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
CDataBuilderEngine::~CDataBuilderEngine() = default;

// Each push needs its own PopTextureQuality. Without graphics options both do nothing.
void CDataBuilderEngine::PushTextureQuality(int32_t quality)
{
    if (genModuleOptionGraph* options = genModuleOptionGraph::Get())
        options->PushTextureQuality(quality);
}

void CDataBuilderEngine::PopTextureQuality()
{
    if (genModuleOptionGraph* options = genModuleOptionGraph::Get())
        options->PopTextureQuality();
}

void CDataBuilderEngine::BuildModel(const qkString& file)
{
    // The graph engine is made at the first model and kept for later ones, so a build without
    // models never creates it. The father node is local, so what was built under it lasts no
    // longer than this call.
    if (!m_GraphEngine)
        m_GraphEngine = std::make_unique<sgGraphEngine>();
    sgNode father("DataBuilder");
    sgGraphBuilder builder;
    builder.BuildHierarchy(file, &father, m_GraphEngine.get());
}

void CDataBuilderEngine::LoadTexture(const qkString& name)
{
    if (qgTextureCtrl* textures = GetTextures())
    {
        // The handle is dropped on return; the caller gets nothing back, as the load itself is the
        // purpose.
        qgTextureCtrl::Texture texture;
        textures->LoadTexture(texture, name, 0);
    }
}

void CDataBuilderEngine::LoadCompositeTexture(const qkString& name)
{
    if (GetTextures() != nullptr)
        stCompositeTextureLoader::LoadComposite(name);
}

void CDataBuilderEngine::LoadBumpMap(const qkString& name, float strength)
{
    if (qgTextureCtrl* textures = GetTextures())
    {
        qgTextureCtrl::Texture texture;
        textures->LoadNormalMap(texture, name, strength, 0, false);
    }
}

void CDataBuilderEngine::LoadTextureVariant(const qkString& name)
{
    // The texture manager's variant lookup is its plain load: the same cache entry.
    LoadTexture(name);
}

void CDataBuilderEngine::LoadTextureWithAlphaMap(const qkString& colour, const qkString& alpha)
{
    if (qgTextureCtrl* textures = GetTextures())
    {
        qgTextureCtrl::Texture texture;
        textures->LoadTextureWithAlphaMap(texture, colour, alpha, 0);
    }
}

void CDataBuilderEngine::LoadCubeTexture(const std::vector<qkString>& faces, int32_t quality)
{
    qgTextureCtrl* textures = GetTextures();
    if (textures == nullptr)
        return;
    // The size scale is the manager's shared state, so it is saved, forced to 1.0 for the cube and
    // put back for later loads. Quality 0 gives A8R8G8B8, while 1 and 2 both give DXT1.
    const float scale = textures->GetSizeScale();
    textures->SetSizeScale(1.0f);
    qgTextureCtrl::Texture texture;
    textures->LoadCubeTexture(texture, faces, 0, 0, quality == 0 ? pfD3DFMT_A8R8G8B8 : pfD3DFMT_DXT1,
                              pfD3DPOOL_MANAGED);
    textures->SetSizeScale(scale);
}

// Names are appended; the caller's vector is not cleared first, and stays as it was without a
// running engine.
void CDataBuilderEngine::ListTextureNames(std::vector<qkString>& names)
{
    if (qgTextureCtrl* textures = GetTextures())
        for (const auto& entry : textures->GetTable())
            names.push_back(entry.m_Key);
}

void CDataBuilderEngine::ResetTextures()
{
    if (qgTextureCtrl* textures = GetTextures())
        textures->Clear();
}

void CDataBuilderEngine::FlushBanks()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        engine->FlushAllBank();
}

// An empty name is refused before the table is asked. On false, path keeps its former value.
bool CDataBuilderEngine::Resolve(const qkString& name, qkString& path)
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* found = files != nullptr && !name.IsEmpty() ? files->Find(name) : nullptr;
    if (found == nullptr)
        return false;
    path = *found;
    return true;
}
