// shdFXTerritoryBorder: the border effect's pass, texture and scrolling parameters.
#include "shdFXTerritoryBorder.h"

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"

#include <cmath>

namespace {

// Builds the one render pass of the border ribbon and feeds it every frame. LoadFile has to run
// before SetParameters, as it adds the pass and fetches the texture that SetParameters binds. The
// clock is a single variable shared by all instances, so their textures slide in step and a
// SetParameters call on any of them moves it on.
float s_Time = 0.0f;
constexpr uint32_t s_Modulate = 4;
constexpr uint32_t s_ArgDiffuse = 0;
constexpr uint32_t s_ArgTexture = 2;

} // namespace

shdFXTerritoryBorder::shdFXTerritoryBorder() = default;

shdFXTerritoryBorder::~shdFXTerritoryBorder() = default;

shdFXTerritoryBorder* shdFXTerritoryBorder::Create()
{
    return qkNEW(7, shdFXTerritoryBorder);
}

void shdFXTerritoryBorder::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // The cast gives null for a shader of another type; then only the base part is copied and the
    // texture held here stays.
    if (const auto* border = dynamic_cast<const shdFXTerritoryBorder*>(&other))
        m_Texture = border->m_Texture;
}

float shdFXTerritoryBorder::GetTime()
{
    return s_Time;
}

void shdFXTerritoryBorder::SetTime(float seconds)
{
    s_Time = seconds;
}

bool shdFXTerritoryBorder::LoadFile(const char* name, const char* textureName)
{
    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    pass->ResetTexCoordIndices();
    if (IsFixedFunction())
    {
        pass->SetColorOp(0, s_Modulate, s_ArgTexture, s_ArgDiffuse);
        pass->SetAlphaOp(0, s_Modulate, s_ArgTexture, s_ArgDiffuse);
        pass->SetRenderState(141, 1);
        pass->SetRenderState(145, 1);
        pass->SetRenderState(137, 0);
    }
    AddPass(pass);
    // Dropped first, so that a load without an engine or a texture name leaves no texture of an
    // earlier load behind.
    m_Texture.reset();
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && textureName != nullptr)
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        // The options belong to the shared texture bank; the push and pop keep this scale and
        // depth away from other loads.
        textures.PushLoadOptions();
        textures.SetSizeScale(1.0f);
        textures.SetColorDepth(1);
        textures.GetTexture(m_Texture, cVirtualTable::PathOrName(textureName), 0, false);
        textures.PopLoadOptions();
    }
    GetHandles();
    return loaded;
}

void shdFXTerritoryBorder::SetParameters(float frameSeconds)
{
    // A NaN or an infinity would stay in the sum for good, so such a frame is left out.
    if (std::isfinite(frameSeconds) && frameSeconds > 0.0f)
        s_Time += frameSeconds;
    // The wrap does not show, because 10 seconds are one whole repeat: 10.5 becomes 0.5, and u
    // goes from 1.05 to 0.05.
    if (s_Time > 10.0f)
        s_Time = std::fmod(s_Time, 10.0f);
    qgEngineDx* engine = qgEngineDx::Get();
    if (IsFixedFunction())
    {
        if (engine != nullptr && m_Texture)
            engine->GetDevice().SetTexture(0, m_Texture->GetD3DTexture());
        return;
    }
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    SetMatrices();
    SetTexture(effect->GetParameterByName(nullptr, "Tex"), m_Texture.get());
    SetFloat(effect->GetParameterByName(nullptr, "DecalU"), 0.1f * s_Time);
}
