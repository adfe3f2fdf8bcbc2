// shdFXEnvSkyBox: the render-to-cube effect's technique, constants, states, save block and fade.
#include "shdFXEnvSkyBox.h"

#include "cVirtualTable.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "shdPass.h"

#include <algorithm>

namespace {

// The Direct3D values of the states this pass records that the device's own list does not name.
constexpr uint32_t s_FogEnable = 28, s_MipFilter = 7, s_AddressW = 3, s_TransformDisable = 0;

} // namespace

shdShader* shdFXEnvSkyBox::NewInstance() const
{
    // The new object starts from the member defaults, a fade of 0.99 and both factors 0.5. Nothing
    // of this shader reaches it until Copy is called on it.
    return qkNEW(qkMEM_CAT_DEFAULT, shdFXEnvSkyBox);
}

void shdFXEnvSkyBox::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // A shader of another class makes the cast null and hands over the base part alone. The
    // handles are copied, not looked up again, so they mean something only for the effect they
    // were taken from.
    if (const auto* sky = dynamic_cast<const shdFXEnvSkyBox*>(&other))
    {
        m_FileName = sky->m_FileName;
        m_Factor0 = sky->m_Factor0;
        m_Factor1 = sky->m_Factor1;
        m_hWorldViewProj = sky->m_hWorldViewProj;
        m_hFactor0 = sky->m_hFactor0;
        m_hFactor1 = sky->m_hFactor1;
        SetTechniqueHandle(sky->GetTechniqueHandle());
    }
}

void shdFXEnvSkyBox::InitTechnique()
{
    SetTechniqueHandle(GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t0") : nullptr);
}

void shdFXEnvSkyBox::BindParameters()
{
    // Handles belong to one effect, so this has to run again when the effect changes. Without an
    // effect all three become null instead of keeping stale values.
    pfEffect* effect = GetEffect();
    m_hWorldViewProj = effect != nullptr ? effect->GetParameterByName(nullptr, "WorldViewProj") : nullptr;
    m_hFactor0 = effect != nullptr ? effect->GetParameterByName(nullptr, "Factor0") : nullptr;
    m_hFactor1 = effect != nullptr ? effect->GetParameterByName(nullptr, "Factor1") : nullptr;
}

void shdFXEnvSkyBox::ActivateParameters(uint32_t passIndex)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (passIndex != 0 || GetEffect() == nullptr || engine == nullptr)
        return;
    // With no matrix from the engine the effect keeps the one it had, while the two constants
    // below are still set.
    if (const qmMatrix* worldViewProj = engine->GetWorldViewProj())
        SetMatrix(m_hWorldViewProj, worldViewProj->GetElements());
    SetVector(m_hFactor0, m_Factor0, m_Factor0, m_Factor0, 1.0f);
    SetVector(m_hFactor1, m_Factor1, m_Factor1, m_Factor1, m_Fade);
}

bool shdFXEnvSkyBox::Serialize(qkStreamIO& stream)
{
    uint32_t version = SERIALIZE_VERSION;
    stream.Serialize32(&version);
    // The version word moves in every mode and comes before the name; changing that order would
    // make existing data unreadable.
    if (stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_WRITE)
        m_FileName.Serialize(stream);
    return false;
}

bool shdFXEnvSkyBox::LoadEffect(const qkString& name)
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(name) : nullptr;
    if (path == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file <%s>", name.c_str());
    m_FileName = name;
    const bool loaded = path != nullptr && Load(path->c_str(), shdFXDefines(), 0);
    if (path != nullptr && !loaded)
        qkREPORT(qkERR_FAILED, "shdFXEnvSkyBox: the effect <%s> did not load", path->c_str());

    // Drawn over the face as it is: no depth, both faces, no fog, the sky sampled texel by texel.
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    // The result is source times alpha plus face times (1 - alpha): with alpha 0.25, a source of
    // 200 over a face of 100 gives 125.
    pass->SetBlend(pfD3DBLEND_SRCALPHA, pfD3DBLEND_INVSRCALPHA);
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(s_FogEnable, 0);
    // Both samplers get the same states, because the sky texture sits on stage 1, not on stage 0.
    for (uint32_t sampler = 0; sampler < 2; ++sampler)
    {
        pass->SetSamplerState(sampler, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
        pass->SetSamplerState(sampler, pfD3DSAMP_MINFILTER, pfD3DTEXF_POINT);
        pass->SetSamplerState(sampler, s_MipFilter, pfD3DTEXF_POINT);
        pass->SetSamplerState(sampler, pfD3DSAMP_ADDRESSU, pfD3DTADDRESS_WRAP);
        pass->SetSamplerState(sampler, pfD3DSAMP_ADDRESSV, pfD3DTADDRESS_WRAP);
        pass->SetSamplerState(sampler, s_AddressW, pfD3DTADDRESS_WRAP);
        pass->SetTextureStageState(sampler, pfD3DTSS_TEXTURETRANSFORMFLAGS, s_TransformDisable);
    }
    AddPass(pass);
    return loaded;
}

bool shdFXEnvSkyBox::Advance(float elapsedMs, bool redraw)
{
    // The exact comparison works because the clamp below stores 1.0f itself.
    if (m_Fade == 1.0f)
        return false;
    // The step that reaches 1 still returns redraw, so the finished sky gets its last draw; only
    // the next call stops. From 0.5, a step of 100 ms gives 0.55, and the initial 0.99 needs about
    // 20 ms. With redraw false the fade climbs all the same.
    m_Fade = std::min(1.0f, m_Fade + 0.0005f * elapsedMs);
    return redraw;
}
