// pfEffect: an effect's programs made on the device, its parameters and the begin, pass and end steps.
#include "pfEffect.h"

#include "pfRenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Parses the text, copies the parameters' defaults and makes one program for each pass from the
// two sources of BuildStage. The effect is put together in made and handed out only once every
// pass has compiled; a failure deletes made, whose destructor gives back the programs stored so
// far.
pfHRESULT pfEffect::Create(pfRenderDevice& device, const char* data, uint32_t length, const char* fileName,
                           const pfEffectDefine* defines, pfEffectInclude* include, uint32_t, pfEffect*& effect,
                           std::string* errors)
{
    effect = nullptr;
    std::string log;
    // BuildStage writes definitions into the source as they stand, so a line break would end the
    // #define early and turn the rest into code. The list ends at the first entry with a null name
    // or definition, and all bad entries are logged before the call fails.
    for (const pfEffectDefine* d = defines; d != nullptr && d->Name != nullptr && d->Definition != nullptr; ++d)
        if (!pfEffectFile::IsIdentifier(d->Name) || std::strpbrk(d->Definition, "\r\n") != nullptr)
            log += std::string(fileName != nullptr ? fileName : "effect") + "(0): bad definition '" + d->Name + "'\n";
    pfEffect* made = new pfEffect(device);
    if (!log.empty() || !made->m_File.Parse(data, length, fileName, include, log))
    {
        delete made;
        if (errors != nullptr)
            *errors = log;
        return pfD3DERR_INVALIDCALL;
    }
    const pfEffectFile& file = made->m_File;
    // This table and m_Techniques get their size here once, before a handle exists. Handles and
    // m_Current are addresses of entries, so growing either table later would leave them dangling.
    made->m_Parameters.resize(file.GetParameters().size());
    for (size_t i = 0; i < made->m_Parameters.size(); ++i)
    {
        // The description points into the effect's own m_File; parsing that file again would
        // invalidate it.
        made->m_Parameters[i].m_Desc = &file.GetParameters()[i];
        made->m_Parameters[i].m_Values = file.GetParameters()[i].m_Default;
    }
    pfProgramDesc desc;
    // Every parameter gets an entry, textures included, so that the index SendPass gives to
    // SetUniform is the index in this list. Leaving one out would shift all that follow.
    for (const pfEffectParameter& p : file.GetParameters())
        desc.m_Uniforms.push_back({p.m_Name, uint32_t(p.m_Type), p.m_Stage});
    made->m_Techniques.resize(file.GetTechniques().size());
    for (size_t t = 0; t < made->m_Techniques.size(); ++t)
    {
        Technique& technique = made->m_Techniques[t];
        technique.m_Desc = &file.GetTechniques()[t];
        for (const pfEffectPass& pass : technique.m_Desc->m_Passes)
        {
            desc.m_Vertex = file.BuildStage(pass, true, defines);
            desc.m_Fragment = file.BuildStage(pass, false, defines);
            pfRenderProgram* program = nullptr;
            std::string compileLog;
            if (device.CreateProgram(desc, program, compileLog) != pfD3D_OK || program == nullptr)
            {
                // The compiler names sources by number; NameLog turns the numbers back into file
                // names.
                log += file.NameLog(compileLog);
                log += (fileName != nullptr ? std::string(fileName) : std::string("effect")) + ": pass '" +
                       pass.m_Name + "' of technique '" + technique.m_Desc->m_Name + "' does not compile\n";
                delete made;
                if (errors != nullptr)
                    *errors = log;
                return pfD3DERR_INVALIDCALL;
            }
            // Stored in pass order, since BeginPass uses the pass number as the index, and stored
            // at once, so that a later failure still releases it.
            technique.m_Programs.push_back(program);
        }
    }
    // Entry 0 exists because Parse refuses an effect without a technique.
    made->m_Current = &made->m_Techniques[0];
    effect = made;
    if (errors != nullptr)
        errors->clear();
    return pfD3D_OK;
}

// m_Device is a plain reference and cannot tell whether the device still lives; the weak pointer
// can, so HasDevice is asked before the device is used.
pfEffect::pfEffect(pfRenderDevice& device) : m_Device(device), m_Lifetime(device.GetLifetime()) {}

pfEffect::~pfEffect()
{
    // An effect that outlives its device has nothing left to give back.
    if (!HasDevice())
        return;
    for (Technique& technique : m_Techniques)
        for (pfRenderProgram* program : technique.m_Programs)
        {
            // A program that is still set is unset first, so that the device is not left with a
            // released one.
            if (m_Device.GetProgram() == program)
                m_Device.SetProgram(nullptr);
            m_Device.ReleaseProgram(program);
        }
}

pfEffectHandle pfEffect::GetTechniqueByName(const char* name) const
{
    for (const Technique& technique : m_Techniques)
        if (name != nullptr && technique.m_Desc->m_Name == name)
            return &technique;
    return nullptr;
}

