// shdPixelShaderBank: the engine's bank of pixel shaders assembled from their texts.
#include "shdPixelShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"

shdPixelShaderBank* shdPixelShaderBank::GetEngineBank()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    if (auto* bank = dynamic_cast<shdPixelShaderBank*>(banks.GetBank(qgEngineBank::SLOT_PIXEL_SHADER)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, shdPixelShaderBank);
    return banks.Adopt(qgEngineBank::SLOT_PIXEL_SHADER, bank) ? bank : nullptr;
}

shdPixelShaderBank::Ref shdPixelShaderBank::Get(const qkString& name, const char* text)
{
    const std::string key = MakeKey(name.c_str());
    if (Contains(key))
        return Find(key);
    // The entry is kept either way, so that a failed text is not assembled again.
    m_Text = text;
    m_Name = name;
    Ref made = GetByKey(key, name.c_str());
    m_Text = nullptr;
    return made;
}

shdPixelShaderBank::Ref shdPixelShaderBank::Make(const qkString&)
{
    if (m_Text == nullptr)
        return Ref();
    Ref made = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPixelShader);
    if (made && !made->Create(m_Name, m_Text))
        made.reset();
    return made;
}
