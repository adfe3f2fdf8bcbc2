// shdShader: a shader of the engine's shader set: a list of passes drawn one by one.
#include "shdShader.h"

bool shdShader::RenderPass(uint32_t index) const
{
    const shdPass* pass = GetPass(index);
    if (pass == nullptr)
        return false;
    pass->Apply();
    return true;
}
