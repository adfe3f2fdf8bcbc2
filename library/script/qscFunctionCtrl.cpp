// qscFunctionCtrl: declaring and binding script functions, resolving calls, and the function block.
#include "qscFunctionCtrl.h"

#include "qkCString.h"
#include "qkStreamIO.h"
#include "qscBlockIO.h"
#include "qscReport.h"
#include "qscTypeCtrl.h"

#include <cstring>
#include <vector>

namespace {

// Keeps a table in which a function is known by its position and looked up by name and argument
// types. DeclareFunction adds an entry, then SetNativeFunction or SetScriptFunction binds it to a
// native or to a code index. Lookups use a hash index that SyncIndex completes on demand, so
// adding needs no upkeep while removal must drop the index. Read and Write carry the entries that
// are not native and store types as plain numbers, so the type registry must be filled, with the
// same numbering, before Read.
const char* const kFunctionBlock = "function";

bool SameName(const qkString& a, const char* b)
{
    // A null name counts as empty, and an empty name equals only another empty one.
    const bool aEmpty = a.IsEmpty();
    const bool bEmpty = b == nullptr || b[0] == 0;
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    // A call names its function as it was declared nearly always: the exact comparison is the quick one.
    return std::strcmp(a.c_str(), b) == 0 || qkStrICmp(a.c_str(), b) == 0;
}

} // namespace

qscFunctionCtrl::qscFunctionCtrl(qscTypeCtrl& types) : m_TypeCtrl(types), m_Report(&qscRegistryReport::Get()) {}

void qscFunctionCtrl::SetReport(qscReport* report)
{
    // Null selects the registry report, so m_Report is never null and the other methods use it
    // without a test.
    m_Report = report != nullptr ? report : &qscRegistryReport::Get();
}

int32_t qscFunctionCtrl::DeclareFunction(const char* name, const char* returnType, const qkVString& argTypes,
                                         uint8_t operatorFlag, int32_t line, int32_t* status)
{
    // Advanced on entry, so a declaration that is refused or changes nothing counts as well.
    ++m_BindingCount;
    if (status != nullptr)
        *status = 0;
    qkString message;
    const int32_t returnIndex = m_TypeCtrl.FindType(returnType);
    // A match implies that every argument type is registered, since an unknown one is searched as
    // -1 and no entry holds that.
    const int32_t existing = FindFunctionByTypeNames(name, argTypes);
    if (existing != -1)
    {
        qscFunctionInfo& entry = m_Functions[static_cast<size_t>(existing)];
        // A native redeclared with its own return type, or with an unknown one, goes on to the
        // general rules below.
        if (entry.m_Kind == qscFUNCTION_NATIVE && returnIndex >= 0 && returnIndex != entry.m_ReturnType)
        {
            // The native writes a value of its own return type: retyping it would let it write past the
            // storage that callers give it.
            message.Sprintf("Function %s is a native returning %s; a declaration returning %s is refused", name,
                            m_TypeCtrl.GetTypeName(entry.m_ReturnType).c_str(), returnType);
            m_Report->Error(message.c_str(), line);
            return -1;
        }
        // With redeclaration off, the existing entry is kept and its index returned, so indices
        // already handed out stay good.
        if (m_AllowRedeclare == 0)
        {
            if (returnIndex < 0)
            {
                message.Sprintf("Type %s inconnu", returnType != nullptr ? returnType : "");
                m_Report->Warning(message.c_str(), line);
                return -1;
            }
            // The return type is not part of the lookup key, so it can change in place without
            // touching the hash index.
            entry.m_ReturnType = returnIndex;
            message.Sprintf("Fonction %s deja declaree", name != nullptr ? name : "");
            m_Report->Warning(message.c_str(), 0);
            return existing;
        }
        // A redeclaration that cannot be made does not take the old entry away either.
        if (returnIndex >= 0 && returnIndex != entry.m_ReturnType)
            RemoveFunction(name, argTypes);
    }
    // Resolution goes on after a failure, so one call warns about the return type and each unknown
    // argument type.
    bool resolved = true;
    if (returnIndex < 0)
    {
        message.Sprintf("Type %s inconnu", returnType != nullptr ? returnType : "");
        m_Report->Warning(message.c_str(), line);
        resolved = false;
    }
    qkVector<int32_t> types;
    types.reserve(argTypes.size());
    for (const qkString& argType : argTypes)
    {
        const int32_t type = m_TypeCtrl.FindType(argType.c_str());
        if (type < 0)
        {
            message.Sprintf("Type %s inconnu", argType.c_str());
            m_Report->Warning(message.c_str(), 0);
            if (status != nullptr)
                *status = 3;
            resolved = false;
        }
        types.push_back(type);
    }
    // No entry has been added yet. Nor can one have been removed above: that takes a known return
    // type and a match, hence known argument types.
    if (!resolved)
        return -1;
    // The new entry goes at the end. SyncIndex notices the larger table at the next lookup.
    const int32_t index = static_cast<int32_t>(m_Functions.size());
    qscFunctionInfo& entry = m_Functions.emplace_back();
    entry.m_Name = name;
    entry.m_OperatorFlag = operatorFlag;
    entry.m_ReturnType = returnIndex;
    entry.m_ArgTypes = std::move(types);
    return index;
}