pfEffectHandle pfEffect::GetParameterByName(pfEffectHandle, const char* name) const
{
    for (const Parameter& parameter : m_Parameters)
        if (name != nullptr && parameter.m_Desc->m_Name == name)
            return &parameter;
    return nullptr;
}

// The handle is compared with the address of each entry and not read through, so a handle from
// elsewhere gives null.
const pfEffect::Technique* pfEffect::FindTechnique(pfEffectHandle handle) const
{
    for (const Technique& technique : m_Techniques)
        if (&technique == handle)
            return &technique;
    return nullptr;
}

pfEffect::Parameter* pfEffect::FindParameter(pfEffectHandle handle)
{
    // A handle is the address of its entry: found by its offset in the table, not by a walk over it.
    if (handle == nullptr || m_Parameters.empty())
        return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_Parameters.data());
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    // The first test keeps the unsigned subtraction from wrapping. With entries of 40 bytes, a
    // handle 80 bytes past the first is index 2, while one 90 bytes past it is refused.
    if (at < first || (at - first) % sizeof(Parameter) != 0)
        return nullptr;
    const size_t index = (at - first) / sizeof(Parameter);
    return index < m_Parameters.size() ? &m_Parameters[index] : nullptr;
}

const pfEffect::Parameter* pfEffect::FindParameter(pfEffectHandle handle) const
{
    return const_cast<pfEffect*>(this)->FindParameter(handle);
}

pfHRESULT pfEffect::SetTechnique(pfEffectHandle handle)
{
    const Technique* technique = FindTechnique(handle);
    // The technique is fixed between Begin and End, because the pass count given by Begin and the
    // open pass number both refer to m_Current.
    if (technique == nullptr || m_Begun)
        return pfD3DERR_INVALIDCALL;
    m_Current = technique;
    return pfD3D_OK;
}

const char* pfEffect::GetTechniqueName(pfEffectHandle handle) const
{
    const Technique* technique = FindTechnique(handle);
    return technique != nullptr ? technique->m_Desc->m_Name.c_str() : nullptr;
}

pfRenderProgram* pfEffect::GetProgram(pfEffectHandle handle, uint32_t pass) const
{
    const Technique* technique = FindTechnique(handle);
    return technique != nullptr && pass < technique->m_Programs.size() ? technique->m_Programs[pass] : nullptr;
}

pfHRESULT pfEffect::Begin(uint32_t* passes, uint32_t)
{
    if (m_Begun || !HasDevice())
        return pfD3DERR_INVALIDCALL;
    m_Begun = true;
    if (passes != nullptr)
        *passes = uint32_t(m_Current->m_Programs.size());
    return pfD3D_OK;
}

pfHRESULT pfEffect::BeginPass(uint32_t pass)
{
    // One pass at a time: EndPass has to come before the next BeginPass.
    if (!m_Begun || m_Pass != NoPass || pass >= m_Current->m_Programs.size())
        return pfD3DERR_INVALIDCALL;
    // Set before anything is sent, because SendPass finds its program through m_Pass.
    m_Pass = pass;
    const pfHRESULT set = SendProgram(m_Current->m_Programs[pass]);
    if (set != pfD3D_OK)
        return set;
    // The pass's own states, in the order written, through the state manager when there is one.
    for (const pfEffectState& state : m_Current->m_Desc->m_Passes[pass].m_States)
    {
        const bool render = state.m_Kind == pfEffectState::Render;
        if (m_StateManager != nullptr)
            render ? m_StateManager->SetRenderState(state.m_State, state.m_Value)
                   : m_StateManager->SetSamplerState(state.m_Sampler, state.m_State, state.m_Value);
        else
            render ? m_Device.SetRenderState(state.m_State, state.m_Value)
                   : m_Device.SetSamplerState(state.m_Sampler, state.m_State, state.m_Value);
    }
    return SendPass();
}

pfEffectHandle pfEffect::GetTechnique(uint32_t index) const
{
    return index < m_Techniques.size() ? &m_Techniques[index] : nullptr;
}

pfEffectHandle pfEffect::GetParameter(uint32_t index) const
{
    return index < m_Parameters.size() ? &m_Parameters[index] : nullptr;
}

const pfEffectParameter* pfEffect::GetParameterDesc(pfEffectHandle parameter) const
{
    const Parameter* found = FindParameter(parameter);
    return found != nullptr ? found->m_Desc : nullptr;
}

const pfEffectPass* pfEffect::GetPassDesc(pfEffectHandle technique, uint32_t pass) const
{
    const Technique* found = FindTechnique(technique);
    return found != nullptr && pass < found->m_Desc->m_Passes.size() ? &found->m_Desc->m_Passes[pass] : nullptr;
}

uint32_t pfEffect::GetPassCount(pfEffectHandle technique) const
{
    const Technique* found = FindTechnique(technique);
    return found != nullptr ? uint32_t(found->m_Desc->m_Passes.size()) : 0;
}

