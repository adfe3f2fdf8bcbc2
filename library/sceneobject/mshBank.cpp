// mshBank: the mesh bank's keys, its program-wide instance and its place among the engine's banks.
#include "mshBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"

namespace {

// Adds mesh keys and two ways of access to the generic bank. A bank publishes itself on
// construction, while GetEngineBank looks in the engine's mesh slot and fills it when needed.
// GetMesh turns the name into a key and leaves loading and sharing to the base class.
mshBank* s_Instance = nullptr;

} // namespace

mshBank::mshBank()
{
    s_Instance = this;
}

mshBank::~mshBank()
{
    // A bank made later may have taken the pointer over, and it must keep it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

mshBank* mshBank::Get()
{
    return s_Instance;
}

mshBank* mshBank::GetEngineBank()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    // The cast gives null for an empty slot and for a bank of another type; both lead to a new
    // bank.
    if (auto* bank = dynamic_cast<mshBank*>(banks.GetBank(qgEngineBank::SLOT_MESH)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, mshBank);
    return banks.Adopt(qgEngineBank::SLOT_MESH, bank) ? bank : nullptr;
}

std::string mshBank::MakeMeshKey(const char* name, bool instanced)
{
    std::string key = MakeKey(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // A base key of "Rock.msh" becomes "rock.msh", or "rock.mshinst" when instanced.
    if (instanced)
        key += "inst";
    return key;
}

mshBank::Ref mshBank::GetMesh(const char* name, bool instanced)
{
    return GetByKey(MakeMeshKey(name, instanced), name);
}
