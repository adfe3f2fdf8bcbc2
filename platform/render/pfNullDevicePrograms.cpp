// pfNullDevicePrograms: the null device's programs: their descriptions checked, their uniforms kept.
#include "pfNullDevice.h"

#include <algorithm>

// Keeps programs as checked descriptions with a block of floats per uniform, and compiles nothing
// here. CreateProgram validates the description, has MakeProgram build the object and stores it in
// m_Programs, which owns it. SetProgram accepts programs from that list alone, and ReleaseProgram
// unbinds before it destroys. A change of the bound program raises the device's state serial,
// while new uniform values raise the program's own.
pfNullProgram::pfNullProgram(pfProgramDesc desc) : m_Desc(std::move(desc))
{
    m_Values.resize(m_Desc.m_Uniforms.size());
    // A uniform of zero floats gets an empty block, which SetUniform and GetUniform take as having
    // no values.
    for (size_t i = 0; i < m_Values.size(); ++i)
        m_Values[i].assign(m_Desc.m_Uniforms[i].m_Floats, 0.0f);
}

// The caller must supply as many floats as the uniform was declared with, since the block's size
// sets how many are read. An unusable index or null is ignored without raising the serial.
void pfNullProgram::SetUniform(uint32_t index, const float* values)
{
    if (index >= m_Values.size() || m_Values[index].empty() || values == nullptr)
        return;
    std::copy(values, values + m_Values[index].size(), m_Values[index].begin());
    ++m_Serial;
}

const float* pfNullProgram::GetUniform(uint32_t index) const
{
    return index < m_Values.size() && !m_Values[index].empty() ? m_Values[index].data() : nullptr;
}

pfHRESULT pfNullDevice::CreateProgram(const pfProgramDesc& desc, pfRenderProgram*& program, std::string& log)
{
    program = nullptr;
    if (desc.m_Vertex.empty() || desc.m_Fragment.empty())
    {
        log += "a program needs a vertex and a fragment stage\n";
        return pfD3DERR_INVALIDCALL;
    }
    for (const pfProgramUniform& u : desc.m_Uniforms)
    {
        const bool sized = u.m_Floats == 1 || u.m_Floats == 2 || u.m_Floats == 3 || u.m_Floats == 4 || u.m_Floats == 16;
        // Three floats pass and five fail; zero floats pass when the stage is below MaxStages.
        if (u.m_Name.empty() || (!sized && u.m_Floats != 0) || (u.m_Floats == 0 && u.m_Stage >= MaxStages))
        {
            log += "the uniform '" + u.m_Name + "' has no valid size or stage\n";
            return pfD3DERR_INVALIDCALL;
        }
    }
    std::unique_ptr<pfNullProgram> made = MakeProgram(desc, log);
    if (made == nullptr)
        return pfD3DERR_INVALIDCALL;
    // The pointer is taken before the move, which leaves made null.
    program = made.get();
    m_Programs.push_back(std::move(made));
    ++m_Control->m_LivePrograms;
    return pfD3D_OK;
}

std::unique_ptr<pfNullProgram> pfNullDevice::MakeProgram(const pfProgramDesc& desc, std::string&)
{
    return std::make_unique<pfNullProgram>(desc);
}

void pfNullDevice::ReleaseProgram(pfRenderProgram* program)
{
    if (program == nullptr)
        return;
    if (m_EffectProgram == program)
    {
        m_EffectProgram = nullptr;
        ++m_StateSerial;
    }
    // Subtracts the number of programs really erased, so a pointer the device doesn't hold leaves
    // the live count as it was.
    m_Control->m_LivePrograms -= uint32_t(
        std::erase_if(m_Programs, [program](const std::unique_ptr<pfNullProgram>& p) { return p.get() == program; }));
}

pfHRESULT pfNullDevice::SetProgram(pfRenderProgram* program)
{
    pfNullProgram* own = nullptr;
    for (const auto& p : m_Programs)
        if (p.get() == program)
            own = p.get();
    // Null unbinds the program; a pointer not found in the list is refused and the current program
    // stays.
    if (program != nullptr && own == nullptr)
        return pfD3DERR_INVALIDCALL;
    if (own != m_EffectProgram)
        ++m_StateSerial;
    m_EffectProgram = own;
    return pfD3D_OK;
}