pfHRESULT pfEffect::CommitChanges()
{
    return m_Pass == NoPass || !HasDevice() ? pfD3DERR_INVALIDCALL : SendPass();
}

pfHRESULT pfEffect::EndPass()
{
    if (m_Pass == NoPass)
        return pfD3DERR_INVALIDCALL;
    // Nothing is sent here; the program, the states and the textures stay as the pass left them.
    m_Pass = NoPass;
    return pfD3D_OK;
}

pfHRESULT pfEffect::End()
{
    if (!m_Begun)
        return pfD3DERR_INVALIDCALL;
    // Both marks are cleared before the program is unset, so the effect leaves Begin even when the
    // device is gone and SendProgram fails. A pass still open is closed with it.
    m_Begun = false;
    m_Pass = NoPass;
    return SendProgram(nullptr);
}

// Needs an open pass and a living device, which both callers have established. Textures go through
// the state manager when there is one; uniforms go straight to the program. The first texture that
// fails ends the sending, and the parameters after it are not sent.
pfHRESULT pfEffect::SendPass()
{
    pfRenderProgram* program = m_Current->m_Programs[m_Pass];
    for (uint32_t i = 0; i < m_Parameters.size(); ++i)
    {
        const Parameter& parameter = m_Parameters[i];
        if (parameter.m_Desc->m_Type == pfEffectParameterType::Texture)
        {
            const pfHRESULT set = SendTexture(parameter.m_Desc->m_Stage, parameter.m_Texture);
            if (set != pfD3D_OK)
                return set;
        }
        else
            program->SetUniform(i, parameter.m_Values.data());
    }
    return pfD3D_OK;
}

pfHRESULT pfEffect::SendProgram(pfRenderProgram* program)
{
    if (!HasDevice())
        return pfD3DERR_INVALIDCALL;
    // A state manager takes the place of the device call, so it has to pass the program on itself.
    return m_StateManager != nullptr ? m_StateManager->SetProgram(program) : m_Device.SetProgram(program);
}

pfHRESULT pfEffect::SendTexture(uint32_t stage, const void* texture)
{
    if (!HasDevice())
        return pfD3DERR_INVALIDCALL;
    return m_StateManager != nullptr ? m_StateManager->SetTexture(stage, texture) : m_Device.SetTexture(stage, texture);
}

pfHRESULT pfEffect::SetFloat(pfEffectHandle parameter, float value)
{
    return SetFloatArray(parameter, &value, 1);
}

pfHRESULT pfEffect::SetVector(pfEffectHandle parameter, const float* vector4)
{
    // Four floats are read from the caller, at most; a float3 takes the first three.
    return SetFloatArray(parameter, vector4, 4);
}

pfHRESULT pfEffect::SetMatrix(pfEffectHandle parameter, const float* matrix16)
{
    return SetFloatArray(parameter, matrix16, 16);
}

// Changes the copy held by the effect. The program sees the new values at the next BeginPass or
// CommitChanges.
pfHRESULT pfEffect::SetFloatArray(pfEffectHandle handle, const float* values, uint32_t count)
{
    Parameter* parameter = FindParameter(handle);
    // A texture parameter has no floats, so the empty m_Values refuses it. A null pointer is
    // accepted with a count of 0 and changes nothing.
    if (parameter == nullptr || parameter->m_Values.empty() || (values == nullptr && count != 0))
        return pfD3DERR_INVALIDCALL;
    std::copy(values, values + std::min<size_t>(count, parameter->m_Values.size()), parameter->m_Values.begin());
    return pfD3D_OK;
}

pfHRESULT pfEffect::GetFloatArray(pfEffectHandle handle, float* values, uint32_t count) const
{
    const Parameter* parameter = FindParameter(handle);
    if (parameter == nullptr || parameter->m_Values.empty() || (values == nullptr && count != 0))
        return pfD3DERR_INVALIDCALL;
    // When count is larger than the parameter, the rest of the caller's array is left untouched.
    std::copy(parameter->m_Values.begin(),
              parameter->m_Values.begin() + std::ptrdiff_t(std::min<size_t>(count, parameter->m_Values.size())),
              values);
    return pfD3D_OK;
}

pfHRESULT pfEffect::SetTexture(pfEffectHandle handle, const void* texture)
{
    Parameter* parameter = FindParameter(handle);
    if (parameter == nullptr || parameter->m_Desc->m_Type != pfEffectParameterType::Texture)
        return pfD3DERR_INVALIDCALL;
    // Only the pointer is kept, with no reference taken on the texture. It is sent at the next
    // BeginPass or CommitChanges.
    parameter->m_Texture = texture;
    return pfD3D_OK;
}

const void* pfEffect::GetTexture(pfEffectHandle handle) const
{
    const Parameter* parameter = FindParameter(handle);
    return parameter != nullptr ? parameter->m_Texture : nullptr;
}
