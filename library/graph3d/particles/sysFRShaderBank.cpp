// sysFRShaderBank: the particle shaders' bank, its keys and its flush.
#include "sysFRShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"

// Hands out shared particle shaders, looked up by a key that ignores letter case and separates the
// fire-blend variants. The bank is made on demand and kept in the engine's table of banks.
sysFRShaderBank* sysFRShaderBank::GetEngineBank()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    if (auto* bank = dynamic_cast<sysFRShaderBank*>(banks.GetBank(qgEngineBank::SLOT_PARTICLE_SHADER)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, sysFRShaderBank);
    return banks.Adopt(qgEngineBank::SLOT_PARTICLE_SHADER, bank) ? bank : nullptr;
}

std::string sysFRShaderBank::MakeShaderKey(const char* path, bool fireBlend)
{
    std::string key(path != nullptr ? path : "");
    // Only ASCII letters change: "fx/Fire" with fire blending gives "FX/FIRE_#FB".
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (fireBlend)
        key += "_#FB";
    return key;
}

sysFRShaderBank::Ref sysFRShaderBank::Get(const char* path, bool fireBlend)
{
    // Both members are set before the lookup, because Make ignores the name it receives and builds
    // from them, in the path's given case.
    m_Path = path != nullptr ? path : "";
    m_FireBlend = fireBlend;
    return GetByKey(MakeShaderKey(path, fireBlend), path);
}

void sysFRShaderBank::RemoveUnused()
{
    qkPROBASE_SCOPE("sysFRShaderBank::RemoveUnused");
    qgBank<sysFRShader>::RemoveUnused();
}

sysFRShaderBank::Ref sysFRShaderBank::Make(const qkString&)
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, sysFRShader, qkString(m_Path.c_str()), m_FireBlend);
}
