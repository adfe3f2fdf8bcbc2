// fxEngine: handing out pooled render targets and passing device loss and reset to their textures.
#include "fxEngine.h"

#include "fxRenderTarget.h"
#include "qgRenderTextureDx.h"
#include "qkMem.h"

qkSHARED_DECLARE(fxRenderTarget);

fxEngine::fxEngine()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        engine->AddDynamicTextureOwner(this);
        m_Listening = true;
    }
}

fxEngine::~fxEngine()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Listening && engine != nullptr)
        engine->RemoveDynamicTextureOwner(this);
    m_Pool.clear();
}

boost::shared_ptr<fxRenderTarget> fxEngine::GetRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t value,
                                                            bool flagA, bool flagB)
{
    for (const auto& target : m_Pool)
        if (!target->IsInUse() && target->GetSize() == size && target->m_Value == value &&
            target->m_Flags[0] == uint8_t(flagA) && target->m_Flags[1] == uint8_t(flagB))
        {
            target->SetInUse(true);
            return target;
        }
    boost::shared_ptr<fxRenderTarget> target = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxRenderTarget);
    boost::shared_ptr<qgRenderTextureDx> texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, "fxRenderTarget");
    if (!target || !texture || !texture->Create(size.first, size.second, qgRenderTextureDx::DisplayColorType, 0))
        return boost::shared_ptr<fxRenderTarget>();
    target->SetTexture(texture);
    target->m_Value = value;
    target->m_Flags[0] = uint8_t(flagA);
    target->m_Flags[1] = uint8_t(flagB);
    target->SetInUse(true);
    m_Pool.push_back(target);
    return target;
}

void fxEngine::ReleaseAll()
{
    for (const auto& target : m_Pool)
        target->SetInUse(false);
}

void fxEngine::OnLostDevice()
{
    for (const auto& target : m_Pool)
        if (target->GetTexture())
            target->GetTexture()->OnLostDevice();
}

void fxEngine::OnResetDevice()
{
    for (const auto& target : m_Pool)
        if (target->GetTexture())
            target->GetTexture()->OnResetDevice();
}
