// shdStdShader: the standard-material shader's material, texture and pass slots, and its copy.
#include "shdStdShader.h"

#include "qkMem.h"
#include "shdStage.h"
#include "shdTexmap.h"

namespace {

// Changes a standard-material shader after loading, through its pass 0 and three slots that point
// at passes. The slots share ownership with the shader's pass list, so a change through a slot
// shows in the pass that is drawn. A setter whose pass is absent does nothing.
constexpr uint32_t RS_TEXTUREFACTOR_STD = 60;

} // namespace

shdStdShader::shdStdShader() = default;

shdStdShader::~shdStdShader() = default;

// The new shader takes nothing from this one; filling it is left to Copy.
shdShader* shdStdShader::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdStdShader);
}

uint32_t shdStdShader::Begin(qgRenderContext* context)
{
    return shdShader::Begin(context);
}

void shdStdShader::SetMaterialColour(uint32_t offset, uint32_t argb)
{
    shdPass* pass = GetPass(0);
    if (pass == nullptr)
        return;
    shdTexmap::ColorToFloats(argb, pass->GetMaterial() + offset);
}

void shdStdShader::SetAmbient(uint32_t argb)
{
    SetMaterialColour(shdPass::MATERIAL_AMBIENT, argb);
}

void shdStdShader::SetDiffuse(uint32_t argb)
{
    SetMaterialColour(shdPass::MATERIAL_DIFFUSE, argb);
}

void shdStdShader::SetEmissive(uint32_t argb)
{
    SetMaterialColour(shdPass::MATERIAL_EMISSIVE, argb);
}

void shdStdShader::SetTextureFactor(uint32_t argb)
{
    // The factor stays a packed colour word, unlike the material colours, which are turned into
    // floats.
    if (shdPass* pass = GetPass(0))
        pass->SetRenderState(RS_TEXTUREFACTOR_STD, argb);
}

// The second argument is ignored.
void shdStdShader::SetTexture(const char* fileName, uint32_t)
{
    if (!m_TexturePass || m_TexturePass->GetNbStages() == 0)
        return;
    m_TexturePass->GetStage(0)->SetTexture(qkString(fileName != nullptr ? fileName : ""));
}

void shdStdShader::EnableOptionalPass1(bool enabled)
{
    if (m_OptionalPass1)
        m_OptionalPass1->SetEnabled(enabled);
}

void shdStdShader::EnableOptionalPass2(bool enabled)
{
    if (m_OptionalPass2)
        m_OptionalPass2->SetEnabled(enabled);
}

void shdStdShader::Copy(const shdShader& other)
{
    // The count is taken before the base copy, which is expected to append. With two passes here,
    // the other's pass 0 becomes pass 2.
    const uint32_t first = GetNbPasses();
    shdShader::Copy(other);
    const auto* source = dynamic_cast<const shdStdShader*>(&other);
    // Another kind of shader has no slots to carry over, so only its passes are copied.
    if (source == nullptr)
        return;
    for (uint32_t i = 0; i < source->GetNbPasses(); ++i)
    {
        const boost::shared_ptr<shdPass>& theirs = source->GetPassRef(i);
        const boost::shared_ptr<shdPass>& mine = GetPassRef(first + i);
        // Separate tests, since one pass may fill several slots. A source slot that matches no
        // pass leaves this shader's slot as it was.
        if (theirs == source->m_TexturePass)
            m_TexturePass = mine;
        if (theirs == source->m_OptionalPass1)
            m_OptionalPass1 = mine;
        if (theirs == source->m_OptionalPass2)
            m_OptionalPass2 = mine;
    }
}
