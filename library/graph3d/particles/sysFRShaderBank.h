// sysFRShaderBank: the engine's bank of particle shaders, one a shader path and fire-blend switch.
#pragma once

#include "qgBank.h"
#include "qkString.h"
#include "sysFRShader.h"

#include <string>

// Every emitter of the same shader path and fire-blend switch shares one particle shader, hence one texture
// and one gradient. The key is the path upper-cased, with "_#FB" for fire blending; the shader is built from
// the path as given (its cache files keep their case).
class sysFRShaderBank : public qgBank<sysFRShader>
{
public:
    // The engine's particle shader bank, handed to the engine's banks on the first call; null without an
    // engine.
    static sysFRShaderBank* GetEngineBank();

    static std::string MakeShaderKey(const char* path, bool fireBlend);
    // The shader of the pair, built on its first request.
    Ref Get(const char* path, bool fireBlend);
    // Under its own profiler scope: frees the shaders only the bank holds.
    void RemoveUnused() override;

protected:
    Ref Make(const qkString& name) override;

private:
    std::string m_Path;
    bool m_FireBlend = false;
};
