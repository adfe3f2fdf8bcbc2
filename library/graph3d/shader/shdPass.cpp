// shdPass: one pass of a shader: recording its states and activating everything it sets on the device.
#include "shdPass.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPixelShader.h"
#include "shdPixelShaderBank.h"
#include "shdVertexShader.h"

#include <algorithm>

namespace {

// Direct3D's texture stage state 11 selects which vertex coordinate set a stage reads; both index
// methods below write it.
constexpr uint32_t TSS_TEXCOORDINDEX = 11;

// With no engine up, a pass is still recorded for all eight stages. With one, a device offering 4
// stages gives 4 and one offering 16 gives 8, so no index state is recorded for a stage the device
// lacks.
uint32_t OfferedStages()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? std::min(engine->GetNbTextureStages(), shdPass::MAX_STAGES) : shdPass::MAX_STAGES;
}

} // namespace

// Either branch writes the index for each offered stage, so a new pass starts with explicit
// coordinate sets. Callers change single stages afterwards through SetTextureStageState.
shdPass::shdPass(bool texCoordsByStage)
{
    if (texCoordsByStage)
        ResetTexCoordIndices();
    else
        ClearTexCoordIndices();
}

shdPass::~shdPass() = default;

void shdPass::SetRenderState(uint32_t state, uint32_t value)
{
    m_StateSet.SetRenderState(state, value);
}

void shdPass::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    m_StateSet.SetTextureStageState(stage, state, value);
}

void shdPass::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    m_StateSet.SetSamplerState(sampler, type, value);
}

// Records the two blend factors only; switching blending on is a separate render state that the
// caller sets.
void shdPass::SetBlend(uint32_t source, uint32_t destination)
{
    m_StateSet.SetRenderState(19, source);
    m_StateSet.SetRenderState(20, destination);
}

// Argument 0 has a state number away from the other two, so all four are written together and no
// argument of an earlier operation stays behind in the set.
void shdPass::SetColorOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0)
{
    m_StateSet.SetTextureStageState(stage, 1, operation);
    m_StateSet.SetTextureStageState(stage, 2, argument1);
    m_StateSet.SetTextureStageState(stage, 3, argument2);
    m_StateSet.SetTextureStageState(stage, 26, argument0);
}

void shdPass::SetAlphaOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0)
{
    m_StateSet.SetTextureStageState(stage, 4, operation);
    m_StateSet.SetTextureStageState(stage, 5, argument1);
    m_StateSet.SetTextureStageState(stage, 6, argument2);
    m_StateSet.SetTextureStageState(stage, 27, argument0);
}

void shdPass::ResetTexCoordIndices()
{
    const uint32_t stages = OfferedStages();
    for (uint32_t stage = 0; stage < stages; ++stage)
        m_StateSet.SetTextureStageState(stage, TSS_TEXCOORDINDEX, stage);
}

void shdPass::ClearTexCoordIndices()
{
    const uint32_t stages = OfferedStages();
    for (uint32_t stage = 0; stage < stages; ++stage)
        m_StateSet.SetTextureStageState(stage, TSS_TEXCOORDINDEX, 0);
}

// Each letter adds one bit: r 1, g 2, b 4, a 8. "rgA" gives 1 + 2 + 8 = 11, and a repeated letter
// changes nothing. Other characters are ignored; null or empty text gives 0, which turns off all
// colour writes.
void shdPass::SetColorWriteMask(const char* channels)
{
    uint32_t mask = 0;
    for (const char* c = channels; c != nullptr && *c != 0; ++c)
    {
        const char lower = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
        mask |= lower == 'r' ? 1u : lower == 'g' ? 2u : lower == 'b' ? 4u : lower == 'a' ? 8u : 0u;
    }
    m_StateSet.SetRenderState(168, mask);
}

