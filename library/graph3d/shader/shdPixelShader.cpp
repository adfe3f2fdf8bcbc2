// shdPixelShader: assembling a pixel shader's text on the engine's device and keeping its constants.
#include "shdPixelShader.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkReportError.h"

#include <string>

shdPixelShader::~shdPixelShader()
{
    // The device shader goes with the device that made it; an engine gone took it along.
    if (m_Shader != nullptr)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetDevice().ReleaseShader(m_Shader);
}

bool shdPixelShader::Create(const qkString& name, const char* text)
{
    m_Name = name;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    std::string log;
    pfRenderShader* shader = nullptr;
    if (engine->GetDevice().CreateShaderFromText(text, shader, log) != pfD3D_OK || shader == nullptr ||
        !shader->IsPixelShader())
    {
        if (shader != nullptr)
            engine->GetDevice().ReleaseShader(shader);
        if (log.empty())
            log = "not a pixel shader";
        qkREPORT(qkERR_CORRUPT_DATA, "pixel shader <%s> does not assemble: %s", name.c_str(), log.c_str());
        return false;
    }
    m_Shader = shader;
    return true;
}

void shdPixelShader::SetConstant(uint32_t index, const float* values4)
{
    if (index >= 256 || values4 == nullptr)
        return;
    if (m_Constants.size() <= index)
        m_Constants.resize(index + 1, Constant{0.0f, 0.0f, 0.0f, 0.0f});
    m_Constants[index] = {values4[0], values4[1], values4[2], values4[3]};
}
