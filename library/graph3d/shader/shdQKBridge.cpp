// shdQKBridge: the bridge shader's effect, specular mask and specular power.
#include "shdQKBridge.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "shdStdmat.h"

namespace {

constexpr uint32_t s_BridgePixelShader20 = 0xFFFF0200u;
// The engine's code of A16B16G16R16F textures.
constexpr uint32_t s_BridgeHalfFloatRGBA = 33;

} // namespace

shdQKBridge::shdQKBridge(shdQKInstanceBatchList* batches)
    : shdQKInstancedShader(batches, EFFECT_FILE, "shdQKBridge::Load")
{
}

shdShader* shdQKBridge::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKBridge, nullptr);
}

const shdTexmap* shdQKBridge::GetDiffuseAlphaMap(const shdStdmat* material) const
{
    return material != nullptr ? material->GetBitmapMap(5) : nullptr;
}

void shdQKBridge::LoadKind(const shdStdmat* material, shdFXDefines& defines)
{
    if (material != nullptr)
    {
        m_SpecularPower = material->GetSpecularPower();
        // The specular map rides in the diffuse alpha only when no opacity map took it.
        if (material->GetBitmapMap(0) != nullptr && material->GetBitmapMap(1) == nullptr &&
            material->GetBitmapMap(5) != nullptr)
            defines.Add("_SPEC_MASK", "1");
    }
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->GetPixelShaderVersion() >= s_BridgePixelShader20 &&
        engine->HasTextureFormat(s_BridgeHalfFloatRGBA))
        defines.Add("_SPECULAR", "1");
}

void shdQKBridge::SetKindParameters(pfEffect* effect)
{
    SetByName(effect, "MaterialSpecPower", &m_SpecularPower, 1);
}
