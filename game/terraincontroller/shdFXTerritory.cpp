// shdFXTerritory: the territory effect's pass, fill texture, technique, handles and values of a draw.
#include "shdFXTerritory.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"

// Prepares and feeds the effect that blends territory shading over the ground. Load builds the
// pass, finds the fill texture through the virtual file table, loads the effect and then looks up
// its technique and parameters; SetDrawParameters later writes each draw's values through those
// handles. The handles are indexed by the Handle enum, so the names here must keep the enum's
// order.
const char* const shdFXTerritory::HANDLE_NAMES[HandleCount] = {"FillTex", "fScale",      "fZScale",
                                                               "UVScale", "fWaterLevel", "fShadowValue"};

namespace {

constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;

// Without an engine this answers false, so the technique falls back to "t1".
bool HasPixelShader11()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader11;
}

} // namespace

shdFXTerritory* shdFXTerritory::Create()
{
    return qkNEW(7, shdFXTerritory);
}

void shdFXTerritory::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // A shader of another type hands over only its base part; the handles, technique and fill
    // texture here then stay as they were.
    const auto* territory = dynamic_cast<const shdFXTerritory*>(&other);
    if (territory == nullptr)
        return;
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = territory->m_Handles[i];
    m_Technique = territory->m_Technique;
    SetTechniqueHandle(m_Technique);
    m_FillTexture = territory->m_FillTexture;
}

const char* shdFXTerritory::GetTechniqueName() const
{
    return HasPixelShader11() ? "t0" : "t1";
}

bool shdFXTerritory::Load(const char* path)
{
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);  // z test
    pass->SetRenderState(14, 0); // no z write
    pass->SetRenderState(27, 1); // alpha blending
    pass->SetBlend(5, 6);        // source alpha, inverse source alpha
    pass->SetRenderState(22, 1); // no culling
    pass->ResetTexCoordIndices();
    AddPass(pass);
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        cVirtualTable* files = cVirtualTable::Get();
        const qkString* fill = files != nullptr ? files->Find(FILL_TEXTURE) : nullptr;
        // Dropped before the lookup, so a missing file leaves no texture instead of the one from
        // an earlier load.
        m_FillTexture.reset();
        if (fill != nullptr)
        {
            // The bank's options of the moment stand for the current texture quality.
            qgTextureCtrl& textures = engine->GetTextureCtrl();
            textures.PushLoadOptions();
            textures.GetTexture(m_FillTexture, *fill, 0, false);
            textures.PopLoadOptions();
        }
    }
    const bool loaded = path != nullptr && shdFXShader::Load(path, shdFXDefines(), 0);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(GetTechniqueName()) : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    // Runs even after a failed load: without an effect every handle becomes null, so none is left
    // over from an earlier effect.
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXTerritory::GetHandles()
{
    shdFXShader::GetHandles();
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdFXTerritory::SetDrawParameters(float cellSize, float heightScale, float waterLevel)
{
    if (GetEffect() == nullptr)
        return;
    SetMatrices();
    SetVector(m_Handles[UVScale], UV_SCALE, UV_SCALE, UV_SCALE, UV_SCALE);
    SetFloat(m_Handles[fScale], cellSize);
    SetFloat(m_Handles[fZScale], heightScale);
    SetFloat(m_Handles[fShadowValue], SHADOW_VALUE);
    SetFloat(m_Handles[fWaterLevel], waterLevel);
    SetTexture(m_Handles[FillTex], m_FillTexture.get());
    if (m_FillTexture)
        m_FillTexture->Activate(0);
    // Values changed while a pass is open reach the device only through CommitChanges, so without
    // it the draw would use the old ones.
    if (GetEffect()->IsInPass())
        GetEffect()->CommitChanges();
}
