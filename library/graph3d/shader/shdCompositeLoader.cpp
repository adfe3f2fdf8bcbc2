// shdCompositeLoader: the composite material's effect shader, made for the shader bank.
#include "shdCompositeLoader.h"

#include "qgEngineDx.h"
#include "qkMem.h"
#include "shdBank.h"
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
    // The effect notes the sub-mesh it was made for beside its material.
    composite->Load("Data/Shader/Composite.fx", material, const_cast<void*>(static_cast<const void*>(shaderContext)),
                    bank->GetTextureFolder(), shdFXDefines());
    result = composite;
}
