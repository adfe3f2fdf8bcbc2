// shdFXPosingInfluence: the influence decal effect's declaration, pass, texture and values.
#include "shdFXPosingInfluence.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdFXDefines.h"
#include "shdFXPosing.h"
#include "shdPass.h"

namespace {

// Draws a textured, vertex-coloured decal on top of whatever world transform is current. Load
// prepares the technique, vertex layout, pass and texture, and SetParameters applies the per-draw
// values through the effect or, without pixel shaders, through the engine. The choice between the
// two paths comes from shdFXPosing, as does the lift height, so both decals switch together.
constexpr uint32_t s_Modulate = 4;
constexpr uint32_t s_SelectArg1 = 2;
constexpr uint32_t s_ArgDiffuse = 0;
constexpr uint32_t s_ArgTexture = 2;

} // namespace

shdFXPosingInfluence::~shdFXPosingInfluence()
{
    m_VertexDeclaration.ReleaseD3DDeclaration();
}

shdFXPosingInfluence* shdFXPosingInfluence::Create()
{
    return qkNEW(7, shdFXPosingInfluence);
}

bool shdFXPosingInfluence::Load(const char* effectName, const char* textureName)
{
    const bool loaded = shdFXShader::Load(effectName, shdFXDefines(), 0);
    const bool shaders = shdFXPosing::HasPixelShaders();
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(shaders ? "t0" : "t1") : nullptr;
    if (GetEffect() != nullptr && m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    // Clearing first keeps a repeated Load from appending the three elements a second time.
    m_VertexDeclaration.Reset();
    m_VertexDeclaration.Add(2, 0);
    m_VertexDeclaration.Add(1, 5);
    m_VertexDeclaration.Add(4, 10);
    qgEngineDx* engine = qgEngineDx::Get();
    // The Direct3D declaration is requested only from a started engine; before that, Load fills
    // the layout but sets no declaration on the shader.
    if (engine != nullptr && engine->IsStarted())
        SetDeclaration(m_VertexDeclaration.GetD3DDeclaration());
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 0);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    if (!shaders)
    {
        pass->SetColorOp(0, s_Modulate, s_ArgTexture, s_ArgDiffuse);
        // Alpha comes from the texture alone, so the vertex colour's alpha has no effect on this
        // path.
        pass->SetAlphaOp(0, s_SelectArg1, s_ArgTexture, s_ArgDiffuse);
        pass->SetRenderState(141, 1);
        pass->SetRenderState(145, 1);
        pass->SetRenderState(137, 0);
    }
    AddPass(pass);
    // The old texture goes before the lookup, so a null name or a missing engine leaves none. The
    // return value does not cover the texture.
    m_Texture.reset();
    if (engine != nullptr && textureName != nullptr)
    {
        engine->GetTextureCtrl().GetTexture(m_Texture, cVirtualTable::PathOrName(textureName), 0, false);
    }
    return loaded && m_Technique != nullptr;
}

void shdFXPosingInfluence::SetParameters()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (shdFXPosing::HasPixelShaders())
    {
        pfEffect* effect = GetEffect();
        if (effect == nullptr)
            return;
        SetMatrices();
        SetFloat(effect->GetParameterByName(nullptr, "DecalZ"), shdFXPosing::DECAL_Z);
        SetTexture(effect->GetParameterByName(nullptr, "Tex"), m_Texture.get());
        return;
    }
    if (engine != nullptr)
    {
        // The world matrix followed by the lift: its translation raised.
        qmMatrix lifted = engine->GetWorldMatrix();
        // The lift is added to the current translation: a z of 25 becomes 35. The lifted matrix
        // stays set in the engine, so the caller must set its own world matrix again before the
        // next call, or the lifts add up.
        P3f t = lifted.GetTranslation();
        t.z += shdFXPosing::DECAL_Z;
        lifted.SetTranslation(t);
        engine->SetWorldMatrix(lifted, true);
    }
    // With no texture, stage 0 keeps what it had.
    if (m_Texture)
        m_Texture->Activate(0);
}
