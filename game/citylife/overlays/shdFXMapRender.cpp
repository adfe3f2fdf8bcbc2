// shdFXMapRender: the map effect's layout, pass, disc texture and values.
#include "shdFXMapRender.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "simTerritoryHooks.h"

namespace {

// Loads a texture of the sample data by its file name, resolved through the virtual table when it knows it.
void LoadNamedTexture(qgTextureCtrl::Texture& result, const char* name)
{
    // Without an engine the result keeps what it held, so the load goes on with whatever disc
    // texture was there before.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->GetTextureCtrl().GetTexture(result, cVirtualTable::PathOrName(name), 0, false);
}

} // namespace

shdFXMapRender::shdFXMapRender() = default;

shdFXMapRender::~shdFXMapRender()
{
    m_Layout.ReleaseD3DDeclaration();
}

shdFXMapRender* shdFXMapRender::Create()
{
    return qkNEW(7, shdFXMapRender);
}

// A source of another shader type gives its base part and nothing more. The layout is not carried
// over: a copy keeps its own until LoadFile fills it.
void shdFXMapRender::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    const auto* map = dynamic_cast<const shdFXMapRender*>(&other);
    if (map == nullptr)
        return;
    m_DiscTexture = map->m_DiscTexture;
    m_hDiscTex = map->m_hDiscTex;
    m_hTerrainSize = map->m_hTerrainSize;
}

void shdFXMapRender::GetHandles()
{
    shdFXShader::GetHandles();
    pfEffect* effect = GetEffect();
    m_hDiscTex = effect != nullptr ? effect->GetParameterByName(nullptr, "DiscTex") : nullptr;
    m_hTerrainSize = effect != nullptr ? effect->GetParameterByName(nullptr, "v2TerrainSize") : nullptr;
}

void shdFXMapRender::SetParameters(qgRenderContext*)
{
    if (GetEffect() == nullptr)
        return;
    SetMatrices();
    uint32_t cellsX = 0, cellsY = 0;
    float cellSize = 0.0f;
    if (simGetTerritoryHooks().m_GetMapExtent(cellsX, cellsY, cellSize))
    {
        // The effect gets the inverse extent: 512 cells of 10 units make 5120, sent as about
        // 0.000195. An axis of no size sends 0 instead of dividing by zero, and without a map
        // extent the parameter is not set at all.
        const float sizeX = cellSize * float(cellsX), sizeY = cellSize * float(cellsY);
        SetVector(m_hTerrainSize, sizeX > 0.0f ? 1.0f / sizeX : 0.0f, sizeY > 0.0f ? 1.0f / sizeY : 0.0f, 0.0f, 0.0f);
    }
    SetTexture(m_hDiscTex, m_DiscTexture.get());
}

bool shdFXMapRender::LoadFile(const char* name)
{
    // The layout has to be complete before the declaration is made from it, so the three elements
    // come first.
    m_Layout.Reset();
    m_Layout.Add(2, 0);  // position: 3 floats
    m_Layout.Add(1, 5);  // texture coordinate: 2 floats
    m_Layout.Add(4, 10); // colour
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        SetDeclaration(m_Layout.GetD3DDeclaration());

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 0);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    pass->ResetTexCoordIndices();
    AddPass(pass);

    LoadNamedTexture(m_DiscTexture, DISC_TEXTURE);
    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    // Handles are looked up by name in the loaded effect, hence after Load. With no effect they
    // become null. The return value speaks for the effect alone, not for the disc texture.
    GetHandles();
    return loaded;
}
