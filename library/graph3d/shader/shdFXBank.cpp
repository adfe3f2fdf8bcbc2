// shdFXBank: effects compiled once per file and definitions, their keys, forced copies and failures.
#include "shdFXBank.h"

#include "FXStateManager.h"
#include "dispDev.h"
#include "pfDebugOutput.h"
#include "pfRenderDevice.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <algorithm>

namespace {

// The core's code of a failed call, whose handler the bank's failures go to.
constexpr uint32_t s_E_FAIL = 0x80004005u;

// The deleter of the bank's shared references: an effect counts its own references, so the last
// holder gives one back with Release instead of deleting the object.
void ReleaseEffect(pfEffect* effect)
{
    if (effect != nullptr)
        effect->Release();
}

} // namespace

shdFXBank* shdFXBank::Get()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    // The cast gives null for an empty slot and for a bank of another type; both lead to a new
    // bank being offered to the slot.
    if (auto* bank = dynamic_cast<shdFXBank*>(banks.GetBank(qgEngineBank::SLOT_EFFECT)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, shdFXBank);
    return banks.Adopt(qgEngineBank::SLOT_EFFECT, bank) ? bank : nullptr;
}

pfRenderDevice* shdFXBank::Device() const
{
    // A device given to the constructor wins. Otherwise the engine is asked at each load, so a
    // bank made before the engine has started still finds the device later.
    if (m_Device != nullptr)
        return m_Device;
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? &engine->GetDevice() : nullptr;
}

std::string shdFXBank::MakeKey(const char* name, const pfEffectDefine* definitions)
{
    std::string key = qgBank<int>::MakeKey(name);
    // The list has no count: the first pair with a null name or value ends it. Since the pairs are
    // appended as they come, the same definitions in another order make a second entry and a
    // second compile.
    for (const pfEffectDefine* d = definitions; d != nullptr && d->Name != nullptr && d->Definition != nullptr; ++d)
    {
        key += d->Name;
        key += d->Definition;
    }
    return key;
}

std::string shdFXBank::MakeForcedKey(const std::string& key, size_t fileNameLength)
{
    // The extension is the file-name part's (a definition's value may hold a dot of its own); the
    // definitions stay after it.
    const size_t part = std::min(fileNameLength, key.size());
    // The search starts at the last character of the file-name part. For "CARPET_2.FX_FOG_D1" with
    // a length of 11 the dot is at 8, and with the counter at 0 the result is
    // "CARPET_2<1>FX_FOG_D1". Without a dot the counter goes between the name and the definitions.
    const size_t dot = part == 0 ? std::string::npos : key.rfind('.', part - 1);
    const std::string title = dot == std::string::npos ? key.substr(0, part) : key.substr(0, dot);
    const std::string extension = dot == std::string::npos ? key.substr(part) : key.substr(dot + 1);
    return title + "<" + std::to_string(++s_ForcedCounter) + ">" + extension;
}

void shdFXBank::Load(Ref& out, const char* name, const pfEffectDefine* definitions, uint32_t flags,
                     pfEffectInclude* include, void* pool, bool forceCopy)
{
    qkProbaseScope scope("shdFXBank::Load");
    m_LastFromCache = false;
    // A copy, raised to upper case in place for the letters a to z, so that paths differing only
    // in case share one entry. The raised path is also the one LoadObject opens.
    std::string path(name != nullptr ? name : "");
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    std::string key = MakeKey(path.c_str(), definitions);
    // A forced copy skips the lookup. The length passed is that of the key without definitions,
    // which marks where the file name ends.
    if (forceCopy)
        key = MakeForcedKey(key, qgBank<int>::MakeKey(path.c_str()).size());
    else if (auto found = m_Table.find(key); found != m_Table.end())
    {
        // A failed entry is found here as well: the caller gets an empty reference, and the file
        // isn't compiled again until RemoveUnused has dropped the entry.
        m_LastFromCache = true;
        out = found->second.m_Ref;
        return;
    }
    LoadObject(path, key, definitions, flags, include, pool);
    // LoadObject leaves an entry under the key on success and on failure, so this lookup adds
    // none; after a failure the reference is empty.
    out = m_Table[key].m_Ref;
}

void shdFXBank::LoadObject(const std::string& path, const std::string& key, const pfEffectDefine* definitions,
                           uint32_t flags, pfEffectInclude* include, void*)
{
    qkProbaseScope scope("shdFXBank::LoadObject");
    qkStreamBin stream;
    bool read = false;
    {
        qkProbaseScope load("LoadFileStream");
        read = stream.Open(path.c_str());
    }
    // Stays null on the two paths that never reach the compiler, so one test below covers a
    // missing file, a missing device and a failed compile.
    pfEffect* effect = nullptr;
    std::string errors;
    pfRenderDevice* device = Device();
    {
        qkProbaseScope compile("D3DXCreateEffect");
        if (!read)
            errors = path + "(0): the effect file cannot be read\n";
        else if (device == nullptr)
            errors = path + "(0): no render device to make the effect on\n";
        else
            pfEffect::Create(*device, reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength(),
                             path.c_str(), definitions, include, flags, effect, &errors);
    }
    // Made before the result is known, so that a failure is remembered under the key too.
    Entry& entry = m_Table[key];
    if (effect == nullptr)
    {
        m_LastError = errors;
        const std::string text = "D3DXCreateEffect has failed.\n\n" + errors + "\n";
        pfDebugOutput(text.c_str());
        qkReportError(s_E_FAIL, __FILE__, __LINE__, nullptr, "%s", errors.c_str());
        entry.m_Effect = nullptr;
        entry.m_Ref.reset();
        return;
    }
    m_LastError.clear();
    // The state manager belongs to the engine's device wrapper, so an effect made on another
    // device, such as one given to the constructor, doesn't get it.
    if (qgEngineDx* engine = qgEngineDx::Get();
        engine != nullptr && engine->IsStarted() && &engine->GetDevice() == device)
        effect->SetStateManager(&engine->GetDispDev().GetStateManager());
    entry.m_Effect = effect;
    // Takes over the reference that came with the creation; m_Effect beside it is a plain pointer
    // that holds no count.
    entry.m_Ref = Ref(effect, ReleaseEffect);
}

shdFXBank::Ref shdFXBank::Find(const std::string& key) const
{
    auto found = m_Table.find(key);
    return found != m_Table.end() ? found->second.m_Ref : Ref();
}

void shdFXBank::RemoveUnused()
{
    // A count of 1 means that the table alone holds the effect. Erasing returns the next position,
    // so the iterator moves on by itself only when an entry stays.
    for (auto entry = m_Table.begin(); entry != m_Table.end();)
    {
        // A failed entry is unused too: the next load of its key compiles the file again.
        if (!entry->second.m_Ref || entry->second.m_Ref.use_count() == 1)
            entry = m_Table.erase(entry);
        else
            ++entry;
    }
}