int32_t qscFunctionCtrl::DeclareFunction1(const char* name, const char* returnType, const char* arg0,
                                          uint8_t operatorFlag)
{
    // The one and two argument forms pass line -1 and no status, so a failure shows only as the
    // returned -1 and through the report.
    qkVString args;
    args.emplace_back(arg0);
    return DeclareFunction(name, returnType, args, operatorFlag, -1);
}

int32_t qscFunctionCtrl::DeclareFunction2(const char* name, const char* returnType, const char* arg0, const char* arg1,
                                          uint8_t operatorFlag)
{
    qkVString args;
    args.emplace_back(arg0);
    args.emplace_back(arg1);
    return DeclareFunction(name, returnType, args, operatorFlag, -1);
}

int32_t qscFunctionCtrl::DeclareScriptFunction(const char* name, const char* returnType, const qkVString& argTypes,
                                               const qkVString& argNames, uint8_t operatorFlag, int32_t line,
                                               int32_t* status)
{
    const int32_t index = DeclareFunction(name, returnType, argTypes, operatorFlag, line, status);
    // The index may be that of an entry that existed before; its argument names are then replaced
    // by the latest ones.
    if (index != -1)
        m_Functions[static_cast<size_t>(index)].m_ArgNames = argNames;
    return index;
}

void qscFunctionCtrl::SetNativeFunction(int32_t index, qscNativeFunction native)
{
    ++m_BindingCount;
    // The index is not checked: it must come from a successful declaration, with no removal since.
    qscFunctionInfo& entry = m_Functions[static_cast<size_t>(index)];
    entry.m_Native = native;
    entry.m_Kind = qscFUNCTION_NATIVE;
}

void qscFunctionCtrl::SetScriptFunction(int32_t index, int32_t codeIndex)
{
    ++m_BindingCount;
    qscFunctionInfo& entry = m_Functions[static_cast<size_t>(index)];
    // The native pointer is left as it was; m_Kind tells which binding counts.
    entry.m_CodeIndex = codeIndex;
    entry.m_Kind = qscFUNCTION_SCRIPT;
}

