// fxHLSL: loading the effect-file shader and passing the effect's protocol and parameters on to it.
#include "fxHLSL.h"

#include "pfEffect.h"
#include "qkMem.h"
#include "shdFXDefines.h"
#include "shdFXShader.h"
#include "shdPass.h"

#include <string>

// Wraps an effect-file shader so that post effects can be driven by pass and by parameter name.
// Load comes first; until it has produced an effect, the protocol calls and setters do nothing and
// Begin reports 0 passes. Render is the short path, Begin, RenderPass for each pass, then End.
qkSHARED_DECLARE(shdFXShader);

fxHLSL::~fxHLSL() = default;

bool fxHLSL::Load(const char* path, const shdFXDefines& defines)
{
    // The shared pointer owns the shader and m_Shader is a plain alias for it, so both must change
    // together. A reload replaces the previous shader even if the new file fails to load.
    m_ShaderRef = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdFXShader);
    m_Shader = m_ShaderRef.get();
    return m_Shader != nullptr && m_Shader->Load(path, defines, 0);
}

bool fxHLSL::IsLoaded() const
{
    return m_Shader != nullptr && m_Shader->GetEffect() != nullptr;
}

uint32_t fxHLSL::Begin(qgRenderContext* context)
{
    return IsLoaded() ? m_Shader->Begin(context) : 0;
}

void fxHLSL::End()
{
    if (IsLoaded())
        m_Shader->End();
}

void fxHLSL::RenderPass(uint32_t pass)
{
    // This needs just the pass, not a loaded effect, and it draws nothing itself.
    if (const shdPass* states = m_Shader != nullptr ? m_Shader->GetPass(pass) : nullptr)
        states->ApplyStates();
}

void fxHLSL::BeginPass(uint32_t pass)
{
    if (IsLoaded())
        m_Shader->GetEffect()->BeginPass(pass);
}

void fxHLSL::CommitChanges()
{
    if (IsLoaded() && m_Shader->GetEffect()->IsInPass())
        m_Shader->GetEffect()->CommitChanges();
}

void fxHLSL::EndPass()
{
    if (IsLoaded() && m_Shader->GetEffect()->IsInPass())
        m_Shader->GetEffect()->EndPass();
}

void fxHLSL::Render(qgRenderContext* context)
{
    const uint32_t passes = Begin(context);
    for (uint32_t i = 0; i < passes; ++i)
        RenderPass(i);
    // End is paired with a Begin that returned passes; a result of 0 means there is nothing to
    // close.
    if (passes != 0)
        End();
}

void fxHLSL::SetVector(const char* name, const float* vector4)
{
    if (IsLoaded())
        m_Shader->SetVector(m_Shader->GetEffect()->GetParameterByName(nullptr, name), vector4);
}

void fxHLSL::SetFloat(const char* name, float value)
{
    if (IsLoaded())
        m_Shader->SetFloat(m_Shader->GetEffect()->GetParameterByName(nullptr, name), value);
}

void fxHLSL::SetTexture(const char* name, const qgTextureDx* texture)
{
    if (IsLoaded())
        m_Shader->SetTexture(m_Shader->GetEffect()->GetParameterByName(nullptr, name), texture);
}

void fxHLSL::SetVectorArray(const char* name, const float* vectors4, uint32_t count)
{
    if (!IsLoaded())
        return;
    pfEffect* effect = m_Shader->GetEffect();
    if (const pfEffectHandle handle = effect->GetParameterByName(nullptr, name))
    {
        // The count is in floats here, so 3 vectors are passed as 12.
        effect->SetFloatArray(handle, vectors4, count * 4);
        return;
    }
    // The effect format keeps an array as one parameter per element, "name[i]".
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
        // Element i starts at float 4 x i, so "name[2]" reads floats 8 to 11; elements the effect
        // does not have are skipped.
        if (const pfEffectHandle handle = effect->GetParameterByName(nullptr, element.c_str()))
            effect->SetVector(handle, vectors4 + size_t(i) * 4);
    }
}
