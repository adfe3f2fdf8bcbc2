// shdFXMobilierLM: the light-map effect's layout, pass, spot texture and values.
#include "shdFXMobilierLM.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"

namespace {

// Render states and blend factors of the pass.
constexpr uint32_t s_ZEnable = 7;
constexpr uint32_t s_ZWrite = 14;
constexpr uint32_t s_AlphaBlend = 27;
constexpr uint32_t s_CullMode = 22;
constexpr uint32_t s_CullNone = 1;
constexpr uint32_t s_SrcAlpha = 5;
constexpr uint32_t s_InvSrcAlpha = 6;

} // namespace

shdFXMobilierLM::shdFXMobilierLM() = default;

// The base class does not know this layout, so its device declaration is released here.
shdFXMobilierLM::~shdFXMobilierLM()
{
    m_Layout.ReleaseD3DDeclaration();
}

// Describes the vertices and the pass before the base class loads the file. The handles and the
// texture follow even if that load fails, and only the effect's result is returned.
bool shdFXMobilierLM::Load(const char* name)
{
    // Without the reset a second Load would append the three elements to the old ones.
    m_Layout.Reset();
    m_Layout.Add(2, 0);  // position: 3 floats
    m_Layout.Add(1, 5);  // texture coordinate: 2 floats
    m_Layout.Add(4, 10); // packed colour
    qgEngineDx* engine = qgEngineDx::Get();
    // The device declaration can be made only once the engine has started.
    if (engine != nullptr && engine->IsStarted())
        SetDeclaration(m_Layout.GetD3DDeclaration());

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(s_ZEnable, 0);
    pass->SetRenderState(s_ZWrite, 0);
    pass->SetRenderState(s_AlphaBlend, 1);
    // Gives source * alpha + target * (1 - alpha): at alpha 0.25 a quarter of the spot's colour is
    // mixed with three quarters of what the target holds.
    pass->SetBlend(s_SrcAlpha, s_InvSrcAlpha);
    pass->SetRenderState(s_CullMode, s_CullNone);
    pass->ResetTexCoordIndices();
    AddPass(pass);

    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    GetHandles();
    if (engine != nullptr)
    {
        qgTextureCtrl::Texture spot;
        engine->GetTextureCtrl().LoadTexture(spot, cVirtualTable::PathOrName(SPOT_TEXTURE), 0);
        m_SpotTexture = spot;
    }
    return loaded;
}

void shdFXMobilierLM::GetHandles()
{
    shdFXShader::GetHandles();
    pfEffect* effect = GetEffect();
    // Without an effect both handles become null, so none is left over from an earlier one.
    m_hLightTex = effect != nullptr ? effect->GetParameterByName(nullptr, "LightTex") : nullptr;
    m_hTerrainSize = effect != nullptr ? effect->GetParameterByName(nullptr, "v2TerrainSize") : nullptr;
}

void shdFXMobilierLM::Bind(float inverseX, float inverseY)
{
    if (GetEffect() == nullptr)
        return;
    // The factors are inverse extents: for a terrain 2048 units wide inverseX is 1/2048, and a
    // spot at x = 512 lands at 0.25 of the target's width.
    SetVector(m_hTerrainSize, inverseX, inverseY, 0.0f, 0.0f);
    SetTexture(m_hLightTex, m_SpotTexture.get());
}
