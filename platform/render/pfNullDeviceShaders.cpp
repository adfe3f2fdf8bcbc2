// pfNullDeviceShaders: the null device's assembled shaders: translated, kept, set and their constants held.
#include "pfNullDevice.h"

#include <algorithm>

// Turns shader text into shader objects through pfShaderAsm and keeps them in m_Shaders, which
// owns them. The set methods bind a shader from that list after checking its kind, and
// ReleaseShader unbinds before it destroys. Constants live in two device arrays, one for pixel and
// one for vertex shaders, apart from the shader objects, so they outlast a change of shader.
// Changes of binding and constant writes raise m_StateSerial.
pfHRESULT pfNullDevice::CreateShaderFromText(const char* text, pfRenderShader*& shader, std::string& log)
{
    shader = nullptr;
    pfShaderAsm::Result result;
    if (!pfShaderAsm::Translate(text, result, log))
        return pfD3DERR_INVALIDCALL;
    // Recorded before result is moved into the shader.
    Record(pfDeviceCall::CreateShader, result.m_Pixel ? 1 : 0, result.m_Instructions);
    m_Shaders.push_back(std::make_unique<pfNullShader>(std::move(result)));
    shader = m_Shaders.back().get();
    return pfD3D_OK;
}

void pfNullDevice::ReleaseShader(pfRenderShader* shader)
{
    if (shader == nullptr)
        return;
    if (m_PixelShader == shader)
        m_PixelShader = nullptr, ++m_StateSerial;
    if (m_VertexShader == shader)
        m_VertexShader = nullptr, ++m_StateSerial;
    const size_t before = m_Shaders.size();
    // The kind is read before the erase, after which the shader may be gone. The release is
    // recorded if an entry was really removed.
    const bool pixel = shader->IsPixelShader();
    std::erase_if(m_Shaders, [shader](const std::unique_ptr<pfNullShader>& s) { return s.get() == shader; });
    if (m_Shaders.size() != before)
        Record(pfDeviceCall::ReleaseShader, pixel ? 1 : 0);
}

pfHRESULT pfNullDevice::SetPixelShader(pfRenderShader* shader)
{
    pfNullShader* own = nullptr;
    for (const auto& s : m_Shaders)
        if (s.get() == shader)
            own = s.get();
    // Null unbinds. A shader from outside the list or a vertex shader is refused, leaving the
    // current one bound.
    if ((shader != nullptr && own == nullptr) || (own != nullptr && !own->IsPixelShader()))
        return pfD3DERR_INVALIDCALL;
    // Setting the bound shader again is still recorded, though the state serial doesn't move.
    Record(pfDeviceCall::SetShader, 1, own != nullptr ? 1 : 0);
    if (own != m_PixelShader)
        ++m_StateSerial;
    m_PixelShader = own;
    return pfD3D_OK;
}

// Works as SetPixelShader does with the kinds reversed: a pixel shader is refused.
pfHRESULT pfNullDevice::SetVertexShader(pfRenderShader* shader)
{
    pfNullShader* own = nullptr;
    for (const auto& s : m_Shaders)
        if (s.get() == shader)
            own = s.get();
    if ((shader != nullptr && own == nullptr) || (own != nullptr && own->IsPixelShader()))
        return pfD3DERR_INVALIDCALL;
    Record(pfDeviceCall::SetShader, 0, own != nullptr ? 1 : 0);
    if (own != m_VertexShader)
        ++m_StateSerial;
    m_VertexShader = own;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetShaderConstantF(bool pixel, uint32_t start, const float* values4, uint32_t count)
{
    std::vector<float>& constants = pixel ? m_PixelConstants : m_VertexConstants;
    const uint32_t registers = uint32_t(constants.size() / 4);
    // A register is four floats. With 32 registers, start 30 takes a count of 2 but not 3;
    // comparing with the remainder avoids overflow in start + count.
    if (values4 == nullptr || start >= registers || count > registers - start)
        return pfD3DERR_INVALIDCALL;
    Record(pfDeviceCall::ShaderConstant, pixel ? 1 : 0, start, count);
    std::copy(values4, values4 + size_t(count) * 4, constants.begin() + size_t(start) * 4);
    ++m_StateSerial;
    return pfD3D_OK;
}

// Points at the register's four floats inside the device's array, so later writes show through it.
// An index past the end gives null.
const float* pfNullDevice::GetShaderConstantF(bool pixel, uint32_t index) const
{
    const std::vector<float>& constants = pixel ? m_PixelConstants : m_VertexConstants;
    return size_t(index) * 4 < constants.size() ? constants.data() + size_t(index) * 4 : nullptr;
}
