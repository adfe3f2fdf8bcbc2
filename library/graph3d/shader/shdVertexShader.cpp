// shdVertexShader: assembling a vertex shader's text on the engine's device.
#include "shdVertexShader.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkReportError.h"

#include <string>

// Turns a shader text into a device shader and holds it for the object's life. Create stores the
// shader only once it has proved to be a vertex shader, and the destructor gives it back to the
// device if an engine still exists.
shdVertexShader::~shdVertexShader()
{
    if (m_Shader != nullptr)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetDevice().ReleaseShader(m_Shader);
}

bool shdVertexShader::Create(const char* text)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    std::string log;
    pfRenderShader* shader = nullptr;
    if (engine->GetDevice().CreateShaderFromText(text, shader, log) != pfD3D_OK || shader == nullptr ||
        shader->IsPixelShader())
    {
        if (shader != nullptr)
            engine->GetDevice().ReleaseShader(shader);
        // A pixel shader can assemble without a message, so the report needs a reason of its own.
        if (log.empty())
            log = "not a vertex shader";
        qkREPORT(qkERR_CORRUPT_DATA, "vertex shader does not assemble: %s", log.c_str());
        return false;
    }
    m_Shader = shader;
    return true;
}
