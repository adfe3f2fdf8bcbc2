// tcWaterShaderLoader: the water surface's loader, which leaves every name to the loaders after it.
#include "tcWaterShaderLoader.h"

#include "qgEngineDx.h"

namespace {

dispDev* EngineDev()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? &engine->GetDispDev() : nullptr;
}

} // namespace

tcWaterShaderLoader::tcWaterShaderLoader() : shdLoader(EngineDev()) {}

void tcWaterShaderLoader::Load(Ref& result, const qkString&, uint32_t, const shdContext*)
{
    result.reset();
}
