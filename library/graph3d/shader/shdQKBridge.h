// shdQKBridge: the bridge shader of the game's shader set.
#pragma once

#include "shdQKInstancedShader.h"

// Draws the bridges in instancing batches on "Data/Shader/QKBridge.fx", its batch in the loader's bridge list;
// bridges queue in every pass. Besides the street furniture's values it has the material's specular power, a
// specular mask in the diffuse alpha ("_SPEC_MASK") and, at the full shading level, "_SPECULAR".
class shdQKBridge : public shdQKInstancedShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/QKBridge.fx";

    explicit shdQKBridge(shdQKInstanceBatchList* batches);

    shdShader* NewInstance() const override;
    float GetSpecularPower() const { return m_SpecularPower; }

protected:
    const shdTexmap* GetDiffuseAlphaMap(const shdStdmat* material) const override;
    void LoadKind(const shdStdmat* material, shdFXDefines& defines) override;
    void SetKindParameters(pfEffect* effect) override;

private:
    float m_SpecularPower = 50.0f;
};
