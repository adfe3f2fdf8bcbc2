// shdPixelShaderBank: the pixel shaders' load from their files and the engine's bank of them.
#include "shdPixelShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkFile.h"
#include "qkMem.h"

bool shdPixelShader::Load(const qkString& name)
{
    qkFile file;
    if (name.IsEmpty() || !file.Open(name.c_str(), "rb"))
        return false;
    const uint32_t length = file.GetLength();
    std::string source(length, '\0');
    if (length == 0 || file.Read(source.data(), 1, length) != length)
        return false;
    m_Name = name;
    m_Source = std::move(source);
    return true;
}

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
