// shdFXMinimapFlash: the flash effect's pass, its texture and the parameters of a draw.
#include "shdFXMinimapFlash.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdPass.h"

namespace {

// Prepares one blended pass that multiplies a texture by the vertex colour, and hands that texture
// to the effect and to the device for a draw. Load resolves both names through the virtual file
// table, adds the pass, loads the effect and then looks up the technique and the texture's handle.
// A texture that is not found is only reported, while a missing effect or technique makes Load
// return false. SetParameters works with the handle and texture that Load or Copy left in the
// members.
constexpr uint32_t s_Always = 8, s_GreaterEqual = 7;
constexpr uint32_t s_Modulate = 4, s_Texture = 2, s_Diffuse = 0, s_Colour1 = 1;

} // namespace

shdFXMinimapFlash* shdFXMinimapFlash::Create()
{
    return qkNEW(7, shdFXMinimapFlash);
}

void shdFXMinimapFlash::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // A source of another shader type gives only its base part; this object's technique, handle
    // and texture then stay as they were.
    if (const auto* flash = dynamic_cast<const shdFXMinimapFlash*>(&other))
    {
        m_Technique = flash->m_Technique;
        SetTechniqueHandle(m_Technique);
        m_FlashTex = flash->m_FlashTex;
        m_Texture = flash->m_Texture;
    }
}

void shdFXMinimapFlash::GetHandles()
{
    shdFXShader::GetHandles();
    // Without an effect the handle becomes null, so one from an earlier effect is not kept.
    m_FlashTex = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, "FlashTex") : nullptr;
}

bool shdFXMinimapFlash::Load(const char* effectName, const char* textureName)
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* effect = files != nullptr && effectName != nullptr ? files->Find(effectName) : nullptr;
    const qkString* texture = files != nullptr && textureName != nullptr ? files->Find(textureName) : nullptr;
    if (effect == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file");
    if (texture == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find texture file");
    // Released before the lookup result is used, so loading again with an unknown texture name
    // does not keep the previous picture.
    m_Texture.reset();
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && texture != nullptr)
        engine->GetTextureCtrl().GetTexture(m_Texture, *texture, 0, false);

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);         // z test
    pass->SetRenderState(23, s_Always); // z function
    pass->SetRenderState(14, 0);        // no z write
    pass->SetRenderState(27, 1);        // alpha blending
    pass->SetBlend(5, 6);
    pass->SetRenderState(15, 1); // alpha test
    pass->SetRenderState(25, s_GreaterEqual);
    pass->SetRenderState(24, 1);
    pass->SetRenderState(22, 1);          // no culling
    pass->SetRenderState(141, 1);         // colour vertex
    pass->SetRenderState(28, 0);          // no fog
    pass->SetRenderState(137, 0);         // no lighting
    pass->SetRenderState(145, s_Colour1); // diffuse from the vertex colour
    pass->SetColorOp(0, s_Modulate, s_Texture, s_Diffuse);
    // Texture and vertex alpha multiply: 0.5 and 0.5 blend at 0.25, and a vertex alpha of 0 makes
    // the alpha test drop the pixel.
    pass->SetAlphaOp(0, s_Modulate, s_Texture, s_Diffuse);
    pass->SetTextureStageState(0, 11, 0);
    AddPass(pass);
    const bool loaded = effect != nullptr && shdFXShader::Load(effect->c_str(), shdFXDefines(), 0);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t1") : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXMinimapFlash::SetParameters()
{
    if (GetEffect() != nullptr)
    {
        SetMatrices();
        SetTexture(m_FlashTex, m_Texture.get());
    }
    // Outside the effect check, so stage 0 gets the texture even when no effect was loaded.
    if (m_Texture)
        m_Texture->Activate(0);
}
