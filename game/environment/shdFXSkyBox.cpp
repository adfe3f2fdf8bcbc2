// shdFXSkyBox: the sky effect's technique by pixel shader version, its constants, states and save block.
#include "shdFXSkyBox.h"

#include "cVirtualTable.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "shdPass.h"

namespace {

// The Direct3D values of the states this pass records that the device's own list does not name.
constexpr uint32_t s_SkyFogEnable = 28, s_SkyMipFilter = 7, s_SkyAddressW = 3, s_SkyTransformDisable = 0;
// The first three are texture stage state indexes; the last is an argument value that selects the
// stage's texture.
constexpr uint32_t s_AlphaOp = 4, s_AlphaArg1 = 5, s_ColorArg1 = 2, s_ArgTexture = 2;

} // namespace

shdShader* shdFXSkyBox::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdFXSkyBox);
}

void shdFXSkyBox::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // Only another shdFXSkyBox has a file name and handles to give; for other classes the copy
    // ends with the base part.
    if (const auto* sky = dynamic_cast<const shdFXSkyBox*>(&other))
    {
        m_FileName = sky->m_FileName;
        m_hWorldViewProj = sky->m_hWorldViewProj;
        m_hTint = sky->m_hTint;
        SetTechniqueHandle(sky->GetTechniqueHandle());
    }
}

void shdFXSkyBox::InitTechnique()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // The versions compare as plain numbers: 0xFFFF0200 (2.0) is above the limit and takes "t0",
    // while 0 is below it and takes "t1". Without an engine the choice is "t0". LoadEffect makes
    // the same test for its stage states, so the two conditions must change together.
    const bool fixed = engine != nullptr && engine->GetPixelShaderVersion() < PIXEL_SHADER_1_1;
    SetTechniqueHandle(GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(fixed ? "t1" : "t0") : nullptr);
}

void shdFXSkyBox::BindParameters()
{
    // Run this again after another effect is loaded, since ActivateParameters uses the stored
    // handles without a new lookup.
    pfEffect* effect = GetEffect();
    m_hWorldViewProj = effect != nullptr ? effect->GetParameterByName(nullptr, "WorldViewProj") : nullptr;
    m_hTint = effect != nullptr ? effect->GetParameterByName(nullptr, "Tint") : nullptr;
}

void shdFXSkyBox::ActivateParameters(uint32_t passIndex)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The effect's states are recorded for a single pass, so other pass indexes set nothing.
    if (passIndex != 0 || GetEffect() == nullptr || engine == nullptr)
        return;
    if (const qmMatrix* worldViewProj = engine->GetWorldViewProj())
        SetMatrix(m_hWorldViewProj, worldViewProj->GetElements());
    SetVector(m_hTint, 1.0f, 1.0f, 1.0f, 1.0f);
}

bool shdFXSkyBox::Serialize(qkStreamIO& stream)
{
    uint32_t version = SERIALIZE_VERSION;
    stream.Serialize32(&version);
    // In other modes only the version word passes through the stream and the name stays untouched.
    if (stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_WRITE)
        m_FileName.Serialize(stream);
    return false;
}

bool shdFXSkyBox::LoadEffect(const qkString& name)
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(name) : nullptr;
    if (path == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file <%s>", name.c_str());
    // The name is stored before the load is tried, so it is known even after a failure.
    m_FileName = name;
    const bool loaded = path != nullptr && Load(path->c_str(), shdFXDefines(), 0);
    if (path != nullptr && !loaded)
        qkREPORT(qkERR_FAILED, "shdFXSkyBox: the effect <%s> did not load", path->c_str());

    // Behind everything the scene draws later: depth tested, not written, both faces, no fog.
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    // The depth test drops sky pixels behind nearer things already drawn; leaving depth unwritten
    // keeps the cube from hiding what is drawn after it.
    pass->SetRenderState(pfD3DRS_ZENABLE, 1);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    pass->SetBlend(pfD3DBLEND_SRCALPHA, pfD3DBLEND_INVSRCALPHA);
    // The eye is inside the cube and sees its inner sides, which culling could remove depending on
    // the winding.
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(s_SkyFogEnable, 0);
    pass->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_LINEAR);
    pass->SetSamplerState(0, pfD3DSAMP_MINFILTER, pfD3DTEXF_LINEAR);
    pass->SetSamplerState(0, s_SkyMipFilter, pfD3DTEXF_LINEAR);
    pass->SetSamplerState(0, pfD3DSAMP_ADDRESSU, pfD3DTADDRESS_WRAP);
    pass->SetSamplerState(0, pfD3DSAMP_ADDRESSV, pfD3DTADDRESS_WRAP);
    pass->SetSamplerState(0, s_SkyAddressW, pfD3DTADDRESS_WRAP);
    // Clears texture coordinate transforms that earlier drawing may have left on stages 0 to 2; a
    // leftover one would distort the cube lookup.
    for (uint32_t stage = 0; stage < 3; ++stage)
        pass->SetTextureStageState(stage, pfD3DTSS_TEXTURETRANSFORMFLAGS, s_SkyTransformDisable);
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->GetPixelShaderVersion() < PIXEL_SHADER_1_1)
    {
        // Without a pixel shader the fixed stages make the colour. Selecting argument 1, set to
        // the texture, for both colour and alpha passes the cube map through unchanged, with no
        // vertex colour mixed in.
        pass->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
        pass->SetTextureStageState(0, s_ColorArg1, s_ArgTexture);
        pass->SetTextureStageState(0, s_AlphaOp, pfD3DTOP_SELECTARG1);
        pass->SetTextureStageState(0, s_AlphaArg1, s_ArgTexture);
    }
    AddPass(pass);
    return loaded;
}