// Names that SameName finds equal must get the same key, or a lookup would search the wrong
// bucket: "Move" and "MOVE" share one, and null hashes as "". The return type stays out, so
// functions that differ only by it are not told apart.
uint32_t qscFunctionCtrl::LookupKey(const char* name, const int32_t* argTypes, size_t argCount)
{
    // FNV-1a over the name folded as the comparison folds it, then over the argument types.
    uint32_t key = 2166136261u;
    for (const char* c = name != nullptr ? name : ""; *c != 0; ++c)
    {
        const unsigned char folded =
            (*c >= 'A' && *c <= 'Z') ? static_cast<unsigned char>(*c + ('a' - 'A')) : static_cast<unsigned char>(*c);
        key = (key ^ folded) * 16777619u;
    }
    for (size_t i = 0; i < argCount; ++i)
        key = (key ^ static_cast<uint32_t>(argTypes[i])) * 16777619u;
    return (key ^ static_cast<uint32_t>(argCount)) * 16777619u;
}

void qscFunctionCtrl::DropIndex() const
{
    // The keys go too: they are stored by position, and an erased entry shifts the ones behind it.
    // The next lookup rebuilds everything.
    m_Buckets.clear();
    m_Chain.clear();
    m_Keys.clear();
}

void qscFunctionCtrl::SyncIndex() const
{
    const size_t count = m_Functions.size();
    // The chain holds one link per indexed entry, so equal sizes mean that the index is current.
    // This relies on DropIndex after each removal: otherwise one removal and one addition would
    // leave the sizes equal and the index stale.
    if (m_Chain.size() == count)
        return;
    // At least twice as many buckets as entries, a power of two; growing rehashes the entries already keyed.
    if (m_Buckets.size() < 2 * count)
    {
        // The table starts at 64 buckets, enough for 32 entries. With 33, 64 is less than 66, and
        // doubling until at least 132 gives 256, which lasts up to 128 entries.
        size_t buckets = 64;
        while (buckets < 4 * count)
            buckets *= 2;
        m_Buckets.assign(buckets, -1);
        // Emptying the chain makes the loop below link every entry again, since the new mask sends
        // keys to other buckets.
        m_Chain.clear();
    }
    const uint32_t mask = static_cast<uint32_t>(m_Buckets.size() - 1);
    for (size_t i = m_Chain.size(); i < count; ++i)
    {
        // Keys do not depend on the number of buckets and survive growth, so only entries never
        // seen before are hashed.
        if (i >= m_Keys.size())
        {
            const qscFunctionInfo& entry = m_Functions[i];
            m_Keys.push_back(LookupKey(entry.m_Name.c_str(), entry.m_ArgTypes.data(), entry.m_ArgTypes.size()));
        }
        // The new entry becomes the head of its bucket and links to the former head; -1 ends a
        // chain. Positions therefore decrease along a chain, which FindFunction relies on.
        int32_t& head = m_Buckets[m_Keys[i] & mask];
        m_Chain.push_back(head);
        head = static_cast<int32_t>(i);
    }
}

int32_t qscFunctionCtrl::FindFunction(const char* name, const qkVector<int32_t>& argTypes) const
{
    SyncIndex();
    // With an empty table SyncIndex returns before making any bucket, and the mask below would be
    // computed from a size of 0.
    if (m_Buckets.empty())
        return -1;
    const uint32_t key = LookupKey(name, argTypes.data(), argTypes.size());
    const uint32_t mask = static_cast<uint32_t>(m_Buckets.size() - 1);
    // A chain runs from the newest entry to the oldest; the oldest match is the first in table order.
    int32_t found = -1;
    for (int32_t i = m_Buckets[key & mask]; i >= 0; i = m_Chain[static_cast<size_t>(i)])
    {
        const qscFunctionInfo& entry = m_Functions[static_cast<size_t>(i)];
        // The stored key is compared first, as it rules out most other entries of the bucket
        // without touching their types or names. The search does not stop at a match, because an
        // older one may follow.
        if (m_Keys[static_cast<size_t>(i)] == key && entry.m_ArgTypes == argTypes && SameName(entry.m_Name, name))
            found = i;
    }
    return found;
}