void shdPass::SetTexture(uint32_t stage, const boost::shared_ptr<qgTextureDx>& texture)
{
    if (stage >= MAX_STAGES)
        return;
    // Activate uses a stage's position in the vector as its device stage, so gaps must be filled.
    // Setting stage 2 on an empty pass makes stages 0, 1 and 2, and only the last gets the
    // texture.
    while (m_Stages.size() <= stage)
        m_Stages.push_back(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage));
    m_Stages[stage]->SetTexture(texture);
}

const boost::shared_ptr<qgTextureDx>& shdPass::GetTexture(uint32_t stage) const
{
    // The method returns a reference, so a stage past the end needs an empty one that outlives the
    // call.
    static const boost::shared_ptr<qgTextureDx> s_None;
    return stage < m_Stages.size() ? m_Stages[stage]->GetTexture() : s_None;
}

void shdPass::SetVertexShader(const char* text)
{
    // Released before the new one is assembled: if Create fails, the pass has no vertex shader and
    // Activate binds null.
    m_VertexShader.reset();
    boost::shared_ptr<shdVertexShader> shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdVertexShader);
    if (shader && shader->Create(text))
        m_VertexShader = shader;
}

void shdPass::SetPixelShader(const qkString& name, const char* text)
{
    m_PixelShader.reset();
    if (shdPixelShaderBank* bank = shdPixelShaderBank::GetEngineBank())
        m_PixelShader = bank->Get(name, text);
}

// The value is stored in the shader, not in the pass. The bank shares shaders by name, so other
// passes holding the same one send this constant too. Call it after SetPixelShader, as a value
// given earlier is dropped.
void shdPass::SetPixelShaderConstant(uint32_t index, const float* values4)
{
    if (m_PixelShader)
        m_PixelShader->SetConstant(index, values4);
}

void shdPass::ApplyStates() const
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDispDev().ApplyStateSet(m_StateSet);
}

void shdPass::ApplyMaterial() const
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetMaterial(m_Material);
}

void shdPass::Activate() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    ApplyStates();
    ApplyMaterial();
    pfRenderDevice& device = engine->GetDevice();
    // Both shader slots are written every time, with null when the pass has none, because the
    // device would otherwise keep drawing with the previous pass's shader.
    if (m_PixelShader)
    {
        device.SetPixelShader(m_PixelShader->GetDeviceShader());
        // The constants go up in one call from register 0, which relies on the vector's entries
        // lying in memory as consecutive groups of four floats.
        const qkVector<shdPixelShader::Constant>& constants = m_PixelShader->GetConstants();
        if (!constants.empty())
            device.SetShaderConstantF(true, 0, constants[0].data(), uint32_t(constants.size()));
    }
    else
        device.SetPixelShader(nullptr);
    device.SetVertexShader(m_VertexShader ? m_VertexShader->GetDeviceShader() : nullptr);
    for (uint32_t i = 0; i < m_Stages.size(); ++i)
        m_Stages[i]->Activate(i);
}

void shdPass::Copy(const shdPass& other)
{
    m_StateSet = other.m_StateSet;
    // Stages are duplicated, so changing a copy leaves the other pass alone, while the shaders
    // further down are shared. The copies go behind stages already present: a pass with 1 stage
    // copying one with 2 ends with 3.
    for (const StageRef& stage : other.m_Stages)
    {
        StageRef copy = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage);
        copy->Copy(*stage);
        m_Stages.push_back(copy);
    }
    // Four RGBA colours and the power make 17 floats.
    std::copy(other.m_Material, other.m_Material + 17, m_Material);
    m_MaterialWords[0] = other.m_MaterialWords[0];
    m_MaterialWords[1] = other.m_MaterialWords[1];
    m_Name = other.m_Name;
    m_Words[0] = other.m_Words[0];
    m_Words[1] = other.m_Words[1];
    m_PixelShader = other.m_PixelShader;
    m_VertexShader = other.m_VertexShader;
}

void shdPass::Dump(qkString& out) const
{
    for (uint32_t i = 0; i < m_Stages.size(); ++i)
    {
        qkString line;
        line.Sprintf("Stage %u :    ", i);
        out.Append(line);
        m_Stages[i]->Dump(out);
    }
}
