// shdFXTerritoryQuad: the territory effect's pass, fill texture, handles and values.
#include "shdFXTerritoryQuad.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "shdPass.h"
#include "simMapManagerModule.h"
#include "simTerritoryHooks.h"

// Draws territory quads in a colour and hatching chosen per territory. LoadFile prepares the pass,
// the fill texture and the effect, and GetHandles then resolves the names below; SetParameters
// sends the values shared by the territories, while SetColor and SetHatchingFactor send those that
// change between them. The names stand in the order of the Handle enumeration, which indexes both
// this table and m_Handles, so an entry added to one needs its place in the other.
const char* const shdFXTerritoryQuad::HANDLE_NAMES[HandleCount] = {"FillTex", "fScale", "UVScale",
                                                                   "fZQuad",  "Color",  "HatchingFactor"};

shdFXTerritoryQuad::shdFXTerritoryQuad() = default;

shdFXTerritoryQuad::~shdFXTerritoryQuad() = default;

shdFXTerritoryQuad* shdFXTerritoryQuad::Create()
{
    return qkNEW(7, shdFXTerritoryQuad);
}

void shdFXTerritoryQuad::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    const auto* territory = dynamic_cast<const shdFXTerritoryQuad*>(&other);
    if (territory == nullptr)
        return;
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = territory->m_Handles[i];
    m_FillTexture = territory->m_FillTexture;
}

void shdFXTerritoryQuad::GetHandles()
{
    shdFXShader::GetHandles();
    pfEffect* effect = GetEffect();
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = effect != nullptr ? effect->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

// A null buffer skips the activation, but the pass begins all the same. Nothing here ends the
// pass.
void shdFXTerritoryQuad::ActivateBuffer(qgVBDx* buffer)
{
    if (buffer != nullptr)
        buffer->Activate(0);
    qkPROBASE_SCOPE("shdFX:ActBuffer");
    BeginPass(0);
}

void shdFXTerritoryQuad::SetParameters(qgRenderContext*)
{
    if (GetEffect() == nullptr)
        return;
    SetMatrices();
    SetVector(m_Handles[UVScale], UV_SCALE, UV_SCALE, UV_SCALE, UV_SCALE);
    uint32_t cellsX = 0, cellsY = 0;
    float cellSize = 0.0f;
    // The cell size and the water level each depend on their source being there; without it the
    // parameter is not set by this call.
    if (simGetTerritoryHooks().m_GetMapExtent(cellsX, cellsY, cellSize))
        SetFloat(m_Handles[fScale], cellSize);
    if (const simMapManagerModule* maps = simMapManagerModule::Get())
        SetFloat(m_Handles[fZQuad], maps->GetWaterLevel());
    SetTexture(m_Handles[FillTex], m_FillTexture.get());
}

void shdFXTerritoryQuad::SetColor(uint32_t colour)
{
    // ARGB is reordered to red, green, blue, alpha and scaled to 0..1: 0x80FF4000 gives about
    // (1.0, 0.251, 0.0, 0.502).
    SetVector(m_Handles[Color], float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
              float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
}

void shdFXTerritoryQuad::SetHatchingFactor(float factor)
{
    SetFloat(m_Handles[HatchingFactor], factor);
}

bool shdFXTerritoryQuad::LoadFile(const char* name, const void*)
{
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 0);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    pass->ResetTexCoordIndices();
    AddPass(pass);

    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        // The push and pop confine the size scale to this one texture. Without the pop, the scale
        // of 1 would stay in force for textures loaded later.
        textures.PushLoadOptions();
        textures.SetSizeScale(1.0f);
        textures.GetTexture(m_FillTexture, cVirtualTable::PathOrName(FILL_TEXTURE), 0, false);
        textures.PopLoadOptions();
    }
    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    GetHandles();
    return loaded;
}
