// shdCompositeLoader: the composite material's effect shader, made for the shader bank.
#include "shdCompositeLoader.h"

#include "qgEngineDx.h"
#include "qkMem.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdFXComposite.h"
#include "shdFXDefines.h"
#include "shdStdmat.h"

namespace {

dispDev* EngineDev()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? &engine->GetDispDev() : nullptr;
}

} // namespace

shdCompositeLoader::shdCompositeLoader() : shdLoader(EngineDev()) {}

void shdCompositeLoader::Load(Ref& result, const qkString&, uint32_t context, const shdContext* shaderContext)
{
    result.reset();
    shdBank* bank = shdBank::GetEngineBank();
    const shdStdmat* material = bank != nullptr ? bank->GetCurrentMaterial() : nullptr;
    if (context != shdBank::CONTEXT_MAIN || material == nullptr || material->GetMapKind5(0) == nullptr)
        return;
    boost::shared_ptr<shdFXComposite> composite = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdFXComposite);
    // The buffers hold the sub-mesh of the shader context when one is given.
    const shdMeshPart part = shaderContext != nullptr ? shaderContext->GetMeshPart() : shdMeshPart();
    composite->LoadComposite(material, shaderContext != nullptr ? &part : nullptr, "Data/Shader/Composite.fx",
                             bank->GetTextureFolder(), shdFXDefines());
    result = composite;
}