bool qscFunctionCtrl::ResolveTypeNames(const qkVString& names)
{
    // The result stays in m_Scratch, one position per name, until the next call overwrites it.
    // Unknown names keep their place, so the argument count is right even when the return is
    // false.
    m_Scratch.clear();
    bool all = true;
    for (const qkString& name : names)
    {
        const int32_t type = m_TypeCtrl.FindType(name.c_str());
        all = all && type >= 0;
        m_Scratch.push_back(type);
    }
    return all;
}

int32_t qscFunctionCtrl::FindFunctionByTypeNames(const char* name, const qkVString& argTypes)
{
    // A name that is not registered stands as -1 in its place, which no declared entry holds.
    ResolveTypeNames(argTypes);
    return FindFunction(name, m_Scratch);
}

void qscFunctionCtrl::RemoveFunction(const char* name, const qkVString& argTypes)
{
    const int32_t index = FindFunctionByTypeNames(name, argTypes);
    ++m_BindingCount;
    if (index >= 0)
    {
        // Each later entry moves down by one: an index above this one, held from before, now names
        // another function.
        m_Functions.erase(m_Functions.begin() + index);
        DropIndex();
    }
}

qscNativeFunction qscFunctionCtrl::GetNative(int32_t index) const
{
    // A bad index is reported and gives null, so callers have to test the result. For a valid
    // index the pointer is returned whatever the kind of the entry.
    if (index < 0 || static_cast<size_t>(index) >= m_Functions.size())
    {
        m_Report->Error("Attention! Risque important de mauvaise exécution lié aux erreurs de compilation!", 1);
        return nullptr;
    }
    return m_Functions[static_cast<size_t>(index)].m_Native;
}

qkString qscFunctionCtrl::GetMangledName(int32_t index) const
{
    // The parts are the name, "_R_" and the return type, "_M" for operator flag 1, then each
    // argument type. Move returning int with a float argument gives Move_R_int_float, or
    // Move_R_int_M_float with the flag.
    const qscFunctionInfo& entry = At(index);
    qkString name = entry.m_Name;
    name.Append("_R_");
    name.Append(m_TypeCtrl.GetTypeName(entry.m_ReturnType));
    if (entry.m_OperatorFlag == 1)
        name.Append("_M");
    for (int32_t type : entry.m_ArgTypes)
    {
        name.Append("_");
        name.Append(m_TypeCtrl.GetTypeName(type));
    }
    return name;
}

void qscFunctionCtrl::ResetScriptFunctions()
{
    ++m_BindingCount;
    for (qscFunctionInfo& entry : m_Functions)
    {
        if (entry.m_Kind != qscFUNCTION_SCRIPT)
            continue;
        // The entry falls back to a plain declaration but keeps its place, name and types, so
        // indices and the hash index hold. Natives are left alone.
        entry.m_Kind = qscFUNCTION_DECLARED;
        entry.m_CodeIndex = 0;
        entry.m_Native = nullptr;
        entry.m_OperatorFlag = 0;
    }
}

bool qscFunctionCtrl::Serialize(qkStreamIO& stream)
{
    // Any mode other than reading writes.
    return stream.GetMode() == qkSTREAM_MODE_READ ? Read(stream) : Write(stream);
}

