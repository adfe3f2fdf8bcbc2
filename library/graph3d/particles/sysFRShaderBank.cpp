// sysFRShaderBank: the particle shader slots' bank, its making of slots and its flush.
#include "sysFRShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"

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

sysFRShaderBank::Ref sysFRShaderBank::GetSlot(const char* name, bool flag1, bool flag2)
{
    m_Flag1 = flag1;
    m_Flag2 = flag2;
    return Get(name);
}

void sysFRShaderBank::RemoveUnused()
{
    qkPROBASE_SCOPE("sysFRShaderBank::RemoveUnused");
    qgBank<sysFRShaderSlot>::RemoveUnused();
}

sysFRShaderBank::Ref sysFRShaderBank::Make(const qkString& name)
{
    if (name.IsEmpty())
        return Ref();
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, sysFRShaderSlot, name.c_str(), m_Flag1, m_Flag2);
}