bool qscFunctionCtrl::Write(qkStreamIO& stream) const
{
    // The count comes first in the stream, so this test must select the same entries as the loop
    // below.
    uint32_t count = 0;
    for (const qscFunctionInfo& entry : m_Functions)
        count += entry.m_Kind != qscFUNCTION_NATIVE ? 1 : 0;
    if (!qscSerializeU32(stream, count))
        return false;
    for (const qscFunctionInfo& entry : m_Functions)
    {
        if (entry.m_Kind == qscFUNCTION_NATIVE)
            continue;
        // Working copies: the serialize helpers take references they can also read into, and this
        // method is const.
        int32_t returnType = entry.m_ReturnType;
        uint32_t argCount = static_cast<uint32_t>(entry.m_ArgTypes.size());
        uint8_t flag = entry.m_OperatorFlag;
        int32_t kind = entry.m_Kind;
        int32_t codeIndex = entry.m_CodeIndex;
        // Written as 0 and ignored by Read, but it is part of the record: dropping it on one side
        // only would shift everything that follows.
        uint32_t nativeSlot = 0;
        if (!qscWriteString(stream, entry.m_Name) || !qscSerializeS32(stream, returnType) ||
            !qscSerializeU32(stream, argCount))
            return false;
        for (int32_t type : entry.m_ArgTypes)
            if (!qscSerializeS32(stream, type))
                return false;
        if (!const_cast<qkVString&>(entry.m_ArgNames).Serialize(stream) || !qscSerializeU8(stream, flag) ||
            !qscSerializeS32(stream, kind) || !qscSerializeS32(stream, codeIndex) ||
            !qscSerializeU32(stream, nativeSlot))
            return false;
    }
    return true;
}

bool qscFunctionCtrl::Read(qkStreamIO& stream)
{
    uint32_t count = 0;
    // An entry takes at least 30 bytes: its name's count and zero, six fixed fields and two empty lists.
    if (!qscReadCount(stream, count, 30, kFunctionBlock, "function"))
        return false;
    // Entries are built apart and join the table only once all of them are accepted, so a bad
    // block leaves the table as it was.
    std::vector<qscFunctionInfo> entries(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        qscFunctionInfo& entry = entries[i];
        uint32_t argCount = 0;
        if (!entry.m_Name.Serialize(stream) || !qscSerializeS32(stream, entry.m_ReturnType) ||
            !qscReadCount(stream, argCount, 4, kFunctionBlock, "argument type"))
        {
            qscReportBadBlock(kFunctionBlock, "function %u is cut short", i);
            return false;
        }
        // The count was checked at 4 bytes for each argument type, which bounds this allocation.
        entry.m_ArgTypes.resize(argCount);
        // The return type and all argument types are checked together after the loop, so the
        // message can name the function.
        bool typesKnown = m_TypeCtrl.IsValidType(entry.m_ReturnType);
        for (int32_t& type : entry.m_ArgTypes)
        {
            if (!qscSerializeS32(stream, type))
            {
                qscReportBadBlock(kFunctionBlock, "the argument types of %s are cut short", entry.m_Name.c_str());
                return false;
            }
            typesKnown = typesKnown && m_TypeCtrl.IsValidType(type);
        }
        if (!typesKnown)
        {
            qscReportBadBlock(kFunctionBlock, "function %s names a type that is not registered", entry.m_Name.c_str());
            return false;
        }
        uint32_t nativeSlot = 0;
        // The order of the fields mirrors Write: argument names, operator flag, kind, code index,
        // native slot.
        if (!entry.m_ArgNames.Serialize(stream) || !qscSerializeU8(stream, entry.m_OperatorFlag) ||
            !qscSerializeS32(stream, entry.m_Kind) || !qscSerializeS32(stream, entry.m_CodeIndex) ||
            !qscSerializeU32(stream, nativeSlot))
        {
            qscReportBadBlock(kFunctionBlock, "function %s is cut short", entry.m_Name.c_str());
            return false;
        }
        // Natives are never written: a stored entry is a declaration or a script function.
        if ((entry.m_Kind != qscFUNCTION_DECLARED && entry.m_Kind != qscFUNCTION_SCRIPT) || entry.m_OperatorFlag > 1)
        {
            qscReportBadBlock(kFunctionBlock, "function %s has kind %d and operator flag %u", entry.m_Name.c_str(),
                              entry.m_Kind, entry.m_OperatorFlag);
            return false;
        }
    }
    // From here nothing can be refused. The entries go behind those already present, so their
    // positions in the block are not their indices in the table, and on an equal name and types a
    // lookup still finds the older entry.
    ++m_BindingCount;
    for (qscFunctionInfo& entry : entries)
        m_Functions.push_back(std::move(entry));
    return true;
}
